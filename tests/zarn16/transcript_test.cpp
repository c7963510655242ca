// zarn16 driven through its standard input. Each transcripts/NAME.in is fed to the program in
// a fresh folder under /tmp that holds the small books of fixture/ (or none) and, for some
// runs, a zarn.ini; what it writes must equal transcripts/NAME.out exactly. Runs that search
// use st 0, so that every search ends after its first iteration, and check the shape of
// what is written, because the evaluation mixes in a clock-seeded term.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/position.h"
#include "notation/book.h"
#include "notation/display.h"
#include "tests/support/fixture.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "tests/support/run_program.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"

namespace {

namespace fs = std::filesystem;

const std::string zarn16 = ZARN_BINARY_DIR "/zarn16";
const std::string transcripts = ZARN_SOURCE_DIR "/tests/zarn16/transcripts/";
const std::string fixture = ZARN_SOURCE_DIR "/tests/zarn16/fixture/";

// knights: a big.bk whose one line shuttles the knights (Nf3 Nf6 Ng1 Ng8, sixty times), so
// every reply to Nf3 and Ng1 comes from the book, the same every run.
enum class Books { none, big_only, both, knights };

// A working folder for one run: the fixture books asked for, and the settings file when
// given. Removed again when the run is over.
class WorkDir {
   public:
    WorkDir(Books books, const char* ini) : path_(zarn_test::make_temp_dir()) {
        if (books == Books::knights)
            fs::copy_file(fixture + "knights.bk", path_ + "/big.bk");
        else if (books != Books::none)
            fs::copy_file(fixture + "big.bk", path_ + "/big.bk");
        if (books == Books::both)
            fs::copy_file(fixture + "tournament.bk", path_ + "/tournament.bk");
        if (ini) std::ofstream(path_ + "/zarn.ini") << ini;
    }
    ~WorkDir() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

