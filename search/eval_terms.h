// Evaluation terms that both editions count the same way: square control and the file terms
// of rooks and pawns, read from the side records, and the table type that keeps pawn terms.
// Owns no state; needs the attack records of the position evaluated. Called by each
// edition's evaluate.
#pragma once
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/attacks.h"

namespace zarn {

// Weight of a square that White controls, one line per file a..h; Black's weight is that
// of the mirrored square.
inline constexpr int white_control[64] = {
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 2, 2, 3, 3, 2, 2,  //
    1, 1, 2, 5, 6, 3, 2, 2,  //
    1, 1, 2, 5, 6, 3, 2, 2,  //
    1, 1, 2, 2, 3, 3, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
};
namespace detail {
// Bit j of each square's weight, as a set: weights run from 1 to 6, so three sets hold them.
// Weight 4 is part of the four centre squares' alone, for both sides: d4 and e4 on rank 4,
// the lowest bit of their group of four squares (a file's ranks 1-4 or 5-8), d5 and e5 on
// rank 5, the highest of theirs.
struct ControlBits {
    uint64_t v[3];
};
constexpr ControlBits control_bits(const int (&table)[64], int mirror) {
    ControlBits b{};
    for (int s = 0; s < 64; s++)
        for (int j = 0; j < 3; j++)
            if (table[s ^ mirror] >> j & 1) b.v[j] |= 1ull << s;
    return b;
}
inline constexpr ControlBits white_control_bits = control_bits(white_control, 0);
inline constexpr ControlBits black_control_bits = control_bits(white_control, 7);
inline constexpr uint64_t RANK_4_CENTRE = 0x0000000808000000ull;  // d4, e4
inline constexpr uint64_t RANK_5_CENTRE = 0x0000001010000000ull;  // d5, e5
static_assert(white_control_bits.v[2] == (RANK_4_CENTRE | RANK_5_CENTRE) &&
              black_control_bits.v[2] == (RANK_4_CENTRE | RANK_5_CENTRE));
// The weights are summed per group of four squares in its four bits: no group weighs more.
constexpr bool groups_fit(const int (&table)[64], int mirror) {
    for (int g = 0; g < 64; g += 4)
        if (table[g ^ mirror] + table[(g + 1) ^ mirror] + table[(g + 2) ^ mirror] +
                table[(g + 3) ^ mirror] >
            15)
            return false;
    return true;
}
static_assert(groups_fit(white_control, 0) && groups_fit(white_control, 7));

// The weights of the squares of the set, summed per file: one byte each. Without the
// machine's own count instruction, which the portable build cannot assume, the squares of
// each weight bit are counted in pairs, then in fours, where the weighted sum stays within
// a group's four bits; the centre's 4 is its squares' bit moved to bit 2 of their group.
constexpr uint64_t weight_per_file(uint64_t set, const ControlBits& bits) {
    uint64_t ones = set & bits.v[0], twos = set & bits.v[1];
    ones -= ones >> 1 & 0x5555555555555555ull;
    twos -= twos >> 1 & 0x5555555555555555ull;
    ones = (ones & 0x3333333333333333ull) + (ones >> 2 & 0x3333333333333333ull);
    twos = (twos & 0x3333333333333333ull) + (twos >> 2 & 0x3333333333333333ull);
    const uint64_t groups =
        ones + (twos << 1) + ((set & RANK_4_CENTRE) >> 1) + ((set & RANK_5_CENTRE) << 2);
    return (groups & 0x0F0F0F0F0F0F0F0Full) + (groups >> 4 & 0x0F0F0F0F0F0F0F0Full);
}

// The sum of a set's bytes, for a sum within a byte (the whole board weighs 124): one
// multiplication gathers them in the top byte.
constexpr int sum_of_bytes(uint64_t bytes) {
    return static_cast<int>((bytes * 0x0101010101010101ull) >> 56);
}

// White's weights summed over one set of squares less Black's over another.
inline int weight_difference(uint64_t white_set, uint64_t black_set) {
#if defined(__SSE2__)
    // Both sides at once, White's in the low half, as weight_per_file counts; then one sum
    // of absolute differences from zero adds each half's bytes.
    auto pair = [](uint64_t low, uint64_t high) {
        return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
    };
    const __m128i sets = pair(white_set, black_set);
    const __m128i fives = _mm_set1_epi8(0x55), threes = _mm_set1_epi8(0x33);
    const __m128i fifteens = _mm_set1_epi8(0x0F);
    auto fours = [&](int j) {  // the squares of weight bit j in each group of four
        __m128i x = _mm_and_si128(sets, pair(white_control_bits.v[j], black_control_bits.v[j]));
        x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi64(x, 1), fives));
        return _mm_add_epi8(_mm_and_si128(x, threes), _mm_and_si128(_mm_srli_epi64(x, 2), threes));
    };
    const __m128i twos = fours(1);
    const __m128i centre = _mm_add_epi8(
        _mm_srli_epi64(_mm_and_si128(sets, _mm_set1_epi64x(static_cast<long long>(RANK_4_CENTRE))),
                       1),
        _mm_slli_epi64(_mm_and_si128(sets, _mm_set1_epi64x(static_cast<long long>(RANK_5_CENTRE))),
                       2));
    const __m128i groups = _mm_add_epi8(_mm_add_epi8(fours(0), centre), _mm_add_epi8(twos, twos));
    const __m128i files = _mm_add_epi8(_mm_and_si128(groups, fifteens),
                                       _mm_and_si128(_mm_srli_epi64(groups, 4), fifteens));
    const __m128i sums = _mm_sad_epu8(files, _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) - _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
#else
    return sum_of_bytes(weight_per_file(white_set, white_control_bits)) -
           sum_of_bytes(weight_per_file(black_set, black_control_bits));
#endif
}
}  // namespace detail

