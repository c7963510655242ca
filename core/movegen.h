// Pseudo-legal move generation with ordering keys (prescores). Owns the move stack, shared by
// every nested move list: a caller remembers move_sp, generates, and consumes its entries from
// the top. Needs the attack records of the current position (compute_attacks).
#pragma once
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
extern uint16_t caps;

// Appends the pseudo-legal moves of the side to move whose prescore reaches min_prescore.
void generate_moves(uint16_t min_prescore);
// qsort comparator: ascending prescore, then ascending signed move value.
int cmp_move(const void* a, const void* b);
// Sorts move_stack[first, last) in the order of cmp_move.
void sort_moves(int first, int last);

}  // namespace zarn
