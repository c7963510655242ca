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

inline void save(int index) {
    undo_stack[undo_sp] = board[index];
    undo_stack[undo_sp + 1] = static_cast<uint8_t>(index);
    undo_sp += 2;
}

// The part every move has: the man on `from` goes to `to`, with the last-irreversible ply
// for captures and pawn moves, and the castling rights that the two squares end.
inline void move_man(Square from, Square to) {
    if (board[to] != EMPTY || board[from] == W_PAWN || board[from] == B_PAWN) {
        save(LAST_IRREVERSIBLE);
        board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(ply);
    }
    save(to);
    save(from);
    // board[to] = board[from], board[from] = EMPTY, told to the attack records.
    shift_man(from, to);
    uint8_t lost = castle[from] | castle[to];
    if (lost & board[CASTLE_FLAGS]) {
        save(CASTLE_FLAGS);
        board[CASTLE_FLAGS] &= static_cast<uint8_t>(~lost);
    }
}

}  // namespace

void make_move(Move move) {
    // The new position's records start as a copy of these, one place up.
    sum_copies[record_depth] = {attacks_key, piece_square_sum};
    const unsigned next = (record_depth + 1) & (RECORD_DEPTH - 1);
    record_stack[next] = record_stack[record_depth];
    record_depth = next;
    white = &record_stack[next].white;  // friend_ and enemy follow once the move is made
    black = &record_stack[next].black;

    undo_stack[undo_sp++] = UNDO_MARKER;
    if (board[EP_SQUARE] != 0) {
        save(EP_SQUARE);  // the marker lives for exactly one move
        board[EP_SQUARE] = 0;
    }
    Square to = to_square(move);
    Square from = from_square(move);

    if (is_special(move)) {
        switch (rank_of(from)) {
            case 0:  // White castling: the rook moves first, in the same record
                if (to == G1)
                    move_man(H1, F1);
                else
                    move_man(A1, D1);
                break;
            case 7:  // Black castling
                if (to == G8)
                    move_man(H8, F8);
                else
                    move_man(A8, D8);
                break;
            case 1:
                if constexpr (is_zarn16) extension += 2;
                if (board[from] == W_PAWN) {  // double step that allows en passant
                    save(EP_SQUARE);
                    board[EP_SQUARE] = static_cast<uint8_t>(to);
                } else {  // Black promotes: the pawn becomes the new piece before it moves
                    save(from);
                    replace_man(from, static_cast<Piece>(promotion_code(move) + B_QUEEN));
                }
                break;
            case 6:
                if constexpr (is_zarn16) extension += 2;
                if (board[from] == B_PAWN) {
                    save(EP_SQUARE);
                    board[EP_SQUARE] = static_cast<uint8_t>(to);
                } else {
                    save(from);
                    replace_man(from, static_cast<Piece>(promotion_code(move) + W_QUEEN));
                }
                break;
            default: {  // en passant from rank 4 or 5: the captured pawn stands beside
                Square captured = (to & 0x38) | (from & 7);
                save(captured);
                lift_man(captured);
                break;
            }
        }
    }

    ply++;
    move_man(from, to);
    set_sides();
}

void take_back_move() {
    if (take_back_hook) take_back_hook();
    for (;;) {
        uint8_t b = undo_stack[undo_sp - 1];
        if (b == UNDO_MARKER) {
            undo_sp--;
            break;
        }
        board[b] = undo_stack[undo_sp - 2];
        undo_sp -= 2;
    }
    ply--;
    record_depth = (record_depth - 1) & (RECORD_DEPTH - 1);
    attacks_key = sum_copies[record_depth].key;
    piece_square_sum = sum_copies[record_depth].piece_square_sum;
    set_sides();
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
