// The steps of a full-width node that both searches take alike: the repetition test, the
// move loop and what a finished node leaves behind. Owns only the floor of the repetition
// test, which each root search sets; the edition's search supplies its child searches and
// stop flag through the Search parameter (RootSearch of search/root_moves.h). Called by each
// edition's search.
#pragma once
#include <algorithm>

#include "core/edition.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"
#include "search/pv_line.h"
#include "search/tt.h"

namespace zarn {

// The ply of the last capture or pawn move before the root of the running search, counted in
// full; 0 outside a search. board[LAST_IRREVERSIBLE] keeps that ply modulo 256 only, which in
// a long game lies thousands of plies below it.
inline int repetition_floor;

// Sets the floor from the game record for a search from the current position, and clears it
// again when the search returns.
struct RepetitionFloor {
    RepetitionFloor() { repetition_floor = ply - plies_since_irreversible(); }
    ~RepetitionFloor() { repetition_floor = 0; }
    RepetitionFloor(const RepetitionFloor&) = delete;
    RepetitionFloor& operator=(const RepetitionFloor&) = delete;
};

// Third occurrence of the position since the last capture or pawn move. No position before
// such a move can recur, and both bounds lie at or below the ply it led to: the byte is that
// ply modulo 256, the floor the same ply for the last such move before the root, which a
// move of the search can only raise.
inline bool third_occurrence(Key key) {
    const int lowest = std::max<int>(board[LAST_IRREVERSIBLE], repetition_floor);
    int repeats = 0;
    for (int i = ply - 4; i >= lowest; i -= 2)
        if (hash_stack[i] == key && ++repeats == 2) return true;
    return false;
}

// What the move loop found.
struct NodeResult {
    int best;        // -Search::INFINITE_SCORE when no move was legal
    Move best_move;  // NO_MOVE then
    bool stopped;    // the search was stopped: the node counts for nothing
};

// The moves generated above `mark`, best prescore first, until one reaches beta. No reduction
// out of check; a child at CAPTURE_SEARCH_DEPTH or less is a capture search.
template <class Search>
NodeResult search_moves(int mark, int depth, int alpha, int beta, bool in_check) {
    NodeResult r{-Search::INFINITE_SCORE, NO_MOVE, false};
    for (int taken = 0; move_sp > mark; taken++) {
        const Move m = take_best_move(mark, taken);
        if (!make_legal_move(m)) continue;
        const int child_depth = in_check ? depth : depth - 1;
        int v = child_depth > CAPTURE_SEARCH_DEPTH ? -Search::search(child_depth, -beta, -alpha)
                                                   : -Search::qsearch(-beta, -alpha);
        if (v < -29000) v++;  // a mate further away is less bad
        take_back_move();
        if (Search::stopped()) {
            move_sp = mark;
            r.stopped = true;
            return r;
        }
        if (v > r.best) {
            r.best = v;
            r.best_move = m;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) {
                    move_sp = mark;
                    break;
                }
            }
        }
    }
    return r;
}

// A finished node: the history of its best move, kept below 512 by dividing every counter by
// 16; its result in the table; its move on the principal variation when its window was real.
inline void finish_node(Key key, int depth, Move best_move, int best, int alpha0, int beta0) {
    if ((history[history_index(best_move)] += static_cast<HistoryValue>(depth * depth)) > 511)
        for (HistoryValue& h : history) h >>= 4;
    tt_store(key, depth, best_move, best, alpha0, beta0);
    if (beta0 - 1 > alpha0 && pv < PV_SIZE) pv_array[pv++] = static_cast<int16_t>(best_move);
}

}  // namespace zarn
