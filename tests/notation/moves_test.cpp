// Reading moves (parse_move), the coordinate and SAN printers, and the `ls` listing.
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

// The macro has to stand before the fixture class and the tests, since both take their suite name
// through it.
#define Notation EDITION_SUITE(Notation)
class Notation : public ZarnTest {};

const char* const pawns_fen = "4k3/8/8/3p4/2P1P3/8/8/4K3 w - -";  // c4 and e4 both take d5
const char* const knights_fen = "1n2k3/8/5n2/8/8/8/8/4K3 b - -";  // b8 and f6 both reach d7
const char* const promotion_fen = "k7/4P3/8/8/8/8/8/4K3 w - -";
const char* const castling_fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
// Black to move: the queen's step from d8 to h4 is mate, which lets one position serve both for
// reading "Qh4#" and for printing it.
const char* const fools_mate_fen = "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3";

// getline drops the newline and yields no extra empty entry after a final one, so "moves are:\n0
// moves\n" gives two lines and back() is the count line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One text to read in one position. The field chars is how much of the text the reader consumes,
// counted from its very start: the blank in " e4" makes it 3, while "e4 e5" stops at 2. It is set
// for failures too: "Nd2" names no legal move at the start and still consumes 3.
struct ParseCase {
    const char* fen;
    const char* text;
    const char* move;  // coordinate name, "" for no move
    int chars;
    bool ambiguous;
};

// Cases run by position: plain moves and their spellings, two pawns or two knights competing for a
// square, promotion, castling, pins, en passant and mate. A target with several candidates is
// ambiguous, but one that no legal move reaches is a silent failure. "e8" and even "e7e8" are
// ambiguous because the promotion piece is still open, while "Kd7" is not, since the knights that
// also reach d7 are pieces of another kind.
const ParseCase parse_cases[] = {
    {INITIAL_FEN, "e4", "e2e4", 2, false},
    {INITIAL_FEN, "e2e4", "e2e4", 4, false},
    {INITIAL_FEN, "e2-e4", "e2e4", 5, false},
    {INITIAL_FEN, "Pe4", "e2e4", 3, false},
    {INITIAL_FEN, " e4", "e2e4", 3, false},
    {INITIAL_FEN, "e4!?", "e2e4", 4, false},
    {INITIAL_FEN, "e4 e5", "e2e4", 2, false},  // one move at a time
    {INITIAL_FEN, "0-0", "", 3, false},
    {INITIAL_FEN, "Nf3", "g1f3", 3, false},
    {INITIAL_FEN, "g1f3", "g1f3", 4, false},
    {INITIAL_FEN, "Ng1f3", "g1f3", 5, false},
    {INITIAL_FEN, "Nd2", "", 3, false},
    {INITIAL_FEN, "b3", "b2b3", 2, false},
    {INITIAL_FEN, "Bb3", "", 3, false},
    {INITIAL_FEN, "c3", "c2c3", 2, false},  // the pawn, not Nc3
    {INITIAL_FEN, "Nc3", "b1c3", 3, false},
    {INITIAL_FEN, "e5", "", 2, false},
    {INITIAL_FEN, "", "", 0, false},
    {pawns_fen, "exd5", "e4d5", 4, false},
    {pawns_fen, "cxd5", "c4d5", 4, false},
    {pawns_fen, "ed5", "e4d5", 3, false},
    {pawns_fen, "xd5", "", 3, true},
    {pawns_fen, "d5", "", 2, true},
    {pawns_fen, "e5", "e4e5", 2, false},
    {knights_fen, "Nd7", "", 3, true},
    {knights_fen, "Nbd7", "b8d7", 4, false},
    {knights_fen, "N8d7", "b8d7", 4, false},
    {knights_fen, "Nfd7", "f6d7", 4, false},
    {knights_fen, "N6d7", "f6d7", 4, false},
    {knights_fen, "Nb8d7", "b8d7", 5, false},
    {knights_fen, "Kd7", "e8d7", 3, false},
    {knights_fen, "Nxd7", "", 4, true},
    {promotion_fen, "e8", "", 2, true},
    {promotion_fen, "e7e8", "", 4, true},
    {promotion_fen, "e8Q", "e7e8q", 3, false},
    {promotion_fen, "e8=Q", "e7e8q", 4, false},
    {promotion_fen, "e7e8q", "e7e8q", 5, false},
    {promotion_fen, "e7e8=Q", "e7e8q", 6, false},
    {promotion_fen, "e8N", "e7e8n", 3, false},
    {promotion_fen, "e8=R+", "e7e8r", 5, false},
    {castling_fen, "O-O", "e1g1", 3, false},
    {castling_fen, "O-O-O", "e1c1", 5, false},
    {castling_fen, "0-0-0", "e1c1", 5, false},
    {castling_fen, "o-o", "e1g1", 3, false},
    {castling_fen, "O-O+", "e1g1", 4, false},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O", "e8g8", 3, false},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O-O", "e8c8", 5, false},
    {"r3k2r/8/8/8/8/8/8/R3K2R w kq -", "O-O", "", 3, false},
    {"r3k1r1/8/8/8/8/8/8/R3K2R w KQq -", "O-O", "", 3, false},  // g1 attacked
    {"4k3/4r3/8/8/8/8/4N3/4K3 w - -", "Nc3", "", 3, false},     // pinned knight
    {"4k3/4r3/8/8/8/8/4N3/4K3 w - -", "Kd1", "e1d1", 3, false},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "exd6", "e5d6", 4, false},
    {fools_mate_fen, "Qh4#", "d8h4", 4, false},
};