   private:
    std::string path_;
};

zarn_test::RunResult run(const std::string& input, const char* ini = nullptr,
                         Books books = Books::both) {
    WorkDir dir(books, ini);
    return zarn_test::run_program(zarn16, input, dir.path(), 60);
}

struct Case {
    const char* name;
    Books books;
    const char* ini;  // contents of zarn.ini, or none
    int status;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class Transcript : public ::testing::TestWithParam<Case> {};

TEST_P(Transcript, OutputMatches) {
    const Case& c = GetParam();
    const std::string input = zarn_test::read_file(transcripts + c.name + ".in");
    const std::string expected = zarn_test::read_file(transcripts + c.name + ".out");
    ASSERT_FALSE(expected.empty()) << c.name;
    auto result = run(input, c.ini, c.books);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.output, expected);
}

const char* const aggressive = "*aggressive_on 1\n*tournament_book_on 0\n";
// The computer's moves written in SAN, which the game counters count.
const char* const san = "*san_on 1\n";
const char* const san_low_draw_limit = "*san_on 1\n*drawlimitthreshold 4\n";
const char* const some_setting = "*resign_on 0\n";

INSTANTIATE_TEST_SUITE_P(
    Zarn16, Transcript,
    ::testing::Values(
        Case{"help", Books::both, nullptr, 0},
        Case{"startup_with_ini", Books::both, some_setting, 0},
        Case{"no_book", Books::none, nullptr, 1},
        Case{"no_book_enter", Books::none, some_setting, 1},
        Case{"white_without_tournament", Books::big_only, nullptr, 0},
        Case{"depth", Books::both, nullptr, 0}, Case{"clock", Books::both, nullptr, 0},
        Case{"clock_aggressive", Books::both, aggressive, 0},
        Case{"game_control", Books::both, nullptr, 0}, Case{"ls", Books::both, nullptr, 0},
        Case{"fen", Books::both, nullptr, 0}, Case{"long_line", Books::both, nullptr, 0},
        Case{"xboard", Books::both, nullptr, 0},
        Case{"draw_answers", Books::knights, san_low_draw_limit, 0},
        Case{"draw_off", Books::both, "*draw_on 0\n*drawlimitthreshold 4\n", 0},
        // Fifty or fifty-one knight moves of the computer; listings, book lookups and `bk`
        // count for nothing, a pawn move starts the count again.
        Case{"fifty_50", Books::knights, "*san_on 1\n*tournament_book_on 0\n", 0},
        Case{"fifty_51", Books::knights, san, 0}, Case{"fifty_51_quit", Books::knights, san, 0},
        Case{"fifty_pawn_move", Books::knights, san, 0}, Case{"game_over", Books::both, nullptr, 0},
        Case{"ply_limit", Books::both, nullptr, 0},
        Case{"xboard_start_white", Books::both, nullptr, 0},
        Case{"xboard_start_black", Books::both, nullptr, 0},
        Case{"xboard_refusals", Books::both, nullptr, 0},
        Case{"protocol_words", Books::both, nullptr, 0},
        Case{"white_after_moves", Books::both, "*tournament_book_on 0\n", 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Black: a lone king against two queens and a rook, with room to move.
const char* const lost_for_black = "fen 8/8/8/8/2k5/8/5RQQ/7K b - -\n";

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One computer move found by a search that ran out of time after its first iteration: the
// book step's empty listing or the out-of-book notice, the header, the speed, the move, the
// announcement and the evaluation line.
const std::regex searched_move(
    R"(\n(zarn out of book\n)?\n1 ([+-]\d+\.\d\d) \d+ \d+ \nzarn \d+\.000 Nodes/sec\n)"
    R"(([a-h][1-8][a-h][1-8](=[QRBN])?)\n(\d+)\. \.\.\. (\S+)\n\nevaluation = (-?\d+) \n)");

// Start-up with a FIFO for "big.bk" does not wait for a writer: the book is missing, and the
// program ends. A device for the settings file and for "tournament.bk" is missing too.
TEST(Zarn16Play, FilesThatAreNotRegularAreMissing) {
    {
        WorkDir dir(Books::none, nullptr);
        ASSERT_EQ(mkfifo((dir.path() + "/big.bk").c_str(), 0600), 0);
        auto result = zarn_test::run_program(zarn16, "\n", dir.path(), 60);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(ends_with(result.output,
                              "\nzarn detects opening book not present: big.bk\n\n"
                              "cannot continue, press ENTER to exit"))
            << result.output;
    }
    WorkDir dir(Books::big_only, nullptr);
    fs::create_symlink("/dev/urandom", dir.path() + "/zarn.ini");
    fs::create_symlink("/dev/zero", dir.path() + "/tournament.bk");
    auto result = zarn_test::run_program(zarn16, "white\n", dir.path(), 60);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("\nNo zarn.ini file found - setting internal default values."),
              std::string::npos);
    EXPECT_TRUE(ends_with(result.output,
                          "\nzarn detects opening book not present: tournament.bk\n\n"
                          "playing without opening book\nzarn> "))
        << result.output;
}

TEST(Zarn16Play, SearchedMovesAreAnnouncedWithTheirEvaluation) {
    // None of Black's first two replies can check White, so the three moves stay legal.
    auto result = run("st 0\nd4\nNf3\nNc3\n");
    EXPECT_EQ(result.status, 0);
    std::vector<std::smatch> turns;
    for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), searched_move);
         it != std::sregex_iterator(); ++it)
        turns.push_back(*it);
    ASSERT_EQ(turns.size(), 3u) << result.output;
    for (int i = 0; i < 3; i++) {
        const std::smatch& m = turns[i];
        // The notice comes once, at the first turn after the book was given up.
        EXPECT_EQ(m[1].matched, i == 1) << i;
        EXPECT_EQ(std::stoi(m[5]), i + 1);
        EXPECT_EQ(m[3], m[6]);
        EXPECT_EQ(std::lround(std::stod(m[2]) * 100), std::stol(m[7])) << m.str();
        // The board follows in console mode, with White to move.
        const size_t after = m.position() + m.length();
        EXPECT_EQ(result.output.substr(after, 3), "8  ");
    }
    // White has castled nothing away; Black's rights and an en-passant square may vary.
    EXPECT_TRUE(std::regex_search(
        result.output, std::regex(R"(\n4\. White to move\. KQk?q? ([a-h][1-8])?\nzarn> $)")))
        << result.output;
}

