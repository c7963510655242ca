// Move generation: the moves, their order, flags and ordering keys, the caps filter,
// castling conditions, en passant, the move comparator and zarn16's extension counter.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

// Stands ahead of the class and the tests, so the class and each TEST_F(MoveGen, ...) take the
// same replaced name.
#define MoveGen EDITION_SUITE(MoveGen)
class MoveGen : public ZarnTest {};

// Drops order and folds duplicates together, so a test that uses it must check the list's size or
// order separately if those matter.
std::set<std::string> name_set(const std::vector<MoveEntry>& list) {
    auto v = names(list);
    return {v.begin(), v.end()};
}

TEST_F(MoveGen, InitialPositionHasTwentyPlainMovesInBoardOrder) {
    ASSERT_TRUE(set_up(INITIAL_FEN));
    auto list = generated();
    // The size is checked on the raw list because the set comparison below would hide a move
    // generated twice.
    ASSERT_EQ(list.size(), 20u);
    std::set<std::string> expected = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                      "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                      "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    EXPECT_EQ(name_set(list), expected);
    for (size_t i = 0; i < list.size(); i++) {
        // Nothing can be captured and no destination is attacked by Black, so each key stays at
        // the base while the history counters are 0.
        EXPECT_EQ(list[i].prescore, BASE_PRESCORE) << move_name(list[i].move);
        EXPECT_FALSE(is_special(list[i].move)) << move_name(list[i].move);
        // Origins may repeat but never step back: the generator finishes one man before it goes on
        // to a man on a higher square.
        if (i > 0) {
            EXPECT_LE(from_square(list[i - 1].move), from_square(list[i].move));
        }
    }
    // Each pawn: the single step comes before the double step.
    for (size_t i = 0; i + 1 < list.size(); i++) {
        // Neighbouring entries from one square are a pawn's two steps. Square numbers grow by 1
        // per rank, so e2e4's target is e2e3's target plus 1. The pawn test keeps out the knights,
        // whose two targets lie further apart.
        if (from_square(list[i].move) == from_square(list[i + 1].move) &&
            board[from_square(list[i].move)] == W_PAWN) {
            EXPECT_EQ(to_square(list[i].move) + 1, to_square(list[i + 1].move));
        }
    }
}

TEST_F(MoveGen, HistoryFillsTheLowBitsOfThePrescore) {
    ASSERT_TRUE(set_up(INITIAL_FEN));
    // Built without the special flag, which is how the generator gives it here: e3 is not attacked
    // in the initial position.
    Move e2e4 = make_move_value(sq("e2"), sq("e4"));
    // The cast cuts 0x10007 down to 7, so e2e4 should get 5120 | 7 = 5127 and the other moves
    // plain 5120. The base has its low bits clear, which lets the OR act as an addition.
    history[history_index(e2e4)] = static_cast<HistoryValue>(0x10007);  // only 16 bits count
    for (const auto& e : generated())
        EXPECT_EQ(e.prescore, e.move == e2e4 ? (BASE_PRESCORE | 7) : BASE_PRESCORE)
            << move_name(e.move);
}

