// Evaluation: material from the settings by game phase, positional tables per phase, rook
// files, pawn structure, square control and a small pseudo-random term from the position key.
#include "zarn16/search/eval.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

#include "core/attacks.h"
#include "search/eval_terms.h"
#include "core/position.h"
#include "zarn16/search/settings.h"

namespace zarn {

namespace {

// What the pawns per file give: the pawn terms, and the square sets of files that the rook
// terms read: the files without each side's pawns, and the files whose right-hand neighbour
// holds no pawn of the side (beyond h there is none), split by whether the other side has
// exactly 7 pawns on that neighbour (open) or not (semi-open).
struct PawnTerms {
    int score;
    uint64_t white_empty, black_empty;
    uint64_t white_open, white_semi_open, black_open, black_semi_open;
};
PawnFileTable<PawnTerms> pawn_files;
int pawn_files_doubled, pawn_files_isolated;  // the weights the kept terms were counted with

// One line per file a..h, ranks 1..8.
constexpr int king_opening_table[64] = {
    -70, -80, -90, -90, -90, -90, -80, -70,  //
    -80, -90, -90, -90, -90, -90, -90, -80,  //
    -80, -90, -90, -90, -90, -90, -90, -80,  //
    -80, -90, -90, -90, -90, -90, -90, -80,  //
    -80, -90, -90, -90, -90, -90, -90, -80,  //
    -70, -80, -80, -80, -80, -80, -80, -70,  //
    -40, -40, -40, -40, -40, -30, -30, -30,  //
    6,   8,   2,   -6,  -6,  -6,  8,   6,    //
};
constexpr int king_table[64] = {
    -25, -25, -25, -25, -25, -25, -25, -25,  //
    -25, -25, -25, -25, -25, -25, -25, -25,  //
    -25, -25, -25, -25, -25, -25, -25, -25,  //
    -25, -25, -25, -25, -25, -25, -25, -25,  //
    -25, -25, -25, -25, -25, -25, -25, -25,  //
    -25, -25, -25, -25, -25, -25, -25, -25,  //
    -10, -10, -20, -20, -20, -20, -10, -10,  //
    15,  20,  25,  -20, 0,   -20, 30,  20,   //
};
constexpr int king_centre_table[64] = {
    -20, -14, -10, -8, -8, -10, -14, -20,  //
    -14, 18,  30,  38, 38, 30,  18,  -14,  //
    -10, 33,  45,  60, 60, 45,  33,  -10,  //
    -8,  43,  60,  80, 80, 60,  43,  -8,   //
    -8,  43,  60,  80, 80, 60,  43,  -8,   //
    -10, 33,  45,  60, 60, 45,  33,  -10,  //
    -14, 18,  30,  38, 38, 30,  18,  -14,  //
    -20, -14, -10, -8, -8, -10, -14, -20,  //
};
constexpr int king_advance_table[64] = {
    -5, 5,  10, 15, 15, 10, 5,  -5,  //
    6,  11, 16, 21, 21, 16, 11, 6,   //
    12, 17, 22, 27, 27, 22, 17, 12,  //
    18, 24, 30, 34, 34, 28, 24, 18,  //
    20, 27, 33, 48, 48, 33, 27, 20,  //
    16, 25, 34, 40, 40, 34, 25, 16,  //
    9,  20, 28, 35, 35, 28, 20, 9,   //
    3,  10, 17, 24, 24, 17, 10, 3,   //
};
constexpr int king_end_table[64] = {
    -5, 0,  0,  1,  1,  -2, 0,  -5,  //
    -4, 7,  10, 10, 10, 10, 7,  -4,  //
    0,  10, 15, 20, 20, 15, 10, 0,   //
    1,  10, 20, 30, 30, 20, 10, 1,   //
    1,  10, 20, 30, 30, 20, 10, 1,   //
    0,  10, 15, 20, 20, 15, 10, 0,   //
    -4, 7,  10, 10, 10, 10, 7,  -4,  //
    -5, 0,  0,  1,  1,  -2, 0,  -5,  //
};
constexpr int queen_opening_table[64] = {
    -10, -10, -10, -10, -10, -10, -10, -10,  //
    -10, 0,   0,   0,   0,   0,   0,   -10,  //
    -5,  0,   4,   4,   4,   4,   0,   -5,   //
    -5,  0,   4,   8,   8,   4,   0,   -5,   //
    -5,  0,   4,   8,   8,   4,   0,   -5,   //
    -5,  0,   4,   4,   4,   4,   0,   -5,   //
    -5,  0,   4,   0,   0,   0,   0,   -5,   //
    -10, -10, -5,  0,   -2,  -5,  -10, -10,  //
};
constexpr int queen_table[64] = {
    0,  1,  2,  3,  3,  2,  1,  0,   //
    4,  5,  6,  7,  7,  6,  5,  4,   //
    5,  6,  7,  8,  8,  7,  6,  5,   //
    6,  7,  8,  9,  9,  8,  7,  6,   //
    8,  9,  10, 11, 11, 10, 9,  8,   //
    10, 11, 12, 13, 13, 12, 11, 10,  //
    8,  10, 11, 12, 12, 11, 10, 8,   //
    5,  6,  7,  8,  8,  7,  6,  5,   //
};
constexpr int queen_end_table[64] = {
    2,  6,  9,  16, 16, 9,  6,  2,   //
    6,  9,  16, 21, 21, 16, 9,  6,   //
    12, 16, 21, 25, 22, 21, 16, 12,  //
    16, 15, 25, 35, 35, 25, 21, 16,  //
    16, 15, 25, 35, 35, 25, 21, 16,  //
    12, 16, 21, 25, 25, 21, 16, 12,  //
    6,  9,  16, 21, 21, 16, 9,  6,   //
    2,  6,  9,  16, 16, 9,  6,  2,   //
};
constexpr int rook_table[64] = {
    -5,  0,  0,  0,  0,  0,  0,  -5,   //
    -5,  15, 15, 15, 15, 15, 15, -5,   //
    -5,  0,  0,  0,  0,  0,  0,  -5,   //
    -5,  0,  0,  0,  0,  0,  0,  -5,   //
    -5,  0,  0,  0,  0,  0,  0,  -5,   //
    -5,  0,  0,  0,  0,  0,  0,  -5,   //
    -5,  0,  0,  0,  0,  0,  0,  -5,   //
    -12, 8,  15, 12, 15, 12, 8,  -12,  //
};
constexpr int rook_middle_table[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,   //
    12, 12, 12, 12, 12, 12, 12, 12,  //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  -1, -2, -2, -1, 0,  0,   //
    0,  0,  -1, -2, -2, -1, 0,  0,   //
    0,  0,  -1, -2, -2, -1, 0,  0,   //
    -1, 0,  0,  0,  0,  0,  0,  -1,  //
    0,  0,  3,  4,  4,  3,  0,  0,   //
};
constexpr int bishop_table[64] = {
    -25, -50, -50, -50, -50, -50, -50, -25,  //
    -50, 20,  0,   0,   0,   0,   20,  -50,  //
    -50, 0,   40,  30,  30,  40,  0,   -50,  //
    -50, 0,   30,  60,  60,  30,  0,   -50,  //
    -50, 0,   30,  60,  60,  30,  0,   -50,  //
    -50, 0,   40,  30,  30,  40,  0,   -50,  //
    -50, 20,  0,   0,   0,   0,   20,  -50,  //
    -25, -50, -50, -50, -50, -50, -50, -25,  //
};
constexpr int bishop_late_table[64] = {
    -5, -5, -5, -5, -5, -5, -5, -5,  //
    -5, 10, 5,  10, 10, 5,  10, -5,  //
    -5, 5,  3,  12, 12, 3,  5,  -5,  //
    -5, 3,  12, 3,  3,  12, 3,  -5,  //
    -5, 3,  12, 3,  3,  12, 3,  -5,  //
    -5, 5,  3,  12, 12, 3,  5,  -5,  //
    -5, 10, 5,  10, 10, 5,  10, -5,  //
    -5, -5, -5, -5, -5, -5, -5, -5,  //
};
constexpr int bishop_end_table[64] = {
    24, 21, 18, 15, 15, 18, 21, 24,  //
    21, 24, 21, 18, 18, 21, 24, 21,  //
    18, 21, 24, 24, 24, 24, 21, 18,  //
    15, 18, 24, 30, 30, 24, 18, 15,  //
    15, 18, 24, 30, 30, 24, 18, 15,  //
    18, 21, 24, 24, 24, 24, 21, 18,  //
    21, 24, 21, 18, 18, 21, 24, 21,  //
    24, 21, 18, 15, 15, 18, 21, 24,  //
};
constexpr int knight_opening_table[64] = {
    -24, -12, -6, -6, -6, -6, -12, -24,  //
    -8,  0,   0,  0,  0,  0,  0,   -8,   //
    -6,  5,   10, 10, 10, 10, 5,   -6,   //
    -6,  0,   8,  8,  8,  8,  8,   -6,   //
    -6,  0,   15, 15, 15, 15, 0,   -6,   //
    -6,  0,   5,  5,  5,  5,  0,   -6,   //
    -6,  0,   0,  0,  0,  0,  0,   -8,   //
    -10, -8,  -5, -6, -6, -6, -6,  -10,  //
};
constexpr int knight_table[64] = {
    -10, -5, -5, -5, -5, -5, -5, -10,  //
    -5,  0,  0,  3,  3,  0,  0,  -5,   //
    -5,  0,  5,  5,  5,  5,  0,  -5,   //
    -5,  0,  5,  10, 10, 5,  0,  -5,   //
    -5,  0,  5,  10, 10, 5,  0,  -5,   //
    -5,  0,  5,  5,  5,  5,  0,  -5,   //
    -5,  0,  0,  3,  3,  0,  0,  -5,   //
    -10, -5, -5, -5, -5, -5, -5, -10,  //
};
constexpr int knight_late_table[64] = {
    -16, -10, -6, -2, -2, -6, -10, -16,  //
    -9,  -3,  1,  4,  4,  1,  -3,  -9,   //
    -4,  1,   5,  8,  8,  5,  1,   -4,   //
    0,   4,   8,  12, 12, 8,  4,   0,    //
    1,   5,   9,  13, 13, 9,  5,   1,    //
    -2,  2,   6,  9,  9,  6,  2,   -2,   //
    -6,  -1,  2,  5,  5,  2,  -1,  -6,   //
    -9,  -6,  -3, 0,  0,  -3, -6,  -9,   //
};
constexpr int pawn_table[64] = {
    0, 0, 0,  0,  0,  0,  0, 0,  //
    2, 3, 4,  6,  6,  4,  3, 2,  //
    0, 1, 5,  8,  8,  5,  1, 0,  //
    0, 1, 6,  16, 12, 6,  1, 0,  //
    1, 5, 7,  16, 12, 7,  5, 1,  //
    5, 8, 10, 16, 12, 10, 8, 5,  //
    5, 5, 5,  6,  6,  5,  5, 5,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
};
constexpr int pawn_rank_table[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,   //
    64, 96, 96, 96, 96, 96, 96, 64,  //
    32, 48, 48, 48, 48, 48, 48, 32,  //
    16, 24, 24, 24, 24, 24, 24, 16,  //
    8,  12, 12, 12, 12, 12, 12, 8,   //
    4,  6,  6,  6,  6,  6,  6,  4,   //
    2,  3,  3,  3,  3,  3,  3,  2,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
};
constexpr int pawn_centre_table[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,   //
    15, 18, 19, 20, 20, 19, 18, 15,  //
    5,  7,  10, 14, 14, 10, 7,  5,   //
    0,  3,  7,  12, 12, 7,  3,  0,   //
    0,  0,  5,  10, 10, 5,  0,  0,   //
    0,  0,  1,  4,  4,  1,  0,  0,   //
    0,  0,  0,  -5, -5, 0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
};
constexpr int pawn_free_table[64] = {
    0, 0,  2, 3, 5, 30, 50, 0,  //
    0, 0,  2, 3, 5, 30, 50, 0,  //
    0, 0,  2, 3, 5, 30, 50, 0,  //
    0, -5, 2, 8, 8, 30, 50, 0,  //
    0, -5, 2, 8, 8, 30, 50, 0,  //
    0, 0,  2, 3, 5, 30, 50, 0,  //
    0, 0,  2, 3, 5, 30, 50, 0,  //
    0, 0,  2, 3, 5, 30, 50, 0,  //
};
constexpr int pawn_late_table[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,   //
    38, 41, 42, 43, 43, 42, 41, 38,  //
    27, 17, 27, 29, 39, 27, 27, 27,  //
    28, 28, 26, 28, 28, 26, 28, 28,  //
    20, 20, 15, 20, 20, 15, 0,  20,  //
    4,  4,  1,  4,  4,  1,  4,  4,   //
    0,  0,  0,  -5, -5, 10, 10, 10,  //
    0,  0,  0,  0,  0,  0,  0,  0,   //
};

enum Phase { OPENING, MIDDLE_GAME, LATE_MIDDLE_GAME, END_GAME };

// Only moves entered by hand reach this many full moves; the end game stays in force there.
constexpr int LAST_PHASE_MOVE = 800;

// The phase of the game at `moves` full moves. The tests run in this order and a later one
// that holds wins, so limits that do not increase still give one phase.
Phase phase_at(int moves) {
    Phase phase = END_GAME;
    if (moves < settings.middle_game) phase = OPENING;
    if (settings.middle_game <= moves && moves < settings.middle_endgame) phase = MIDDLE_GAME;
    if (settings.middle_endgame <= moves && moves < settings.end_game) phase = LATE_MIDDLE_GAME;
    if (settings.end_game <= moves && moves < LAST_PHASE_MOVE) phase = END_GAME;
    return phase;
}

// Values per piece kind in the order king, queen, rook, bishop, knight, pawn.
using Kinds = std::array<int32_t, 6>;

// A material setting by phase: the middle-game value serves both middle phases.
int32_t by_phase(Phase phase, int32_t opening, int32_t middle, int32_t end) {
    return phase == OPENING ? opening : phase == END_GAME ? end : middle;
}

Kinds white_material(Phase p) {
    const Settings& v = settings;
    return {by_phase(p, v.whiteking_opening, v.whiteking_middle, v.whiteking_end),
            by_phase(p, v.whitequeen_opening, v.whitequeen_middle, v.whitequeen_end),
            by_phase(p, v.whiterook_opening, v.whiterook_middle, v.whiterook_end),
            by_phase(p, v.whitebishop_opening, v.whitebishop_middle, v.whitebishop_end),
            by_phase(p, v.whiteknight_opening, v.whiteknight_middle, v.whiteknight_end),
            by_phase(p, v.whitepawn_opening, v.whitepawn_middle, v.whitepawn_end)};
}

Kinds black_material(Phase p) {
    const Settings& v = settings;
    return {by_phase(p, v.blackking_opening, v.blackking_middle, v.blackking_end),
            by_phase(p, v.blackqueen_opening, v.blackqueen_middle, v.blackqueen_end),
            by_phase(p, v.blackrook_opening, v.blackrook_middle, v.blackrook_end),
            by_phase(p, v.blackbishop_opening, v.blackbishop_middle, v.blackbishop_end),
            by_phase(p, v.blackknight_opening, v.blackknight_middle, v.blackknight_end),
            by_phase(p, v.blackpawn_opening, v.blackpawn_middle, v.blackpawn_end)};
}

// The positional part of each kind's entry on square s, from the mover's side: the tables
// are read at t (s for White, its mirror for Black), df and d are the file and the file plus
// rank distance to the enemy king, `free` says the enemy has no pawn on the file.
constexpr Kinds positional(Phase phase, Square s, Square t, int df, int d, bool free,
                           bool for_black) {
    switch (phase) {
        case OPENING: {
            int pawn = pawn_table[t] + pawn_rank_table[t] + pawn_centre_table[t];
            if (free) pawn += pawn_table[t] + pawn_rank_table[t] + pawn_free_table[t];
            return {king_opening_table[t], queen_opening_table[t],      rook_table[t] + df,
                    bishop_table[t],       knight_opening_table[t] - d, pawn};
        }
        case MIDDLE_GAME: {
            int pawn = pawn_table[t];
            if (for_black) pawn += pawn_centre_table[t];  // White's pawn has no centre term here
            if (free) pawn += pawn_free_table[t] + pawn_table[t];
            return {king_table[t],   queen_table[t],      rook_middle_table[t] + df,
                    bishop_table[t], knight_table[t] - d, pawn};
        }
        case LATE_MIDDLE_GAME: {
            int pawn = pawn_late_table[t] + pawn_rank_table[t] + pawn_centre_table[t];
            if (free) pawn += pawn_late_table[t] + pawn_rank_table[t] + pawn_free_table[t];
            // The king's centre table is read at s by both colours.
            return {king_centre_table[s] + 2 * king_table[t] + king_advance_table[t],
                    queen_table[t],
                    rook_table[t],
                    bishop_late_table[t] + bishop_table[t],
                    knight_late_table[t] + knight_table[t] - d,
                    pawn};
        }
        case END_GAME: {
            // Both colours read the king's end and centre tables at s, so king_end_table,
            // which is not symmetric, gives Black other values than a mirror would.
            int bishop = bishop_late_table[t];
            if (for_black) bishop += bishop_end_table[t];  // White's bishop has no end term
            return {
                king_end_table[s] + king_centre_table[s] + king_advance_table[t] + king_table[t],
                queen_end_table[t],
                rook_table[t],
                bishop,
                knight_late_table[t] + knight_table[t] - d,
                pawn_late_table[t] + pawn_table[t] + pawn_rank_table[t] + pawn_centre_table[t]};
        }
    }
    return {};
}

// The largest positional part of any entry. The distances to the enemy king enter it as plain
// terms, so their extremes (0 and 7 files, 0 and 14 squares) give the extremes of the entry.
constexpr int positional_limit() {
    int most = 0;
    for (Phase phase : {OPENING, MIDDLE_GAME, LATE_MIDDLE_GAME, END_GAME})
        for (Square s = 0; s < 64; s++)
            for (int df : {0, 7})
                for (int d : {0, 14})
                    for (bool free : {false, true})
                        for (bool black : {false, true})
                            for (int v :
                                 positional(phase, s, black ? s ^ 7 : s, df, d, free, black))
                                most = std::max(most, v < 0 ? -v : v);
    return most;
}

// Settings within their ranges keep every score inside the search's window, and so every sum
// of the evaluation and the search within 32 bits. At most 64 men stand on the board. Each
// adds its piece_square entry, at most a material value, the positional part and the castled
// king's 100; a rook adds at most a weight and 20 for its files, a pawn at most 60 for its
// file and two weights. Square control adds at most its largest weight per square, the noise
// 8. No partial sum can exceed the sum of these bounds, and the search only negates such
// scores, moves mate scores toward zero, and adds 1 or 33 at the root.
constexpr int PER_MAN_LIMIT =
    MATERIAL_LIMIT + positional_limit() + 100 + std::max(WEIGHT_LIMIT + 20, 60 + 2 * WEIGHT_LIMIT);
constexpr int CONTROL_LIMIT =
    64 * *std::max_element(std::begin(white_control), std::end(white_control));
static_assert(64 * PER_MAN_LIMIT + CONTROL_LIMIT + 8 <= EVAL_LIMIT);

}  // namespace

void init_piece_square() {
    compute_attacks();
    Phase phase = phase_at(ply / 2);
    Kinds white_values = white_material(phase), black_values = black_material(phase);
    Square wk = white->king, bk = black->king;
    for (Square s = 0; s < 64; s++) {
        int f = file_of(s), r = rank_of(s);
        int white_df = std::abs(f - file_of(bk)), black_df = std::abs(f - file_of(wk));
        Kinds w = positional(phase, s, s, white_df, white_df + std::abs(r - rank_of(bk)),
                             black->pawns[f + 1] == 0, false);
        Kinds b = positional(phase, s, s ^ 7, black_df, black_df + std::abs(r - rank_of(wk)),
                             white->pawns[f + 1] == 0, true);
        for (int k = 0; k < 6; k++) {
            const auto kind = static_cast<size_t>(k);
            piece_square[W_KING - 1 + k][s] = white_values[kind] + w[kind];
            piece_square[B_KING - 1 + k][s] = -(black_values[kind] + b[kind]);
        }
    }
    piece_square[W_KING - 1][G1] += 100;  // the castled king
    piece_square[B_KING - 1][G8] -= 100;
    recount_piece_square_sum();
}

namespace {

// The files, as a square set, whose right-hand neighbour has no pawn of the side: a square
// set shifted one file down reads each file's right-hand neighbour.
uint64_t right_file_empty(uint64_t empty) { return ~(~empty >> 8); }

// What the pawns pay for their files, White's pawns counted negative, and the rooks' files.
// Every pawn pays penalty_doubled_pawn, doubled or not.
PawnTerms pawn_terms() {
    const uint8_t* wp = white->pawns;  // wp[f + 1]: white pawns on file f
    const uint8_t* bp = black->pawns;
    PawnTerms t{};
    for (int i = 1; i <= 8; i++) {
        int white_pays = pawn_file_penalty(wp, bp, i) + settings.penalty_doubled_pawn;
        if (wp[i - 1] == 0 && wp[i + 1] == 0) white_pays += settings.penalty_isolated_pawn;
        int black_pays = pawn_file_penalty(bp, wp, i) + settings.penalty_doubled_pawn;
        if (bp[i - 1] == 0 && bp[i + 1] == 0) black_pays += settings.penalty_isolated_pawn;
        t.score += bp[i] * black_pays - wp[i] * white_pays;
    }
    const uint64_t w = pawn_files_of(*white), b = pawn_files_of(*black);
    t.white_empty = files_without_pawns(w);
    t.black_empty = files_without_pawns(b);
    const uint64_t seven = 0x0707070707070707ull;
    const uint64_t white_seven = files_without_pawns(w ^ seven) >> 8;
    const uint64_t black_seven = files_without_pawns(b ^ seven) >> 8;
    t.white_open = right_file_empty(t.white_empty) & black_seven;
    t.white_semi_open = right_file_empty(t.white_empty) & ~black_seven;
    t.black_open = right_file_empty(t.black_empty) & white_seven;
    t.black_semi_open = right_file_empty(t.black_empty) & ~white_seven;
    return t;
}

// A side's rook terms: its rooks' files and the files to their right.
int rook_terms(uint64_t rooks, uint64_t own_empty, uint64_t other_empty, uint64_t open,
               uint64_t semi_open) {
    return rook_file_bonus(rooks, own_empty, other_empty) +
           settings.bonus_open_file_rook * count_few(rooks & open) +
           settings.bonus_semi_open_file_rook * count_few(rooks & semi_open);
}

}  // namespace

int evaluate() {
    const uint64_t wp = pawn_files_of(*white), bp = pawn_files_of(*black);

    // 1. Pieces by their squares: the table's sum, which make_move keeps.
    int score = piece_square_sum();

    // 2. Rook files and pawn structure.
    if (pawn_files_doubled != settings.penalty_doubled_pawn ||
        pawn_files_isolated != settings.penalty_isolated_pawn) {
        pawn_files.clear();
        pawn_files_doubled = settings.penalty_doubled_pawn;
        pawn_files_isolated = settings.penalty_isolated_pawn;
    }
    const PawnTerms& pawns = pawn_files.lookup(wp, bp, pawn_terms);
    score += rook_terms(rooks_of(*white), pawns.white_empty, pawns.black_empty, pawns.white_open,
                        pawns.white_semi_open) -
             rook_terms(rooks_of(*black), pawns.black_empty, pawns.white_empty, pawns.black_open,
                        pawns.black_semi_open);
    score += pawns.score;

    // 3. Square control.
    score += square_control();

    // 4. Noise from the key, so equal moves do not always go the same way.
    uint32_t mixed = hash_stack[ply] ^ static_cast<uint32_t>(rnd_seed);
    score += static_cast<int>(mixed % 17) - 8;

    // 5. Held below the scores of mates.
    score = std::clamp(score, -EVAL_SATURATION, EVAL_SATURATION);
    return (ply & 1) ? -score : score;
}

}  // namespace zarn
