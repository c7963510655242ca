// The opening book as both programs read and consult it: lines replayed from the initial
// position into merged entries, whatever the game, and the choice from the book, which offers
// only moves legal in the position although the key leaves out the castling rights.
#include <cstdio>
#include <cstring>

#include "console/computer_move.h"
#include "notation/book.h"
#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define BookChoice EDITION_SUITE(BookChoice)
class BookChoice : public ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        ASSERT_TRUE(set_up_position(INITIAL_FEN));
        outbookcounter = OUT_OF_BOOK_NOTICE_WRITTEN;
    }
    // Reads the lines as a book file, from the initial position; the count of moves read.
    static int64_t load(const char* lines) {
        FILE* file = fmemopen(const_cast<char*>(lines), std::strlen(lines), "r");
        EXPECT_NE(file, nullptr);
        const int64_t read = add_book_lines_from_start(file);
        std::fclose(file);
        merge_book_entries();
        return read;
    }
    static void print_name(Move m) { std::printf("%s", move_name(m).c_str()); }
    // The choice and what it wrote.
    static Move chosen(std::string* out) {
        Move m = 1;
        *out = output_of([&] { m = choose_from_book(print_name); });
        return m;
    }
};

const std::string OPENING = is_zarn16 ? "\nzarn from opening book:" : "\nopening book move";

TEST_F(BookChoice, LinesReplayFromTheStartAndMergeWhateverTheGame) {
    ASSERT_TRUE(set_up_position("4k3/8/8/8/8/8/4P3/4K3 b - - 10 40"));
    const GameState game = snapshot();
    const int fifty = fiftymoverule, without_capture = moveswithoutcapture;
    // Six moves; e4 and e5 come twice.
    EXPECT_EQ(load("e4 e5 Nf3\ne4 e5\nd4\n"), 6);
    EXPECT_EQ(booksize, 4);
    for (int64_t i = 1; i < booksize; i++) {
        const book_entry& a = book_table[i - 1];
        const book_entry& b = book_table[i];
        EXPECT_TRUE(a.key < b.key || (a.key == b.key && a.move < b.move)) << i;
    }
    expect_same(game, snapshot());
    EXPECT_EQ(fiftymoverule, fifty);
    EXPECT_EQ(moveswithoutcapture, without_capture);

    ASSERT_TRUE(set_up_position(INITIAL_FEN));
    std::string out;
    const Move m = chosen(&out);
    EXPECT_EQ(out, OPENING + " (2)e2e4, (1)d2d4\n");
    EXPECT_TRUE(move_name(m) == "e2e4" || move_name(m) == "d2d4") << move_name(m);
}

TEST_F(BookChoice, CastlingIsOfferedOnlyWhereItIsLegal) {
    load("e4 e5 Nf3 Nc6 Bc4 Nf6 O-O\n");
    const std::string placement = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w ";
    ASSERT_TRUE(set_up_position((placement + "KQkq -").c_str()));
    std::string out;
    EXPECT_EQ(move_name(chosen(&out)), "e1g1");
    EXPECT_EQ(out, OPENING + " (1)e1g1\n");
    ASSERT_TRUE(set_up_position((placement + "kq -").c_str()));
    EXPECT_EQ(chosen(&out), NO_MOVE);
    EXPECT_EQ(out, "\n");
}

// Nothing for the position: no move, no line, and no draw of the random generator.
TEST_F(BookChoice, PositionOutsideTheBook) {
    load("e4 e5\n");
    ASSERT_TRUE(set_up_position("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq -"));
    rnd_seed = 1;
    std::string out;
    EXPECT_EQ(chosen(&out), NO_MOVE);
    EXPECT_EQ(out, "\n");
    EXPECT_EQ(rnd_seed, 1);
}

}  // namespace
}  // namespace zarn_test
