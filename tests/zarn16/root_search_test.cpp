// How zarn16's root search ends, in-process: by its depth or by time, with resignation, draw
// offers and the forced draw.
#include "tests/zarn16/search_fixture.h"

using namespace zarn;
using namespace zarn16_search;
using zarn_test::output_of;

namespace {

// --- root search: endings without output ---

TEST_F(Zarn16Search, SingleOrNoLegalMoveEndsSilently) {
    struct Case {
        const char* fen;
        Move move;
        SearchEnd end;
    } cases[] = {
        {"7k/8/8/8/8/8/6q1/7K w - -", make_move_value(H1, make_square(6, 1)), SearchEnd::MOVE},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - -", NO_MOVE, SearchEnd::NO_LEGAL_MOVE},
    };
    max_time = AMPLE_TIME;
    for (const Case& c : cases) {
        ASSERT_TRUE(set_up_position(c.fen));
        Move m = 1;
        EXPECT_EQ(searched(32, &m), "") << c.fen;
        EXPECT_EQ(m, c.move) << c.fen;
        EXPECT_EQ(search_end, c.end) << c.fen;
        EXPECT_EQ(move_sp, 0);
    }
}

// No iteration runs when depth + extension is 0 or less once the root moves are generated.
TEST_F(Zarn16Search, NoIterationWhenDepthPlusExtensionIsNotPositive) {
    struct Case {
        int depth;
        int64_t extension;
    } cases[] = {{0, 0}, {-3, 0}, {3, -3}};
    max_time = AMPLE_TIME;
    for (const Case& c : cases) {
        ASSERT_TRUE(set_up_position(SILENT_LOST));
        extension = c.extension;
        Move m = 1;
        EXPECT_EQ(searched(c.depth, &m), "");
        EXPECT_EQ(m, NO_MOVE);
        EXPECT_EQ(nodes, 0u);
        EXPECT_EQ(search_end, SearchEnd::NO_LEGAL_MOVE);
        EXPECT_EQ(extension, c.extension);
    }
}

// A search that reaches depth + extension with time to spare writes its thinking lines and
// nothing else: no speed, no resignation although the score is far below the threshold and
// the fourth low score is due, no draw offer and no forced draw at move 600; `extension`
// keeps its value.
TEST_F(Zarn16Search, SearchEndingByDepthNeitherResignsNorOffersDraws) {
    max_time = AMPLE_TIME;
    position(SILENT_LOST, 1198);  // move 600
    resigncounter = 3;
    extension = 5;
    Move m;
    const std::string out = searched(-4, &m);
    EXPECT_TRUE(std::regex_match(out, std::regex(HEADER + COORD + " \n"))) << out;
    EXPECT_NE(m, NO_MOVE);
    EXPECT_EQ(search_end, SearchEnd::MOVE);
    EXPECT_LE(scorebest, settings.resignthreshold_end);
    EXPECT_EQ(resigncounter, 3);
    EXPECT_EQ(extension, 5);
}

// --- root search: the time-out ending ---

TEST_F(Zarn16Search, ResignsAfterFourLowScoresEndingByTime) {
    position(SILENT_LOST);
    const char* counting[] = {"score below resign threshold once\n",
                              "score below resign threshold twice\n",
                              "score below resign threshold three times\n"};
    for (int i = 0; i < 3; i++) {
        extension = 7;  // a search that runs out of time and plays on sets it to 0
        Move m;
        const std::string out = searched(maxdepth, &m);
        ASSERT_LE(scorebest, -1500);
        EXPECT_EQ(after_header(out), counting[i] + printed(m) + "\n");
        EXPECT_EQ(resigncounter, i + 1);
        EXPECT_EQ(search_end, SearchEnd::MOVE);
        EXPECT_EQ(extension, 0);
    }
    Move m = 1;
    const std::string out = searched(maxdepth, &m);
    EXPECT_EQ(after_header(out),
              "score below threshold four times\nzarn decides it's time to call it a day!\n"
              "zarn resigns\nresign\n");
    EXPECT_EQ(m, NO_MOVE);
    EXPECT_EQ(search_end, SearchEnd::RESIGNED);
    EXPECT_EQ(resigncounter, 4);
    // A counter of 4 or more stays as it is and says nothing.
    const std::string fifth = searched(maxdepth, &m);
    EXPECT_EQ(after_header(fifth), printed(m) + "\n");
    EXPECT_EQ(resigncounter, 4);
}

// A score one above the threshold (as -1499 against -1500) after two low scores writes the
// two reset lines and plays on; the next low score counts from one again.
TEST_F(Zarn16Search, ScoreAboveThresholdResetsTheCount) {
    position(SILENT_LOST);
    Move m;
    searched(maxdepth, &m);
    searched(maxdepth, &m);
    ASSERT_EQ(resigncounter, 2);
    settings.resignthreshold_openmid = scorebest - 1;
    std::string out = searched(maxdepth, &m);
    EXPECT_EQ(after_header(out),
              "\nzarn score above resign threshold\n\ncounter for resign "
              "reset to zero\n" +
                  printed(m) + "\n");
    EXPECT_EQ(resigncounter, 0);
    EXPECT_EQ(search_end, SearchEnd::MOVE);
    settings.resignthreshold_openmid = -1500;
    out = searched(maxdepth, &m);
    EXPECT_EQ(after_header(out), "score below resign threshold once\n" + printed(m) + "\n");
    EXPECT_EQ(resigncounter, 1);
}

// The threshold is resignthreshold_openmid before move ply / 2 = middle_endgame (30), then
// resignthreshold_end; a score equal to the threshold counts, one above does not.
TEST_F(Zarn16Search, ResignThresholdByPhaseAndAtEquality) {
    for (int at_ply : {58, 60}) {
        settings.resign_on = 0;
        position(SILENT_LOST, at_ply);
        searched(maxdepth);
        const int score = scorebest;
        settings.resign_on = 1;
        for (bool openmid_counts : {true, false}) {
            settings.resignthreshold_openmid = openmid_counts ? score : score - 1;
            settings.resignthreshold_end = openmid_counts ? score - 1 : score;
            resigncounter = 0;
            Move m;
            const std::string out = searched(maxdepth, &m);
            const bool counts = openmid_counts == (at_ply / 2 < settings.middle_endgame);
            EXPECT_EQ(after_header(out),
                      (counts ? "score below resign threshold once\n" : "") + printed(m) + "\n")
                << at_ply << " " << openmid_counts;
            EXPECT_EQ(resigncounter, counts ? 1 : 0);
        }
    }
}

TEST_F(Zarn16Search, NoResignationWhenResignIsOff) {
    settings.resign_on = 0;
    position(SILENT_LOST);
    for (int i = 0; i < 5; i++) {
        Move m;
        const std::string out = searched(maxdepth, &m);
        ASSERT_LE(scorebest, -1500);
        EXPECT_EQ(after_header(out), printed(m) + "\n");
        EXPECT_NE(m, NO_MOVE);
        EXPECT_EQ(resigncounter, 0);
    }
}

// The draw offer from move drawlimitthreshold (160) on, the forced draw at move
// drawforcethreshold (600); move number = ply / 2 + 1.
TEST_F(Zarn16Search, DrawOfferAndForcedDrawByMoveNumber) {
    struct Case {
        int ply, draw_on, drawmovelimit_on;
        bool offers, forced;
    } cases[] = {
        {316, 1, 1, false, false},   // move 159
        {318, 1, 1, true, false},    // move 160
        {1196, 1, 1, true, false},   // move 599
        {1198, 1, 1, true, true},    // move 600
        {1198, 0, 1, false, true},   // forced without draw_on
        {1198, 1, 0, false, false},  // neither without drawmovelimit_on
    };
    settings.resign_on = 0;
    for (const Case& c : cases) {
        settings.draw_on = c.draw_on;
        settings.drawmovelimit_on = c.drawmovelimit_on;
        position(SILENT_LOST, c.ply);
        Move m = 1;
        const std::string out = searched(maxdepth, &m);
        std::string expected = c.offers ? DRAW_OFFER : "";
        if (c.forced) {
            expected += FORCED_DRAW;
            EXPECT_EQ(m, NO_MOVE) << c.ply;
            EXPECT_EQ(search_end, SearchEnd::FORCED_DRAW) << c.ply;
        } else {
            expected += printed(m) + "\n";
            EXPECT_NE(m, NO_MOVE) << c.ply;
            EXPECT_EQ(search_end, SearchEnd::MOVE) << c.ply;
        }
        EXPECT_EQ(after_header(out), expected) << c.ply;
    }
}

}  // namespace
