// The wall clock in milliseconds, as the searches read it.
#pragma once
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

}  // namespace zarn
