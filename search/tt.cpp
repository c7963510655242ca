// Transposition table probe and store.
#include "search/tt.h"

#include <cstring>

namespace zarn {

TTEntry tt_table[TT_ENTRIES];
uint8_t tt_generation;

bool tt_probe(Key key, int depth, int* alpha, int* beta, int* score, Move* hint) {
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

void tt_store(Key key, int depth, Move best_move, int best, int alpha0, int beta0) {
    tt_table[tt_index(key)] = TTEntry{
        .lock = static_cast<uint16_t>(key),
        .move = static_cast<int16_t>(best_move),
        .score = static_cast<TTScore>(best),
        .bound = static_cast<int8_t>((alpha0 < best) - (best < beta0)),
        .generation = tt_generation,
        .depth = static_cast<int8_t>(depth),
    };
}

void tt_clear() {
    if (++tt_generation < TT_GENERATIONS) return;
    std::memset(tt_table, 0, sizeof tt_table);
    tt_generation = 0;
}

void clear_search_tables() {
    tt_clear();
    std::memset(history, 0, sizeof history);
}

}  // namespace zarn
