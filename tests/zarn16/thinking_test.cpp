// What zarn16's root search writes, in-process: the thinking lines and the time-out ending in
// the console's and an interface's form, and the game left as it was after printing them.
#include "tests/zarn16/search_fixture.h"

using namespace zarn;
using namespace zarn16_search;
using zarn_test::output_of;

namespace {

// --- output formats ---

// The time-out ending: header, the speed line when show_nodes_per_sec is 1, the move in the
// notation that san_on chooses, a newline.
TEST_F(Zarn16Search, TimeOutEndingFormat) {
    struct Case {
        int show_nodes_per_sec, san_on;
        const std::string& move;
    } cases[] = {{1, 0, COORD}, {0, 0, COORD}, {2, 0, COORD}, {1, 1, SAN}, {0, 1, SAN}};
    settings.resign_on = 0;
    for (const Case& c : cases) {
        settings.show_nodes_per_sec = c.show_nodes_per_sec;
        settings.san_on = c.san_on;
        position(SILENT_LOST);
        Move m;
        const std::string out = searched(maxdepth, &m);
        const std::regex form("^" + HEADER + (c.show_nodes_per_sec == 1 ? NPS : "") + c.move +
                              "\n$");
        EXPECT_TRUE(std::regex_match(out, form)) << out;
        EXPECT_EQ(after_header(out), printed(m) + "\n");
    }
}

// One iteration ending by depth: one thinking line with the chosen move in either notation.
TEST_F(Zarn16Search, ThinkingLineFormat) {
    max_time = AMPLE_TIME;
    for (int san : {0, 1}) {
        settings.san_on = san;
        position(SILENT_LOST);
        Move m;
        const std::string out = searched(1, &m);
        std::smatch match;
        ASSERT_TRUE(
            std::regex_match(out, match, std::regex(HEADER + "(" + (san ? SAN : COORD) + ") \n")))
            << out;
        EXPECT_EQ(match[1], "1");
        EXPECT_EQ(match[2], printed(m));
    }
}

// An interface reads ply, score in centipawns, time in centiseconds, nodes and the line, on a
// line of its own; the line that ends a search by time is whole too, and every line names
// first the move its iteration chose.
TEST_F(Zarn16Search, ThinkingLinesForAnInterface) {
    const std::regex line("^(\\d+) (-?\\d+) (\\d+) (\\d+) (" + COORD + ") (?:\\S+ )*$");
    settings.san_on = 0;
    max_time = AMPLE_TIME;
    position(SILENT_LOST);
    Move m;
    std::string out = searched(1, &m, 1);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(out, match,
                                 std::regex("(\\d+) (-?\\d+) (\\d+) (\\d+) (" + COORD + ") \n")))
        << out;
    EXPECT_EQ(std::stoi(match[2]), lastscore);
    EXPECT_EQ(match[5], printed(m));

    max_time = 40;
    position(INITIAL_FEN);
    out = searched(maxdepth, &m, 1);
    std::istringstream text(out);
    int thinking = 0;
    std::string first_of_last, last;
    for (std::string l; std::getline(text, l);) {
        if (l.empty()) continue;
        last = l;
        if (!std::isdigit(static_cast<unsigned char>(l[0]))) continue;
        ASSERT_TRUE(std::regex_match(l, match, line)) << l;
        EXPECT_EQ(std::stoi(match[1]), ++thinking) << out;
        first_of_last = match[5];
    }
    EXPECT_GE(thinking, 2) << out;
    EXPECT_EQ(first_of_last, printed(m));
    EXPECT_EQ(last, printed(m));  // the move that ends a search by time
}

// A search stopped by a short budget: thinking lines for depths 1, 2, ... whose principal
// variations grow beyond one move, then the time-out ending for the next depth.
TEST_F(Zarn16Search, ThinkingLinesUntilTheTimeRunsOut) {
    max_time = 40;
    for (int san : {0, 1}) {
        settings.san_on = san;
        const std::string& move = san ? SAN : COORD;
        position(INITIAL_FEN);
        const std::string out = searched(maxdepth);
        const std::string line = HEADER + "(?:" + move + " )+\n";
        EXPECT_TRUE(
            std::regex_match(out, std::regex("(?:" + line + ")+" + HEADER + NPS + move + "\n")))
            << out;
        std::vector<int> depths;
        const std::regex header(HEADER);
        for (std::sregex_iterator it(out.begin(), out.end(), header), end; it != end; ++it)
            depths.push_back(std::stoi((*it)[1]));
        ASSERT_GE(depths.size(), 3u) << out;
        for (size_t i = 0; i < depths.size(); i++) EXPECT_EQ(depths[i], static_cast<int>(i) + 1);
        EXPECT_TRUE(std::regex_search(out, std::regex(HEADER + "(?:" + move + " ){2,}\n"))) << out;
    }
}

// The principal variations are played out for printing and taken back: after the search
// the board, ply, the undo stack, the keys and the move stack are as they were.
TEST_F(Zarn16Search, SearchLeavesTheGameAsItWas) {
    for (int timed : {0, 1}) {
        max_time = timed ? 40 : 0;
        settings.san_on = 1;
        ASSERT_TRUE(set_up_position(INITIAL_FEN));
        for (const char* text : {"e4", "e5", "Nf3"}) {
            int used;
            const Move m = parse_move(text, &used);
            ASSERT_NE(m, NO_MOVE) << text;
            make_move(m);
            refresh_position_key();
        }
        uint8_t board_before[BOARD_SIZE];
        std::memcpy(board_before, board, sizeof board);
        const int ply_before = ply, undo_before = undo_sp;
        const std::vector<uint8_t> undo(undo_stack, undo_stack + undo_sp);
        const std::vector<Key> keys(hash_stack, hash_stack + ply + 1);

        const std::string out = searched(maxdepth);
        EXPECT_NE(out.find(" Nodes/sec\n"), std::string::npos);
        EXPECT_EQ(std::memcmp(board_before, board, sizeof board), 0);
        EXPECT_EQ(ply, ply_before);
        EXPECT_EQ(undo_sp, undo_before);
        EXPECT_EQ(std::vector<uint8_t>(undo_stack, undo_stack + undo_sp), undo);
        EXPECT_EQ(std::vector<Key>(hash_stack, hash_stack + ply + 1), keys);
        EXPECT_EQ(move_sp, 0);
    }
}

}  // namespace
