// The UCI dialogue of both programs, live: each test starts the program in the build folder
// (its books and settings), sends "uci" as the first line and talks to it while it runs.
// Searches mix in a clock-seeded term, so the info lines are checked for their shape, and
// moves only where chess leaves one answer (a mate in one, a mated side).
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <tuple>
#include <string>
#include <thread>

#include "tools/dialogue.h"
#include "tests/support/run_program.h"

namespace {

using zarn_tools::Dialogue;
using namespace std::chrono_literals;

struct Program {
    const char* name;
    const char* id;  // what "id name" says
};

const std::regex any_line(".*");
const std::regex uciok("uciok");
const std::regex readyok("readyok");
// With the reply it expects when the line of its move has one.
const std::regex bestmove("bestmove (\\S+)( ponder [a-h][1-8][a-h][1-8][qrbn]?)?");
const std::regex info_line(
    "info depth (\\d+) score (cp -?\\d+|mate -?\\d+) time \\d+ nodes (\\d+) nps \\d+ pv"
    "( [a-h][1-8][a-h][1-8][qrbn]?)+");
const std::regex option_line(
    "option name (\\S+) type (check default (true|false)|spin default (-?\\d+) min -?\\d+ max "
    "-?\\d+)");

// e4 e5 Bc4 Nc6 Qh5 Nf6: White mates with Qxf7, and only so.
const std::string scholars_mate = "position startpos moves e2e4 e7e5 f1c4 b8c6 d1h5 g8f6";

class Uci : public ::testing::TestWithParam<Program> {
   protected:
    // A program past its handshake, with its book switched off unless asked for.
    void start(bool book = false, const std::string& dir = ZARN_BINARY_DIR) {
        d = std::make_unique<Dialogue>(std::string(ZARN_BINARY_DIR "/") + GetParam().name, dir);
        ASSERT_TRUE(d->started());
        d->send("uci");
        ASSERT_TRUE(d->expect(uciok, 5000));
        if (!book) d->send("setoption name OwnBook value false");
    }
    // Every line up to the bestmove of the search that runs; the move in *move.
    std::vector<std::string> search_output(std::string* move, int timeout_ms = 10000) {
        std::vector<std::string> out;
        while (auto line = d->next_line(timeout_ms)) {
            out.push_back(*line);
            std::smatch m;
            if (std::regex_match(*line, m, bestmove)) {
                *move = m[1];
                return out;
            }
        }
        *move = "";
        return out;
    }
    std::unique_ptr<Dialogue> d;
};

long long ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 t)
        .count();
}

TEST_P(Uci, HandshakeNamesTheProgramAndItsOptionsThenOnlyTheDialogue) {
    Dialogue dialogue(std::string(ZARN_BINARY_DIR "/") + GetParam().name, ZARN_BINARY_DIR);
    dialogue.send("uci");
    ASSERT_TRUE(dialogue.expect(std::regex(std::string("id name ") + GetParam().id), 5000));
    auto author = dialogue.next_line(1000);
    ASSERT_TRUE(author);
    EXPECT_TRUE(std::regex_match(*author, std::regex("id author .+"))) << *author;
    bool own_book = false;
    for (;;) {
        auto line = dialogue.next_line(1000);
        ASSERT_TRUE(line);
        if (*line == "uciok") break;
        EXPECT_TRUE(std::regex_match(*line, option_line)) << *line;
        own_book |= *line == "option name OwnBook type check default true";
    }
    EXPECT_TRUE(own_book);
    // From now on nothing but answers: no prompt, no board, no console text.
    for (const char* line : {"isready", "ucinewgame", "debug on", "joho", "", "isready"})
        dialogue.send(line);
    EXPECT_EQ(dialogue.next_line(5000).value_or("(none)"), "readyok");
    EXPECT_EQ(dialogue.next_line(5000).value_or("(none)"), "readyok");
    EXPECT_EQ(dialogue.finish(), 0);
    EXPECT_EQ(dialogue.lines().back(), "readyok");
}

TEST_P(Uci, PositionWithMovesIsSearchedToTheMateInOne) {
    start();
    d->send(scholars_mate);
    d->send("go depth 2");
    std::string move;
    auto out = search_output(&move);
    EXPECT_EQ(move, "h5f7");
    ASSERT_GE(out.size(), 2u);
    std::smatch m;
    const std::string last_info = out[out.size() - 2];
    ASSERT_TRUE(std::regex_match(last_info, m, info_line)) << last_info;
    EXPECT_EQ(m[2], "mate 1");
}

