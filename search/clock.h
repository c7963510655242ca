// The wall clock in milliseconds, as the searches read it, and the interface's clock of a
// game under xboard: owns `interface_clock` and the hard stop of the computer's search that
// follows from it. Both front ends' clock commands set the clock, the computer's turn
// (console/computer_move.cpp) arms the stop, and both searches read it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <sys/time.h>

namespace zarn {

// Only differences within one search are used, so the count may wrap.
inline int32_t get_ms() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    // Unsigned arithmetic wraps instead of overflowing; the result is read modulo 2^32.
    return static_cast<int32_t>(static_cast<uint32_t>(tv.tv_sec) * 1000u +
                                static_cast<uint32_t>(tv.tv_usec / 1000));
}

// later - earlier in clock milliseconds, right also when the count wrapped in between.
inline int32_t ms_between(int32_t earlier, int32_t later) {
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

// The budget per search before any clock command, in milliseconds (2^25, some nine hours):
// in effect none. `sd` of zarn16 goes back to it.
inline constexpr int DEFAULT_BUDGET = 33554432;

// A budget computed in 64 bits, held to what the 32-bit clock arithmetic can take
// (0 to about 24 days).
inline int clamp_budget(long long ms) {
    if (ms > INT32_MAX) return INT32_MAX;
    if (ms < 0) return 0;
    return static_cast<int>(ms);
}

// What an interface said of the clock in xboard mode (nothing of it at the console).
struct InterfaceClock {
    int per_move_ms = 0;   // `st`: the time of every move; 0 when no `st` is in force
    int time_left_ms = 0;  // `time`: what is left on the computer's clock
    bool has_time_left = false;
    int moves_per_control = 0;  // `level`: moves per time control; 0 for the whole game
};
extern InterfaceClock interface_clock;

// The moves left to the next time control, this one included; 0 when the control is the
// whole game. The game's move number stands for the moves played in the control.
int moves_to_control();

// A move's budget from the time left on a clock: the program's own rule, raised to an even
// share of what is left when the moves to the next control are known, so that the last
// moves before it don't starve; a quarter of the clock stays in hand.
inline int clock_share(long long rule_ms, long long left_ms, int moves_to_go) {
    long long budget = rule_ms;
    if (moves_to_go > 0) budget = std::max(budget, left_ms / moves_to_go);
    return clamp_budget(std::min(budget, left_ms - left_ms / 4));
}

// The interface's `st`: every move has exactly `seconds`, also when `time` comes; the move's
// budget in milliseconds.
int interface_move_time(int seconds);
// The interface's `level`: the moves per time control, over which `time` shares the clock.
void interface_time_control(int moves);

// The interface's `time`: notes what is left and gives the move's budget, which is `st`'s
// time while that is in force, else the clock share of what `rule` (the program's own rule,
// from the centiseconds left) gives.
int interface_time_budget(int centiseconds, int (*rule)(int centiseconds));

// The hard stop of the computer's search: armed at the start of its turn while the
// interface's clock is known, it ends the search, also inside an iteration, before the
// flag falls: a twentieth of an `st` move or a quarter of the time left stays in hand, and
// 10 ms more for what the turn does around the search.
extern bool hard_stop_armed;
extern int32_t hard_stop_at;  // the get_ms() reading at which the search must end
void arm_hard_stop(int32_t turn_start);
inline void disarm_hard_stop() { hard_stop_armed = false; }

// The stop time of a search: `soft`, or the hard stop when that comes first.
inline int32_t earliest_stop(int32_t soft) {
    return hard_stop_armed && ms_between(hard_stop_at, soft) > 0 ? hard_stop_at : soft;
}
inline bool past_hard_stop() { return hard_stop_armed && ms_between(hard_stop_at, get_ms()) >= 0; }

}  // namespace zarn
