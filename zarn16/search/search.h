// The search of zarn16: iterative deepening at the root with a depth limit that grows with
// `extension`, fail-soft alpha-beta below it that leaves the last two plies to a capture
// search, and the decisions taken when a search runs out of time: resignation, the draw
// offer and the forced draw. Owns the node count, the clock limits, the results that the
// front end reads and the resignation count; it fills the principal-variation store of
// search/pv_line.h.
#pragma once
#include <cstdint>

#include "search/clock.h"
#include "core/position.h"
#include "search/pv_line.h"

namespace zarn {

inline constexpr int INFINITE_SCORE = 512000;
inline constexpr int MATE_SCORE = 30000;

extern uint32_t nodes;
extern int32_t stop_time;
extern int stop_search;  // set when input (and under UCI the clock) ends a search

extern int maxdepth;  // plies, before `extension`
extern int max_time;  // milliseconds per search
extern int lastscore;
extern int scorebest;
extern int resigncounter;  // consecutive timed-out searches at or below the resign threshold

// Why root_search returned what it did; the front end words the end of the game by it.
enum class SearchEnd { MOVE, NO_LEGAL_MOVE, RESIGNED, FORCED_DRAW };
extern SearchEnd search_end;

int qsearch(int alpha, int beta);
int search(int depth, int alpha, int beta);
// Chooses a move for the side to move; 0 when there is none, when the search resigned or
// declared the forced draw (see search_end), or when depth + extension leaves nothing to do.
Move root_search(int depth);

// A move in SAN when san_on is 1, else in coordinate form.
void print_move_by_setting(Move m);

}  // namespace zarn
