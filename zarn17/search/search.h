// The search of zarn17: iterative deepening at the root, fail-soft alpha-beta below it with
// the transposition table, history ordering and a check extension, and a capture search
// at the leaves. Owns the node count, the clock limits and the results that the front end
// reads (lastscore, scorebest); it fills the principal-variation store of search/pv_line.h.
#pragma once
#include <cstdint>

#include "search/clock.h"
#include "core/position.h"
#include "search/pv_line.h"

namespace zarn {

inline constexpr int INFINITE_SCORE = 32000;
inline constexpr int MATE_SCORE = 30000;
inline constexpr int LOSING_MATE_BOUND = -29001;

extern uint64_t nodes;
extern int32_t stop_time;
extern int stop_search;

extern int maxdepth;  // plies
extern int max_time;  // milliseconds per search
extern int lastscore;
extern int scorebest;

void checkup();

int qsearch(int alpha, int beta);
int search(int depth, int alpha, int beta);
// Chooses a move for the side to move, or 0 when it has none; writes a thinking line per
// completed iteration.
Move root_search(int depth);

}  // namespace zarn
