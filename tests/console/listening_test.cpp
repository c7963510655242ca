// Both programs while they think, at the console and in xboard mode, live: each test starts
// the program in the build folder (its books), starts a long search out of the book and sends
// lines while it runs, as a person or an interface does. Searches mix in a clock-seeded term,
// so what is checked is the shape and the order of what comes back: a move or none, before or
// after an answer. CECP v2 asks that `?` moves now, that a move never follows `force`, `new`
// or `result`, that `ping` is answered after the move being thought about, and gives the
// `stat01:` line of analysis mode.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <string>
#include <thread>

#include "tools/dialogue.h"
#include "tests/support/run_program.h"

namespace {

using zarn_tools::Dialogue;
using namespace std::chrono_literals;

struct Program {
    const char* name;
    const char* limit;  // makes a search out of the book long: zarn16 stops at 4 plies
};

const std::regex move_line(R"(\d+\. \.\.\. ([a-h][1-8][a-h][1-8](=[QRBN])?))");
// Depth, score, time and nodes: centipawns and centiseconds for an interface, pawns and
// milliseconds at the console.
const std::regex xboard_thinking(R"(\d+ -?\d+ \d+ \d+ .*)");
const std::regex console_thinking(R"(\d+ [+-]\d+\.\d\d \d+ -?\d+ .*)");
const std::regex deep_xboard_thinking(R"([4-9] -?\d+ \d+ \d+ .*|\d\d+ -?\d+ \d+ \d+ .*)");
const std::regex deep_console_thinking(R"([4-9] [+-]\d+\.\d\d .*|\d\d+ [+-]\d+\.\d\d .*)");
const std::regex hint_line(R"(Hint: ([a-h][1-8][a-h][1-8](=[QRBN])?))");
// CECP: stat01: time nodes ply mvleft mvtot mvname.
const std::regex stat01(R"(stat01: (\d+) (\d+) (\d+) (\d+) (\d+) [a-h][1-8][a-h][1-8])");

// A middle game out of both programs' books; White to move.
const std::string middle_game = "r2q1rk1/pp2bppp/2n1bn2/3p4/3P4/2NBBN2/PP3PPP/R2Q1RK1 w - - 0 11";

bool matches(const std::string& line, const std::regex& pattern) {
    return std::regex_match(line, pattern);
}

class Listening : public ::testing::TestWithParam<Program> {
   protected:
    void start() {
        d = std::make_unique<Dialogue>(std::string(ZARN_BINARY_DIR "/") + GetParam().name,
                                       ZARN_BINARY_DIR);
        ASSERT_TRUE(d->started());
    }
    // The program in xboard mode, thinking about its move in the middle game, as far as
    // the fourth iteration.
    void think_in_xboard_mode(const std::string& extra = "") {
        start();
        for (const char* line : {"xboard", "protover 2", "new", "force"}) d->send(line);
        d->send("setboard " + middle_game);
        d->send(GetParam().limit);
        if (!extra.empty()) d->send(extra);
        d->send("go");
        ASSERT_TRUE(d->expect(deep_xboard_thinking, 20000)) << "no deep thinking line";
    }
    // The same at the prompt.
    void think_at_the_console() {
        start();
        d->send("fen " + middle_game);
        d->send(GetParam().limit);
        d->send("go");
        ASSERT_TRUE(d->expect(deep_console_thinking, 20000)) << "no deep thinking line";
    }
    // Every line up to one that matches (included); empty when none came in time.
    std::vector<std::string> lines_until(const std::regex& pattern, int timeout_ms = 5000) {
        std::vector<std::string> out;
        while (auto line = d->next_line(timeout_ms)) {
            out.push_back(*line);
            if (matches(*line, pattern)) return out;
        }
        return {};
    }
    // The last lines read, for a failure's message.
    std::string tail() const {
        std::string text;
        const auto& all = d->lines();
        for (size_t i = all.size() > 12 ? all.size() - 12 : 0; i < all.size(); i++)
            text += all[i] + "\n";
        return text;
    }
    static int count(const std::vector<std::string>& lines, const std::regex& pattern) {
        int n = 0;
        for (const auto& l : lines) n += matches(l, pattern);
        return n;
    }
    std::unique_ptr<Dialogue> d;
};

long long ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 t)
        .count();
}

// --- xboard mode ---------------------------------------------------------------------------

