// Search and root search of zarn16, in-process: the depth rule of search, the checkmate's
// extension, the endings by depth and by time with resignation, draw offers and the forced
// draw, and the output formats.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "core/tt.h"
#include "tests/support/fixture.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "zarn16/search/eval.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"

using namespace zarn;
using zarn_test::output_of;
using zarn_test::reset_program_state;

namespace {

// Black is over forty pawns up. Both kings are boxed in by their own men, no black pawn stands
// on its home rank, no white pawn is blocked, and no capture is possible before or after any
// white move, so neither the root's move list nor the capture searches of the first iteration
// add to `extension`: root_search(1) ends by its depth after one iteration.
constexpr const char* SILENT_LOST = "6rk/4qqrr/3ppppp/8/8/8/PP6/KR6 w - -";

// One move in either notation of the thinking line.
const std::string COORD = "[a-h][1-8][a-h][1-8](?:=[QRBN])?";
const std::string SAN =
    "(?:O-O(?:-O)?|[KQRBN][a-h]?[1-8]?x?[a-h][1-8]|[a-h](?:x[a-h])?[1-8](?:=[QRBN])?)[+#]?";
// The header of every line the root search writes: depth, score, milliseconds, nodes.
const std::string HEADER = R"(\n(\d+) [+-]\d+\.\d\d \d+ -?\d+ )";
const std::string NPS = R"(\nzarn \d+\.000 Nodes/sec\n)";

const std::string DRAW_OFFER =
    "I (zarn) think this game is going nowhere\nI (zarn) offer my opponent a draw\n"
    "offer draw\n";
const std::string FORCED_DRAW =
    "zarn adjudicates\ngame is a draw \nmove limit for draw reached\n"
    "1/2-1/2 {Draw forced by zarn.ini}\n";

// Far more than one iteration needs in the positions below, far less than a search that
// missed its depth limit would run on: it would end by time with the speed line.
constexpr int AMPLE_TIME = 1000;

class Zarn16Search : public zarn_test::ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        clear_search_tables();
        rnd_seed = 4711;
        max_time = 0;  // a search ends after its first iteration, by time
    }
    // Sets up a position, optionally moved to another ply of the game with the same side to
    // move, and prepares it for a direct call of search or qsearch as the root search does.
    static void position(const char* fen, int at_ply = -1) {
        ASSERT_TRUE(set_up_position(fen));
        if (at_ply >= 0) {
            ASSERT_EQ(at_ply & 1, ply & 1);
            ply = at_ply;
            board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(at_ply);
            reset_stacks();
        }
        init_piece_square();
        refresh_position_key();
    }
    // A search for a computer move: tables cleared, output captured, the thinking lines in
    // their console form unless `interface` asks for the xboard form.
    static std::string searched(int depth, Move* chosen = nullptr, int interface = 0) {
        clear_search_tables();
        const int mode = xboard_mode;
        xboard_mode = interface;
        std::string out = output_of([&] {
            Move m = root_search(depth);
            if (chosen) *chosen = m;
        });
        xboard_mode = mode;
        return out;
    }
    static std::string printed(Move m) {
        const int without_capture = moveswithoutcapture, fifty = fiftymoverule;
        const std::string out = output_of([&] { print_move_by_setting(m); });
        moveswithoutcapture = without_capture;  // the SAN printer counts the move
        fiftymoverule = fifty;
        return out;
    }
    // The output of a time-out ending after its header and its nodes-per-second line.
    static std::string after_header(const std::string& out) {
        std::smatch m;
        if (!std::regex_search(out, m, std::regex("^" + HEADER + "(?:" + NPS + ")?")))
            return "no header in: " + out;
        return m.suffix();
    }
    // Entries written since the table was cleared (every search node stores depth >= 1).
    static int stored_entries() {
        int n = 0;
        for (uint32_t i = 0; i < TT_ENTRIES; i++) n += tt_read(i).depth != 0;
        return n;
    }
};

// --- search ---

