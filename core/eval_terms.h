// Evaluation terms that both editions count the same way: square control and the file terms
// of rooks and pawns, read from the side records. Owns no state; needs compute_attacks on the
// position evaluated. Called by each edition's evaluate.
#pragma once
#include <cstdint>

#include "core/attacks.h"

namespace zarn {

// Weight of a square that White controls, one line per file a..h; Black's weight is that
// of the mirrored square.
inline constexpr int white_control[64] = {
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 2, 2, 3, 3, 2, 2,  //
    1, 1, 2, 5, 6, 3, 2, 2,  //
    1, 1, 2, 5, 6, 3, 2, 2,  //
    1, 1, 2, 2, 3, 3, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
};
namespace detail {
struct ControlTable {
    int v[64];
};
constexpr ControlTable mirrored(const int (&table)[64]) {
    ControlTable t{};
    for (int s = 0; s < 64; s++) t.v[s] = table[s ^ 7];
    return t;
}
inline constexpr ControlTable black_control_table = mirrored(white_control);
}  // namespace detail
inline constexpr auto& black_control = detail::black_control_table.v;

// Square control: White's weight for every square White attacks more often than Black,
// minus Black's weight where Black does. Branch-free so the compiler can vectorise it.
inline int square_control() {
    int control = 0;
    for (Square s = 0; s < 64; s++) {
        int w = white.attack[s], b = black.attack[s];
        control += (w > b) * white_control[s] - (b > w) * black_control[s];
    }
    return control;
}

// The arguments below are `pawns` arrays of the side records, `i` the index of a file in them
// (file + 1), so i - 1 and i + 1 are the neighbouring files; beyond a and h they read 0.

// Rook on a file without own pawns: 10, and 10 more when the other side has none there.
inline int rook_file_bonus(const uint8_t* own, const uint8_t* other, int i) {
    return own[i] == 0 ? (other[i] == 0 ? 20 : 10) : 0;
}

// What one pawn pays for its file: 15 when it shares the file with an own pawn, and 5 n n
// where n counts: no own pawn on the left file, none on the right file, no enemy pawn on
// its own file.
inline int pawn_file_penalty(const uint8_t* own, const uint8_t* other, int i) {
    int n = (own[i - 1] == 0) + (own[i + 1] == 0) + (other[i] == 0);
    return (own[i] > 1) * 15 + 5 * n * n;
}

}  // namespace zarn
