// The input both dialogues read: what has come on the program's input and is not taken yet,
// with the lines that a running search keeps for the loop after it at the buffer's start.
// Owns the buffer. Needs only the platform; the console's command loop, the UCI loop and
// what the searches call to listen (console/listen.h, console/uci.h) read through it.
#pragma once
#include <cstdio>

namespace zarn {

inline constexpr int INPUT_SIZE = 1 << 16;

// Lines are taken from the start of the buffer. While a search runs, the lines that must
// wait for its end are kept at the start, [0, kept_end), and the search looks only at what
// follows them.
extern char input[INPUT_SIZE];
extern int input_len, kept_end;
extern bool input_ended;
// Consecutive read errors that end the input (each is reported as the console does).
extern int read_errors_allowed;
// Called when a line longer than the whole buffer is dropped (UCI tells its client).
extern void (*long_line_dropped)();

// Reads `in` from now on, from an empty buffer. A stream with a descriptor is read through
// it, so that it can be polled; one without (the tests' memory streams) a line per look.
void open_input(FILE* in);
// The stream being read, or nullptr once close_input has run.
FILE* input_stream();
void close_input();
// True when lines can come while the program thinks: a terminal, a pipe or a socket. A
// regular file or a memory stream holds a script, whose lines are run in turn, each after
// the answer to the one before, so a search never looks at it.
bool input_is_live();

void remove_input(int from, int to);
// Removes `count` bytes from the buffer's start, kept lines first.
void take_input(int count);
// The position of the first newline at or after `from`, or -1.
int find_newline(int from);
// Reads what has come so far; with `wait`, waits until something comes or the input ends.
// With `whole_lines`, for readers that take only complete lines, the rest of a line longer
// than the buffer is dropped, and so are kept lines when nothing else fits.
void read_input(bool wait, bool whole_lines = true);

// The first complete line of the buffer, with a carriage return at its end dropped; false
// at the end of input (an unfinished last line is dropped). For UCI's long lines.
bool next_line(char* line);
// The next line as the console reads it: at most size - 1 characters kept and the rest of
// the line dropped, a carriage return just before the newline dropped, an unfinished last
// line dropped. The count kept, or -1 at the end of input.
int next_console_line(char* line, int size);

}  // namespace zarn
