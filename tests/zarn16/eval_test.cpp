// Evaluation of zarn16, in-process: phase tables, material by phase, rook files, pawn
// structure and the pseudo-random term.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/attacks.h"
#include "core/position.h"
#include "notation/display.h"
#include "tests/support/fixture.h"
#include "tests/support/program_state.h"
#include "search/tt.h"
#include "zarn16/search/eval.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"

using namespace zarn;

namespace {

constexpr Square A2 = 1, A3 = 2, A6 = 5, B2 = 9, B7 = 14;
constexpr Square H3 = 58, H6 = 61;

class Zarn16Eval : public zarn_test::ZarnTest {
   protected:
    void SetUp() override { ZarnTest::SetUp(); }

    // Sets up a position, optionally moved to another ply of the game, and prepares it for
    // evaluate as the root search does.
    static void position(const char* fen, int at_ply = -1) {
        ASSERT_TRUE(set_up_position(fen));
        if (at_ply >= 0) ply = at_ply;
        init_piece_square();
        refresh_position_key();
    }
    // Chooses the seed so that key XOR seed is `mixed`.
    static void mix_to(uint32_t mixed) { rnd_seed = static_cast<int32_t>(hash_stack[ply] ^ mixed); }
    // White's score without the pseudo-random term: with key XOR seed = 0 that term is -8.
    static int white_score() {
        mix_to(0);
        int e = evaluate();
        return ((ply & 1) ? -e : e) + 8;
    }
};

// The random term is (key XOR seed) mod 17 - 8 as an unsigned 32-bit number (2^31 is 9 mod
// 17; read as signed it would give -17); in the initial position everything else cancels.
TEST_F(Zarn16Eval, InitialPositionScoresOnlyTheRandomTerm) {
    struct Case {
        uint32_t mixed;
        int term;
    } cases[] = {{0, -8}, {16, 8}, {17, -8}, {20, -5}, {0x80000000u, 1}, {0xFFFFFFFFu, -8}};
    for (const Case& c : cases) {
        position(INITIAL_FEN);
        mix_to(c.mixed);
        EXPECT_EQ(evaluate(), c.term) << c.mixed;
        position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
        mix_to(c.mixed);
        EXPECT_EQ(evaluate(), -c.term) << c.mixed;
    }
}

// Entries worked by hand. Opening pawn: 115 + pawn_table + pawn_rank_table +
// pawn_centre_table, and the same two tables again plus pawn_free_table on a file without an
// enemy pawn. Middle-game pawn: pawn_table alone for White, plus pawn_centre_table for Black.
// End-game bishop: bishop_late_table, plus bishop_end_table for Black. Knight g1: the
// opening table and 2 + 7 squares to the king on e8. King e1 in the late middle game:
// king_centre_table + 2 king_table + king_advance_table.
TEST_F(Zarn16Eval, EntriesWorkedByHand) {
    const char* no_black_b_pawn = "rnbqkbnr/p1pppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    struct Case {
        const char* fen;
        int ply;
        Piece piece;
        Square s;
        int entry;
    } cases[] = {
        {INITIAL_FEN, 0, W_PAWN, B2, 115 + 3 + 96 + 18},
        {INITIAL_FEN, 0, W_PAWN, A2, 115},
        {INITIAL_FEN, 0, B_PAWN, B7, -232},
        {no_black_b_pawn, 0, W_PAWN, B2, 232 + 3 + 96 + 0},
        {INITIAL_FEN, 14, W_PAWN, B2, 115 + 3},
        {INITIAL_FEN, 14, B_PAWN, B7, -(115 + 3 + 18)},
        {INITIAL_FEN, 80, W_BISHOP, C1, 490 - 5},
        {INITIAL_FEN, 80, B_BISHOP, C8, -(490 - 5 + 18)},
        {INITIAL_FEN, 0, W_KNIGHT, G1, 480 - 6 - 9},
        {INITIAL_FEN, 60, W_KING, E1, 400 - 8 - 50 + 20},
        {INITIAL_FEN, 60, B_KING, E8, -(400 - 8 - 50 + 20)},
    };
    for (const Case& c : cases) {
        position(c.fen, c.ply);
        EXPECT_EQ(piece_square[c.piece - 1][c.s], c.entry)
            << c.fen << " ply " << c.ply << " square " << c.s;
    }
}

