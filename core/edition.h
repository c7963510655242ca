// Everything that differs between the two editions: the edition constant, the key and
// history widths, and the zarn16 counters that the shared core and notation update.
// Each edition compiles core/ and notation/ once with ZARN_EDITION set to 16 or 17.
#pragma once
#include <cstdint>
#include <type_traits>

#ifndef ZARN_EDITION
#error "ZARN_EDITION must be 16 or 17"
#endif

namespace zarn {

inline constexpr int edition = ZARN_EDITION;
inline constexpr bool is_zarn16 = edition == 16;
static_assert(edition == 16 || edition == 17);

// Position keys: 64 bits in zarn17, 32 bits in zarn16.
using Key = std::conditional_t<is_zarn16, uint32_t, uint64_t>;
// History counters: 64 bits in zarn17, 16 bits in zarn16.
using HistoryValue = std::conditional_t<is_zarn16, uint16_t, uint64_t>;

// Transposition table: 500,000 entries with 32-bit scores in zarn17, 2,000,000 entries of
// 8 bytes with 16-bit scores in zarn16.
inline constexpr int TT_ENTRIES = is_zarn16 ? 2000000 : 500000;
using TTScore = std::conditional_t<is_zarn16, int16_t, int32_t>;

// Opening book entries: 24 bytes and 500,000 of them in zarn17; 8 bytes and 2,000,000 in
// zarn16, whose counts add up modulo 65536. Book lines are read into a buffer of this size.
using BookKey = std::conditional_t<is_zarn16, uint32_t, uint64_t>;
using BookMove = std::conditional_t<is_zarn16, int16_t, int64_t>;
using BookCount = std::conditional_t<is_zarn16, uint16_t, int64_t>;
inline constexpr int BOOK_ENTRIES = is_zarn16 ? 2000000 : 500000;
inline constexpr int BOOK_LINE_SIZE = is_zarn16 ? 1024 : 128;

// A child of the full-width search at this depth or less is a capture search: zarn16 leaves
// the last two plies to it.
inline constexpr int CAPTURE_SEARCH_DEPTH = is_zarn16 ? 2 : 0;

// Command lines keep 127 characters in zarn17, 255 in zarn16.
inline constexpr int COMMAND_LINE_SIZE = is_zarn16 ? 256 : 128;

// zarn16 counters: the generator and make_move add to `extension`; a capture or a pawn move
// of the game clears `fiftymoverule` (play_game_move), and each computer move moves both game
// counters (zarn16's front end).
// zarn17 keeps `fiftymoverule` and `moveswithoutcapture` in its adjudication step instead.
// `extension` is counted in 64 bits: the generator adds to it at every node, which passes
// 2^31 within a search of a minute or two.
extern int64_t extension;
extern int fiftymoverule;
extern int moveswithoutcapture;

}  // namespace zarn
