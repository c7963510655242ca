// perft16 / perft17: counts the leaves of the legal move tree of a position.
// Usage: perftNN DEPTH [FEN]   (the initial position when no FEN is given)
#include "tools/perft.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "notation/display.h"

namespace zarn {

// make_move keeps the attack records, so the legality test needs no count of its own. The
// list is walked by an index of its own; move_sp follows only where a child's list needs it.
uint64_t perft(int depth) {
    const int mark = move_sp;
    generate_moves(ALL_MOVES);
    uint64_t leaves = 0;
    if (depth <= 1) {  // every legal move is a leaf: count, no test of the depth per move
        for (int i = move_sp; i > mark;) {
            make_move(move_stack[--i].move);
            leaves += !mover_in_check();
            take_back_move();
        }
    } else {
        for (int i = move_sp; i > mark;) {
            make_move(move_stack[--i].move);
            if (!mover_in_check()) {
                move_sp = i;
                leaves += perft(depth - 1);
            }
            take_back_move();
        }
    }
    move_sp = mark;
    return leaves;
}

}  // namespace zarn

#ifndef PERFT_NO_MAIN
int main(int argc, char** argv) {
    using namespace zarn;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DEPTH [FEN]\n", argv[0]);
        return 2;
    }
    int depth = std::atoi(argv[1]);
    std::string fen = INITIAL_FEN;
    if (argc > 2) {
        fen.clear();
        for (int i = 2; i < argc; i++) fen += std::string(i > 2 ? " " : "") + argv[i];
    }
    xboard_mode = 1;  // zarn16 would show the board at set-up
    init_zobrist();
    if (!set_up_position(fen.c_str())) return 1;
    auto start = std::chrono::steady_clock::now();
    uint64_t n = depth > 0 ? perft(depth) : 1;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("zarn%d perft %d: %llu nodes, %.3f s, %.0f nodes per second\n", edition, depth,
                static_cast<unsigned long long>(n), seconds,
                seconds > 0 ? static_cast<double>(n) / seconds : 0.0);
    return 0;
}
#endif
