// The book choice and the book-then-search step of the computer's turn.
#include "console/computer_move.h"

#include <cstdio>

#include "search/clock.h"
#include "core/makemove.h"
#include "search/tt.h"
#include "notation/book.h"

namespace zarn {

namespace {

// Each move the book holds for the current position and that is legal here, with its count
// and its weight, in the table's order.
template <class Visit>
void for_each_book_move(Visit visit) {
    const BookKey key = book_key();
    for (int64_t i = find_book_entries(key); i >= 0 && book_table[i].key == key; i--) {
        const book_entry& e = book_table[i];
        const Move m = static_cast<Move>(e.move);
        // The key leaves out castling rights and the en-passant square: a castling or
        // en-passant move of another game with this placement may be illegal here.
        if (!is_move_of_position(m)) continue;
        // A count that wrapped to 0 (zarn16 counts modulo 65536) still names a move of the
        // book: it weighs as 1.
        visit(m, static_cast<int>(e.count), e.count != 0 ? static_cast<uint32_t>(e.count) : 1u);
    }
}

}  // namespace

Move choose_from_book(void (*print_move)(Move)) {
    if (booksize == 0 && outbookcounter == OUT_OF_BOOK_NOTICE_DUE) {
        std::printf(is_zarn16 ? "\nzarn out of book\n" : "\nout of book\n");
        outbookcounter = OUT_OF_BOOK_NOTICE_WRITTEN;
        return NO_MOVE;
    }
    Move choice = NO_MOVE;
    uint32_t sum = 0;
    for_each_book_move([&](Move m, int count, uint32_t weight) {
        const char* opening = is_zarn16 ? "\nzarn from opening book:" : "\nopening book move";
        std::printf("%s (%d)", sum == 0 ? opening : ",", count);
        print_move(m);
        sum += weight;
        if (static_cast<uint32_t>(rnd_next()) % sum < weight) choice = m;
    });
    std::printf("\n");
    return choice;
}

Move book_hint() {
    if (booksize == 0) return NO_MOVE;
    Move best = NO_MOVE;
    uint32_t most = 0;
    for_each_book_move([&](Move m, int, uint32_t weight) {
        if (weight > most) {
            best = m;
            most = weight;
        }
    });
    return best;
}

Move book_or_search(Move (*book)(), Move (*search)()) {
    // 1. Under an interface's clock the move is due from now, whatever comes before the search.
    arm_hard_stop(get_ms());

    // 2. The book, while it lasts (the lookup writes the out-of-book notice once).
    Move m = book();
    if (m == NO_MOVE) {
        // 3. Otherwise give the book up for the rest of the game and search with fresh tables.
        booksize = 0;
        clear_search_tables();
        m = search();
    }
    disarm_hard_stop();
    return m;
}

}  // namespace zarn
