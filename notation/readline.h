// The line reader shared by the command loop and the book loaders, and the opening of the
// files the programs read.
#pragma once
#include <cstdio>

namespace zarn {

// Reads one line into buffer, keeping at most size - 1 characters (the rest of an overlong
// line is dropped) and dropping a carriage return just before the newline. Returns the count
// kept, or -1 at the end of input. A read error is reported and reading goes on, but errors
// that keep coming count as the end of input. *cut, when given, tells whether the line was
// longer than the buffer.
int readline(char* buffer, int size, FILE* stream, bool* cut = nullptr);

// Opens a regular file for reading, or gives nullptr: a FIFO, a device or a folder would
// never end or block the program, so the callers treat it as a missing file.
FILE* open_regular_file(const char* path);

}  // namespace zarn
