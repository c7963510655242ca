// Slider attacks by lookup: the men on a rook's or a bishop's lines through a square (the
// squares at the edge left out, as nothing lies beyond them) are multiplied by a constant of
// the square and shifted, which gives each arrangement its own slot in a table of the
// squares the slider attacks. Owns the tables, which sliders.cpp fills as the program
// starts (their hundred thousand slots are too many for the compilers' constant evaluation);
// the attack updates read them.
#pragma once
#include <cstdint>

#include "core/position.h"

namespace zarn {

struct SliderSlots {
    uint64_t lines;       // the squares whose men matter
    uint64_t multiplier;  // maps each arrangement of them to its slot
    uint32_t first;       // the square's first slot in the table
    uint32_t shift;       // 64 less the number of squares in `lines`
};

// Multipliers found by a search (random sparse numbers, each tried against every
// arrangement of its square's lines); the table's construction checks that no two
// arrangements with different attacks share a slot.
// clang-format off
inline constexpr uint64_t rook_multipliers[64] = {
    0x8080102040008000ull, 0x5440041000200048ull, 0x008020008010000aull, 0x0200084200100420ull,
    0x0200081020040200ull, 0x0600019002002824ull, 0x040050811008020cull, 0x0100004881000126ull,
    0x0005800440008020ull, 0x2882002042090880ull, 0x0002802000801004ull, 0x0240808010000800ull,
    0x4480800800040082ull, 0x0408808004000200ull, 0x00ba0004a8020001ull, 0x1106000042040091ull,
    0x0020208010400080ull, 0x0022060045028020ull, 0x0020008020100080ull, 0x0202020008102041ull,
    0x0c50808008000400ull, 0x0068808002000400ull, 0x00510400c8100201ull, 0x400006000100a444ull,
    0x483424818008400aull, 0x8840008080200040ull, 0x0800100080802000ull, 0x0440100080800800ull,
    0x4000080080040080ull, 0x9124040080020080ull, 0x0089000300040e00ull, 0x080001020020488cull,
    0x9040002040800080ull, 0x80d0002001400242ull, 0x0000401901002002ull, 0x0030220901001000ull,
    0x0080580005003100ull, 0x0022006c0a001008ull, 0x0802301144001248ull, 0x0020010042000084ull,
    0x4ac0400084228004ull, 0x0010004020004000ull, 0x3110004020010100ull, 0x0598100009050020ull,
    0x4200080011010004ull, 0x0818020004008080ull, 0x02a0708102040008ull, 0x5201010080420004ull,
    0x100b124063800100ull, 0x7808200240048980ull, 0x8800200010008080ull, 0x1099201001000900ull,
    0x0100050010080100ull, 0x0400800200040080ull, 0x2040280190020400ull, 0x00100c0100608200ull,
    0x0000201241088202ull, 0x1040002042801b01ull, 0x0124090010200041ull, 0x0831002004081001ull,
    0x2003000800021005ull, 0x80010002040008c1ull, 0x0208008122081004ull, 0x4000008844002102ull,
};
inline constexpr uint64_t bishop_multipliers[64] = {
    0x0020011019010028ull, 0x0122100912208000ull, 0x1498082308200080ull, 0x0004106600000000ull,
    0x2082021000405600ull, 0x68508804c0820201ull, 0xa004140422080010ull, 0x0120402084202004ull,
    0x0000f0101014c080ull, 0x014002300a022041ull, 0x000084080a004020ull, 0x2061949202010083ull,
    0x0407820210050008ull, 0x00500101084008a2ull, 0x2000040404420880ull, 0x00090044041c0710ull,
    0x0804004030841140ull, 0x002580a001240100ull, 0x2081000214090200ull, 0x0812022c01220050ull,
    0x0602001012100010ull, 0x0003004080454024ull, 0x0000400088084800ull, 0x8000800040480850ull,
    0x1010040110602230ull, 0x8428204002044d32ull, 0x0340240028880200ull, 0x1804080018220040ull,
    0x0c10101041004001ull, 0x0422208008080100ull, 0x0010810610941000ull, 0x0302122002050140ull,
    0x8304104008054400ull, 0x1000ac5003a45026ull, 0x0202402080100508ull, 0xc801042008040100ull,
    0x00400020210a0080ull, 0x4010404200004104ull, 0x0401180120008c00ull, 0x0811450200110052ull,
    0xb10110825000a020ull, 0x8104008405001050ull, 0x0908094050030803ull, 0x000414c204800804ull,
    0x2000202414004042ull, 0x044001040020a100ull, 0x0008100400440082ull, 0x210101050a040102ull,
    0x8004442420080000ull, 0x0906008421080000ull, 0x0220208048081004ull, 0x0000004084240800ull,
    0x00080020a0864200ull, 0x40010484880e0000ull, 0x9040100440808008ull, 0x0010028089020002ull,
    0x100082004202c000ull, 0x4049051042022000ull, 0x010100010c110400ull, 0x8200000b02208810ull,
    0x0000001008210100ull, 0x0000180410241840ull, 0x0880100401680a01ull, 0x04021a0809040081ull,
};
// clang-format on

inline constexpr int ROOK_SLOTS = 102400, BISHOP_SLOTS = 5248;

// The squares of the rays from s in the directions first, first + 2, ... (0: a rook's,
// 1: a bishop's) short of the edge.
constexpr uint64_t inner_lines(Square s, int first) {
    uint64_t squares = 0;
    for (int k = first; k < 8; k += 2) {
        const int d = 1 << k;
        for (Square t = s; king_dirs[t] & d && king_dirs[t + king_step[d]] & d;) {
            t += king_step[d];
            squares |= 1ull << t;
        }
    }
    return squares;
}

struct SliderSlotTable {
    SliderSlots v[64];
};
constexpr SliderSlotTable make_slider_slots(const uint64_t (&multipliers)[64], int first) {
    SliderSlotTable t{};
    uint32_t next = 0;
    for (int s = 0; s < 64; s++) {
        const uint64_t lines = inner_lines(s, first);
        int n = 0;
        for (uint64_t b = lines; b; b &= b - 1) n++;
        t.v[s] = {lines, multipliers[s], next, static_cast<uint32_t>(64 - n)};
        next += 1u << n;
    }
    return t;
}
inline constexpr SliderSlotTable rook_slots = make_slider_slots(rook_multipliers, 0);
inline constexpr SliderSlotTable bishop_slots = make_slider_slots(bishop_multipliers, 1);
static_assert(rook_slots.v[63].first + (1u << (64 - rook_slots.v[63].shift)) == ROOK_SLOTS);
static_assert(bishop_slots.v[63].first + (1u << (64 - bishop_slots.v[63].shift)) == BISHOP_SLOTS);

struct SliderTables {
    uint64_t rook[ROOK_SLOTS];
    uint64_t bishop[BISHOP_SLOTS];
};
extern SliderTables slider_tables;

constexpr uint32_t slot(const SliderSlots& slots, uint64_t occupied) {
    return slots.first +
           static_cast<uint32_t>(((occupied & slots.lines) * slots.multiplier) >> slots.shift);
}

// The squares a rook (a bishop) on s attacks, its rays stopping at the men of `occupied`.
inline uint64_t rook_attacks(Square s, uint64_t occupied) {
    return slider_tables.rook[slot(rook_slots.v[s], occupied)];
}
inline uint64_t bishop_attacks(Square s, uint64_t occupied) {
    return slider_tables.bishop[slot(bishop_slots.v[s], occupied)];
}

}  // namespace zarn
