// The input that the command loop, the UCI loop and a running search share, in-process: the
// console's line rules through a pipe and through a memory stream, which inputs a search
// listens to, and whole scripts sent at once through a pipe, so that every line is there at
// the search's first look (after 1024 nodes): what it does with them shows in the order of the
// output. A script in a regular file is run line after line, as before.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <unistd.h>

#include "console/input.h"
#include "console/listen.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "zarn17/frontend/commands.h"

namespace {

using namespace zarn;

// A pipe holding `text`, its writing end closed: a live input whose lines have all come.
FILE* pipe_with(const std::string& text) {
    int fds[2];
    if (pipe(fds) != 0) return nullptr;
    if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return nullptr;
    close(fds[1]);
    return fdopen(fds[0], "r");
}

FILE* file_with(const std::string& text) {
    FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}

FILE* memory_with(std::string& text) { return fmemopen(text.data(), text.size(), "r"); }

// Every line the console reads from the stream, then "<end>".
std::string console_lines(FILE* in) {
    open_input(in);
    std::string out;
    char line[COMMAND_LINE_SIZE];
    while (next_console_line(line, sizeof line) >= 0) out += std::string("[") + line + "]";
    close_input();
    std::fclose(in);
    return out + "<end>";
}

TEST(Input, ConsoleLinesFromPipesFilesAndMemoryAlike) {
    const std::string long_line(300, 'x');
    std::string text = "e2e4\n\nfen a\r\nx\ry\n" + long_line + "\nbd\nunfinished";
    // 127 characters are kept of a long line, and its rest is no line of its own; a carriage
    // return is dropped only before the newline; an unfinished last line is dropped.
    const std::string expected = "[e2e4][][fen a][x\ry][" + std::string(127, 'x') + "][bd]<end>";
    EXPECT_EQ(console_lines(pipe_with(text)), expected);
    EXPECT_EQ(console_lines(file_with(text)), expected);
    EXPECT_EQ(console_lines(memory_with(text)), expected);
}

// A line longer than the whole buffer keeps its start too (from a file: a pipe would not
// take it all before the reader runs).
TEST(Input, ConsoleLineLongerThanTheBuffer) {
    std::string text = std::string(INPUT_SIZE + 100, 'y') + "\nbd\n";
    const std::string expected = "[" + std::string(127, 'y') + "][bd]<end>";
    EXPECT_EQ(console_lines(file_with(text)), expected);
    EXPECT_EQ(console_lines(memory_with(text)), expected);
}

// Only an input where lines can come while the program thinks is looked at by a search.
TEST(Input, OnlyPipesAndTerminalsAreLive) {
    struct Case {
        const char* what;
        FILE* in;
        bool live;
    };
    std::string text = "bd\n";
    const Case cases[] = {
        {"pipe", pipe_with(text), true},
        {"regular file", file_with(text), false},
        {"memory stream", memory_with(text), false},
    };
    for (const Case& c : cases) {
        open_input(c.in);
        EXPECT_EQ(input_is_live(), c.live) << c.what;
        close_input();
        std::fclose(c.in);
    }
}

class Script : public ::testing::Test {
   protected:
    void SetUp() override {
        zarn_test::reset_program_state();
        zarn_test::CapturedOutput quiet(zarn_test::CapturedOutput::DISCARD);
        start_up();
    }
    // What the program writes for the whole script from `in`.
    static std::string run(FILE* in) {
        std::string out = zarn_test::output_of([&] { command_loop(in); });
        std::fclose(in);
        return out;
    }
};

// Out of the book in a middle game, where a search of 25 plies would take hours.
const std::string middle_game =
    "fen r2q1rk1/pp2bppp/2n1bn2/3p4/3P4/2NBBN2/PP3PPP/R2Q1RK1 w - - 0 11\n";
const std::regex move_line(R"(\d+\. \.\.\. [a-h][1-8][a-h][1-8])");

// Where the first line matching `pattern` starts, or npos.
size_t find_line(const std::string& out, const std::regex& pattern) {
    std::smatch m;
    return std::regex_search(out, m, pattern) ? static_cast<size_t>(m.position(0))
                                              : std::string::npos;
}

// At the console `?` ends the search at its first look; the lines before it wait for the
// move and run after it, in order.
TEST_F(Script, ConsoleMovesNowAndRunsTheKeptLinesAfterTheMove) {
    const std::string out = run(pipe_with(middle_game + "sd 25\ngo\nundo\nls\n?\n"));
    const size_t moved = find_line(out, move_line);
    ASSERT_NE(moved, std::string::npos) << out;
    const size_t undone = out.find("moves are:", moved);
    EXPECT_NE(undone, std::string::npos) << out;
    // The undo ran before the listing: it lists White's moves again, the knight's c3a4 too.
    EXPECT_NE(out.find("c3a4", undone), std::string::npos) << out;
}

// The same script in a file: no line is looked at before the move, so the search runs to its
// depth and `?` after it means nothing.
TEST_F(Script, AScriptFileRunsLineAfterLine) {
    const std::string out = run(file_with(middle_game + "sd 3\ngo\n?\nls\n"));
    EXPECT_NE(out.find("\n3 "), std::string::npos) << out;  // the third iteration's line
    const size_t moved = find_line(out, move_line);
    ASSERT_NE(moved, std::string::npos) << out;
    EXPECT_NE(out.find("moves are:", moved), std::string::npos);
}

// Nobody can end an analysis that a script starts: it keeps to the limits of a move (here a
// budget of two tenths of a second), plays nothing, and the script goes on.
TEST_F(Script, AnalysisFromAScriptKeepsToTheLimitsOfAMove) {
    const std::string out = run(file_with(middle_game + "st 2\nanalyze\nexit\nbd\n"));
    EXPECT_NE(out.find("\n1 "), std::string::npos) << out;  // the first iteration's line
    EXPECT_EQ(find_line(out, move_line), std::string::npos) << out;
    EXPECT_NE(out.find("   a b c d e f g h", out.find("analyze") + 1), std::string::npos);
}

// Pondering waits for a reply while it thinks, which a script cannot send: after `hard` the
// move from a script is followed by no search on the opponent's time, only by the next line.
TEST_F(Script, AScriptNeverPonders) {
    const std::string out = run(file_with("xboard\nhard\nforce\n" + std::string("setboard ") +
                                          middle_game.substr(4) + "sd 3\ngo\nping 1\n"));
    const size_t moved = find_line(out, move_line);
    ASSERT_NE(moved, std::string::npos) << out;
    const std::string after = out.substr(moved);
    EXPECT_EQ(after.find("\n1 "), std::string::npos) << out;  // no thinking line after the move
    EXPECT_NE(after.find("pong 1\n"), std::string::npos) << out;
}

// In xboard mode force ends the search without a move; the ping after it is answered.
TEST_F(Script, XboardForceAbortsAndPingFollows) {
    const std::string out = run(pipe_with("xboard\nforce\n" + std::string("setboard ") +
                                          middle_game.substr(4) + "sd 25\ngo\nping 1\nforce\n"));
    EXPECT_EQ(find_line(out, move_line), std::string::npos) << out;
    EXPECT_NE(out.find("pong 1\n"), std::string::npos) << out;
    EXPECT_FALSE(lines_kept());
}

// A first line "uci" hands every line after it to the UCI loop, none lost.
TEST_F(Script, UciAfterTheConsolesFirstLine) {
    const std::string out =
        run(pipe_with("uci\nisready\nposition startpos moves e2e4\nisready\nquit\n"));
    EXPECT_NE(out.find("uciok\n"), std::string::npos) << out;
    const size_t first = out.find("readyok\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("readyok\n", first + 1), std::string::npos) << out;
}

}  // namespace
