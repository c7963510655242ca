// Evaluation, search and root search of zarn17, in-process, and how its search reads the
// transposition table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "search/tt.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "tests/support/search_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "zarn17/frontend/adjudicate.h"
#include "zarn17/search/eval.h"
#include "zarn17/search/search.h"

using namespace zarn;
using zarn_test::output_of;
using zarn_test::root_search_output;

namespace {

class Zarn17Search : public zarn_test::ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        rnd_seed = 4711;
        clear_search_tables();
    }
    // A position ready for evaluate: set up, attacks counted, key recorded, tables built.
    static void position(const char* fen) {
        ASSERT_TRUE(set_up_position(fen));
        compute_attacks();
        init_piece_square();
        compute_attacks();
        refresh_position_key();
    }
    // The pseudo-random term: key XOR seed, modulo 17, minus 8.
    static int noise() {
        uint64_t mixed = static_cast<uint64_t>(hash_stack[ply]) ^
                         static_cast<uint64_t>(static_cast<int64_t>(rnd_seed));
        return static_cast<int>(mixed % 17) - 8;
    }
    // evaluate() without its pseudo-random term, from White's point of view.
    static int white_score_without_noise() {
        int e = evaluate();
        return (ply & 1) ? -e - noise() : e - noise();
    }
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

// --- evaluation ---

TEST_F(Zarn17Search, InitialPositionScoresOnlyTheRandomTerm) {
    for (int32_t seed : {1, 4711, -99, 2147483647}) {
        rnd_seed = seed;
        position(INITIAL_FEN);
        EXPECT_EQ(evaluate(), noise());
        EXPECT_LE(std::abs(evaluate()), 8);
        position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
        EXPECT_EQ(evaluate(), -noise());
    }
}

// Worked by hand: kings g1/g8 (480 each with the castled bonus), rook a1 500 + 6 files from
// the black king, +20 on a file without pawns; White controls 21 weight, Black 5.
TEST_F(Zarn17Search, RookOnOpenFileWorkedExample) {
    position("6k1/8/8/8/8/8/8/R5K1 w - -");
    EXPECT_EQ(evaluate(), 542 + noise());
    position("6k1/8/8/8/8/8/8/R5K1 b - -");
    EXPECT_EQ(evaluate(), -(542 + noise()));
}

// Worked by hand: pawns a2 (88) and a3 (90) are doubled (-15 each) and isolated with no
// pawn on the neighbouring files, the outer one counting as empty (-45 each); control +2.
TEST_F(Zarn17Search, DoubledAndIsolatedPawnsWorkedExample) {
    position("6k1/8/8/8/8/P7/P7/6K1 w - -");
    EXPECT_EQ(white_score_without_noise(), 60);
}

// The worked example above with a pawn on the rook's file, worked by hand the same way:
// a black a7 pawn (-88, isolated +45, rook bonus 20 -> 10, control -3), or a white a2 pawn
// (+88, isolated -45, rook bonus 20 -> 0, control -9).
TEST_F(Zarn17Search, RookFileBonusDependsOnThePawnsOfTheFile) {
    struct Case {
        const char* fen;
        int score;
    } cases[] = {
        {"6k1/8/8/8/8/8/8/R5K1 w - -", 542},
        {"6k1/p7/8/8/8/8/8/R5K1 w - -", 486},
        {"6k1/8/8/8/8/8/P7/R5K1 w - -", 556},
    };
    for (const Case& c : cases) {
        position(c.fen);
        EXPECT_EQ(white_score_without_noise(), c.score) << c.fen;
    }
}

TEST_F(Zarn17Search, EndGameAddsTwentyFiveToPieces) {
    position(INITIAL_FEN);
    int32_t before[12][64];
    std::memcpy(before, piece_square, sizeof before);
    PHASE = END_GAME;
    init_piece_square();
    for (int p = 0; p < 12; p++)
        for (int s = 0; s < 64; s++) {
            int piece = p + 1;
            int kind = piece > 6 ? piece - 6 : piece;
            int expected = (kind == 1 || kind == 6) ? 0 : (piece <= 6 ? 25 : -25);
            EXPECT_EQ(piece_square[p][s] - before[p][s], expected) << p << " " << s;
        }
}

