// make_move and take_back_move: the board after each kind of move, the undo records, the
// state bytes, and zarn16's counters.
#include <algorithm>

#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define MakeMove EDITION_SUITE(MakeMove)
class MakeMove : public ZarnTest {};

constexpr int UNCHANGED = -1;

struct MakeCase {
    const char* what;
    const char* fen;
    const char* move;
    int flags;
    const char* ep;  // marker after the move, "" for none
    int last_irreversible;
    std::vector<std::pair<const char*, Piece>> squares;  // every square the move changes
};

// clang-format off
const MakeCase make_cases[] = {
    // what, position, move; castling flags, marker, last-irreversible ply after the move;
    // the squares that change.
    {"pawn double step", INITIAL_FEN, "e2e4", 15, "", 1,
     {{"e4", W_PAWN}, {"e2", EMPTY}}},
    {"double step passing an attacked square", "4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4",
     0, "e4", 1, {{"e4", W_PAWN}, {"e2", EMPTY}}},
    {"black double step", "4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d5",
     0, "d5", 2, {{"d5", B_PAWN}, {"d7", EMPTY}}},
    {"knight move", INITIAL_FEN, "g1f3", 15, "", UNCHANGED,
     {{"f3", W_KNIGHT}, {"g1", EMPTY}}},
    {"white O-O", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", 12, "", UNCHANGED,
     {{"g1", W_KING}, {"f1", W_ROOK}, {"e1", EMPTY}, {"h1", EMPTY}}},
    {"white O-O-O", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", 12, "", UNCHANGED,
     {{"c1", W_KING}, {"d1", W_ROOK}, {"e1", EMPTY}, {"a1", EMPTY}}},
    {"black O-O", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8g8", 3, "", UNCHANGED,
     {{"g8", B_KING}, {"f8", B_ROOK}, {"e8", EMPTY}, {"h8", EMPTY}}},
    {"black O-O-O", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", 3, "", UNCHANGED,
     {{"c8", B_KING}, {"d8", B_ROOK}, {"e8", EMPTY}, {"a8", EMPTY}}},
    {"castling clears an en-passant marker", "r3k2r/8/8/8/3pP3/8/8/R3K2R b KQkq e3", "e8g8",
     3, "", UNCHANGED, {{"g8", B_KING}, {"f8", B_ROOK}, {"e8", EMPTY}, {"h8", EMPTY}}},
    {"king move loses both rights", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1d1",
     0, "", UNCHANGED, {{"d1", W_KING}, {"e1", EMPTY}}},
    {"rook move loses its side's right", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "h1h5",
     2, "", UNCHANGED, {{"h5", W_ROOK}, {"h1", EMPTY}}},
    {"capturing a rook takes the opponent's right", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h8",
     10, "", 1, {{"h8", W_ROOK}, {"h1", EMPTY}}},
    {"under-promotion", "r3k3/1P6/8/8/8/8/8/4K3 w q -", "b7b8n",
     8, "", UNCHANGED, {{"b8", W_KNIGHT}, {"b7", EMPTY}}},
    {"promotion by capture", "r3k3/1P6/8/8/8/8/8/4K3 w q -", "b7a8q",
     0, "", 1, {{"a8", W_QUEEN}, {"b7", EMPTY}}},
    {"black promotion by capture", "4k3/8/8/8/8/8/1p6/R3K3 b Q -", "b2a1r",
     0, "", 2, {{"a1", B_ROOK}, {"b2", EMPTY}}},
    {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6",
     0, "", 1, {{"d6", W_PAWN}, {"d5", EMPTY}, {"e5", EMPTY}}},
    {"black en passant", "8/8/8/8/3pP3/8/8/4K2k b - e3", "d4e3",
     0, "", 2, {{"e3", B_PAWN}, {"e4", EMPTY}, {"d4", EMPTY}}},
    {"marker lives one move", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e1d1",
     0, "", UNCHANGED, {{"d1", W_KING}, {"e1", EMPTY}}},
};
// clang-format on

