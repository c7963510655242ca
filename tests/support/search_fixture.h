// What the search tests of both editions share: the edition's search and evaluation, a
// position prepared as the root search prepares it, and a root search with its output.
#pragma once
#include <string>

#include "tests/support/capture.h"
#include "tests/support/fixture.h"
#if ZARN_EDITION == 16
#include "zarn16/search/eval.h"
#include "zarn16/search/search.h"
#else
#include "zarn17/search/eval.h"
#include "zarn17/search/search.h"
#endif

namespace zarn_test {

// Sets up a position, optionally moved to another ply of the game with the same side to
// move, and prepares it for a direct call of search or qsearch as the root search does.
inline void set_up_search_position(const char* fen, int at_ply = -1) {
    using namespace zarn;
    ASSERT_TRUE(set_up_position(fen));
    if (at_ply >= 0) {
        ASSERT_EQ(at_ply & 1, ply & 1);
        ply = at_ply;
        board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(at_ply);
        reset_stacks();
    }
    init_piece_square();
    compute_attacks();
    refresh_position_key();
}

// The root search's output, its thinking lines in their console form unless `interface`
// asks for the xboard form; `chosen` receives the move.
inline std::string root_search_output(int depth, zarn::Move* chosen = nullptr, int interface = 0) {
    using namespace zarn;
    const int mode = xboard_mode;
    xboard_mode = interface;
    std::string out = output_of([&] {
        const Move m = root_search(depth);
        if (chosen) *chosen = m;
    });
    xboard_mode = mode;
    return out;
}

}  // namespace zarn_test
