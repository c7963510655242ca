// The shared capture search, as each edition runs it: alpha-beta over the captures gives the
// value that a plain walk of the same captures without any window gives (fail-soft bounds on
// a narrow window), and leaves the game as it found it.
#include "search/qsearch.h"
#include "tests/support/search_fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

// The value of the capture tree by plain negamax: stand pat or the best capture, no window.
int capture_tree_value() {
    refresh_position_key_after_attacks();
    int best = evaluate();
    if (!room_for_move()) return best;
    const int mark = move_sp;
    generate_moves(QUIESCENCE_CAPS);
    for (int taken = 0; move_sp > mark; taken++) {
        const Move m = take_best_move(mark, taken);
        if (!make_legal_move(m)) continue;
        const int v = -capture_tree_value();
        take_back_move();
        if (v > best) best = v;
    }
    return best;
}

#define CaptureSearch EDITION_SUITE(CaptureSearch)
class CaptureSearch : public ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        rnd_seed = 4711;
        clear_search_tables();
    }
    static void set_up(const char* fen) {
        ASSERT_TRUE(set_up_position(fen));
        init_piece_square();
        compute_attacks();
    }
};

TEST_F(CaptureSearch, ValueOfTheCaptureTreeWithinEveryWindow) {
    // Small capture trees: the plain walk has no cut-offs.
    const char* fens[] = {
        "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq - 0 3",
        "4k3/8/3p4/2n1r3/3P4/2N2B2/8/4K3 w - - 0 1",
        "r1bqk2r/ppp2ppp/2n2n2/2bpp3/4P3/2NP1N2/PPP2PPP/R1BQKB1R w KQkq - 0 5",
        "r2qkb1r/pp2pppp/2n2n2/3p1b2/3P4/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 0 6",
    };
    const int windows[][2] = {{-INFINITE_SCORE, INFINITE_SCORE}, {-50, 50}, {0, 1}, {200, 400}};
    uint64_t total = 0;
    for (const char* fen : fens) {
        set_up(fen);
        const int value = capture_tree_value();
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(fen) + " window " + std::to_string(w[0]) + " " +
                         std::to_string(w[1]));
            set_up(fen);
            const GameState before = snapshot();
            nodes = 0;
            const int v = qsearch(w[0], w[1]);
            if (value <= w[0])
                EXPECT_LE(v, w[0]);
            else if (value >= w[1])
                EXPECT_GE(v, w[1]);
            else
                EXPECT_EQ(v, value);
            expect_same(before, snapshot());
            total += nodes;
        }
    }
    // More nodes than searches: captures were searched, not only stood pat on.
    EXPECT_GT(total, std::size(fens) * std::size(windows));
}

// A free queen: the capture search takes it, and no window hides that it is worth more than
// standing pat.
TEST_F(CaptureSearch, TakesAHangingQueen) {
    set_up("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    const int stand_pat = evaluate();
    set_up("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    EXPECT_GT(qsearch(-INFINITE_SCORE, INFINITE_SCORE), stand_pat + 500);
}

}  // namespace
}  // namespace zarn_test
