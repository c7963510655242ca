// The move generator against the reference generator, at every node of whole perft trees
// from varied positions: for the full list, the capture search's list and a filter in
// between, the same entries with the same keys in the same order, and in zarn16 the same
// extension added, under history values drawn at random.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/reference_movegen.h"
#include "tests/core/walk_positions.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define MoveGenReference EDITION_SUITE(MoveGenReference)
class MoveGenReference : public ZarnTest, public ::testing::WithParamInterface<WalkCase> {};

// The full list, a filter that keeps some quiet moves and drops others (a knight or bishop
// stepping where the opponent attacks), the base itself, and the capture search's minimum.
const uint16_t filters[] = {ALL_MOVES, 3585, BASE_PRESCORE, QUIESCENCE_CAPS};

struct List {
    std::vector<MoveEntry> entries;
    int64_t extension_added;
};

template <class Generate>
List list_of(Generate generate, uint16_t min_prescore) {
    const int mark = move_sp;
    const int64_t before = extension;
    generate(min_prescore);
    List list{{move_stack + mark, move_stack + move_sp}, extension - before};
    move_sp = mark;
    return list;
}

std::string describe(const List& list) {
    std::string s;
    for (const MoveEntry& e : list.entries)
        s += move_name(e.move) + (is_special(e.move) ? "*" : "") + "/" +
             std::to_string(e.prescore) + " ";
    return s + "extension " + std::to_string(list.extension_added);
}

struct Walk {
    long nodes = 0, lists = 0, failures = 0;
    std::string first_failure;

    void compare_here() {
        nodes++;
        for (uint16_t min_prescore : filters) {
            const List expected = list_of(reference_generate_moves, min_prescore);
            const List got = list_of(generate_moves, min_prescore);
            lists++;
            bool same = got.entries.size() == expected.entries.size() &&
                        got.extension_added == expected.extension_added;
            for (size_t i = 0; same && i < got.entries.size(); i++)
                same = got.entries[i].move == expected.entries[i].move &&
                       got.entries[i].prescore == expected.entries[i].prescore;
            if (!same && failures++ == 0)
                first_failure = "at ply " + std::to_string(ply) + ", minimum " +
                                std::to_string(min_prescore) + "\n expected " + describe(expected) +
                                "\n got      " + describe(got);
        }
    }

    // Every pseudo-legal move is made, as the search makes them; a line stops where the
    // mover's king is left attacked.
    void walk(int depth) {
        compare_here();
        if (depth == 0) return;
        const int mark = move_sp;
        generate_moves(ALL_MOVES);
        while (move_sp > mark) {
            const Move m = move_stack[--move_sp].move;
            make_move(m);
            if (!mover_in_check()) walk(depth - 1);
            take_back_move();
        }
    }
};

TEST_P(MoveGenReference, EveryListAgreesAtEveryNode) {
    ASSERT_TRUE(set_up(GetParam().fen));
    // History below the static estimate's bits, as the search keeps it, and now and then
    // the hash move's mark (0xC000) on top.
    uint32_t lcg = 2027;
    for (auto& h : history) {
        lcg = lcg * 1103515245u + 12345u;
        h = static_cast<HistoryValue>((lcg >> 16 & 0x1FF) | ((lcg >> 28) == 0 ? 0xC000 : 0));
    }
    compute_attacks();
    Walk walk;
    walk.walk(GetParam().depth < 3 ? GetParam().depth : 3);
    EXPECT_GT(walk.nodes, 400);
    EXPECT_EQ(walk.failures, 0) << walk.first_failure;
}

INSTANTIATE_TEST_SUITE_P(Positions, MoveGenReference, ::testing::ValuesIn(walk_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zarn_test
