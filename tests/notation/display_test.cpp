// FEN set-up (its quirks and the errors that leave the game untouched) and the board diagram.
#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define Display EDITION_SUITE(Display)
class Display : public ZarnTest {};

int men_on_board() {
    int n = 0;
    for (int s = 0; s < 64; s++) n += board[s] != EMPTY;
    return n;
}

TEST_F(Display, SetUpFields) {
    struct Case {
        std::string fen;
        int ply, flags;
        const char* ep;  // "" for none
        std::vector<std::pair<const char*, Piece>> squares;
        int men;  // on the whole board
    };
    const std::string kings = "4k3/8/8/8/8/8/8/4K3";
    const std::vector<std::pair<const char*, Piece>> two_kings = {{"e1", W_KING}, {"e8", B_KING}};
    const std::string rooks = "r3k2r/8/8/8/8/8/8/R3K2R";
    const std::vector<std::pair<const char*, Piece>> kings_and_rooks = {
        {"e1", W_KING}, {"e8", B_KING}, {"a1", W_ROOK},
        {"h1", W_ROOK}, {"a8", B_ROOK}, {"h8", B_ROOK}};
    // clang-format off
    const Case cases[] = {
        {kings + " w", 0, 0, "", two_kings, 2},
        {kings + " b - -", 1, 0, "", two_kings, 2},
        {kings + " ", 0, 0, "", two_kings, 2},  // the end of the text as the side letter
        {rooks + " w KQkq - 0 1", 0, 15, "", kings_and_rooks, 6},
        {rooks + " w kQ", 0, 6, "", kings_and_rooks, 6},
        {kings + " b - - 50 100", 1, 0, "", two_kings, 2},  // move counters are ignored
        {"  " + kings + " b", 1, 0, "", two_kings, 2},
        {kings + " - -", 0, 0, "", two_kings, 2},  // any side letter but b means White
        // Short ranks before a '/' leave their other squares empty.
        {"k/8/8/8/8/8/8/K7 w", 0, 0, "", {{"a8", B_KING}, {"a1", W_KING}}, 2},
        {"r3k/p/8/8/8/8/P/R3K3 w Qq", 0, 10, "",
         {{"a8", B_ROOK}, {"e8", B_KING}, {"a7", B_PAWN}, {"a2", W_PAWN}, {"a1", W_ROOK},
          {"e1", W_KING}}, 6},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, 15, "e4",
         {{"a8", B_ROOK}, {"b8", B_KNIGHT}, {"c8", B_BISHOP}, {"d8", B_QUEEN}, {"e8", B_KING},
          {"h1", W_ROOK}, {"g1", W_KNIGHT}, {"f1", W_BISHOP}, {"d1", W_QUEEN}, {"e1", W_KING},
          {"e4", W_PAWN}, {"e2", EMPTY}, {"e7", B_PAWN}}, 32},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        // Start from a game in progress: the set-up must replace all of it.
        ASSERT_TRUE(set_up(INITIAL_FEN));
        play("d2d4");
        move_sp = 9;
        ASSERT_TRUE(set_up(c.fen));
        EXPECT_EQ(ply, c.ply);
        EXPECT_EQ(board[CASTLE_FLAGS], c.flags);
        EXPECT_EQ(board[EP_SQUARE], *c.ep ? sq(c.ep) : 0);
        EXPECT_EQ(board[LAST_IRREVERSIBLE], c.ply);
        for (const auto& [name, piece] : c.squares) EXPECT_EQ(board[sq(name)], piece) << name;
        EXPECT_EQ(men_on_board(), c.men);
        EXPECT_EQ(undo_sp, 0);
        EXPECT_EQ(move_sp, 0);
        EXPECT_EQ(hash_stack[ply], key_of_board(ply));
    }
}

