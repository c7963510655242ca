// The opening book table: (position key, move, count) entries replayed from text files of
// lines of play, sorted and merged, looked up by bisection. Owns the table (memory of its
// own, apart from the transposition table) and the out-of-book notice flag. Each program's
// front end decides which files to read, what to write and how to choose.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/position.h"

namespace zarn {

struct book_entry {
    BookKey key;  // position before the move, as hash_stack records it
    BookMove move;
    BookCount count;
};

extern book_entry book_table[BOOK_ENTRIES];
extern int64_t booksize;
// The out-of-book notice is written once in a run, the first time the table is found empty.
inline constexpr int OUT_OF_BOOK_NOTICE_DUE = 0, OUT_OF_BOOK_NOTICE_WRITTEN = 1;
extern int outbookcounter;  // one of the two values above

int cmp_bk(const void* a, const void* b);
// Sorts the first booksize entries and merges equal (key, move) pairs, adding their counts.
void merge_book_entries();
// Empties the table and replays every line of the file from the current position into it,
// one entry per move, and leaves the position as it was. The table then holds the distinct
// (key, move) pairs with their counts, unsorted: merge_book_entries sorts it. Returns the
// count of entries that a table merged only whenever it filled up would hold before its
// final merge.
int64_t add_book_lines(FILE* file);
// add_book_lines from the standard initial position, whatever the game's position: a line
// of play starts at the first move, and its entries count wherever the game reaches their
// positions. The game (board, ply, the stacks and the game counters) is put back after.
int64_t add_book_lines_from_start(FILE* file);
// The key of the current position, as the book records it.
BookKey book_key();
// Index of the last of the entries with this key, or -1 when there is none.
int64_t find_book_entries(BookKey key);

}  // namespace zarn
