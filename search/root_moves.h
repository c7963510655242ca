// The root move loop both searches share: one pass over the root list at the bottom of the
// move stack, at one depth of the iterative deepening. Owns only the record of where the pass
// is, which the dialogues report while it runs; the edition's search supplies its child
// searches, node count and clock through the Search parameter (see search_root_moves, and
// RootSearch, which makes that parameter of an edition's own names). Called once per
// iteration by each root_search.
#pragma once
#include <cstdint>

#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"
#include "search/pv_line.h"

namespace zarn {

// Where the running pass is: its depth, the root move it searches and how many there are.
struct RootProgress {
    int depth = 0;
    int index = 0;  // of the move searched, from 0
    int total = 0;
    Move move = NO_MOVE;
};
inline RootProgress root_progress;

// What one pass over the root moves found.
struct RootPass {
    int best = INT32_MIN;        // the best score of a completed move
    bool completed_any = false;  // some move was searched to the end
};

// Searches every root move once at `depth` within alpha, beta, and leaves the list ordered
// for the next iteration: the best move first, each other one keyed by the nodes it cost.
// `chosen` receives every new best move. Search provides, as static members:
//   qsearch(alpha, beta), search(depth, alpha, beta): the child searches;
//   nodes(): the node count, in the edition's own width (differences wrap in it);
//   start_line(), extend_line(m): the principal-variation store;
//   stops_inside_iteration, stopped(): whether and when the clock ends a pass early.
template <class Search>
RootPass search_root_moves(int depth, int& alpha, int& beta, Move& chosen) {
    RootPass pass;
    auto mark = Search::nodes();
    int i = 0;
    while (i < move_sp) {
        // 2.1 Play the move; drop it from the list for good if it is illegal.
        Move m = move_stack[i].move;
        if (!make_legal_move(m)) {
            move_stack[i] = move_stack[--move_sp];
            continue;
        }
        root_progress = {depth, i, move_sp, m};
        // 2.2 The first iteration looks at captures only.
        int v;
        if (depth == 1) {
            Search::start_line();
            v = -Search::qsearch(-beta, -alpha);
        } else {
            v = -Search::search(depth - 1, -beta, -alpha);
        }
        take_back_move();
        // 2.3 A move interrupted by the clock counts for nothing (zarn16 reads the clock only
        // between iterations, but under UCI the client can stop it).
        if constexpr (Search::stops_inside_iteration) {
            if (Search::stopped()) {
                if (chosen == NO_MOVE) chosen = m;  // never leave the game without a move
                break;
            }
        }
        // 2.4 Outside the window: search the same move again with the window open, as long
        // as it can still open on that side (a score can reach the open bound).
        if ((v >= beta && beta < Search::INFINITE_SCORE) ||
            (v <= alpha && i == 0 && alpha > -Search::INFINITE_SCORE)) {
            alpha = -Search::INFINITE_SCORE;
            beta = Search::INFINITE_SCORE;
            continue;
        }
        // 2.5 Remember what the move cost, for the order of the next iteration.
        move_stack[i].prescore = node_count_key(Search::nodes() - mark);
        mark = Search::nodes();
        pass.completed_any = true;
        // 2.6 A new best move goes first; the rest get a null window.
        if (v > pass.best) {
            chosen = m;
            pass.best = v;
            alpha = v;
            beta = v + 1;
            MoveEntry first = move_stack[0];
            move_stack[0] = move_stack[i];
            move_stack[i] = first;
            Search::extend_line(m);
        }
        i++;
    }
    return pass;
}

// The Search parameter of search_root_moves, made of an edition's names: its node count (in
// its own width), its child searches, its infinite score and its stop flag. Every new best
// move goes on top of the line its search left in the store, and `noted` hears of it: the
// line is kept for a hint and pondering.
template <auto& node_count, int (*capture_search)(int, int), int (*full_search)(int, int, int),
          int infinite_score, int& stop_flag, void (*noted)(const int16_t*, int, Move)>
struct RootSearch {
    static constexpr int INFINITE_SCORE = infinite_score;
    // Both editions let the clock or the client end a pass early (zarn16's clock only under
    // UCI or at the interface's hard stop).
    static constexpr bool stops_inside_iteration = true;
    static int qsearch(int alpha, int beta) { return capture_search(alpha, beta); }
    static int search(int depth, int alpha, int beta) { return full_search(depth, alpha, beta); }
    static auto nodes() { return node_count; }
    static void start_line() { pv = 0; }
    static void extend_line(Move m) {
        if (pv < PV_SIZE) pv_array[pv++] = static_cast<int16_t>(m);
        noted(pv_array, pv, m);
    }
    static bool stopped() { return stop_flag != 0; }
};

}  // namespace zarn
