// The capture search both editions run, written once over a policy of what differs between
// them. Owns no state; the edition's search supplies its node count, evaluation and stop flag
// through the Policy parameter (see capture_search). Called by each edition's search at its
// leaves, and by itself.
#pragma once
#include "core/attacks.h"
#include "core/edition.h"
#include "core/makemove.h"
#include "core/movegen.h"

namespace zarn {

// Fail-soft: the side to move may stand pat on the evaluation, or try the captures that keep
// material (and promotions and castling), best order key first. Policy provides, as static
// members:
//   count_node(): counts the node (and may poll the clock or the client);
//   evaluate(): the score of the position for the side to move;
//   stopped(): whether the search has been stopped, after which the result is 0;
//   stand_pat_raises_alpha: whether the stand-pat score raises alpha (zarn17) or only ends
//   the node when it reaches beta (zarn16).
// The move loop is a function of its own (capture_moves): most nodes stand pat, and return
// without saving the registers that the loop needs.
template <class Policy>
int capture_moves(int best, int alpha, int beta);

template <class Policy>
int capture_search(int alpha, int beta) {
    // 1. Count the node; its attack records are current, and so its key.
    Policy::count_node();
    refresh_position_key_after_attacks();

    // 2. Stand pat.
    int best = Policy::evaluate();
    if (best >= beta) return best;
    if constexpr (Policy::stand_pat_raises_alpha)
        if (best > alpha) alpha = best;
    if (!room_for_move()) return best;  // the line has reached the end of the stacks

    // 3. The captures.
    return capture_moves<Policy>(best, alpha, beta);
}

// The captures of capture_search above the stand-pat score `best`, best first, until one
// reaches beta.
template <class Policy>
[[gnu::noinline]] int capture_moves(int best, int alpha, int beta) {
    const int mark = move_sp;
    generate_moves(QUIESCENCE_CAPS);
    for (int taken = 0; move_sp > mark; taken++) {
        const Move m = take_best_move(mark, taken);
        if (!make_legal_move(m)) continue;
        const int v = -capture_search<Policy>(-beta, -alpha);
        take_back_move();
        if (Policy::stopped()) {
            move_sp = mark;
            return 0;
        }
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) {
                    move_sp = mark;
                    return best;
                }
            }
        }
    }
    return best;
}

// The Policy of capture_search made of an edition's names: its node count, its evaluation
// and its stop flag. zarn17's stand-pat score raises alpha; zarn16's can cut off but does
// not narrow the window.
template <void (*count)(), int (*evaluation)(), int& stop_flag>
struct EditionCaptures {
    static void count_node() { count(); }
    static int evaluate() { return evaluation(); }
    static bool stopped() { return stop_flag != 0; }
    static constexpr bool stand_pat_raises_alpha = !is_zarn16;
};

}  // namespace zarn
