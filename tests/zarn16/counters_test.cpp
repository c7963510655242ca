// zarn16's game counters with either notation: every computer move counts once by the rule
// of its SAN announcement (a piece move adds one to both counts, a capture starts them
// again), whether san_on writes it in SAN or in coordinates.
#include <gtest/gtest.h>

#include "console/console.h"
#include "core/position.h"
#include "notation/display.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"

using namespace zarn;
using zarn_test::output_of;

namespace {

int men_on_board() {
    int men = 0;
    for (Square s = 0; s < 64; s++) men += board[s] != EMPTY;
    return men;
}

// Kings and knights only: every move is a piece move, and a capture shows as one man less.
TEST(Zarn16GameCounters, EveryComputerMoveCountsWhateverTheNotation) {
    for (int san_on : {0, 1}) {
        zarn_test::reset_program_state();
        settings.san_on = san_on;
        max_time = 0;  // one iteration per search
        ASSERT_TRUE(set_up_position("4k3/2n5/8/3n4/8/2N5/5N2/4K3 w - -"));
        fiftymoverule = moveswithoutcapture = 30;
        int expected = 30;
        for (int move = 0; move < 12 && men_on_board() > 2; move++) {
            const int men = men_on_board();
            cmd_go("go");
            output_of([] { computer_turn(); });
            ASSERT_EQ(ply, move + 1) << "san_on " << san_on;
            expected = men_on_board() < men ? 1 : expected + 1;
            EXPECT_EQ(fiftymoverule, expected) << "san_on " << san_on << ", move " << move;
            EXPECT_EQ(moveswithoutcapture, expected) << "san_on " << san_on << ", move " << move;
        }
    }
}

// With the counts moving, the fifty-move adjudication at the end of input can fire under
// the default notation.
TEST(Zarn16GameCounters, FiftyMoveRuleFiresWithCoordinateMoves) {
    zarn_test::reset_program_state();
    ASSERT_EQ(settings.san_on, 0);
    settings.fiftymove_on = 1;
    max_time = 0;
    ASSERT_TRUE(set_up_position("k7/8/8/8/8/8/8/K7 w - -"));
    fiftymoverule = moveswithoutcapture = 50;
    cmd_go("go");
    output_of([] { computer_turn(); });
    EXPECT_EQ(fiftymoverule, 51);
    EXPECT_EQ(output_of([] { adjudicate_end_of_input(); }),
              "zarn adjudicates\nGame ends in a draw!\n1/2-1/2 {Draw by fifty-move rule}\n");
}

}  // namespace