// Move Now: the search of hours ends with its best move at once, and the game goes on.
TEST_P(Listening, MoveNowPlaysTheBestMoveSoFar) {
    think_in_xboard_mode();
    const auto sent = std::chrono::steady_clock::now();
    d->send("?");
    ASSERT_TRUE(d->expect(move_line, 3000));
    EXPECT_LT(ms_since(sent), 3000);
    d->send("ping 1");
    EXPECT_TRUE(d->expect(std::regex("pong 1"), 3000));
}

// Each of these ends the search without a move and then runs; a ping sent after it is
// answered, and no move comes before or after.
TEST_P(Listening, GameCommandsAbortTheSearchWithoutAMove) {
    struct Case {
        const char* line;
        const char* answer;  // a line it writes itself, or empty
    };
    const Case cases[] = {
        {"force", ""},
        {"new", ""},
        {"result 1-0", "1-0 {White Mates}"},
        {"result 1/2-1/2 {Draw by repetition}", ""},
        {"setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", ""},
        {"undo", ""},
        {"remove", ""},
        {"white", ""},
        {"black", ""},
        {"edit", "Error (unknown command): edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        think_in_xboard_mode();
        d->send(c.line);
        if (std::string(c.line) != "force") d->send("force");  // no new search after it
        d->send("ping 2");
        const auto out = lines_until(std::regex("pong 2"), 5000);
        ASSERT_FALSE(out.empty()) << "no pong";
        EXPECT_EQ(count(out, move_line), 0);
        if (c.answer[0]) {
            int answers = 0;
            for (const auto& l : out) answers += l == c.answer;
            EXPECT_EQ(answers, 1);
        }
        d->send("ping 3");
        EXPECT_EQ(count(lines_until(std::regex("pong 3"), 3000), move_line), 0);
        EXPECT_EQ(d->finish(), 0);
    }
}

// The order that once sent a move after the game had ended: result, then force.
TEST_P(Listening, ResultThenForceSendNoMove) {
    think_in_xboard_mode();
    d->send("result 0-1 {White resigns}");
    d->send("force");
    d->send("ping 4");
    const auto out = lines_until(std::regex("pong 4"), 5000);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(count(out, move_line), 0);
    std::this_thread::sleep_for(300ms);
    d->send("ping 5");
    EXPECT_EQ(count(lines_until(std::regex("pong 5"), 3000), move_line), 0);
}

// A ping during the search is answered after the move it thinks about (CECP).
TEST_P(Listening, PingIsAnsweredAfterTheMove) {
    think_in_xboard_mode();
    d->send("ping 6");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(count(d->lines(), std::regex("pong 6")), 0) << "answered before the move";
    d->send("?");
    const auto out = lines_until(std::regex("pong 6"), 5000);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(count(out, move_line), 1);  // and so before the pong, the last line read
}

// time and otim come before a move at any time: they are taken at once, and the switches
// act at once too; a quit ends the program at once.
TEST_P(Listening, ClockAndSwitchesActAtOnceAndQuitQuits) {
    think_in_xboard_mode();
    d->send("time 4200");
    d->send("otim 4100");
    d->send("easy");
    d->send("nopost");
    d->send("ping 7");
    d->send("?");
    const auto out = lines_until(move_line, 5000);
    ASSERT_FALSE(out.empty());
    // The clock's echo (zarn17 writes it in both modes, zarn16 in xboard mode) comes before
    // the move on a line of its own, and so does the answer to easy.
    int echoes = 0, easy = 0;
    for (const auto& l : out) {
        echoes += l == "time 4200";
        easy += l.find("ponder") != std::string::npos;
    }
    EXPECT_EQ(echoes, 1);
    EXPECT_EQ(easy, 1);
    EXPECT_TRUE(d->expect(std::regex("pong 7"), 3000));
    // nopost took effect: the next search writes no thinking lines.
    d->send("undo");
    d->send("go");
    d->send("?");
    const auto next = lines_until(move_line, 5000);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(count(next, xboard_thinking), 0);
    // quit during a search.
    d->send("post");
    d->send("undo");
    d->send("go");
    ASSERT_TRUE(d->expect(xboard_thinking, 5000));
    const auto sent = std::chrono::steady_clock::now();
    d->send("quit");
    EXPECT_EQ(d->wait_for_exit(3000), 0);
    EXPECT_LT(ms_since(sent), 3000);
}

// zarn16 judges a lost game at the end of a search whose time ran out; a move made now ends
// its search before that time, on a score that is not the whole iteration's, and judges
// nothing: no count towards resigning. Its next search that runs out of time counts.
TEST_P(Listening, MoveNowMakesNoResignationCount) {
    if (std::string(GetParam().name) != "zarn16") GTEST_SKIP() << "zarn16 judges in its search";
    start();
    for (const char* line : {"xboard", "protover 2", "new", "force"}) d->send(line);
    // White has the king alone against queen, rook and three pawns.
    d->send("setboard 6k1/5ppp/8/8/8/1r6/q7/4K3 w - - 0 1");
    d->send("sd 25");
    d->send("go");
    ASSERT_TRUE(d->expect(deep_xboard_thinking, 20000)) << tail();
    d->send("?");
    const auto moved = lines_until(move_line, 5000);
    ASSERT_FALSE(moved.empty()) << tail();
    EXPECT_EQ(count(moved, std::regex(".*resign.*")), 0);
    // A black move, then a search that runs out of its time (a few milliseconds).
    d->send("force");
    d->send("h7h6");
    d->send("time 30");
    d->send("go");
    const auto judged = lines_until(move_line, 10000);
    ASSERT_FALSE(judged.empty()) << tail();
    EXPECT_EQ(count(judged, std::regex("score below resign threshold once")), 1);
}

// Interrupts are xboard's own: they do not stop the search in xboard mode.
TEST_P(Listening, InterruptsAreIgnoredInXboardMode) {
    think_in_xboard_mode();
    d->signal(SIGINT);
    EXPECT_FALSE(d->expect(move_line, 1500));
    d->send("?");
    EXPECT_TRUE(d->expect(move_line, 3000));
}

// The input ends during the search: the best move so far, then the end of the program.
TEST_P(Listening, EndOfInputEndsTheSearchWithItsMove) {
    think_in_xboard_mode();
    EXPECT_EQ(d->finish(5000), 0);
    EXPECT_EQ(count(d->lines(), move_line), 1);
}

// --- The console -----------------------------------------------------------------------------

// At the prompt ? moves now; every other line waits for the move and then runs, in order.
TEST_P(Listening, ConsoleMovesNowAndKeepsOtherLinesForAfterTheMove) {
    think_at_the_console();
    d->send("xyzzy");
    d->send("ls");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(count(d->lines(), std::regex(".*no such move or command: xyzzy")), 0);
    d->send("?");
    const auto out = lines_until(std::regex(R"(\d+ moves?)"), 5000);
    ASSERT_FALSE(out.empty());
    int move_at = -1, refusal_at = -1;
    for (int i = 0; i < static_cast<int>(out.size()); i++) {
        if (matches(out[i], move_line)) move_at = i;
        if (out[i].find("no such move or command: xyzzy") != std::string::npos) refusal_at = i;
    }
    EXPECT_GE(move_at, 0);
    EXPECT_GT(refusal_at, move_at);
    EXPECT_EQ(d->finish(), 0);
}

TEST_P(Listening, ConsoleQuitsDuringASearch) {
    think_at_the_console();
    d->send("quit");
    EXPECT_EQ(d->wait_for_exit(3000), 0);
    EXPECT_EQ(count(d->lines(), move_line), 0);
}

// Ctrl-C at the console moves now, as ? does; the program goes on.
TEST_P(Listening, ConsoleInterruptMovesNow) {
    think_at_the_console();
    d->signal(SIGINT);
    EXPECT_TRUE(d->expect(move_line, 3000));
    d->send("bd");
    EXPECT_TRUE(d->expect(std::regex("   a b c d e f g h"), 3000));
    EXPECT_EQ(d->finish(), 0);
}

// --- hint --------------------------------------------------------------------------------------

// After the computer's move the hint is a move of the side to move; with no search behind
// the position (set up afresh) a short search gives it without writing its thinking.
TEST_P(Listening, HintNamesALegalMoveOfTheSideToMove) {
    start();
    for (const char* line : {"xboard", "protover 2", "new", "force"}) d->send(line);
    // The black king has one legal move: the white king covers a7 and b7.
    d->send("setboard k7/8/1K6/8/8/8/8/8 b - - 0 1");
    d->send("hint");
    const auto out = lines_until(hint_line, 5000);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "Hint: a8b8");
    EXPECT_EQ(count(out, xboard_thinking), 0);
    // After a search of the middle game, a legal reply.
    d->send("setboard " + middle_game);
    d->send("time 300");
    d->send("go");
    ASSERT_TRUE(d->expect(move_line, 10000)) << tail();
    d->send("hint");
    auto hint = d->expect(hint_line, 5000);
    ASSERT_TRUE(hint) << tail();
    d->send(hint->substr(6));
    d->send("ping 8");
    const auto after = lines_until(std::regex("pong 8"), 10000);
    EXPECT_EQ(count(after, std::regex("Illegal move.*")), 0);
}

