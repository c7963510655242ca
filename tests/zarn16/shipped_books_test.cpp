// The two book files that ship with zarn16. The loader stops a line silently at its first
// text that is no legal, unambiguous move, cuts overlong lines and skips a last line without
// a newline, so every flaw in these files would only show as a thinner book.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/makemove.h"
#include "core/position.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "notation/readline.h"
#include "tests/support/fixture.h"
#include "tests/support/program_state.h"

using namespace zarn;

namespace {

constexpr size_t LONGEST_LINE = 1022;  // the reader keeps 1023 characters of a line
constexpr int FEWEST_MOVES = 8, MOST_MOVES = 24;

class Zarn16ShippedBooks : public zarn_test::ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        ASSERT_TRUE(set_up_position(INITIAL_FEN));
    }

    // Replays every line of the file from the initial position and returns the line count.
    static int replay(const char* name) {
        const std::string path = std::string(ZARN_SOURCE_DIR) + "/data/zarn16/" + name;
        std::ifstream whole(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(whole), {}};
        EXPECT_TRUE(!text.empty() && text.back() == '\n') << name << " must end with a newline";

        uint8_t initial[BOARD_SIZE];
        std::memcpy(initial, board, sizeof initial);
        const int initial_undo_sp = undo_sp;

        FILE* file = std::fopen(path.c_str(), "r");
        EXPECT_NE(file, nullptr) << path;
        if (!file) return 0;
        static char line[4096];
        int number = 0;
        bool cut = false;
        while (readline(line, sizeof line, file, &cut) >= 0) {
            number++;
            const std::string where = std::string(name) + ":" + std::to_string(number);
            EXPECT_FALSE(cut) << where;
            EXPECT_LE(std::strlen(line), LONGEST_LINE) << where;
            std::istringstream tokens(line);
            int played = 0;
            for (std::string token; tokens >> token; played++) {
                int used = 0;
                const Move m = parse_move(token.c_str(), &used);
                EXPECT_NE(m, NO_MOVE) << where << " " << token;
                EXPECT_EQ(used, static_cast<int>(token.size())) << where << " " << token;
                if (m == NO_MOVE) break;
                make_move(m);
            }
            EXPECT_GE(played, FEWEST_MOVES) << where;
            EXPECT_LE(played, MOST_MOVES) << where;
            for (int i = 0; i < played; i++) take_back_move();
            EXPECT_EQ(ply, 0) << where;
            EXPECT_EQ(undo_sp, initial_undo_sp) << where;
            EXPECT_EQ(std::memcmp(board, initial, sizeof initial), 0) << where;
        }
        std::fclose(file);
        return number;
    }
};

TEST_F(Zarn16ShippedBooks, BigBookReplaysCleanly) { EXPECT_GE(replay("big.bk"), 1000); }

TEST_F(Zarn16ShippedBooks, TournamentBookReplaysCleanly) { EXPECT_GT(replay("tournament.bk"), 0); }

}  // namespace
