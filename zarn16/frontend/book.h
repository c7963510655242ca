// The opening book of zarn16: one book at a time, "big.bk" or "tournament.bk" from the
// working directory, the listing and the weighted choice. The table itself is in
// notation/book.h. Without "big.bk" the program does not start; a book missing later is
// reported and the game goes on without one.
#pragma once
#include "notation/book.h"

namespace zarn {

inline constexpr const char* BIG_BOOK = "big.bk";
inline constexpr const char* TOURNAMENT_BOOK = "tournament.bk";

// Empties the table and reads the file; false, after the notice, when it cannot be read.
bool read_book_file(const char* name);
// Start-up: "big.bk", without which the program ends (status 1) after a line of input.
void read_first_book();
// Later readings: without the file the game goes on with an empty book.
void read_book_or_go_on(const char* name);
// The book that tournament_book_on chooses, announced first (`white` and `bk`).
void read_chosen_book();
// The shared book choice (console/computer_move.h), its moves in the notation san_on chooses.
Move choose_book_move();
void cmd_book(const char* line);
void cmd_bk(const char* line);

}  // namespace zarn
