// Static evaluation of zarn17. Owns `piece_square`, rebuilt once per search from the root
// position, and reads the phase and piece counts of material.h.
// Called by the root search (init_piece_square) and by qsearch (evaluate).
#pragma once
#include <cstdint>

namespace zarn {

extern int32_t piece_square[12][64];

// Runs compute_attacks on the position on the board, then folds material, the fixed tables
// and that position's facts into piece_square.
void init_piece_square();
// Score of the current position for the side to move. Needs compute_attacks and the key in
// hash_stack[ply] of the current position.
int evaluate();

}  // namespace zarn
