// The attack records that make_move and take_back_move keep up to date agree with a count
// from scratch after every move and every take-back of whole perft trees, through castling,
// en passant, promotions, captures of every kind and positions only a set-up can make.
#include "tests/support/fixture.h"
#include "tests/core/walk_positions.h"
#include "tests/support/incremental_check.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define IncrementalRecords EDITION_SUITE(IncrementalRecords)
class IncrementalRecords : public ZarnTest, public ::testing::WithParamInterface<WalkCase> {};

// Every pseudo-legal move is made, illegal ones included, as the search makes them.
void walk(int depth, IncrementalCheck& check) {
    int mark = move_sp;
    generate_moves(ALL_MOVES);
    while (move_sp > mark) {
        Move m = move_stack[--move_sp].move;
        make_move(m);
        check.check();
        if (depth > 1 && !mover_in_check()) walk(depth - 1, check);
        take_back_move();
        check.check();
    }
}

TEST_P(IncrementalRecords, AgreeWithAFreshCountAfterEveryMoveAndTakeBack) {
    ASSERT_TRUE(set_up(GetParam().fen));
    IncrementalCheck check;
    check.check();
    walk(GetParam().depth, check);
    EXPECT_GT(check.checks(), 1000);
    EXPECT_EQ(check.failures(), 0) << check.first_failure();
}

// make_legal_move refuses some moves without making them; it must give what making each move
// and looking at the king gives, in check and out of it, and leave the position as it was.
void compare_legality(int depth, long* compared, long* differing) {
    int mark = move_sp;
    generate_moves(ALL_MOVES);
    while (move_sp > mark) {
        Move m = move_stack[--move_sp].move;
        make_move(m);
        const bool legal = !mover_in_check();
        take_back_move();
        const int undo_before = undo_sp, ply_before = ply;
        const bool made = make_legal_move(m);
        (*compared)++;
        if (made != legal) (*differing)++;
        if (made) {
            if (depth > 1) compare_legality(depth - 1, compared, differing);
            take_back_move();
        }
        if (undo_sp != undo_before || ply != ply_before) (*differing)++;
    }
}

TEST_P(IncrementalRecords, MakeLegalMoveAgreesWithMakingTheMove) {
    ASSERT_TRUE(set_up(GetParam().fen));
    long compared = 0, differing = 0;
    compare_legality(GetParam().depth, &compared, &differing);
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0);
}

// The legal moves that for_each_legal_move walks, on the records it counts or on the ones
// it is told are current.
std::vector<Move> walked(Records records) {
    std::vector<Move> seen;
    for_each_legal_move(
        ListWalk::AS_GENERATED, [](Move) { return true; },
        [&seen](Move m) {
            seen.push_back(m);
            return true;
        },
        records);
    return seen;
}

// Below a counted position, make_move and take_back_move keep the records, so a legality test
// needs no count of its own and a walk of the legal moves none at its start: at every node of
// whole trees, each generated move gets the answer of a count, and the walk the same moves.
void compare_kept_legality(int depth, long* compared, long* differing) {
    if (walked(Records::CURRENT) != walked(Records::RECOUNT)) (*differing)++;
    int mark = move_sp;
    generate_moves(ALL_MOVES);
    while (move_sp > mark) {
        Move m = move_stack[--move_sp].move;
        const bool kept = is_legal_on_current_records(m);
        (*compared)++;
        if (kept != is_legal(m)) (*differing)++;
        if (kept && depth > 1) {
            make_move(m);
            compare_kept_legality(depth - 1, compared, differing);
            take_back_move();
        }
    }
}

TEST_P(IncrementalRecords, LegalityOnKeptRecordsAgreesWithACount) {
    ASSERT_TRUE(set_up(GetParam().fen));
    const GameState before = snapshot();
    long compared = 0, differing = 0;
    compare_kept_legality(GetParam().depth, &compared, &differing);
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0);
    expect_same(before, snapshot());
}

INSTANTIATE_TEST_SUITE_P(Positions, IncrementalRecords, ::testing::ValuesIn(walk_cases),
                         [](const auto& test) { return std::string(test.param.name); });

#define IncrementalShift EDITION_SUITE(IncrementalShift)
class IncrementalShift : public ZarnTest {};

// shift_man moves a man in one call; from an empty square, which no generated move brings,
// it takes away what stands on the target, if anything, and the records stay exact.
TEST_F(IncrementalShift, FromAnEmptySquareTheTargetIsEmptiedAndTheRecordsStayExact) {
    struct Case {
        const char *from, *to;
    };
    const Case cases[] = {{"e5", "e4"}, {"d4", "a1"}, {"a4", "a5"}, {"c3", "e8"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up("r3k2r/8/8/8/4q3/8/8/R3K2R w KQkq -"));
        shift_man(sq(c.from), sq(c.to));
        EXPECT_EQ(board[sq(c.from)], EMPTY) << c.from << c.to;
        EXPECT_EQ(board[sq(c.to)], EMPTY) << c.from << c.to;
        EXPECT_TRUE(records_match_board()) << c.from << c.to;
    }
}

}  // namespace
}  // namespace zarn_test
