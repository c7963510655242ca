// Evaluation: piece-square sum, pawn structure, rook files, square control and a small
// pseudo-random term from the position key.
#include "zarn17/search/eval.h"

#include <cstdlib>

#include "core/attacks.h"
#include "search/eval_terms.h"
#include "core/position.h"
#include "zarn17/search/material.h"

namespace zarn {

namespace {

// What the pawns per file give: the pawn terms, and the files without pawns of each side,
// which the rook terms read.
struct PawnTerms {
    int score;
    uint64_t white_empty, black_empty;
};
PawnFileTable<PawnTerms> pawn_files;

// One line per file a..h, ranks 1..8.
constexpr int ostrel_pawn[64] = {
    0,  0,  0,  0,   0,   0,  0,  0,   //
    -4, -2, -2, -10, -10, -2, -2, -4,  //
    -4, -1, 1,  0,   0,   1,  -1, -4,  //
    -3, 1,  9,  15,  15,  9,  1,  -3,  //
    -1, 2,  4,  8,   8,   4,  2,  -1,  //
    15, 15, 5,  8,   8,   5,  15, 0,   //
    0,  0,  15, 10,  10,  15, 0,  15,  //
    0,  0,  0,  0,   0,   0,  0,  0,   //
};
constexpr int pawn_advance[64] = {
    0, 0,  2, 3, 5, 30, 50, 0,   //
    0, 0,  2, 3, 5, 30, 50, 0,   //
    0, 0,  2, 3, 5, 30, 50, 0,   //
    0, -5, 2, 8, 8, 30, 50, 0,   //
    0, -5, 2, 8, 8, 30, 50, 0,   //
    0, 0,  2, 3, 5, 30, 65, 0,   //
    0, 0,  2, 3, 5, 65, 50, 65,  //
    0, 0,  2, 3, 5, 30, 50, 0,   //
};
constexpr int ostrel_king[64] = {
    3,   5,   4,   -5,  -5,  -2,  4,   2,    //
    -1,  0,   -10, -10, -10, -10, 0,   -1,   //
    -10, -10, -10, -10, -10, -10, -10, -10,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
};
constexpr int center[64] = {
    0, 2, 3, 4,  4,  3, 2, 0,  //
    2, 3, 4, 5,  5,  4, 3, 2,  //
    3, 4, 5, 7,  7,  5, 4, 3,  //
    4, 5, 7, 10, 10, 7, 5, 4,  //
    4, 5, 7, 10, 10, 7, 5, 4,  //
    3, 4, 5, 7,  7,  5, 4, 3,  //
    2, 3, 4, 5,  5,  4, 3, 2,  //
    0, 2, 3, 4,  4,  3, 2, 0,  //
};
constexpr int ostrel_queen[64] = {
    -5, -4, -3, 0,  0,  -3, -4, -5,  //
    -2, 0,  2,  3,  3,  2,  0,  -2,  //
    0,  1,  4,  4,  4,  4,  1,  0,   //
    0,  2,  4,  8,  8,  4,  2,  0,   //
    1,  3,  6,  10, 10, 6,  3,  1,   //
    1,  4,  6,  12, 12, 6,  4,  1,   //
    2,  4,  8,  12, 12, 8,  4,  2,   //
    -2, 1,  2,  3,  3,  2,  1,  -2,  //
};
constexpr int ostrel_knight[64] = {
    -20, -15, -10, -10, -10, -10, -15, -20,  //
    -15, -5,  0,   2,   2,   0,   -2,  -15,  //
    -10, 0,   5,   5,   5,   5,   0,   -10,  //
    -10, 0,   6,   10,  10,  6,   0,   -10,  //
    -10, 0,   6,   10,  10,  6,   0,   -10,  //
    -10, 0,   8,   8,   8,   8,   0,   -10,  //
    -15, -5,  2,   2,   2,   0,   -5,  -15,  //
    -20, -15, -10, -10, -10, -10, -15, -20,  //
};

}  // namespace

void init_piece_square() {
    compute_attacks();
    int bk = black->king, wk = white->king;
    int end_bonus = PHASE == END_GAME ? 25 : 0;
    int white_bishop = white_bishopcount == 2 && black_bishopcount < 2 ? 325 : 300;
    int black_bishop = black_bishopcount == 2 && white_bishopcount < 2 ? 325 : 300;
    // A pawn's advance counts twice for the side with more pawns and material, on files
    // where the other side has no pawn.
    bool white_majority =
        white_pawncount > black_pawncount && total_whitematerial_score > total_blackmaterial_score;
    bool black_majority =
        black_pawncount > white_pawncount && total_blackmaterial_score > total_whitematerial_score;
    for (Square s = 0; s < 64; s++) {
        int f = file_of(s), r = rank_of(s), m = s ^ 7;
        int w_pawn = 88 + pawn_advance[s] + ostrel_pawn[s];
        if (white_majority && black->pawns[f + 1] == 0) w_pawn += pawn_advance[s];
        int b_pawn = 88 + pawn_advance[m] + ostrel_pawn[m];
        if (black_majority && white->pawns[f + 1] == 0) b_pawn += pawn_advance[m];

        piece_square[W_KING - 1][s] = 400 + ostrel_king[s];
        piece_square[W_QUEEN - 1][s] = 900 + ostrel_queen[s] + center[s] + end_bonus;
        piece_square[W_ROOK - 1][s] = 500 + std::abs(f - file_of(bk)) + end_bonus;
        piece_square[W_BISHOP - 1][s] = white_bishop + end_bonus;
        piece_square[W_KNIGHT - 1][s] = 300 + ostrel_knight[s] -
                                        (std::abs(f - file_of(bk)) + std::abs(r - rank_of(bk))) +
                                        end_bonus;
        piece_square[W_PAWN - 1][s] = w_pawn;

        piece_square[B_KING - 1][s] = -400 - ostrel_king[m];
        piece_square[B_QUEEN - 1][s] = -900 - ostrel_queen[m] - center[s] - end_bonus;
        piece_square[B_ROOK - 1][s] = -500 - std::abs(f - file_of(wk)) - end_bonus;
        piece_square[B_BISHOP - 1][s] = -black_bishop - end_bonus;
        piece_square[B_KNIGHT - 1][s] = -300 - ostrel_knight[m] +
                                        (std::abs(f - file_of(wk)) + std::abs(r - rank_of(wk))) -
                                        end_bonus;
        piece_square[B_PAWN - 1][s] = -b_pawn;
    }
    piece_square[W_KING - 1][G1] += 100;  // the castled king
    piece_square[B_KING - 1][G8] -= 100;
    recount_piece_square_sum();
}

namespace {

// What the pawns pay for their files, White's pawns counted negative, and the files they
// leave empty.
PawnTerms pawn_terms() {
    const uint8_t* wp = white->pawns;  // wp[f + 1]: white pawns on file f
    const uint8_t* bp = black->pawns;
    int score = 0;
    for (int i = 1; i <= 8; i++)
        score += bp[i] * pawn_file_penalty(bp, wp, i) - wp[i] * pawn_file_penalty(wp, bp, i);
    return {score, files_without_pawns(pawn_files_of(*white)),
            files_without_pawns(pawn_files_of(*black))};
}

}  // namespace

int evaluate() {
    const uint64_t wp = pawn_files_of(*white), bp = pawn_files_of(*black);

    // 1. Pieces by their squares: the table's sum, which make_move keeps.
    int score = piece_square_sum();

    // 2. Rook files and pawn structure.
    const PawnTerms& pawns = pawn_files.lookup(wp, bp, pawn_terms);
    score += rook_file_bonus(rooks_of(*white), pawns.white_empty, pawns.black_empty) -
             rook_file_bonus(rooks_of(*black), pawns.black_empty, pawns.white_empty);
    score += pawns.score;

    // 3. Square control.
    score += square_control();

    // 4. Noise from the key, so equal moves do not always go the same way.
    uint64_t mixed = static_cast<uint64_t>(hash_stack[ply]) ^
                     static_cast<uint64_t>(static_cast<int64_t>(rnd_seed));
    score += static_cast<int>(mixed % 17) - 8;

    return (ply & 1) ? -score : score;
}

}  // namespace zarn
