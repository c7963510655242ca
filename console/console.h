// The command shell both programs share: the command loop, the interrupt handler, who plays
// which side, and the handlers that behave alike in both editions. Owns `computer`. Needs
// core and notation below it, and two hooks that each program's front end supplies (below).
#pragma once
#include <cstdio>

#include "core/position.h"

namespace zarn {

struct Command {
    const char* name;  // nullptr ends the table
    void (*handler)(const char* line);
    const char* help;
};

// The two hooks each program's front end supplies:
// its command table, whose last entry (no name) takes every line that names no command,
extern const Command zarn_commands[];
// its computer's turn, which plays one computer move or ends the game when there is none,
void computer_turn();
// its analysis: a search of the current position without limit, with its thinking lines,
// until input ends it (console/listen.h) or its depth runs out; it plays nothing,
void analyse_position();
// and a short search that writes nothing, for a hint when no line expects a move.
Move hint_search();

extern int computer[2];  // per side, 0 White and 1 Black: non-zero when the computer plays it
extern bool awaiting_first_line;  // the loop has read no line yet: "uci" would start UCI
// Set by `remove` and `undo`: the computer keeps its colour but does not move by itself
// until `go`, `both` or a move played hands it the turn again.
extern bool computer_waits;

// The command line: with no arguments nothing happens. `--help` or `-h` writes `usage` and
// `--version` the program's name and version, each ending the program with status 0; any
// other argument is refused on standard error with status 2.
void read_arguments(int argc, char** argv, const char* usage, const char* version);
// Program start: unbuffered standard streams, the banner and a newline, and the interrupt
// caught for the whole run: it never ends the program, and at the console it moves now.
void open_console(const char* banner);
// A data file (a book, zarn.ini) is missing from the working folder: one line on standard
// error names the folder's full path and the file, once in a run for each file.
void tell_missing_file(const char* file);
// What a new game puts back in both programs: the game counters they share and the
// out-of-book notice. Each program's reset of its per-game state (run by `new`) calls it.
void reset_shared_game_state();
// Reads and runs commands until the end of input; the computer moves after each command
// while the side to move is its own. A first line "uci" hands the rest of the run to the
// UCI loop (console/uci.h). Tests feed it streams other than standard input.
void command_loop(FILE* in = stdin);

// The handler of the first entry named `word`, or the final entry's (a move) if none is.
const Command* find_command(const char* word);
// The text after the command word and the blanks that follow it.
const char* after_word(const char* line);
// Reads the number that follows the command word into `value` (cut to the int range). A line
// without one gets a one-line answer and false, and the caller changes nothing.
bool read_number(const char* line, int* value);

void cmd_help(const char* line);
void cmd_bd(const char* line);
void cmd_quit(const char* line);
void cmd_xboard(const char* line);
void cmd_fen(const char* line);
void cmd_setboard(const char* line);
void cmd_default(const char* line);
void cmd_both(const char* line);
void cmd_force(const char* line);
void cmd_go(const char* line);
void cmd_undo(const char* line);
void cmd_remove(const char* line);
void cmd_otim(const char* line);
void cmd_ping(const char* line);
void cmd_result(const char* line);
void cmd_accepted(const char* line);
void cmd_rejected(const char* line);
void cmd_hint(const char* line);
void cmd_analyze(const char* line);
void cmd_exit(const char* line);
void cmd_post(const char* line);
void cmd_nopost(const char* line);
void cmd_hard(const char* line);
// The status line during an analysis; nothing otherwise.
void cmd_dot(const char* line);
// Accepted and ignored (a search that runs hears `?` itself).
void cmd_computer(const char* line);
void cmd_movenow(const char* line);
void cmd_random(const char* line);

}  // namespace zarn