TEST_P(Uci, GoDepthWritesOneInfoLinePerIterationUpToTheDepth) {
    start();
    d->send("position startpos moves d2d4");
    d->send("go depth 4");
    std::string move;
    auto out = search_output(&move);
    ASSERT_EQ(out.size(), 5u);
    for (int i = 0; i < 4; i++) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(out[i], m, info_line)) << out[i];
        EXPECT_EQ(std::stoi(m[1]), i + 1);
    }
    EXPECT_TRUE(std::regex_match(move, std::regex("[a-h][1-8][a-h][1-8]"))) << move;
    // The last line is the line of the move played.
    EXPECT_NE(out[3].find(" pv " + move), std::string::npos) << out[3];
}

TEST_P(Uci, GoNodesStopsNearTheCount) {
    start();
    d->send("position startpos");
    d->send("go nodes 20000");
    std::string move;
    auto out = search_output(&move);
    ASSERT_FALSE(move.empty());
    for (const std::string& line : out) {
        std::smatch m;
        if (std::regex_match(line, m, info_line)) {
            EXPECT_LE(std::stoull(m[3]), 20000u + 1024u) << line;
        }
    }
}

// movetime is exact; a clock gives a share of what is left, never the whole of it.
TEST_P(Uci, GoWithTimeAnswersWithinIt) {
    struct Case {
        const char* go;
        long long at_least_ms, at_most_ms;
    };
    const Case cases[] = {
        {"go movetime 500", 450, 1000},
        {"go wtime 3000 btime 3000 winc 100 binc 100 movestogo 20", 0, 2000},
        {"go wtime 60 btime 60", 0, 500},
        {"go btime 1000 wtime 0", 0, 500},  // White to move with no time left
    };
    start();
    for (const Case& c : cases) {
        d->send("position startpos moves e2e4 e7e5");
        const auto t = std::chrono::steady_clock::now();
        d->send(c.go);
        std::string move;
        search_output(&move);
        const long long elapsed = ms_since(t);
        EXPECT_TRUE(std::regex_match(move, std::regex("[a-h][1-8][a-h][1-8]"))) << c.go;
        EXPECT_GE(elapsed, c.at_least_ms) << c.go;
        EXPECT_LE(elapsed, c.at_most_ms) << c.go;
    }
}

TEST_P(Uci, InfiniteSearchEndsOnlyOnStopAndAtOnce) {
    start();
    d->send("position startpos");
    d->send("go infinite");
    const auto t = std::chrono::steady_clock::now();
    while (ms_since(t) < 700)
        if (auto line = d->next_line(50)) {
            ASSERT_FALSE(std::regex_match(*line, bestmove)) << *line;
        }
    const auto stop_sent = std::chrono::steady_clock::now();
    d->send("stop");
    std::string move;
    search_output(&move, 3000);
    EXPECT_LE(ms_since(stop_sent), 500);
    EXPECT_TRUE(std::regex_match(move, std::regex("[a-h][1-8][a-h][1-8]"))) << move;
    d->send("isready");
    EXPECT_EQ(d->next_line(2000).value_or("(none)"), "readyok");
}

TEST_P(Uci, IsreadyIsAnsweredDuringASearch) {
    start();
    d->send("position startpos");
    d->send("go infinite");
    std::this_thread::sleep_for(200ms);
    const auto t = std::chrono::steady_clock::now();
    d->send("isready");
    auto line = d->expect(std::regex("readyok|bestmove.*"), 2000);
    EXPECT_EQ(line.value_or("(none)"), "readyok");
    EXPECT_LE(ms_since(t), 500);
    d->send("stop");
    std::string move;
    search_output(&move, 3000);
    EXPECT_FALSE(move.empty());
}

// An isready that follows another command waits for that command, also during a search.
TEST_P(Uci, IsreadyAfterACommandWaitsForIt) {
    start();
    d->send("position startpos");
    d->send("go nodes 2000000");
    d->send("position startpos moves e2e4");
    d->send("isready");
    auto line = d->expect(std::regex("readyok|bestmove.*"), 30000);
    ASSERT_TRUE(line);
    EXPECT_TRUE(std::regex_match(*line, bestmove)) << *line;
    EXPECT_TRUE(d->expect(readyok, 5000));
}

TEST_P(Uci, QuitEndsASearchAndTheProgram) {
    start();
    d->send("position startpos");
    d->send("go infinite");
    std::this_thread::sleep_for(200ms);
    d->send("quit");
    EXPECT_EQ(d->wait_for_exit(1000), 0);
}

