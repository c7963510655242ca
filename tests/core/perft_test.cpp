// Leaf counts of the legal move tree against published perft results, and a walk that checks
// that every make/take-back pair restores the game.
#include "tests/support/fixture.h"
#include "tools/perft.h"

namespace zarn_test {
namespace {

using namespace zarn;

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    uint64_t nodes;
};

const PerftCase perft_cases[] = {
    {"Initial", INITIAL_FEN, 5, 4865609},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
    {"RookEndgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
    {"Promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"ChecksAndPins", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"Symmetric", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4,
     3894594},
};

// gtest shows a parameter by its name.
void PrintTo(const PerftCase& c, std::ostream* os) { *os << c.name; }

#define Perft EDITION_SUITE(Perft)
class Perft : public ZarnTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(Perft, LeafCountMatchesPublishedCount) {
    ASSERT_TRUE(set_up(GetParam().fen));
    EXPECT_EQ(perft(GetParam().depth), GetParam().nodes);
    EXPECT_EQ(move_sp, 0);
    EXPECT_EQ(undo_sp, 0);
}

// Walks the tree and checks at every node that the move opens one record on the undo stack,
// no longer than the reserve allows, that taking it back restores everything, and that the
// attack pass yields the same placement key as a fresh count.
struct RestoreWalk {
    int failures = 0;
    uint64_t nodes = 0;
    std::string first_failure;

    void fail(const std::string& what, Move m) {
        if (failures++ == 0)
            first_failure = what + " after " + move_name(m) + " at ply " + std::to_string(ply);
    }

    void walk(int depth) {
        int mark = move_sp;
        compute_attacks();
        generate_moves(ALL_MOVES);
        while (move_sp > mark) {
            Move m = move_stack[--move_sp].move;
            std::array<uint8_t, BOARD_SIZE> before;
            std::memcpy(before.data(), board, BOARD_SIZE);
            int ply_before = ply, sp_before = undo_sp;
            std::vector<uint8_t> undo_before(undo_stack, undo_stack + undo_sp);

            make_move(m);
            nodes++;
            if (ply != ply_before + 1) fail("ply", m);
            if (undo_sp <= sp_before || undo_sp - sp_before > LONGEST_UNDO_RECORD)
                fail("record length", m);
            compute_attacks();
            const Key from_attack_pass = attacks_key() ^ static_cast<Key>((ply & 1) == 0);
            refresh_position_key();
            if (from_attack_pass != hash_stack[ply]) fail("key of the attack pass", m);
            if (!mover_in_check() && depth > 1) walk(depth - 1);
            take_back_move();

            if (std::memcmp(before.data(), board, BOARD_SIZE) != 0) fail("board bytes", m);
            if (ply != ply_before) fail("ply after take-back", m);
            if (undo_sp != sp_before) fail("undo_sp", m);
            if (!std::equal(undo_before.begin(), undo_before.end(), undo_stack))
                fail("older undo records", m);
        }
    }
};

TEST_P(Perft, EveryNodeRestoresAndKeysAgree) {
    ASSERT_TRUE(set_up(GetParam().fen));
    RestoreWalk w;
    w.walk(3);
    EXPECT_GT(w.nodes, 0u);
    EXPECT_EQ(w.failures, 0) << w.first_failure;
}

INSTANTIATE_TEST_SUITE_P(Published, Perft, ::testing::ValuesIn(perft_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zarn_test
