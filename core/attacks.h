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

}  // namespace zarn
