// The fixture of zarn16's search tests: a position prepared as the root search prepares it,
// a search for a computer move with its output, and the patterns of the lines it writes.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "search/tt.h"
#include "tests/support/search_fixture.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "zarn16/search/eval.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"

namespace zarn16_search {

using namespace zarn;
using zarn_test::output_of;

// Black is over forty pawns up. Both kings are boxed in by their own men, no black pawn stands
// on its home rank, no white pawn is blocked, and no capture is possible before or after any
// white move, so neither the root's move list nor the capture searches of the first iteration
// add to `extension`: root_search(1) ends by its depth after one iteration.
inline constexpr const char* SILENT_LOST = "6rk/4qqrr/3ppppp/8/8/8/PP6/KR6 w - -";

// One move in either notation of the thinking line.
inline const std::string COORD = "[a-h][1-8][a-h][1-8](?:=[QRBN])?";
inline const std::string SAN =
    "(?:O-O(?:-O)?|[KQRBN][a-h]?[1-8]?x?[a-h][1-8]|[a-h](?:x[a-h])?[1-8](?:=[QRBN])?)[+#]?";
// The header of every line the root search writes: depth, score, milliseconds, nodes.
inline const std::string HEADER = R"(\n(\d+) [+-]\d+\.\d\d \d+ -?\d+ )";
inline const std::string NPS = R"(\nzarn \d+\.000 Nodes/sec\n)";

inline const std::string DRAW_OFFER =
    "I (zarn) think this game is going nowhere\nI (zarn) offer my opponent a draw\n"
    "offer draw\n";
inline const std::string FORCED_DRAW =
    "zarn adjudicates\ngame is a draw \nmove limit for draw reached\n"
    "1/2-1/2 {Draw forced by zarn.ini}\n";

// Far more than one iteration needs in the positions below, far less than a search that
// missed its depth limit would run on: it would end by time with the speed line.
inline constexpr int AMPLE_TIME = 1000;

class Zarn16Search : public zarn_test::ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        clear_search_tables();
        rnd_seed = 4711;
        max_time = 0;  // a search ends after its first iteration, by time
    }
    static void position(const char* fen, int at_ply = -1) {
        zarn_test::set_up_search_position(fen, at_ply);
    }
    // A search for a computer move: tables cleared, output captured, the thinking lines in
    // their console form unless `interface` asks for the xboard form.
    static std::string searched(int depth, Move* chosen = nullptr, int interface = 0) {
        clear_search_tables();
        return zarn_test::root_search_output(depth, chosen, interface);
    }
    static std::string printed(Move m) {
        const int without_capture = moveswithoutcapture, fifty = fiftymoverule;
        const std::string out = output_of([&] { print_move_by_setting(m); });
        moveswithoutcapture = without_capture;  // the SAN printer counts the move
        fiftymoverule = fifty;
        return out;
    }
    // The output of a time-out ending after its header and its nodes-per-second line.
    static std::string after_header(const std::string& out) {
        std::smatch m;
        if (!std::regex_search(out, m, std::regex("^" + HEADER + "(?:" + NPS + ")?")))
            return "no header in: " + out;
        return m.suffix();
    }
    // Entries written since the table was cleared (every search node stores depth >= 1).
    static int stored_entries() {
        int n = 0;
        for (uint32_t i = 0; i < TT_ENTRIES; i++) n += tt_read(i).depth != 0;
        return n;
    }
};

}  // namespace zarn16_search
