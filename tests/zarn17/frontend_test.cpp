// Game control, clock, xboard draw answers and adjudication of zarn17, in-process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/makemove.h"
#include "notation/display.h"
#include "notation/book.h"
#include "tests/support/fixture.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "zarn17/frontend/adjudicate.h"
#include "zarn17/frontend/commands.h"
#include "zarn17/search/search.h"

using namespace zarn;
using zarn_test::output_of;

namespace {

class Zarn17Frontend : public zarn_test::ZarnTest {
   protected:
    void SetUp() override { ZarnTest::SetUp(); }
    // Sets up a position and the ply that gives the wanted move number and side to move; the
    // last `reversible` plies of it are played, by kings stepping from e1 and e8 and back.
    static void position(const char* fen, int at_ply, int reversible = 0) {
        ASSERT_TRUE(set_up_position(fen));
        ply = at_ply - reversible;
        reset_stacks();
        step_kings(reversible);
    }
    static void step_kings(int plies) {
        static const char* const steps[2][2] = {{"e1e2", "e2e1"}, {"e8e7", "e7e8"}};
        int out[2] = {0, 0};
        for (int i = 0; i < plies; i++) {
            const int side = ply & 1;
            const int before = ply;
            output_of([&] { cmd_default(steps[side][out[side]]); });
            ASSERT_EQ(ply, before + 1) << steps[side][out[side]];
            out[side] ^= 1;
        }
    }
};

// The console's meanings (an interface's `st` counts seconds: tests/console/clock_test.cpp).
TEST_F(Zarn17Frontend, ClockCommandsSetTheBudget) {
    xboard_mode = 0;
    struct Case {
        const char* line;
        void (*handler)(const char*);
        int max_time;
    } cases[] = {
        {"st 10", cmd_st, 1000},
        {"level 40 5 0", cmd_level, 4000},
        {"time 30000", cmd_time, 10000},
        {"st 30000000", cmd_st, 2147483647},  // bounded instead of overflowing
        {"st -5", cmd_st, 0},
    };
    for (const Case& c : cases) {
        maxdepth = 5;
        output_of([&] { c.handler(c.line); });
        EXPECT_EQ(max_time, c.max_time) << c.line;
        EXPECT_EQ(maxdepth, 32) << c.line;
    }
}

// A clock or depth command without its number says so in one line and changes nothing.
TEST_F(Zarn17Frontend, ClockCommandsWithoutANumberChangeNothing) {
    struct Case {
        const char* line;
        void (*handler)(const char*);
    } cases[] = {
        {"st", cmd_st},         {"st abc", cmd_st},       {"st -", cmd_st},
        {"level", cmd_level},   {"level abc", cmd_level}, {"time", cmd_time},
        {"time abc", cmd_time}, {"sd", cmd_set_depth},    {"sd x5", cmd_set_depth},
    };
    for (int mode : {0, 1}) {
        xboard_mode = mode;
        for (const Case& c : cases) {
            maxdepth = 7;
            max_time = 1000;
            EXPECT_EQ(output_of([&] { c.handler(c.line); }),
                      std::string("Error (a number is needed): ") + c.line + "\n");
            EXPECT_EQ(max_time, 1000) << c.line;
            EXPECT_EQ(maxdepth, 7) << c.line;
        }
    }
    // The number may follow after any blanks, and only its digits count.
    output_of([] { cmd_set_depth("sd \t 9x"); });
    EXPECT_EQ(maxdepth, 9);
}

TEST_F(Zarn17Frontend, DrawAnswers) {
    const std::string joke =
        "draw offer declined!\nYou must be joking :)\nYour arse is grass my friend!\n";
    const std::string accept = "1/2-1/2 {Draw by mutual agreement}\n";
    struct Case {
        int move_number, lastscore, offer, own, other;
        std::string answer;
    } cases[] = {
        {10, 500, 0, 0, 0, joke},
        {10, 400, 0, 0, 0, joke},
        {10, 399, 0, 0, 0, "draw offer declined!\nclutching at straws?\n"},
        {10, 200, 0, 0, 0, "draw offer declined!\nclutching at straws?\n"},
        {40, -3000, 0, 0, 0, ""},
        {41, -3000, 0, 0, 0, accept},
        {41, -2400, 0, 0, 0, accept},
        {10, 0, 1, 0, 0, ""},
        {41, 500, 1, 0, 0, accept},
        {10, 0, 0, 30, 20, joke},
        {10, 199, 0, 20, 20, "no thanks, I'll play on\n"},
        {41, -2399, 0, 20, 30, accept},
    };
    for (const Case& c : cases) {
        for (int black_to_move : {0, 1}) {
            ply = (c.move_number - 1) * 2 + black_to_move;
            lastscore = c.lastscore;
            offerdraw = c.offer;
            (black_to_move ? total_blackmaterial_score : total_whitematerial_score) = c.own;
            (black_to_move ? total_whitematerial_score : total_blackmaterial_score) = c.other;
            EXPECT_EQ(output_of([] { cmd_draw("draw"); }), c.answer)
                << c.move_number << " " << c.lastscore;
        }
    }
    EXPECT_EQ(output_of([] { cmd_draw("draw now"); }), "");
}

TEST_F(Zarn17Frontend, GoUndoAndSidesSetTheComputer) {
    ASSERT_TRUE(set_up_position(INITIAL_FEN));
    cmd_both("both");
    EXPECT_EQ(computer[0], 1);
    EXPECT_EQ(computer[1], 1);
    cmd_force("force");
    EXPECT_EQ(computer[0] + computer[1], 0);
    cmd_go("go");
    EXPECT_EQ(computer[0], 1);
    EXPECT_EQ(computer[1], 0);
    cmd_default("e4");
    cmd_undo("undo");
    EXPECT_EQ(computer[0] + computer[1], 0);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(output_of([] { cmd_undo("undo"); }), "cannot undo move\n");
}

TEST_F(Zarn17Frontend, FullGameRecordRefusesHandMoves) {
    // Shuffle knights until the record is full; the refused move leaves the game intact.
    ASSERT_TRUE(set_up_position(INITIAL_FEN));
    const char* shuffle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    int i = 0;
    while (!game_record_full()) output_of([&] { cmd_default(shuffle[i++ % 4]); });
    const int full_ply = ply, full_undo = undo_sp;
    uint8_t before[BOARD_SIZE];
    std::memcpy(before, board, sizeof before);
    // An interface is told in its protocol's words, the console in plain ones.
    EXPECT_EQ(output_of([&] { cmd_default(shuffle[i % 4]); }),
              std::string("Illegal move: ") + shuffle[i % 4] + "\n");
    xboard_mode = 0;
    EXPECT_EQ(output_of([&] { cmd_default(shuffle[i % 4]); }),
              std::string("game record full: move not played: ") + shuffle[i % 4] + "\n");
    xboard_mode = 1;
    EXPECT_EQ(ply, full_ply);
    EXPECT_EQ(undo_sp, full_undo);
    EXPECT_EQ(std::memcmp(before, board, sizeof before), 0);
    EXPECT_LT(ply + SEARCH_RESERVE_PLIES, HASH_STACK_SIZE + 1);
}

TEST_F(Zarn17Frontend, RemoveTakesBackAMoveOfEachSideAndKeepsTheColours) {
    ASSERT_TRUE(set_up_position(INITIAL_FEN));
    uint8_t initial[BOARD_SIZE];
    std::memcpy(initial, board, sizeof initial);
    computer[0] = 0;
    computer[1] = 1;
    cmd_default("e4");
    cmd_default("e5");
    EXPECT_EQ(output_of([] { cmd_remove("remove"); }), "");
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(std::memcmp(initial, board, sizeof initial), 0);
    EXPECT_EQ(computer[0], 0);  // the interface goes on with the same colours
    EXPECT_EQ(computer[1], 1);
    EXPECT_EQ(output_of([] { cmd_remove("remove"); }), "cannot undo move\n");
}

// An interface is told whether a move was refused or a command is unknown.
TEST_F(Zarn17Frontend, RefusalsInTheProtocolsWords) {
    ASSERT_TRUE(set_up_position(INITIAL_FEN));
    for (const char* move : {"e2e5", "e7e5", "Nf6", "Nbd2", "exd5", "R1a3", "e8=Q+", "e7e8q", "O-O",
                             "o-o-o", "0-0", "Qh4#", "e5!?"})
        EXPECT_EQ(output_of([&] { cmd_default(move); }),
                  std::string("Illegal move: ") + move + "\n");
    for (const char* word : {"hello", "z9", "i2i4", "Kx", "O-O-", "Kk", "hint", "cores 4"})
        EXPECT_EQ(output_of([&] { cmd_default(word); }),
                  std::string("Error (unknown command): ") + word + "\n");
    EXPECT_EQ(ply, 0);
}

// --- one game after another ---

TEST_F(Zarn17Frontend, NewStartsAFreshGame) {
    // The end of a game the computer lost: the end-game phase, a resignation, long counts,
    // a draw offer, the out-of-book notice given and the last search's low scores.
    position("3qk3/8/8/8/8/8/8/4K3 w - -", 120);
    PHASE = END_GAME;
    for (int i = 0; i < 3; i++) {
        scorebest = -3000;
        output_of([] { adjudicate_position(); });
    }
    ASSERT_EQ(resigncounter, 3);
    fiftymoverule = moveswithoutcapture = 40;
    offerdraw = 1;
    outbookcounter = OUT_OF_BOOK_NOTICE_WRITTEN;
    lastscore = -3000;
    maxdepth = 7;
    max_time = 5000;

    output_of([] { cmd_new("new"); });

    // Every value of the game is back at its start...
    EXPECT_EQ(PHASE, OPENING);
    EXPECT_EQ(piececount, 32);
    EXPECT_EQ(last_piececount, 0);
    EXPECT_EQ(black_queencount + total_queencount + total_blackmaterial_score, 0);
    EXPECT_EQ(resigncounter, 0);
    EXPECT_EQ(fiftymoverule, 0);
    EXPECT_EQ(moveswithoutcapture, 0);
    EXPECT_EQ(offerdraw, 0);
    EXPECT_EQ(outbookcounter, OUT_OF_BOOK_NOTICE_DUE);
    EXPECT_EQ(lastscore, 0);
    EXPECT_EQ(scorebest, 0);
    // ...and what belongs to the run stays.
    EXPECT_EQ(maxdepth, 7);
    EXPECT_EQ(max_time, 5000);
    EXPECT_EQ(xboard_mode, 1);
    // So the computer's first move is judged as the first of a run is: no resignation
    // from the last game's score, no phase of the last game.
    cmd_default("e4");
    EXPECT_EQ(output_of([] { adjudicate_position(); }), "phase = opening game\n\n");
}

// --- adjudication ---

struct AdjudicationCase {
    const char* name;
    const char* fen;
    int ply, phase, last_count, fifty, resign, scorebest;
    std::string output;
    int offerdraw_after, phase_after;
    int reversible = 0;  // plies of the game record without a capture or a pawn move
};

class Adjudication : public Zarn17Frontend,
                     public ::testing::WithParamInterface<AdjudicationCase> {};

TEST_P(Adjudication, MessagesAndCounters) {
    const AdjudicationCase& c = GetParam();
    position(c.fen, c.ply, c.reversible);
    PHASE = c.phase;
    piececount = c.last_count;
    fiftymoverule = moveswithoutcapture = c.fifty;
    resigncounter = c.resign;
    scorebest = c.scorebest;
    offerdraw = 7;  // shows whether the step touched it
    EXPECT_EQ(output_of([] { adjudicate_position(); }), c.output);
    EXPECT_EQ(offerdraw, c.offerdraw_after);
    EXPECT_EQ(PHASE, c.phase_after);
}

const std::string end_game = "phase = end game\n";
const char* const queens = "3qk3/3p4/8/8/8/8/3P4/3QK3 w - -";  // end game by material

INSTANTIATE_TEST_SUITE_P(
    Zarn17, Adjudication,
    ::testing::Values(
        AdjudicationCase{"bishop_alone", "4k3/8/8/8/8/8/8/2B1K3 w - -", 40, 30, 3, 0, 0, 0,
                         "game is a draw by insufficient material to mate\n\n", 7, 30},
        AdjudicationCase{"knight_against_bishop", "2b1k3/8/8/8/8/8/8/1N2K3 w - -", 40, 30, 4, 0, 0,
                         0, "game is a draw by insufficient material to mate\n\n", 7, 30},
        AdjudicationCase{"two_knights_against_bishop", "2b1k3/8/8/8/8/8/8/1N2KN2 w - -", 40, 30, 5,
                         0, 0, 0, "game is a draw by insufficient material to mate\n\n", 7, 30},
        AdjudicationCase{"two_knights", "4k3/8/8/8/8/8/8/1N2KN2 w - -", 40, 30, 4, 0, 0, 0,
                         end_game + "\n", 0, 40},
        AdjudicationCase{"rook_against_rook", "r3k3/8/8/8/8/8/8/R3K3 w - -", 40, 40, 4, 0, 0, 0,
                         "offer draw\n" + end_game + "\n", 1, 40},
        AdjudicationCase{"bishop_against_pawn", "4k3/p7/8/8/8/8/8/2B1K3 w - -", 40, 40, 4, 0, 0, 0,
                         "offer draw\n" + end_game + "\n", 1, 40},
        AdjudicationCase{"pawn_against_bishop", "2b1k3/8/8/8/8/8/P7/4K3 w - -", 40, 40, 4, 0, 0, 0,
                         "offer draw\n" + end_game + "\n", 1, 40},
        AdjudicationCase{"rook_against_knight", "1n2k3/8/8/8/8/8/8/R3K3 w - -", 40, 40, 4, 0, 0, 0,
                         "offer draw\n" + end_game + "\n", 1, 40},
        AdjudicationCase{"knight_against_rook", "r3k3/8/8/8/8/8/8/1N2K3 w - -", 40, 40, 4, 0, 0, 0,
                         "offer draw\n" + end_game + "\n", 1, 40},
        AdjudicationCase{"bishop_against_rook", "r3k3/8/8/8/8/8/8/2B1K3 w - -", 40, 40, 4, 0, 0, 0,
                         "offer draw\n" + end_game + "\n", 1, 40},
        AdjudicationCase{"rook_against_bishop", "2b1k3/8/8/8/8/8/8/R3K3 w - -", 40, 40, 4, 0, 0, 0,
                         "offer draw\n" + end_game + "\n", 1, 40},
        AdjudicationCase{"queen_against_rook", "r3k3/8/8/8/8/8/8/3QK3 w - -", 40, 40, 4, 0, 0, 0,
                         end_game + "\n", 0, 40},
        AdjudicationCase{"opening_at_move_7", INITIAL_FEN, 12, 7, 32, 0, 0, 0,
                         "phase = opening game\n\n", 0, 7},
        AdjudicationCase{"middle_game_at_move_8", INITIAL_FEN, 14, 7, 32, 0, 0, 0,
                         "phase = middle game\n\n", 0, 30},
        AdjudicationCase{"fifteen_quiet_moves", queens, 40, 40, 6, 14, 0, 0,
                         end_game + "15 consecutive moves played so far\n"
                                    "without capture or pawn push\n\n",
                         0, 40},
        AdjudicationCase{
            "fifteen_quiet_moves_no_pawns", "3qk3/8/8/8/8/8/8/3QK3 w - -", 40, 40, 4, 14, 0, 0,
            end_game + "15 consecutive moves played so far\nwithout capture\n\n", 0, 40},
        AdjudicationCase{"capture_resets_the_count", queens, 40, 40, 7, 40, 0, 0, end_game + "\n",
                         0, 40},
        AdjudicationCase{
            "fifty_moves_white_to_move", queens, 140, 40, 6, 50, 0, 0,
            end_game + "51 consecutive moves played so far\nwithout capture or pawn push\n"
                       "zarn adjudicates\n\nno capture or pawn push for\n\n"
                       "50 consecutive moves by both sides\n"
                       "game is a draw by the fifty-move rule\n\n",
            0, 40, 100},
        AdjudicationCase{
            "fifty_moves_black_to_move", queens, 141, 40, 6, 50, 0, 0,
            end_game + "51 consecutive moves played so far\nwithout capture or pawn push\n\n", 0,
            40, 101},
        AdjudicationCase{
            "fifty_moves_short_of_the_rule", queens, 140, 40, 6, 50, 0, 0,
            end_game + "51 consecutive moves played so far\nwithout capture or pawn push\n\n", 0,
            40, 98},
        // A pawn moved 40 plies ago: no draw by the fifty-move rule yet.
        AdjudicationCase{
            "fifty_moves_after_a_pawn_move", queens, 40, 40, 6, 50, 0, 0,
            end_game + "51 consecutive moves played so far\nwithout capture or pawn push\n\n", 0,
            40, 40},
        AdjudicationCase{"first_losing_move", queens, 40, 40, 0, 0, 0, -1500,
                         end_game + "ZARN thinking about resigning\n\n", 0, 40},
        AdjudicationCase{"third_losing_move", queens, 40, 40, 0, 0, 2, -1500,
                         end_game + "ZARN thinking about resigning\nZARN resigns\nresign\n\n", 0,
                         40},
        AdjudicationCase{"fourth_losing_move", queens, 40, 40, 0, 0, 3, -3000,
                         end_game + "ZARN thinking about resigning\n\n", 0, 40},
        AdjudicationCase{"move_159", queens, 316, 40, 0, 0, 0, 0, end_game + "\n", 0, 40},
        AdjudicationCase{"move_160", queens, 318, 40, 0, 0, 0, 0, end_game + "offer draw\n\n", 1,
                         40},
        AdjudicationCase{"move_300", queens, 598, 40, 0, 0, 0, 0,
                         end_game + "offer draw\nmove limit for draw reached\n"
                                    "300 moves max - zarn internal limit\n"
                                    "1/2-1/2 {Draw forced by zarn}\n\n",
                         1, 40}),
    [](const auto& test) { return std::string(test.param.name); });

// The rule counts every ply since the last capture or pawn move, however long ago that was:
// the draw is declared at every move once 100 plies have passed, past 256 and 512 plies too.
TEST_F(Zarn17Frontend, FiftyMoveDrawAtEveryMoveOnceTheRuleHolds) {
    const std::string declared = "zarn adjudicates\n";
    struct {
        bool pawn_first;  // White's first move is d2d3
        int plies;        // king steps after it, White to move at the end
    } cases[] = {{false, 100}, {false, 256}, {false, 300}, {false, 512}, {false, 600},
                 {true, 101},  {true, 255},  {true, 299},  {true, 511}};
    for (const auto& c : cases) {
        ASSERT_TRUE(set_up_position("3qk3/3p4/8/8/8/8/3P4/3QK3 w - -"));
        if (c.pawn_first) output_of([] { cmd_default("d2d3"); });
        step_kings(c.plies);
        ASSERT_EQ(ply & 1, 0);
        piececount = 6;  // as at the computer's last move: no capture since
        fiftymoverule = moveswithoutcapture = 50;
        const std::string out = output_of([] { adjudicate_position(); });
        EXPECT_NE(out.find(declared), std::string::npos) << c.pawn_first << " " << c.plies;
    }
    // One ply short of the rule after a pawn move long ago.
    ASSERT_TRUE(set_up_position("3qk3/3p4/8/8/8/8/3P4/3QK3 w - -"));
    step_kings(200);
    output_of([] { cmd_default("d2d3"); });
    step_kings(99);
    fiftymoverule = 50;
    piececount = 6;
    EXPECT_EQ(output_of([] { adjudicate_position(); }).find(declared), std::string::npos);
}

TEST_F(Zarn17Frontend, ABetterScoreRestartsTheResignationCount) {
    position("3qk3/3p4/8/8/8/8/3P4/3QK3 w - -", 40);
    PHASE = END_GAME;
    for (int score : {-1500, -1500, 0, -1500, -1500}) {
        scorebest = score;
        std::string out = output_of([] { adjudicate_position(); });
        EXPECT_EQ(out.find("ZARN resigns"), std::string::npos);
    }
    EXPECT_EQ(resigncounter, 2);
}

TEST_F(Zarn17Frontend, CountsTheMaterial) {
    position(INITIAL_FEN, 0);
    output_of([] { adjudicate_position(); });
    EXPECT_EQ(piececount, 32);
    EXPECT_EQ(last_piececount, 32);
    EXPECT_EQ(total_whitematerial_score, 39);
    EXPECT_EQ(total_blackmaterial_score, 39);
    EXPECT_EQ(white_bishopcount, 2);
    EXPECT_EQ(total_pawncount, 16);
}

}  // namespace
