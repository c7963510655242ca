// Transcripts: each transcripts/NAME.in is fed to zarn17, started in a folder without books,
// and what it writes must equal transcripts/NAME.out exactly, with exit status 0.
#include <gtest/gtest.h>

#include <string>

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
    auto run = zarn_test::run_program(zarn17, input, zarn_test::make_temp_dir());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected);
}

INSTANTIATE_TEST_SUITE_P(Zarn17, Transcript,
                         ::testing::Values("quit", "quit_with_words", "end_of_input", "help",
                                           "unknown_words", "long_line", "crlf", "fen", "moves",
                                           "ls", "xboard", "game_control", "game_over"));

}  // namespace
