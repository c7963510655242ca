// The material of zarn17's game: the men of each kind per side, their totals and material
// scores, and the game phase. Owns these counts. The adjudication step of the front end
// recounts them and moves the phase after every computer move; the evaluation and the root
// search read them.
#pragma once

namespace zarn {

extern int piececount;  // men on the board, kings included
extern int last_piececount;
extern int white_pawncount, white_knightcount, white_bishopcount, white_rookcount, white_queencount;
extern int black_pawncount, black_knightcount, black_bishopcount, black_rookcount, black_queencount;
extern int total_queencount, total_rookcount, total_bishopcount, total_knightcount, total_pawncount;
extern int total_whitematerial_score, total_blackmaterial_score;  // queen 9, rook 5, minor 3
extern int PHASE;  // one of the three below; it only moves forward

inline constexpr int OPENING = 7, MIDDLE_GAME = 30, END_GAME = 40;

// Counts the men on the board into the variables above; the old piececount becomes
// last_piececount.
void count_material();

}  // namespace zarn
