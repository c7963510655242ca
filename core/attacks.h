// Attack records: per side, how many men attack each square, the king's square, the pawns
// per file and the squares of its men. Owns the records (with them the placement key and the
// piece-square sum), `white`, `black`, `friend_` and `enemy`, and the piece-square table.
// compute_attacks rebuilds the records from the board (set-up does); make_move copies them
// one place up a stack and keeps the copy up to date through the three updates below, and
// take_back_move steps back down to the records as they were, so the search never counts
// from scratch. Move generation, legality tests and evaluation read them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/position.h"

namespace zarn {

// The number of a side's men attacking each square, held in binary across bitboards: bit s
// of plane i is bit i of square s's count, so that a man's whole attack set is added or taken
// away by one carry or borrow chain. A square has at most sixteen attackers of one side (the
// first man in each of the eight directions and the men on its eight knight squares, however
// many men a set-up places), and sixteen needs five bits. The chains count modulo 32, so an
// update that passes through a board with a seventeenth attacker still ends exact.
inline constexpr int ATTACK_PLANES = 5;

struct SideRecord {
    uint64_t attack_planes[ATTACK_PLANES];  // the attack counts, bit-sliced as above
    uint64_t men;       // bit s set when one of this side's men stands on square s
    uint64_t kings;     // the same for its kings alone
    uint64_t straight;  // for the men that slide along files and ranks: queens and rooks
    uint64_t diagonal;  // for the men that slide along diagonals: queens and bishops
    int king;           // the king's square, 0 when the side has none (the highest of several)
    uint8_t pawns[10];  // pawns[file + 1]; the two outer entries stay 0
};

// The side's rooks: the sliders along lines that do not slide along diagonals.
inline uint64_t rooks_of(const SideRecord& side) { return side.straight & ~side.diagonal; }

// The records of the positions along the line of moves made: the current one at
// record_depth, each made move one place further up (wrapping, as the undo stack ends long
// before that matters). `white` and `black` point at the current position's. The placement
// key and the piece-square sum travel with them, so a take-back restores them for nothing.
struct SideRecords {
    SideRecord white, black;
    Key key;  // the placement key: the men's zobrist numbers, without the side to move
    int32_t piece_square_sum;  // piece_square summed over the men on the board
};
inline constexpr unsigned RECORD_DEPTH = 8192;
static_assert((RECORD_DEPTH & (RECORD_DEPTH - 1)) == 0);
extern SideRecords record_stack[RECORD_DEPTH];
extern unsigned record_depth;
extern SideRecord* white;
extern SideRecord* black;
// The side to move and its opponent (`friend` is a C++ keyword, hence the underscore).
extern SideRecord* friend_;
extern SideRecord* enemy;

// The current position's records, which `white` points into.
inline SideRecords& current_records() {
    static_assert(offsetof(SideRecords, white) == 0);
    return *reinterpret_cast<SideRecords*>(white);
}

// Rebuilds both side records from scratch and points friend_/enemy by the side to move.
// The same pass also yields the placement key and the piece-square sum.
void compute_attacks();
inline Key attacks_key() { return current_records().key; }

// The evaluation's table of values per piece and square (White positive, Black negative),
// filled by each edition's init_piece_square once per search, and its sum over the men on
// the board, which make_move keeps up to date like the key.
extern int32_t piece_square[12][64];
inline int32_t piece_square_sum() { return current_records().piece_square_sum; }
// Sums piece_square over the board again, for a table just filled.
void recount_piece_square_sum();

// Points white/black at the current records and friend_/enemy by the side to move.
inline void set_sides() {
    SideRecords& current = record_stack[record_depth];
    white = &current.white;
    black = &current.black;
    bool white_to_move = (ply & 1) == 0;
    friend_ = white_to_move ? white : black;
    enemy = white_to_move ? black : white;
}

// Counts from scratch and tells whether the records, the key and the piece-square sum were
// right for the board; they are the fresh ones afterwards. For tests.
bool records_match_board();

// Incremental updates, each called by make_move at the moment the board changes and each
// leaving the records, their key and piece-square sum as compute_attacks would count them
// afterwards:
// a man leaves square s, which becomes empty (the rays of sliders through s reach further);
void lift_man(Square s);
// man p arrives on the empty square s (the rays through s end there);
void put_man(Square s, Piece p);
// the man on the occupied square s is replaced by p (a capture, or a pawn that promotes).
// An empty square or p EMPTY, which no generated move brings, is handled too.
void replace_man(Square s, Piece p);
// the man on `from` goes to `to`, taking what stands there: lift_man(from), then put_man or
// replace_man on `to`, in one call, by an instance for the man that moves.
extern void (*const shift_by_man[13])(Square from, Square to);
inline void shift_man(Square from, Square to) { shift_by_man[board[from]](from, to); }

// refresh_position_key for a board that compute_attacks has just seen: the search's nodes
// are always entered that way, so they need not walk the board a second time.
inline void refresh_position_key_after_attacks() {
    hash_stack[ply] = attacks_key() ^ static_cast<Key>((ply & 1) == 0);
}

// The squares that the side attacks at least once, one bit each: the generator tests
// destinations against it as bits.
inline uint64_t attacked_squares(const SideRecord& side) {
    uint64_t squares = 0;
    for (uint64_t plane : side.attack_planes) squares |= plane;
    return squares;
}

// How many of the side's men attack square s.
inline int attack_count(const SideRecord& side, Square s) {
    int count = 0;
    for (int i = 0; i < ATTACK_PLANES; i++)
        count |= static_cast<int>(side.attack_planes[i] >> s & 1) << i;
    return count;
}

// The side to move is in check.
inline bool in_check() { return attacked_squares(*enemy) >> friend_->king & 1; }
// After make_move and compute_attacks: the side that just moved left its king attacked.
inline bool mover_in_check() { return attacked_squares(*friend_) >> enemy->king & 1; }

}  // namespace zarn
