// Attack counting: the count from scratch and the updates that keep the counts right while
// make_move changes the board one square at a time, both adding and taking away whole sets
// of squares: a man's attacks from tables, the rays over a square from the sliders that see it.
#include "core/attacks.h"

#include <cstring>

#include "core/rays.h"
#include "core/sliders.h"

namespace zarn {

SideRecords record_stack[RECORD_DEPTH];
unsigned record_depth;
SideRecord* white = &record_stack[0].white;
SideRecord* black = &record_stack[0].black;
SideRecord* friend_ = white;
SideRecord* enemy = black;
int32_t piece_square[12][64];

namespace {

SideRecord& side_of(Piece p) { return p <= W_PAWN ? *white : *black; }

// One more attacker on every square of `squares` (delta 1), or one fewer (-1): a carry or
// borrow chain over the planes.
template <int delta>
[[gnu::always_inline]] inline void add_attacks(SideRecord& side, uint64_t squares) {
#pragma GCC unroll 5
    for (int i = 0; i < ATTACK_PLANES && squares != 0; i++) {
        const uint64_t plane = side.attack_planes[i];
        side.attack_planes[i] = plane ^ squares;
        squares &= delta > 0 ? plane : ~plane;
    }
}
// The same for a set that is seldom empty: the lowest plane without a test.
template <int delta>
[[gnu::always_inline]] inline void add_man_attacks(SideRecord& side, uint64_t squares) {
    const uint64_t plane = side.attack_planes[0];
    side.attack_planes[0] = plane ^ squares;
    squares &= delta > 0 ? plane : ~plane;
#pragma GCC unroll 4
    for (int i = 1; i < ATTACK_PLANES && squares != 0; i++) {
        const uint64_t next = side.attack_planes[i];
        side.attack_planes[i] = next ^ squares;
        squares &= delta > 0 ? next : ~next;
    }
}

// Each square's bit, read rather than shifted into place (a shift by a variable ties up
// the count register).
struct SquareBits {
    uint64_t v[64];
};
constexpr SquareBits make_square_bits() {
    SquareBits b{};
    for (int s = 0; s < 64; s++) b.v[s] = 1ull << s;
    return b;
}
constexpr SquareBits square_bits = make_square_bits();

// For two squares on one line, by the second and then the first, the ray from the second
// onward, away from the first: where a slider on the first reaches past the second once that
// has emptied. 0 off a common line.
struct Beyond {
    uint64_t v[64][64];
};
constexpr Beyond make_beyond() {
    Beyond b{};
    for (int from = 0; from < 64; from++)
        for (int k = 0; k < 8; k++)
            for (uint64_t on = ray_masks.v[from][k]; on; on &= on - 1)
                b.v[__builtin_ctzll(on)][from] = ray_masks.v[__builtin_ctzll(on)][k];
    return b;
}
constexpr Beyond beyond = make_beyond();

// The squares a pawn attacks, none from its last rank (only a set-up puts one there).
struct PawnMasks {
    uint64_t white[64], black[64];
};
constexpr PawnMasks make_pawn_masks() {
    PawnMasks m{};
    for (int s = 0; s < 64; s++) {
        const int file = file_of(s), rank = rank_of(s);
        if (rank != 7 && file != 7) m.white[s] |= 1ull << (s + 9);
        if (rank != 7 && file != 0) m.white[s] |= 1ull << (s - 7);
        if (rank != 0 && file != 7) m.black[s] |= 1ull << (s + 7);
        if (rank != 0 && file != 0) m.black[s] |= 1ull << (s - 9);
    }
    return m;
}
constexpr PawnMasks pawn_masks = make_pawn_masks();

// Adds man p on s to its side's records (delta 1) or takes it away (-1): its attack set, its
// rays stopping at the men of `occupied` (whether s is among them makes no difference); its
// square among the side's men (and kings, sliders), the king's square, the pawn count
// of its file; its part of the key and of piece_square_sum. One switch on the man serves
// both halves; the updates of a single square use it.
template <int delta>
[[gnu::always_inline]] inline void count_man(Square s, Piece p, uint64_t occupied) {
    SideRecord& side = side_of(p);
    const uint64_t bit = 1ull << s;
    const int file = file_of(s);
    uint64_t attacks = 0;
    side.men ^= bit;
    switch (p) {
        case W_QUEEN:
        case B_QUEEN:
            side.straight ^= bit;
            side.diagonal ^= bit;
            attacks = rook_attacks(s, occupied) | bishop_attacks(s, occupied);
            break;
        case W_ROOK:
        case B_ROOK:
            side.straight ^= bit;
            attacks = rook_attacks(s, occupied);
            break;
        case W_BISHOP:
        case B_BISHOP:
            side.diagonal ^= bit;
            attacks = bishop_attacks(s, occupied);
            break;
        case W_KING:
        case B_KING:
            side.kings ^= bit;
            side.king = side.kings ? 63 - __builtin_clzll(side.kings) : 0;
            attacks = king_masks.v[s];
            break;
        case W_KNIGHT:
        case B_KNIGHT: attacks = knight_masks.v[s]; break;
        case W_PAWN:
            side.pawns[file + 1] = static_cast<uint8_t>(side.pawns[file + 1] + delta);
            attacks = pawn_masks.white[s];
            break;
        case B_PAWN:
            side.pawns[file + 1] = static_cast<uint8_t>(side.pawns[file + 1] + delta);
            attacks = pawn_masks.black[s];
            break;
        default: break;
    }
    add_man_attacks<delta>(side, attacks);
    SideRecords& records = current_records();
    records.key ^= zobrist[p - 1][s];
    records.piece_square_sum += delta * piece_square[p - 1][s];
}

// The sliders whose rays cross the empty square s: after s has emptied they reach on past it
// (delta 1), after it has filled they stop there (-1). Those are the sliders that a slider of
// their kind on s would attack, and each reaches on over s as far as that slider would,
// along its own line. Rays from s in different directions share no square, so each side's
// squares gather into one set.
// The board is given as its men (whether s is among them makes no difference), its sliders
// of each kind and White's men, which a caller that changes several squares at once knows as
// they stand at this step.
struct Men {
    uint64_t occupied, straight, diagonal, white;
};
// A caller that has looked up a rook's or a bishop's attacks from s on this board already
// hands them in (lines_known, diagonals_known).
template <int delta, bool lines_known = false, bool diagonals_known = false>
[[gnu::always_inline]] inline void count_rays_over(Square s, const Men& men,
                                                   uint64_t known_lines = 0,
                                                   uint64_t known_diagonals = 0) {
    // Lines with no slider of their kind on them need no look along them.
    const uint64_t straight = cross_masks.straight[s] & men.straight;
    const uint64_t diagonal = cross_masks.diagonal[s] & men.diagonal;
    uint64_t reach = 0, seen = 0;
    if (straight != 0) {
        reach = lines_known ? known_lines : rook_attacks(s, men.occupied);
        seen = reach & straight;
    }
    if (diagonal != 0) {
        const uint64_t diagonals =
            diagonals_known ? known_diagonals : bishop_attacks(s, men.occupied);
        reach |= diagonals;
        seen |= diagonals & diagonal;
    }
    if (seen == 0) return;
    const uint64_t* const past = beyond.v[s];
    uint64_t white_squares = 0, black_squares = 0;
    for (uint64_t sliders = seen & men.white; sliders; sliders &= sliders - 1)
        white_squares |= past[__builtin_ctzll(sliders)];
    for (uint64_t sliders = seen & ~men.white; sliders; sliders &= sliders - 1)
        black_squares |= past[__builtin_ctzll(sliders)];
    add_attacks<delta>(*white, white_squares & reach);
    add_attacks<delta>(*black, black_squares & reach);
}
template <int delta>
[[gnu::always_inline]] inline void count_rays_over(Square s) {
    count_rays_over<delta>(s, {white->men | black->men, white->straight | black->straight,
                               white->diagonal | black->diagonal, white->men});
}

}  // namespace

// The man's own rays start beside s and the rays over s end before it, so count_man and
// count_rays_over do not see each other's work and may come in either order.
void lift_man(Square s) {
    Piece p = board[s];
    if (p == EMPTY) return;
    count_man<-1>(s, p, white->men | black->men);
    board[s] = EMPTY;
    count_rays_over<+1>(s);
}

void put_man(Square s, Piece p) {
    if (p == EMPTY) return;
    board[s] = p;
    count_man<+1>(s, p, white->men | black->men);
    count_rays_over<-1>(s);
}

void replace_man(Square s, Piece p) {
    Piece old = board[s];
    if (old == EMPTY || p == EMPTY) {  // only for values that no generator makes
        lift_man(s);
        put_man(s, p);
        return;
    }
    count_man<-1>(s, old, white->men | black->men);
    board[s] = p;
    count_man<+1>(s, p, white->men | black->men);
}

namespace {

// A victim leaves `to`, by his own instance: count_man with the man known.
template <Piece victim>
[[gnu::noinline]] void take_one(Square s, uint64_t occupied) {
    count_man<-1>(s, victim, occupied);
}
constexpr void (*take_by_man[13])(Square, uint64_t) = {
    nullptr,          take_one<W_KING>,   take_one<W_QUEEN>,
    take_one<W_ROOK>, take_one<W_BISHOP>, take_one<W_KNIGHT>,
    take_one<W_PAWN>, take_one<B_KING>,   take_one<B_QUEEN>,
    take_one<B_ROOK>, take_one<B_BISHOP>, take_one<B_KNIGHT>,
    take_one<B_PAWN>,
};

// The same steps as lift_man and put_man or replace_man, with the board's men taken once,
// for each man by its own instance: the man's attacks from both squares and its records, the
// rays over each square from the men as they stand when that square changes. A slider's own
// attacks from the two squares are the lookups that the rays over them need.
template <Piece man>
[[gnu::noinline]] void shift_one(Square from, Square to) {
    constexpr bool is_white = man <= W_PAWN;
    constexpr Piece kind = is_white ? man : man - COLOUR_OFFSET;
    constexpr bool straight = kind == W_QUEEN || kind == W_ROOK;
    constexpr bool diagonal = kind == W_QUEEN || kind == W_BISHOP;
    SideRecord& side = is_white ? *white : *black;
    const uint64_t from_bit = square_bits.v[from], both = from_bit | square_bits.v[to];
    const uint64_t occupied = (white->men | black->men) ^ from_bit;  // once `from` is empty
    // The man: its attacks from `from` go, those from `to` come (whatever stands on the two
    // squares makes no difference to them).
    uint64_t from_lines = 0, to_lines = 0, from_diagonals = 0, to_diagonals = 0;
    uint64_t gone, come;
    side.men ^= both;
    if constexpr (straight) {
        side.straight ^= both;
        from_lines = rook_attacks(from, occupied);
        to_lines = rook_attacks(to, occupied);
    }
    if constexpr (diagonal) {
        side.diagonal ^= both;
        from_diagonals = bishop_attacks(from, occupied);
        to_diagonals = bishop_attacks(to, occupied);
    }
    if constexpr (straight || diagonal) {
        gone = from_lines | from_diagonals;
        come = to_lines | to_diagonals;
    } else if constexpr (kind == W_KING) {
        side.kings ^= both;
        side.king = 63 - __builtin_clzll(side.kings);
        gone = king_masks.v[from];
        come = king_masks.v[to];
    } else if constexpr (kind == W_KNIGHT) {
        gone = knight_masks.v[from];
        come = knight_masks.v[to];
    } else {
        side.pawns[file_of(from) + 1]--;
        side.pawns[file_of(to) + 1]++;
        const uint64_t* masks = is_white ? pawn_masks.white : pawn_masks.black;
        gone = masks[from];
        come = masks[to];
    }
    add_man_attacks<-1>(side, gone);
    add_man_attacks<+1>(side, come);
    SideRecords& records = current_records();
    records.key ^= zobrist[man - 1][from] ^ zobrist[man - 1][to];
    records.piece_square_sum += piece_square[man - 1][to] - piece_square[man - 1][from];
    // The rays over `from`, with the victim still in place; then the victim goes, or the rays
    // over the square that has filled stop there. The sets are read as they stand now, with
    // the man moved, rather than kept from before (fewer registers): for the rays over
    // `from` his own side's sets get him back there, where the lines through it leave him
    // out, and White's men as they stood tell the colour of a victim that is a slider; the
    // lines through `to` leave him out there.
    const SideRecord& other = is_white ? *black : *white;
    const uint64_t white_men = is_white ? white->men ^ both : white->men;  // a victim's colour
    count_rays_over<+1, straight, diagonal>(
        from,
        {occupied, (straight ? side.straight ^ both : side.straight) | other.straight,
         (diagonal ? side.diagonal ^ both : side.diagonal) | other.diagonal, white_men},
        from_lines, from_diagonals);
    const Piece victim = board[to];  // read here, so that no register keeps it till now
    board[from] = EMPTY;
    board[to] = man;
    if (victim != EMPTY) return take_by_man[victim](to, occupied);
    count_rays_over<-1, straight, diagonal>(
        to, {occupied, side.straight | other.straight, side.diagonal | other.diagonal, white_men},
        to_lines, to_diagonals);
}

// An empty `from`, which no generator makes: what stood on `to` goes.
void shift_nobody(Square, Square to) { lift_man(to); }
}  // namespace

// Each man's instance, by the man (a board square holds nothing else).
void (*const shift_by_man[13])(Square, Square) = {
    shift_nobody,        shift_one<W_KING>,   shift_one<W_QUEEN>,  shift_one<W_ROOK>,
    shift_one<W_BISHOP>, shift_one<W_KNIGHT>, shift_one<W_PAWN>,   shift_one<B_KING>,
    shift_one<B_QUEEN>,  shift_one<B_ROOK>,   shift_one<B_BISHOP>, shift_one<B_KNIGHT>,
    shift_one<B_PAWN>,
};

// The count from scratch, in two passes: the men into their sets, kings, pawn files, key and
// sum; then each side's attacks from those sets, its pawns' by whole shifts. It shares no
// step with the updates but the tables, so the every-node consistency tests compare the
// records that the updates keep against a count made another way.
void compute_attacks() {
    set_sides();
    std::memset(white, 0, sizeof *white);
    std::memset(black, 0, sizeof *black);
    Key key = 0;
    int32_t sum = 0;
    uint64_t knights[2] = {}, pawns[2] = {};  // White's, Black's
    for_each_piece([&](Square s, Piece p) {
        const int colour = p <= W_PAWN ? 0 : 1;
        SideRecord& side = colour == 0 ? *white : *black;
        const uint64_t bit = 1ull << s;
        side.men |= bit;
        switch (p) {
            case W_QUEEN:
            case B_QUEEN:
                side.straight |= bit;
                side.diagonal |= bit;
                break;
            case W_ROOK:
            case B_ROOK: side.straight |= bit; break;
            case W_BISHOP:
            case B_BISHOP: side.diagonal |= bit; break;
            case W_KING:
            case B_KING: side.kings |= bit; break;
            case W_KNIGHT:
            case B_KNIGHT: knights[colour] |= bit; break;
            case W_PAWN:
            case B_PAWN:
                pawns[colour] |= bit;
                side.pawns[file_of(s) + 1]++;
                break;
            default: break;
        }
        key ^= zobrist[p - 1][s];
        sum += piece_square[p - 1][s];
    });
    current_records().key = key;
    current_records().piece_square_sum = sum;
    const uint64_t occupied = white->men | black->men;
    // A pawn on its last rank (only a set-up puts one there) attacks nothing; the shifts drop
    // what would leave the board by the a- or h-file.
    constexpr uint64_t RANK_1 = 0x0101010101010101ull, RANK_8 = RANK_1 << 7;
    const uint64_t white_pawns = pawns[0] & ~RANK_8, black_pawns = pawns[1] & ~RANK_1;
    add_attacks<+1>(*white, white_pawns << 9);
    add_attacks<+1>(*white, white_pawns >> 7);
    add_attacks<+1>(*black, black_pawns << 7);
    add_attacks<+1>(*black, black_pawns >> 9);
    for (int colour = 0; colour < 2; colour++) {
        SideRecord& side = colour == 0 ? *white : *black;
        side.king = side.kings ? 63 - __builtin_clzll(side.kings) : 0;
        for_each_square(knights[colour],
                        [&side](Square s) { add_attacks<+1>(side, knight_masks.v[s]); });
        for_each_square(side.kings, [&side](Square s) { add_attacks<+1>(side, king_masks.v[s]); });
        for_each_square(side.straight | side.diagonal, [&side, occupied](Square s) {
            const uint64_t bit = 1ull << s;
            add_attacks<+1>(side, (side.straight & bit ? rook_attacks(s, occupied) : 0) |
                                      (side.diagonal & bit ? bishop_attacks(s, occupied) : 0));
        });
    }
}

void recount_piece_square_sum() {
    int32_t sum = 0;
    for_each_piece([&sum](Square s, Piece p) { sum += piece_square[p - 1][s]; });
    current_records().piece_square_sum = sum;
}

}  // namespace zarn

namespace zarn {

namespace {

bool same_record(const SideRecord& a, const SideRecord& b) {
    return std::memcmp(a.attack_planes, b.attack_planes, sizeof a.attack_planes) == 0 &&
           a.king == b.king && std::memcmp(a.pawns, b.pawns, sizeof a.pawns) == 0 &&
           a.men == b.men && a.kings == b.kings && a.straight == b.straight &&
           a.diagonal == b.diagonal;
}

}  // namespace

bool records_match_board() {
    const SideRecord kept_white = *white, kept_black = *black;
    const Key kept_key = attacks_key();
    const int32_t kept_sum = piece_square_sum();
    const SideRecord* kept_friend = friend_;
    compute_attacks();
    return same_record(kept_white, *white) && same_record(kept_black, *black) &&
           kept_key == attacks_key() && kept_sum == piece_square_sum() && kept_friend == friend_;
}

}  // namespace zarn