// The rooks of the initial position show the material value and the table of the phase:
// a1 reads rook_table -5 plus 4 files to the king in the opening, rook_middle_table 0 plus
// 4 in the middle game, rook_table -5 alone later on; a8 is its mirror for Black.
TEST_F(Zarn16Eval, PhaseFollowsTheMoveNumber) {
    struct Case {
        int middle_game, middle_endgame, end_game;
        int ply;
        int white_rook, black_rook;
    } cases[] = {
        {7, 30, 40, 0, 1000 - 1, -(1100 - 1)},     // opening
        {7, 30, 40, 13, 1000 - 1, -(1100 - 1)},    // move 6
        {7, 30, 40, 14, 2000 + 4, -(2100 + 4)},    // move 7: middle game
        {7, 30, 40, 59, 2000 + 4, -(2100 + 4)},    // move 29
        {7, 30, 40, 60, 2000 - 5, -(2100 - 5)},    // move 30: late middle game
        {7, 30, 40, 79, 2000 - 5, -(2100 - 5)},    // move 39
        {7, 30, 40, 80, 3000 - 5, -(3100 - 5)},    // move 40: end game
        {7, 30, 40, 1598, 3000 - 5, -(3100 - 5)},  // move 799
        {7, 30, 40, 1600, 3000 - 5, -(3100 - 5)},  // beyond the last phase: still the end game
        {20, 10, 15, 10, 1000 - 1, -(1100 - 1)},   // only the opening holds
        {20, 10, 15, 24, 2000 - 5, -(2100 - 5)},   // opening and late middle game: the later
        {20, 10, 15, 32, 3000 - 5, -(3100 - 5)},   // opening and end game: the later
        {900, 1000, 1100, 1700, 1000 - 1, -(1100 - 1)},  // limits beyond move 800
    };
    for (const Case& c : cases) {
        settings.middle_game = c.middle_game;
        settings.middle_endgame = c.middle_endgame;
        settings.end_game = c.end_game;
        settings.whiterook_opening = 1000, settings.whiterook_middle = 2000,
        settings.whiterook_end = 3000;
        settings.blackrook_opening = 1100, settings.blackrook_middle = 2100,
        settings.blackrook_end = 3100;
        position(INITIAL_FEN, c.ply);
        EXPECT_EQ(piece_square[W_ROOK - 1][A1], c.white_rook) << c.ply;
        EXPECT_EQ(piece_square[B_ROOK - 1][A8], c.black_rook) << c.ply;
    }
}

// Each of the 36 material values moves its own piece's 64 entries and nothing else, and only
// in its phases: the opening value at ply 0, the middle value at ply 14 and 60 (middle and
// late middle game), the end value at ply 80.
TEST_F(Zarn16Eval, EachMaterialValueMovesItsPieceInItsPhases) {
    const char* colours[] = {"white", "black"};
    const char* kinds[] = {"king", "queen", "rook", "bishop", "knight", "pawn"};
    const int defaults[] = {400, 1250, 680, 490, 480, 115};
    const char* phases[] = {"opening", "middle", "end"};
    for (int c = 0; c < 2; c++)
        for (int k = 0; k < 6; k++)
            for (int ph = 0; ph < 3; ph++)
                for (int at : {0, 14, 60, 80}) {
                    position(INITIAL_FEN, at);
                    int32_t before[12][64];
                    std::memcpy(before, piece_square, sizeof before);
                    std::string name = std::string(colours[c]) + kinds[k] + "_" + phases[ph];
                    apply_setting(name.c_str(), std::to_string(defaults[k] + 1000).c_str());
                    init_piece_square();
                    int phase_of_ply = at == 0 ? 0 : at == 80 ? 2 : 1;
                    int moved = ph == phase_of_ply ? (c == 0 ? 1000 : -1000) : 0;
                    int wrong = 0;
                    for (int p = 0; p < 12; p++)
                        for (int s = 0; s < 64; s++) {
                            int expected = p == c * 6 + k ? moved : 0;
                            wrong += piece_square[p][s] - before[p][s] != expected;
                        }
                    EXPECT_EQ(wrong, 0) << name << " at ply " << at;
                    reset_settings();
                }
}

// Fifteen white queens at 5000 in every phase sum to 75,000 for White: the evaluation stops
// short of the mate scores (which begin at 29000 for the search and the interfaces) for
// either side to move, and the table keeps it as it is.
TEST_F(Zarn16Eval, HugeMaterialStaysBelowTheMateScores) {
    for (const char* phase : {"opening", "middle", "end"})
        apply_setting((std::string("whitequeen_") + phase).c_str(), "5000");
    for (const char* fen : {"7k/8/8/8/pppppppp/PPPPPPPP/QQQQQQQQ/QQQQKQQQ b - - 0 1",
                            "7k/8/8/8/pppppppp/PPPPPPPP/QQQQQQQQ/QQQQKQQQ w - - 0 1"})
        for (int at : {0, 1, 40, 41, 100, 101}) {
            SCOPED_TRACE(std::string(fen) + " at ply " + std::to_string(at));
            position(fen, at);
            const int e = evaluate();
            EXPECT_GT(e, -29000);
            EXPECT_LT(e, 29000);
            EXPECT_EQ(e > 0, (ply & 1) == 0);  // White is far ahead
            clear_search_tables();
            tt_store(hash_stack[ply], 1, NO_MOVE, e, -INFINITE_SCORE, INFINITE_SCORE);
            EXPECT_EQ(tt_entry(hash_stack[ply]).score, e);
        }
}