TEST_F(Zarn17Search, BishopPairNeedsTwoAgainstFewerThanTwo) {
    struct Case {
        int white, black, white_entry, black_entry;
    } cases[] = {{2, 0, 325, -300}, {2, 1, 325, -300}, {2, 2, 300, -300},
                 {1, 2, 300, -325}, {3, 0, 300, -300}, {1, 1, 300, -300}};
    position(INITIAL_FEN);
    for (const Case& c : cases) {
        white_bishopcount = c.white;
        black_bishopcount = c.black;
        init_piece_square();
        EXPECT_EQ(piece_square[W_BISHOP - 1][C1], c.white_entry);
        EXPECT_EQ(piece_square[B_BISHOP - 1][C8], c.black_entry);
    }
}

TEST_F(Zarn17Search, CastledKingBonusOnlyOnG1AndG8) {
    position(INITIAL_FEN);
    EXPECT_EQ(piece_square[W_KING - 1][G1], 400 - 20 + 100);
    EXPECT_EQ(piece_square[W_KING - 1][H1], 400 - 20);
    EXPECT_EQ(piece_square[B_KING - 1][G8], -400 + 20 - 100);
    EXPECT_EQ(piece_square[B_KING - 1][H8], -400 + 20);
}

TEST_F(Zarn17Search, PawnAdvanceCountsTwiceForTheMajoritySide) {
    // Black has no pawn on the b-file, so a white pawn there counts its advance twice
    // while White has more pawns and more material.
    position("4k3/p7/8/8/8/8/PP6/4K3 w - -");
    const Square b5 = make_square(1, 4);
    const Square a5_ = make_square(0, 4);
    int single = piece_square[W_PAWN - 1][b5];
    int a_file_single = piece_square[W_PAWN - 1][a5_];
    white_pawncount = 2;
    black_pawncount = 1;
    total_whitematerial_score = 2;
    total_blackmaterial_score = 1;
    init_piece_square();
    EXPECT_EQ(piece_square[W_PAWN - 1][b5] - single, 5);      // pawn_advance of b5
    EXPECT_EQ(piece_square[W_PAWN - 1][a5_], a_file_single);  // Black has an a-pawn
}

// --- transposition table ---

TEST_F(Zarn17Search, SearchReturnsAnExactTableScoreAtOnce) {
    position("4k3/8/8/8/8/8/8/RNBQK3 w - -");
    tt_store(hash_stack[ply], 3, 0, 1234, -32000, 32000);
    nodes = 0;
    int mark = move_sp;
    EXPECT_EQ(search(3, -32000, 32000), 1234);
    EXPECT_EQ(nodes, 1u);
    EXPECT_EQ(move_sp, mark);
}

// --- search ---

TEST_F(Zarn17Search, MateScores) {
    struct Case {
        const char* fen;
        int depth;
        int score;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", 2, 30000},  // Ra8#
        {"k7/8/2K5/8/8/8/8/7R w - -", 4, 29999},      // Kb6 Kb8 Rh8#
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(set_up_position(c.fen));
        tt_clear();
        Move m;
        root_search_output(c.depth, &m);
        EXPECT_EQ(lastscore, c.score) << c.fen;
    }
}

TEST_F(Zarn17Search, MatedAndStalematedNodes) {
    position("R5k1/5ppp/8/8/8/8/8/6K1 b - -");  // mated
    EXPECT_EQ(search(1, -32000, 32000), -30000);
    position("k7/8/1Q6/8/8/8/8/7K b - -");  // stalemated
    EXPECT_EQ(search(1, -32000, 32000), 0);
    position("k7/8/1Q6/8/8/8/8/7K b - -");
    EXPECT_EQ(qsearch(-32000, 32000), evaluate());
}

TEST_F(Zarn17Search, ThirdOccurrenceIsADraw) {
    position("4k1n1/8/8/8/8/8/8/3QK1N1 w - -");
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int round = 1; round <= 2; round++) {
        for (const char* text : shuffle) {
            int used;
            Move m = parse_move(text, &used);
            ASSERT_NE(m, NO_MOVE);
            make_move(m);
            refresh_position_key();
        }
        compute_attacks();
        init_piece_square();
        compute_attacks();
        int v = search(1, -32000, 32000);
        if (round == 1) {
            EXPECT_GT(v, 500);  // second occurrence: searched normally, a queen up
        } else {
            EXPECT_EQ(v, 0);
        }
    }
}

