// The transposition table: always-replace entries in memory of its own (the opening book has
// a table of its own, so a search never overwrites a loaded book). Its size and score width
// come from edition.h. Used by the search; the front end clears it before each search for a
// computer move.
#pragma once
#include <cstdint>

#include "core/position.h"

namespace zarn {

// Fields as narrow as the values they hold: a 16-bit lock, the 16-bit move, the score.
struct TTEntry {
    uint16_t lock;  // bits 0-15 of the key
    int16_t move;
    TTScore score;
    int8_t bound;  // -1 upper bound, 0 exact, +1 lower bound
    int8_t depth;
};
static_assert(sizeof(TTEntry) == (is_zarn16 ? 8 : 12));

extern TTEntry tt_table[TT_ENTRIES];

inline uint32_t tt_index(Key key) { return static_cast<uint32_t>(key >> 16) % TT_ENTRIES; }

// Narrows the window with a deep enough entry; returns true with *score set on a cut-off.
// *hint receives the stored move's from-to pair on any hit, else 0.
bool tt_probe(Key key, int depth, int* alpha, int* beta, int* score, Move* hint);
// Overwrites the key's entry with a node's result, searched with the window alpha0, beta0.
void tt_store(Key key, int depth, Move best_move, int best, int alpha0, int beta0);
void tt_clear();
// A fresh start for a search: the table and the history counters emptied.
void clear_search_tables();

}  // namespace zarn