TEST_F(Notation, ParseMove) {
    for (const auto& c : parse_cases) {
        SCOPED_TRACE(std::string(c.fen) + " \"" + c.text + "\"");
        ASSERT_TRUE(set_up(c.fen));
        // Two different values mean "no move" here: parse_move answers NO_MOVE, while find_move
        // signals a name it cannot find with -1. An empty expected name therefore leaves NO_MOVE
        // in place, and -1 means that the table itself is wrong.
        Move expected = NO_MOVE;
        if (*c.move) {
            expected = find_move(c.move);
            ASSERT_NE(expected, -1);
        }
        move_sp = 3;  // parsing must leave the entries below it alone
        // Taken after the lookup above and after move_sp is set, so the final comparison covers
        // the effects of parse_move alone.
        GameState before = snapshot();
        // Starts at -1, which no case expects, so a reader that left the count unset would fail
        // even on the empty text, where 0 is right.
        int chars = -1;
        Move got = NO_MOVE;
        std::string out = output_of([&] { got = parse_move(c.text, &chars); });
        EXPECT_EQ(got, expected) << move_name(got);
        EXPECT_EQ(chars, c.chars);
        // The complaint is the message followed by the whole text as given, not just the part
        // consumed. Every other case, including a move that is simply illegal, must print nothing.
        EXPECT_EQ(out, c.ambiguous ? "ambiguous!\n" + std::string(c.text) + "\n" : "");
        expect_same(snapshot(), before);
    }
}

