// Book table: replaying, merging and lookup.
#include "notation/book.h"

#include <algorithm>
#include <bit>
#include <cctype>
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
    // cmp_bk's order, with the comparison inlined; stable, so that entries it holds equal
    // keep the order they were read in.
    std::stable_sort(book_table, book_table + booksize,
                     [](const book_entry& a, const book_entry& b) { return cmp_bk(&a, &b) < 0; });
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

namespace {

// Where each (key, move) pair of the table stands while a file is read: open addressing, 0 a
// free slot, otherwise the entry's index + 1. The slots in use grow with the table, so a
// small book touches little memory, and stay at least twice as many as its pairs.
constexpr uint32_t MAX_SLOTS = std::bit_ceil(2u * BOOK_ENTRIES);
constexpr uint32_t FIRST_SLOTS = 4096;
uint32_t book_slots[MAX_SLOTS];
uint32_t slot_count = FIRST_SLOTS;  // a power of two; all slots are free between readings

uint32_t first_slot(BookKey key, BookMove move) {
    uint64_t h = (static_cast<uint64_t>(key) ^ (static_cast<uint64_t>(move) << 47)) *
                 UINT64_C(0x9E3779B97F4A7C15);
    return static_cast<uint32_t>(h >> 40) & (slot_count - 1);
}

// The slot that holds the pair, or the free slot where it belongs.
uint32_t slot_of(BookKey key, BookMove move) {
    uint32_t s = first_slot(key, move);
    while (book_slots[s] != 0 &&
           (book_table[book_slots[s] - 1].key != key || book_table[book_slots[s] - 1].move != move))
        s = (s + 1) & (slot_count - 1);
    return s;
}

// Twice the slots, every pair placed again.
void grow_slots() {
    slot_count *= 2;
    std::memset(book_slots, 0, slot_count * sizeof book_slots[0]);
    for (int64_t i = 0; i < booksize; i++)
        book_slots[slot_of(book_table[i].key, book_table[i].move)] = static_cast<uint32_t>(i + 1);
}

// The moves of the line read last, which stay on the board until the next line is read: for
// each, where its text ends in the line, the key of the position before it, and the move.
struct PlayedMove {
    int text_end;
    BookKey key;
    Move move;
};
PlayedMove played_moves[BOOK_LINE_SIZE];  // a move takes at least one character
char played_line[BOOK_LINE_SIZE];

// How many characters from their starts two lines have in common; more than either has when
// they are the same.
int common_length(const char* a, const char* b) {
    int n = 0;
    while (a[n] == b[n]) {
        if (a[n] == '\0') return BOOK_LINE_SIZE + 1;
        n++;
    }
    return n;
}

// Moves read before from the same word in the same position. The lines of a book reach many
// positions more than once, after other first moves or the same ones in another order, and
// name the same moves there; a move found again here needs no list of the position's moves.
// The reader looks at nothing past the end of the word (the first blank or the line's end,
// which no part of a move can pass), and what it finds depends on the squares, the castling
// rights, the en-passant square and the side to move alone. Only moves found are kept: a
// word that names none may have written a message, and is read again.
constexpr int WORD_SIZE = 16;  // longer words are read every time
struct ReadMove {
    uint8_t position[EP_SQUARE + 1];  // the squares, the castling rights, the en-passant square
    uint8_t side;
    uint8_t length;  // of the word, its leading blanks and its end included
    char word[WORD_SIZE];
    Move move;
    int used;
};
constexpr uint32_t READ_MOVES = 1u << 15;  // when they are full, no more are kept
ReadMove read_moves[READ_MOVES];
uint32_t read_count;
// Open addressing on read_moves; a slot filled in an earlier reading counts as free.
struct ReadSlot {
    uint32_t reading, index;
};
constexpr uint32_t READ_SLOTS = 2 * READ_MOVES;
ReadSlot read_slots[READ_SLOTS];
uint32_t reading;  // the number of the current reading of a file, from 1

// The move read before from the word at p in the current position, or nullptr; *slot then
// receives where it belongs and *length the word's length, 0 when it is too long to keep.
const ReadMove* find_read_move(const char* p, uint32_t* slot, int* length) {
    int n = 0;
    while (std::isspace(static_cast<unsigned char>(p[n]))) n++;
    while (p[n] != '\0' && !std::isspace(static_cast<unsigned char>(p[n]))) n++;
    *length = ++n;  // the blank or the line's end that ends the word
    if (n > WORD_SIZE) {
        *length = 0;
        return nullptr;
    }
    const uint64_t state = (static_cast<uint64_t>(board[CASTLE_FLAGS]) << 16) |
                           (static_cast<uint64_t>(board[EP_SQUARE]) << 8) |
                           static_cast<uint64_t>(ply & 1);
    uint64_t h = static_cast<uint64_t>(attacks_key()) ^ state;
    for (int i = 0; i < n; i++)
        h = (h ^ static_cast<unsigned char>(p[i])) * UINT64_C(0x100000001B3);
    h *= UINT64_C(0x9E3779B97F4A7C15);
    for (uint32_t s = static_cast<uint32_t>(h >> 32) & (READ_SLOTS - 1);;
         s = (s + 1) & (READ_SLOTS - 1)) {
        if (read_slots[s].reading != reading) {
            *slot = s;
            return nullptr;
        }
        const ReadMove& r = read_moves[read_slots[s].index];
        if (r.length == n && r.side == (ply & 1) && std::memcmp(r.word, p, n) == 0 &&
            std::memcmp(r.position, board, sizeof r.position) == 0)
            return &r;
    }
}

void keep_read_move(uint32_t slot, const char* p, int length, Move m, int used) {
    if (length == 0 || read_count == READ_MOVES) return;
    ReadMove& r = read_moves[read_count];
    std::memcpy(r.position, board, sizeof r.position);
    r.side = static_cast<uint8_t>(ply & 1);
    r.length = static_cast<uint8_t>(length);
    std::memcpy(r.word, p, static_cast<size_t>(length));
    r.move = m;
    r.used = used;
    read_slots[slot] = {reading, read_count++};
}

}  // namespace

