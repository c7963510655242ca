// Whole games of zarn17 fed to its command loop in-process: a game the computer plays against
// itself to its end, a game that runs into the ply limit, and a game typed by hand until the
// game record is full. After each, taking back every move must lead to the position the game
// was set up from, every position on the way having its own key recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "console/console.h"
#include "core/makemove.h"
#include "core/position.h"
#include "notation/display.h"
#include "tests/support/capture.h"
#include "tests/support/game_state.h"
#include "tests/support/program_state.h"
#include "tests/support/run_program.h"
#include "zarn17/frontend/commands.h"

using namespace zarn;

namespace {

class Zarn17LongGame : public ::testing::Test {
   protected:
    void SetUp() override {
        // No books here: every computer move comes from the search.
        ASSERT_EQ(chdir(zarn_test::make_temp_dir().c_str()), 0);
        zarn_test::CapturedOutput quiet;
        zarn_test::reset_program_state();
        start_up();
        start_ = zarn_test::snapshot();
    }
    // Runs the command loop on `input` and returns what it wrote.
    static std::string run(const std::string& input) {
        zarn_test::CapturedOutput out;
        std::string text = input;
        FILE* in = fmemopen(text.data(), text.size(), "r");
        command_loop(in);
        std::fclose(in);
        return out.text();
    }
    // The game leads back to the position it was set up from.
    static void expect_sound_record(const zarn_test::GameState& start) {
        std::string error;
        zarn_test::GameState reached = zarn_test::take_back_all(error);
        EXPECT_EQ(error, "");
        EXPECT_TRUE(reached.same_position(start)) << zarn_test::describe(reached);
    }
    static std::string listing(const std::string& output) {
        size_t from = output.rfind("moves are:\n");
        return from == std::string::npos ? ""
                                         : output.substr(from, output.find("zarn> ", from) - from);
    }
    zarn_test::GameState start_;
};

TEST_F(Zarn17LongGame, BothPlaysUntilTheGameIsOver) {
    const std::string out = run("sd 2\nboth\n");
    size_t over = out.find("game over: ");
    ASSERT_NE(over, std::string::npos);
    const std::string result = out.substr(over + 11, out.find("zarn> ", over) - over - 11);
    EXPECT_TRUE(result == "1-0\ncomputer mates\n" || result == "0-1\ncomputer mates\n" ||
                result == "1/2-1/2\n")
        << result;
    EXPECT_EQ(out.find("game over: ", over + 1), std::string::npos);  // the computer stopped
    EXPECT_EQ(computer[0] + computer[1], 0);
    EXPECT_LE(ply, 1000);
    expect_sound_record(start_);
}

TEST_F(Zarn17LongGame, BareKingsPlayToThePlyLimit) {
    // Nothing ends this game but the limit: the draw messages leave the computer playing.
    const std::string out = run("fen 8/8/8/4k3/8/8/8/4K3 w - -\nsd 1\nboth\n");
    const zarn_test::GameState start = [] {
        std::string e;
        return zarn_test::take_back_all(e);
    }();
    EXPECT_NE(out.find("game is a draw by insufficient material to mate\n"), std::string::npos);
    EXPECT_NE(out.find("\n500. ... "), std::string::npos);  // Black's move at ply 999
    EXPECT_EQ(out.find("\n501. ... "), std::string::npos);
    EXPECT_EQ(out.substr(out.rfind("game over: ")), "game over: 1/2-1/2\nzarn> ");
    EXPECT_EQ(ply, 1000);
    EXPECT_EQ(start.ply, 0);
    expect_sound_record(start);

    // The game over leaves the moves usable.
    run("undo\n");
    EXPECT_EQ(ply, 999);
    expect_sound_record(start);
    const std::string kings = listing(run("ls\n"));
    EXPECT_NE(kings.find(" move"), std::string::npos);
    EXPECT_EQ(kings.find("\n0 moves"), std::string::npos);
}

TEST_F(Zarn17LongGame, HandMovesFillTheGameRecord) {
    // Knights out and back: after every four plies the initial position again.
    std::string moves = "force\n";
    const char* shuffle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    const int limit = HASH_STACK_SIZE - SEARCH_RESERVE_PLIES;  // 7512, a multiple of four
    for (int i = 0; i < limit; i++) moves += std::string(shuffle[i % 4]) + "\n";
    std::string out = run(moves);
    ASSERT_EQ(ply, limit);
    EXPECT_EQ(out.find("game record full"), std::string::npos);

    // The next move is refused and changes nothing.
    out = run("Nf3\n");
    EXPECT_EQ(out, "zarn> game record full: move not played: Nf3\nzarn> ");
    EXPECT_EQ(ply, limit);
    expect_sound_record(start_);

    // Undo makes room again: Black to move as after 1. Nf3 Nf6 2. Ng1, with 14 pawn moves,
    // 7 knight moves and the rook's step to g8.
    run("undo\n");
    EXPECT_EQ(ply, limit - 1);
    expect_sound_record(start_);
    const std::string after_undo = listing(run("ls\n"));
    EXPECT_NE(after_undo.find("\n22 moves\n"), std::string::npos) << after_undo;
    out = run("Ng8\nNf3\n");
    EXPECT_EQ(ply, limit);
    EXPECT_NE(out.find("game record full: move not played: Nf3\n"), std::string::npos);
    expect_sound_record(start_);

    // The same position set up afresh lists the same moves.
    run("undo\nfen rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -\n");
    EXPECT_EQ(listing(run("ls\n")), after_undo);
}

}  // namespace
