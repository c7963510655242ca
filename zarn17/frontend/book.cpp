// Book loading, lookup and the weighted choice.
#include "zarn17/frontend/book.h"

#include <cstdio>

#include "console/computer_move.h"
#include "console/console.h"
#include "notation/moves.h"
#include "notation/readline.h"

namespace zarn {

// Keeps one book in the table at a time: each read sets booksize to 0 before opening the file, so
// a missing file leaves no book at all. The entries added are merged last, and both the book
// command and the computer's turn choose through choose_book_move.
void read_book_file(const char* path) {
    booksize = 0;
    FILE* file = open_regular_file(path);
    if (file == nullptr) {
        std::printf("\nopening books not present: %s\n\nplaying without opening book\n", path);
        tell_missing_file(path);
        return;
    }
    const int64_t read = add_book_lines_from_start(file);
    std::fclose(file);
    std::printf("\n%ld moves in \n", static_cast<long>(read));
    merge_book_entries();
}

Move choose_book_move() { return choose_from_book(print_move_coordinate); }

void load_both_books() {
    read_book_file(WHITE_BOOK);
    std::printf("white book");
    // This read discards the white entries, even when the black file is missing.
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