// A node of depth 3 leaves its children to qsearch, which stores nothing; in check its
// children keep depth 3 and are search nodes that store their result.
TEST_F(Zarn16Search, DepthThreeNodeSearchesChildrenOnlyInCheck) {
    struct Case {
        const char* fen;
        bool in_check;
        int children;
    } cases[] = {
        {"4k3/8/8/8/8/8/4r3/6K1 w - -", false, 2},  // Kf1, Kh1
        {"4k3/8/8/8/8/8/8/4r1K1 w - -", true, 3},   // Kf2, Kg2, Kh2, none of them a check
    };
    for (const Case& c : cases) {
        position(c.fen);
        clear_search_tables();
        search(3, -INFINITE_SCORE, INFINITE_SCORE);
        EXPECT_EQ(tt_entry(hash_stack[ply]).depth, 3) << c.fen;
        EXPECT_EQ(stored_entries(), 1 + (c.in_check ? c.children : 0)) << c.fen;

        int legal = 0;
        const int mark = move_sp;
        compute_attacks();
        generate_moves(ALL_MOVES);
        for (int i = mark; i < move_sp; i++) {
            const Move m = move_stack[i].move;
            if (!is_legal(m)) continue;
            legal++;
            make_move(m);
            refresh_position_key();
            const TTEntry child = tt_entry(hash_stack[ply]);
            if (c.in_check) {
                EXPECT_EQ(child.lock, static_cast<uint16_t>(hash_stack[ply])) << c.fen;
                EXPECT_EQ(child.depth, 3) << c.fen;
            } else {
                EXPECT_EQ(child.depth, 0) << c.fen;
            }
            take_back_move();
        }
        move_sp = mark;
        EXPECT_EQ(legal, c.children) << c.fen;
    }
}

// A node without a legal move: checkmate scores -30000 and adds 2 to `extension` on top of
// what generating and trying its moves adds; stalemate scores 0 and adds nothing more.
TEST_F(Zarn16Search, CheckmateAddsTwoToExtension) {
    struct Case {
        const char* fen;
        int score, bonus;
    } cases[] = {
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - -", -MATE_SCORE, 2},
        {"k7/8/1Q6/8/8/8/8/7K b - -", 0, 0},
    };
    for (const Case& c : cases) {
        position(c.fen);
        // The share of the generator and make_move, measured on the same moves.
        const int64_t before = extension;
        const int mark = move_sp;
        generate_moves(ALL_MOVES);
        for (int i = mark; i < move_sp; i++) {
            make_move(move_stack[i].move);
            take_back_move();
        }
        move_sp = mark;
        const int64_t share = extension - before;
        compute_attacks();

        const int64_t at_search = extension;
        EXPECT_EQ(search(3, -INFINITE_SCORE, INFINITE_SCORE), c.score) << c.fen;
        EXPECT_EQ(extension - at_search, share + c.bonus) << c.fen;
        EXPECT_EQ(move_sp, mark);
    }
}

// The draw offer of search: at drawlimitthreshold with draw_on 1 the node writes the three
// lines, scores 0, stores nothing and lowers the counter by 40.
TEST_F(Zarn16Search, DrawOfferInsideSearch) {
    struct Case {
        int draw_on, threshold, counter;
        bool offers;
    } cases[] = {
        {1, 160, 160, true}, {1, 160, 159, false}, {0, 160, 160, false}, {1, 10, 10, true}};
    for (const Case& c : cases) {
        settings.draw_on = c.draw_on;
        settings.drawlimitthreshold = c.threshold;
        moveswithoutcapture = c.counter;
        position(SILENT_LOST);
        clear_search_tables();
        nodes = 0;
        int v;
        const std::string out = output_of([&] { v = search(3, -INFINITE_SCORE, INFINITE_SCORE); });
        if (c.offers) {
            EXPECT_EQ(out, DRAW_OFFER);
            EXPECT_EQ(v, 0);
            EXPECT_EQ(nodes, 1u);
            EXPECT_EQ(stored_entries(), 0);
            EXPECT_EQ(moveswithoutcapture, c.counter - 40);
        } else {
            EXPECT_EQ(out, "") << c.counter;
            EXPECT_LT(v, -1500);
            EXPECT_EQ(moveswithoutcapture, c.counter);
        }
    }
}