// Every go gets exactly one bestmove, however the search ends and whatever else is sent.
TEST_P(Uci, EveryGoGetsExactlyOneBestmove) {
    start();
    const char* script[] = {"position startpos",
                            "go depth 1",
                            "stop",
                            "stop",
                            "go nodes 1",
                            "go infinite",
                            "isready",
                            "stop",
                            "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
                            "go infinite",
                            "stop",
                            "go movetime 0",
                            "ponderhit",
                            "go ponder",
                            "stop"};
    for (const char* line : script) d->send(line);
    d->send("isready");
    ASSERT_TRUE(d->expect(readyok, 5000));  // the one during the search
    ASSERT_TRUE(d->expect(readyok, 5000));  // the last line
    EXPECT_EQ(d->finish(), 0);
    int bestmoves = 0;
    for (const std::string& line : d->lines()) bestmoves += std::regex_match(line, bestmove);
    EXPECT_EQ(bestmoves, 6);
}

// A mated or stalemated side has no move to name; an infinite search still waits for stop.
TEST_P(Uci, NoLegalMoveGivesBestmove0000) {
    start();
    for (const char* fen : {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        d->send(std::string("position fen ") + fen);
        d->send("go depth 3");
        std::string move;
        search_output(&move);
        EXPECT_EQ(move, "0000") << fen;
    }
    d->send("go infinite");
    EXPECT_FALSE(d->expect(bestmove, 300));
    d->send("stop");
    EXPECT_EQ(d->expect(bestmove, 1000).value_or("(none)"), "bestmove 0000");
}

// With one legal move that move is the answer, after a search that writes nothing, and an
// infinite search still waits for stop.
TEST_P(Uci, TheOnlyMoveIsPlayed) {
    start();
    d->send("position fen 7k/R7/8/p7/8/8/8/6RK b - - 0 1");
    d->send("go depth 5");
    std::string move;
    auto out = search_output(&move);
    EXPECT_EQ(move, "a5a4");
    EXPECT_EQ(out.size(), 1u);
    d->send("go infinite");
    EXPECT_FALSE(d->expect(bestmove, 300));
    d->send("stop");
    EXPECT_EQ(d->expect(bestmove, 1000).value_or("(none)"), "bestmove a5a4");
}

// A faulty position is reported and changes nothing: the last good one is searched.
TEST_P(Uci, BadPositionKeepsTheLastGoodOne) {
    start();
    d->send(scholars_mate);
    const char* faulty[] = {
        "position fen xx",
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1",      // no kings
        "position fen 7k/8/6K1/8/8/8/8/Q7 w - - 0 1",  // Black in check, White to move
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x",  // no side to move
        "position startpos moves e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5h8",  // illegal last move
        "position startpos moves e2e4 e7e5 e2e4",
        "position startpos moves e2e4 junk",
        "position fen 4k3/8/8/8/8/8/8/3K3R w K - 0 1 moves e1g1",     // no king on e1
        "position fen 4k3/8/8/3P4/8/8/8/4K3 w - e6 0 1 moves d5e6",   // no pawn on e5
        "position fen 4k3/8/8/3Pp3/8/8/8/4K3 w - e3 0 1 moves d5e6",  // e3 is no square for it
        "position",
        "position middlegame",
    };
    for (const char* line : faulty) {
        d->send(line);
        d->send("isready");
        auto answer = d->next_line(5000);
        EXPECT_TRUE(answer && answer->rfind("info string ", 0) == 0) << line;
        EXPECT_EQ(d->next_line(5000).value_or("(none)"), "readyok") << line;
    }
    d->send("go depth 2");
    std::string move;
    search_output(&move);
    EXPECT_EQ(move, "h5f7");
}

// Rights a FEN grants as it should are kept: castling, and taking en passant.
TEST_P(Uci, FenRightsThatHoldArePlayable) {
    start();
    for (const char* line : {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8",
                             "position fen 4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1 moves d5e6"}) {
        d->send(line);
        d->send("isready");
        EXPECT_EQ(d->next_line(5000).value_or("(none)"), "readyok") << line;
    }
}

TEST_P(Uci, BadOptionValuesAreReportedAndIgnored) {
    start();
    const char* faulty[] = {"setoption name OwnBook value maybe", "setoption name OwnBook",
                            "setoption name NoSuchOption value 1", "setoption value 3"};
    for (const char* line : faulty) {
        d->send(line);
        auto answer = d->next_line(5000);
        EXPECT_TRUE(answer && answer->rfind("info string ", 0) == 0) << line;
    }
    d->send("isready");
    EXPECT_EQ(d->next_line(5000).value_or("(none)"), "readyok");
}

TEST_P(Uci, TheBookAnswersWhileItLasts) {
    start(true);
    d->send("ucinewgame");
    d->send("position startpos");
    d->send("go depth 3");
    std::string move;
    auto out = search_output(&move);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "info string book move " + move);
    d->send("setoption name OwnBook value false");
    d->send("go depth 1");
    out = search_output(&move);
    EXPECT_TRUE(std::regex_match(out[0], info_line)) << out[0];
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Uci,
                         ::testing::Values(Program{"zarn17", "ZARN 1.7 beta 2"},
                                           Program{"zarn16", "ZARN 1.6g"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Sessions fed as a whole, as a client that does not wait would send them: from "id name" on
// the output holds nothing but lines of the protocol, and one bestmove per go.
class UciSession : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(UciSession, WritesOnlyTheDialogue) {
    const auto [program, session] = GetParam();
    const std::string input =
        zarn_test::read_file(ZARN_SOURCE_DIR "/tests/console/sessions/" + std::string(session));
    ASSERT_FALSE(input.empty());
    auto run = zarn_test::run_program(std::string(ZARN_BINARY_DIR "/") + program, input,
                                      ZARN_BINARY_DIR, 60);
    EXPECT_EQ(run.status, 0);
    const std::regex protocol(
        "id (name|author) .+|option name .+|uciok|readyok|bestmove ([a-h][1-8][a-h][1-8][qrbn]?( "
        "ponder [a-h][1-8][a-h][1-8][qrbn]?)?|0000)|info string .+|info depth \\d+ score (cp|mate) "
        "-?\\d+ time \\d+ nodes \\d+ nps "
        "\\d+ pv( [a-h][1-8][a-h][1-8][qrbn]?)+");
    const size_t start = run.output.find("\nid name ");
    ASSERT_NE(start, std::string::npos) << run.output;
    std::istringstream lines(run.output.substr(start + 1));
    std::string line;
    int bestmoves = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, protocol)) << line;
        bestmoves += line.rfind("bestmove ", 0) == 0;
    }
    int gos = 0;
    std::istringstream sent(input);
    while (std::getline(sent, line)) gos += line.rfind("go", 0) == 0;
    EXPECT_EQ(bestmoves, gos);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, UciSession,
                         ::testing::Combine(::testing::Values("zarn17", "zarn16"),
                                            ::testing::Values("game.in", "faults.in", "long.in")),
                         [](const auto& test) {
                             std::string name = std::string(std::get<0>(test.param)) + "_" +
                                                std::get<1>(test.param);
                             return name.substr(0, name.size() - 3);
                         });