TEST_F(MakeMove, BoardAfterMoveAndTakeBackRestores) {
    for (const auto& c : make_cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.fen + " " + c.move);
        ASSERT_TRUE(set_up(c.fen));
        GameState before = snapshot();
        Move m = find_move(c.move);
        ASSERT_NE(m, -1);
        make_move(m);
        for (const auto& [name, piece] : c.squares) EXPECT_EQ(board[sq(name)], piece) << name;
        EXPECT_EQ(board[CASTLE_FLAGS], c.flags);
        EXPECT_EQ(board[EP_SQUARE], *c.ep ? sq(c.ep) : 0);
        EXPECT_EQ(board[LAST_IRREVERSIBLE], c.last_irreversible == UNCHANGED
                                                ? before.board[LAST_IRREVERSIBLE]
                                                : c.last_irreversible);
        EXPECT_EQ(ply, before.ply + 1);
        EXPECT_GT(undo_sp, before.undo_sp);
        EXPECT_LE(undo_sp - before.undo_sp, LONGEST_UNDO_RECORD);
        // The other squares keep their men.
        for (Square s = 0; s < 64; s++) {
            bool listed = false;
            for (const auto& entry : c.squares) listed = listed || sq(entry.first) == s;
            if (!listed) {
                EXPECT_EQ(board[s], before.board[s]) << square_name(s);
            }
        }
        take_back_move();
        expect_same(snapshot(), before);
    }
}

// What the undo records tell of the game: the plies since the last capture or pawn move, in
// full past 256 plies. A promotion that takes nothing does not count, as its square holds the
// promoted piece when the move is judged; castling counts as a plain move.
TEST_F(MakeMove, PliesSinceIrreversible) {
    std::vector<const char*> shuffle;  // 300 plies of knights going out and back
    for (int i = 0; i < 75; i++)
        for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) shuffle.push_back(m);
    struct Case {
        const char* fen;
        std::vector<const char*> moves;
        int plies;
    };
    const Case cases[] = {
        {INITIAL_FEN, {}, 0},
        {INITIAL_FEN, {"g1f3", "g8f6", "f3g1"}, 3},
        {INITIAL_FEN, {"g1f3", "e7e5", "b1c3"}, 1},
        {INITIAL_FEN, {"e2e4", "d7d5", "e4d5", "g8f6"}, 1},
        {INITIAL_FEN, shuffle, 300},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1", "e8c8"}, 2},
        {"4k3/3p4/8/4P3/8/8/8/4K3 w - -", {"e1d1", "d7d5", "e5d6", "e8d8"}, 1},
        {"4k3/1P6/8/8/8/8/8/4K3 w - -", {"e1d1", "e8e7", "b7b8q"}, 3},
        {"r3k3/1P6/8/8/8/8/8/4K3 w - -", {"e1d1", "e8e7", "b7a8n"}, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen));
        std::vector<int> counts;
        for (const char* m : c.moves) {
            counts.push_back(plies_since_irreversible());
            ASSERT_NE(play(m), -1) << m;
        }
        EXPECT_EQ(plies_since_irreversible(), c.plies) << c.fen << " after " << c.moves.size();
        // Taking the moves back brings each earlier count back.
        while (!counts.empty()) {
            take_back_move();
            EXPECT_EQ(plies_since_irreversible(), counts.back()) << c.fen;
            counts.pop_back();
        }
    }
}

// A line with a double step, en passant, both castlings and a promotion, taken back in one go.
TEST_F(MakeMove, GameLineTakenBackMoveByMove) {
    ASSERT_TRUE(set_up("r3k2r/1P6/8/8/3p4/8/4P3/R3K2R w KQkq -"));
    std::vector<GameState> states;
    for (const char* m : {"e2e4", "d4e3", "e1c1", "e8g8", "b7b8q", "e3e2"}) {
        states.push_back(snapshot());
        ASSERT_NE(play(m), -1) << m;
    }
    EXPECT_EQ(board[sq("b8")], W_QUEEN);
    EXPECT_EQ(board[sq("c1")], W_KING);
    EXPECT_EQ(board[sq("g8")], B_KING);
    EXPECT_EQ(board[sq("e2")], B_PAWN);
    EXPECT_EQ(board[CASTLE_FLAGS], 0);
    while (!states.empty()) {
        take_back_move();
        expect_same(snapshot(), states.back());
        states.pop_back();
    }
}