// Replaying a file once yields what recording every move and merging whenever the table is
// full would give: the merged table, and the count the table would hold before its final
// merge. Each move is looked up in the slots instead, so a full table costs no more than an
// empty one: `held` counts the entries the table would hold, and where it would fill up and
// merge, it drops to the number of distinct pairs. Once they fill the table, nothing more is
// recorded.
int64_t add_book_lines(FILE* file) {
    booksize = 0;
    int64_t held = 0;
    bool full = false;
    auto record = [&held, &full](BookKey key, Move m) {
        if (full) return;
        const BookMove move = static_cast<BookMove>(m);
        const uint32_t s = slot_of(key, move);
        if (book_slots[s] != 0) {
            book_entry& e = book_table[book_slots[s] - 1];
            e.count = static_cast<BookCount>(e.count + 1);
        } else {
            book_table[booksize] = {key, move, 1};
            book_slots[s] = static_cast<uint32_t>(++booksize);
            if (2 * booksize > slot_count && slot_count < MAX_SLOTS) grow_slots();
        }
        if (++held == BOOK_ENTRIES) {
            held = booksize;
            full = booksize == BOOK_ENTRIES;
        }
    };
    char line[BOOK_LINE_SIZE];
    bool cut;
    int played = 0;  // moves of the line before still on the board
    reading++;
    read_count = 0;
    // Counted once here, the records then follow every move the lines play and take back.
    compute_attacks();
    while (readline(line, sizeof line, file, &cut) >= 0) {
        // The last move of a cut line may be a fragment that names another move: drop it.
        if (cut) {
            char* last_blank = std::strrchr(line, ' ');
            *(last_blank ? last_blank : line) = '\0';
        }
        // Every line starts from the position the reading began in. The moves it shares with
        // the line before stay on the board: a move read again from the same text in the same
        // position is the same move. The reader looks at most one character past a move's
        // text, so that character must be the same too. The others are taken back.
        const int same = common_length(line, played_line);
        int kept = 0;
        while (kept < played && played_moves[kept].text_end + 1 < same) kept++;
        for (; played > kept; played--) take_back_move();
        for (int i = 0; i < kept; i++) record(played_moves[i].key, played_moves[i].move);
        // Play the rest of the line's moves one after another.
        const char* p = line + (kept > 0 ? played_moves[kept - 1].text_end : 0);
        // A line read late in a long game stops where the stacks end.
        while (room_for_move()) {
            int used = 0, length = 0;
            uint32_t slot = 0;
            Move m;
            if (const ReadMove* known = find_read_move(p, &slot, &length)) {
                m = known->move;
                used = known->used;
            } else {
                m = parse_move(p, &used, Records::CURRENT);
                if (m == NO_MOVE) break;
                keep_read_move(slot, p, length, m, used);
            }
            // The records carry the key of the placement too.
            refresh_position_key_after_attacks();
            const BookKey key = static_cast<BookKey>(hash_stack[ply]);
            p += used;
            played_moves[played] = {static_cast<int>(p - line), key, m};
            record(key, m);
            make_move(m);
            played++;
        }
        std::strcpy(played_line, line);
    }
    for (; played > 0; played--) take_back_move();
    // Free the slots for the next file.
    std::memset(book_slots, 0, slot_count * sizeof book_slots[0]);
    slot_count = FIRST_SLOTS;
    return held;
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

namespace {

// The initial position, one line per file a..h, ranks 1 to 8.
// clang-format off
constexpr uint8_t initial_squares[64] = {
    W_ROOK,   W_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, B_PAWN, B_ROOK,    // a
    W_KNIGHT, W_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, B_PAWN, B_KNIGHT,  // b
    W_BISHOP, W_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, B_PAWN, B_BISHOP,  // c
    W_QUEEN,  W_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, B_PAWN, B_QUEEN,   // d
    W_KING,   W_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, B_PAWN, B_KING,    // e
    W_BISHOP, W_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, B_PAWN, B_BISHOP,  // f
    W_KNIGHT, W_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, B_PAWN, B_KNIGHT,  // g
    W_ROOK,   W_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, B_PAWN, B_ROOK,    // h
};
// clang-format on

// The game put aside while a book is replayed: only the used parts of the stacks.
uint8_t saved_board[BOARD_SIZE];
Key saved_keys[HASH_STACK_SIZE];
uint8_t saved_undo[UNDO_STACK_SIZE];

}  // namespace

int64_t add_book_lines_from_start(FILE* file) {
    // 1. Put the game aside.
    const int saved_ply = ply, saved_undo_sp = undo_sp;
    const int64_t saved_extension = extension;
    const int saved_fifty = fiftymoverule, saved_without_capture = moveswithoutcapture;
    std::memcpy(saved_board, board, sizeof board);
    std::memcpy(saved_keys, hash_stack, sizeof(Key) * static_cast<size_t>(saved_ply + 1));
    std::memcpy(saved_undo, undo_stack, static_cast<size_t>(saved_undo_sp));

    // 2. Replay from the initial position, White to move, with empty stacks.
    std::memset(board, 0, sizeof board);
    std::memcpy(board, initial_squares, sizeof initial_squares);
    board[CASTLE_FLAGS] = 15;
    ply = 0;
    undo_sp = 0;
    refresh_position_key();
    const int64_t read = add_book_lines(file);

    // 3. Bring the game back; reading a book plays no move of it.
    std::memcpy(board, saved_board, sizeof board);
    std::memcpy(hash_stack, saved_keys, sizeof(Key) * static_cast<size_t>(saved_ply + 1));
    std::memcpy(undo_stack, saved_undo, static_cast<size_t>(saved_undo_sp));
    ply = saved_ply;
    undo_sp = saved_undo_sp;
    extension = saved_extension;
    fiftymoverule = saved_fifty;
    moveswithoutcapture = saved_without_capture;
    compute_attacks();
    return read;
}

}  // namespace zarn
