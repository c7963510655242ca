// Board state, keys and the pseudo-random generators.
#include "core/position.h"

#include <cstdlib>

namespace zarn {

uint8_t board[BOARD_SIZE];
int ply;
int root_ply;

Key zobrist[12][64];
Key hash_stack[HASH_STACK_SIZE];

HistoryValue history[4096];

int32_t rnd_seed = 1;

int64_t extension;
int fiftymoverule;
int moveswithoutcapture;

// The key is rebuilt from scratch: 64 lookups are cheap next to the attack pass.
void refresh_position_key() {
    Key h = 0;
    for_each_piece([&](Square s, Piece p) { h ^= zobrist[p - 1][s]; });
    hash_stack[ply] = h ^ static_cast<Key>((ply & 1) == 0);
}

int64_t random() {
    uint32_t r1 = static_cast<uint32_t>(std::rand());
    uint32_t r2 = static_cast<uint32_t>(std::rand());
    uint32_t r3 = static_cast<uint32_t>(std::rand());
    std::rand();  // r4 and r5 are drawn but reach no bit that is kept
    std::rand();
    int32_t v = static_cast<int32_t>(r1 ^ (r2 << 15) ^ (r3 << 30));
    rnd_seed = v;
    return v;
}

// Schrage's method keeps 16807 * seed inside 32 bits.
int32_t rnd_next() {
    int32_t hi = rnd_seed / 127773;
    int32_t lo = rnd_seed % 127773;
    int32_t seed = 16807 * lo - 2836 * hi;
    if (seed < 0) seed += 2147483647;
    rnd_seed = seed;
    return seed;
}

// Keys are filled byte by byte in memory order, least significant byte of each key first.
void init_zobrist() {
    if constexpr (is_zarn16) rnd_seed = 1;
    for (auto& piece_keys : zobrist)
        for (Key& key : piece_keys) {
            key = 0;
            for (unsigned byte = 0; byte < sizeof(Key); byte++) {
                Key value;
                if constexpr (is_zarn16)
                    value = static_cast<Key>(rnd_next() & 0xFF);
                else
                    value = static_cast<Key>(random() & 0xFF);
                key |= value << (8 * byte);
            }
        }
}

}  // namespace zarn
