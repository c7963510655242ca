// A reference count of the attacks, made the plain way: from each man on the board, step by
// step over files and ranks, one count per side and square. The consistency checks compare
// the counts that the attack records keep with it.
#pragma once
#include <array>

#include "core/attacks.h"
#include "core/position.h"

namespace zarn_test {

struct ReferenceCounts {
    std::array<int, 64> white{}, black{};
};

inline ReferenceCounts reference_attack_counts() {
    using namespace zarn;
    struct Step {
        int file, rank;
    };
    static constexpr Step king[] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                    {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    static constexpr Step knight[] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                      {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    ReferenceCounts counts;
    for (Square s = 0; s < 64; s++) {
        const Piece p = board[s];
        if (p == EMPTY) continue;
        std::array<int, 64>& side = is_white_piece(p) ? counts.white : counts.black;
        const int kind = is_white_piece(p) ? p : p - COLOUR_OFFSET;
        // One step from s; false when it leaves the board.
        auto count = [&](int file, int rank) {
            if (file < 0 || file > 7 || rank < 0 || rank > 7) return false;
            side[make_square(file, rank)]++;
            return true;
        };
        const int f = file_of(s), r = rank_of(s);
        // A slider's rays run to the edge or to the first man, whose square they count.
        auto slide = [&](const Step& d) {
            for (int file = f + d.file, rank = r + d.rank; count(file, rank);
                 file += d.file, rank += d.rank)
                if (board[make_square(file, rank)] != EMPTY) break;
        };
        switch (kind) {
            case W_KING:
                for (const Step& d : king) count(f + d.file, r + d.rank);
                break;
            case W_KNIGHT:
                for (const Step& d : knight) count(f + d.file, r + d.rank);
                break;
            case W_PAWN: {
                const int ahead = is_white_piece(p) ? r + 1 : r - 1;
                count(f - 1, ahead);
                count(f + 1, ahead);
                break;
            }
            case W_QUEEN:
                for (const Step& d : king) slide(d);
                break;
            case W_ROOK:
                for (int i = 0; i < 8; i += 2) slide(king[i]);
                break;
            case W_BISHOP:
                for (int i = 1; i < 8; i += 2) slide(king[i]);
                break;
            default: break;
        }
    }
    return counts;
}

// The counts read back from the records are the reference counts, and a square is among
// attacked_squares exactly when it is attacked.
inline bool records_match_reference() {
    using namespace zarn;
    const ReferenceCounts reference = reference_attack_counts();
    const uint64_t white_squares = attacked_squares(*white);
    const uint64_t black_squares = attacked_squares(*black);
    for (Square s = 0; s < 64; s++) {
        if (attack_count(*white, s) != reference.white[s] ||
            attack_count(*black, s) != reference.black[s])
            return false;
        if ((white_squares >> s & 1) != (reference.white[s] > 0) ||
            (black_squares >> s & 1) != (reference.black[s] > 0))
            return false;
    }
    return true;
}

}  // namespace zarn_test
