// The transposition table and its clearing.
#include "search/tt.h"

#include <cstring>

namespace zarn {

TTEntry tt_table[TT_ENTRIES];
uint8_t tt_generation;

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
