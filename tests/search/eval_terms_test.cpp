// Square control, read from the attack records: hand-counted positions, the plain sum of its
// definition over the reference counts, where high counts decide too, and the weights summed
// by files.
#include <vector>

#include "search/eval_terms.h"
#include "tests/support/fixture.h"
#include "tests/support/reference_attacks.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define SquareControl EDITION_SUITE(SquareControl)
class SquareControl : public ZarnTest {};

// White's weight where White attacks a square more often than Black, less Black's weight
// (the mirrored square's) where Black does, summed square by square.
int plain_square_control() {
    const ReferenceCounts counts = reference_attack_counts();
    int control = 0;
    for (Square s = 0; s < 64; s++) {
        if (counts.white[s] > counts.black[s]) control += white_control[s];
        if (counts.black[s] > counts.white[s]) control -= white_control[s ^ 7];
    }
    return control;
}

TEST_F(SquareControl, HandCountedPositions) {
    struct Case {
        const char* fen;
        int control;
    };
    const Case cases[] = {
        // The king on e4: d3 2, d4 5, d5 6, e3 2, e5 6, f3 2, f4 2, f5 3; the one on a8: its
        // three squares weigh 1 each for Black.
        {"k7/8/8/8/4K3/8/8/8 w - -", 28 - 3},
        // Kings on e4 and e6 share d5, e5 and f5, which neither controls: White keeps 13,
        // Black d6 2, f6 2, d7 1, e7 1, f7 1.
        {"8/8/4k3/8/4K3/8/8/8 w - -", 13 - 7},
        // A rook on a5 wins those three for White (6 + 6 + 3) and adds b5 2, c5 3, g5 2,
        // h5 2 and the a-file 1 + 1 + 1 + 1 + 2 + 2 + 2.
        {"8/8/4k3/R7/4K3/8/8/8 w - -", 13 + 15 + 19 - 7},
        // Every square of the first three ranks but a1 and h1 for White, 26 in all, and the
        // mirror for Black.
        {INITIAL_FEN, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen)) << c.fen;
        compute_attacks();
        EXPECT_EQ(square_control(), c.control) << c.fen;
    }
}

// Eight knights against seven queens on d4, sixteen attackers, and positions of the game.
TEST_F(SquareControl, IsTheSumOfItsDefinitionOverTheReferenceCounts) {
    const char* fens[] = {
        "k7/8/2N1N3/1NqqqN2/2q1q3/1Nqq1N2/2N1N3/7K w - -",
        "k7/8/2N1N3/1NQQQN2/2Q1Q3/1NQQQN2/2N1N3/7K w - -",
        "K7/8/2n1n3/1nQQQn2/2Q1Q3/1nQQ1n2/2n1n3/7k w - -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    };
    for (const char* fen : fens) {
        ASSERT_TRUE(set_up(fen)) << fen;
        compute_attacks();
        EXPECT_EQ(square_control(), plain_square_control()) << fen;
    }
}

// The weights summed by files and bytes, as a build without SSE2 sums them, for single
// squares, files, ranks and the whole board, both sides.
TEST_F(SquareControl, PlainWeightSumsAreTheSumsOfTheWeights) {
    std::vector<uint64_t> sets = {0, ~0ull, 0x0000001818000000ull, 0xAAAAAAAAAAAAAAAAull};
    for (int i = 0; i < 64; i++) sets.push_back(1ull << i);
    for (int i = 0; i < 8; i++) {
        sets.push_back(0xFFull << (8 * i));          // a file
        sets.push_back(0x0101010101010101ull << i);  // a rank
    }
    for (const uint64_t set : sets) {
        int white_sum = 0, black_sum = 0;
        for (Square s = 0; s < 64; s++)
            if (set >> s & 1) {
                white_sum += white_control[s];
                black_sum += white_control[s ^ 7];
            }
        using namespace detail;
        EXPECT_EQ(sum_of_bytes(weight_per_file(set, white_control_bits)), white_sum) << set;
        EXPECT_EQ(sum_of_bytes(weight_per_file(set, black_control_bits)), black_sum) << set;
        EXPECT_EQ(weight_difference(set, set), white_sum - black_sum) << set;
    }
}

}  // namespace
}  // namespace zarn_test
