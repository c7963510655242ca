// The opening books of zarn17: a white and a black book, the listing and the weighted
// choice in the computer's turn. The table itself is in notation/book.h.
#pragma once
#include "notation/book.h"

namespace zarn {

inline constexpr const char* WHITE_BOOK = "./books/white_book.bk";
inline constexpr const char* BLACK_BOOK = "./books/black_book.bk";

void read_book_file(const char* path);
// The shared book choice (console/computer_move.h), its moves in coordinate form.
Move choose_book_move();
void cmd_book(const char* line);
// Start-up and `new`: the white book, then the black book, which stays in use.
void load_both_books();

}  // namespace zarn
