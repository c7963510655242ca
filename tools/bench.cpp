// bench17, bench16: search a fixed set of positions to a fixed depth with a fixed seed and
// print the total node count (a signature of the search), the time and the nodes per second.
// zarn16's root search deepens until its clock runs out, so bench16 runs its alpha-beta
// search from the root at depths 3 to DEPTH instead.
// Usage: bench17 [DEPTH]   (default 7), bench16 [DEPTH]   (default 8)
//        bench17 DEPTH long, bench16 DEPTH long: one search instead, at ply 7,396 of a long
//        game, where the repetition test has thousands of plies of history behind it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/position.h"
#include "search/node.h"
#include "search/tt.h"
#include "notation/display.h"
#include "notation/moves.h"
#if ZARN_EDITION == 16
#include "zarn16/search/eval.h"
#include "zarn16/search/search.h"
#else
#include "zarn17/search/search.h"
#endif

namespace {

const char* const bench_positions[] = {
    // opening
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    // middle game
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    // tactics: a mate in one and a knight fork
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -",
    "r3k3/ppp2ppp/8/3N4/8/8/PPP2PPP/4K3 w - -",
    // end game
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/1r6 w - -",
};

// The knights go out and back 1,848 times from the initial position; then both sides push
// their e-pawns and bring out a knight.
void play_long_game() {
    zarn::set_up_position(zarn::INITIAL_FEN);
    auto play = [](const char* text) {
        int used;
        zarn::play_game_move(zarn::parse_move(text, &used));
    };
    for (int i = 0; i < 1848; i++)
        for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) play(m);
    for (const char* m : {"e2e4", "e7e5", "g1f3", "b8c6"}) play(m);
}

void search_position(int depth) {
#if ZARN_EDITION == 16
    const zarn::RepetitionFloor repetition_guard;  // as the root search sets it
    zarn::nodes = 0;
    zarn::init_piece_square();
    // search() expects the attack records of the position it is called on, as the root
    // search gives them after each root move; here that position is the root itself.
    for (int d = 3; d <= depth; d++) {
        zarn::compute_attacks();
        zarn::search(d, -zarn::INFINITE_SCORE, zarn::INFINITE_SCORE);
    }
#else
    zarn::root_search(depth);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zarn;
    int depth = argc > 1 ? std::atoi(argv[1]) : is_zarn16 ? 8 : 7;
    // A fresh run: the program-wide state as its start-up finds it, and the keys it makes.
    init_zobrist();
    xboard_mode = 1;
    maxdepth = 32;

    uint64_t total = 0;
    auto start = std::chrono::steady_clock::now();
    // The thinking lines are thrown away; only the summary is shown.
    FILE* const terminal = stdout;
    stdout = std::fopen("/dev/null", "w");
    if (stdout == nullptr) return 1;
    if (argc > 2 && std::strcmp(argv[2], "long") == 0) {
        play_long_game();
        rnd_seed = 12345;
        clear_search_tables();
        search_position(depth);
        total = nodes;
    } else {
        for (const char* fen : bench_positions) {
            set_up_position(fen);
            rnd_seed = 12345;
            clear_search_tables();
            search_position(depth);
            total += nodes;
        }
    }
    std::fclose(stdout);
    stdout = terminal;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("depth %d nodes %llu time %.3f s nps %.0f\n", depth,
                static_cast<unsigned long long>(total), seconds,
                static_cast<double>(total) / seconds);
    return 0;
}