// --- root search: endings without output ---

TEST_F(Zarn16Search, SingleOrNoLegalMoveEndsSilently) {
    struct Case {
        const char* fen;
        Move move;
        SearchEnd end;
    } cases[] = {
        {"7k/8/8/8/8/8/6q1/7K w - -", make_move_value(H1, make_square(6, 1)), SearchEnd::MOVE},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - -", NO_MOVE, SearchEnd::NO_LEGAL_MOVE},
    };
    max_time = AMPLE_TIME;
    for (const Case& c : cases) {
        ASSERT_TRUE(set_up_position(c.fen));
        Move m = 1;
        EXPECT_EQ(searched(32, &m), "") << c.fen;
        EXPECT_EQ(m, c.move) << c.fen;
        EXPECT_EQ(search_end, c.end) << c.fen;
        EXPECT_EQ(move_sp, 0);
    }
}

// No iteration runs when depth + extension is 0 or less once the root moves are generated.
TEST_F(Zarn16Search, NoIterationWhenDepthPlusExtensionIsNotPositive) {
    struct Case {
        int depth;
        int64_t extension;
    } cases[] = {{0, 0}, {-3, 0}, {3, -3}};
    max_time = AMPLE_TIME;
    for (const Case& c : cases) {
        ASSERT_TRUE(set_up_position(SILENT_LOST));
        extension = c.extension;
        Move m = 1;
        EXPECT_EQ(searched(c.depth, &m), "");
        EXPECT_EQ(m, NO_MOVE);
        EXPECT_EQ(nodes, 0u);
        EXPECT_EQ(search_end, SearchEnd::NO_LEGAL_MOVE);
        EXPECT_EQ(extension, c.extension);
    }
}

// A search that reaches depth + extension with time to spare writes its thinking lines and
// nothing else: no speed, no resignation although the score is far below the threshold and
// the fourth low score is due, no draw offer and no forced draw at move 600; `extension`
// keeps its value.
TEST_F(Zarn16Search, SearchEndingByDepthNeitherResignsNorOffersDraws) {
    max_time = AMPLE_TIME;
    position(SILENT_LOST, 1198);  // move 600
    resigncounter = 3;
    extension = 5;
    Move m;
    const std::string out = searched(-4, &m);
    EXPECT_TRUE(std::regex_match(out, std::regex(HEADER + COORD + " \n"))) << out;
    EXPECT_NE(m, NO_MOVE);
    EXPECT_EQ(search_end, SearchEnd::MOVE);
    EXPECT_LE(scorebest, settings.resignthreshold_end);
    EXPECT_EQ(resigncounter, 3);
    EXPECT_EQ(extension, 5);
}

// --- root search: the time-out ending ---

TEST_F(Zarn16Search, ResignsAfterFourLowScoresEndingByTime) {
    position(SILENT_LOST);
    const char* counting[] = {"score below resign threshold once\n",
                              "score below resign threshold twice\n",
                              "score below resign threshold three times\n"};
    for (int i = 0; i < 3; i++) {
        extension = 7;  // a search that runs out of time and plays on sets it to 0
        Move m;
        const std::string out = searched(maxdepth, &m);
        ASSERT_LE(scorebest, -1500);
        EXPECT_EQ(after_header(out), counting[i] + printed(m) + "\n");
        EXPECT_EQ(resigncounter, i + 1);
        EXPECT_EQ(search_end, SearchEnd::MOVE);
        EXPECT_EQ(extension, 0);
    }
    Move m = 1;
    const std::string out = searched(maxdepth, &m);
    EXPECT_EQ(after_header(out),
              "score below threshold four times\nzarn decides it's time to call it a day!\n"
              "zarn resigns\nresign\n");
    EXPECT_EQ(m, NO_MOVE);
    EXPECT_EQ(search_end, SearchEnd::RESIGNED);
    EXPECT_EQ(resigncounter, 4);
    // A counter of 4 or more stays as it is and says nothing.
    const std::string fifth = searched(maxdepth, &m);
    EXPECT_EQ(after_header(fifth), printed(m) + "\n");
    EXPECT_EQ(resigncounter, 4);
}

