// What both searches share, run through each edition's search: the records that make_move
// keeps agree with a fresh count at every node of whole trees, a search started where the
// stacks end stops there and leaves the game as it was, the root loop comes back from a
// score at the edge of its open window, and the walk of the principal-variation store that
// every thinking line reads.
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "search/node.h"
#include "search/pv_line.h"
#include "search/tt.h"
#include "tests/support/incremental_check.h"
#include "tests/support/search_fixture.h"
#if ZARN_EDITION == 16
#include "zarn16/search/settings.h"
#endif

namespace zarn_test {
namespace {

using namespace zarn;

#define SearchWalks EDITION_SUITE(SearchWalks)
class SearchWalks : public ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        rnd_seed = 4711;
        clear_search_tables();
        if constexpr (is_zarn16) max_time = 0;  // a search ends after its first iteration
    }
    static void position(const char* fen, int at_ply = -1) { set_up_search_position(fen, at_ply); }
    // The root search for a computer move, its output thrown away.
    static Move root_move(int depth) {
        CapturedOutput quiet(CapturedOutput::DISCARD);
        clear_search_tables();
        return root_search(depth);
    }
};

// zarn17's root search to this depth; zarn16's root search deepens by its extension as well,
// so its alpha-beta search runs from the root instead, two plies deeper for a tree of about
// the same size.
constexpr int TREE_DEPTH = is_zarn16 ? 6 : 4;
void search_whole_tree() {
    CapturedOutput quiet(CapturedOutput::DISCARD);
    if constexpr (is_zarn16)
        search(TREE_DEPTH, -INFINITE_SCORE, INFINITE_SCORE);
    else
        root_search(TREE_DEPTH);
}

// In the opening, the middle game with castling and en passant, promotions and the end game.
TEST_F(SearchWalks, IncrementalStateAgreesWithAFreshCountAtEveryNode) {
    const char* fens[] = {
        INITIAL_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
    for (const char* fen : fens) {
        position(fen);
        IncrementalCheck check;
        search_whole_tree();
        EXPECT_GT(check.checks(), 1000) << fen;
        EXPECT_EQ(check.failures(), 0) << fen << ": " << check.first_failure();
    }
}

// Two plies before the end of the key stack every line stops, with captures still on the
// board. zarn16 ends a search by its depth or, with no time, by its clock: both ways.
TEST_F(SearchWalks, SearchStopsWhereTheStacksEnd) {
    const int late = HASH_STACK_SIZE - 2;
#if ZARN_EDITION == 16
    settings.drawmovelimit_on = 0;  // no forced draw at this move number
    const std::vector<int> budgets = {0, 1000};
#else
    const std::vector<int> budgets = {max_time};
#endif
    for (int budget : budgets) {
        position("r3k2r/pp3ppp/2n1bn2/2bpp3/3PP3/2N1BN2/PP3PPP/R3K2R w KQkq -", late);
        max_time = budget;
        const Move chosen = root_move(is_zarn16 ? 2 : 3);
        EXPECT_TRUE(is_move_of_position(chosen)) << budget;
        EXPECT_EQ(ply, late);
        EXPECT_EQ(move_sp, 0);
        EXPECT_EQ(undo_sp, 0);
    }
}

// A root move scored past the open window must still end the iteration (in a child process,
// which an alarm ends should it hang), with a legal move. zarn17's thirty-nine queens are
// enough; zarn16 needs pawns worth more than its settings file allows.
// The store as the search leaves it: the first move of the line on top. Each move is read in
// the position of the line before it; the game is back at the start afterwards.
struct StoredLine {
    std::vector<int16_t> store;
    std::vector<Move> moves;
};
Move parse(const char* text) {
    int used;
    const Move m = parse_move(text, &used);
    EXPECT_NE(m, NO_MOVE) << text;
    return m;
}
StoredLine store_line(std::initializer_list<const char*> texts) {
    StoredLine line;
    for (const char* text : texts) {
        const Move m = parse(text);
        line.moves.push_back(m);
        make_move(m);
    }
    for (size_t i = 0; i < line.moves.size(); i++) take_back_move();
    for (auto m = line.moves.rbegin(); m != line.moves.rend(); ++m)
        line.store.push_back(static_cast<int16_t>(*m));
    return line;
}

// What a walk visited, in order, with the numbers it gave.
std::vector<std::pair<Move, int>> walk(const std::vector<int16_t>& store, Move chosen) {
    std::vector<std::pair<Move, int>> seen;
    walk_stored_line(store.data(), static_cast<int>(store.size()), chosen,
                     [&seen](Move m, int n) { seen.emplace_back(m, n); });
    return seen;
}

TEST_F(SearchWalks, StoredLineIsWalkedFromItsTopAsFarAsItsMovesCanBePlayed) {
    position(INITIAL_FEN);
    const GameState before = snapshot();
    const StoredLine line = store_line({"g1f3", "g8f6", "b1c3", "b8c6"});
    const Move e2e4 = parse("e2e4");
    using Seen = std::vector<std::pair<Move, int>>;
    const Move* m = line.moves.data();

    // The whole line, each move numbered from the chosen one.
    EXPECT_EQ(walk(line.store, m[0]), (Seen{{m[0], 0}, {m[1], 1}, {m[2], 2}, {m[3], 3}}));
    expect_same(before, snapshot());

    // Another top: a later root move refilled the store, the line is the chosen move alone.
    EXPECT_EQ(walk(line.store, e2e4), (Seen{{e2e4, 0}}));

    // Below the line, a 0 (a mated node) or a move of another line ends it.
    std::vector<int16_t> cut = line.store;
    cut[1] = 0;
    EXPECT_EQ(walk(cut, m[0]), (Seen{{m[0], 0}, {m[1], 1}}));
    cut[1] = static_cast<int16_t>(m[1]);  // g8f6 again: no move after g1f3 g8f6
    EXPECT_EQ(walk(cut, m[0]), (Seen{{m[0], 0}, {m[1], 1}}));
    expect_same(before, snapshot());
}

TEST_F(SearchWalks, StoredLineEndsWhereTheStacksEnd) {
    position(INITIAL_FEN);
    const StoredLine line = store_line({"g1f3", "g8f6", "b1c3"});
    // One move more fits on the key stack here, and no second one.
    position(INITIAL_FEN, HASH_STACK_SIZE - 2);
    const GameState before = snapshot();
    ASSERT_TRUE(room_for_move());
    const auto seen = walk(line.store, line.moves[0]);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, line.moves[0]);
    expect_same(before, snapshot());
}