// Prescore = 5120, plus victim + 512 on a capture, minus the mover when the destination is
// attacked; promotions and castling always score 5120.
TEST_F(MoveGen, Prescores) {
    struct Case {
        const char* fen;
        const char* move;
        int prescore;
    };
    // The keys imply a pawn of 512, a knight of 1536, a rook of 2560 and a queen of 4608. Knight
    // takes defended pawn: 5120 + 512 + 512 - 1536 = 4608; undefended, the 1536 stays on and gives
    // 6144. Queen takes defended rook: 5120 + 2560 + 512 - 4608 = 3584. Being multiples of 512,
    // these values leave the low nine bits to history.
    const Case cases[] = {
        // 1.e4 d5: the queen defends d5, so the pawn is taken back.
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", "e4d5", 5632},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", "e4e5", 5120},
        // Pawns on b4 and c3: a3 and d2 are attacked, c3 is defended.
        {"4k3/8/8/8/1p6/2p5/8/1N2K3 w - -", "b1a3", 3584},
        {"4k3/8/8/8/1p6/2p5/8/1N2K3 w - -", "b1d2", 3584},
        {"4k3/8/8/8/1p6/2p5/8/1N2K3 w - -", "b1c3", 4608},
        {"4k3/8/8/8/1p6/2p5/8/1N2K3 w - -", "e1d2", 5120},  // a king is worth 0 here
        {"4k3/8/8/8/8/2p5/8/1N2K3 w - -", "b1c3", 6144},
        {"4k3/8/8/8/8/8/1r6/Q2K4 w - -", "a1b2", 8192},
        {"4k3/8/8/8/8/8/1r6/Q2K4 w - -", "a1a2", 512},
        {"4k3/8/8/8/8/8/1r6/Q2K4 w - -", "a1c1", 5120},
        {"4k3/8/8/8/3b4/8/1r6/Q3K3 w - -", "a1b2", 3584},
        {"r3k3/1P6/8/8/8/8/8/4K2R w K -", "b7a8q", 5120},
        {"r3k3/1P6/8/8/8/8/8/4K2R w K -", "b7b8n", 5120},
        {"r3k3/1P6/8/8/8/8/8/4K2R w K -", "e1g1", 5120},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen));
        // Without this flag a move missing from the list would pass unnoticed, as the comparison
        // inside the loop would never run.
        bool found = false;
        for (const auto& e : generated())
            if (move_name(e.move) == c.move) {
                found = true;
                EXPECT_EQ(e.prescore, c.prescore) << c.fen << " " << c.move;
            }
        EXPECT_TRUE(found) << c.fen << " " << c.move;
    }
}

// Only moves whose prescore reaches the caps value are generated, except promotions and
// castling, which always are.
TEST_F(MoveGen, CapsFilter) {
    struct Case {
        const char* fen;
        uint16_t caps;
        std::set<std::string> moves;
    };
    // The minimum is inclusive. 3585 is one above the 3584 of b1a3 and b1d2, so those drop out
    // while b1c3 (4608) and the king's moves (5120) stay. The capture search's minimum must lie
    // above 5120, to shut out quiet moves, and no higher than the 5632 of an even pawn trade. The
    // last case shows promotions and castling listed although their 5120 is below it.
    const Case cases[] = {
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", QUIESCENCE_CAPS, {"e4d5"}},
        {"4k3/8/8/8/1p6/2p5/8/1N2K3 w - -", QUIESCENCE_CAPS, {}},
        {"4k3/8/8/8/1p6/2p5/8/1N2K3 w - -", 3585, {"b1c3", "e1d1", "e1d2", "e1e2", "e1f1", "e1f2"}},
        {"4k3/8/8/8/8/2p5/8/1N2K3 w - -", QUIESCENCE_CAPS, {"b1c3"}},
        {"4k3/8/8/8/3b4/8/1r6/Q3K3 w - -", QUIESCENCE_CAPS, {}},
        {"r3k3/1P6/8/8/1p6/2p5/8/1N2K2R w K -",
         QUIESCENCE_CAPS,
         {"b7a8q", "b7a8r", "b7a8b", "b7a8n", "b7b8q", "b7b8r", "b7b8b", "b7b8n", "e1g1"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen));
        EXPECT_EQ(name_set(generated(c.caps)), c.moves) << c.fen << " caps " << c.caps;
    }
}

