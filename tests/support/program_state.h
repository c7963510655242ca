// reset_program_state: every program-wide variable of one edition back to what a fresh run
// of the program starts with, before its start-up. In-process tests, the fuzz harnesses and
// the bench begin from it, then set what they need.
#pragma once
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/listen.h"
#include "console/uci.h"
#include "core/attacks.h"
#include "search/clock.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"
#include "search/tt.h"
#include "notation/book.h"
#include "notation/display.h"
#if ZARN_EDITION == 16
#include "zarn16/search/eval.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"
#else
#include "zarn17/frontend/adjudicate.h"
#include "zarn17/search/eval.h"
#include "zarn17/search/material.h"
#include "zarn17/search/search.h"
#endif

namespace zarn_test {

inline void reset_program_state() {
    using namespace zarn;

    // The position core: an empty board and stacks, the counters, the attack records.
    std::memset(board, 0, sizeof board);
    ply = root_ply = 0;
    std::memset(hash_stack, 0, sizeof hash_stack);
    move_sp = undo_sp = 0;
    extension = 0;
    fiftymoverule = moveswithoutcapture = 0;
    record_depth = 0;
    set_sides();
    std::memset(&current_records(), 0, sizeof(SideRecords));

    // The keys that start-up makes, and the generators as a fresh run has them, so that a
    // start-up after this makes the same keys again (an unseeded rand() draws as after
    // srand(1)).
    std::srand(1);
    init_zobrist();
    std::srand(1);
    rnd_seed = 1;

    // The search tables are large, and only a search writes them: it counts its nodes.
    if (nodes != 0) clear_search_tables();
    std::memset(history, 0, sizeof history);

    // Notation, the console and the UCI dialogue.
    xboard_mode = 0;
    awaiting_first_line = true;
    reset_uci();
    reset_listening();
    booksize = 0;
    outbookcounter = OUT_OF_BOOK_NOTICE_DUE;
    computer[0] = computer[1] = 0;
    computer_waits = false;

    // The search and its results.
    nodes = 0;
    stop_time = 0;
    pv = 0;
    std::memset(pv_array, 0, sizeof pv_array);
    std::memset(piece_square, 0, sizeof piece_square);
    max_time = DEFAULT_BUDGET;
    interface_clock = InterfaceClock{};
    hard_stop_armed = false;
    lastscore = scorebest = 0;
    resigncounter = 0;
    stop_search = 0;
#if ZARN_EDITION == 16
    maxdepth = 4;
    search_end = SearchEnd::MOVE;
    reset_settings();
#else
    maxdepth = 32;

    // The material and the judging of the front end.
    piececount = 32;
    last_piececount = 0;
    white_pawncount = white_knightcount = white_bishopcount = white_rookcount = 0;
    white_queencount = 0;
    black_pawncount = black_knightcount = black_bishopcount = black_rookcount = 0;
    black_queencount = 0;
    total_queencount = total_rookcount = total_bishopcount = total_knightcount = 0;
    total_pawncount = 0;
    total_whitematerial_score = total_blackmaterial_score = 0;
    PHASE = OPENING;
    offerdraw = 0;
#endif
}

}  // namespace zarn_test
