// Shared helpers of the in-process tests: a fixture that starts every test from the
// program's fresh state, square and move names, generated and legal move lists, and the
// comparison of two snapshots of the game (beside it here: the snapshot, the capture of the
// output and the reset).
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "tests/support/capture.h"
#include "tests/support/game_state.h"
#include "tests/support/program_state.h"

// Suite names end in the edition (Attacks16, Attacks17): both programs run the same tests,
// and ctest must tell them apart. A file names its suite once: #define Attacks
// EDITION_SUITE(Attacks); the macro does not expand itself again inside its own expansion.
#define ZARN_PASTE(a, b) a##b
#define ZARN_PASTE_EXPANDED(a, b) ZARN_PASTE(a, b)
#define EDITION_SUITE(name) ZARN_PASTE_EXPANDED(name, ZARN_EDITION)

namespace zarn_test {

inline zarn::Square sq(const std::string& name) {
    return zarn::make_square(name[0] - 'a', name[1] - '1');
}

inline std::string square_name(zarn::Square s) {
    return {static_cast<char>('a' + zarn::file_of(s)), static_cast<char>('1' + zarn::rank_of(s))};
}

// A special move from the seventh to the eighth rank (or the second to the first) is a
// promotion; castling and double steps never make that pair of ranks.
inline bool is_promotion(zarn::Move m) {
    int from = zarn::rank_of(zarn::from_square(m)), to = zarn::rank_of(zarn::to_square(m));
    return zarn::is_special(m) && ((from == 6 && to == 7) || (from == 1 && to == 0));
}

// Coordinate name with a lower-case promotion letter: e2e4, e7e8q.
inline std::string move_name(zarn::Move m) {
    std::string s = square_name(zarn::from_square(m)) + square_name(zarn::to_square(m));
    if (is_promotion(m)) s += "qrbn"[zarn::promotion_code(m)];
    return s;
}

// The pseudo-legal moves of the current position; move_sp is left as it was.
inline std::vector<zarn::MoveEntry> generated(uint16_t min_prescore = zarn::ALL_MOVES) {
    int mark = zarn::move_sp;
    zarn::compute_attacks();
    zarn::generate_moves(min_prescore);
    std::vector<zarn::MoveEntry> list(zarn::move_stack + mark, zarn::move_stack + zarn::move_sp);
    zarn::move_sp = mark;
    return list;
}

inline std::vector<std::string> names(const std::vector<zarn::MoveEntry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(move_name(e.move));
    return out;
}

inline std::vector<zarn::Move> legal_moves() {
    std::vector<zarn::Move> out;
    for (const auto& e : generated())
        if (zarn::is_legal(e.move)) out.push_back(e.move);
    return out;
}

// The generated move with this coordinate name (flags included), or -1.
inline zarn::Move find_move(const std::string& name) {
    for (const auto& e : generated())
        if (move_name(e.move) == name) return e.move;
    return -1;
}

inline void expect_same(const GameState& a, const GameState& b) {
    EXPECT_EQ(a.board, b.board);
    EXPECT_EQ(a.ply, b.ply);
    EXPECT_EQ(a.undo_sp, b.undo_sp);
    EXPECT_EQ(a.move_sp, b.move_sp);
    EXPECT_EQ(a.undo, b.undo);
    EXPECT_EQ(a.keys, b.keys);
}

class ZarnTest : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_program_state();
        zarn::xboard_mode = 1;  // zarn16 would print a board at every set-up
    }

    static bool set_up(const std::string& fen) {
        bool ok = false;
        std::string out = output_of([&] { ok = zarn::set_up_position(fen.c_str()); });
        EXPECT_TRUE(ok) << fen << "\n" << out;
        return ok;
    }
    // Makes a move given by its coordinate name, failing the test when it is not generated.
    static zarn::Move play(const std::string& name) {
        zarn::Move m = find_move(name);
        EXPECT_NE(m, -1) << name << " is not generated";
        if (m != -1) zarn::make_move(m);
        return m;
    }
};

}  // namespace zarn_test
