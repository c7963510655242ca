// Pseudo-legal move generation with ordering keys (prescores). Owns the move stack, shared by
// every nested move list: a caller remembers move_sp, generates, and consumes its entries from
// the top. Needs the attack records of the current position (compute_attacks).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/position.h"

namespace zarn {

struct MoveEntry {
    int16_t move;
    uint16_t prescore;  // higher is searched first
};

inline constexpr uint16_t ALL_MOVES = 0;
inline constexpr uint16_t QUIESCENCE_CAPS = 0x1600;  // captures that keep material, and specials
inline constexpr int BASE_PRESCORE = 5120;

extern MoveEntry move_stack[MOVE_STACK_SIZE];
extern int move_sp;  // first free entry

// Appends the pseudo-legal moves of the side to move whose prescore reaches min_prescore.
void generate_moves(uint16_t min_prescore);
// qsort comparator: ascending prescore, then ascending signed move value. The reference
// order: sort_moves and take_best_move give the same without the indirect calls, and the
// tests hold them to it.
int cmp_move(const void* a, const void* b);
// Sorts move_stack[first, last) in the order of cmp_move.
void sort_moves(int first, int last);

// The cmp_move order as one unsigned number: prescore above, move (sign bit flipped) below,
// which is the entry's four bytes read as one little-endian number.
static_assert(sizeof(MoveEntry) == 4 && offsetof(MoveEntry, prescore) == 2);
inline uint32_t order_key(const MoveEntry& e) {
    uint32_t bytes;
    __builtin_memcpy(&bytes, &e, 4);
    return bytes ^ 0x8000;
}

// The ordering key of a root move that cost n nodes: more nodes give a smaller key, so the
// move sorts later and comes out earlier.
inline uint16_t node_count_key(uint64_t n) {
    uint64_t k = 0;
    while (n >= 2048) {
        n >>= 1;
        k += 2048;
    }
    return static_cast<uint16_t>(~(k + n));
}

// The order key with its top bit flipped as well, so that it compares as a signed number.
inline int32_t signed_order_key(const MoveEntry& e) {
    return static_cast<int32_t>(order_key(e) ^ 0x80000000u);
}

// The index of the entry that comes last in cmp_move order in the non-empty list
// move_stack[first, last). Four entries at a time, each lane keeping its highest key and
// where it stood; the lanes and the last few entries are compared one by one at the end.
inline int best_entry(int first, int last) {
    int i = first, best = first;
    int32_t best_key = signed_order_key(move_stack[first]);
    if (last - first >= 8) {
        using Lanes = int32_t __attribute__((vector_size(16)));
        const Lanes flip = {INT32_MIN | 0x8000, INT32_MIN | 0x8000, INT32_MIN | 0x8000,
                            INT32_MIN | 0x8000};
        const Lanes four = {4, 4, 4, 4};
        Lanes at = {0, 1, 2, 3}, keys, top_keys, top_at = at;
        __builtin_memcpy(&top_keys, move_stack + first, 16);
        top_keys ^= flip;
        for (i = first + 4; i + 4 <= last; i += 4) {
            at += four;
            __builtin_memcpy(&keys, move_stack + i, 16);
            keys ^= flip;
            const Lanes higher = keys > top_keys;  // all bits set where higher
            top_keys = (keys & higher) | (top_keys & ~higher);
            top_at = (at & higher) | (top_at & ~higher);
        }
        for (int lane = 0; lane < 4; lane++)
            if (top_keys[lane] > best_key) {
                best_key = top_keys[lane];
                best = first + top_at[lane];
            }
    }
    for (; i < last; i++) {
        const int32_t k = signed_order_key(move_stack[i]);
        if (k > best_key) {
            best_key = k;
            best = i;
        }
    }
    return best;
}

// Takes the entry that comes last in cmp_move order off the list above mark; `taken` counts
// the entries already taken from this list. The first takes scan the list for the best one,
// so a cut-off after a few moves leaves the rest unsorted; a list that goes on past them is
// sorted once and taken from the top. Either way the order is exactly that of sorting and
// popping, since no two entries have the same key.
inline constexpr int TAKES_BEFORE_SORT = 2;
inline Move take_best_move(int mark, int taken) {
    if (taken >= TAKES_BEFORE_SORT) {
        if (taken == TAKES_BEFORE_SORT) sort_moves(mark, move_sp);
        return move_stack[--move_sp].move;
    }
    int top = move_sp - 1, best = best_entry(mark, move_sp);
    Move m = move_stack[best].move;
    move_stack[best] = move_stack[top];
    move_sp = top;
    return m;
}

}  // namespace zarn
