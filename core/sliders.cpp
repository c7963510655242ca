// The slider tables: each square's slots filled, as the program starts, for every
// arrangement of men on its lines.
#include "core/sliders.h"

#include <cstdlib>

namespace zarn {

SliderTables slider_tables;

namespace {

// Fills the slots of every square for one kind of slider; false when two arrangements with
// different attacks share a slot.
bool fill_slots(uint64_t* table, const SliderSlotTable& slots, int first) {
    for (int s = 0; s < 64; s++) {
        const SliderSlots& square = slots.v[s];
        // Every subset of the lines, by the carry-rippler step.
        uint64_t men = 0;
        do {
            const uint64_t attacks = walked_attacks(s, men, first);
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
        if (!fill_slots(slider_tables.rook, rook_slots, 0) ||
            !fill_slots(slider_tables.bishop, bishop_slots, 1))
            std::abort();  // a multiplier that does not work: the tables would be wrong
    }
} fill_slider_tables;

}  // namespace

}  // namespace zarn
