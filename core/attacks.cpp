// Attack counting: one pass over the board with table-driven steps, and the updates that keep
// the counts right while make_move changes the board one square at a time.
#include "core/attacks.h"

#include <cstring>

#include "core/rays.h"

namespace zarn {

SideRecords record_stack[RECORD_DEPTH];
unsigned record_depth;
SideRecord* white = &record_stack[0].white;
SideRecord* black = &record_stack[0].black;
SideRecord* friend_ = white;
SideRecord* enemy = black;
Key attacks_key;
int32_t piece_square[12][64];
int32_t piece_square_sum;

namespace {

SideRecord& side_of(Piece p) { return p <= W_PAWN ? *white : *black; }

// For each direction k, the squares with no step that way: where its rays end.
struct RayEnds {
    uint64_t v[8];
};
constexpr RayEnds make_ray_ends() {
    RayEnds e{};
    for (int k = 0; k < 8; k++)
        for (int s = 0; s < 64; s++)
            if (!(king_dirs[s] & (1 << k))) e.v[k] |= 1ull << s;
    return e;
}
constexpr RayEnds ray_ends = make_ray_ends();

// Adds delta along the ray from s in direction k up to and including the first man. The walk
// steps square by square and stops on a man or at the edge, both told by one bitboard.
inline void count_reach(SideRecord& side, Square s, int k, uint64_t occupied, int delta) {
    const uint64_t ends = ray_ends.v[k];
    if (ends >> s & 1) return;
    const uint64_t stops = occupied | ends;
    const int step = king_step[1 << k];
    for (Square t = s + step;; t += step) {
        side.attack[t] = static_cast<uint8_t>(side.attack[t] + delta);
        if (stops >> t & 1) break;
    }
}

// count_reach in the directions first, first + stride, ... below 8. Unrolled, so that each
// ray's step and edge are constants.
template <int first, int stride>
[[gnu::always_inline]] inline void count_slider_rays(SideRecord& side, Square s, uint64_t occupied,
                                                     int delta) {
#pragma GCC unroll 8
    for (int k = first; k < 8; k += stride) count_reach(side, s, k, occupied, delta);
}

inline void count_steps(SideRecord& side, Square s, const Targets& targets, int delta) {
    for (int i = 0, n = targets.count[s]; i < n; i++)
        side.attack[targets.square[s][i]] =
            static_cast<uint8_t>(side.attack[targets.square[s][i]] + delta);
}

// Adds man p on s to its side's records (delta 1) or takes it away (-1): delta on every
// square it attacks, its rays stopping at the men of `occupied` (whether s is among them
// makes no difference); its square among the side's men (and kings, rooks, sliders), the
// king's square, the pawn count of its file; its part of the key and of piece_square_sum.
// One switch on the man serves both halves, and both the updates and the count from scratch.
[[gnu::always_inline]] inline void count_man(Square s, Piece p, int delta, uint64_t occupied) {
    SideRecord& side = side_of(p);
    const uint64_t bit = 1ull << s;
    int file = file_of(s), rank = rank_of(s);
    side.men ^= bit;
    switch (p) {
        case W_QUEEN:
        case B_QUEEN:
            side.straight ^= bit;
            side.diagonal ^= bit;
            count_slider_rays<0, 1>(side, s, occupied, delta);  // all eight
            break;
        case W_ROOK:
        case B_ROOK:
            side.rooks ^= bit;
            side.straight ^= bit;
            count_slider_rays<0, 2>(side, s, occupied, delta);  // N, E, S, W
            break;
        case W_BISHOP:
        case B_BISHOP:
            side.diagonal ^= bit;
            count_slider_rays<1, 2>(side, s, occupied, delta);  // NE, SE, SW, NW
            break;
        case W_KING:
        case B_KING:
            side.kings ^= bit;
            side.king = side.kings ? 63 - __builtin_clzll(side.kings) : 0;
            count_steps(side, s, king_targets, delta);
            break;
        case W_KNIGHT:
        case B_KNIGHT: count_steps(side, s, knight_targets, delta); break;
        case W_PAWN:
            side.pawns[file + 1] = static_cast<uint8_t>(side.pawns[file + 1] + delta);
            if (rank == 7) break;  // only a set-up puts a pawn here; it attacks nothing
            if (file != 7) side.attack[s + 9] = static_cast<uint8_t>(side.attack[s + 9] + delta);
            if (file != 0) side.attack[s - 7] = static_cast<uint8_t>(side.attack[s - 7] + delta);
            break;
        case B_PAWN:
            side.pawns[file + 1] = static_cast<uint8_t>(side.pawns[file + 1] + delta);
            if (rank == 0) break;
            if (file != 7) side.attack[s + 7] = static_cast<uint8_t>(side.attack[s + 7] + delta);
            if (file != 0) side.attack[s - 9] = static_cast<uint8_t>(side.attack[s - 9] + delta);
            break;
        default: break;
    }
    attacks_key ^= zobrist[p - 1][s];
    piece_square_sum += delta * piece_square[p - 1][s];
}

// The sliders whose rays cross the empty square s: after s has emptied they reach on past it
// (delta 1), after it has filled they stop there (-1). Each line through s that holds a man
// sliding along it is looked at from both ends; the first man at either end is such a slider
// or stops the rays of those behind it.
[[gnu::always_inline]] inline void count_rays_over(Square s, int delta) {
    if (white->attack[s] == 0 && black->attack[s] == 0) return;  // no ray reaches s at all
    const uint64_t occupied = white->men | black->men;
    const uint64_t straight = white->straight | black->straight;
    const uint64_t diagonal = white->diagonal | black->diagonal;
    // A square with no slider on its lines needs no look along them.
    if (((cross_masks.straight[s] & straight) | (cross_masks.diagonal[s] & diagonal)) == 0) return;
#pragma GCC unroll 4
    // Unrolled: each line's masks and direction are then constants.
    for (int k = 0; k < 4; k++) {  // N-S, NE-SW, E-W, SE-NW
        const uint64_t sliders = line_masks.v[s][k] & (k & 1 ? diagonal : straight);
        if (sliders == 0) continue;
        int reach;
        Square up = first_man(s, k, occupied, &reach);
        Square down = first_man(s, k + 4, occupied, &reach);
        if (down >= 0 && (sliders >> down & 1))
            count_reach(side_of(board[down]), s, k, occupied, delta);
        if (up >= 0 && (sliders >> up & 1))
            count_reach(side_of(board[up]), s, k + 4, occupied, delta);
    }
}

}  // namespace

// The man's own rays start beside s and the rays over s end before it, so count_man and
// count_rays_over do not see each other's work and may come in either order.
void lift_man(Square s) {
    Piece p = board[s];
    if (p == EMPTY) return;
    count_man(s, p, -1, white->men | black->men);
    board[s] = EMPTY;
    count_rays_over(s, +1);
}

void put_man(Square s, Piece p) {
    if (p == EMPTY) return;
    board[s] = p;
    count_man(s, p, +1, white->men | black->men);
    count_rays_over(s, -1);
}

void replace_man(Square s, Piece p) {
    Piece old = board[s];
    if (old == EMPTY || p == EMPTY) {  // only for values that no generator makes
        lift_man(s);
        put_man(s, p);
        return;
    }
    count_man(s, old, -1, white->men | black->men);
    board[s] = p;
    count_man(s, p, +1, white->men | black->men);
}

void shift_man(Square from, Square to) {
    const Piece man = board[from], victim = board[to];
    if (man == EMPTY) {  // only for values that no generator makes: what stood on `to` goes
        lift_man(to);
        return;
    }
    count_man(from, man, -1, white->men | black->men);
    board[from] = EMPTY;
    count_rays_over(from, +1);
    if (victim != EMPTY) count_man(to, victim, -1, white->men | black->men);
    board[to] = man;
    count_man(to, man, +1, white->men | black->men);
    if (victim == EMPTY) count_rays_over(to, -1);
}

// GCC 12 follows the walk over the board into count_reach and warns of rays running off the
// records, which the rays' ends rule out; the updates inline the same walk without it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// The count from scratch, man by man with the same count_man that the updates use, but with
// every ray stopping at the men of the whole board: the every-node consistency tests compare
// the records that the updates keep against it.
void compute_attacks() {
    set_sides();
    std::memset(white, 0, sizeof *white);
    std::memset(black, 0, sizeof *black);
    attacks_key = 0;
    piece_square_sum = 0;
    uint64_t occupied = 0;
    for_each_piece([&occupied](Square s, Piece) { occupied |= 1ull << s; });
    for_each_piece([occupied](Square s, Piece p) { count_man(s, p, +1, occupied); });
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void recount_piece_square_sum() {
    int32_t sum = 0;
    for_each_piece([&sum](Square s, Piece p) { sum += piece_square[p - 1][s]; });
    piece_square_sum = sum;
}

}  // namespace zarn

namespace zarn {

namespace {

bool same_record(const SideRecord& a, const SideRecord& b) {
    return std::memcmp(a.attack, b.attack, sizeof a.attack) == 0 && a.king == b.king &&
           std::memcmp(a.pawns, b.pawns, sizeof a.pawns) == 0 && a.men == b.men &&
           a.kings == b.kings && a.rooks == b.rooks && a.straight == b.straight &&
           a.diagonal == b.diagonal;
}

}  // namespace

bool records_match_board() {
    const SideRecord kept_white = *white, kept_black = *black;
    const Key kept_key = attacks_key;
    const int32_t kept_sum = piece_square_sum;
    const SideRecord* kept_friend = friend_;
    compute_attacks();
    return same_record(kept_white, *white) && same_record(kept_black, *black) &&
           kept_key == attacks_key && kept_sum == piece_square_sum && kept_friend == friend_;
}

}  // namespace zarn
