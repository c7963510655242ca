// Self-play on a fast clock, refereed as xboard does it: before each move the engine to move
// gets `time` and `otim` in centiseconds, then the other engine's move (or `go`). The referee
// keeps both clocks from the moment it sends `time` to the moment the move arrives, and no
// move may come later than the time left on the mover's clock. A series plays games until
// each side has made 40 moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>

#include "tools/dialogue.h"

namespace {

struct Control {
    const char* level;  // as xboard sends it
    int base_ms;
    int increment_ms;
    int moves_per_control;  // 0: the whole game
};

struct Series {
    const char* program;
    Control control;
};

std::string name_of(const ::testing::TestParamInfo<Series>& info) {
    return std::string(info.param.program) +
           (info.param.control.moves_per_control ? "_40_moves_in_5s" : "_1s_plus_10ms");
}

class SelfPlay : public ::testing::TestWithParam<Series> {};

TEST_P(SelfPlay, NoMoveComesAfterTheFlag) {
    const Series& series = GetParam();
    const Control& c = series.control;
    const std::string program = std::string(ZARN_BINARY_DIR "/") + series.program;
    const std::regex announced(R"(\d+\. \.\.\. ([a-h][1-8][a-h][1-8](=[QRBN])?))");
    const std::regex refused(R"((Illegal move|Error).*)");
    using clock = std::chrono::steady_clock;

    int moves_made[2] = {0, 0};
    double slowest_share = 0;  // of the time left, by any move
    for (int game = 0; game < 6 && (moves_made[0] < 40 || moves_made[1] < 40); game++) {
        zarn_tools::Dialogue engine[2] = {{program, ZARN_BINARY_DIR}, {program, ZARN_BINARY_DIR}};
        for (auto& e : engine) {
            ASSERT_TRUE(e.started());
            for (const char* line : {"xboard", "protover 2", "new", "post", "easy"}) e.send(line);
            e.send(c.level);
        }
        engine[0].send("force");  // White's engine waits for `go`
        int left[2] = {c.base_ms, c.base_ms};
        int in_game[2] = {0, 0};
        std::string last_move;
        bool over = false;
        for (int side = 0; !over && (moves_made[0] < 40 || moves_made[1] < 40); side ^= 1) {
            zarn_tools::Dialogue& mover = engine[side];
            const auto sent = clock::now();
            mover.send("time " + std::to_string(left[side] / 10));
            mover.send("otim " + std::to_string(left[side ^ 1] / 10));
            mover.send(last_move.empty() ? "go" : last_move);
            // The move, or the end of the game; a line that refuses the last move fails.
            std::string move;
            for (;;) {
                auto line = mover.next_line(left[side] + 3000);
                ASSERT_TRUE(line) << series.program << " sent no move within its time";
                std::smatch m;
                ASSERT_FALSE(std::regex_match(*line, refused)) << *line << " for " << last_move;
                if (std::regex_match(*line, m, announced)) {
                    move = m[1];
                    break;
                }
                if (line->rfind("game over", 0) == 0 || *line == "resign" ||
                    line->find("{Draw") != std::string::npos) {
                    over = true;
                    break;
                }
            }
            if (over) break;
            const int used = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - sent).count());
            EXPECT_LT(used, left[side]) << series.program << " lost on time at move "
                                        << in_game[side] + 1 << " of game " << game + 1;
            if (used >= left[side]) return;
            slowest_share = std::max(slowest_share, static_cast<double>(used) / left[side]);
            left[side] += c.increment_ms - used;
            in_game[side]++;
            moves_made[side]++;
            if (c.moves_per_control && in_game[side] % c.moves_per_control == 0)
                left[side] += c.base_ms;
            last_move = move;
            // The promotion as xboard writes it, without the sign.
            if (last_move.size() == 6) last_move.erase(4, 1);
            for (char& ch : last_move) ch = static_cast<char>(std::tolower(ch));
        }
        for (auto& e : engine) e.send("quit");
    }
    EXPECT_GE(moves_made[0], 40);
    EXPECT_GE(moves_made[1], 40);
    std::printf("slowest move: %.0f%% of the time left\n", slowest_share * 100);
}

constexpr Control fischer{"level 0 0:01 0.01", 1000, 10, 0};
constexpr Control classical{"level 40 0:05 0", 5000, 0, 40};

INSTANTIATE_TEST_SUITE_P(Clocks, SelfPlay,
                         ::testing::Values(Series{"zarn17", fischer}, Series{"zarn17", classical},
                                           Series{"zarn16", fischer}, Series{"zarn16", classical}),
                         name_of);

}  // namespace
