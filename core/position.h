// The position: 67 board bytes, the side to move by the parity of `ply`, the geometry tables,
// the key stack and zobrist keys, the history counters that move ordering reads, and the two
// pseudo-random generators. Owns this state (the move stack lives in movegen.h, the undo
// stack in makemove.h); needs only edition.h. Every other subsystem reads it directly.
#pragma once
#include <bit>
#include <cstdint>

#include "core/edition.h"

namespace zarn {

using Square = int;  // file * 8 + rank: a1 = 0, a2 = 1, b1 = 8, h8 = 63
using Move = int;    // to 0-5, from 6-11, special 12, promotion piece 13-14
using Piece = uint8_t;

// clang-format off
enum : Piece {
    EMPTY,
    W_KING, W_QUEEN, W_ROOK, W_BISHOP, W_KNIGHT, W_PAWN,
    B_KING, B_QUEEN, B_ROOK, B_BISHOP, B_KNIGHT, B_PAWN
};
// clang-format on
inline constexpr char piece_letters[] = "-KQRBNPkqrbnp";
inline constexpr int COLOUR_OFFSET = 6;  // same kind of piece of the other colour

constexpr bool is_white_piece(Piece p) { return p != EMPTY && p <= W_PAWN; }
constexpr bool is_black_piece(Piece p) { return p >= B_KING; }

// Board indexes past the squares; the undo records address them like squares.
inline constexpr int CASTLE_FLAGS = 64;       // bits: 1 K, 2 Q, 4 k, 8 q
inline constexpr int EP_SQUARE = 65;          // square of the pawn that just double-stepped
inline constexpr int LAST_IRREVERSIBLE = 66;  // ply of the last capture or pawn move, mod 256
inline constexpr int BOARD_SIZE = 67;

inline constexpr Move NO_MOVE = 0;
inline constexpr int SPECIAL = 0x1000;
constexpr Square to_square(Move m) { return m & 63; }
constexpr Square from_square(Move m) { return (m >> 6) & 63; }
constexpr bool is_special(Move m) { return (m & SPECIAL) != 0; }
constexpr int promotion_code(Move m) { return (m >> 13) & 3; }  // 0 Q, 1 R, 2 B, 3 N
constexpr Move make_move_value(Square from, Square to) { return (from << 6) | to; }
constexpr int history_index(Move m) { return m & 0xFFF; }

inline constexpr Move WHITE_OO = 0x1830, WHITE_OOO = 0x1810;
inline constexpr Move BLACK_OO = 0x19F7, BLACK_OOO = 0x19D7;

constexpr int file_of(Square s) { return s >> 3; }
constexpr int rank_of(Square s) { return s & 7; }
constexpr Square make_square(int file, int rank) { return file * 8 + rank; }

inline constexpr Square A1 = 0, B1 = 8, C1 = 16, D1 = 24, E1 = 32, F1 = 40, G1 = 48, H1 = 56;
inline constexpr Square A8 = 7, B8 = 15, C8 = 23, D8 = 31, E8 = 39, F8 = 47, G8 = 55, H8 = 63;

// Direction tables, indexed by a single direction bit (1, 2, 4, ..., 128).
// Bits: 1 N, 2 NE, 4 E, 8 SE, 16 S, 32 SW, 64 W, 128 NW.
inline constexpr int ROOK_DIRS = 0x55, BISHOP_DIRS = 0xAA, ALL_DIRS = 0xFF;

namespace detail {
struct StepTable {
    int8_t v[129];
};
constexpr StepTable make_steps(const int (&steps)[8]) {
    StepTable t{};
    for (int k = 0; k < 8; k++) t.v[1 << k] = static_cast<int8_t>(steps[k]);
    return t;
}
inline constexpr int king_steps[8] = {+1, +9, +8, +7, -1, -9, -8, -7};
// (files, ranks) of each knight jump, in the bit order of the jump table
inline constexpr int knight_df[8] = {-1, +1, +2, +2, -1, +1, -2, -2};
inline constexpr int knight_dr[8] = {+2, +2, +1, -1, -2, -2, +1, -1};
inline constexpr int king_df[8] = {0, +1, +1, +1, 0, -1, -1, -1};
inline constexpr int king_dr[8] = {+1, +1, 0, -1, -1, -1, 0, +1};
constexpr int knight_steps_of(int k) { return knight_df[k] * 8 + knight_dr[k]; }
inline constexpr int knight_steps[8] = {knight_steps_of(0), knight_steps_of(1), knight_steps_of(2),
                                        knight_steps_of(3), knight_steps_of(4), knight_steps_of(5),
                                        knight_steps_of(6), knight_steps_of(7)};
struct DirTable {
    uint8_t v[64];
};
constexpr DirTable make_dirs(const int (&df)[8], const int (&dr)[8]) {
    DirTable t{};
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 8; k++) {
            int f = file_of(s) + df[k], r = rank_of(s) + dr[k];
            if (f >= 0 && f < 8 && r >= 0 && r < 8) t.v[s] |= static_cast<uint8_t>(1 << k);
        }
    return t;
}
}  // namespace detail

