// Leaf count of the legal move tree, with the generator and the legality test.
#pragma once
#include <cstdint>

namespace zarn {
uint64_t perft(int depth);
}