TEST(Zarn16Play, TestSearchesWithoutPlayingOrLeavingTheBook) {
    auto result = run("st 0\ntest\nbook\nbd\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(std::regex_search(
        result.output,
        std::regex(
            R"(zarn> \n1 [+-]\d+\.\d\d \d+ \d+ \nzarn \d+\.000 Nodes/sec\n)"
            R"([a-h][1-8][a-h][1-8]\nzarn> 3 moves in book\n)"
            R"(\nzarn from opening book: \(2\)e2e4\ne4 selected\nzarn> 8  r n b q k b n r\n)")))
        << result.output;
    EXPECT_EQ(result.output.find(". ... "), std::string::npos);
}

TEST(Zarn16Play, LowScoreAcceptsTheDrawEvenWhenTheMoveLimitHolds) {
    // Four knight moves of the computer from the book bring the move-limit counter to 4; a
    // search of one iteration never lowers it.
    auto result = run(
        std::string("xboard\nNf3\nNg1\nNf3\nNg1\nforce\n") + lost_for_black + "st 0\ngo\ndraw\n",
        san_low_draw_limit, Books::knights);
    EXPECT_EQ(result.status, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        result.output, m,
        std::regex(R"(\nevaluation = (-\d+) \nzarn's last score was so low that\n)"
                   R"( your draw offer is accepted\.\n1/2-1/2 \{Draw by mutual agreement\}\n$)")))
        << result.output;
    EXPECT_LE(std::stoi(m[1]), -2400);
    EXPECT_EQ(result.output.find("zarn accepts"), std::string::npos);
}

TEST(Zarn16Play, HighScoreScornsTheDrawWithOrWithoutTheMoveLimit) {
    const std::string scorned =
        "zarn's last score was so high that\n your draw offer is scorned upon.\n"
        "zarn will play on to victory!\n";
    // The first offer comes after one computer move, the second after four more, played from
    // the book that `bk` reads again in the initial position.
    auto result =
        run("xboard\nforce\nfen 4k3/8/8/8/8/8/8/QQR1K3 w - -\nst 0\ngo\ndraw\nforce\n"
            "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\nbk\nNf3\ngo\nNg1\nNf3\nNg1\n"
            "draw\n",
            "*san_on 1\n*drawlimitthreshold 4\n*tournament_book_on 0\n", Books::knights);
    EXPECT_EQ(result.status, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(result.output, m, std::regex(R"(\nevaluation = (\d+) \n)")))
        << result.output;
    EXPECT_GE(std::stoi(m[1]), 500);
    EXPECT_EQ(result.output.substr(m.position() + m.length(), scorned.size()), scorned);
    EXPECT_EQ(count_of(result.output, scorned), 2);
    EXPECT_TRUE(
        ends_with(result.output, "4. ... f6g8\n\nevaluation = " + m[1].str() + " \n" + scorned))
        << result.output;
}

