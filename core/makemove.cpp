// make_move records every byte it changes; take_back_move replays the record in reverse.
#include "core/makemove.h"

#include "core/movegen.h"

namespace zarn {

uint8_t undo_stack[UNDO_STACK_SIZE];
int undo_sp;
void (*take_back_hook)();

namespace {

// The key and the piece-square sum as they stood before each move, by the record depth the
// move was made at (the side records keep their own stack).
struct SumCopy {
    Key key;
    int32_t piece_square_sum;
};
SumCopy sum_copies[RECORD_DEPTH];

// The record being written is addressed by a pointer of its own rather than through undo_sp:
// the stack and the board are both bytes, so every store through undo_sp would make the
// compiler read the board and undo_sp again.
inline uint8_t* save(uint8_t* record, int index) {
    record[0] = board[index];
    record[1] = static_cast<uint8_t>(index);
    return record + 2;
}

// The bookkeeping of the man on `from` going to `to`: the last-irreversible ply for captures
// and pawn moves, both squares, and the castling rights that the two squares end. None of it
// depends on the board after the move, so the caller tells the attack records last.
inline uint8_t* record_man_move(uint8_t* record, Square from, Square to) {
    const Piece man = board[from], victim = board[to];
    if (victim != EMPTY || man == W_PAWN || man == B_PAWN) {
        record = save(record, LAST_IRREVERSIBLE);
        board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(ply);
    }
    record[0] = victim;
    record[1] = static_cast<uint8_t>(to);
    record[2] = man;
    record[3] = static_cast<uint8_t>(from);
    record += 4;
    const uint8_t lost = castle[from] | castle[to], flags = board[CASTLE_FLAGS];
    if (lost & flags) {
        record[0] = flags;
        record[1] = CASTLE_FLAGS;
        record += 2;
        board[CASTLE_FLAGS] = static_cast<uint8_t>(flags & ~lost);
    }
    return record;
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
// Out of line, so that an ordinary move's make_move calls nothing but its last update.
[[gnu::noinline]] void make_special_move(Move move, uint8_t* record) {
    const Square to = to_square(move);
    const Square from = from_square(move);
    switch (rank_of(from)) {
        case 0:  // White castling: the rook moves first, in the same record
            if (to == G1) {
                record = record_man_move(record, H1, F1);
                shift_man(H1, F1);
            } else {
                record = record_man_move(record, A1, D1);
                shift_man(A1, D1);
            }
            break;
        case 7:  // Black castling
            if (to == G8) {
                record = record_man_move(record, H8, F8);
                shift_man(H8, F8);
            } else {
                record = record_man_move(record, A8, D8);
                shift_man(A8, D8);
            }
            break;
        case 1:
            if constexpr (is_zarn16) extension += 2;
            if (board[from] == W_PAWN) {  // double step that allows en passant
                record = save(record, EP_SQUARE);
                board[EP_SQUARE] = static_cast<uint8_t>(to);
            } else {  // Black promotes: the pawn becomes the new piece before it moves
                record = save(record, from);
                replace_man(from, static_cast<Piece>(promotion_code(move) + B_QUEEN));
            }
            break;
        case 6:
            if constexpr (is_zarn16) extension += 2;
            if (board[from] == B_PAWN) {
                record = save(record, EP_SQUARE);
                board[EP_SQUARE] = static_cast<uint8_t>(to);
            } else {
                record = save(record, from);
                replace_man(from, static_cast<Piece>(promotion_code(move) + W_QUEEN));
            }
            break;
        default: {  // en passant from rank 4 or 5: the captured pawn stands beside
            const Square captured = (to & 0x38) | (from & 7);
            record = save(record, captured);
            lift_man(captured);
            break;
        }
    }
    ply++;
    undo_sp = static_cast<int>(record_man_move(record, from, to) - undo_stack);
    shift_man(from, to);
}

}  // namespace

void make_move(Move move) {
    // The new position's records start as a copy of these, one place up; the side to move
    // changes with the move (the updates read white and black only).
    sum_copies[record_depth] = {attacks_key, piece_square_sum};
    const unsigned next = (record_depth + 1) & (RECORD_DEPTH - 1);
    record_stack[next] = record_stack[record_depth];
    record_depth = next;
    point_sides(next, (ply & 1) != 0);

    uint8_t* record = undo_stack + undo_sp;
    *record++ = UNDO_MARKER;
    if (const uint8_t marker = board[EP_SQUARE]; marker != 0) {  // it lives for one move
        record[0] = marker;
        record[1] = EP_SQUARE;
        record += 2;
        board[EP_SQUARE] = 0;
    }
    if (is_special(move)) {
        make_special_move(move, record);
        return;
    }
    // The man's own move. board[to] = board[from], board[from] = EMPTY, told to the attack
    // records, comes last, so that nothing needs to outlive the call.
    const Square to = to_square(move);
    const Square from = from_square(move);
    ply++;
    undo_sp = static_cast<int>(record_man_move(record, from, to) - undo_stack);
    shift_man(from, to);
}

void take_back_move() {
    if (take_back_hook) take_back_hook();
    const uint8_t* record = undo_stack + undo_sp;
    for (uint8_t index; (index = record[-1]) != UNDO_MARKER; record -= 2) board[index] = record[-2];
    undo_sp = static_cast<int>(record - 1 - undo_stack);
    ply--;
    const unsigned depth = (record_depth - 1) & (RECORD_DEPTH - 1);
    record_depth = depth;
    attacks_key = sum_copies[depth].key;
    piece_square_sum = sum_copies[depth].piece_square_sum;
    point_sides(depth, (ply & 1) == 0);
}

bool is_legal(Move m) {
    make_move(m);
    compute_attacks();
    bool legal = !mover_in_check();
    take_back_move();
    return legal;
}

// A move read from a book or from the principal-variation store need not belong to this
// position: it must be generated here and be legal.
bool is_move_of_position(Move m) {
    if (m == NO_MOVE) return false;
    bool found = false;
    for_each_legal_move(
        ListWalk::AS_GENERATED, [m](Move x) { return x == m; },
        [&found](Move) {
            found = true;
            return false;
        });
    return found;
}

void play_game_move(Move m) {
    // zarn16's fifty-move count restarts on a capture or a pawn move of the game; the moves
    // that searches, listings and book replays try leave it alone.
    if constexpr (is_zarn16) {
        const Piece mover = board[from_square(m)];
        if (board[to_square(m)] != EMPTY || mover == W_PAWN || mover == B_PAWN) fiftymoverule = 0;
    }
    make_move(m);
    refresh_position_key();
}

// board[LAST_IRREVERSIBLE] keeps that ply modulo 256 only; the undo records tell in full.
int plies_since_irreversible() {
    int plies = 0;
    for (int sp = undo_sp; sp > 0;) {
        if (undo_stack[sp - 1] == UNDO_MARKER) {  // the start of an older move's record
            plies++;
            sp--;
        } else if (undo_stack[sp - 1] == LAST_IRREVERSIBLE) {
            return plies;  // the move being walked back was a capture or a pawn move
        } else {
            sp -= 2;
        }
    }
    return plies;
}

void reset_stacks() {
    move_sp = 0;
    undo_sp = 0;
    compute_attacks();  // from here on make_move and take_back_move keep the records
    refresh_position_key();
}

bool game_record_full() {
    return ply >= HASH_STACK_SIZE - SEARCH_RESERVE_PLIES ||
           undo_sp >= UNDO_STACK_SIZE - SEARCH_RESERVE_PLIES * LONGEST_UNDO_RECORD;
}

}  // namespace zarn
