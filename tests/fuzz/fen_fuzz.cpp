// Position set-up on arbitrary text. A text the set-up refuses must leave the game exactly as
// it was; a text it takes must give a sound position with a fresh history, whose every
// pseudo-legal move makes and takes back cleanly and whose legal moves print and list
// without touching the position or the game counters.
#include <cstdint>
#include <string>
#include <vector>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "tests/fuzz/harness.h"

using namespace zarn;
using zarn_fuzz::fail;

namespace {

// The game the set-up replaces: a few moves into a game, so the refusal has history to keep.
void play_some_moves() {
    set_up_position(INITIAL_FEN);
    for (const char* text : {"e4", "c5", "Nf3"}) {
        int used;
        make_move(parse_move(text, &used));
        refresh_position_key();
    }
}

void check_position(const std::string& text) {
    for (Square s = 0; s < 64; s++)
        if (board[s] > B_PAWN) fail("no such piece on a square after " + text);
    if (board[CASTLE_FLAGS] > 15) fail("castling flags beyond KQkq after " + text);
    if (ply != 0 && ply != 1) fail("set-up ply not 0 or 1 after " + text);
    if (board[LAST_IRREVERSIBLE] != ply) fail("last irreversible ply not the set-up ply");
    if (undo_sp != 0 || move_sp != 0) fail("set-up left a history: " + text);
    if (hash_stack[ply] != zarn_test::key_of_board(ply)) fail("set-up key wrong: " + text);
    // A chess position: one king each, the side not to move not in check, and only the
    // castling rights whose king and rook stand on their first squares, and an en-passant
    // square only behind the pawn that stepped twice.
    int kings[2] = {0, 0};
    for (Square s = 0; s < 64; s++) {
        kings[0] += board[s] == W_KING;
        kings[1] += board[s] == B_KING;
    }
    if (kings[0] != 1 || kings[1] != 1) fail("set-up took a side without one king: " + text);
    compute_attacks();
    if (mover_in_check()) fail("set-up took the side not to move in check: " + text);
    const uint8_t rights = board[CASTLE_FLAGS];
    if (((rights & 3) && board[E1] != W_KING) || ((rights & 12) && board[E8] != B_KING) ||
        ((rights & 1) && board[H1] != W_ROOK) || ((rights & 2) && board[A1] != W_ROOK) ||
        ((rights & 4) && board[H8] != B_ROOK) || ((rights & 8) && board[A8] != B_ROOK))
        fail("set-up kept a castling right without its king or rook: " + text);
    const Square ep = board[EP_SQUARE];
    const int back = ply & 1 ? -1 : 1;  // towards the pawn's first square
    if (ep != 0 && (board[ep] != (ply & 1 ? W_PAWN : B_PAWN) || board[ep + back] != EMPTY ||
                    board[ep + 2 * back] != EMPTY || rank_of(ep) != (ply & 1 ? 3 : 4)))
        fail("set-up kept an en-passant square without the pawn that stepped twice: " + text);
}

// Every generated move makes and takes back to the same bytes; every legal one prints in
// both notations and leaves the position as it was.
void check_moves(const std::string& text) {
    const zarn_test::GameState before = zarn_test::snapshot();
    fiftymoverule = moveswithoutcapture = 10;
    compute_attacks();
    generate_moves(ALL_MOVES);
    std::vector<Move> moves;
    for (int i = 0; i < move_sp; i++) moves.push_back(move_stack[i].move);
    move_sp = 0;
    for (Move m : moves) {
        make_move(m);
        compute_attacks();
        bool legal = !mover_in_check();
        take_back_move();
        if (!(zarn_test::snapshot() == before)) fail("make and take back differ after " + text);
        if (!legal) continue;
        print_move_coordinate(m);
        print_move_algebraic(m);
        if (!(zarn_test::snapshot() == before)) fail("printing a move changed the game: " + text);
    }
    cmd_list_moves("ls");
    print_board();
    if (!(zarn_test::snapshot() == before)) fail("listing changed the game: " + text);
    if (fiftymoverule != 10 || moveswithoutcapture != 10)
        fail("printing or listing moves changed the game counters: " + text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn_test::discard_output();
    zarn_test::reset_program_state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The program sees a line as a C string: a zero byte ends it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    xboard_mode = size % 2;  // zarn16 shows a taken position only at the console
    play_some_moves();
    const zarn_test::GameState before = zarn_test::snapshot();
    if (!set_up_position(text.c_str())) {
        if (!(zarn_test::snapshot() == before)) fail("a refused set-up changed the game: " + text);
        return 0;
    }
    check_position(text);
    check_moves(text);
    return 0;
}