// zarn17's depth option limits every search that `go depth` does not.
TEST(Zarn17Uci, MaxdepthOptionLimitsTheSearchAndRejectsBadValues) {
    Dialogue d(ZARN_BINARY_DIR "/zarn17", ZARN_BINARY_DIR);
    d.send("uci");
    ASSERT_TRUE(
        d.expect(std::regex("option name maxdepth type spin default 32 min 1 max 32"), 5000));
    ASSERT_TRUE(d.expect(uciok, 5000));
    d.send("setoption name OwnBook value false");
    d.send("setoption name maxdepth value 3");
    for (const char* bad : {"0", "33", "x", "3x", ""}) {
        d.send(std::string("setoption name MaxDepth value ") + bad);
        EXPECT_EQ(d.next_line(5000).value_or("(none)"),
                  std::string("info string bad value for MaxDepth: ") + bad);
    }
    d.send("position startpos");
    d.send("go");
    auto last = d.expect(bestmove, 10000);
    ASSERT_TRUE(last);
    std::smatch m;
    const std::string last_info = d.lines()[d.lines().size() - 2];
    ASSERT_TRUE(std::regex_match(last_info, m, info_line)) << last_info;
    EXPECT_EQ(m[1], "3");
}

// zarn16 offers its settings with the values of its zarn.ini; a value set by the client
// outlives the new game that reads the file again, and bad values are refused.
TEST(Zarn16Uci, SettingsAreOptionsWithTheFileAsDefaults) {
    const std::string dir = zarn_test::make_temp_dir();
    ASSERT_EQ(std::system(("cp '" ZARN_SOURCE_DIR "/data/zarn16/big.bk' '" + dir + "'").c_str()),
              0);
    {
        FILE* ini = std::fopen((dir + "/zarn.ini").c_str(), "w");
        ASSERT_NE(ini, nullptr);
        std::fputs("*end_game 45\n*resign_on 0\n*middle_game 9\n", ini);
        std::fclose(ini);
    }
    Dialogue d(ZARN_BINARY_DIR "/zarn16", dir);
    d.send("uci");
    ASSERT_TRUE(d.expect(uciok, 5000));
    int options = 0;
    for (const std::string& line : d.lines()) options += std::regex_match(line, option_line);
    EXPECT_EQ(options, 2 + 58);  // OwnBook, Ponder and the settings
    auto has = [&](const std::string& line) {
        return std::find(d.lines().begin(), d.lines().end(), line) != d.lines().end();
    };
    EXPECT_TRUE(has("option name end_game type spin default 45 min -1000000 max 1000000"));
    EXPECT_TRUE(has("option name resign_on type check default false"));
    EXPECT_TRUE(has("option name draw_on type check default true"));
    EXPECT_TRUE(has("option name whitequeen_end type spin default 1250 min -5000 max 5000"));
    EXPECT_TRUE(has("option name penalty_isolated_pawn type spin default 10 min -1000 max 1000"));
    EXPECT_TRUE(has("option name drawlimitthreshold type spin default 160 min 1 max 1000000"));

    d.send("setoption name END_GAME value 50");
    d.send("setoption name resign_on value true");
    for (const char* bad :
         {"setoption name end_game value 4x", "setoption name end_game value",
          "setoption name end_game value 99999999999", "setoption name draw_on value 1",
          "setoption name whitequeen_end value 5001",
          "setoption name drawlimitthreshold value 0"}) {
        d.send(bad);
        auto answer = d.next_line(5000);
        EXPECT_TRUE(answer && answer->rfind("info string bad value", 0) == 0) << bad;
    }
    d.send("ucinewgame");
    d.send("uci");
    ASSERT_TRUE(d.expect(std::regex("option name middle_game type spin default 9 .*"), 5000));
    ASSERT_TRUE(d.expect(std::regex("option name end_game type spin default 50 .*"), 5000));
    ASSERT_TRUE(d.expect(std::regex("option name resign_on type check default true"), 5000));
    ASSERT_TRUE(d.expect(uciok, 5000));
    EXPECT_EQ(d.finish(), 0);
}

