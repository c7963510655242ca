// The UCI dialogue of both programs while a search runs, live through pipes: commands sent
// while the program thinks, and pondering as a client drives it (go ponder, then ponderhit
// or stop). The waits only bound how long an answer may take to come at all. Then
// transcripts: uci_listening/NAME.in fed at once, as a client that does not wait sends it, and
// the lines after the handshake other than info depth lines matched, one by one, against
// the patterns of uci_listening/NAME.out.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include "tools/dialogue.h"
#include "tests/support/run_program.h"

namespace {

using zarn_tools::Dialogue;
using namespace std::chrono_literals;

const std::regex uciok("uciok");
const std::regex readyok("readyok");
const std::regex bestmove("bestmove (\\S+)( ponder (\\S+))?");
const std::regex readyok_or_bestmove("readyok|bestmove .*");
// A move of White's first two ranks to the two in front of them: a move of the initial
// position.
const std::regex white_opening("bestmove [a-h][12][a-h][34]( ponder [a-h][1-8][a-h][1-8])?");
// White mates with Qb8, and only so.
const char* const queen_mate = "position fen 7k/8/6K1/8/8/8/8/1Q6 w - - 0 1";

class UciLive : public ::testing::TestWithParam<const char*> {
   protected:
    void start() {
        d = std::make_unique<Dialogue>(std::string(ZARN_BINARY_DIR "/") + GetParam(),
                                       ZARN_BINARY_DIR);
        ASSERT_TRUE(d->started());
        d->send("uci");
        ASSERT_TRUE(d->expect(uciok, 5000));
        d->send("setoption name OwnBook value false");
    }
    // True when no bestmove comes within `ms`.
    bool no_bestmove_for(int ms) { return !d->expect(bestmove, ms); }
    std::unique_ptr<Dialogue> d;
};

// A position, go or ucinewgame during go infinite ends the search: its bestmove first, then
// the command runs and the program goes on answering.
TEST_P(UciLive, PositionGoOrUcinewgameDuringGoInfiniteStopItFirst) {
    struct Case {
        std::vector<std::string> sent;  // during the search
        const char* then;               // the answer after the search's bestmove
    };
    const Case cases[] = {
        {{queen_mate, "go depth 2"}, "bestmove b1b8"},
        {{"go depth 1"}, "bestmove [a-h][12][a-h][34]( ponder .*)?"},
        {{"ucinewgame", "isready"}, "readyok"},
        {{"position startpos moves e2e4", "isready"}, "readyok"},
    };
    start();
    for (const Case& c : cases) {
        d->send("position startpos");
        d->send("go infinite");
        ASSERT_TRUE(no_bestmove_for(300)) << c.sent[0];
        for (const std::string& line : c.sent) d->send(line);
        auto first = d->next_line(2000);
        ASSERT_TRUE(first) << c.sent[0];
        EXPECT_TRUE(std::regex_match(*first, white_opening)) << c.sent[0] << ": " << *first;
        EXPECT_TRUE(d->expect(std::regex(c.then), 10000)) << c.sent[0];
        d->send("isready");
        EXPECT_TRUE(d->expect(readyok, 2000)) << c.sent[0];
    }
}

// isready gets its answer during the search even behind a line kept for after it, and stop
// still ends the search.
TEST_P(UciLive, IsreadyAndStopActBehindAKeptLine) {
    start();
    d->send("position startpos");
    d->send("go infinite");
    std::this_thread::sleep_for(200ms);
    d->send("setoption name Ponder value true");
    d->send("isready");
    EXPECT_EQ(d->expect(readyok_or_bestmove, 2000).value_or("(none)"), "readyok");
    d->send("debug off");
    d->send("stop");
    EXPECT_TRUE(d->expect(white_opening, 2000));
    d->send("isready");
    EXPECT_TRUE(d->expect(readyok, 2000));
}

// A ponder search runs until the client says: it ignores its clock while pondering, ends on
// that clock after ponderhit, and at once on stop.
TEST_P(UciLive, PonderSearchRunsUntilPonderhitThenOnItsClock) {
    const char* const gos[] = {"go ponder movetime 200", "go ponder wtime 2000 btime 2000",
                               "go ponder wtime 2000 btime 2000 winc 100 binc 100"};
    start();
    for (const char* go : gos) {
        d->send("position startpos moves e2e4");
        d->send(go);
        ASSERT_TRUE(no_bestmove_for(700)) << go;
        d->send("isready");
        EXPECT_EQ(d->expect(readyok_or_bestmove, 2000).value_or("(none)"), "readyok") << go;
        d->send("ponderhit");
        auto move = d->expect(bestmove, 5000);
        ASSERT_TRUE(move) << go;
        EXPECT_TRUE(std::regex_match(*move, std::regex("bestmove [a-h][78][a-h][56].*"))) << *move;
        d->send("isready");
        EXPECT_EQ(d->next_line(2000).value_or("(none)"), "readyok") << go;
    }
}

TEST_P(UciLive, StopDuringPonderGivesTheBestmoveAtOnce) {
    start();
    d->send("position startpos");
    d->send("go ponder wtime 60000 btime 60000");
    ASSERT_TRUE(no_bestmove_for(300));
    d->send("stop");
    EXPECT_TRUE(d->expect(white_opening, 1000));
    // A ponder search with nothing left to search waits too.
    d->send(queen_mate);
    d->send("go ponder depth 2");
    ASSERT_TRUE(no_bestmove_for(300));
    d->send("stop");
    EXPECT_EQ(d->expect(bestmove, 1000).value_or("(none)"), "bestmove b1b8");
}

// A game as a pondering client plays it: the reply named by a bestmove is pondered on, hit
// once, missed once (stop, then the position played); every go gets exactly one bestmove.
TEST_P(UciLive, PonderingGameHitsAndMisses) {
    start();
    d->send("setoption name Ponder value true");
    d->send("ucinewgame");
    std::string moves = "position startpos moves";
    int gos = 0, ponders = 0;
    for (int turn = 0; turn < 4; turn++) {
        d->send(moves);
        d->send("go wtime 5000 btime 5000 winc 50 binc 50");
        gos++;
        std::smatch m;
        auto line = d->expect(bestmove, 10000);
        ASSERT_TRUE(line);
        ASSERT_TRUE(std::regex_match(*line, m, bestmove));
        const std::string move = m[1], reply = m[3];
        moves.append(" ").append(move);
        if (reply.empty()) continue;  // nothing to ponder on: the client plays on
        d->send(moves + " " + reply);
        d->send("go ponder wtime 5000 btime 5000 winc 50 binc 50");
        gos++;
        ponders++;
        std::this_thread::sleep_for(200ms);
        if (turn % 2 == 0) {
            // Hit: the reply was played, and the answer to it is this search's move.
            d->send("ponderhit");
            line = d->expect(bestmove, 10000);
            ASSERT_TRUE(line && std::regex_match(*line, m, bestmove));
            moves.append(" ").append(reply).append(" ").append(m[1].str());
        } else {
            // Missed: the next go searches the position without the reply.
            d->send("stop");
            ASSERT_TRUE(d->expect(bestmove, 1000));
        }
    }
    d->send("isready");
    ASSERT_TRUE(d->expect(readyok, 5000));
    int bestmoves = 0;
    for (const std::string& line : d->lines()) bestmoves += std::regex_match(line, bestmove);
    EXPECT_EQ(bestmoves, gos);
    EXPECT_GE(ponders, 2);  // lines of a few seconds' search from the opening go on
}

TEST_P(UciLive, PonderOptionIsOfferedAndSet) {
    Dialogue dialogue(std::string(ZARN_BINARY_DIR "/") + GetParam(), ZARN_BINARY_DIR);
    dialogue.send("uci");
    ASSERT_TRUE(dialogue.expect(std::regex("option name Ponder type check default false"), 5000));
    ASSERT_TRUE(dialogue.expect(uciok, 5000));
    for (const char* line :
         {"setoption name Ponder value true", "setoption name ponder value false"})
        dialogue.send(line);
    dialogue.send("setoption name Ponder value yes");
    EXPECT_EQ(dialogue.next_line(5000).value_or("(none)"), "info string bad value for Ponder: yes");
    dialogue.send("isready");
    EXPECT_EQ(dialogue.next_line(5000).value_or("(none)"), "readyok");
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, UciLive, ::testing::Values("zarn17", "zarn16"),
                         [](const auto& p) { return std::string(p.param); });

class UciTranscript : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(UciTranscript, AnswersMatchTheirPatterns) {
    const auto [program, name] = GetParam();
    const std::string fixtures =
        ZARN_SOURCE_DIR "/tests/console/uci_listening/" + std::string(name);
    const std::string input = zarn_test::read_file(fixtures + ".in");
    std::istringstream patterns(zarn_test::read_file(fixtures + ".out"));
    ASSERT_FALSE(input.empty()) << name;
    auto run = zarn_test::run_program(std::string(ZARN_BINARY_DIR "/") + program, input,
                                      ZARN_BINARY_DIR, 60);
    EXPECT_EQ(run.status, 0);
    const size_t start = run.output.find("\nuciok\n");
    ASSERT_NE(start, std::string::npos) << run.output;
    std::istringstream lines(run.output.substr(start + 7));
    std::string line, pattern;
    while (std::getline(lines, line)) {
        if (line.rfind("info depth ", 0) == 0) continue;
        ASSERT_TRUE(std::getline(patterns, pattern)) << "more than expected: " << line;
        EXPECT_TRUE(std::regex_match(line, std::regex(pattern))) << line << " for " << pattern;
    }
    EXPECT_FALSE(std::getline(patterns, pattern)) << "missing: " << pattern;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, UciTranscript,
                         ::testing::Combine(::testing::Values("zarn17", "zarn16"),
                                            ::testing::Values("position_during_infinite", "ponder",
                                                              "ucinewgame_and_go")),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param)) + "_" + std::get<1>(p.param);
                         });

}  // namespace
