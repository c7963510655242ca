// A snapshot of the game: the position and the record behind it, for tests and fuzz
// harnesses that check what a command, a move or a printer left as it was.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"

namespace zarn_test {

// Everything a move or a set-up may change.
struct GameState {
    std::array<uint8_t, zarn::BOARD_SIZE> board;
    int ply, undo_sp, move_sp;
    std::vector<uint8_t> undo;    // undo_stack[0..undo_sp)
    zarn::Key hash;               // the placement key last computed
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
    g.hash = zarn::hash;
    g.keys.assign(zarn::hash_stack, zarn::hash_stack + zarn::ply + 1);
    return g;
}

// The position in words, for a failure message.
inline std::string describe(const GameState& g) {
    std::string s = "ply " + std::to_string(g.ply) + " board";
    for (uint8_t b : g.board) s += ' ' + std::to_string(b);
    return s;
}

}  // namespace zarn_test
