// Book loading, lookup and the weighted choice.
#include "zarn17/frontend/book.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/makemove.h"
#include "notation/moves.h"
#include "notation/readline.h"

namespace zarn {

book_entry book_table[BOOK_ENTRIES];
int64_t booksize;
int outbookcounter;

namespace {

Key current_key() {
    refresh_position_key();
    return hash_stack[ply];
}

}  // namespace

int cmp_bk(const void* a, const void* b) {
    const book_entry* x = static_cast<const book_entry*>(a);
    const book_entry* y = static_cast<const book_entry*>(b);
    if (x->key < y->key) return -1;
    if (x->key > y->key) return 1;
    return static_cast<int32_t>(x->move) - static_cast<int32_t>(y->move);
}

void merge_book_entries() {
    std::qsort(book_table, static_cast<size_t>(booksize), sizeof(book_entry), cmp_bk);
    int64_t write = 0;
    for (int64_t read = 0; read < booksize; write++) {
        book_table[write] = book_table[read++];
        while (read < booksize && book_table[read].key == book_table[write].key &&
               static_cast<int32_t>(book_table[read].move) ==
                   static_cast<int32_t>(book_table[write].move))
            book_table[write].count += book_table[read++].count;
    }
    booksize = write;
}

void read_book_file(const char* path) {
    booksize = 0;
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::printf("\nopening books not present: %s\n\nplaying without opening book\n", path);
        return;
    }
    char line[128];
    bool cut;
    while (readline(line, sizeof line, file, &cut) >= 0) {
        // The last move of a cut line may be a fragment that names another move: drop it.
        if (cut) {
            char* last_blank = std::strrchr(line, ' ');
            *(last_blank ? last_blank : line) = '\0';
        }
        // Play the line's moves one after another and take them all back at its end.
        int played = 0;
        const char* p = line;
        for (;;) {
            int used = 0;
            Move m = parse_move(p, &used);
            if (m == NO_MOVE) break;
            if (booksize < BOOK_ENTRIES) {
                book_table[booksize++] = {static_cast<uint64_t>(current_key()), m, 1};
                if (booksize == BOOK_ENTRIES) merge_book_entries();
            }
            make_move(m);
            played++;
            p += used;
        }
        while (played-- > 0) take_back_move();
    }
    std::fclose(file);
    std::printf("\n%ld moves in \n", static_cast<long>(booksize));
    merge_book_entries();
}

Move choose_book_move() {
    if (booksize == 0 && outbookcounter == 0) {
        std::printf("\nout of book\n");
        outbookcounter = 1;
        return NO_MOVE;
    }
    const uint64_t key = static_cast<uint64_t>(current_key());
    int64_t lo = 0, hi = booksize;
    while (hi - lo > 1) {
        int64_t mid = (lo + hi) / 2;
        if (book_table[mid].key <= key)
            lo = mid;
        else
            hi = mid;
    }
    Move choice = NO_MOVE;
    if (booksize > 0 && book_table[lo].key == key) {
        int32_t sum = 0;
        for (int64_t i = lo; i >= 0 && book_table[i].key == key; i--) {
            const book_entry& e = book_table[i];
            std::printf("%s (%d)", i == lo ? "\nopening book move" : ",",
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
