// make_move records the old value of every byte it changes; take_back_move puts them back.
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
// Out of line, so that an ordinary move's make_move calls nothing but its last update.
[[gnu::noinline]] void make_special_move(Move move) {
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

}  // namespace

void make_move(Move move) {
    // The new position's records start as a copy of these, one place up; the side to move
    // changes with the move (the updates read white and black only).
    sum_copies[record_depth] = {attacks_key, piece_square_sum};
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
    UndoRecord r{};
    __builtin_memcpy(r.tail, board + TAIL_START, 4);
    r.from = static_cast<uint8_t>(from);
    r.man = board[from];
    r.to = static_cast<uint8_t>(to);
    r.victim = board[to];
    board[EP_SQUARE] = 0;  // the marker lives for exactly one move
    ply++;
    r.kind = man_move_state(from, to);
    push_record(r);
    // board[to] = board[from], board[from] = EMPTY, told to the attack records: the last step,
    // so that nothing needs to outlive the call.
    shift_man(from, to);
}

void take_back_move() {
    if (take_back_hook) take_back_hook();
    undo_sp -= static_cast<int>(sizeof(UndoRecord));
    UndoRecord r;
    __builtin_memcpy(&r, undo_stack + undo_sp, sizeof r);
    __builtin_memcpy(board + TAIL_START, r.tail, 4);
    if (r.kind & EXTRA) {
        board[r.extra_squares[1]] = r.extra_values[1];
        board[r.extra_squares[0]] = r.extra_values[0];
    }
    board[r.to] = r.victim;
    board[r.from] = r.man;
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
