// Counting the men on the board.
#include "zarn17/search/material.h"

#include "core/position.h"

namespace zarn {

// Holds the material counts as globals and refreshes them by a full scan of the board, not move by
// move. Until the first count, piececount stands at 32 while the per-kind counts and scores are
// zero. PHASE is only given its starting value here; counting leaves it alone.
int piececount = 32;
int last_piececount;
int white_pawncount, white_knightcount, white_bishopcount, white_rookcount, white_queencount;
int black_pawncount, black_knightcount, black_bishopcount, black_rookcount, black_queencount;
int total_queencount, total_rookcount, total_bishopcount, total_knightcount, total_pawncount;
int total_whitematerial_score, total_blackmaterial_score;
int PHASE = OPENING;

void count_material() {
    // Must come before the reset, so that both counts can be compared: one capture between calls
    // leaves 32 here and 31 in piececount. A second call on an unchanged board makes them equal.
    last_piececount = piececount;
    piececount = 0;
    white_pawncount = white_knightcount = white_bishopcount = white_rookcount = 0;
    white_queencount = 0;
    black_pawncount = black_knightcount = black_bishopcount = black_rookcount = 0;
    black_queencount = 0;
    for (Square s = 0; s < 64; s++) {
        switch (board[s]) {
            // Here continue moves on to the next square and skips the increment below the switch,
            // whereas break leaves only the switch, so kings still add to piececount.
            case EMPTY: continue;
            case W_QUEEN: white_queencount++; break;
            case W_ROOK: white_rookcount++; break;
            case W_BISHOP: white_bishopcount++; break;
            case W_KNIGHT: white_knightcount++; break;
            case W_PAWN: white_pawncount++; break;
            case B_QUEEN: black_queencount++; break;
            case B_ROOK: black_rookcount++; break;
            case B_BISHOP: black_bishopcount++; break;
            case B_KNIGHT: black_knightcount++; break;
            case B_PAWN: black_pawncount++; break;
            default: break;  // kings
        }
        piececount++;
    }
    total_queencount = white_queencount + black_queencount;
    total_rookcount = white_rookcount + black_rookcount;
    total_bishopcount = white_bishopcount + black_bishopcount;
    total_knightcount = white_knightcount + black_knightcount;
    total_pawncount = white_pawncount + black_pawncount;
    // Counted in pawns with the king left out: a full starting set gives 9 + 10 + 6 + 6 + 8 = 39.
    total_whitematerial_score = 9 * white_queencount + 5 * white_rookcount + 3 * white_bishopcount +
                                3 * white_knightcount + white_pawncount;
    total_blackmaterial_score = 9 * black_queencount + 5 * black_rookcount + 3 * black_bishopcount +
                                3 * black_knightcount + black_pawncount;
}

}  // namespace zarn
