// Taking moves back under an interface, in both programs: after `remove` or `undo` the
// computer never moves by itself, whatever was taken back, until the interface hands it the
// move again with `go`, `both` or a move of the other side.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <regex>
#include <string>
#include <unistd.h>

#include "console/console.h"
#include "core/position.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "tests/support/run_program.h"
#if ZARN_EDITION == 16
#include "zarn16/frontend/commands.h"
#else
#include "zarn17/frontend/commands.h"
#endif

using namespace zarn;

namespace {

class Takeback : public ::testing::Test {
   protected:
    void SetUp() override {
        // Empty books (zarn16 does not start without one): every computer move comes from a
        // short search.
        ASSERT_EQ(chdir(zarn_test::make_temp_dir().c_str()), 0);
        std::fclose(std::fopen("big.bk", "w"));
        zarn_test::CapturedOutput quiet;
        zarn_test::reset_program_state();
        start_up();
        // One short search per move: zarn16's depth grows as it searches, so one iteration.
        maxdepth = 2;
        if constexpr (is_zarn16) max_time = 0;
    }
    // Runs the command loop on the lines and counts the computer's moves it announced.
    static int moves_announced(const std::string& lines) {
        zarn_test::CapturedOutput out;
        std::string text = lines;
        FILE* in = fmemopen(text.data(), text.size(), "r");
        command_loop(in);
        std::fclose(in);
        const std::string written = out.text();
        const std::regex announcement(R"((^|\n)\d+\. \.\.\. [a-h][1-8][a-h][1-8])");
        return static_cast<int>(
            std::distance(std::sregex_iterator(written.begin(), written.end(), announcement),
                          std::sregex_iterator()));
    }
};

// xboard's Edit Game, Machine Black, then Retract Move: `white` and `black` left one ply
// of history, so `remove` takes back the computer's move only and Black is to move again.
TEST_F(Takeback, RemoveAfterColoursWaitsForTheInterface) {
    const std::string opening = "xboard\nprotover 2\nnew\nforce\ne2e4\nwhite\nblack\ngo\n";
    EXPECT_EQ(moves_announced(opening), 1);
    EXPECT_EQ(ply, 2);
    EXPECT_EQ(moves_announced("remove\n"), 0);
    EXPECT_EQ(ply, 1);          // the computer's side to move, and it waits
    EXPECT_EQ(computer[1], 1);  // keeping its colour
    EXPECT_EQ(moves_announced("ping 1\npost\ntime 1000\notim 1000\n"), 0);
    EXPECT_EQ(moves_announced("go\n"), 1);
}

TEST_F(Takeback, WaitingEndsWithTheInterfacesMove) {
    struct {
        const char* lines;  // after a game of two moves, the computer Black
        int ply_after;
        int moves;
    } cases[] = {
        {"remove\n", 0, 0},        // both moves back: the person's turn
        {"remove\ne2e4\n", 2, 1},  // the person moves again: the computer answers
        {"undo\n", 1, 0},          // one ply back: the computer's side, in force mode
        {"undo\ngo\n", 2, 1},      // go hands it the move
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_EQ(moves_announced("xboard\ne2e4\n"), 1);
        ASSERT_EQ(ply, 2);
        EXPECT_EQ(moves_announced(c.lines), c.moves) << c.lines;
        EXPECT_EQ(ply, c.ply_after) << c.lines;
    }
}

}  // namespace