TEST_F(Zarn17Search, DrawOfferAfterLongRunWithoutCapture) {
    position(INITIAL_FEN);
    moveswithoutcapture = 160;
    int v;
    EXPECT_EQ(output_of([&] { v = search(2, -32000, 32000); }),
              "160 moves have been played without a\ncapture - draw offered\noffer draw\n");
    EXPECT_EQ(v, 0);
    EXPECT_EQ(moveswithoutcapture, 120);
}

TEST_F(Zarn17Search, CutOffsLeaveTheMoveStackAsFound) {
    const char* fens[] = {INITIAL_FEN,
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"};
    for (const char* fen : fens)
        for (int window : {1, 30, 300}) {
            position(fen);
            int mark = move_sp;
            search(3, -window, window);
            EXPECT_EQ(move_sp, mark);
            qsearch(-window, window);
            EXPECT_EQ(move_sp, mark);
        }
}

TEST_F(Zarn17Search, HistoryIsDividedBySixteenAbove511) {
    position("7k/8/8/8/8/8/6q1/7K w - -");  // Kxg2 is the only move; in check: depth 2
    const int only = history_index(make_move_value(H1, make_square(6, 1)));
    history[only] = 508;  // + 2 * 2 reaches 512
    history[100] = 511;
    search(1, -32000, 32000);
    EXPECT_EQ(history[only], 32u);
    EXPECT_EQ(history[100], 31u);
}

// A node in check gains a ply while 2 * depth >= ply; either way its children keep the
// node's depth, so with depth 1 they are still search nodes that store their result.
TEST_F(Zarn17Search, CheckExtension) {
    struct Case {
        int ply, stored_depth;
    } cases[] = {{1, 2}, {3, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(set_up_position("4k3/8/8/8/8/8/8/4R1K1 b - -"));
        ply = c.ply;
        board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(c.ply);
        reset_stacks();
        compute_attacks();
        init_piece_square();
        compute_attacks();
        tt_clear();
        search(1, -32000, 32000);
        const Key root_key = hash_stack[ply];
        EXPECT_EQ(tt_entry(root_key).depth, c.stored_depth) << c.ply;
        int used;
        Move reply = parse_move("Kd7", &used);
        ASSERT_NE(reply, NO_MOVE);
        make_move(reply);
        refresh_position_key();
        const TTEntry child = tt_entry(hash_stack[ply]);
        EXPECT_EQ(child.lock, static_cast<uint16_t>(hash_stack[ply])) << c.ply;
        EXPECT_EQ(child.depth, c.stored_depth) << c.ply;
        take_back_move();
    }
}

// --- root search ---

TEST_F(Zarn17Search, SingleLegalMoveIsPlayedSilently) {
    ASSERT_TRUE(set_up_position("7k/8/8/8/8/8/6q1/7K w - -"));
    Move m;
    EXPECT_EQ(root_search_output(6, &m), "");
    EXPECT_EQ(m, make_move_value(H1, make_square(6, 1)));
    EXPECT_EQ(move_sp, 0);
}

TEST_F(Zarn17Search, NoLegalMoveGivesZero) {
    ASSERT_TRUE(set_up_position("R5k1/5ppp/8/8/8/8/8/6K1 b - -"));
    Move m = 1;
    EXPECT_EQ(root_search_output(4, &m), "");
    EXPECT_EQ(m, NO_MOVE);
}

TEST_F(Zarn17Search, DepthZeroSearchesOneIteration) {
    ASSERT_TRUE(set_up_position(INITIAL_FEN));
    auto lines = lines_of(root_search_output(0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("1 ", 0), 0u);
}

TEST_F(Zarn17Search, EndGameSearchesDeeper) {
    ASSERT_TRUE(set_up_position("8/8/4k3/8/8/3K4/3R4/8 w - -"));
    PHASE = END_GAME;
    piececount = 12;
    auto lines = lines_of(root_search_output(5));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.back().rfind("8 ", 0), 0u);
}

TEST_F(Zarn17Search, ThinkingLineFormat) {
    const std::regex line(R"(^(\d+) ([+-]\d+\.\d\d) (\d+) (-?\d+) ((\S+ )+)$)");
    ASSERT_TRUE(set_up_position(INITIAL_FEN));
    const int board_before = ply, undo_before = undo_sp;
    uint8_t bytes[BOARD_SIZE];
    std::memcpy(bytes, board, sizeof bytes);
    Move chosen;
    auto lines = lines_of(root_search_output(4, &chosen));
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); i++) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i) + 1);
    }
    // The first iteration shows the chosen move alone; the board is as it was.
    EXPECT_EQ(lines_of(lines[0]).size(), 1u);
    EXPECT_EQ(std::memcmp(bytes, board, sizeof bytes), 0);
    EXPECT_EQ(ply, board_before);
    EXPECT_EQ(undo_sp, undo_before);

    ASSERT_TRUE(set_up_position("6k1/5ppp/8/8/8/8/8/R5K1 w - -"));
    lines = lines_of(root_search_output(2));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("2 +300.00 ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" a1a8 "), std::string::npos) << lines[1];
}