// A replay from a counted position tells parse_move that the attack records are current, and
// it reads every text as it does with a count of its own: the cases above, and every move of
// the shipped books, each in the position its line has reached.
TEST_F(Notation, ReadingOnKeptRecordsAgreesWithACount) {
    // The kept reading first: the count of the other would make the records fresh.
    auto compare = [](const char* text, const std::string& where, int* chars) {
        // Both counts start at -1, and both readings must overwrite them with the same number.
        int kept_chars = -1, counted_chars = -1;
        Move kept = NO_MOVE, counted = NO_MOVE;
        const std::string kept_out =
            output_of([&] { kept = parse_move(text, &kept_chars, Records::CURRENT); });
        const std::string counted_out =
            output_of([&] { counted = parse_move(text, &counted_chars); });
        // These are EXPECT checks because the lambda returns a value; the ASSERT forms return
        // without one and would not compile here.
        EXPECT_EQ(kept, counted) << where;
        EXPECT_EQ(kept_chars, counted_chars) << where;
        EXPECT_EQ(kept_out, counted_out) << where;
        *chars = kept_chars;
        // The caller plays the move from the kept reading and advances by its character count, so
        // a replay follows what the kept records gave.
        return kept;
    };
    // The table cases ignore this value; the book replay below needs it to find the next move in
    // the line.
    int used = 0;
    for (const auto& c : parse_cases) {
        ASSERT_TRUE(set_up(c.fen));
        compare(c.text, c.text, &used);
    }
    int moves = 0;
    for (const char* name :
         {"books/white_book.bk", "books/black_book.bk", "zarn16/big.bk", "zarn16/tournament.bk"}) {
        std::ifstream file(std::string(ZARN_SOURCE_DIR) + "/data/" + name);
        ASSERT_TRUE(file) << name;
        for (std::string line; std::getline(file, line);) {
            ASSERT_TRUE(set_up(INITIAL_FEN));
            // The loop has no condition of its own: it ends when the rest of the line yields no
            // move, as the empty rest at its end does. The break skips the increment, so moves
            // counts just those played. Since leading blanks are part of the consumed count, p may
            // be left on the blank after a move: for "e4 e5" it advances 2, then 3.
            for (const char* p = line.c_str();; moves++) {
                const Move m = compare(p, std::string(name) + ": " + p, &used);
                if (m == NO_MOVE) break;
                make_move(m);
                p += used;
            }
        }
    }
    // Guards against a hollow pass: books that were empty, or lines given up at their first move,
    // would otherwise raise no failure.
    EXPECT_GT(moves, 50000);
}

TEST_F(Notation, AmbiguityShowsTheBoardAtTheConsole) {
    ASSERT_TRUE(set_up(pawns_fen));
    xboard_mode = 0;
    // The expected board comes from print_board itself, so this test fixes where the board
    // appears, between the message and the text, and not how it is drawn.
    std::string board_text = output_of(print_board);
    // With an empty board text the expectation below would shrink to the output without a board
    // and prove nothing.
    ASSERT_FALSE(board_text.empty());
    int chars = 0;
    std::string out = output_of([&] { EXPECT_EQ(parse_move("xd5", &chars), NO_MOVE); });
    EXPECT_EQ(out, "ambiguous!\n" + board_text + "xd5\n");
}

struct PrintCase {
    const char* fen;
    const char* move;
    const char* text;
};

