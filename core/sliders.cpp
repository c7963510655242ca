// The slider tables: each square's slots filled, as the program starts, for every
// arrangement of men on its lines.
#include "core/sliders.h"

#include <cstdlib>

#include "core/rays.h"

namespace zarn {

SliderTables slider_tables;

namespace {

// The squares a slider on s attacks in the directions first, first + 2, ..., each ray
// stopping at the first man of `occupied`, by whole rays: upward (directions below 4) the men on a
// ray with the lowest one's bits below it give the mask; downward the ray less what lies beyond its
// highest man (a1, whose rays that way are empty, when there is none).
template <int first>
uint64_t ray_attacks(Square s, uint64_t occupied) {
    uint64_t squares = 0;
#pragma GCC unroll 4
    for (int k = first; k < 8; k += 2) {
        const uint64_t ray = ray_masks.v[s][k], men = ray & occupied;
        squares |=
            k < 4 ? ray & (men ^ (men - 1)) : ray ^ ray_masks.v[63 - __builtin_clzll(men | 1)][k];
    }
    return squares;
}

// Fills the slots of every square for one kind of slider; false when two arrangements with
// different attacks share a slot.
template <int first>
bool fill_slots(uint64_t* table, const SliderSlotTable& slots) {
    for (int s = 0; s < 64; s++) {
        const SliderSlots& square = slots.v[s];
        // Every subset of the lines, by the carry-rippler step.
        uint64_t men = 0;
        do {
            const uint64_t attacks = ray_attacks<first>(s, men);
            uint64_t& entry = table[slot(square, men)];
            if (entry != 0 && entry != attacks) return false;
            entry = attacks;
            men = (men - square.lines) & square.lines;
        } while (men != 0);
    }
    return true;
}

struct FillSliderTables {
    FillSliderTables() {
        if (!fill_slots<0>(slider_tables.rook, rook_slots) ||
            !fill_slots<1>(slider_tables.bishop, bishop_slots))
            std::abort();  // a multiplier that does not work: the tables would be wrong
    }
} fill_slider_tables;

}  // namespace

}  // namespace zarn
