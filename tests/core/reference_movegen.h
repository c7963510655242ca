// The reference move generator of the tests: the same entries, keys, order and zarn16
// extension counts as generate_moves, built the slow, plain way, on the same move stack.
#pragma once
#include <cstdint>

#include "core/movegen.h"

namespace zarn_test {

// Appends the pseudo-legal moves of the side to move that reach min_prescore, as
// generate_moves does.
void reference_generate_moves(uint16_t min_prescore);

}  // namespace zarn_test
