// Book loading, lookup and the weighted choice of zarn16.
#include "zarn16/frontend/book.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/makemove.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "zarn16/search/settings.h"
#include "zarn16/search/search.h"

namespace zarn {

void read_book_file(const char* name) {
    booksize = 0;
    FILE* file = std::fopen(name, "r");
    if (file == nullptr) {
        std::printf("\nzarn detects opening book not present: %s\n\n", name);
        std::printf("cannot continue, press ENTER to exit");
        int c;
        do c = std::getchar();
        while (c != '\n' && c != EOF);
        std::exit(1);
    }
    if (xboard_mode == 1) std::printf("\nLoading book...\n");
    add_book_lines(file);
    std::fclose(file);
    if (xboard_mode == 1) {
        std::printf("zarn loaded `opening book'\n");
        std::printf("%ld moves in book\n", static_cast<long>(booksize));
    }
    merge_book_entries();
}

void read_chosen_book() {
    const bool tournament = settings.tournament_book_on == 1;
    std::printf("zarn using '%s' book.\n\n", tournament ? "tournament" : "big");
    read_book_file(tournament ? TOURNAMENT_BOOK : BIG_BOOK);
}

Move choose_book_move() {
    if (booksize == 0 && outbookcounter == OUT_OF_BOOK_NOTICE_DUE) {
        std::printf("\nzarn out of book\n");
        outbookcounter = OUT_OF_BOOK_NOTICE_WRITTEN;
        return NO_MOVE;
    }
    const BookKey key = book_key();
    const int64_t last = find_book_entries(key);
    Move choice = NO_MOVE;
    if (last >= 0) {
        uint32_t sum = 0;
        for (int64_t i = last; i >= 0 && book_table[i].key == key; i--) {
            const book_entry& e = book_table[i];
            // The key leaves out castling rights and the en-passant square: a castling or
            // en-passant move of another game with this placement may be illegal here.
            if (!is_move_of_position(e.move)) continue;
            std::printf("%s (%d)", sum == 0 ? "\nzarn from opening book:" : ",",
                        static_cast<int>(e.count));
            print_move_by_setting(e.move);
            // A count that wrapped to 0 still names a move of the book: it weighs as 1.
            const uint32_t weight = e.count != 0 ? e.count : 1;
            sum += weight;
            if (static_cast<uint32_t>(rnd_next()) % sum < weight) choice = e.move;
        }
    }
    std::printf("\n");
    return choice;
}

void cmd_book(const char*) {
    std::printf("%ld moves in book\n", static_cast<long>(booksize));
    Move m = choose_book_move();
    if (m != NO_MOVE) {
        print_move_algebraic(m);
        std::printf(" selected\n");
    }
}

void cmd_bk(const char* line) {
    if (std::strcmp(line, "bk") != 0 || xboard_mode != 1) return;
    read_chosen_book();
    std::printf("\t%ld moves in book\n", static_cast<long>(booksize));
    Move m = choose_book_move();
    if (m != NO_MOVE) {
        print_move_algebraic(m);
        std::printf(" selected\n \n");
    }
}

}  // namespace zarn
