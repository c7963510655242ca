// The line reader: newline and carriage-return handling, overlong lines, end of input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "notation/readline.h"
#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

#define Readline EDITION_SUITE(Readline)

struct ReadlineCase {
    std::string input;
    int size;
    std::vector<std::pair<std::string, bool>> lines;  // successive lines, cut or not, before -1
};

TEST(Readline, LinesFromAStream) {
    const ReadlineCase cases[] = {
        {"e2e4\n", 64, {{"e2e4", false}}},
        {"new\nlevel 40 5 0\n\n", 64, {{"new", false}, {"level 40 5 0", false}, {"", false}}},
        {"usermove e2e4\r\n", 64, {{"usermove e2e4", false}}},  // a CR before the newline goes
        {"a\rb\n", 64, {{"a\rb", false}}},                      // any other CR stays
        {"a\r\r\n", 64, {{"a\r", false}}},
        {"abcdefgh\nxy\n", 4, {{"abc", true}, {"xy", false}}},  // the rest is dropped
        {"abc\n", 4, {{"abc", false}}},
        {"abc\r\n", 4, {{"abc", false}}},
        {"abc\rx\n", 4, {{"abc", true}}},
        {"", 64, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        std::string text = c.input;
        FILE* in = fmemopen(text.data(), text.size(), "r");
        if (text.empty()) in = std::tmpfile();
        ASSERT_NE(in, nullptr);
        std::vector<char> buffer(c.size + 8, '#');
        for (const auto& [expected, expected_cut] : c.lines) {
            bool cut = !expected_cut;
            int n = zarn::readline(buffer.data(), c.size, in, &cut);
            ASSERT_EQ(n, static_cast<int>(expected.size()));
            EXPECT_EQ(std::string(buffer.data()), expected);
            EXPECT_EQ(cut, expected_cut) << expected;
        }
        EXPECT_EQ(zarn::readline(buffer.data(), c.size, in), -1);
        std::fclose(in);
    }
}

}  // namespace
}  // namespace zarn_test
