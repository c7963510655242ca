// The front end of zarn16: its command table and the handlers of its own (the shared ones
// are in console/console.h), the computer's turn and the end of a game. Every handler
// receives the whole input line and reads its own arguments from it.
#pragma once
#include "console/console.h"
#include "core/position.h"

namespace zarn {

inline constexpr const char* ZARN_NAME = "ZARN 1.6g";
inline constexpr int PLY_LIMIT = 1000;  // the computer plays no move from this ply on

// The three draw lines when the input ends after more than fifty moves without a capture
// or a pawn move (fiftymove_on).
void adjudicate_end_of_input();

// Game control and clock (game.cpp)
// Program start once the streams and the interrupt are set: the search limits, the keys,
// the initial position, the settings, the book, the computer on Black, the book's seed.
// In-process tests run it again to start afresh.
void start_up();
// The game counters' share of a computer move, counted before it is played.
void count_announced_move(Move m);
// Puts everything that belongs to one game back to its start-up value: the resignation,
// fifty-move and draw counts, the search's depth extension, the out-of-book notice and the
// last search's scores. What belongs to the run (limits, xboard mode, the settings) stays.
// `new` runs it, so each game starts as the first one did.
void reset_game_state();
void cmd_new(const char* line);
void cmd_test(const char* line);
void cmd_set_depth(const char* line);
void cmd_white(const char* line);
void cmd_black(const char* line);
void cmd_level(const char* line);
void cmd_st(const char* line);
void cmd_time(const char* line);
// The budget of one move from the interface's clock in centiseconds: a little more than a
// hundredth of it, more at some move numbers with aggressive_on.
int clock_budget(int centiseconds);
void cmd_easy(const char* line);

// xboard dialogue (xboard.cpp)
void cmd_protover(const char* line);
void cmd_draw(const char* line);

}  // namespace zarn
