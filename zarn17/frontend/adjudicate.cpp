// Adjudication messages, in the order they are judged.
#include "zarn17/frontend/adjudicate.h"

#include <cstdio>

#include "core/makemove.h"
#include "core/position.h"
#include "zarn17/search/material.h"
#include "zarn17/search/search.h"

namespace zarn {

int offerdraw;
int resigncounter;

namespace {

// Only kings, bishops and knights are on the board.
bool insufficient_material() {
    int wn = white_knightcount, wb = white_bishopcount;
    int bn = black_knightcount, bb = black_bishopcount;
    switch (piececount) {
        case 2:
        case 3: return true;
        case 4:  // one minor piece on each side
            return wn + wb == 1 && bn + bb == 1;
        case 5: return (wn == 2 && bb == 1) || (bn == 2 && wb == 1);
        default: return false;
    }
}

// Two men besides the kings that rarely win.
bool drawish_pair() {
    struct Side {
        int p, n, b, r, q;
    };
    Side w{white_pawncount, white_knightcount, white_bishopcount, white_rookcount,
           white_queencount};
    Side bl{black_pawncount, black_knightcount, black_bishopcount, black_rookcount,
            black_queencount};
    auto only = [](const Side& s, char kind) {
        int total = s.p + s.n + s.b + s.r + s.q;
        int of_kind = kind == 'P' ? s.p : kind == 'N' ? s.n : kind == 'B' ? s.b : s.r;
        return total == 1 && of_kind == 1;
    };
    static constexpr char pairs[][2] = {{'B', 'P'}, {'P', 'B'}, {'R', 'R'}, {'R', 'N'},
                                        {'N', 'R'}, {'B', 'R'}, {'R', 'B'}};
    for (const auto& pair : pairs)
        if (only(w, pair[0]) && only(bl, pair[1])) return true;
    return false;
}

}  // namespace

void adjudicate_position() {
    const int move_number = ply / 2 + 1;

    // 1. Count the men.
    count_material();

    // 2. Insufficient material ends the judgement at once.
    bool drawn = false;
    if (total_queencount + total_pawncount + total_rookcount == 0 && insufficient_material()) {
        std::printf("game is a draw by insufficient material to mate\n");
        drawn = true;
    }

    if (!drawn) {
        // 3. Draw offer by material.
        offerdraw = 0;
        if (piececount == 4 && drawish_pair()) {
            std::printf("offer draw\n");
            offerdraw = 1;
        }

        // 4. Phase, which only moves forward.
        int n = total_queencount + total_rookcount + total_bishopcount + total_knightcount +
                total_pawncount;
        int m = total_rookcount + total_bishopcount + total_knightcount;
        int s = (100 * n + 200) / 32;
        if (PHASE == OPENING) {
            if (move_number <= 7)
                std::printf("phase = opening game\n");
            else
                PHASE = MIDDLE_GAME;
        }
        if (PHASE == MIDDLE_GAME) {
            if ((total_queencount > 0 || m > 5) && (m > 5 || total_pawncount > 7) && s > 35) {
                std::printf("phase = middle game\n");
            } else {
                PHASE = END_GAME;
                std::printf("phase = end game\n");
            }
        } else if (PHASE == END_GAME) {
            std::printf("phase = end game\n");
        }
    }

    // 5. Moves without capture.
    if (piececount == last_piececount) {
        fiftymoverule++;
        moveswithoutcapture++;
    } else {
        fiftymoverule = 0;
        moveswithoutcapture = 0;
    }
    if (fiftymoverule > 14) {
        std::printf("%d consecutive moves played so far\n", fiftymoverule);
        std::printf(total_pawncount == 0 ? "without capture\n" : "without capture or pawn push\n");
    }
    // The count above goes on through pawn moves; the draw is declared only when the rule
    // holds (100 plies without a capture or a pawn move), as an interface checks the claim.
    if ((ply & 1) == 0 && fiftymoverule > 50 && plies_since_irreversible() >= 100) {
        std::printf("zarn adjudicates\n");
        std::printf("\nno capture or pawn push for\n");
        std::printf("\n50 consecutive moves by both sides\n");
        std::printf("game is a draw by the fifty-move rule\n");
    }

    // 6. Resignation after three lost positions in a row.
    if (scorebest < -1499) {
        std::printf("ZARN thinking about resigning\n");
        if (++resigncounter == 3) {
            std::printf("ZARN resigns\n");
            std::printf("resign\n");
        }
    } else {
        resigncounter = 0;
    }

    // 7. Draw offer by move number.
    if (move_number > 159) {
        std::printf("offer draw\n");
        offerdraw = 1;
    }

    // 8. Move limit.
    if (move_number > 299) {
        std::printf("move limit for draw reached\n");
        std::printf("300 moves max - zarn internal limit\n");
        std::printf("1/2-1/2 {Draw forced by zarn}\n");
    }
    std::printf("\n");
}

}  // namespace zarn