// The repetition test of a search looks back to the last capture or pawn move of the game
// and no further, however long the game: planted keys (no game could hold them) show where
// it looks. Before the last pawn move it does not look; across a long run of reversible
// plies it looks all the way.
TEST_F(SearchWalks, RepetitionTestLooksBackToTheLastCaptureOrPawnMove) {
    const struct {
        const char* what;
        bool pawn_move;  // e4 was played at ply 300; else the game has no irreversible move
        int planted[2];  // plies that get the current key (0: none)
        bool third;      // what the test finds
    } cases[] = {
        {"one occurrence since e4", true, {0, 0}, false},
        {"a key before e4, within the byte's reach", true, {101, 0}, false},
        {"keys before e4", true, {201, 61}, false},
        {"two keys more than 256 plies back", false, {35, 5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The knights go out and back 75 times, then e4 (or another knight's move) and the
        // knights out and back once more: the position at ply 301 stands again at ply 305.
        // With e4 the byte keeps the ply it led to, 301, as 45; without it the byte is 0 and
        // every earlier key is made distinct.
        ASSERT_TRUE(set_up(INITIAL_FEN));
        for (int i = 0; i < 75; i++)
            for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) play_game_move(find_move(m));
        for (const char* m : {c.pawn_move ? "e2e4" : "b1c3", "g8f6", "g1f3", "f6g8", "f3g1"})
            play_game_move(find_move(m));
        ASSERT_EQ(ply, 305);
        ASSERT_EQ(hash_stack[301], hash_stack[305]);
        ASSERT_EQ(board[LAST_IRREVERSIBLE], c.pawn_move ? 301 % 256 : 0);
        if (!c.pawn_move)
            for (int i = 0; i < 301; i++) hash_stack[i] = static_cast<Key>(0x9E3779B9u * (i + 1));
        for (int p : c.planted)
            if (p > 0) hash_stack[p] = hash_stack[ply];
        const RepetitionFloor repetition_guard;  // as a root search sets it
        EXPECT_EQ(third_occurrence(hash_stack[ply]), c.third);
    }
    EXPECT_EQ(repetition_floor, 0);  // the guard is gone: outside a search the byte bounds it
}

// zarn16 holds its evaluation below the mate scores, whatever the material values: there the
// edge is out of reach, and the same search ends with a plain score.
TEST_F(SearchWalks, ScoreAtTheEdgeOfTheOpenWindowEndsTheIteration) {
#if ZARN_EDITION == 16
    settings.whitepawn_opening = 100000;
    position("4k3/8/8/8/8/8/PPPPPPP1/4K3 w - -");
    const int depth = maxdepth;
    ASSERT_EQ(evaluate(), EVAL_SATURATION);
#else
    position("7k/6pp/8/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQK w - -");
    const int depth = 2;
    ASSERT_GE(evaluate(), INFINITE_SCORE);
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EXIT(
        {
            alarm(30);
            discard_output();
            root_search(depth);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(is_move_of_position(root_move(depth)));
#if ZARN_EDITION == 16
    EXPECT_EQ(lastscore, EVAL_SATURATION);  // the score the move was chosen by
#endif
}

}  // namespace
}  // namespace zarn_test
