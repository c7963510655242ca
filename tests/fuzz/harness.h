// What the fuzz targets and the long-game tests share beyond tests/support: the files a
// target makes, and the consistency check of a game. A check that fails says what is wrong; a fuzz
// target then aborts, so the fuzzer keeps the input as a crash.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"
#include "tests/support/capture.h"
#include "tests/support/game_state.h"
#include "tests/support/program_state.h"

// The checks walk whole games after every command; tracing their comparisons for the fuzzer
// would cost more than the commands themselves and tells it nothing.
#if defined(__clang__)
#define ZARN_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define ZARN_UNTRACED
#endif

namespace zarn_fuzz {

// Files and folders a target makes for the program to read, removed when the run ends.
inline void remove_at_exit(const std::string& path) {
    static std::vector<std::string> paths;
    if (paths.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& p : paths) std::filesystem::remove_all(p, ignored);
        });
    paths.push_back(path);
}

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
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
ZARN_UNTRACED inline zarn_test::GameState take_back_all(std::string& error, int keys_from = 0) {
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
    const Key saved_hash = hash;
    for (;;) {
        if (ply >= keys_from && hash_stack[ply] != key_of_board(ply)) {
            error = "wrong key recorded at ply " + std::to_string(ply) + " of " +
                    std::to_string(saved_ply);
            break;
        }
        if (undo_sp == 0) break;
        if (undo_stack[undo_sp - 1] == UNDO_MARKER || ply == 0) {
            error = "undo record empty or more records than plies at ply " + std::to_string(ply);
            break;
        }
        take_back_move();
        if (undo_sp < 0) {
            error = "undo stack ran below its start";
            break;
        }
    }
    zarn_test::GameState start = zarn_test::snapshot();
    std::memcpy(board, saved_board, sizeof board);
    ply = saved_ply;
    undo_sp = saved_undo;
    hash = saved_hash;
    return start;
}

}  // namespace zarn_fuzz
