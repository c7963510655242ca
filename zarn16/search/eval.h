// Static evaluation of zarn16: material from the settings by game phase, positional tables
// per phase, rook files, pawn structure, square control and a small pseudo-random term.
// Fills `piece_square` (core/attacks.h) once per search from the root position.
#pragma once
#include <cstdint>

#include "core/attacks.h"

namespace zarn {

// No evaluation exceeds this size while the settings lie within their ranges.
inline constexpr int EVAL_LIMIT = 500000;

// Runs compute_attacks on the position on the board, then fills piece_square for it from
// the current settings and the game phase that `ply` gives.
void init_piece_square();
// Score of the current position for the side to move. Needs compute_attacks and the key in
// hash_stack[ply] of the current position.
int evaluate();

}  // namespace zarn
