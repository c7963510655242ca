// make_move records the old value of every byte it changes; take_back_move puts them back.
#include "core/makemove.h"

#include "core/movegen.h"

namespace zarn {

uint8_t undo_stack[UNDO_STACK_SIZE];
int undo_sp;
void (*take_back_hook)();

namespace detail {

void make_special_move(Move move) {
    const Square to = to_square(move);
    const Square from = from_square(move);
    UndoRecord r{};
    __builtin_memcpy(r.tail, board + TAIL_START, 4);
    r.from = static_cast<uint8_t>(from);
    r.man = board[from];
    r.to = static_cast<uint8_t>(to);
    r.victim = board[to];
    board[EP_SQUARE] = 0;  // the marker lives for exactly one move
    // The rook of a castling moves first, as a man's move of its own.
    auto rook_move = [&r](Square rook_from, Square rook_to) {
        r.extra_squares[0] = static_cast<uint8_t>(rook_from);
        r.extra_values[0] = board[rook_from];
        r.extra_squares[1] = static_cast<uint8_t>(rook_to);
        r.extra_values[1] = board[rook_to];
        r.kind = EXTRA | man_move_state(rook_from, rook_to);
        shift_man(rook_from, rook_to);
    };
    switch (rank_of(from)) {
        case 0:  // White castling
            if (to == G1)
                rook_move(H1, F1);
            else
                rook_move(A1, D1);
            break;
        case 7:  // Black castling
            if (to == G8)
                rook_move(H8, F8);
            else
                rook_move(A8, D8);
            break;
        case 1:
            if constexpr (is_zarn16) extension += 2;
            if (board[from] == W_PAWN)  // double step that allows en passant
                board[EP_SQUARE] = static_cast<uint8_t>(to);
            else  // Black promotes: the pawn becomes the new piece before it moves
                replace_man(from, static_cast<Piece>(promotion_code(move) + B_QUEEN));
            break;
        case 6:
            if constexpr (is_zarn16) extension += 2;
            if (board[from] == B_PAWN)
                board[EP_SQUARE] = static_cast<uint8_t>(to);
            else
                replace_man(from, static_cast<Piece>(promotion_code(move) + W_QUEEN));
            break;
        default: {  // en passant from rank 4 or 5: the captured pawn stands beside
            const uint8_t captured = static_cast<uint8_t>((to & 0x38) | (from & 7));
            r.extra_squares[0] = r.extra_squares[1] = captured;
            r.extra_values[0] = r.extra_values[1] = board[captured];
            r.kind = EXTRA;
            lift_man(captured);
            break;
        }
    }
    ply++;
    r.kind |= man_move_state(from, to);
    push_record(r);
    shift_man(from, to);
}

}  // namespace detail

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
    using detail::IRREVERSIBLE, detail::UndoRecord;
    int plies = 0;
    for (int sp = undo_sp; sp > 0; sp -= static_cast<int>(sizeof(UndoRecord)), plies++) {
        UndoRecord r;
        __builtin_memcpy(&r, undo_stack + sp - sizeof r, sizeof r);
        if (r.kind & IRREVERSIBLE) break;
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