// The capture search's list holds exactly the entries of the full list that reach its
// minimum, and every promotion and castling move, in every position of whole perft trees;
// in zarn16 both add the same to the extension.
void expect_capture_lists_agree(int depth, int* positions, int* failures) {
    // Multisets of move and key: order is left out of the comparison, but a duplicate entry or a
    // wrong key still shows.
    std::multiset<std::pair<int, int>> expected, got;
    for (const MoveEntry& e : generated())
        if (e.prescore >= QUIESCENCE_CAPS || is_promotion(e.move) || e.move == WHITE_OO ||
            e.move == WHITE_OOO || e.move == BLACK_OO || e.move == BLACK_OOO)
            expected.insert({e.move, e.prescore});
    // Read after the full list above was generated, so that only the next two generations count
    // toward the difference.
    const int64_t extension_before = extension;
    for (const MoveEntry& e : generated(QUIESCENCE_CAPS)) got.insert({e.move, e.prescore});
    const int64_t capture_list_adds = extension - extension_before;
    // Called only for what it adds to the extension; the list is thrown away. Capture list and
    // full list must add equal amounts, so the total has to be twice the first part, which also
    // holds when neither adds anything.
    generated();
    (*positions)++;
    // The counter goes up only when the lists differ, and only the first failure of the tree is
    // printed. The extension check below shares the counter, so it stays silent after an earlier
    // mismatch.
    if (got != expected && (*failures)++ == 0) ADD_FAILURE() << "at ply " << ply;
    // zarn16's extension counts the moves looked at, whatever caps lets through.
    if (extension - extension_before != 2 * capture_list_adds && (*failures)++ == 0)
        ADD_FAILURE() << "extension at ply " << ply;
    if (depth == 0) return;
    for (const MoveEntry& e : generated()) {
        // A refused move is skipped without take_back_move, so this relies on make_legal_move
        // leaving the position unchanged when it returns false.
        if (!make_legal_move(e.move)) continue;
        expect_capture_lists_agree(depth - 1, positions, failures);
        // Must follow the recursion: the remaining entries belong to this position and would be
        // played on the wrong board otherwise.
        take_back_move();
    }
}

TEST_F(MoveGen, CaptureListIsTheFullListFilteredByCaps) {
    // Between them these bring in castling, promotions, en passant from both sides and, in the
    // last one, pawns on a8 and h1, where no game could put them.
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/2PpP3/8/8/8/4K3 w - d6",
        "P3K3/8/8/3q4/8/k7/8/4Q2p w - -",
    };
    for (const char* fen : fens) {
        ASSERT_TRUE(set_up(fen));
        int positions = 0, failures = 0;
        expect_capture_lists_agree(2, &positions, &failures);
        // Guards against an empty success: a walk that stopped early would report no failures
        // either.
        EXPECT_GT(positions, 50) << fen;
        EXPECT_EQ(failures, 0) << fen;
    }
}

// A pawn's captures come first, toward the h-file before the a-file, then its steps.
TEST_F(MoveGen, PawnMoveOrder) {
    struct Case {
        const char* fen;
        const char* pawn;
        std::vector<std::string> moves;
    };
    // Both colours take toward the h-file first, so the order follows the board and not the
    // mover's own right hand: d4e5 before d4c5 for White, d7e6 before d7c6 for Black. A double
    // step comes last.
    const Case cases[] = {
        {"4k3/8/8/2p1p3/3P4/8/8/4K3 w - -", "d4", {"d4e5", "d4c5", "d4d5"}},
        {"4k3/3p4/2P1P3/8/8/8/8/4K3 b - -", "d7", {"d7e6", "d7c6", "d7d6", "d7d5"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen));
        std::vector<std::string> pawn_moves;
        // A move's name begins with its origin square, so comparing two characters picks out the
        // pawn. The names stay in a vector because a set would sort them and lose the order under
        // test.
        for (const std::string& name : names(generated()))
            if (name.compare(0, 2, c.pawn) == 0) pawn_moves.push_back(name);
        EXPECT_EQ(pawn_moves, c.moves) << c.fen;
    }
}

TEST_F(MoveGen, CapturingPromotionsComeFirstInQueenRookBishopKnightOrder) {
    // The pawn has two targets, a8 by capture and b8 by a step, with four pieces for each: eight
    // entries, grouped by target and then by piece.
    ASSERT_TRUE(set_up("r3k3/1P6/8/8/8/8/8/4K3 w - -"));
    std::vector<std::string> pawn_moves;
    for (const auto& e : generated())
        if (from_square(e.move) == sq("b7")) {
            pawn_moves.push_back(move_name(e.move));
            EXPECT_TRUE(is_special(e.move));
        }
    EXPECT_EQ(pawn_moves, (std::vector<std::string>{"b7a8q", "b7a8r", "b7a8b", "b7a8n", "b7b8q",
                                                    "b7b8r", "b7b8b", "b7b8n"}));
    // Black's promotions follow the same order, with a1 as the capture and b1 as the step.
    ASSERT_TRUE(set_up("4k3/8/8/8/8/8/1p6/R3K1N1 b - -"));
    pawn_moves.clear();
    for (const auto& e : generated())
        if (from_square(e.move) == sq("b2")) pawn_moves.push_back(move_name(e.move));
    EXPECT_EQ(pawn_moves, (std::vector<std::string>{"b2a1q", "b2a1r", "b2a1b", "b2a1n", "b2b1q",
                                                    "b2b1r", "b2b1b", "b2b1n"}));
}

