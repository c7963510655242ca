// The principal-variation store both searches fill, and the walk of it that every thinking
// line reads (both programs' own lines and the UCI info line). Owns `pv_array` and `pv`; each
// edition's search fills them, the root loop puts each new best move on top, and the line
// writers and the listening search read them.
#pragma once
#include <cstdint>

#include "core/makemove.h"
#include "core/position.h"

namespace zarn {

inline constexpr int PV_SIZE = 256;
inline int16_t pv_array[PV_SIZE];
inline int pv;  // index of the next free place in pv_array

// The store holds the line of the move an iteration chose only while its top is that move:
// the search of a later root move can refill it without becoming best. A thinking line that
// cannot be read from the store names the chosen move alone.
inline bool store_holds_line_of(const int16_t* store, int size, Move chosen) {
    return size > 0 && store[size - 1] == static_cast<int16_t>(chosen);
}

// Calls visit(m, n) for each move of the line of `chosen`, n counting from 0, with the
// position of m on the board; the position is back as it was at the end. Without a line in
// the store the walk visits `chosen` alone. The store can hold moves of other lines below the
// first ones (and a 0 below a mated node): the line ends at the first move that cannot be
// played, or where the stacks have no room for another.
template <class Visit>
void walk_stored_line(const int16_t* store, int size, Move chosen, Visit visit) {
    if (!store_holds_line_of(store, size, chosen)) {
        visit(chosen, 0);
        return;
    }
    const int start_ply = ply;
    int n = 0;
    for (int i = size - 1; i >= 0 && room_for_move() && is_move_of_position(store[i]); i--) {
        visit(store[i], n++);
        make_move(store[i]);
    }
    while (ply > start_ply) take_back_move();
}

}  // namespace zarn
