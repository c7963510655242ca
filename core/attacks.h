// Attack records: per side, how many men attack each square, the king's square and the
// pawns per file. Owns `white`, `black`, `friend_` and `enemy`; rebuilt from the board by
// compute_attacks, which every move generation, legality test and evaluation relies on.
#pragma once
#include <cstdint>

#include "core/position.h"

namespace zarn {

struct SideRecord {
    uint8_t attack[64];  // number of this side's men attacking each square
    int king;            // the king's square, 0 when the side has none
    uint8_t pawns[10];   // pawns[file + 1]; the two outer entries stay 0
};

extern SideRecord white;
extern SideRecord black;
// The side to move and its opponent (`friend` is a C++ keyword, hence the underscore).
extern SideRecord* friend_;
extern SideRecord* enemy;

// Rebuilds both side records from scratch and points friend_/enemy by the side to move.
// The same pass also yields the placement key, kept in attacks_key.
void compute_attacks();
extern Key attacks_key;

// refresh_position_key for a board that compute_attacks has just seen: the search's nodes
// are always entered that way, so they need not walk the board a second time.
inline void refresh_position_key_after_attacks() {
    hash = attacks_key;
    hash_stack[ply] = attacks_key ^ static_cast<Key>((ply & 1) == 0);
}

// The side to move is in check.
inline bool in_check() { return enemy->attack[friend_->king] != 0; }
// After make_move and compute_attacks: the side that just moved left its king attacked.
inline bool mover_in_check() { return friend_->attack[enemy->king] != 0; }

// Evaluation terms that both editions count the same way, read from the side records.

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
