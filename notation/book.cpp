// Book table: replaying, merging and lookup.
#include "notation/book.h"

#include <cstdlib>
#include <cstring>

#include "core/makemove.h"
#include "notation/moves.h"
#include "notation/readline.h"

namespace zarn {

book_entry book_table[BOOK_ENTRIES];
int64_t booksize;
int outbookcounter = OUT_OF_BOOK_NOTICE_DUE;

BookKey book_key() {
    refresh_position_key();
    return static_cast<BookKey>(hash_stack[ply]);
}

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
        book_entry& e = book_table[write];
        while (read < booksize && book_table[read].key == e.key &&
               static_cast<int32_t>(book_table[read].move) == static_cast<int32_t>(e.move))
            e.count = static_cast<BookCount>(e.count + book_table[read++].count);
    }
    booksize = write;
}

void add_book_lines(FILE* file) {
    char line[BOOK_LINE_SIZE];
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
        // A line read late in a long game stops where the stacks end.
        while (room_for_move()) {
            int used = 0;
            Move m = parse_move(p, &used);
            if (m == NO_MOVE) break;
            if (booksize < BOOK_ENTRIES) {
                book_table[booksize++] = {book_key(), static_cast<BookMove>(m), 1};
                if (booksize == BOOK_ENTRIES) merge_book_entries();
            }
            make_move(m);
            played++;
            p += used;
        }
        while (played-- > 0) take_back_move();
    }
}

int64_t find_book_entries(BookKey key) {
    int64_t lo = 0, hi = booksize;
    while (hi - lo > 1) {
        int64_t mid = (lo + hi) / 2;
        if (book_table[mid].key <= key)
            lo = mid;
        else
            hi = mid;
    }
    return booksize > 0 && book_table[lo].key == key ? lo : -1;
}

}  // namespace zarn