// Castling is written as the king's own two-square step, and en passant as a plain move. A
// promotion is printed as "e7e8=Q", although the name used to look the move up is "e7e8q".
TEST_F(Notation, CoordinateForm) {
    const PrintCase cases[] = {
        {INITIAL_FEN, "e2e4", "e2e4"},
        {"4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4", "e2e4"},  // special double step
        {promotion_fen, "e7e8q", "e7e8=Q"},
        {"4k3/8/8/8/8/8/1p6/R3K3 b Q -", "b2a1n", "b2a1=N"},
        {castling_fen, "e1g1", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", "e8c8"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "e5d6"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up(c.fen));
        Move m = find_move(c.move);
        ASSERT_NE(m, -1) << c.move;
        EXPECT_EQ(output_of([&] { print_move_coordinate(m); }), c.text);
    }
}

// A rival of the same kind that can legally reach the square calls for the file if that tells the
// two apart, otherwise for the rank. Rooks on a1 and a5 share a file, so a1a3 is "R1a3"; rooks on
// a1 and f1 give "Rad1". Where a5 cannot reach the target, as in a1b1, nothing is added. The check
// sign is also due when the castling rook gives the check: with the king on f8, e1g1 puts the rook
// on f1 and prints "O-O+".
TEST_F(Notation, StandardAlgebraicForm) {
    const PrintCase cases[] = {
        {INITIAL_FEN, "e2e4", "e4"},
        {INITIAL_FEN, "g1f3", "Nf3"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a1a3", "R1a3"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a5a3", "R5a3"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a1b1", "Rb1"},
        {"4k3/8/8/8/8/8/8/R4RK1 w - -", "a1d1", "Rad1"},
        {"4k3/8/8/8/8/8/8/R4RK1 w - -", "f1d1", "Rfd1"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "b1d2", "Nbd2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "f3d2", "Nfd2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "f3g5", "Ng5"},
        // Queens h4, e4 and h1 all reach e1: file and rank, file, rank.
        {"8/8/1k6/8/4Q2Q/8/K7/7Q w - -", "h4e1", "Qh4e1"},
        {"8/8/1k6/8/4Q2Q/8/K7/7Q w - -", "e4e1", "Qee1"},
        {"8/8/1k6/8/4Q2Q/8/K7/7Q w - -", "h1e1", "Q1e1"},
        // The pinned knight on f3 is no rival.
        {"4k3/8/8/7b/8/5N2/4K3/1N6 w - -", "b1d2", "Nd2"},
        {"3k4/8/8/R2p3R/8/8/8/4K3 w - -", "a5d5", "Raxd5+"},
        {"3k4/8/8/R2p3R/8/8/8/4K3 w - -", "h5d5", "Rhxd5+"},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8q", "exd8=Q+"},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", "e8=Q+"},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8n", "exd8=N"},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7e8r", "e8=R+"},
        {"4k3/8/8/8/8/8/1p6/R3K3 b Q -", "b2a1n", "bxa1=N"},
        {castling_fen, "e1g1", "O-O"},
        {castling_fen, "e1c1", "O-O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8g8", "O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", "O-O-O"},
        {"5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", "O-O+"},
        {fools_mate_fen, "d8h4", "Qh4#"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w Q -", "a1a8", "Ra8#"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "exd6"},
        {"1n2k3/8/5n2/8/8/8/8/4K3 b - -", "b8d7", "Nbd7"},
        {"1n2k3/8/5n2/8/8/8/8/4K3 b - -", "e8d7", "Kd7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.move);
        ASSERT_TRUE(set_up(c.fen));
        Move m = find_move(c.move);
        ASSERT_NE(m, -1);
        // A stack position above zero, so that a printer which reset it instead of restoring it
        // would show up in the comparison.
        move_sp = 2;
        GameState before = snapshot();
        EXPECT_EQ(output_of([&] { print_move_algebraic(m); }), c.text);
        expect_same(snapshot(), before);
    }
}

// What the printers write, the reader reads back as the same move, with no ambiguity. Run
// on some positions rich in disambiguation, promotions and castling, and on their children.
TEST_F(Notation, PrintedMovesReadBack) {
    const char* fens[] = {
        INITIAL_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
        "8/8/1k6/8/4Q2Q/8/K7/7Q w - -",
        "4k3/8/8/2PpP3/8/8/8/4K3 w - d6",
    };
    // Counts texts, not moves: each move adds two, one for each notation.
    int checked = 0;
    auto check_all_moves = [&] {
        for (Move m : legal_moves()) {
            std::string san = output_of([&] { print_move_algebraic(m); });
            std::string coordinate = output_of([&] { print_move_coordinate(m); });
            for (const std::string& text : {san, coordinate}) {
                int chars = 0;
                Move got = NO_MOVE;
                std::string out = output_of([&] { got = parse_move(text.c_str(), &chars); });
                // This covers ambiguity too, because an ambiguous text reads as NO_MOVE. The
                // captured output is added to the message to show such a complaint.
                EXPECT_EQ(got, m) << text << "\n" << out;
                // The reader must consume suffixes as well: all seven characters of a text such as
                // "exd8=Q+".
                EXPECT_EQ(chars, static_cast<int>(text.size())) << text;
                checked++;
            }
        }
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        ASSERT_TRUE(set_up(fen));
        check_all_moves();
        for (Move m : legal_moves()) {
            make_move(m);
            check_all_moves();
            // Each child is undone before the next move is made, since the moves in this loop are
            // legal in the parent position.
            take_back_move();
        }
    }
    EXPECT_GT(checked, 5000);  // the walk did reach the children
}

// Printing and listing moves never count them for the game: the counters of the fifty-move
// rule and the draw offers stay as they were, whatever the move.
TEST_F(Notation, PrintingMovesLeavesTheGameCounters) {
    // Between them the positions offer pawn moves, a knight capture on c3, castling, quiet piece
    // moves and en passant.
    const char* fens[] = {"4k3/8/8/8/8/2p5/7P/1N2K3 w - -", castling_fen, INITIAL_FEN,
                          "4k3/8/8/3pP3/8/8/8/4K3 w - d6"};
    for (const char* fen : fens) {
        ASSERT_TRUE(set_up(fen));
        // Ten rather than zero, so that a reset to zero is as visible as an increment.
        fiftymoverule = moveswithoutcapture = 10;
        for (Move m : legal_moves())
            output_of([&] {
                print_move_algebraic(m);
                print_move_coordinate(m);
            });
        output_of([] { cmd_list_moves("ls"); });
        EXPECT_EQ(fiftymoverule, 10) << fen;
        EXPECT_EQ(moveswithoutcapture, 10) << fen;
    }
}

TEST_F(Notation, ListInitialPosition) {
    ASSERT_TRUE(set_up(INITIAL_FEN));
    GameState before = snapshot();
    auto lines = lines_of(output_of([] { cmd_list_moves("ls"); }));
    expect_same(snapshot(), before);
    // Twenty moves between a heading and a count line. It must stop the test on failure, because
    // the iterator arithmetic below needs at least two lines.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines.front(), "moves are:");
    EXPECT_EQ(lines.back(), "20 moves");
    // The comparison ignores order, as sets do, but still catches duplicates: the twenty lines
    // must match twenty different names.
    std::set<std::string> listed(lines.begin() + 1, lines.end() - 1);
    std::set<std::string> expected;
    if constexpr (is_zarn16)
        expected = {"a3", "a4", "b3", "b4", "c3", "c4", "d3",  "d4",  "e3",  "e4",
                    "f3", "f4", "g3", "g4", "h3", "h4", "Na3", "Nc3", "Nf3", "Nh3"};
    else
        expected = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                    "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    EXPECT_EQ(listed, expected);
}

TEST_F(Notation, ListPutsTheHighestPrescoreFirst) {
    // After 1.e4 d5 the capture is the only move above the base prescore.
    ASSERT_TRUE(set_up("rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -"));
    auto lines = lines_of(output_of([] { cmd_list_moves("ls"); }));
    // The heading, 31 moves and the count line; the first move listed is therefore at index 1.
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[1], is_zarn16 ? "exd5" : "e4d5");
    EXPECT_EQ(lines.back(), "31 moves");
}

// A mated side still gets the heading and "0 moves", and a single move is counted in the singular.
// In the second position the queen on g2 checks the king and covers g1 and h2, so capturing her is
// the one legal move.
TEST_F(Notation, ListCheckmateAndSingleMove) {
    ASSERT_TRUE(set_up("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"));
    EXPECT_EQ(output_of([] { cmd_list_moves("ls"); }), "moves are:\n0 moves\n");
    ASSERT_TRUE(set_up("k7/8/8/8/8/8/6q1/7K w - -"));
    EXPECT_EQ(output_of([] { cmd_list_moves("ls"); }),
              is_zarn16 ? "moves are:\nKxg2\n1 move\n" : "moves are:\nh1g2\n1 move\n");
}

}  // namespace
}  // namespace zarn_test
