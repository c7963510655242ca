// The UCI dialogue while a search runs, in-process, for the edition this file is built for.
// A session is fed from memory: the dialogue then reads one line at each look at the input,
// so every line after a go arrives during that search, at a known point of it. Each session
// ends with quit, which acts at once wherever it comes: a line that should have ended the
// search but was only kept shows as a missing answer. The seed of the search's random term is
// fixed; the answers are checked against what the protocol and chess leave open.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/uci.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "notation/display.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#if ZARN_EDITION == 16
#include "zarn16/frontend/commands.h"
#else
#include "zarn17/frontend/commands.h"
#endif

using namespace zarn;

namespace {

const std::regex info_depth(
    "info depth \\d+ score (cp|mate) -?\\d+ time \\d+ nodes \\d+ nps \\d+ pv"
    "( [a-h][1-8][a-h][1-8][qrbn]?)+");
const std::string ponder_part = "( ponder [a-h][1-8][a-h][1-8][qrbn]?)?";
// From the initial position, and Black's answer to 1. e4: a move of a man of the first two
// ranks (of the side) to the two ranks in front of them.
const std::string white_opening = "bestmove [a-h][12][a-h][34]" + ponder_part;
const std::string black_answer = "bestmove [a-h][78][a-h][56]" + ponder_part;
// White mates with Qb8, and only so; a mate has no reply to ponder on. The search of it is
// short: the quit after it arrives when it is over.
const std::string queen_mate = "position fen 7k/8/6K1/8/8/8/8/1Q6 w - - 0 1";

// What the dialogue writes after its handshake for `script`, which follows "uci" and OwnBook
// switched off; `info` receives the info depth lines, the rest is returned.
std::vector<std::string> session(const std::string& script, std::vector<std::string>* info) {
    zarn_test::reset_program_state();
    {
        zarn_test::CapturedOutput quiet(zarn_test::CapturedOutput::DISCARD);
        start_up();
    }
    rnd_seed = 1;
    std::string text = "uci\nsetoption name OwnBook value false\n" + script;
    std::string written;
    {
        zarn_test::CapturedOutput out;
        FILE* in = fmemopen(text.data(), text.size(), "r");
        if (in == nullptr) return {};
        command_loop(in);
        std::fclose(in);
        written = out.text();
    }
    std::vector<std::string> answers;
    std::istringstream lines(written.substr(written.find("uciok\n") + 6));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("info depth ", 0) == 0)
            info->push_back(line);
        else
            answers.push_back(line);
    }
    return answers;
}

class UciListening : public ::testing::Test {
   protected:
    // The programs read their books and settings from the working directory.
    static void SetUpTestSuite() { ASSERT_EQ(chdir(ZARN_BINARY_DIR), 0); }
};

// Each command during a search, and what the client must see for it, in order. The searches
// that end these sessions are too short to read the quit after them.
TEST_F(UciListening, CommandsDuringASearchAreAnsweredInOrder) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> answers;  // patterns, one per line other than info depth
    };
    const Case cases[] = {
        {"position during go infinite stops it, then runs",
         "position startpos\ngo infinite\n" + queen_mate + "\ngo depth 2\nquit\n",
         {white_opening, "bestmove b1b8"}},
        {"go during a search stops it, then searches",
         "position startpos\ngo infinite\ngo depth 1\nquit\n",
         {white_opening, white_opening}},
        {"ucinewgame during a search stops it, then starts the game afresh",
         "position startpos moves e2e4\ngo infinite\nucinewgame\ngo depth 1\nquit\n",
         {black_answer, white_opening}},
        {"go with a clock during a search",
         "position startpos moves e2e4\ngo wtime 100000 btime 100000\n" + queen_mate +
             "\ngo depth 2\nquit\n",
         {black_answer, "bestmove b1b8"}},
        {"isready after a kept line is answered at once; stop still stops",
         "position startpos\ngo infinite\nsetoption name Ponder value true\nisready\nstop\n"
         "isready\nquit\n",
         {"readyok", white_opening, "readyok"}},
        {"stop after a kept line stops",
         "position startpos\ngo infinite\ndebug on\nstop\nisready\nquit\n",
         {white_opening, "readyok"}},
        {"isready after a position that stops the search waits for that position",
         "position startpos\ngo infinite\n" + queen_mate + "\nisready\ngo depth 2\nquit\n",
         {white_opening, "readyok", "bestmove b1b8"}},
        {"a ponder search that ended waits for ponderhit, then moves at once",
         "position startpos\ngo ponder depth 2\nisready\nponderhit\nisready\nquit\n",
         {"readyok", white_opening, "readyok"}},
        {"stop during a ponder search",
         "position startpos\ngo ponder wtime 100000 btime 100000\nstop\nisready\nquit\n",
         {white_opening, "readyok"}},
        {"position during a ponder search (a missed ponder without stop)",
         "position startpos\ngo ponder wtime 100000 btime 100000\n" + queen_mate +
             "\ngo depth 2\nquit\n",
         {white_opening, "bestmove b1b8"}},
        {"ponderhit to a search that is no ponder search is passed over",
         "position startpos\ngo infinite\nponderhit\nisready\nstop\nquit\n",
         {"readyok", white_opening}},
        {"quit during a search ends the run after the bestmove",
         "position startpos\ngo infinite\n" + queen_mate + "\nquit\n",
         {white_opening}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> info;
        const auto answers = session(c.script, &info);
        if (answers.size() != c.answers.size()) {
            ADD_FAILURE() << c.what << ": " << ::testing::PrintToString(answers);
            continue;
        }
        for (size_t i = 0; i < answers.size(); i++)
            EXPECT_TRUE(std::regex_match(answers[i], std::regex(c.answers[i])))
                << c.what << ": " << answers[i];
        for (const std::string& line : info)
            EXPECT_TRUE(std::regex_match(line, info_depth)) << line;
    }
}

