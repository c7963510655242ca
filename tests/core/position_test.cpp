// Position keys, the pseudo-random generator and the geometry tables.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <set>

#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define Position EDITION_SUITE(Position)
class Position : public ZarnTest {};

TEST_F(Position, KeyIsTheXorOfPieceKeysWithTheSideBit) {
    ASSERT_TRUE(set_up("4k3/8/8/8/8/8/8/4K3 w - -"));
    // The key table is indexed by piece code minus one, so an empty square has no row in it and
    // adds nothing to the key.
    Key pieces = zobrist[W_KING - 1][E1] ^ zobrist[B_KING - 1][E8];
    EXPECT_EQ(hash_stack[0], pieces ^ 1);
    ASSERT_TRUE(set_up("4k3/8/8/8/8/8/8/4K3 b - -"));
    // With Black to move the set-up starts at ply 1, so the key lands in slot 1 and lacks the side
    // bit.
    EXPECT_EQ(hash_stack[1], pieces);

    // refresh_position_key follows the board, wherever the men came from.
    board[E1] = EMPTY;
    board[sq("d2")] = W_QUEEN;
    // An even ply means White to move: the key goes to slot 6 and has bit 0 set.
    ply = 6;
    refresh_position_key();
    EXPECT_EQ(hash_stack[6], zobrist[B_KING - 1][E8] ^ zobrist[W_QUEEN - 1][sq("d2")] ^ 1);
}

TEST_F(Position, SideToMoveChangesOnlyBitZeroAndStateBytesNothing) {
    const char* placement = "r3k2r/pp3ppp/8/3pP3/8/8/PP3PPP/R3K2R";
    auto key_of = [](const std::string& fen) {
        // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion needs a function
        // returning void and this lambda returns the key.
        EXPECT_TRUE(zarn::set_up_position(fen.c_str())) << fen;
        return hash_stack[ply];
    };
    std::string p = placement;
    Key white_key = key_of(p + " w KQkq -");
    EXPECT_EQ(white_key ^ key_of(p + " b KQkq -"), 1u);
    EXPECT_EQ(white_key, key_of(p + " w - -"));
    // Castling rights and the en-passant square take no part in the key, so positions that differ
    // only in these share one.
    EXPECT_EQ(white_key, key_of(p + " w Kq d6"));
    // The counter-check: White's pawn on e4 instead of e5 must change the key.
    EXPECT_NE(white_key, key_of("r3k2r/pp3ppp/8/3p4/4P3/8/PP3PPP/R3K2R w KQkq -"));
}

TEST_F(Position, KeysAreDistinctAndUseTheKeyWidth) {
    EXPECT_EQ(sizeof(Key), is_zarn16 ? 4u : 8u);
    std::set<Key> seen;
    Key all_bits = 0;
    for (const auto& piece_keys : zobrist)
        for (Key k : piece_keys) {
            seen.insert(k);
            all_bits |= k;
        }
    // A set drops duplicates, so two equal keys anywhere among the 12 pieces on 64 squares would
    // make it smaller.
    EXPECT_EQ(seen.size(), 12u * 64u);
    EXPECT_EQ(all_bits, static_cast<Key>(~Key{0}));  // every bit of the width is used
}

TEST_F(Position, ResetStacksEmptiesTheStacksAndStoresTheKey) {
    ASSERT_TRUE(set_up(INITIAL_FEN));
    play("e2e4");
    // Spoils the move stack pointer and the stored key, so that the checks below pass only if the
    // reset really rewrites them.
    move_sp = 17;
    hash_stack[1] = 0;
    reset_stacks();
    EXPECT_EQ(move_sp, 0);
    EXPECT_EQ(undo_sp, 0);
    EXPECT_EQ(ply, 1);
    // Black to move: no side bit
    EXPECT_EQ(hash_stack[1], key_of_board(1));
    EXPECT_NE(hash_stack[1], 0u);
}

TEST_F(Position, ParkMillerSequence) {
    // The seed is global, so it is put back at the end for whatever runs next.
    int32_t saved = rnd_seed;
    rnd_seed = 1;
    EXPECT_EQ(rnd_next(), 16807);
    // 16807 squared is still below 2^31 - 1; the modulus first matters in the third value.
    EXPECT_EQ(rnd_next(), 282475249);
    EXPECT_EQ(rnd_seed, 282475249);
    // 16807^3 mod (2^31 - 1), and the minimal standard's published 10000th value from seed 1.
    EXPECT_EQ(rnd_next(), 1622650073);
    rnd_seed = 1;
    int32_t v = 0;
    for (int i = 0; i < 10000; i++) v = rnd_next();
    EXPECT_EQ(v, 1043618065);
    rnd_seed = saved;
}

// King distance: 1 for any neighbour, diagonals included, while a step that wraps round from the
// h-file to the a-file gives 7.
int chebyshev(Square a, Square b) {
    return std::max(std::abs(file_of(a) - file_of(b)), std::abs(rank_of(a) - rank_of(b)));
}

TEST_F(Position, DirectionTables) {
    // One bit per direction: 6 is two jumps from the corner, the 7 below three king steps, and 255
    // all eight.
    EXPECT_EQ(knight_dirs[A1], 6);
    EXPECT_EQ(king_dirs[A1], 7);
    EXPECT_EQ(king_dirs[sq("d4")], 255);
    for (Square s = 0; s < 64; s++) {
        bool file_edge = file_of(s) == 0 || file_of(s) == 7;
        bool rank_edge = rank_of(s) == 0 || rank_of(s) == 7;
        int neighbours = file_edge && rank_edge ? 3 : file_edge || rank_edge ? 5 : 8;
        EXPECT_EQ(std::popcount(static_cast<unsigned>(king_dirs[s])), neighbours) << s;
        for (int k = 0; k < 8; k++) {
            // The step tables are indexed by the direction's bit, not its number. The target may
            // lie off the board, so it is judged only if the bit is set.
            Square t = s + king_step[1 << k];
            if (king_dirs[s] & (1 << k)) {
                EXPECT_TRUE(t >= 0 && t < 64 && chebyshev(s, t) == 1) << s << " " << k;
            }
            t = s + knight_jump[1 << k];
            if (knight_dirs[s] & (1 << k)) {
                // Fatal, so that the file and rank of a square off the board are never taken.
                ASSERT_TRUE(t >= 0 && t < 64) << s << " " << k;
                int df = std::abs(file_of(s) - file_of(t)), dr = std::abs(rank_of(s) - rank_of(t));
                EXPECT_TRUE((df == 1 && dr == 2) || (df == 2 && dr == 1)) << s << " " << k;
            }
        }
        // Every knight jump that stays on the board has its bit.
        int jumps = 0;
        for (Square t = 0; t < 64; t++) {
            int df = std::abs(file_of(s) - file_of(t)), dr = std::abs(rank_of(s) - rank_of(t));
            jumps += (df == 1 && dr == 2) || (df == 2 && dr == 1);
        }
        EXPECT_EQ(std::popcount(static_cast<unsigned>(knight_dirs[s])), jumps) << s;
    }
    // Opposite directions step back.
    for (int k = 0; k < 4; k++) EXPECT_EQ(king_step[1 << k], -king_step[1 << (k + 4)]);
}

}  // namespace
}  // namespace zarn_test
