// Attack counting: one pass over the board with table-driven steps.
#include "core/attacks.h"

#include <cstring>

namespace zarn {

SideRecord white;
SideRecord black;
SideRecord* friend_ = &white;
SideRecord* enemy = &black;
Key attacks_key;

namespace {

// Precomputed target squares: step pieces list their targets, sliders their rays out to the
// edge, so the attack pass walks plain lists.
struct Targets {
    uint8_t count[64];
    uint8_t square[64][8];
};
struct Rays {
    uint8_t length[64][8];  // by direction bit number
    uint8_t square[64][8][7];
};

constexpr Targets make_targets(const int8_t* steps, const uint8_t* dirs) {
    Targets t{};
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 8; k++)
            if (dirs[s] & (1 << k))
                t.square[s][t.count[s]++] = static_cast<uint8_t>(s + steps[1 << k]);
    return t;
}

constexpr Rays make_rays() {
    Rays r{};
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 8; k++) {
            int d = 1 << k, t = s, n = 0;
            while (king_dirs[t] & d) {
                t += king_step[d];
                r.square[s][k][n++] = static_cast<uint8_t>(t);
            }
            r.length[s][k] = static_cast<uint8_t>(n);
        }
    return r;
}

constexpr Targets king_targets = make_targets(king_step, king_dirs);
constexpr Targets knight_targets = make_targets(knight_jump, knight_dirs);
constexpr Rays rays = make_rays();

inline void add_ray_attacks(SideRecord& side, Square s, unsigned dirs) {
    for (; dirs; dirs &= dirs - 1) {
        int k = __builtin_ctz(dirs);
        const uint8_t* ray = rays.square[s][k];
        for (int i = 0, n = rays.length[s][k]; i < n; i++) {
            side.attack[ray[i]]++;
            if (board[ray[i]] != EMPTY) break;
        }
    }
}

inline void add_step_attacks(SideRecord& side, Square s, const Targets& targets) {
    for (int i = 0, n = targets.count[s]; i < n; i++) side.attack[targets.square[s][i]]++;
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
    Key key = 0;
    for_each_piece([&key](Square s, Piece p) {
        key ^= zobrist[p - 1][s];
        SideRecord& side = p <= W_PAWN ? white : black;
        int file = file_of(s);
        switch (p) {
            case W_KING:
            case B_KING:
                side.king = s;
                add_step_attacks(side, s, king_targets);
                break;
            case W_QUEEN:
            case B_QUEEN: add_ray_attacks(side, s, king_dirs[s]); break;
            case W_ROOK:
            case B_ROOK: add_ray_attacks(side, s, king_dirs[s] & ROOK_DIRS); break;
            case W_BISHOP:
            case B_BISHOP: add_ray_attacks(side, s, king_dirs[s] & BISHOP_DIRS); break;
            case W_KNIGHT:
            case B_KNIGHT: add_step_attacks(side, s, knight_targets); break;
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
            default: break;
        }
    });
    attacks_key = key;
}

}  // namespace zarn