// `new` starts a fresh game in both programs, so the resignation count of the last game goes
// with it, at the console and under xboard alike.
TEST(Zarn16Play, FourLowScoresInARowResignAndNewStartsTheCountAgain) {
    // `black` hands the move back to Black each time, so only the losing side searches.
    const std::string black_moves_again = "black\ngo\n";
    for (const bool xboard : {false, true}) {
        auto result =
            run(std::string(xboard ? "xboard\n" : "") + "force\n" + lost_for_black + "st 0\ngo\n" +
                black_moves_again + black_moves_again + "new\nforce\n" + lost_for_black + "go\n" +
                black_moves_again + black_moves_again + black_moves_again);
        EXPECT_EQ(result.status, 0);
        std::vector<std::string> counts;
        const std::regex count_line(R"(score below (?:resign )?threshold ([a-z ]+)\n)");
        for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), count_line);
             it != std::sregex_iterator(); ++it)
            counts.push_back((*it)[1]);
        EXPECT_EQ(counts, (std::vector<std::string>{"once", "twice", "three times", "once", "twice",
                                                    "three times", "four times"}))
            << result.output;
        // Black resigned, so White wins.
        EXPECT_TRUE(ends_with(result.output,
                              "score below threshold four times\nzarn decides it's time to call "
                              "it a day!\nzarn resigns\nresign\ngame over: 1-0\n" +
                                  std::string(xboard ? "" : "zarn> ")))
            << result.output;
    }
}

TEST(Zarn16Play, ForcedDrawIsADrawAlsoInCheck) {
    // Black is in check from the rook and has four moves.
    auto result = run("xboard\nforce\nfen 4k3/8/8/8/8/8/8/4R1K1 b - -\nst 0\ngo\n",
                      "*drawforcethreshold 1\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(std::regex_search(
        result.output,
        std::regex(R"(\n1 -\d+ \d+ \d+ [a-h][1-8][a-h][1-8] \n\nzarn \d+\.000 Nodes/sec\n)"
                   R"(zarn adjudicates\n)"
                   R"(game is a draw \nmove limit for draw reached\n)"
                   R"(1/2-1/2 \{Draw forced by zarn\.ini\}\ngame over: 1/2-1/2\n$)")))
        << result.output;
}

TEST(Zarn16Play, BothPlaysUntilTheGameIsOver) {
    auto result = run("xboard\nst 0\nboth\n");
    EXPECT_EQ(result.status, 0);
    const std::string& out = result.output;
    const size_t over = out.find("game over: ");
    ASSERT_NE(over, std::string::npos);
    EXPECT_EQ(out.find("game over: ", over + 1), std::string::npos);
    const std::string line = out.substr(over + 11, out.find('\n', over) - over - 11);
    EXPECT_TRUE(line == "1-0" || line == "0-1" || line == "1/2-1/2") << line;
    // White opens from the book; the game ends at the latest at ply 1000.
    EXPECT_NE(out.find("\nzarn from opening book: (2)e2e4\n1. ... e2e4\n"), std::string::npos);
    EXPECT_EQ(out.find("\n501. ... "), std::string::npos);
}

