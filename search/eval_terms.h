// Evaluation terms that both editions count the same way: square control and the file terms
// of rooks and pawns, read from the side records, and the table type that keeps pawn terms.
// Owns no state; needs the attack records of the position evaluated. Called by each
// edition's evaluate.
#pragma once
#include <cstdint>
#include <cstring>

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
struct ControlTable {
    int8_t v[64];
};
constexpr ControlTable control_table(const int (&table)[64], int mirror) {
    ControlTable t{};
    for (int s = 0; s < 64; s++) t.v[s] = static_cast<int8_t>(table[s ^ mirror]);
    return t;
}
alignas(16) inline constexpr ControlTable white_control_table = control_table(white_control, 0);
alignas(16) inline constexpr ControlTable black_control_table = control_table(white_control, 7);
}  // namespace detail

// Square control: White's weight for every square White attacks more often than Black,
// minus Black's weight where Black does. Sixteen squares at a time: no square has as many
// as 128 attackers, so the counts compare as signed bytes, and each byte of the sum stays
// within 4 * 6 of zero.
inline int square_control() {
    using Bytes = int8_t __attribute__((vector_size(16)));
    Bytes sum = {};
    for (Square s = 0; s < 64; s += 16) {
        Bytes w, b, w_weight, b_weight;
        std::memcpy(&w, white->attack + s, 16);
        std::memcpy(&b, black->attack + s, 16);
        std::memcpy(&w_weight, detail::white_control_table.v + s, 16);
        std::memcpy(&b_weight, detail::black_control_table.v + s, 16);
        sum += ((w > b) & w_weight) - ((b > w) & b_weight);  // a true compare is -1: all bits
    }
    int control = 0;
    for (int i = 0; i < 16; i++) control += sum[i];
    return control;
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
