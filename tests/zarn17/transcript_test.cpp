// Transcripts: each transcripts/NAME.in is fed to zarn17, started in a folder without books
// (or, for the names that begin with "books", in book_fixture/ with its two small books:
// white "d4 d5 c4", black "e4 e5 Nf3 Nc6" and "c4 e5"), and what it writes must
// equal transcripts/NAME.out exactly, with exit status 0.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/run_program.h"

namespace {

const std::string zarn17 = ZARN_BINARY_DIR "/zarn17";
const std::string fixtures = ZARN_SOURCE_DIR "/tests/zarn17/transcripts/";

class Transcript : public ::testing::TestWithParam<const char*> {};

TEST_P(Transcript, OutputMatches) {
    const std::string name = GetParam();
    const std::string input = zarn_test::read_file(fixtures + name + ".in");
    const std::string expected = zarn_test::read_file(fixtures + name + ".out");
    ASSERT_FALSE(expected.empty()) << name;
    const std::string dir = name.rfind("books", 0) == 0 ? ZARN_SOURCE_DIR
                                "/tests/zarn17/book_fixture"
                                                        : zarn_test::make_temp_dir();
    auto run = zarn_test::run_program(zarn17, input, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected);
}

INSTANTIATE_TEST_SUITE_P(Zarn17, Transcript,
                         ::testing::Values("quit", "quit_with_words", "end_of_input", "help",
                                           "unknown_words", "long_line", "crlf", "fen", "moves",
                                           "ls", "xboard", "game_control", "game_over", "books",
                                           "notations", "computer_ends_game", "books_xboard_white",
                                           "books_xboard_black", "books_after_moves",
                                           "books_two_games", "books_two_games_xboard",
                                           "xboard_refusals", "protocol_words"));

}  // namespace

namespace {

// Searches mix in a clock-seeded term, so these runs check the shape of what is written.
const std::regex thinking_line(R"((\d+) [+-]\d+\.\d\d \d+ -?\d+ (\S+ )+)");

TEST(Zarn17Play, GoFromTheInitialPositionAnnouncesMoveOne) {
    auto run = zarn_test::run_program(zarn17, "sd 3\ngo\nquit\n", zarn_test::make_temp_dir());
    EXPECT_EQ(run.status, 0);
    const std::string& out = run.output;
    size_t notice = out.find("\nout of book\n");
    ASSERT_NE(notice, std::string::npos) << out;
    std::istringstream lines(out.substr(notice + 13));
    std::string line;
    for (int depth = 1; depth <= 3; depth++) {
        ASSERT_TRUE(std::getline(lines, line));
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, thinking_line)) << line;
        EXPECT_EQ(std::stoi(m[1]), depth);
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(1\. \.\.\. [a-h][1-8][a-h][1-8])"))) << line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "phase = opening game");
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "8  r n b q k b n r");
    EXPECT_NE(out.find("1. Black to move. KQkq \nzarn> "), std::string::npos);
}

TEST(Zarn17Play, BothPlaysToTheEndOfTheGame) {
    auto run = zarn_test::run_program(zarn17, "sd 1\nboth\nquit\n", zarn_test::make_temp_dir());
    EXPECT_EQ(run.status, 0);
    const std::string& out = run.output;
    size_t over = out.find("game over: ");
    ASSERT_NE(over, std::string::npos);
    std::string result = out.substr(over + 11, out.find('\n', over) - over - 11);
    EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << result;
    // Moves are announced for both sides in turn, White's first.
    EXPECT_NE(out.find("\n1. ... "), std::string::npos);
    EXPECT_NE(out.find("\n1. ... ", out.find("\n1. ... ") + 1), std::string::npos);
    // The game ends with a mate or a draw, at the latest after 1000 plies.
    EXPECT_EQ(out.find("\n501. ... "), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 6), "zarn> ");
}

// Two games in one run, at the console and under xboard: the computer loses the first in
// an end game, resigning, and `new` leaves nothing of it to the second, whose first book
// move is judged as the first of a run is (the opening phase, no word of resigning).
TEST(Zarn17Play, ALostGameLeavesNothingToTheNext) {
    // Black: a lone king against two queens and a rook. The person's king walks along the
    // first rank, so that no position comes twice and every search of Black's scores low.
    const std::string lost = "8/8/8/8/2k5/8/5RQQ/7K b - -\n";
    const std::string walk = "Kg1\nKf1\nKe1\nKd1\nKc1\nKb1\nKa1\n";
    for (const std::string& start : {"fen " + lost, "xboard\nprotover 2\nsetboard " + lost}) {
        const bool xboard = start.rfind("xboard", 0) == 0;
        const std::string input = "sd 2\nforce\n" + start + "go\n" + walk +
                                  (xboard ? "result 1-0 {Black resigns}\n" : "") + "new\ne2e4\n";
        auto run =
            zarn_test::run_program(zarn17, input, ZARN_SOURCE_DIR "/tests/zarn17/book_fixture");
        EXPECT_EQ(run.status, 0);
        const std::string& out = run.output;
        // The first game: eight moves of Black's, the resignation after the third low score,
        // the end game from move 8 on.
        const size_t second = out.rfind("black book\n");
        ASSERT_NE(second, std::string::npos) << out;
        const std::string first_game = out.substr(0, second), second_game = out.substr(second);
        EXPECT_NE(first_game.find("ZARN thinking about resigning\nZARN resigns\nresign\n"),
                  std::string::npos)
            << first_game;
        EXPECT_NE(first_game.find("\n8. ... "), std::string::npos) << first_game;
        EXPECT_NE(first_game.find("phase = end game\n"), std::string::npos) << first_game;
        // The second: the book's reply in the opening phase, and nothing about resigning.
        EXPECT_NE(
            second_game.find("\nopening book move (1)e7e5\n1. ... e7e5\nphase = opening game\n\n"),
            std::string::npos)
            << second_game;
        EXPECT_EQ(second_game.find("resign"), std::string::npos) << second_game;
        EXPECT_EQ(second_game.find("RESIGN"), std::string::npos) << second_game;
    }
}

TEST(Zarn17Play, ReadErrorsThatKeepComingEndTheInput) {
    // Standard input is a directory: every read fails.
    std::string command = "cd /tmp && '" + zarn17 + "' < /tmp";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(out.find("zarn> error: Is a directory\n"), std::string::npos) << out;
}

}  // namespace

namespace {

TEST(Zarn17Play, InterruptsAreIgnored) {
    int to_child[2], from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    const std::string dir = zarn_test::make_temp_dir();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        close(to_child[1]);
        close(from_child[0]);
        if (chdir(dir.c_str()) != 0) _exit(3);
        execl(zarn17.c_str(), "zarn17", static_cast<char*>(nullptr));
        _exit(3);
    }
    close(to_child[0]);
    close(from_child[1]);
    // Wait for the first prompt, interrupt, then ask for the board.
    std::string out;
    char buffer[4096];
    while (out.find("zarn> ") == std::string::npos) {
        ssize_t n = read(from_child[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        out.append(buffer, static_cast<size_t>(n));
    }
    ASSERT_EQ(kill(pid, SIGINT), 0);
    const char script[] = "bd\nquit\n";
    ASSERT_EQ(write(to_child[1], script, sizeof script - 1),
              static_cast<ssize_t>(sizeof script - 1));
    close(to_child[1]);
    for (ssize_t n; (n = read(from_child[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(from_child[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(out.find("zarn> 8  r n b q k b n r\n"), std::string::npos) << out;
}

}  // namespace