// The double step carries the special flag only when the square passed is attacked.
TEST_F(MoveGen, DoubleStepIsSpecialWhenThePassedSquareIsAttacked) {
    struct Case {
        const char* fen;
        const char* move;
        bool special;
    };
    // Any attacker of the passed square counts, not just a pawn able to take en passant: the
    // bishop on h6 reaches e3 through g5 and f4. The flag goes with the marker that the make_move
    // tests expect, since they find one after e2e4 with a black pawn on d4 but none from the
    // initial position.
    const Case cases[] = {
        {INITIAL_FEN, "e2e4", false},
        {"4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4", true},
        {"4k3/8/8/8/5p2/8/4P3/4K3 w - -", "e2e4", true},
        {"4k3/8/7b/8/8/8/4P3/4K3 w - -", "e2e4", true},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", false},
        {"4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d5", true},
        {"4k3/3p4/8/8/8/8/8/4K3 b - -", "d7d5", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen));
        Move m = find_move(c.move);
        // -1 means the move was not found. It has to be ruled out first, because is_special would
        // otherwise be asked about a value that is no move.
        ASSERT_NE(m, -1) << c.fen;
        EXPECT_EQ(is_special(m), c.special) << c.fen;
    }
}

TEST_F(MoveGen, EnPassantCapturesComeLastFromTheLowerFileFirst) {
    ASSERT_TRUE(set_up("4k3/8/8/2PpP3/8/8/8/4K3 w - d6"));
    // The marker holds the square of the pawn that stepped twice, d5, and not the d6 that the
    // position string names. For Black below, e3 likewise becomes e4.
    ASSERT_EQ(board[EP_SQUARE], sq("d5"));
    auto list = generated();
    // The indexes below subtract from an unsigned size, so a shorter list would wrap around and
    // read far outside the vector.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(move_name(list[list.size() - 2].move), "c5d6");
    EXPECT_EQ(move_name(list[list.size() - 1].move), "e5d6");
    EXPECT_TRUE(is_special(list[list.size() - 2].move));
    EXPECT_TRUE(is_special(list[list.size() - 1].move));

    ASSERT_TRUE(set_up("8/8/8/8/3pP3/8/8/4K2k b - e3"));
    ASSERT_EQ(board[EP_SQUARE], sq("e4"));
    Move m = find_move("d4e3");
    ASSERT_NE(m, -1);
    EXPECT_TRUE(is_special(m));

    // Without the marker there is no en passant.
    ASSERT_TRUE(set_up("4k3/8/8/2PpP3/8/8/8/4K3 w - -"));
    EXPECT_EQ(find_move("c5d6"), -1);
}

