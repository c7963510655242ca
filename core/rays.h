// The rays of the board: the squares from each square in each direction out to the edge, as
// lists and as bitboards, the first man on a ray, and the king's and knight's squares. Constant
// tables built at compile time; used by the attack updates and the capture generator.
#pragma once
#include <cstdint>

#include "core/position.h"

namespace zarn {

struct Rays {
    uint8_t length[64][8];  // by direction bit number
    uint8_t square[64][8][7];
};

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

// Direction numbers k: bit k of the direction bits (0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W,
// 7 NW). k + 4 is the opposite direction; 0 to 3 step upwards in square numbers.
struct RayMasks {
    uint64_t v[64][8];
};
constexpr RayMasks make_ray_masks(const Rays& r) {
    RayMasks m{};
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 8; k++)
            for (int i = 0; i < r.length[s][k]; i++) m.v[s][k] |= 1ull << r.square[s][k][i];
    return m;
}

// Both rays of the line through s in directions k and k + 4, for k 0 to 3.
struct LineMasks {
    uint64_t v[64][4];
};
constexpr LineMasks make_line_masks(const RayMasks& r) {
    LineMasks m{};
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 4; k++) m.v[s][k] = r.v[s][k] | r.v[s][k + 4];
    return m;
}

// The files and ranks through s (lines 0 and 2), and its diagonals (lines 1 and 3).
struct CrossMasks {
    uint64_t straight[64], diagonal[64];
};
constexpr CrossMasks make_cross_masks(const LineMasks& l) {
    CrossMasks m{};
    for (int s = 0; s < 64; s++) {
        m.straight[s] = l.v[s][0] | l.v[s][2];
        m.diagonal[s] = l.v[s][1] | l.v[s][3];
    }
    return m;
}

// The number of king steps between two squares on one line.
struct Distances {
    uint8_t v[64][64];
};
constexpr Distances make_distances() {
    Distances d{};
    for (int a = 0; a < 64; a++)
        for (int b = 0; b < 64; b++) {
            int df = file_of(a) - file_of(b), dr = rank_of(a) - rank_of(b);
            df = df < 0 ? -df : df;
            dr = dr < 0 ? -dr : dr;
            d.v[a][b] = static_cast<uint8_t>(df > dr ? df : dr);
        }
    return d;
}

// The squares a king or a knight reaches from each square.
struct StepMasks {
    uint64_t v[64];
};
constexpr StepMasks make_step_masks(const int8_t* steps, const uint8_t* dirs) {
    StepMasks m{};
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 8; k++)
            if (dirs[s] & (1 << k)) m.v[s] |= 1ull << (s + steps[1 << k]);
    return m;
}

// The squares a king or a knight steps to from each square, as lists in the bit order of the
// step tables, so that a walk over them reads plain bytes.
struct Targets {
    uint8_t count[64];
    uint8_t square[64][8];
};
constexpr Targets make_targets(const int8_t* steps, const uint8_t* dirs) {
    Targets t{};
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 8; k++)
            if (dirs[s] & (1 << k))
                t.square[s][t.count[s]++] = static_cast<uint8_t>(s + steps[1 << k]);
    return t;
}
inline constexpr Targets king_targets = make_targets(king_step, king_dirs);
inline constexpr Targets knight_targets = make_targets(knight_jump, knight_dirs);

inline constexpr Rays rays = make_rays();
inline constexpr StepMasks king_masks = make_step_masks(king_step, king_dirs);
inline constexpr StepMasks knight_masks = make_step_masks(knight_jump, knight_dirs);
inline constexpr RayMasks ray_masks = make_ray_masks(rays);
inline constexpr LineMasks line_masks = make_line_masks(ray_masks);
inline constexpr CrossMasks cross_masks = make_cross_masks(line_masks);
// Every square on a line through s or a knight's jump away: where a man that attacks s stands.
constexpr StepMasks make_attacker_squares(const CrossMasks& c, const StepMasks& knight) {
    StepMasks m{};
    for (int s = 0; s < 64; s++) m.v[s] = c.straight[s] | c.diagonal[s] | knight.v[s];
    return m;
}
inline constexpr StepMasks attacker_squares = make_attacker_squares(cross_masks, knight_masks);
inline constexpr Distances distances = make_distances();

// The first man from s in direction k, or -1; *reach is the number of squares the ray from s
// covers, up to and including that man (all of them to the edge when there is none).
inline Square first_man(Square s, int k, uint64_t occupied, int* reach) {
    uint64_t on_ray = ray_masks.v[s][k] & occupied;
    if (on_ray == 0) {
        *reach = rays.length[s][k];
        return -1;
    }
    Square b = k < 4 ? __builtin_ctzll(on_ray) : 63 - __builtin_clzll(on_ray);
    *reach = distances.v[s][b];
    return b;
}

}  // namespace zarn