TEST_F(Display, MalformedPlacementLeavesTheGameAsItWas) {
    // clang-format off
    const char* bad[] = {
        "8/8/8/8/0/8/8/8 w",     // zero
        "8/8/8/8/9/8/8/8 w",     // nine
        "8/8/8/x7/8/8/8/8 w",    // not a piece letter
        "8/8/8/4 4/8/8/8/8 w",   // a blank inside the placement
        "8/8/8/8/8/8/8 w",       // seven ranks
        "p8/8/8/8/8/8/8/8 w",    // nine squares
        "44p/8/8/8/8/8/8/8 w",
        "8/8/8/8/8/8/8/7/ w",    // a ninth rank
        "8/8/8/8/8/8/8/7/8 w",
        "8/8/8/8/8/8/8/8/ b",
        "8/8/8/8/8/8/8/8/8 w",
        "8/8/8/8/8/8/8/RNBQKBNRR b",  // nine squares on the first rank
        "8/8/8/8/8/8/8/81 w",
        "8/8/8/8/8/8/8/8",       // no side to move
        "8/8/8/8/8/8/8/8/",
        "k7/8/8/8/8/8/8/7",
        "k7/8/8/8/8/8/8/K w",    // the last rank must be complete
        "",
        "   ",
    };
    // clang-format on
    ASSERT_TRUE(set_up("r3k2r/8/8/8/3pP3/8/8/R3K2R b KQkq e3"));
    play("d4e3");
    play("e1c1");
    move_sp = 5;
    GameState before = snapshot();
    xboard_mode = 0;  // an error shows no board, at the console either
    for (const char* fen : bad) {
        SCOPED_TRACE(std::string("\"") + fen + "\"");
        bool ok = true;
        std::string out = output_of([&] { ok = set_up_position(fen); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(out, "fen error\n\n");
        expect_same(snapshot(), before);
    }
}

TEST_F(Display, PositionsThatAreNotChessAreRefused) {
    // clang-format off
    const char* refused[] = {
        "8/8/8/8/8/8/8/8 w - -",        // no kings
        "4k3/8/8/8/8/8/8/8 w",          // no white king
        "8/8/8/8/8/8/8/4K3 b",          // no black king
        "4k3/8/8/8/8/8/8/3KK3 w",       // two white kings
        "3kk3/8/8/8/8/8/8/4K3 b",       // two black kings
        "4k3/4R3/8/8/8/8/8/4K3 w",      // Black, not to move, is in check
        "4k3/8/8/8/8/8/8/4K2q b",       // White, not to move, is in check
        "8/8/8/8/8/8/8/3Kk3 w",         // kings side by side
    };
    // clang-format on
    ASSERT_TRUE(set_up("r3k2r/8/8/8/3pP3/8/8/R3K2R b KQkq e3"));
    play("d4e3");
    GameState before = snapshot();
    for (const char* fen : refused) {
        SCOPED_TRACE(fen);
        bool ok = true;
        std::string out = output_of([&] { ok = set_up_position(fen); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(out, "fen error\n\n");
        expect_same(snapshot(), before);
    }
    // The side to move may stand in check.
    EXPECT_TRUE(set_up("4k3/4R3/8/8/8/8/8/4K3 b"));
}

// Rights whose king or rook is not on its first square cannot be used and are dropped.
TEST_F(Display, CastlingRightsNeedTheirKingAndRook) {
    const struct {
        const char* fen;
        int flags;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w KQkq", 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", 15},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq", 1 | 8},
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq", 4 | 8},      // the white king left e1
        {"r3k2r/8/8/8/8/8/8/r3K2R w KQkq", 1 | 4 | 8},  // a black rook on a1
        {"r3k2r/8/8/8/8/8/8/R3K2R b Kq", 1 | 8},
        {"rn2k1r1/8/8/8/8/8/8/R3K2R w KQkq", 1 | 2 | 8},  // the h8 rook moved
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(set_up(c.fen));
        EXPECT_EQ(board[CASTLE_FLAGS], c.flags);
    }
    // Without its rook, the king cannot castle.
    ASSERT_TRUE(set_up("4k3/8/8/8/8/8/8/4K3 w K"));
    EXPECT_EQ(find_move("e1g1"), -1);
}

// An en-passant square stands only behind a pawn of the side that has just moved, with the
// square it passed and the one it came from empty, on the sixth rank with White to move and
// the third with Black.
TEST_F(Display, EnPassantSquareNeedsThePawnThatSteppedTwice) {
    const struct {
        const char* fen;
        const char* ep;  // the double-stepped pawn's square, "" for none
    } cases[] = {
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "e5"},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "e4"},
        {"4k3/8/8/p7/8/8/8/4K3 w - a6", "a5"},
        {"4k3/8/8/8/7P/8/8/4K3 b - h3", "h4"},
        {"4k3/8/8/3Pq3/8/8/8/4K3 w - e6 0 1", ""},  // a queen where the pawn should be
        {"4k3/8/8/3PN3/8/8/8/4K3 w - e6 0 1", ""},  // the mover's own knight
        {"4k3/8/8/8/3pQ3/8/8/4K3 b - e3 0 1", ""},
        {"4k3/8/8/3PP3/8/8/8/4K3 w - e6", ""},  // a pawn of the side to move
        {"4k3/8/8/8/3pp3/8/8/4K3 b - e3", ""},
        {"4k3/8/8/8/8/8/8/4K3 w - e6", ""},       // no pawn at all
        {"4k3/4p3/8/3Pp3/8/8/8/4K3 w - e6", ""},  // the pawn's first square is taken
        {"4k3/8/4n3/3Pp3/8/8/8/4K3 w - e6", ""},  // the square it passed is taken
        {"4k3/8/8/8/3pP3/4N3/8/4K3 b - e3", ""},
        {"4k3/8/8/8/3pP3/8/4B3/4K3 b - e3", ""},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e3 0 1", ""},  // the rank of the other side's step
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e6 0 1", ""},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e5", ""},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e", ""},  // no rank
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - -", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(set_up(c.fen));
        EXPECT_EQ(board[EP_SQUARE], *c.ep ? sq(c.ep) : 0);
    }
    // Without the marker there is no capture of a man that never stepped twice.
    for (const char* fen :
         {"4k3/8/8/3Pq3/8/8/8/4K3 w - e6 0 1", "4k3/8/8/3PN3/8/8/8/4K3 w - e6 0 1",
          "4k3/8/8/8/3pQ3/8/8/4K3 b - e3 0 1"}) {
        SCOPED_TRACE(fen);
        ASSERT_TRUE(set_up(fen));
        EXPECT_EQ(find_move(ply ? "d4e3" : "d5e6"), -1);
    }
    // With it, the capture takes the pawn that passed.
    ASSERT_TRUE(set_up("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1"));
    play("d5e6");
    EXPECT_EQ(board[sq("e6")], W_PAWN);
    EXPECT_EQ(board[sq("e5")], EMPTY);
}

