// The interface's clock and the hard stop of the computer's search.
#include "search/clock.h"

#include "core/position.h"

namespace zarn {

InterfaceClock interface_clock;
bool hard_stop_armed = false;
int32_t hard_stop_at = 0;

int moves_to_control() {
    const int per_control = interface_clock.moves_per_control;
    if (per_control <= 0) return 0;
    // Both sides' plies share one move number: with 40 moves per control, ply 78 and 79 give 1 and
    // ply 80 starts again at 40.
    return per_control - (ply / 2) % per_control;
}

int interface_move_time(int seconds) {
    interface_clock.per_move_ms = clamp_budget(static_cast<long long>(seconds) * 1000);
    return interface_clock.per_move_ms;
}

void interface_time_control(int moves) {
    // A fixed move time outranks the clock in interface_time_budget and arm_hard_stop, so it must
    // be cleared for the control to take effect.
    interface_clock.per_move_ms = 0;
    interface_clock.moves_per_control = moves > 0 ? moves : 0;
}

int interface_time_budget(int centiseconds, int (*rule)(int centiseconds)) {
    InterfaceClock& c = interface_clock;
    // Noted even under `st`, so the clock is known once `level` ends it.
    c.time_left_ms = clamp_budget(static_cast<long long>(centiseconds) * 10);
    c.has_time_left = true;
    if (c.per_move_ms > 0) return c.per_move_ms;  // under `st` every move has its time
    return clock_share(rule(centiseconds), c.time_left_ms, moves_to_control());
}

void arm_hard_stop(int32_t turn_start) {
    const InterfaceClock& c = interface_clock;
    long long budget;
    if (c.per_move_ms > 0)
        budget = c.per_move_ms - c.per_move_ms / 20 - 10;
    else if (c.has_time_left)
        budget = c.time_left_ms - c.time_left_ms / 4 - 10;
    else {
        hard_stop_armed = false;
        return;
    }
    // With 12 ms left the budget is 12 - 3 - 10 = -1, raised to 1; the unsigned sum wraps as
    // get_ms does.
    hard_stop_at = static_cast<int32_t>(static_cast<uint32_t>(turn_start) +
                                        static_cast<uint32_t>(clamp_budget(std::max(budget, 1LL))));
    hard_stop_armed = true;
}

}  // namespace zarn
