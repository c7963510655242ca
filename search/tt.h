// The transposition table: always-replace entries in memory of its own (the opening book has
// a table of its own, so a search never overwrites a loaded book). Its size and score width
// come from edition.h. Used by the search; the front end clears it before each search for a
// computer move.
#pragma once
#include <cstdint>

#include "core/position.h"

namespace zarn {

// Fields as narrow as the values they hold: a 16-bit lock, the 16-bit move, the score. The
// bound needs two bits; the other six of its byte hold the entry's generation.
struct TTEntry {
    uint16_t lock;  // bits 0-15 of the key
    int16_t move;
    TTScore score;
    int8_t bound : 2;        // -1 upper bound, 0 exact, +1 lower bound
    uint8_t generation : 6;  // the clearing the entry was written after
    int8_t depth;
};
static_assert(sizeof(TTEntry) == (is_zarn16 ? 8 : 12));

// Clearing the table starts a new generation instead of writing every byte: an entry of an
// older generation reads exactly as a cleared one (all fields zero). When the generations
// run out, the memory is cleared for real and they start again.
inline constexpr int TT_GENERATIONS = 64;

extern TTEntry tt_table[TT_ENTRIES];
extern uint8_t tt_generation;

inline uint32_t tt_index(Key key) { return static_cast<uint32_t>(key >> 16) % TT_ENTRIES; }

// The entry at an index as the search sees it.
inline TTEntry tt_read(uint32_t index) {
    const TTEntry e = tt_table[index];
    return e.generation == tt_generation ? e : TTEntry{};
}
inline TTEntry tt_entry(Key key) { return tt_read(tt_index(key)); }

// Narrows the window with a deep enough entry; returns true with *score set on a cut-off.
// *hint receives the stored move's from-to pair on any hit, else 0. Inline, as the store:
// each search node runs them, and called out of line they would keep the window in memory.
inline bool tt_probe(Key key, int depth, int* alpha, int* beta, int* score, Move* hint) {
    const TTEntry e = tt_entry(key);
    *hint = NO_MOVE;
    if (e.lock != static_cast<uint16_t>(key)) return false;
    if (e.depth >= depth) {
        if (e.bound >= 0 && e.score > *alpha) *alpha = e.score;
        if (e.bound <= 0 && e.score < *beta) *beta = e.score;
        if (*alpha >= *beta) {
            *score = e.score;
            return true;
        }
    }
    *hint = e.move & 0xFFF;
    return false;
}
// Overwrites the key's entry with a node's result, searched with the window alpha0, beta0.
inline void tt_store(Key key, int depth, Move best_move, int best, int alpha0, int beta0) {
    tt_table[tt_index(key)] = TTEntry{
        .lock = static_cast<uint16_t>(key),
        .move = static_cast<int16_t>(best_move),
        .score = static_cast<TTScore>(best),
        .bound = static_cast<int8_t>((alpha0 < best) - (best < beta0)),
        .generation = tt_generation,
        .depth = static_cast<int8_t>(depth),
    };
}
void tt_clear();
// A fresh start for a search: the table and the history counters emptied.
void clear_search_tables();

}  // namespace zarn
