// The adjudication step of every computer move: material and phase bookkeeping, draw offers,
// the fifty-move and resignation counts and the move limit. Owns the counts below, which the
// evaluation and the root search read; `fiftymoverule` and `moveswithoutcapture` are the
// shared game counters of core/edition.h.
#pragma once

namespace zarn {

extern int piececount;
extern int last_piececount;
extern int white_pawncount, white_knightcount, white_bishopcount, white_rookcount, white_queencount;
extern int black_pawncount, black_knightcount, black_bishopcount, black_rookcount, black_queencount;
extern int total_queencount, total_rookcount, total_bishopcount, total_knightcount, total_pawncount;
extern int total_whitematerial_score, total_blackmaterial_score;
extern int offerdraw;
extern int PHASE;  // 7 opening, 30 middle game, 40 end game
extern int resigncounter;

inline constexpr int OPENING = 7, MIDDLE_GAME = 30, END_GAME = 40;

// Runs between announcing the computer's move and playing it; only writes and counts.
void adjudicate_position();

}  // namespace zarn
