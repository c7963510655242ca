// Static evaluation of zarn17. Fills `piece_square` (core/attacks.h) once per search from the
// root position, and reads the phase and piece counts of material.h.
// Called by the root search (init_piece_square) and by qsearch (evaluate).
#pragma once
#include <cstdint>

#include "core/attacks.h"

namespace zarn {

// Runs compute_attacks on the position on the board, then folds material, the fixed tables
// and that position's facts into piece_square.
void init_piece_square();
// Score of the current position for the side to move. Needs compute_attacks and the key in
// hash_stack[ply] of the current position.
int evaluate();

}  // namespace zarn