TEST_F(MakeMove, LastIrreversiblePlyWrapsAt256) {
    ASSERT_TRUE(set_up(INITIAL_FEN));
    ply = 256;
    play("e2e4");
    EXPECT_EQ(ply, 257);
    EXPECT_EQ(board[LAST_IRREVERSIBLE], 1);
    play("g8f6");
    play("b1c3");
    EXPECT_EQ(board[LAST_IRREVERSIBLE], 1);
    play("f6e4");
    EXPECT_EQ(board[LAST_IRREVERSIBLE], 4);
}

// for_each_legal_move: the legal moves only, each walk's order, the early stop, and no move
// made that the caller did not ask about; the position and move_sp as they were afterwards.
TEST_F(MakeMove, ForEachLegalMove) {
    // In check from the rook: the king may step aside or take it, nothing else.
    ASSERT_TRUE(set_up("4k3/8/8/8/8/8/4r3/4K3 w - -"));
    const GameState before = snapshot();
    const std::vector<MoveEntry> list = generated();
    auto walk = [](ListWalk how) {
        std::vector<std::string> seen;
        for_each_legal_move(how, [&seen](Move m) {
            seen.push_back(move_name(m));
            return true;
        });
        return seen;
    };
    const std::vector<std::string> as_generated = walk(ListWalk::AS_GENERATED);
    std::vector<std::string> sorted_names = as_generated;
    std::sort(sorted_names.begin(), sorted_names.end());
    EXPECT_EQ(sorted_names, (std::vector<std::string>{"e1d1", "e1e2", "e1f1"}));
    // Generated order, its reverse, and the capture (the best order key) first.
    std::vector<std::string> in_list;
    for (const MoveEntry& e : list)
        if (std::count(as_generated.begin(), as_generated.end(), move_name(e.move)))
            in_list.push_back(move_name(e.move));
    EXPECT_EQ(as_generated, in_list);
    EXPECT_EQ(walk(ListWalk::FROM_TOP), std::vector<std::string>(in_list.rbegin(), in_list.rend()));
    EXPECT_EQ(walk(ListWalk::BEST_FIRST).front(), "e1e2");

    int visits = 0;
    for_each_legal_move(ListWalk::FROM_TOP, [&visits](Move) { return ++visits < 1; });
    EXPECT_EQ(visits, 1);

    // Only the wanted move is made (and taken back) to test it.
    static int take_backs;
    take_backs = 0;
    take_back_hook = [] { take_backs++; };
    visits = 0;
    for_each_legal_move(
        ListWalk::AS_GENERATED, [](Move m) { return move_name(m) == "e1f1"; },
        [&visits](Move) { return ++visits > 0; });
    take_back_hook = nullptr;
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(take_backs, 1);
    expect_same(before, snapshot());
}

#if ZARN_EDITION == 16
TEST_F(MakeMove, Zarn16CountersOfMakeMove) {
    struct Case {
        const char* fen;
        const char* move;
        int extension;      // added by make_move
        int fiftymoverule;  // from 7, after the move is played in the game
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/1N2K3 w - -", "b1c3", 0, 7},
        {"4k3/8/8/8/8/2p5/8/1N2K3 w - -", "b1c3", 0, 0},
        {INITIAL_FEN, "e2e4", 0, 0},
        {"4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4", 2, 0},
        {"4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d5", 2, 0},
        {"k7/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", 2, 0},
        {"4k3/8/8/8/8/8/4p3/K7 b - -", "e2e1n", 2, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", 0, 7},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", 0, 7},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen));
        Move m = find_move(c.move);
        ASSERT_NE(m, -1) << c.move;
        extension = 0;
        fiftymoverule = 7;
        // A move tried by a search or a listing leaves the game's count alone.
        make_move(m);
        EXPECT_EQ(extension, c.extension) << c.fen << " " << c.move;
        EXPECT_EQ(fiftymoverule, 7) << c.fen << " " << c.move;
        take_back_move();
        play_game_move(m);
        EXPECT_EQ(fiftymoverule, c.fiftymoverule) << c.fen << " " << c.move;
        take_back_move();
    }
}
#endif

}  // namespace
}  // namespace zarn_test
