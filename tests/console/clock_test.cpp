// The clocks of an interface, in both programs: xboard's `st` in seconds per move, `time`
// shared over the moves to the next control of `level`, UCI's movestogo alike, and the hard
// stop that ends a search inside an iteration before the flag falls.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "console/console.h"
#include "console/uci.h"
#include "search/clock.h"
#include "core/position.h"
#include "notation/display.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#if ZARN_EDITION == 16
#include "zarn16/frontend/commands.h"
#else
#include "zarn17/frontend/commands.h"
#endif

using namespace zarn;
using zarn_test::output_of;

namespace {

class InterfaceClocks : public ::testing::Test {
   protected:
    void SetUp() override {
        zarn_test::reset_program_state();
        xboard_mode = 1;
    }
    // The budget a line of commands leaves, at the given ply.
    static int budget_after(std::initializer_list<const char*> lines, int at_ply = 0) {
        ply = at_ply;
        output_of([&] {
            for (const char* line : lines) find_command_for(line)->handler(line);
        });
        return max_time;
    }
    static const Command* find_command_for(const char* line) {
        char word[32] = "";
        std::sscanf(line, "%31s", word);
        return find_command(word);
    }
};

// An interface reads whole lines: the clock's echo ends its line, so that the answer after it
// (a pong, a refusal, a thinking line) stands on a line of its own. zarn17's console keeps
// the echo open, as it always was; zarn16 echoes only to an interface.
TEST_F(InterfaceClocks, TheClockEchoEndsItsLineForAnInterface) {
    output_of([] { set_up_position(INITIAL_FEN); });
    EXPECT_EQ(output_of([] {
                  cmd_time("time 300");
                  cmd_ping("ping 8");
                  cmd_time("time 100");
                  cmd_default("e7e6");  // Black's move, with White to move
              }),
              "time 300\npong 8\ntime 100\nIllegal move: e7e6\n");
    xboard_mode = 0;
    EXPECT_EQ(output_of([] { cmd_time("time 300"); }), is_zarn16 ? "" : "time 300");
}

TEST_F(InterfaceClocks, StCountsSecondsPerMove) {
    EXPECT_EQ(budget_after({"st 1"}), 1000);
    EXPECT_EQ(budget_after({"st 7"}), 7000);
    EXPECT_EQ(maxdepth, 32);
    // `time` before every move leaves each move its time, at any move number.
    EXPECT_EQ(budget_after({"st 2", "time 150", "otim 150"}, 41), 2000);
    // A `level` replaces the `st` in force.
    EXPECT_EQ(budget_after({"st 2", "level 0 5 0", "time 30000"}), is_zarn16 ? 3600 : 10000);
    // At the console `st` keeps its own meaning.
    xboard_mode = 0;
    EXPECT_EQ(budget_after({"st 1"}), is_zarn16 ? 3600 : 100);
}

TEST_F(InterfaceClocks, TimeIsSharedOverTheMovesToTheControl) {
    // Of 10 s: the program's own share, a thirtieth (zarn17) or 36/3000 (zarn16), or an
    // even share of the moves to go when that is more.
    const int own = is_zarn16 ? 120 : 333;
    const int of_40 = is_zarn16 ? 250 : 333;
    struct {
        int move_number;
        int budget;
    } cases[] = {
        {1, of_40},   // 40 moves to go
        {21, 500},    // 20 to go
        {39, 5000},   // 2 to go: half of what is left
        {40, 7500},   // the last one: all but the quarter kept in hand
        {41, of_40},  // a new control
    };
    for (const auto& c : cases)
        EXPECT_EQ(budget_after({"level 40 5 0", "time 1000"}, 2 * (c.move_number - 1)), c.budget)
            << "move " << c.move_number;
    // Without moves per control, the program's own rule alone.
    EXPECT_EQ(budget_after({"level 0 5 0", "time 1000"}, 2 * 38), own);
}

TEST_F(InterfaceClocks, UciMovestogoSharesTheClockToo) {
    const int own = is_zarn16 ? 120 : 333;  // of 10 s, as above
    const int of_40 = is_zarn16 ? 250 : 333;
    struct {
        int movestogo, inc, budget;
    } cases[] = {{0, 0, own},  {40, 0, of_40}, {20, 0, 500},       {2, 0, 5000},
                 {1, 0, 7500}, {2, 100, 5100}, {0, 100, own + 100}};
    for (const auto& c : cases) {
        uci_limits = GoLimits{};
        uci_limits.time[0] = 10000;
        uci_limits.has_time[0] = true;
        uci_limits.inc[0] = c.inc;
        uci_limits.movestogo = c.movestogo;
        ply = 0;
        EXPECT_EQ(uci_budget(DEFAULT_BUDGET), c.budget)
            << "movestogo " << c.movestogo << " inc " << c.inc;
    }
    uci_limits = GoLimits{};
}

TEST_F(InterfaceClocks, HardStopKeepsAMarginOfTheClock) {
    struct {
        std::initializer_list<const char*> lines;
        int hard_ms;  // from the start of the turn
    } cases[] = {
        {{"st 1"}, 1000 - 50 - 10},
        {{"st 1", "time 100"}, 1000 - 50 - 10},
        {{"level 0 1 0.01", "time 100"}, 1000 - 250 - 10},
        {{"level 40 5 0", "time 8"}, 80 - 20 - 10},
        {{"level 0 1 0", "time 0"}, 1},  // the search stops at its first look
    };
    for (const auto& c : cases) {
        zarn_test::reset_program_state();
        xboard_mode = 1;
        budget_after(c.lines);
        arm_hard_stop(5000);
        EXPECT_TRUE(hard_stop_armed);
        EXPECT_EQ(hard_stop_at, 5000 + c.hard_ms) << *c.lines.begin();
        EXPECT_EQ(earliest_stop(5000 + c.hard_ms + 1), 5000 + c.hard_ms);
        EXPECT_EQ(earliest_stop(5000 + c.hard_ms - 1), 5000 + c.hard_ms - 1);
        disarm_hard_stop();
    }
    // At the console the clock commands arm nothing.
    zarn_test::reset_program_state();
    budget_after({"st 1", "time 100"});
    arm_hard_stop(5000);
    EXPECT_FALSE(hard_stop_armed);
}

// A middle-game position that takes zarn16 seconds per iteration soon: the move must come
// within `st 1`, and it is the move of the last iteration that completed.
TEST_F(InterfaceClocks, MoveComesWithinStOne) {
    ASSERT_TRUE(
        set_up_position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8"));
    output_of([] { cmd_st("st 1"); });
    const auto start = std::chrono::steady_clock::now();
    const std::string out = output_of([] {
        cmd_go("go");
        computer_turn();
    });
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_LT(ms, 1000) << out;
    EXPECT_GT(ms, 500) << out;  // it used its second
    EXPECT_EQ(ply, 1);
    // xboard's thinking lines: depth, score, centiseconds, nodes, the chosen move first.
    const std::regex thinking(R"((^|\n)(\d+) -?\d+ \d+ \d+ ([a-h][1-8][a-h][1-8]\S*))");
    std::string last_chosen;
    int deepest = 0;
    for (std::sregex_iterator i(out.begin(), out.end(), thinking), end; i != end; ++i) {
        last_chosen = (*i)[3];
        deepest = std::stoi((*i)[2]);
    }
    EXPECT_GE(deepest, 3) << out;
    const std::regex announced(R"((^|\n)1\. \.\.\. (\S+)\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, announced)) << out;
    EXPECT_EQ(m[2], last_chosen) << out;
}

}  // namespace
