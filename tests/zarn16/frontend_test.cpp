// The game counters of zarn16, in-process: a computer move written in SAN counts once, and
// nothing that only shows moves (listings, book lookups, thinking lines) counts at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/makemove.h"
#include "core/movegen.h"
#include "search/tt.h"
#include "notation/book.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "zarn16/frontend/book.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"
#include "tests/support/fixture.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"

using namespace zarn;
using zarn_test::output_of;

namespace {

class Zarn16Counters : public zarn_test::ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        max_time = 0;  // one iteration per search
    }
    static Move move_named(const char* name) {
        int used;
        Move m = NO_MOVE;
        output_of([&] { m = parse_move(name, &used); });
        return m;
    }
};

TEST_F(Zarn16Counters, AnnouncedMoveCountsOnce) {
    struct {
        const char* fen;
        const char* move;
        int fiftymoverule, moveswithoutcapture;  // both from 10
    } cases[] = {
        {"4k3/8/8/8/8/2p5/7P/1N2K3 w - -", "b1a3", 11, 11},   // a piece move
        {"4k3/8/8/8/8/2p5/7P/1N2K3 w - -", "e1d1", 11, 11},   // the king too
        {"4k3/8/8/8/8/2p5/7P/1N2K3 w - -", "b1c3", 1, 1},     // a capture starts again
        {"4k3/8/8/8/8/2p5/7P/1N2K3 w - -", "h2h3", 10, 10},   // pawn moves do not count
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "O-O", 10, 10},  // nor castling
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up_position(c.fen));
        const Move m = move_named(c.move);
        ASSERT_NE(m, NO_MOVE) << c.move;
        fiftymoverule = moveswithoutcapture = 10;
        count_announced_move(m);
        EXPECT_EQ(fiftymoverule, c.fiftymoverule) << c.move;
        EXPECT_EQ(moveswithoutcapture, c.moveswithoutcapture) << c.move;
    }
}

TEST_F(Zarn16Counters, ListingsAndSearchesLeaveThem) {
    settings.san_on = 1;
    // Pawn moves, captures, piece moves and castling to list and to search: the position
    // after 1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. d3 d6.
    ASSERT_TRUE(
        set_up_position("r1bqk1nr/ppp2ppp/2np4/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq -"));
    // A book that goes on from there with castling, a piece move, a capture and a pawn move.
    const std::string path =
        testing::TempDir() + "zarn16_counters_" + std::to_string(getpid()) + ".bk";
    const std::string opening = "e4 e5 Nf3 Nc6 Bc4 Bc5 d3 d6 ";
    std::ofstream(path) << opening << "O-O\n"
                        << opening << "Ng5\n"
                        << opening << "Bxf7+\n"
                        << opening << "a3\n";
    output_of([&] { read_book_file(path.c_str()); });
    std::remove(path.c_str());
    ASSERT_EQ(booksize, 8 + 4);  // the eight moves to the position, then the four
    fiftymoverule = moveswithoutcapture = 10;
    for (int i = 0; i < 4; i++) output_of([] { cmd_list_moves("ls"); });
    for (int i = 0; i < 3; i++) {
        const std::string listed = output_of([] { cmd_book("book"); });
        EXPECT_NE(listed.find(" selected"), std::string::npos) << listed;
    }
    output_of([] { cmd_test("test 3"); });
    EXPECT_EQ(fiftymoverule, 10);
    EXPECT_EQ(moveswithoutcapture, 10);
}

TEST_F(Zarn16Counters, ComputerMovesCountInEitherNotation) {
    // A lone king each: every computer move is a king move.
    for (int san_on : {0, 1}) {
        settings.san_on = san_on;
        ASSERT_TRUE(set_up_position("7k/8/8/8/8/8/8/K7 w - -"));
        fiftymoverule = moveswithoutcapture = 10;
        for (int i = 0; i < 3; i++) {
            cmd_go("go");
            output_of([] { computer_turn(); });
        }
        EXPECT_EQ(ply, 3);
        EXPECT_EQ(fiftymoverule, 13);
        EXPECT_EQ(moveswithoutcapture, 13);
    }
    // The computer's only move takes the queen: both counts start again, and the capture
    // also restarts the fifty-move count.
    settings.san_on = 1;
    ASSERT_TRUE(set_up_position("7k/8/8/8/8/8/4q3/4K3 w - -"));
    fiftymoverule = moveswithoutcapture = 10;
    cmd_go("go");
    output_of([] { computer_turn(); });
    EXPECT_EQ(board[make_square(4, 1)], W_KING);  // on e2
    EXPECT_EQ(fiftymoverule, 0);
    EXPECT_EQ(moveswithoutcapture, 1);
}

}  // namespace
