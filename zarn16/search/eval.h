// Static evaluation of zarn16: material from the settings by game phase, positional tables
// per phase, rook files, pawn structure, square control and a small pseudo-random term.
// Fills `piece_square` (core/attacks.h) once per search from the root position.
#pragma once
#include <cstdint>

#include "core/attacks.h"

namespace zarn {

// No sum of the evaluation exceeds this size while the settings lie within their ranges.
inline constexpr int EVAL_LIMIT = 500000;
// The evaluation is held within +-EVAL_SATURATION: large material values and many queens can
// sum far beyond it, but a score near MATE_SCORE reads as a mate (to the search, which moves
// such scores toward zero, and to the interfaces), and the table keeps scores in 16 bits.
// No position of a game with the built-in settings comes near it.
inline constexpr int EVAL_SATURATION = 28000;

// Runs compute_attacks on the position on the board, then fills piece_square for it from
// the current settings and the game phase that `ply` gives.
void init_piece_square();
// Score of the current position for the side to move, within +-EVAL_SATURATION. Needs
// compute_attacks and the key in hash_stack[ply] of the current position.
int evaluate();

}  // namespace zarn