// A score one above the threshold (as -1499 against -1500) after two low scores writes the
// two reset lines and plays on; the next low score counts from one again.
TEST_F(Zarn16Search, ScoreAboveThresholdResetsTheCount) {
    position(SILENT_LOST);
    Move m;
    searched(maxdepth, &m);
    searched(maxdepth, &m);
    ASSERT_EQ(resigncounter, 2);
    settings.resignthreshold_openmid = scorebest - 1;
    std::string out = searched(maxdepth, &m);
    EXPECT_EQ(after_header(out),
              "\nzarn score above resign threshold\n\ncounter for resign "
              "reset to zero\n" +
                  printed(m) + "\n");
    EXPECT_EQ(resigncounter, 0);
    EXPECT_EQ(search_end, SearchEnd::MOVE);
    settings.resignthreshold_openmid = -1500;
    out = searched(maxdepth, &m);
    EXPECT_EQ(after_header(out), "score below resign threshold once\n" + printed(m) + "\n");
    EXPECT_EQ(resigncounter, 1);
}

// The threshold is resignthreshold_openmid before move ply / 2 = middle_endgame (30), then
// resignthreshold_end; a score equal to the threshold counts, one above does not.
TEST_F(Zarn16Search, ResignThresholdByPhaseAndAtEquality) {
    for (int at_ply : {58, 60}) {
        settings.resign_on = 0;
        position(SILENT_LOST, at_ply);
        searched(maxdepth);
        const int score = scorebest;
        settings.resign_on = 1;
        for (bool openmid_counts : {true, false}) {
            settings.resignthreshold_openmid = openmid_counts ? score : score - 1;
            settings.resignthreshold_end = openmid_counts ? score - 1 : score;
            resigncounter = 0;
            Move m;
            const std::string out = searched(maxdepth, &m);
            const bool counts = openmid_counts == (at_ply / 2 < settings.middle_endgame);
            EXPECT_EQ(after_header(out),
                      (counts ? "score below resign threshold once\n" : "") + printed(m) + "\n")
                << at_ply << " " << openmid_counts;
            EXPECT_EQ(resigncounter, counts ? 1 : 0);
        }
    }
}

TEST_F(Zarn16Search, NoResignationWhenResignIsOff) {
    settings.resign_on = 0;
    position(SILENT_LOST);
    for (int i = 0; i < 5; i++) {
        Move m;
        const std::string out = searched(maxdepth, &m);
        ASSERT_LE(scorebest, -1500);
        EXPECT_EQ(after_header(out), printed(m) + "\n");
        EXPECT_NE(m, NO_MOVE);
        EXPECT_EQ(resigncounter, 0);
    }
}

// The draw offer from move drawlimitthreshold (160) on, the forced draw at move
// drawforcethreshold (600); move number = ply / 2 + 1.
TEST_F(Zarn16Search, DrawOfferAndForcedDrawByMoveNumber) {
    struct Case {
        int ply, draw_on, drawmovelimit_on;
        bool offers, forced;
    } cases[] = {
        {316, 1, 1, false, false},   // move 159
        {318, 1, 1, true, false},    // move 160
        {1196, 1, 1, true, false},   // move 599
        {1198, 1, 1, true, true},    // move 600
        {1198, 0, 1, false, true},   // forced without draw_on
        {1198, 1, 0, false, false},  // neither without drawmovelimit_on
    };
    settings.resign_on = 0;
    for (const Case& c : cases) {
        settings.draw_on = c.draw_on;
        settings.drawmovelimit_on = c.drawmovelimit_on;
        position(SILENT_LOST, c.ply);
        Move m = 1;
        const std::string out = searched(maxdepth, &m);
        std::string expected = c.offers ? DRAW_OFFER : "";
        if (c.forced) {
            expected += FORCED_DRAW;
            EXPECT_EQ(m, NO_MOVE) << c.ply;
            EXPECT_EQ(search_end, SearchEnd::FORCED_DRAW) << c.ply;
        } else {
            expected += printed(m) + "\n";
            EXPECT_NE(m, NO_MOVE) << c.ply;
            EXPECT_EQ(search_end, SearchEnd::MOVE) << c.ply;
        }
        EXPECT_EQ(after_header(out), expected) << c.ply;
    }
}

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

