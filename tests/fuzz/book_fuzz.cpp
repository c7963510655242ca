// The book reader on arbitrary files, replayed from the initial position; for inputs of odd
// length the game stands there late in a long game, a few hundred plies or less before the
// end of the stacks, and the file is also replayed from that position by the reader's own
// step, where every line must stop in time. Reading must leave the game as it was and build
// a table sorted by key and move without two equal pairs, whose counts add up to the moves
// read; the entries of the initial position must be its legal moves, and the book's choice
// one of them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "tests/fuzz/harness.h"
#if ZARN_EDITION == 16
#include "zarn16/frontend/book.h"
#else
#include "zarn17/frontend/book.h"
#endif

using namespace zarn;
using zarn_fuzz::fail;

namespace {

std::string book_path;

std::vector<Move> legal_moves() {
    compute_attacks();
    generate_moves(ALL_MOVES);
    std::vector<Move> legal;
    int top = move_sp;
    move_sp = 0;
    for (int i = 0; i < top; i++)
        if (is_legal(move_stack[i].move)) legal.push_back(move_stack[i].move);
    return legal;
}

bool contains(const std::vector<Move>& moves, Move m) {
    for (Move x : moves)
        if (x == m) return true;
    return false;
}

// Both readers end by writing "... %ld moves in ..." with the entries before merging.
long entries_read(const std::string& output) {
    size_t at = output.rfind(" moves in ");
    if (at == std::string::npos) fail("no count of the moves read");
    size_t start = at;
    while (start > 0 && output[start - 1] >= '0' && output[start - 1] <= '9') start--;
    return std::strtol(output.c_str() + start, nullptr, 10);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn_test::discard_output();
    zarn_test::reset_program_state();
    char path[] = "/tmp/zarn_book_fuzz_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);
    book_path = path;
    zarn_fuzz::remove_at_exit(book_path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(book_path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    xboard_mode = 1;  // zarn16 counts what it read only in xboard mode
    outbookcounter = OUT_OF_BOOK_NOTICE_DUE;
    set_up_position(INITIAL_FEN);
    if (size % 2 == 1) {
        ply = HASH_STACK_SIZE - 2 - 2 * (data[0] % 256);
        board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(ply);
        reset_stacks();
    }
    const zarn_test::GameState before = zarn_test::snapshot();
    long read;
    {
        zarn_test::CapturedOutput out;
        read_book_file(book_path.c_str());
        read = entries_read(out.text());
    }
    if (!zarn_test::snapshot().same_position(before) || undo_sp != 0 || move_sp != 0)
        fail("reading the book changed the game");
    if (size % 2 == 1) {
        FILE* again = std::fopen(book_path.c_str(), "rb");
        if (again == nullptr) std::abort();
        read = static_cast<long>(add_book_lines(again));
        std::fclose(again);
        merge_book_entries();
        if (!zarn_test::snapshot().same_position(before) || undo_sp != 0 || move_sp != 0)
            fail("replaying the book late in the game changed the game");
    }

    // The table: in order, no pair twice, counts adding up.
    if (booksize < 0 || booksize > BOOK_ENTRIES) fail("book size out of range");
    long total = 0;
    for (int64_t i = 0; i < booksize; i++) {
        if (book_table[i].count < 1) fail("book entry without count");
        total += static_cast<long>(book_table[i].count);
        if (i > 0 && cmp_bk(&book_table[i - 1], &book_table[i]) >= 0)
            fail("book table out of order at " + std::to_string(i));
    }
    if (read < BOOK_ENTRIES && total != read)
        fail("counts add up to " + std::to_string(total) + ", read " + std::to_string(read));

    // The initial position's entries are its legal moves, and the choice is one of them.
    const std::vector<Move> legal = legal_moves();
    const BookKey key = static_cast<BookKey>(before.keys.back());
    std::vector<Move> listed;
    for (int64_t i = 0; i < booksize; i++)
        if (book_table[i].key == key) {
            if (!contains(legal, static_cast<Move>(book_table[i].move)))
                fail("book move not legal in the initial position");
            listed.push_back(static_cast<Move>(book_table[i].move));
        }
    Move chosen = choose_book_move();
    if (listed.empty() ? chosen != NO_MOVE : !contains(listed, chosen))
        fail("book choice not among the position's entries");
    if (!zarn_test::snapshot().same_position(before)) fail("the book choice changed the game");
    return 0;
}