TEST_F(MoveGen, CastlingConditions) {
    struct Case {
        const char* fen;
        // What the generator lists, and the part of it that is_legal accepts. They differ where
        // the king would land on an attacked square.
        std::set<std::string> generated, legal;
    };
    // The generator itself checks the right, the empty squares, the king's own square and the
    // square it crosses, f1 or d1. An attacked target is left to the legality test: with a rook on
    // g8, e1g1 is generated but not legal. An attack on b1 rules out nothing, as only the rook
    // passes there.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1", "e1c1"}, {"e1g1", "e1c1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", {"e8g8", "e8c8"}, {"e8g8", "e8c8"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq -", {"e1g1"}, {"e1g1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - -", {}, {}},
        {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq -", {}, {}},                          // in check
        {"r3kr2/8/8/8/8/8/8/R3K2R w KQq -", {"e1c1"}, {"e1c1"}},                 // f1 attacked
        {"r3k1r1/8/8/8/8/8/8/R3K2R w KQq -", {"e1g1", "e1c1"}, {"e1c1"}},        // g1 attacked
        {"r2rk3/8/8/8/8/8/8/R3K2R w KQ -", {"e1g1"}, {"e1g1"}},                  // d1 attacked
        {"r1r1k3/8/8/8/8/8/8/R3K2R w KQ -", {"e1g1", "e1c1"}, {"e1g1"}},         // c1 attacked
        {"rr2k3/8/8/8/8/8/8/R3K2R w KQ -", {"e1g1", "e1c1"}, {"e1g1", "e1c1"}},  // b1 attacked
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq -", {}, {}},                          // men in between
        {"r3k2r/8/8/8/8/8/8/R2NKB1R w KQkq -", {}, {}},
        {"r3k2r/8/8/8/8/8/8/R3KR2 b KQkq -", {"e8c8"}, {"e8c8"}},  // f8 attacked
        {"r3k2r/8/8/8/8/8/8/R2RK3 b kq -", {"e8g8"}, {"e8g8"}},    // d8 attacked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(set_up(c.fen));
        std::set<std::string> gen, legal;
        for (const auto& e : generated()) {
            Move m = e.move;
            // Castling moves are four fixed values, so they are recognised by comparison and not
            // by the distance the king travels.
            bool castling = m == WHITE_OO || m == WHITE_OOO || m == BLACK_OO || m == BLACK_OOO;
            if (!castling) continue;
            EXPECT_EQ(e.prescore, BASE_PRESCORE);
            gen.insert(move_name(m));
            if (is_legal(m)) legal.insert(move_name(m));
        }
        EXPECT_EQ(gen, c.generated);
        EXPECT_EQ(legal, c.legal);
    }
}

TEST_F(MoveGen, CastlingValuesNameTheKingMove) {
    // Only the king's squares are in the name; the rook's part is implied by the value.
    EXPECT_EQ(move_name(WHITE_OO), "e1g1");
    EXPECT_EQ(move_name(WHITE_OOO), "e1c1");
    EXPECT_EQ(move_name(BLACK_OO), "e8g8");
    EXPECT_EQ(move_name(BLACK_OOO), "e8c8");
    for (Move m : {WHITE_OO, WHITE_OOO, BLACK_OO, BLACK_OOO}) EXPECT_TRUE(is_special(m));
}

// Ascending prescore, then ascending signed move value; sort_moves must agree with qsort.
TEST_F(MoveGen, ComparatorAndSortAgree) {
    // Move 7 has the lowest key and comes first; move 1 has the highest and comes last, small as
    // it is. The four entries at 5120 are ordered by move alone, and the negative ones test the
    // sign: compared as unsigned, -32768 and -2 would land after 0x1830.
    const MoveEntry entries[] = {{0x1830, 5120}, {100, 5120}, {7, 3584},
                                 {-2, 5120},     {1, 6144},   {-32768, 5120}};
    const MoveEntry expected[] = {{7, 3584},   {-32768, 5120}, {-2, 5120},
                                  {100, 5120}, {0x1830, 5120}, {1, 6144}};
    const int n = sizeof entries / sizeof entries[0];
    MoveEntry sorted[n];
    std::copy(entries, entries + n, sorted);
    std::qsort(sorted, n, sizeof(MoveEntry), cmp_move);
    // Placed at index 3 so that sort_moves is tried on a range that does not start at the bottom
    // of the stack. Its second argument is one past the last entry.
    std::copy(entries, entries + n, move_stack + 3);
    sort_moves(3, 3 + n);
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(sorted[i].move, expected[i].move) << i;
        EXPECT_EQ(sorted[i].prescore, expected[i].prescore) << i;
        EXPECT_EQ(move_stack[3 + i].move, expected[i].move) << i;
        EXPECT_EQ(move_stack[3 + i].prescore, expected[i].prescore) << i;
    }
    MoveEntry a{5, 5120}, b{5, 5120};
    // Equal entries must compare as 0, since qsort needs a consistent answer whichever way round
    // it passes them.
    EXPECT_EQ(cmp_move(&a, &b), 0);

    // Lists of every length up to beyond the longest a set-up can give, with ties on the
    // prescore, agree with qsort too.
    uint32_t lcg = 99;
    // Includes the empty list, a single entry and the lengths on both sides of 256.
    for (int length : {0, 1, 2, 17, 40, 255, 256, 257, 600}) {
        std::vector<MoveEntry> list(length);
        for (int i = 0; i < length; i++) {
            lcg = lcg * 1103515245u + 12345u;
            // The keys run only from 0 to 15, so long lists are full of ties. The moves are all
            // different and fit 16 bits (at most 599 * 37 - 9000 = 13163), which leaves exactly
            // one correct order even though qsort is not stable.
            list[i] = {static_cast<int16_t>(i * 37 - 9000), static_cast<uint16_t>(lcg >> 28)};
        }
        std::copy(list.begin(), list.end(), move_stack + 5);
        sort_moves(5, 5 + length);
        // An empty vector's data() may be null, which qsort must not be given even for zero
        // elements. sort_moves is still called with the empty range.
        if (length > 0) std::qsort(list.data(), list.size(), sizeof(MoveEntry), cmp_move);
        for (int i = 0; i < length; i++) {
            EXPECT_EQ(move_stack[5 + i].move, list[i].move) << length << " " << i;
            EXPECT_EQ(move_stack[5 + i].prescore, list[i].prescore) << length << " " << i;
        }
    }
}

