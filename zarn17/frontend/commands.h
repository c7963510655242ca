// The front end of zarn17: its command table and the handlers of its own (the shared ones
// and the command loop are in console/console.h). Owns the version text. Every handler
// receives the whole input line and reads its own arguments from it.
#pragma once
#include "console/console.h"

namespace zarn {

extern const char* const zarn_version;

// Game control and clock (game.cpp)
// Program start once the streams and the interrupt are set: the search limits, the keys,
// the initial position, both books, the computer on Black, the book's seed. In-process
// tests run it again to start afresh.
void start_up();
// Puts everything that belongs to one game back to its start-up value: the phase and the
// material counts, the draw, fifty-move and resignation counts, the out-of-book notice and
// the last search's scores. What belongs to the run (limits, xboard mode) stays. `new` runs
// it, so each game starts as the first one did.
void reset_game_state();
void cmd_new(const char* line);
void cmd_test(const char* line);
void cmd_set_depth(const char* line);
void cmd_level(const char* line);
void cmd_st(const char* line);
void cmd_white(const char* line);
void cmd_black(const char* line);
void cmd_time(const char* line);
// The budget of one move from the engine's clock in centiseconds: a thirtieth of it.
int clock_budget(int centiseconds);
void cmd_easy(const char* line);

// xboard dialogue (xboard.cpp)
void cmd_protover(const char* line);
void cmd_draw(const char* line);

}  // namespace zarn