// The legal move of the current position that UCI writes as `text`, or 0.
Move legal_move_named(const std::string& text) {
    const int mark = move_sp;
    compute_attacks();
    generate_moves(ALL_MOVES);
    Move found = NO_MOVE;
    for (int i = mark; i < move_sp; i++) {
        char t[6];
        uci_move_text(move_stack[i].move, t);
        if (text == t && is_legal(move_stack[i].move)) found = move_stack[i].move;
    }
    move_sp = mark;
    return found;
}

// The reply named after "ponder" is the second move of the last line, legal after the move
// (no quit after these searches: it would end them).
TEST_F(UciListening, BestmoveNamesTheSecondMoveOfItsLineToPonderOn) {
    const char* const positions[] = {
        "startpos moves e2e4 e7e5",
        "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    for (const char* position : positions) {
        for (int depth : {1, 4}) {
            std::vector<std::string> info;
            const auto answers = session(
                "position " + std::string(position) + "\ngo depth " + std::to_string(depth) + "\n",
                &info);
            ASSERT_EQ(answers.size(), 1u) << position;
            ASSERT_FALSE(info.empty()) << position;
            std::smatch m;
            ASSERT_TRUE(
                std::regex_match(answers[0], m, std::regex("bestmove (\\S+)( ponder (\\S+))?")))
                << answers[0];
            // The line of the last iteration, whose first move is the move played.
            std::istringstream words(info.back().substr(info.back().find(" pv ") + 4));
            std::vector<std::string> line;
            for (std::string w; words >> w;) line.push_back(w);
            ASSERT_EQ(line[0], m[1].str()) << info.back();
            if (line.size() < 2) {
                EXPECT_FALSE(m[2].matched) << answers[0];
                continue;
            }
            ASSERT_TRUE(m[2].matched) << answers[0] << " after " << info.back();
            EXPECT_EQ(m[3].str(), line[1]);
            // Legal where the search left the game: its own position, with the move played.
            const Move move = legal_move_named(m[1].str());
            ASSERT_NE(move, NO_MOVE) << answers[0];
            make_move(move);
            EXPECT_NE(legal_move_named(m[3].str()), NO_MOVE) << answers[0] << " in " << position;
            take_back_move();
        }
    }
}

// OwnBook switched on again answers from the book at the next go, without a new game.
TEST_F(UciListening, OwnBookTakesEffectAtTheNextGo) {
    std::vector<std::string> info;
    const auto answers = session(
        "ucinewgame\nposition startpos\ngo depth 1\nsetoption name OwnBook value true\n"
        "go depth 1\nsetoption name OwnBook value false\ngo depth 1\n",
        &info);
    ASSERT_EQ(answers.size(), 4u) << ::testing::PrintToString(answers);
    EXPECT_TRUE(std::regex_match(answers[0], std::regex(white_opening))) << answers[0];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(answers[1], m, std::regex("info string book move (\\S+)")))
        << answers[1];
    EXPECT_EQ(answers[2], "bestmove " + m[1].str());
    EXPECT_TRUE(std::regex_match(answers[3], std::regex(white_opening))) << answers[3];
    EXPECT_EQ(info.size(), 2u);  // the two searches of depth 1
}

}  // namespace