// The semi-open bonus depends on the pawns of the file to the rook's right; beyond h there
// are none. With exactly seven enemy pawns there the open-file bonus replaces it.
TEST_F(Zarn16Eval, RookBonusReadsTheFileToTheRight) {
    struct Case {
        const char* fen;
        int semi, open;  // how often each bonus counts, from White's side
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w - -", 1, 0},   {"4k3/7p/8/8/8/8/7P/4K2R w - -", 1, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 1, 0},   {"4k3/1p6/8/8/8/8/P7/R3K3 w - -", 1, 0},
        {"4k3/8/8/8/8/8/1P6/R3K3 w - -", 0, 0}, {"1p2k3/1p6/1p6/1p6/1p6/1p6/1p6/R3K3 w - -", 0, 1},
        {"4k2r/8/8/8/8/8/8/4K3 w - -", -1, 0},  {"r3k3/1p6/8/8/8/8/8/4K3 w - -", 0, 0},
    };
    for (const Case& c : cases) {
        position(c.fen);
        settings.bonus_semi_open_file_rook = 0, settings.bonus_open_file_rook = 0;
        int base = white_score();
        settings.bonus_semi_open_file_rook = 1, settings.bonus_open_file_rook = 1000;
        EXPECT_EQ(white_score() - base, c.semi + 1000 * c.open) << c.fen;
    }
}

TEST_F(Zarn16Eval, UnusedSettingsChangeNothing) {
    const char* fens[] = {
        INITIAL_FEN,
        "6k1/R7/8/8/8/8/8/6K1 w - -",
        "4k3/8/8/3P4/8/8/8/4K3 w - -",
        "4k3/8/2p5/1p6/1P6/P7/8/4K3 w - -",
    };
    for (const char* fen : fens)
        for (int at : {0, 14, 60, 80}) {
            position(fen, at);
            int before = white_score();
            settings.bonus_seventh_rank_rook = settings.penalty_backwards_pawn =
                settings.bonus_passed_pawn = 5000;
            init_piece_square();
            EXPECT_EQ(white_score(), before) << fen << " at " << at;
            reset_settings();
        }
}

// In the end game Black reads king_end_table at its own square, not at the mirror:
// a3/h3 hold 0 and a6/h6 -2, so Black's king there differs from White's mirrored one by 2.
TEST_F(Zarn16Eval, BlackKingEndGameIsNotAMirror) {
    struct Case {
        Square s;
        int black_entry, white_mirror_entry;
    } cases[] = {
        {A3, -(400 + 0 - 10 + 10 - 25), 400 - 2 - 10 + 10 - 25},
        {A6, -(400 - 2 - 10 + 10 - 25), 400 + 0 - 10 + 10 - 25},
        {H3, -(400 + 0 - 10 + 17 - 20), 400 - 2 - 10 + 17 - 20},
        {H6, -(400 - 2 - 10 + 17 + 25), 400 + 0 - 10 + 17 + 25},
    };
    position(INITIAL_FEN, 80);
    for (const Case& c : cases) {
        EXPECT_EQ(piece_square[B_KING - 1][c.s], c.black_entry) << c.s;
        EXPECT_EQ(piece_square[W_KING - 1][c.s ^ 7], c.white_mirror_entry) << c.s;
    }
}

// Worked by hand in the opening. Kings g1/g8: 400 - 40 + 100 each, cancelling; their five
// squares each cancel in the control sum.
// - Rook a1: 680 - 5 + 6 files to the king; no pawn on b +30, none on a +20; control +16.
// - Pawns a2, a3: 115 and 115 + 2 (no black a-pawn: pawn_free_table); each pays 15 for the
//   doubled file, 45 (n = 3), 10 for every pawn and 10 for being isolated; control +2.
// - Pawns a2, b2: 115 and 232 + 99 (no black b-pawn); each n = 2 (20) and 10; control +4.
//   Black's a7 and b7 mirror them.
TEST_F(Zarn16Eval, WorkedExamples) {
    struct Case {
        const char* fen;
        int score;
    } cases[] = {
        {"6k1/8/8/8/8/8/8/R5K1 w - -", 681 + 50 + 16},
        {"6k1/8/8/8/8/P7/P7/6K1 w - -", 115 + 117 - 2 * 80 + 2},
        {"6k1/8/8/8/8/8/PP6/6K1 w - -", 115 + 331 - 2 * 30 + 4},
        {"6k1/8/8/8/8/8/PP6/6K1 b - -", 115 + 331 - 2 * 30 + 4},
        {"6k1/pp6/8/8/8/8/8/6K1 w - -", -(115 + 331 - 2 * 30 + 4)},
    };
    for (const Case& c : cases) {
        position(c.fen);
        EXPECT_EQ(white_score(), c.score) << c.fen;
    }
}

}  // namespace