namespace detail {
inline constexpr StepTable king_step_table = make_steps(king_steps);
inline constexpr StepTable knight_jump_table = make_steps(knight_steps);
inline constexpr DirTable king_dirs_table = make_dirs(king_df, king_dr);
inline constexpr DirTable knight_dirs_table = make_dirs(knight_df, knight_dr);
}  // namespace detail
inline constexpr auto& king_step = detail::king_step_table.v;
inline constexpr auto& knight_jump = detail::knight_jump_table.v;
// Bit k of king_dirs[s] is set when the step king_step[1 << k] from s stays on the board.
inline constexpr auto& king_dirs = detail::king_dirs_table.v;
inline constexpr auto& knight_dirs = detail::knight_dirs_table.v;

// Castling rights that a move touching a square destroys.
inline constexpr uint8_t castle[64] = {
    2, 0, 0, 0, 0, 0, 0, 8,   // a
    0, 0, 0, 0, 0, 0, 0, 0,   // b
    0, 0, 0, 0, 0, 0, 0, 0,   // c
    0, 0, 0, 0, 0, 0, 0, 0,   // d
    3, 0, 0, 0, 0, 0, 0, 12,  // e
    0, 0, 0, 0, 0, 0, 0, 0,   // f
    0, 0, 0, 0, 0, 0, 0, 0,   // g
    1, 0, 0, 0, 0, 0, 0, 4,   // h
};

// Piece values for move ordering; a pawn is 512.
inline constexpr int prescore_piece_value[13] = {
    0,                               // empty
    0, 4608, 2560, 1536, 1536, 512,  // white K Q R B N P
    0, 4608, 2560, 1536, 1536, 512,  // black k q r b n p
};

// Stack capacities.
inline constexpr int MOVE_STACK_SIZE = 8024;
inline constexpr int HASH_STACK_SIZE = 8024;
// The undo stack holds one record of a fixed size per move made, so it has room for as many
// moves as there are plies.
inline constexpr int LONGEST_UNDO_RECORD = 16;  // every record
inline constexpr int UNDO_STACK_SIZE = HASH_STACK_SIZE * LONGEST_UNDO_RECORD;
// Room kept above the game record for the deepest search line and a book line.
inline constexpr int SEARCH_RESERVE_PLIES = 512;

extern uint8_t board[BOARD_SIZE];
extern int ply;
extern int root_ply;

extern Key zobrist[12][64];
extern Key hash_stack[HASH_STACK_SIZE];

extern HistoryValue history[4096];

extern int32_t rnd_seed;

// Calls visit(square, piece) for every occupied square in square order. Eight board bytes
// (one file) are read at a time, so empty stretches cost next to nothing.
static_assert(std::endian::native == std::endian::little, "for_each_piece reads bytes by address");
template <class Visit>
inline void for_each_piece(Visit visit) {
    for (int file = 0; file < 8; file++) {
        uint64_t word;
        __builtin_memcpy(&word, board + file * 8, 8);
        while (word) {
            int byte = __builtin_ctzll(word) >> 3;
            word &= ~(0xFFull << (byte * 8));
            Square s = file * 8 + byte;
            visit(s, board[s]);
        }
    }
}

// Calls visit(square) for every bit set in `squares`, lowest first.
template <class Visit>
inline void for_each_square(uint64_t squares, Visit visit) {
    for (; squares; squares &= squares - 1) visit(static_cast<Square>(__builtin_ctzll(squares)));
}

// Computes the key of the board and stores it with the side bit in hash_stack[ply].
void refresh_position_key();
// zarn17's key source, built from the C library's unseeded rand().
int64_t random();
// Park-Miller minimal standard step on rnd_seed; returns the new seed.
int32_t rnd_next();
// Fills the zobrist keys; run once at program start.
void init_zobrist();

}  // namespace zarn