// Queens worth 5000 in every phase: seven of them put White 350 pawns ahead of the lone black
// king, which no search of these depths sees mated (a capture search follows the first ply
// of zarn16's full-width search). The score is plain centipawns, never a mate, and Black's
// is below White's.
TEST(Zarn16Uci, HugeMaterialGivesCentipawnScores) {
    Dialogue d(ZARN_BINARY_DIR "/zarn16", ZARN_BINARY_DIR);
    d.send("uci");
    ASSERT_TRUE(d.expect(uciok, 5000));
    d.send("setoption name OwnBook value false");
    for (const char* phase : {"opening", "middle", "end"})
        d.send(std::string("setoption name whitequeen_") + phase + " value 5000");
    const struct {
        const char* side;
        int depth;
        const char* score;  // how the score begins
    } cases[] = {{"b", 2, "cp -"}, {"w", 1, "cp "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        d.send(std::string("position fen 4k3/8/8/8/8/8/QQ6/QQQ1K1QQ ") + c.side + " - - 0 1");
        d.send("go depth " + std::to_string(c.depth));
        int infos = 0;
        while (auto line = d.next_line(10000)) {
            if (line->rfind("bestmove", 0) == 0) break;
            std::smatch m;
            ASSERT_TRUE(std::regex_match(*line, m, info_line)) << *line;
            EXPECT_EQ(m[2].str().rfind(c.score, 0), 0u) << *line;
            infos++;
        }
        EXPECT_EQ(infos, c.depth);
    }
    EXPECT_EQ(d.finish(), 0);
}

// Only a first line "uci" alone starts the dialogue; the console answers anything else, in
// xboard mode as the xboard protocol answers an unknown command.
TEST(UciDetection, AnyOtherFirstLineKeepsTheConsole) {
    for (const char* program : {"zarn17", "zarn16"}) {
        auto run = zarn_test::run_program(std::string(ZARN_BINARY_DIR "/") + program,
                                          "xboard\nuci\n", ZARN_BINARY_DIR);
        EXPECT_NE(run.output.find("Error (unknown command): uci\n"), std::string::npos) << program;
        EXPECT_EQ(run.output.find("uciok"), std::string::npos) << program;
        run = zarn_test::run_program(std::string(ZARN_BINARY_DIR "/") + program, "uci now\n",
                                     ZARN_BINARY_DIR);
        EXPECT_NE(run.output.find("no such move or command: uci now\n"), std::string::npos)
            << program;
    }
}

}  // namespace