// Square control: White's weight for every square White attacks more often than Black,
// minus Black's weight where Black does. The counts are compared bit-sliced from the lowest
// plane up: where two planes differ, the higher one decides. Eight attackers of a square are
// rare, so the top two planes are looked at only when they are not empty.
inline int square_control() {
    const uint64_t* w = white->attack_planes;
    const uint64_t* b = black->attack_planes;
    uint64_t white_more = 0, differ = 0;
    auto compare = [&](int i) {
        const uint64_t x = w[i] ^ b[i];
        white_more ^= (white_more ^ w[i]) & x;
        differ |= x;
    };
    compare(0);
    compare(1);
    compare(2);
    static_assert(ATTACK_PLANES == 5);
    if ((w[3] | w[4] | b[3] | b[4]) != 0) {
        compare(3);
        compare(4);
    }
    const uint64_t black_more = differ & ~white_more;
    return detail::weight_difference(white_more, black_more);
}

// The pawns per file of a side, pawns[1..8] of its record read as one number: a byte per
// file a..h, none above 8.
inline uint64_t pawn_files_of(const SideRecord& side) {
    uint64_t files;
    std::memcpy(&files, side.pawns + 1, 8);
    return files;
}

// The squares of the files that hold no pawn, every square of such a file set (a file is one
// byte of a square set, as of pawn_files_of). No byte reaches 128, so adding 0x7F sets its
// top bit exactly when it is not 0.
inline uint64_t files_without_pawns(uint64_t files) {
    return ((~(files + 0x7F7F7F7F7F7F7F7Full) & 0x8080808080808080ull) >> 7) * 0xFF;
}

// Rooks on files without own pawns: 10 each, and 10 more where the other side has none there
// either. The arguments are square sets: the side's rooks and the files without its own and
// without the other side's pawns (files_without_pawns). Most rooks stand on files with own
// pawns, so the loop seldom runs.
inline int rook_file_bonus(uint64_t rooks, uint64_t own_empty, uint64_t other_empty) {
    int bonus = 0;
    for (uint64_t half_open = rooks & own_empty; half_open; half_open &= half_open - 1)
        bonus += 10 + 10 * static_cast<int>(other_empty >> __builtin_ctzll(half_open) & 1);
    return bonus;
}

// The number of squares in a set of a few (rooks, mostly none or one): a loop over them costs
// less than a count of all 64 bits without the machine's count instruction.
inline int count_few(uint64_t squares) {
    int n = 0;
    for (; squares; squares &= squares - 1) n++;
    return n;
}

// The arguments below are `pawns` arrays of the side records, `i` the index of a file in them
// (file + 1), so i - 1 and i + 1 are the neighbouring files; beyond a and h they read 0.

// What one pawn pays for its file: 15 when it shares the file with an own pawn, and 5 n n
// where n counts: no own pawn on the left file, none on the right file, no enemy pawn on
// its own file.
inline int pawn_file_penalty(const uint8_t* own, const uint8_t* other, int i) {
    int n = (own[i - 1] == 0) + (own[i + 1] == 0) + (other[i] == 0);
    return (own[i] > 1) * 15 + 5 * n * n;
}

// The terms of a position that depend on the pawns per file alone, which few moves change:
// a small table keeps the last ones by those counts. Terms is the evaluation's record of
// them (its pawn terms and what its rook terms read), made by the count() that the lookup
// is given. Each evaluation owns one table and clears it whenever its weights may have
// changed.
template <class Terms>
class PawnFileTable {
   public:
    PawnFileTable() { clear(); }
    // The terms of the pawns per file w and b of the current position (pawn_files_of).
    // No count exceeds 8, so both fit one number, a byte per file with White's count in its
    // low four bits and Black's in its high four.
    template <class Count>
    const Terms& lookup(uint64_t w, uint64_t b, Count count) {
        const uint64_t pawns = w | b << 4;
        Entry& e = entries_[(pawns * 0x9E3779B97F4A7C15ull) >> 54];
        if (e.pawns != pawns) return refill(e, pawns, count);
        return e.terms;
    }
    // No file holds 15 pawns of a side: a cleared entry matches no position.
    void clear() { std::memset(static_cast<void*>(entries_), 0xFF, sizeof entries_); }

   private:
    struct Entry {
        uint64_t pawns;
        Terms terms;
    };
    // Out of line: the lookup, which nearly always finds its entry, then needs few registers.
    template <class Count>
    [[gnu::noinline]] static const Terms& refill(Entry& e, uint64_t pawns, Count count) {
        e = {pawns, count()};
        return e.terms;
    }
    Entry entries_[1024];
};

}  // namespace zarn
