// A snapshot of the game (the position and the record behind it) for tests and fuzz
// harnesses that check what a command, a move or a printer left as it was, and the check
// that a whole game record takes back to where it started.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"

// The checks walk whole games after every command; tracing their comparisons for the fuzzer
// would cost more than the commands themselves and tells it nothing.
#if defined(__clang__)
#define ZARN_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define ZARN_UNTRACED
#endif

namespace zarn_test {

// Everything a move or a set-up may change.
struct GameState {
    std::array<uint8_t, zarn::BOARD_SIZE> board;
    int ply, undo_sp, move_sp;
    std::vector<uint8_t> undo;    // undo_stack[0..undo_sp)
    std::vector<zarn::Key> keys;  // hash_stack[0..ply]

    bool operator==(const GameState&) const = default;
    // The same position, with the same key recorded for it; the records behind may differ.
    bool same_position(const GameState& o) const {
        return board == o.board && ply == o.ply && !keys.empty() && !o.keys.empty() &&
               keys.back() == o.keys.back();
    }
};

inline GameState snapshot() {
    GameState g;
    std::memcpy(g.board.data(), zarn::board, zarn::BOARD_SIZE);
    g.ply = zarn::ply;
    g.undo_sp = zarn::undo_sp;
    g.move_sp = zarn::move_sp;
    g.undo.assign(zarn::undo_stack, zarn::undo_stack + zarn::undo_sp);
    g.keys.assign(zarn::hash_stack, zarn::hash_stack + zarn::ply + 1);
    return g;
}

// The position in words, for a failure message.
inline std::string describe(const GameState& g) {
    std::string s = "ply " + std::to_string(g.ply) + " board";
    for (uint8_t b : g.board) s += ' ' + std::to_string(b);
    return s;
}

// The key of the board as it stands, with the side bit of the given ply; built square by
// square, apart from the program's own way of computing it.
ZARN_UNTRACED inline zarn::Key key_of_board(int at_ply) {
    zarn::Key key = 0;
    for (zarn::Square s = 0; s < 64; s++)
        if (zarn::board[s] != zarn::EMPTY) key ^= zarn::zobrist[zarn::board[s] - 1][s];
    return key ^ static_cast<zarn::Key>((at_ply & 1) == 0);
}

// Takes back every move of the game record and returns where it started; the game is left
// as it was. On the way, every position from ply `keys_from` on must have its own key in
// hash_stack, as repetition detection expects, and the stacks must stay in their bounds.
// Empty `error` means sound.
ZARN_UNTRACED inline GameState take_back_all(std::string& error, int keys_from = 0) {
    using namespace zarn;
    error.clear();
    if (move_sp != 0) error = "move stack not empty between commands: " + std::to_string(move_sp);
    if (ply < 0 || ply >= HASH_STACK_SIZE) error = "ply out of range: " + std::to_string(ply);
    if (undo_sp < 0 || undo_sp > UNDO_STACK_SIZE)
        error = "undo stack out of range: " + std::to_string(undo_sp);
    if (!error.empty()) return {};

    uint8_t saved_board[BOARD_SIZE];
    std::memcpy(saved_board, board, sizeof board);
    const int saved_ply = ply, saved_undo = undo_sp;
    for (;;) {
        if (ply >= keys_from && hash_stack[ply] != key_of_board(ply)) {
            error = "wrong key recorded at ply " + std::to_string(ply) + " of " +
                    std::to_string(saved_ply);
            break;
        }
        if (undo_sp == 0) break;
        if (undo_sp % LONGEST_UNDO_RECORD != 0 || ply == 0) {
            error =
                "undo record cut short or more records than plies at ply " + std::to_string(ply);
            break;
        }
        take_back_move();
        if (undo_sp < 0) {
            error = "undo stack ran below its start";
            break;
        }
    }
    GameState start = snapshot();
    std::memcpy(board, saved_board, sizeof board);
    ply = saved_ply;
    undo_sp = saved_undo;
    return start;
}

}  // namespace zarn_test
