// Attack counts, king squares and pawn files of compute_attacks.
#include <cstring>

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

}  // namespace
}  // namespace zarn_test
