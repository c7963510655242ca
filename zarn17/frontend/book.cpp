// Book loading, lookup and the weighted choice.
#include "zarn17/frontend/book.h"

#include <cstdio>

#include "core/makemove.h"
#include "notation/moves.h"

namespace zarn {

void read_book_file(const char* path) {
    booksize = 0;
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::printf("\nopening books not present: %s\n\nplaying without opening book\n", path);
        return;
    }
    add_book_lines(file);
    std::fclose(file);
    std::printf("\n%ld moves in \n", static_cast<long>(booksize));
    merge_book_entries();
}

Move choose_book_move() {
    if (booksize == 0 && outbookcounter == OUT_OF_BOOK_NOTICE_DUE) {
        std::printf("\nout of book\n");
        outbookcounter = OUT_OF_BOOK_NOTICE_WRITTEN;
        return NO_MOVE;
    }
    const BookKey key = book_key();
    const int64_t lo = find_book_entries(key);
    Move choice = NO_MOVE;
    if (lo >= 0) {
        int32_t sum = 0;
        for (int64_t i = lo; i >= 0 && book_table[i].key == key; i--) {
            const book_entry& e = book_table[i];
            // The key leaves out castling rights and the en-passant square: a castling or
            // en-passant move of another game with this placement may be illegal here.
            if (!is_move_of_position(static_cast<Move>(e.move))) continue;
            std::printf("%s (%d)", sum == 0 ? "\nopening book move" : ",",
                        static_cast<int32_t>(e.count));
            print_move_coordinate(static_cast<Move>(e.move));
            sum += static_cast<int32_t>(e.count);
            if (rnd_next() % sum < e.count) choice = static_cast<Move>(e.move);
        }
    }
    std::printf("\n");
    return choice;
}

void load_both_books() {
    read_book_file(WHITE_BOOK);
    std::printf("white book");
    read_book_file(BLACK_BOOK);
    std::printf("black book\n");
}

void cmd_book(const char*) {
    std::printf("%ld moves in book\n", static_cast<long>(booksize));
    Move m = choose_book_move();
    if (m != NO_MOVE) {
        print_move_coordinate(m);
        std::printf(" selected\n");
    }
}

}  // namespace zarn
