// The shared capture search against the edition's own: with the edition's policy it gives the
// same score and visits the same nodes, whatever the window.
#include "search/qsearch.h"
#include "tests/support/fixture.h"
#if ZARN_EDITION == 16
#include "zarn16/search/eval.h"
#include "zarn16/search/search.h"
#else
#include "zarn17/search/eval.h"
#include "zarn17/search/search.h"
#endif

namespace zarn_test {
namespace {

using namespace zarn;

// The edition's differences, with a node count that polls nothing: no input arrives here.
struct EditionPolicy {
    static void count_node() { nodes++; }
    static int evaluate() { return zarn::evaluate(); }
    static bool stopped() { return stop_search != 0; }
    static constexpr bool stand_pat_raises_alpha = !is_zarn16;
};

#define CaptureSearch EDITION_SUITE(CaptureSearch)
class CaptureSearch : public ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        rnd_seed = 4711;
        clear_search_tables();
    }
};

TEST_F(CaptureSearch, SameScoresAndNodesAsTheEditionsOwn) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
    const int windows[][2] = {{-INFINITE_SCORE, INFINITE_SCORE}, {-50, 50}, {0, 1}, {200, 400}};
    uint64_t total = 0;
    for (const char* fen : fens) {
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(fen) + " window " + std::to_string(w[0]) + " " +
                         std::to_string(w[1]));
            ASSERT_TRUE(set_up_position(fen));
            init_piece_square();
            compute_attacks();
            const GameState before = snapshot();
            nodes = 0;
            const int own = qsearch(w[0], w[1]);
            const auto own_nodes = nodes;
            ASSERT_TRUE(set_up_position(fen));
            init_piece_square();
            compute_attacks();
            nodes = 0;
            EXPECT_EQ(capture_search<EditionPolicy>(w[0], w[1]), own);
            EXPECT_EQ(nodes, own_nodes);
            expect_same(before, snapshot());
            total += own_nodes;
        }
    }
    EXPECT_GT(total, 200u);  // captures were searched, not only stood pat on
}

}  // namespace
}  // namespace zarn_test