// An interface reads ply, score in centipawns, time in centiseconds, nodes and the line, and
// every line names first the move its iteration chose.
TEST_F(Zarn17Search, ThinkingLineForAnInterface) {
    const std::regex line(R"(^(\d+) (-?\d+) (\d+) (\d+) ([a-h][1-8][a-h][1-8]) (\S+ )*$)");
    ASSERT_TRUE(set_up_position("6k1/5ppp/8/8/8/8/8/R5K1 w - -"));
    Move chosen;
    auto lines = lines_of(root_search_output(2, &chosen, 1));
    ASSERT_EQ(lines.size(), 2u);
    std::smatch m;
    for (size_t i = 0; i < lines.size(); i++) {
        ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(m[2], "30000");  // the mate in one, in centipawns
    EXPECT_EQ(m[5], "a1a8");
    EXPECT_EQ(chosen, make_move_value(A1, A8));
}

TEST_F(Zarn17Search, EveryThinkingLineStartsWithALegalRootMoveAndTheLastWithTheChosenOne) {
    const std::regex line(R"(^\d+ [+-]\d+\.\d\d \d+ -?\d+ ([a-h][1-8][a-h][1-8]\S*) (\S+ )*$)");
    struct Case {
        const char* fen;
        const char* moves;  // played from the position first
        int depth;
    } cases[] = {
        {INITIAL_FEN, "", 5},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", "", 5},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -", "", 5},
        // At depth 6 a later root move's search refills the store without becoming best.
        {INITIAL_FEN,
         "d2d4 e7e5 d1d2 f7f5 f2f3 d8g5 d2d3 a7a6 h2h3 g5e7 b2b3 e8f7 d3a6 f7e8 a2a3 a8a7 e2e4 "
         "e7c5 c1f4 c5d4 f4e5 d4f2 e1d1 d7d5 e5c3 e8d8 f1e2 f2h4 a6b5 f8e7",
         6},
    };
    for (const Case& c : cases) {
        const char* fen = c.fen;
        ASSERT_TRUE(set_up_position(fen));
        for (const char* p = c.moves; *p;) {
            int used;
            Move move = parse_move(p, &used);
            ASSERT_NE(move, NO_MOVE) << p;
            make_move(move);
            p += used;
        }
        refresh_position_key();
        tt_clear();
        std::memset(history, 0, sizeof history);
        Move chosen;
        auto lines = lines_of(root_search_output(c.depth, &chosen));
        ASSERT_FALSE(lines.empty()) << fen;
        std::smatch m;
        for (const std::string& l : lines) {
            ASSERT_TRUE(std::regex_match(l, m, line)) << fen << ": " << l;
            int used;
            EXPECT_NE(parse_move(m[1].str().c_str(), &used), NO_MOVE) << fen << ": " << l;
        }
        EXPECT_EQ(m[1], output_of([&] { print_move_coordinate(chosen); })) << fen;
    }
}

}  // namespace
