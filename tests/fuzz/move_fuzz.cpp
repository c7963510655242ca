// Move parsing on arbitrary text, in positions reached from the initial position: the first
// byte says how many plies to play, and one byte per ply picks a move. The rest of the input
// is the text. The parser must leave the position and the move stack as they were,
// count no more characters than the text has, and name only legal moves; a move it names
// must print in both notations to texts that read back as that move.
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

std::vector<Move> legal_moves() {
    compute_attacks();
    generate_moves(ALL_MOVES);
    std::vector<Move> moves;
    for (int i = 0; i < move_sp; i++) moves.push_back(move_stack[i].move);
    move_sp = 0;
    std::vector<Move> legal;
    for (Move m : moves)
        if (is_legal(m)) legal.push_back(m);
    return legal;
}

// Plays up to data[0] moves, each the first legal one from the generated move that its byte
// picks (a legality test for every move would cost most of the run); returns the bytes used.
size_t reach_position(const uint8_t* data, size_t size) {
    set_up_position(INITIAL_FEN);
    if (size == 0) return 0;
    size_t used = 1;
    for (int i = 0; i < data[0] && used < size; i++) {
        compute_attacks();
        generate_moves(ALL_MOVES);
        const int count = move_sp;
        move_sp = 0;
        Move chosen = NO_MOVE;
        for (int k = 0; k < count && chosen == NO_MOVE; k++) {
            Move m = move_stack[(data[used] + k) % count].move;
            if (is_legal(m)) chosen = m;
        }
        used++;
        if (chosen == NO_MOVE) break;
        make_move(chosen);
        refresh_position_key();
    }
    return used;
}

std::string printed(void (*printer)(Move), Move m) {
    zarn_test::CapturedOutput out;
    printer(m);
    return out.text();
}

Move parse_quietly(const std::string& text, int* used) {
    zarn_test::CapturedOutput out;  // an ambiguous text is reported
    return parse_move(text.c_str(), used);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn_test::discard_output();
    zarn_test::reset_program_state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xboard_mode = 0;  // an ambiguous text also shows the board
    const size_t skip = reach_position(data, size);
    const std::string text(reinterpret_cast<const char*>(data + skip), size - skip);
    const std::string line = text.c_str();  // what a line buffer holds
    const zarn_test::GameState before = zarn_test::snapshot();
    const int undo_before = undo_sp;

    int used = -1;
    const Move m = parse_move(line.c_str(), &used);
    if (!zarn_test::snapshot().same_position(before) || undo_sp != undo_before || move_sp != 0)
        fail("parsing changed the game: " + line);
    if (used < 0 || static_cast<size_t>(used) > line.size())
        fail("characters read out of range: " + std::to_string(used) + " of " + line);
    if (m == NO_MOVE) return 0;

    const std::vector<Move> legal = legal_moves();
    bool is_one = false;
    for (Move l : legal) is_one |= l == m;
    if (!is_one) fail("parsed a move that is not legal: " + line);

    // Both printed forms read back as the same move, and reading them counts every character.
    for (auto printer : {print_move_coordinate, print_move_algebraic}) {
        const std::string form = printed(printer, m);
        int form_used = -1;
        const Move back = parse_quietly(form, &form_used);
        if (back != m || form_used != static_cast<int>(form.size()))
            fail("printed move '" + form + "' does not read back, from text " + line);
    }
    if (!zarn_test::snapshot().same_position(before)) fail("printing changed the game");
    return 0;
}