// Taking the best entry each time, first by scanning and then from the list sorted on the way,
// gives the order of sorting and popping from the top.
TEST_F(MoveGen, TakeBestMoveFollowsTheSortOrder) {
    uint32_t lcg = 12345;
    for (const char* fen :
         {INITIAL_FEN, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -"}) {
        ASSERT_TRUE(set_up(fen));
        for (int round = 0; round < 3; round++) {
            // Round 0 leaves every history counter 0, so most keys tie on the prescore.
            for (auto& h : history) {
                lcg = lcg * 1103515245u + 12345u;
                // Round 1 keeps history at 0 to 3, for near ties and many exact ones; round 2
                // spreads it over 0 to 1023.
                h = round == 0 ? 0
                               : static_cast<HistoryValue>((lcg >> 16) & (round == 1 ? 3 : 0x3FF));
            }
            // The list starts at 4, so an index wrongly counted from the bottom of the stack would
            // show.
            move_sp = 4;
            // Keys, castling and the double step's flag depend on attacked squares, so this comes
            // before generate_moves.
            compute_attacks();
            generate_moves(ALL_MOVES);
            int end = move_sp;
            // Kept in generated order because sort_moves rearranges the stack in place, and
            // take_best_move must start from the unsorted list.
            std::vector<MoveEntry> saved(move_stack + 4, move_stack + end);
            sort_moves(4, end);
            // The sort is ascending, so popping from the top yields the best move first.
            std::vector<Move> sorted;
            while (move_sp > 4) sorted.push_back(move_stack[--move_sp].move);
            std::copy(saved.begin(), saved.end(), move_stack + 4);
            // Popping lowered move_sp to 4; without this the loop below would not run at all.
            move_sp = end;
            // The second argument is the number of moves already taken from this list: 0 on the
            // first call, then 1, 2 and so on. The loop ends only because each call also lowers
            // move_sp.
            std::vector<Move> taken;
            while (move_sp > 4) taken.push_back(take_best_move(4, static_cast<int>(taken.size())));
            EXPECT_EQ(taken, sorted) << fen << " round " << round;
        }
    }
}

// The same for lists of every length, where the best entry stands anywhere; best_entry finds
// it at once.
TEST_F(MoveGen, TakeBestMoveFollowsTheSortOrderAtEveryLength) {
    uint32_t lcg = 7;
    for (int length = 1; length <= 45; length++)
        for (int round = 0; round < 20; round++) {
            std::vector<MoveEntry> list(length);
            for (int i = 0; i < length; i++) {
                lcg = lcg * 1103515245u + 12345u;
                // The first ten rounds use keys 0 to 3, where ties decide nearly everything; the
                // other ten use 16 random bits. The moves step by 613 from -14000 and reach 12972
                // at length 45, so they are distinct and no two entries are equal.
                list[i] = {static_cast<int16_t>(i * 613 - 14000),
                           static_cast<uint16_t>(round < 10 ? lcg >> 30 : lcg >> 16)};
            }
            std::copy(list.begin(), list.end(), move_stack + 3);
            sort_moves(3, 3 + length);
            std::vector<Move> sorted;
            // Read downward by index, which leaves move_sp alone; it is set once, just before the
            // moves are taken.
            for (int i = 3 + length - 1; i >= 3; i--) sorted.push_back(move_stack[i].move);
            std::copy(list.begin(), list.end(), move_stack + 3);
            // best_entry gets the unsorted range and returns an index into move_stack, not a move.
            // Lengths start at 1, so sorted[0] exists.
            ASSERT_EQ(move_stack[best_entry(3, 3 + length)].move, sorted[0]) << length;
            move_sp = 3 + length;
            std::vector<Move> taken;
            while (move_sp > 3) taken.push_back(take_best_move(3, static_cast<int>(taken.size())));
            ASSERT_EQ(taken, sorted) << length << " " << round;
        }
}

#if ZARN_EDITION == 16
// zarn16 counts candidate extensions while it examines moves, whatever caps asks for.
TEST_F(MoveGen, Zarn16ExtensionCounter) {
    struct Case {
        const char* fen;
        int extension;
        const char* why;
    };
    // A king in the corner has three squares at 2 each, which gives most cases a base of 6. A king
    // or knight capture adds 4, a rook, bishop, queen or pawn capture 2. Knight on a1: 4 for b3, 2
    // for c2 and the king's 6 make 12. In the b7 rook case the king has only a7 and b8, hence 4.
    const Case cases[] = {
        {"7k/8/8/8/8/8/8/K7 w - -", 6, "king: three moves to empty squares"},
        {"7k/8/8/8/8/8/1p6/K7 w - -", 8, "king: two empty squares and a capture"},
        {"7k/8/8/8/8/1p6/8/N6K w - -", 12, "knight capture and step, king steps"},
        {"7k/8/8/8/8/8/p7/R6K w - -", 8, "rook capture; quiet rook moves count nothing"},
        {"7k/8/8/8/8/8/1p6/B6K w - -", 8, "bishop capture"},
        {"7k/8/8/8/8/8/1p6/Q6K w - -", 8, "queen capture"},
        {"7k/8/8/8/8/3p4/4P3/7K w - -", 8, "pawn capture"},
        {"3r3k/4P3/8/8/8/8/8/7K w - -", 10, "two sets of promotions, capture one of them"},
        {"7k/R7/8/8/8/8/8/7K w - -", 8, "white rook on the seventh rank"},
        {"7k/8/8/8/8/8/R7/7K w - -", 8, "white rook on the second rank"},
        {"7k/8/8/8/8/R7/8/7K w - -", 6, "white rook elsewhere"},
        {"k7/8/8/8/8/8/r7/7K b - -", 8, "black rook on the second rank"},
        {"k7/1r6/8/8/8/8/8/7K b - -", 4, "black rook on the seventh rank counts nothing"},
        {"7k/8/8/8/8/4p3/4P3/7K w - -", 8, "white pawn blocked"},
        {"k7/4p3/8/8/8/8/8/7K b - -", 8, "black pawn on the seventh rank, free to move"},
        {"k7/4p3/4P3/8/8/8/8/7K b - -", 6, "black pawn on the seventh rank, blocked"},
        {"k7/8/4p3/4P3/8/8/8/7K b - -", 6, "black pawn blocked elsewhere"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen));
        for (uint16_t caps_value : {ALL_MOVES, QUIESCENCE_CAPS}) {
            // The counter only accumulates, so it is cleared before each list; both minimums must
            // then reach the same total, although the capture list leaves out most of the moves
            // counted.
            extension = 0;
            generated(caps_value);
            EXPECT_EQ(extension, c.extension) << c.fen << ": " << c.why << ", caps " << caps_value;
        }
    }
}
#endif

}  // namespace
}  // namespace zarn_test
