// Making and taking back moves, and the legality tests built on them. Owns the undo stack:
// per move one record of LONGEST_UNDO_RECORD bytes holding the old values of every board byte
// the move changes, so that taking a move back is a few stores with no loop and no decoding.
// Game moves stay on it, so `undo` can take them back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/attacks.h"
#include "core/movegen.h"
#include "core/position.h"
#include "core/rays.h"

namespace zarn {

extern uint8_t undo_stack[UNDO_STACK_SIZE];
extern int undo_sp;  // first free byte, a multiple of LONGEST_UNDO_RECORD

// Called by take_back_move, when set, before it restores the records: tests compare the
// incremental state with a fresh count there, at every node of a search.
extern void (*take_back_hook)();

// make_move and take_back_move are inline, as the search and perft call them at every node;
// what they share lives here.
namespace detail {
// What a move changes, as it stood before: the four last board bytes (h8 and the three state
// bytes, taken as one word, as the move may change any of the state bytes), the man's two
// squares, and for castling and en passant two more squares. Every value is one from before
// the move, so the order in which take_back_move puts them back does not matter.
struct UndoRecord {
    uint8_t tail[4];  // board[63..66]
    uint8_t from, man, to, victim;
    uint8_t extra_squares[2], extra_values[2];  // the castling rook's squares, or twice the
                                                // square of the pawn taken en passant
    uint8_t kind;                               // the flags below
    uint8_t unused[3];
};
static_assert(sizeof(UndoRecord) == LONGEST_UNDO_RECORD);
static_assert(UNDO_STACK_SIZE % LONGEST_UNDO_RECORD == 0);
inline constexpr int TAIL_START = 63;
static_assert(TAIL_START + 4 == BOARD_SIZE && CASTLE_FLAGS > TAIL_START);
inline constexpr uint8_t IRREVERSIBLE = 1;  // the move set board[LAST_IRREVERSIBLE]
inline constexpr uint8_t EXTRA = 2;         // extra_squares hold squares the move changed

inline void push_record(const UndoRecord& r) {
    __builtin_memcpy(undo_stack + undo_sp, &r, sizeof r);
    undo_sp += static_cast<int>(sizeof r);
}

// The state bytes that the man on `from` going to `to` changes: the last-irreversible ply
// for a capture or a pawn move, and the castling rights that the two squares end. Gives the
// record's IRREVERSIBLE flag when it is such a move.
inline uint8_t man_move_state(Square from, Square to) {
    const Piece man = board[from];
    uint8_t kind = 0;
    if (board[to] != EMPTY || man == W_PAWN || man == B_PAWN) {
        board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(ply);
        kind = IRREVERSIBLE;
    }
    board[CASTLE_FLAGS] &= static_cast<uint8_t>(~(castle[from] | castle[to]));
    return kind;
}

// Points white/black at the records of `depth` and friend_/enemy by the side to move.
inline void point_sides(unsigned depth, bool white_to_move) {
    SideRecords& current = record_stack[depth];
    white = &current.white;
    black = &current.black;
    friend_ = white_to_move ? white : black;
    enemy = white_to_move ? black : white;
}

// The rest of make_move for a special move: the castling rook's move, the en-passant marker
// of a double step, the promoted piece or the pawn taken en passant, then the man's own move.
// Out of line: it is seldom needed.
void make_special_move(Move move);
}  // namespace detail

// Plays a move produced by the generator for the current position (or an equal value), and
// brings the attack records up to date for the new position.
inline void make_move(Move move) {
    using namespace detail;
    // The new position's records start as a copy of these, one place up; the side to move
    // changes with the move (the updates read white and black only).
    const unsigned next = (record_depth + 1) & (RECORD_DEPTH - 1);
    record_stack[next] = record_stack[record_depth];
    record_depth = next;
    point_sides(next, (ply & 1) != 0);

    if (is_special(move)) {
        make_special_move(move);
        return;
    }
    const Square to = to_square(move);
    const Square from = from_square(move);
    uint8_t tail[4];
    __builtin_memcpy(tail, board + TAIL_START, 4);
    const uint8_t man = board[from], victim = board[to];
    board[EP_SQUARE] = 0;  // the marker lives for exactly one move
    ply++;
    const uint8_t kind = man_move_state(from, to);
    // The record's bytes stored where they go, no copy of a whole record: an ordinary move
    // leaves the extra squares unread.
    uint8_t* const r = undo_stack + undo_sp;
    __builtin_memcpy(r + offsetof(UndoRecord, tail), tail, 4);
    r[offsetof(UndoRecord, from)] = static_cast<uint8_t>(from);
    r[offsetof(UndoRecord, man)] = man;
    r[offsetof(UndoRecord, to)] = static_cast<uint8_t>(to);
    r[offsetof(UndoRecord, victim)] = victim;
    r[offsetof(UndoRecord, kind)] = kind;
    undo_sp += static_cast<int>(sizeof(UndoRecord));
    // board[to] = board[from], board[from] = EMPTY, told to the attack records.
    shift_man(from, to);
}

// Takes back the last move made, the attack records with it.
inline void take_back_move() {
    using namespace detail;
    if (take_back_hook) take_back_hook();
    undo_sp -= static_cast<int>(sizeof(UndoRecord));
    // Each byte read where it lies: cheaper than a copy of the record taken apart by shifts.
    const uint8_t* const r = undo_stack + undo_sp;
    __builtin_memcpy(board + TAIL_START, r + offsetof(UndoRecord, tail), 4);
    if (r[offsetof(UndoRecord, kind)] & EXTRA) {
        board[r[offsetof(UndoRecord, extra_squares) + 1]] =
            r[offsetof(UndoRecord, extra_values) + 1];
        board[r[offsetof(UndoRecord, extra_squares)]] = r[offsetof(UndoRecord, extra_values)];
    }
    board[r[offsetof(UndoRecord, to)]] = r[offsetof(UndoRecord, victim)];
    board[r[offsetof(UndoRecord, from)]] = r[offsetof(UndoRecord, man)];
    ply--;
    const unsigned depth = (record_depth - 1) & (RECORD_DEPTH - 1);
    record_depth = depth;
    point_sides(depth, (ply & 1) == 0);
}

// Plays the move; a move that leaves the mover's king attacked is taken back at once and
// gives false. Two kinds are refused without being made, as making them changes nothing
// else: the king's step onto a square the opponent attacks (the step changes no attack on
// that square), and, with the king in check, another man's plain move to a square that is
// neither on the king's lines nor a knight's jump away from it, so that it can neither take
// a checking man nor step between.
inline bool make_legal_move(Move move) {
    const Square from = from_square(move), to = to_square(move);
    if (friend_->kings == 1ull << from) {
        if (attacked_squares(*enemy) >> to & 1) return false;
    } else if (in_check() && !is_special(move) && !(attacker_squares.v[friend_->king] >> to & 1)) {
        return false;
    }
    make_move(move);
    if (!mover_in_check()) return true;
    take_back_move();
    return false;
}
// Makes the move, counts the attacks afresh, tests whether the move left the mover's king
// attacked, and takes it back.
bool is_legal(Move m);
// Whether the attack records describe the current position. A count from scratch makes them
// so, and make_move and take_back_move keep them so; a change of the board by any other way
// (a set-up, a test's hand) leaves them stale until the next count.
enum class Records { RECOUNT, CURRENT };
// is_legal for records that describe the current position: make_move brings them up to date
// for the move, so no count is needed.
inline bool is_legal_on_current_records(Move m) {
    make_move(m);
    const bool legal = !mover_in_check();
    take_back_move();
    return legal;
}
// The move is one of the legal moves of the current position (0 never is).
bool is_move_of_position(Move m);
// How for_each_legal_move walks the list: in the order generated, from its top (the last
// generated first, as a list is consumed), or sorted and from its top, as a search takes it.
enum class ListWalk { AS_GENERATED, FROM_TOP, BEST_FIRST };

// Generates the moves of the current position and calls visit(m) for each legal one, in the
// order `walk` gives, until visit returns false; the list is gone again on return. Moves for
// which wanted(m) is false are passed over untested: a legality test makes the move, and
// zarn16's make_move counts extensions, so only the moves a caller asks about are made.
// Whatever visit generates lands above the list. The attacks are counted first unless the
// caller knows the records to be current; either way they are current for every move tried,
// and visit, which takes back whatever it makes, leaves them so.
template <class Wanted, class Visit>
void for_each_legal_move(ListWalk walk, Wanted wanted, Visit visit,
                         Records records = Records::RECOUNT) {
    const int mark = move_sp;
    if (records == Records::RECOUNT) compute_attacks();
    generate_moves(ALL_MOVES);
    if (walk == ListWalk::AS_GENERATED) {
        for (int i = mark; i < move_sp; i++) {
            const Move m = move_stack[i].move;
            if (wanted(m) && is_legal_on_current_records(m) && !visit(m)) break;
        }
    } else {
        if (walk == ListWalk::BEST_FIRST) sort_moves(mark, move_sp);
        while (move_sp > mark) {
            const Move m = move_stack[--move_sp].move;
            if (wanted(m) && is_legal_on_current_records(m) && !visit(m)) break;
        }
    }
    move_sp = mark;
}
template <class Visit>
void for_each_legal_move(ListWalk walk, Visit visit) {
    for_each_legal_move(
        walk, [](Move) { return true; }, visit);
}

// Plays a move of the game itself (one entered or chosen to be played, never one that a
// search, a listing or a book replay tries) and records the new position key.
void play_game_move(Move m);
// Plies played since the last capture or pawn move, or since the set-up when there was none,
// counted in full from the undo records of the game. A promotion that takes nothing does not
// count as a pawn move here: the promoted piece stands on its square when the move is judged.
int plies_since_irreversible();
// Empties the move and undo stacks, counts the attacks and records the key of the current
// position: the end of every set-up.
void reset_stacks();

// True when the game record has no room for one more hand-entered move plus a search.
bool game_record_full();

// The most moves one position can generate: no piece has more than a queen's 27 (a pawn's
// promotions are 12), and at most 63 pieces belong to the side to move.
inline constexpr int MAX_GENERATED_MOVES = 63 * 27;
// True while the stacks hold room for one more step below the current position: its move
// list, one move's undo record and the key of the position it leads to. Whatever replays
// moves (books, the thinking line, the search) stops where this turns false.
inline bool room_for_move() {
    return ply + 1 < HASH_STACK_SIZE && undo_sp + LONGEST_UNDO_RECORD <= UNDO_STACK_SIZE &&
           move_sp + MAX_GENERATED_MOVES <= MOVE_STACK_SIZE;
}

}  // namespace zarn
