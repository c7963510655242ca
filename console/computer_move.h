// How the computer finds its move, the same in both programs: the weighted choice from the
// opening book, then, once the book has nothing, the search. Owns no state; reads and gives
// up the book table of notation/book.h. Each program's computer's turn and book commands
// call it with their own move printer and root search.
#pragma once
#include "core/position.h"

namespace zarn {

// Lists the book moves of the current position that are legal here, each written by
// print_move after its count, and picks one at random weighted by the counts; 0 when there
// is none. An empty table gets the out-of-book notice instead, once in a run.
Move choose_from_book(void (*print_move)(Move));

// The book move of the current position with the highest count, without a word; 0 when the
// book has none (or is given up). For a hint.
Move book_hint();

// The first steps of the computer's turn: the move that `book` chooses while the book lasts;
// otherwise the book is given up for the rest of the game and `search` chooses, with fresh
// search tables. 0 when neither has a move. The hard stop of the interface's clock
// (search/clock.h) is armed while it runs.
Move book_or_search(Move (*book)(), Move (*search)());

}  // namespace zarn
