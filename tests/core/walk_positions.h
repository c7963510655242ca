// The positions that the walks over whole perft trees start from: castling, en passant,
// promotions, checks of every kind and set-ups that no game reaches, with either side to move.
#pragma once
#include <ostream>

#include "tests/support/fixture.h"

namespace zarn_test {

struct WalkCase {
    const char* name;
    const char* fen;
    int depth;
};

inline const WalkCase walk_cases[] = {
    {"Initial", zarn::INITIAL_FEN, 4},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3},
    {"RookEndgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4},
    {"Promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
    {"ChecksAndPins", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
    {"EnPassant", "4k3/8/8/2PpP3/8/8/8/4K3 w - d6", 4},
    // Set-up only: pawns on their last ranks, which attack and move nowhere.
    {"LastRankPawns", "P3K3/8/8/3q4/8/k7/8/4Q2p w - -", 3},
    {"BlackPromotes", "4k3/8/8/8/8/8/1p4p1/R3K2R b KQ -", 4},
    // Checks by every kind of man, a double check, and en passant out of a pawn's check.
    {"SliderCheck", "r3k2r/8/8/8/7q/8/8/R3K2R w KQkq -", 3},
    {"KnightCheck", "4k3/8/8/8/8/5n2/3B4/R3K2R w KQ -", 4},
    {"DoubleCheck", "4k3/8/8/8/1b6/8/2n5/R3K2R w KQ -", 4},
    {"PawnCheckEnPassant", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3", 4},
};

inline void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

}  // namespace zarn_test