std::string diagram_of_initial_position() {
    return "8  r n b q k b n r\n"
           "7  p p p p p p p p\n"
           "6  - - - - - - - -\n"
           "5  - - - - - - - -\n"
           "4  - - - - - - - -\n"
           "3  - - - - - - - -\n"
           "2  P P P P P P P P\n"
           "1  R N B Q K B N R\n"
           "   a b c d e f g h\n"
           "1. White to move. KQkq \n";
}

TEST_F(Display, BoardDiagram) {
    ASSERT_TRUE(set_up(INITIAL_FEN));
    xboard_mode = 0;
    EXPECT_EQ(output_of(print_board), diagram_of_initial_position());
}

std::string status_line() {
    std::string out = output_of(print_board);
    size_t end = out.rfind('\n', out.size() - 2);
    return out.substr(end + 1);
}

TEST_F(Display, StatusLine) {
    xboard_mode = 0;
    ASSERT_TRUE(set_up("8/8/8/8/3pP3/8/8/4K2k b - e3"));
    EXPECT_EQ(status_line(), "1. Black to move.  e4\n");
    ASSERT_TRUE(set_up("r3k2r/8/8/8/8/8/8/R3K2R w Kq -"));
    EXPECT_EQ(status_line(), "1. White to move. Kq \n");
    ASSERT_TRUE(set_up(INITIAL_FEN));
    play("e2e4");
    EXPECT_EQ(status_line(), "1. Black to move. KQkq \n");
    play("e7e5");
    EXPECT_EQ(status_line(), "2. White to move. KQkq \n");
    play("e1e2");
    EXPECT_EQ(status_line(), "2. Black to move. kq \n");
    // A double step past an attacked square shows the pawn's square.
    ASSERT_TRUE(set_up("4k3/8/8/8/3p4/8/4P3/4K3 w - -"));
    play("e2e4");
    EXPECT_EQ(status_line(), "1. Black to move.  e4\n");
}

TEST_F(Display, DiagramsAtTheConsoleOnly) {
    ASSERT_TRUE(set_up(INITIAL_FEN));
    xboard_mode = 1;
    // zarn16 keeps the interface's channel free of diagrams; zarn17 prints when asked.
    EXPECT_EQ(output_of(print_board), is_zarn16 ? "" : diagram_of_initial_position());
    xboard_mode = 0;
    bool ok = false;
    std::string out = output_of([&] { ok = set_up_position(INITIAL_FEN); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, is_zarn16 ? diagram_of_initial_position() : "");
    xboard_mode = 1;
    out = output_of([&] { ok = set_up_position(INITIAL_FEN); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace zarn_test
