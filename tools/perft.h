// Leaf count of the legal move tree, with the generator and the legality test. Needs the
// attack records of the position, as every set-up leaves them.
#pragma once
#include <cstdint>

namespace zarn {
uint64_t perft(int depth);
}