// --- Analysis ------------------------------------------------------------------------------

// analyze: thinking lines without a move, even where the book has one; `.` answers the status
// line; a move or undo starts it again on the new position; exit ends it.
TEST_P(Listening, AnalysisThinksWithoutMovingAndFollowsThePosition) {
    start();
    for (const char* line : {"xboard", "protover 2", "new", "post", "analyze"}) d->send(line);
    ASSERT_TRUE(d->expect(deep_xboard_thinking, 20000));
    d->send(".");
    auto status = d->expect(stat01, 3000);
    ASSERT_TRUE(status);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*status, m, stat01));
    EXPECT_GT(std::stoll(m[2]), 0);               // nodes
    EXPECT_GE(std::stoi(m[3]), 4);                // ply: the iteration that runs
    EXPECT_EQ(std::stoi(m[5]), 20);               // the moves of the initial position
    EXPECT_LT(std::stoi(m[4]), std::stoi(m[5]));  // moves left
    d->send("e2e4");
    // The new analysis starts from its first iteration, now for Black.
    ASSERT_TRUE(d->expect(std::regex(R"(1 -?\d+ \d+ \d+ .*)"), 5000));
    ASSERT_TRUE(d->expect(deep_xboard_thinking, 20000));
    d->send("undo");
    ASSERT_TRUE(d->expect(std::regex(R"(1 -?\d+ \d+ \d+ .*)"), 5000));
    d->send("exit");
    d->send("ping 9");
    ASSERT_TRUE(d->expect(std::regex("pong 9"), 5000));
    std::this_thread::sleep_for(500ms);
    d->send("ping 10");
    const auto out = lines_until(std::regex("pong 10"), 3000);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(count(out, xboard_thinking), 0) << "still analysing after exit";
    for (const auto& l : d->lines()) {
        EXPECT_FALSE(matches(l, move_line)) << l;
        EXPECT_EQ(l.find("opening book move"), std::string::npos) << l;  // zarn17's listing
        EXPECT_EQ(l.find("from opening book"), std::string::npos) << l;  // zarn16's
    }
}

