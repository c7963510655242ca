// Attack counting: one pass over the board with table-driven steps.
#include "core/attacks.h"

#include <cstring>

namespace zarn {

SideRecord white;
SideRecord black;
SideRecord* friend_ = &white;
SideRecord* enemy = &black;

namespace {

inline void add_ray_attacks(SideRecord& side, Square s, unsigned dirs) {
    for (; dirs; dirs &= dirs - 1) {
        unsigned d = dirs & -dirs;
        int step = king_step[d];
        Square t = s;
        do {
            t += step;
            side.attack[t]++;
        } while (board[t] == EMPTY && (king_dirs[t] & d));
    }
}

inline void add_step_attacks(SideRecord& side, Square s, unsigned dirs, const int8_t* steps) {
    for (; dirs; dirs &= dirs - 1) side.attack[s + steps[dirs & -dirs]]++;
}

}  // namespace

void compute_attacks() {
    std::memset(&white, 0, sizeof white);
    std::memset(&black, 0, sizeof black);
    if ((ply & 1) == 0) {
        friend_ = &white;
        enemy = &black;
    } else {
        friend_ = &black;
        enemy = &white;
    }
    for (Square s = 0; s < 64; s++) {
        Piece p = board[s];
        if (p == EMPTY) continue;
        SideRecord& side = p <= W_PAWN ? white : black;
        int file = file_of(s);
        switch (p) {
            case W_KING:
            case B_KING:
                side.king = s;
                add_step_attacks(side, s, king_dirs[s], king_step);
                break;
            case W_QUEEN:
            case B_QUEEN:
                add_ray_attacks(side, s, king_dirs[s]);
                break;
            case W_ROOK:
            case B_ROOK:
                add_ray_attacks(side, s, king_dirs[s] & ROOK_DIRS);
                break;
            case W_BISHOP:
            case B_BISHOP:
                add_ray_attacks(side, s, king_dirs[s] & BISHOP_DIRS);
                break;
            case W_KNIGHT:
            case B_KNIGHT:
                add_step_attacks(side, s, knight_dirs[s], knight_jump);
                break;
            case W_PAWN:
                side.pawns[file + 1]++;
                if (rank_of(s) == 7) break;  // only a set-up puts a pawn here; it attacks nothing
                if (file != 7) side.attack[s + 9]++;
                if (file != 0) side.attack[s - 7]++;
                break;
            case B_PAWN:
                side.pawns[file + 1]++;
                if (rank_of(s) == 0) break;
                if (file != 7) side.attack[s + 7]++;
                if (file != 0) side.attack[s - 9]++;
                break;
            default:
                break;
        }
    }
}

}  // namespace zarn
