// Attack counts, king squares and pawn files of compute_attacks, and the slider lookups.
#include <cstring>

#include "core/sliders.h"
#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define Attacks EDITION_SUITE(Attacks)
class Attacks : public ZarnTest {};

struct Count {
    const char* square;
    int white, black;
};

TEST_F(Attacks, InitialPosition) {
    ASSERT_TRUE(set_up(INITIAL_FEN));
    compute_attacks();
    // Counted by hand: f3 by e2, g2 and Ng1; e1 only by the queen (a king does not attack its
    // own square); d2 and e2 by K, Q, B and N; a3 by b2 and Nb1.
    const Count counts[] = {
        {"f3", 3, 0}, {"c3", 3, 0}, {"d3", 2, 0}, {"a3", 2, 0}, {"h3", 2, 0}, {"e1", 1, 0},
        {"d2", 4, 0}, {"e2", 4, 0}, {"f2", 1, 0}, {"b1", 1, 0}, {"a1", 0, 0}, {"e4", 0, 0},
        {"f6", 0, 3}, {"e8", 0, 1}, {"d7", 0, 4}, {"h6", 0, 2}, {"e5", 0, 0},
    };
    for (const auto& c : counts) {
        EXPECT_EQ(attack_count(*white, sq(c.square)), c.white) << c.square;
        EXPECT_EQ(attack_count(*black, sq(c.square)), c.black) << c.square;
        EXPECT_EQ(attacked_squares(*white) >> sq(c.square) & 1, c.white > 0) << c.square;
        EXPECT_EQ(attacked_squares(*black) >> sq(c.square) & 1, c.black > 0) << c.square;
    }
    EXPECT_EQ(white->king, E1);
    EXPECT_EQ(black->king, E8);
    for (int f = 1; f <= 8; f++) {
        EXPECT_EQ(white->pawns[f], 1);
        EXPECT_EQ(black->pawns[f], 1);
    }
    EXPECT_EQ(white->pawns[0] + white->pawns[9] + black->pawns[0] + black->pawns[9], 0);
    EXPECT_EQ(friend_, white);
    EXPECT_FALSE(in_check());
}

// Each ray ends at the first occupied square, which it counts whoever stands there.
TEST_F(Attacks, RaysStopAtFirstOccupiedSquare) {
    ASSERT_TRUE(set_up("r6k/8/8/8/8/8/8/R6K w - -"));
    compute_attacks();
    for (int r = 1; r < 8; r++) EXPECT_EQ(attack_count(*white, make_square(0, r)), 1) << r;
    for (int r = 0; r < 7; r++) EXPECT_EQ(attack_count(*black, make_square(0, r)), 1) << r;
    const Count counts[] = {
        {"b1", 1, 0}, {"f1", 1, 0}, {"g1", 2, 0}, {"h1", 1, 0}, {"g2", 1, 0},
        {"h2", 1, 0}, {"b2", 0, 0}, {"b8", 0, 1}, {"g8", 0, 2}, {"h8", 0, 1},
        {"g7", 0, 1}, {"a8", 1, 0}, {"a1", 0, 1},
    };
    for (const auto& c : counts) {
        EXPECT_EQ(attack_count(*white, sq(c.square)), c.white) << c.square;
        EXPECT_EQ(attack_count(*black, sq(c.square)), c.black) << c.square;
    }
}

// The most men of one side that can attack a square: the first man in each of the eight
// directions and the eight knights around it. Here d4 has all sixteen: queens on the eight
// squares next to it, knights on its eight knight squares.
TEST_F(Attacks, SixteenAttackersOfOneSquare) {
    ASSERT_TRUE(set_up("k7/8/2N1N3/1NQQQN2/2Q1Q3/1NQQQN2/2N1N3/7K w - -"));
    compute_attacks();
    EXPECT_EQ(attack_count(*white, sq("d4")), 16);
    EXPECT_EQ(attack_count(*black, sq("d4")), 0);
    EXPECT_TRUE(attacked_squares(*white) >> sq("d4") & 1);
}

TEST_F(Attacks, KingSquaresPawnFilesAndCheck) {
    // Doubled a-pawns, a black h-pawn, and the white king checked by a knight.
    ASSERT_TRUE(set_up("8/8/8/8/8/P4n2/P6p/4K2k w - -"));
    compute_attacks();
    EXPECT_EQ(white->king, E1);
    EXPECT_EQ(black->king, H1);
    EXPECT_EQ(white->pawns[1], 2);
    EXPECT_EQ(black->pawns[8], 1);
    EXPECT_EQ(white->pawns[8] + black->pawns[1], 0);
    EXPECT_TRUE(in_check());

    // A board without kings (set-up refuses one; the records must still read it).
    std::memset(board, 0, BOARD_SIZE);
    compute_attacks();
    EXPECT_EQ(white->king, 0);
    EXPECT_EQ(black->king, 0);
}

// The looked-up attacks of a rook and a bishop on every square are those of a plain walk
// along files, ranks and diagonals, for boards filled sparsely and densely.
TEST_F(Attacks, SliderLookupsAgreeWithWalkingTheRays) {
    auto walked = [](Square s, uint64_t occupied, bool diagonal) {
        uint64_t squares = 0;
        for (int df = -1; df <= 1; df++)
            for (int dr = -1; dr <= 1; dr++) {
                if ((df == 0 && dr == 0) || (df != 0 && dr != 0) != diagonal) continue;
                for (int f = file_of(s) + df, r = rank_of(s) + dr;
                     f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
                    squares |= 1ull << make_square(f, r);
                    if (occupied >> make_square(f, r) & 1) break;
                }
            }
        return squares;
    };
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state;
    };
    for (Square s = 0; s < 64; s++)
        for (int i = 0; i < 300; i++) {
            // One, two or three random words together: about a half, a quarter or an eighth full.
            uint64_t occupied = next();
            if (i % 3 > 0) occupied &= next();
            if (i % 3 > 1) occupied &= next();
            ASSERT_EQ(rook_attacks(s, occupied), walked(s, occupied, false))
                << s << " " << occupied;
            ASSERT_EQ(bishop_attacks(s, occupied), walked(s, occupied, true))
                << s << " " << occupied;
        }
}

}  // namespace
}  // namespace zarn_test