// At the prompt analyze writes the console's thinking lines; ? does not end it, exit does.
TEST_P(Listening, ConsoleAnalysis) {
    start();
    d->send("fen " + middle_game);
    d->send("analyze");
    ASSERT_TRUE(d->expect(deep_console_thinking, 20000));
    d->send("?");
    d->send("exit");
    d->send("bd");
    const auto out = lines_until(std::regex("   a b c d e f g h"), 5000);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(count(d->lines(), move_line), 0);
    EXPECT_EQ(d->finish(), 0);
}

// --- Pondering ------------------------------------------------------------------------------

// After hard the program thinks on the opponent's time; the reply it expected (its hint) goes
// on as its move's search, on its clock; any other reply starts a normal search; easy ends it.
TEST_P(Listening, PonderingAfterHard) {
    start();
    for (const char* line : {"xboard", "protover 2", "new", "hard", "post", "force"}) d->send(line);
    d->send("setboard " + middle_game);
    d->send("time 600");  // a fiftieth to a thirtieth of six seconds per move
    d->send("otim 600");
    d->send("go");
    ASSERT_TRUE(d->expect(move_line, 10000));
    // Thinking lines come while nothing is sent: it ponders.
    ASSERT_TRUE(d->expect(xboard_thinking, 5000)) << "no pondering\n" << tail();
    d->send("hint");
    auto hint = d->expect(hint_line, 3000);
    ASSERT_TRUE(hint) << tail();
    d->send("time 590");
    d->send("otim 590");
    d->send(hint->substr(6));  // the ponder hit
    auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(d->expect(move_line, 10000));
    EXPECT_LT(ms_since(sent), 8000);
    // Another reply than the expected one.
    ASSERT_TRUE(d->expect(xboard_thinking, 5000));
    d->send("hint");
    hint = d->expect(hint_line, 3000);
    ASSERT_TRUE(hint) << tail();
    d->send("time 580");
    d->send("otim 580");
    // A pawn's step that is not the hint; one that the game made illegal is refused, and the
    // next is tried.
    bool moved = false;
    for (const char* step : {"a7a6", "h7h6", "b7b6", "g7g6", "a7a5", "h7h5"}) {
        if (moved || hint->substr(6) == step) continue;
        d->send(step);
        const auto out = lines_until(std::regex(R"(\d+\. \.\.\. .*|Illegal move: .*)"), 10000);
        ASSERT_FALSE(out.empty()) << tail();
        moved = matches(out.back(), move_line);
    }
    ASSERT_TRUE(moved) << tail();
    // easy: no more thinking on the opponent's time.
    d->send("easy");
    d->send("ping 11");
    ASSERT_TRUE(d->expect(std::regex("pong 11"), 3000));
    std::this_thread::sleep_for(300ms);
    d->send("ping 12");
    const auto quiet = lines_until(std::regex("pong 12"), 3000);
    ASSERT_FALSE(quiet.empty());
    EXPECT_EQ(count(quiet, xboard_thinking), 0);
    EXPECT_EQ(d->finish(), 0);
    // The clock's echo, taken during the ponder search, never runs into the move's line.
    EXPECT_EQ(count(d->lines(), std::regex(R"(.*time \d+\d+\. \.\.\. .*)")), 0);
}