TEST(Zarn16Play, FullGameRecordRefusesFurtherMoves) {
    std::string input = "xboard\nforce\n";
    const char* knights[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    for (int i = 0; i < 8100; i++) input += std::string(knights[i % 4]) + "\n";
    auto result = run(input + "undo\n");
    EXPECT_EQ(result.status, 0);
    // The interface hears of the refusal in its protocol's words.
    const size_t first = result.output.find("Illegal move: ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(result.output.find("game record full"), std::string::npos);
    // No move was taken for a command, and the record still takes back.
    EXPECT_EQ(result.output.find("Error"), std::string::npos);
    EXPECT_EQ(result.output.find("cannot undo move"), std::string::npos);
}

// `new` starts a fresh game: nothing of the last game's counts and scores is left, what
// belongs to the run stays. zarn17 does the same, so the programs agree.
TEST(Zarn16Game, NewStartsAFreshGame) {
    using namespace zarn;
    zarn_test::reset_program_state();
    WorkDir dir(Books::both, nullptr);
    const fs::path saved = fs::current_path();
    fs::current_path(dir.path());
    xboard_mode = 1;
    resigncounter = 3;
    fiftymoverule = moveswithoutcapture = 60;
    extension = 7;
    outbookcounter = OUT_OF_BOOK_NOTICE_WRITTEN;
    lastscore = scorebest = -3000;
    maxdepth = 6;
    max_time = 1234;
    zarn_test::output_of([] { cmd_new("new"); });
    fs::current_path(saved);
    EXPECT_EQ(resigncounter, 0);
    EXPECT_EQ(fiftymoverule, 0);
    EXPECT_EQ(moveswithoutcapture, 0);
    EXPECT_EQ(extension, 0);
    EXPECT_EQ(outbookcounter, OUT_OF_BOOK_NOTICE_DUE);
    EXPECT_EQ(lastscore, 0);
    EXPECT_EQ(scorebest, 0);
    EXPECT_EQ(maxdepth, 6);
    EXPECT_EQ(max_time, 1234);
    EXPECT_EQ(xboard_mode, 1);
}

// The clock commands seen from inside: the budget they leave in max_time.
class Zarn16Clock : public zarn_test::ZarnTest {
   protected:
    void SetUp() override { ZarnTest::SetUp(); }
    zarn_test::CapturedOutput quiet{zarn_test::CapturedOutput::DISCARD};
};

// `st` and `level` at the console (an interface's meanings: tests/console/clock_test.cpp),
// `time` from an interface.
TEST_F(Zarn16Clock, PlainBudgets) {
    using namespace zarn;
    xboard_mode = 0;
    cmd_st("st 5");
    EXPECT_EQ(max_time, 18000);
    EXPECT_EQ(maxdepth, 32);
    cmd_level("level 40 5 0");
    EXPECT_EQ(max_time, 144000);
    xboard_mode = 1;
    ply = 38;  // move 20
    cmd_time("time 30000");
    EXPECT_EQ(max_time, 3600);
    cmd_set_depth("sd 3");
    EXPECT_EQ(max_time, 33554432);
    EXPECT_EQ(maxdepth, 3);
    // Without a number nothing changes.
    const struct {
        const char* line;
        void (*handler)(const char*);
    } missing[] = {{"time", cmd_time},     {"time abc", cmd_time}, {"st", cmd_st},
                   {"st x", cmd_st},       {"level", cmd_level},   {"sd", cmd_set_depth},
                   {"sd ?", cmd_set_depth}};
    for (const auto& c : missing) {
        maxdepth = 7;
        c.handler(c.line);
        EXPECT_EQ(max_time, 33554432) << c.line;
        EXPECT_EQ(maxdepth, 7) << c.line;
    }
    xboard_mode = 0;
    cmd_time("time 30000");
    EXPECT_EQ(max_time, 33554432);
}

TEST_F(Zarn16Clock, AggressiveBudgetsAtFavouredMoveNumbers) {
    using namespace zarn;
    settings.aggressive_on = 1;
    struct {
        int move_number;
        int time_budget;  // for 30000 centiseconds
        int st_budget;    // for 5 seconds
    } cases[] = {{1, 8000, 25500},  {10, 8000, 25500}, {18, 8000, 25500}, {19, 3600, 18000},
                 {34, 3600, 18000}, {35, 8000, 25500}, {58, 8000, 25500}, {59, 3600, 18000},
                 {79, 3600, 18000}, {80, 8000, 25500}, {98, 8000, 25500}, {99, 3600, 18000}};
    for (const auto& c : cases) {
        ply = 2 * (c.move_number - 1) + 1;
        cmd_time("time 30000");
        EXPECT_EQ(max_time, c.time_budget) << c.move_number;
        xboard_mode = 0;
        cmd_st("st 5");
        xboard_mode = 1;
        EXPECT_EQ(max_time, c.st_budget) << c.move_number;
    }
}

TEST_F(Zarn16Clock, BudgetsStayWithinTheClockRange) {
    using namespace zarn;
    cmd_st("st 33554432");
    EXPECT_EQ(max_time, 2147483647);
    cmd_st("st -5");
    EXPECT_EQ(max_time, 0);
    cmd_level("level 1000000");
    EXPECT_EQ(max_time, 2147483647);
}

}  // namespace