namespace {

// Settings read at and beyond the ends of their ranges: every evaluation stays within
// EVAL_LIMIT and the search runs with them (the sanitizer build checks each sum for
// overflow). Crowded boards, where pawns and rooks carry the most terms, are evaluated; the
// search runs where few captures keep its tree small.
TEST_F(Zarn16Search, SearchAtTheEndsOfTheSettingsRanges) {
    struct Board {
        const char* fen;
        bool search;
    } boards[] = {
        {"k7/pppppppp/pppppppp/pppppppp/PPPPPPPP/PPPPPPPP/PPPPPPPP/K7 w - -", false},
        {"rrrrrrrk/rrrrrrrr/8/8/8/8/RRRRRRRR/KRRRRRRR w - -", false},
        {"7k/6pp/8/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQK w - -", false},
        {"k7/8/pppppppp/8/8/PPPPPPPP/8/RRRRRRRK w - -", false},
        {"r3k2r/pp3ppp/2n1bn2/2bpp3/3PP3/2N1BN2/PP3PPP/R3K2R w KQkq -", false},
        {INITIAL_FEN, true},
        {"r3k2r/ppp2ppp/2n5/8/8/5N2/PPP2PPP/R3K2R w KQkq -", true},
    };
    // Texts for the white material, the black material and the weights.
    struct Ends {
        const char *white, *black, *weight;
    } ends[] = {
        {"2147483647", "-2147483648", "-2147483648"},
        {"-2147483648", "2147483647", "2147483647"},
        {"300000000", "300000000", "300000000"},
        {"-5000", "-5000", "-1000"},
        {"5000", "-5000", "1000"},
    };
    settings.resign_on = 0;
    for (const Ends& e : ends) {
        output_of([&] {
            for (int i = 0; i < SETTING_COUNT; i++) {
                const std::string key = setting_names[i];
                if (key.rfind("white", 0) == 0) apply_setting(key.c_str(), e.white);
                if (key.rfind("black", 0) == 0) apply_setting(key.c_str(), e.black);
                if (key.rfind("penalty_", 0) == 0 || key.rfind("bonus_", 0) == 0)
                    apply_setting(key.c_str(), e.weight);
            }
        });
        for (const Board& b : boards)
            for (int at_ply : {0, 20, 70, 90}) {  // each phase of the game
                SCOPED_TRACE(std::string(e.white) + " " + b.fen + " " + std::to_string(at_ply));
                position(b.fen, at_ply);
                EXPECT_LE(std::abs(evaluate()), EVAL_LIMIT);
                if (!b.search) continue;
                clear_search_tables();
                int v = 0;
                Move chosen = NO_MOVE;
                output_of([&] {
                    v = search(3, -INFINITE_SCORE, INFINITE_SCORE);
                    max_time = 0;
                    chosen = root_search(2);
                });
                EXPECT_LE(std::abs(v), EVAL_LIMIT);
                EXPECT_TRUE(is_move_of_position(chosen));
                EXPECT_LE(std::abs(lastscore), EVAL_LIMIT);
            }
    }
}

// A draw limit of 0 or less would have every node offer a draw; it is read as 1, so a search
// without a capture to count offers once, at its end.
TEST_F(Zarn16Search, DrawLimitBelowOneOffersOnce) {
    for (const char* limit : {"0", "-2147483648"}) {
        output_of([&] { apply_setting("drawlimitthreshold", limit); });
        moveswithoutcapture = 0;
        position("r3k2r/pp3ppp/2n1bn2/2bpp3/3PP3/2N1BN2/PP3PPP/R3K2R w KQkq -");
        const std::string out = searched(maxdepth);
        size_t offers = 0;
        for (size_t at = out.find("offer draw\n"); at != std::string::npos;
             at = out.find("offer draw\n", at + 1))
            offers++;
        EXPECT_EQ(offers, 1u) << limit;
    }
}

}  // namespace
