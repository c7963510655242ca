// Quiescence, alpha-beta and root search.
#include "zarn17/search/search.h"

#include <cstdio>

#include "console/listen.h"
#include "console/uci.h"
#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "search/qsearch.h"
#include "search/node.h"
#include "search/pv_line.h"
#include "search/root_moves.h"
#include "search/tt.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "zarn17/search/eval.h"
#include "zarn17/search/material.h"

namespace zarn {

uint64_t nodes;
int32_t stop_time;
int stop_search;

int maxdepth = 32;
int max_time = DEFAULT_BUDGET;
int lastscore;
int scorebest;

// The difference of two clock readings stays right when the count wraps. The input is
// looked at too (console/listen.h).
void checkup() {
    if (ms_between(stop_time, get_ms()) >= 0) stop_search = 1;
    if (search_interrupted(nodes)) stop_search = 1;
}

namespace {

// Every node counts itself and polls the clock every 1024 nodes.
inline void count_node() {
    if ((++nodes & 1023) == 0) checkup();
}

}  // namespace

// What the shared loops need of this search (search/root_moves.h).
using Root = RootSearch<nodes, qsearch, search, INFINITE_SCORE, stop_search, note_line>;

int qsearch(int alpha, int beta) {
    return capture_search<EditionCaptures<count_node, evaluate, stop_search>>(alpha, beta);
}

// Fail-soft alpha-beta in negamax form.
int search(int depth, int alpha, int beta) {
    if (!room_for_move()) return qsearch(alpha, beta);  // it stands pat there
    const int alpha0 = alpha, beta0 = beta;

    // 1. Count the node.
    count_node();

    // 2. Offer a draw after a long run without captures; the offer returns a draw score.
    if (moveswithoutcapture > 159) {
        std::printf("%d moves have been played without a\n", moveswithoutcapture);
        std::printf("capture - draw offered\n");
        std::printf("offer draw\n");
        moveswithoutcapture -= 40;
        return 0;
    }

    // 3. A node with a real window starts a new principal variation.
    if (beta - 1 > alpha) pv = 0;

    // 4. The position key.
    refresh_position_key_after_attacks();
    const Key key = hash_stack[ply];

    // 5. Third occurrence of the position since the last capture or pawn move: a draw.
    if (third_occurrence(key)) return 0;

    // 6. Transposition table.
    int tt_score;
    Move hint;
    if (tt_probe(key, depth, &alpha, &beta, &tt_score, &hint)) return tt_score;

    // 7. The hint's from-to pair sorts above every other move.
    history[hint] |= 0xC000;

    // 8. Check extension, bounded by the game ply and the remaining depth.
    const bool checked = in_check();
    if (checked && ply <= maxdepth && 2 * depth >= ply) depth++;

    // 9. Generate, then drop the hint mark again.
    int mark = move_sp;
    generate_moves(ALL_MOVES);
    history[hint] &= 0x3FFF;

    // 10. The move loop, best prescore first (search/node.h).
    const NodeResult r = search_moves<Root>(mark, depth, alpha, beta, checked);
    if (r.stopped) return 0;
    int best = r.best;

    // 11. No legal move: mate or stalemate.
    if (best == -INFINITE_SCORE) best = checked ? -MATE_SCORE : 0;

    // 12. History, the table and the principal variation (search/node.h).
    finish_node(key, depth, r.best_move, best, alpha0, beta0);

    return best;
}

namespace {

// The thinking line: depth, score, time, nodes, then the principal variation with its moves
// alternately in coordinate form and in SAN (search/pv_line.h).
// An interface reads the score in centipawns and the time in centiseconds.
void print_thinking_line(int depth, int score, int32_t elapsed, Move chosen) {
    if (xboard_mode)
        std::printf("%d %d %d %llu ", depth, score, elapsed / 10,
                    static_cast<unsigned long long>(nodes));
    else
        std::printf("%d %+1.2f %0.f %i ", depth, score / 100.0, static_cast<double>(elapsed),
                    static_cast<int>(static_cast<uint32_t>(nodes)));
    // Its moves alternately in coordinate form and in SAN.
    walk_stored_line(pv_array, pv, chosen, [](Move m, int n) {
        if (n % 2 == 0)
            print_move_coordinate(m);
        else
            print_move_algebraic(m);
        std::printf(" ");
    });
    std::printf("\n");
}

}  // namespace

Move root_search(int depth) {
    // 1. Set-up: clock, evaluation tables (and with them the attacks that the generator reads),
    // and the root list at the bottom of the move stack.
    stop_search = 0;
    const int32_t start = get_ms();
    nodes = 0;
    stop_time = earliest_stop(
        static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(max_time)));
    root_ply = ply;
    const RepetitionFloor repetition_guard;  // for every node below this root
    init_piece_square();
    move_sp = 0;
    generate_moves(ALL_MOVES);
    sort_moves(0, move_sp);

    int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
    Move chosen = NO_MOVE;

    // The end game is searched deeper, the more so the fewer men are left.
    int limit = depth > 0 ? depth : 1;
    if (PHASE == END_GAME) {
        limit++;
        if (piececount <= 20) limit++;
        if (piececount <= 15) limit++;
    }
    if (uci_mode && limit > uci_depth_limit()) limit = uci_depth_limit();

    for (int d = 1; d <= limit; d++) {
        // 2. Every root move once (search/root_moves.h).
        const RootPass pass = search_root_moves<Root>(d, alpha, beta, chosen);
        const int best_d = pass.best;

        // 3. A single legal move is played without more thought.
        if (move_sp <= 1) break;

        // 4. Results, and the end of a search whose time ran out.
        const int32_t elapsed = ms_between(start, get_ms());
        if (pass.completed_any) lastscore = best_d;
        if (stop_search) break;

        // 5. The thinking line.
        if (show_thinking) print_thinking_line(d, best_d, elapsed, chosen);
        if (uci_mode) uci_report_iteration(d, best_d, elapsed, nodes, pv_array, pv, chosen);
        scorebest = best_d;

        // 6. The best move stays first; the most expensive of the others follow.
        sort_moves(1, move_sp);

        // 7. Aspiration window around this iteration's score.
        alpha = best_d - 33;
        beta = best_d + 33;
    }
    move_sp = 0;
    return chosen;
}

}  // namespace zarn
