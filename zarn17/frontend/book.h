// The opening book of zarn17: (position key, move, count) entries built from a text file of
// lines of play, sorted and merged, asked first in the computer's turn. Owns the book table
// (memory of its own, apart from the transposition table) and the out-of-book notice flag.
#pragma once
#include <cstdint>

#include "core/position.h"

namespace zarn {

struct book_entry {
    uint64_t key;  // position before the move
    int64_t move;
    int64_t count;
};

inline constexpr int BOOK_ENTRIES = 500000;
inline constexpr const char* WHITE_BOOK = "./books/white_book.bk";
inline constexpr const char* BLACK_BOOK = "./books/black_book.bk";

extern book_entry book_table[BOOK_ENTRIES];
extern int64_t booksize;
extern int outbookcounter;

void read_book_file(const char* path);
int cmp_bk(const void* a, const void* b);
void merge_book_entries();
// Lists the book moves of the current position and picks one, weighted by count; 0 if none.
Move choose_book_move();
void cmd_book(const char* line);
// Start-up and `new`: the white book, then the black book, which stays in use.
void load_both_books();

}  // namespace zarn
