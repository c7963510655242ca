// The opening book of zarn16: one book at a time, "big.bk" or "tournament.bk" from the
// working directory, the listing and the weighted choice. The table itself is in
// notation/book.h. Without its book file the program cannot go on.
#pragma once
#include "notation/book.h"

namespace zarn {

inline constexpr const char* BIG_BOOK = "big.bk";
inline constexpr const char* TOURNAMENT_BOOK = "tournament.bk";

// Empties the table and reads the file; ends the program (status 1) when it is missing.
void read_book_file(const char* name);
// The book that tournament_book_on chooses, announced first (`white` and `bk`).
void read_chosen_book();
// The shared book choice (console/computer_move.h), its moves in the notation san_on chooses.
Move choose_book_move();
void cmd_book(const char* line);
void cmd_bk(const char* line);

}  // namespace zarn