// A ponder hit inside a long iteration: the move must still come before the clock runs out,
// not when the iteration ends. Two seconds left, of which a quarter stays in hand.
TEST_P(Listening, PonderHitKeepsToTheClock) {
    start();
    for (const char* line : {"xboard", "protover 2", "new", "hard", "post", "force"}) d->send(line);
    d->send("setboard " + middle_game);
    d->send("time 600");
    d->send("otim 600");
    d->send("go");
    ASSERT_TRUE(d->expect(move_line, 10000));
    d->send("hint");
    auto hint = d->expect(hint_line, 3000);
    ASSERT_TRUE(hint) << tail();
    // An iteration that ends after half a second of pondering starts a longer one; three
    // seconds without a line are inside one.
    const std::regex late_line(R"(\d+ -?\d+ (\d+) \d+ .*)");
    for (bool late = false; !late;) {
        auto line = d->next_line(3000);
        std::smatch m;
        late = !line || (std::regex_match(*line, m, late_line) && std::stoi(m[1]) >= 50);
    }
    d->send("time 200");
    d->send("otim 200");
    d->send(hint->substr(6));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(d->expect(move_line, 60000)) << "no move\n" << tail();
    EXPECT_LT(ms_since(sent), 2000) << tail();
    d->send("quit");
    EXPECT_EQ(d->finish(), 0);
}

// --- Transcripts through a pipe ----------------------------------------------------------------

// live/NAME.in is sent at once to the program through a pipe, so its lines come while the
// searches run; with the thinking lines off and every search ended without a move, what the
// program writes (its complete lines) must equal live/NAME.PROGRAM.out exactly. zarn17 runs
// in a folder without books, zarn16 beside the small books of tests/zarn16/fixture.
TEST_P(Listening, TranscriptsThroughAPipe) {
    for (const char* name : {"xboard_aborts", "console_quit"}) {
        SCOPED_TRACE(name);
        const std::string base = ZARN_SOURCE_DIR "/tests/console/live/" + std::string(name);
        const std::string expected = zarn_test::read_file(base + "." + GetParam().name + ".out");
        ASSERT_FALSE(expected.empty());
        const bool zarn16 = std::string(GetParam().name) == "zarn16";
        Dialogue run(std::string(ZARN_BINARY_DIR "/") + GetParam().name,
                     zarn16 ? ZARN_SOURCE_DIR "/tests/zarn16/fixture" : zarn_test::make_temp_dir());
        ASSERT_TRUE(run.started());
        std::string input = zarn_test::read_file(base + ".in");
        for (size_t from = 0, nl; (nl = input.find('\n', from)) != std::string::npos; from = nl + 1)
            run.send(input.substr(from, nl - from));
        EXPECT_EQ(run.finish(), 0);
        std::string output;
        for (const auto& line : run.lines()) output += line + "\n";
        EXPECT_EQ(output, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Listening,
                         ::testing::Values(Program{"zarn17", "sd 25"}, Program{"zarn16", "sd 25"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
