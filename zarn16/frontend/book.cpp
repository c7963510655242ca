// Book loading, lookup and the weighted choice of zarn16.
#include "zarn16/frontend/book.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/computer_move.h"
#include "console/console.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "notation/readline.h"
#include "zarn16/search/settings.h"
#include "zarn16/search/search.h"

namespace zarn {

// Fills the one book table from a file and picks moves from it. Each reading replaces the table:
// booksize drops to zero before the file is opened, so after a failure the old book is gone too.
// The callers decide what a failure means, ending the program at start-up or playing on.
bool read_book_file(const char* name) {
    booksize = 0;
    FILE* file = open_regular_file(name);
    if (file == nullptr) {
        std::printf("\nzarn detects opening book not present: %s\n\n", name);
        tell_missing_file(name);
        return false;
    }
    if (xboard_mode == 1) std::printf("\nLoading book...\n");
    const int64_t read = add_book_lines_from_start(file);
    std::fclose(file);
    if (xboard_mode == 1) {
        std::printf("zarn loaded `opening book'\n");
        std::printf("%ld moves in book\n", static_cast<long>(read));
    }
    // The count printed above is taken before this merge, so it can differ from the booksize that
    // `book` shows.
    merge_book_entries();
    return true;
}

void read_first_book() {
    if (read_book_file(BIG_BOOK)) return;
    std::printf("cannot continue, press ENTER to exit");
    int c;
    // The EOF test lets a closed input end the wait, which would otherwise loop for ever.
    do c = std::getchar();
    while (c != '\n' && c != EOF);
    std::exit(1);
}

void read_book_or_go_on(const char* name) {
    if (!read_book_file(name)) std::printf("playing without opening book\n");
}

void read_chosen_book() {
    const bool tournament = settings.tournament_book_on == 1;
    std::printf("zarn using '%s' book.\n\n", tournament ? "tournament" : "big");
    read_book_or_go_on(tournament ? TOURNAMENT_BOOK : BIG_BOOK);
}

Move choose_book_move() { return choose_from_book(print_move_by_setting); }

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
    // Reading again makes a changed tournament_book_on take effect here, while `book` looks in the
    // table as it stands.
    read_chosen_book();
    std::printf("\t%ld moves in book\n", static_cast<long>(booksize));
    Move m = choose_book_move();
    if (m != NO_MOVE) {
        print_move_algebraic(m);
        std::printf(" selected\n \n");
    }
}

}  // namespace zarn
