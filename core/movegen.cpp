// Move generation in board order: the side to move's men square by square, then castling,
// then en passant; the capture search's list target by target. The opponent's attacks are read
// once per list, as the set attacked_squares gives.
#include "core/movegen.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/attacks.h"
#include "core/rays.h"
#include "core/sliders.h"

namespace zarn {

MoveEntry move_stack[MOVE_STACK_SIZE];
int move_sp;

namespace {

// zarn16's `extension` counts what the generator looks at, by one rule for each kind of man,
// which both passes apply. A king or knight adds STEP_EXTENSION for each empty square it
// steps to and LEAPER_CAPTURE_EXTENSION for each capture; a queen, rook or bishop
// CAPTURE_EXTENSION for each capture, and a rook rook_extension besides; a pawn
// CAPTURE_EXTENSION for each capture and pawn_extension by the square ahead.
inline constexpr int STEP_EXTENSION = 2, LEAPER_CAPTURE_EXTENSION = 4, CAPTURE_EXTENSION = 2;
// On certain ranks. zarn17 counts no extension and reads neither rule.
[[maybe_unused]] constexpr int rook_extension(Square s, Piece rook) {
    const int rank = rank_of(s);
    return (rank == 1 || (rook == W_ROOK && rank == 6)) ? 2 : 0;
}
// Taken, or a promotion, for White; free for a double step or a promotion for Black. A pawn
// on its last rank, which only a set-up puts there, adds nothing.
[[maybe_unused]] constexpr int pawn_extension(int rank, Piece pawn, bool ahead_empty) {
    if (pawn == W_PAWN) return rank != 7 && (rank == 6 || !ahead_empty) ? 2 : 0;
    return (rank == 6 || rank == 1) && ahead_empty ? 2 : 0;
}

// Promotions and castling are always generated, whatever min_prescore asks for.
MoveEntry* promotions(MoveEntry* out, Square from, Square to) {
    const Move m = make_move_value(from, to) | SPECIAL;
    const HistoryValue h = history[history_index(m)];
    for (int code = 0; code < 4; code++)
        *out++ = {static_cast<int16_t>(m + (code << 13)),
                  static_cast<uint16_t>(BASE_PRESCORE | static_cast<uint16_t>(h))};
    return out;
}

// The bits of a set of squares spread out to one byte per square, not 0 exactly where the bit
// is: each byte of the set copied to eight, then masked by its own bit.
inline void spread_squares(uint64_t squares, uint8_t* bytes) {
#if defined(__SSE2__)
    const __m128i bits = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    const __m128i x = _mm_cvtsi64_si128(static_cast<long long>(squares));
    const __m128i pairs = _mm_unpacklo_epi8(x, x);
    const __m128i low = _mm_unpacklo_epi16(pairs, pairs), high = _mm_unpackhi_epi16(pairs, pairs);
    auto put = [&](int s, __m128i eights) {
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes + s), _mm_and_si128(eights, bits));
    };
    put(0, _mm_unpacklo_epi32(low, low));
    put(16, _mm_unpackhi_epi32(low, low));
    put(32, _mm_unpacklo_epi32(high, high));
    put(48, _mm_unpackhi_epi32(high, high));
#else
    for (int s = 0; s < 64; s++) bytes[s] = squares >> s & 1;
#endif
}

// The generator's working state while one list is built, kept in registers: where the next
// entry goes (move_sp is written once, at the end), the squares the opponent attacks, the
// filter and the side to move. The steps below take `every` true when min_prescore is 0
// (ALL_MOVES), which lets every move through: the search's full lists then skip the tests against
// it.
struct Generator {
    MoveEntry* out;
    uint64_t enemy_attacked;  // the squares the opponent attacks
    // In the full pass, the squares from which a pawn of the side to move may take one of the
    // opponent's men, so that most pawns pass over their captures: the shifts that give them
    // wrap round the board's edges, which the pawn's own tests then rule out.
    uint64_t pawn_takers;
    int min_prescore;
    // Whether quiet moves can reach min_prescore at all (a quiet move's prescore is at most the
    // base): the capture search asks for more, so its generator passes them over.
    bool quiet_wanted;
    bool white_to_move;
    // The squares the opponent attacks, one byte per square, for the full pass alone, which
    // writes them first: a test is then one compare with the stack, which needs no register.
    alignas(16) uint8_t attacked_bytes[64];

    // The capture search's generator leaves the bytes unwritten.
    Generator(MoveEntry* first_free, uint16_t filter)
        : out(first_free),
          enemy_attacked(0),
          min_prescore(filter),
          quiet_wanted(filter <= BASE_PRESCORE),
          white_to_move((ply & 1) == 0) {}

    void push(Move m, int prescore) {
        const uint16_t key =
            static_cast<uint16_t>(prescore | static_cast<uint16_t>(history[history_index(m)]));
        *out++ = {static_cast<int16_t>(m), key};
    }
    // A move without flags is its own history index.
    void push_plain(Move m, int prescore) {
        const uint16_t key = static_cast<uint16_t>(prescore | static_cast<uint16_t>(history[m]));
        *out++ = {static_cast<int16_t>(m), key};
    }

    // Ordinary moves: capture gain, minus the mover when the destination is attacked,
    // filtered by min_prescore. `mover` is the man on `from`.
    template <bool every>
    void quiet(Square from, Square to, Piece mover, int flags = 0) {
        int base = BASE_PRESCORE;
        if (attacked(to)) base -= prescore_piece_value[mover];
        if (every || base >= min_prescore) push(make_move_value(from, to) | flags, base);
    }
    // The same for a move without flags from a man whose value `mover_value` is the one
    // to lose, and with `from_bits` the from square in place (make_move_value(from, 0)).
    template <bool every>
    void quiet_plain(Move from_bits, Square to, int mover_value) {
        int base = BASE_PRESCORE;
        if (attacked(to)) base -= mover_value;
        if (every || base >= min_prescore) push_plain(from_bits | to, base);
    }
    // The same with `row`, the from square's row of history (history + from_bits), and the
    // destination as an index, which saves the index arithmetic at each square of a walk.
    // `attacked_base` is the base less the mover's value.
    template <bool every>
    void quiet_row(Move from_bits, const HistoryValue* row, intptr_t to, uint16_t attacked_base) {
        const uint16_t base = attacked_bytes[to] != 0 ? attacked_base : uint16_t{BASE_PRESCORE};
        if (every || base >= min_prescore) {
            const uint16_t key = static_cast<uint16_t>(base | static_cast<uint16_t>(row[to]));
            *out++ = {static_cast<int16_t>(from_bits | to), key};
        }
    }
    template <bool every>
    void capture(Square from, Square to, Piece mover, Piece victim, int flags = 0) {
        int base = BASE_PRESCORE + prescore_piece_value[victim] + 512;
        if (attacked(to)) base -= prescore_piece_value[mover];
        if (every || base >= min_prescore) push(make_move_value(from, to) | flags, base);
    }
    // A move to a square that may be empty or hold a man of the opponent.
    template <bool every>
    void move_to(Square from, Square to, Piece mover, int flags = 0) {
        if (board[to] != EMPTY)
            capture<every>(from, to, mover, board[to], flags);
        else
            quiet<every>(from, to, mover, flags);
    }

    void promotions(Square from, Square to) { out = zarn::promotions(out, from, to); }

    // Whether the opponent attacks s: by the bytes, in the full pass only, and by the bits.
    bool attacked(Square s) const { return attacked_bytes[s] != 0; }
    bool is_attacked(Square s) const { return enemy_attacked >> s & 1; }

    // The side to move is a template argument where the full pass asks at every square.
    template <bool white>
    static bool is_opponent(Piece p) {
        return white ? is_black_piece(p) : is_white_piece(p);
    }

    template <bool every, bool white>
    void steps(Square s, Piece mover, const Targets& targets) {
        const Move from_bits = make_move_value(s, 0);
        const int mover_value = prescore_piece_value[mover];
        for (int i = 0, n = targets.count[s]; i < n; i++) {
            Square t = targets.square[s][i];
            Piece q = board[t];
            if (q == EMPTY) {
                if constexpr (is_zarn16) extension += STEP_EXTENSION;
                if (every || quiet_wanted) quiet_plain<every>(from_bits, t, mover_value);
            } else if (is_opponent<white>(q)) {
                if constexpr (is_zarn16) extension += LEAPER_CAPTURE_EXTENSION;
                capture<every>(s, t, mover, q);
            }
        }
    }

    template <bool every, bool white>
    void rays(Square s, Piece mover, unsigned dirs) {
        const Move from_bits = make_move_value(s, 0);
        const HistoryValue* row = history + from_bits;
        const auto attacked_base =
            static_cast<uint16_t>(BASE_PRESCORE - prescore_piece_value[mover]);
        // Unrolled over the eight directions, so each one's step and bit are constants.
#pragma GCC unroll 8
        for (int k = 0; k < 8; k++) {
            const unsigned d = 1u << k;
            if (!(dirs & d)) continue;
            const int step = king_step[d];
            intptr_t t = s;
            for (;;) {
                t += step;
                Piece q = board[t];
                if (q == EMPTY) {
                    if (every || quiet_wanted) quiet_row<every>(from_bits, row, t, attacked_base);
                    if (!(king_dirs[t] & d)) break;
                    continue;
                }
                if (is_opponent<white>(q)) {
                    if constexpr (is_zarn16) extension += CAPTURE_EXTENSION;
                    capture<every>(s, static_cast<Square>(t), mover, q);
                }
                break;
            }
        }
    }

    template <bool every>
    void pawn_capture(Square s, Square t, Piece pawn, Piece victim, bool last_rank) {
        if constexpr (is_zarn16) extension += CAPTURE_EXTENSION;
        if (last_rank)
            promotions(s, t);
        else
            capture<every>(s, t, pawn, victim);
    }

    template <bool every>
    void pawn_step(Square s, Square t, Piece pawn, bool last_rank) {
        if (last_rank)
            promotions(s, t);
        else if (every || quiet_wanted)
            quiet<every>(s, t, pawn);
    }

    template <bool every>
    void white_pawn(Square s) {
        int rank = rank_of(s), file = file_of(s);
        if (rank == 7) return;  // only a set-up puts a pawn here; it has no move
        bool promotes = rank == 6;
        if (pawn_takers >> s & 1) {
            if (file != 7 && is_black_piece(board[s + 9]))
                pawn_capture<every>(s, s + 9, W_PAWN, board[s + 9], promotes);
            if (file != 0 && is_black_piece(board[s - 7]))
                pawn_capture<every>(s, s - 7, W_PAWN, board[s - 7], promotes);
        }
        // The extension rule is applied where the square ahead is known.
        if (board[s + 1] == EMPTY) {
            if constexpr (is_zarn16) extension += pawn_extension(rank, W_PAWN, true);
            pawn_step<every>(s, s + 1, W_PAWN, promotes);
            if (rank == 1 && board[s + 2] == EMPTY && (every || quiet_wanted))
                // The double step is special only when an en-passant reply is possible.
                quiet<every>(s, s + 2, W_PAWN, attacked(s + 1) ? SPECIAL : 0);
        } else {
            if constexpr (is_zarn16) extension += pawn_extension(rank, W_PAWN, false);
        }
    }

    template <bool every>
    void black_pawn(Square s) {
        int rank = rank_of(s), file = file_of(s);
        if (rank == 0) return;
        bool promotes = rank == 1;
        if (pawn_takers >> s & 1) {
            if (file != 7 && is_white_piece(board[s + 7]))
                pawn_capture<every>(s, s + 7, B_PAWN, board[s + 7], promotes);
            if (file != 0 && is_white_piece(board[s - 9]))
                pawn_capture<every>(s, s - 9, B_PAWN, board[s - 9], promotes);
        }
        if (board[s - 1] == EMPTY) {  // a blocked black pawn adds nothing
            if constexpr (is_zarn16) extension += pawn_extension(rank, B_PAWN, true);
            pawn_step<every>(s, s - 1, B_PAWN, promotes);
            if (rank == 6 && board[s - 2] == EMPTY && (every || quiet_wanted))
                quiet<every>(s, s - 2, B_PAWN, attacked(s - 1) ? SPECIAL : 0);
        }
    }

    void castling() {
        uint8_t flags = board[CASTLE_FLAGS];
        if (flags == 0 || is_attacked(friend_->king)) return;
        if (white_to_move) {
            if ((flags & 1) && board[F1] == EMPTY && board[G1] == EMPTY && !is_attacked(F1))
                push(WHITE_OO, BASE_PRESCORE);
            if ((flags & 2) && board[D1] == EMPTY && board[C1] == EMPTY && board[B1] == EMPTY &&
                !is_attacked(D1))
                push(WHITE_OOO, BASE_PRESCORE);
        } else {
            if ((flags & 4) && board[F8] == EMPTY && board[G8] == EMPTY && !is_attacked(F8))
                push(BLACK_OO, BASE_PRESCORE);
            if ((flags & 8) && board[D8] == EMPTY && board[C8] == EMPTY && board[B8] == EMPTY &&
                !is_attacked(D8))
                push(BLACK_OOO, BASE_PRESCORE);
        }
    }

    template <bool every>
    void en_passant() {
        Square e = board[EP_SQUARE];
        if (e == 0) return;
        Piece pawn = white_to_move ? W_PAWN : B_PAWN;
        Square to = white_to_move ? e + 1 : e - 1;
        if (file_of(e) != 0 && board[e - 8] == pawn) move_to<every>(e - 8, to, pawn, SPECIAL);
        if (file_of(e) != 7 && board[e + 8] == pawn) move_to<every>(e + 8, to, pawn, SPECIAL);
    }

    template <bool every, bool white>
    void all();
};

// The squares from which a pawn of either side takes on each square, toward the a-file first
// (its lower square) and then toward the h-file: a white pawn takes from one rank below, a
// black pawn from one rank above.
struct PawnAttackers {
    uint64_t v[2][64];  // by the side to move (0 White), then square
};
constexpr PawnAttackers make_pawn_attackers() {
    PawnAttackers a{};
    for (int t = 0; t < 64; t++) {
        const int file = file_of(t), rank = rank_of(t);
        if (rank > 0) {
            if (file > 0) a.v[0][t] |= 1ull << (t - 9);
            if (file < 7) a.v[0][t] |= 1ull << (t + 7);
        }
        if (rank < 7) {
            if (file > 0) a.v[1][t] |= 1ull << (t - 7);
            if (file < 7) a.v[1][t] |= 1ull << (t + 9);
        }
    }
    return a;
}
inline constexpr PawnAttackers pawn_attackers = make_pawn_attackers();

// The number of squares in a set of a few (without the machine's own count instruction,
// which the portable build cannot assume).
inline int count_squares(uint64_t squares) {
    int n = 0;
    for (; squares; squares &= squares - 1) n++;
    return n;
}

// One capture of the capture search's list, kept when it reaches min_prescore. `base` is the
// base with the victim's gain; `defended` whether the opponent attacks the victim's square.
inline MoveEntry* put_capture(MoveEntry* out, Square from, Square to, int base, bool defended,
                              Piece mover, int min_prescore) {
    if (defended) base -= prescore_piece_value[mover];
    if (base < min_prescore) return out;
    const Move m = make_move_value(from, to);
    *out = {static_cast<int16_t>(m),
            static_cast<uint16_t>(base | static_cast<uint16_t>(history[m]))};
    return out + 1;
}

// The capture search's list: with quiet moves ruled out by min_prescore (and en passant too,
// which gains nothing), only captures, promotions and castling remain. A capture lands on an
// opponent's man that the side to move attacks, so the pass starts from those targets and
// finds their attackers, as sets: pawns, knights, kings, then the sliders line by line. The list
// holds the same entries as the full pass gives, in another order, which the search's choice
// by order key does not see. zarn16's extension counts each capture by its man's rule here,
// and the rest of the rules after this pass.
MoveEntry* capture_pass(MoveEntry* out, uint64_t targets, uint64_t defended, int min_prescore,
                        bool white_to_move, int& added) {
    const Piece own_pawn = white_to_move ? W_PAWN : B_PAWN;
    const Piece own_knight = white_to_move ? W_KNIGHT : B_KNIGHT;
    const uint64_t own = friend_->men, occupied = own | enemy->men;
    // Knights and pawns: the men that neither slide nor are kings.
    const uint64_t leapers = own & ~(friend_->kings | friend_->straight | friend_->diagonal);
    const uint64_t* pawn_from = pawn_attackers.v[white_to_move ? 0 : 1];
    for (; targets; targets &= targets - 1) {
        const Square t = __builtin_ctzll(targets);
        const Piece victim = board[t];
        const int base = BASE_PRESCORE + prescore_piece_value[victim] + 512;
        const bool guarded = defended >> t & 1;
        const bool promotes = rank_of(t) == (white_to_move ? 7 : 0);
        for (uint64_t from = pawn_from[t] & leapers; from; from &= from - 1) {
            const Square s = __builtin_ctzll(from);
            if (board[s] != own_pawn) continue;
            if constexpr (is_zarn16) added += CAPTURE_EXTENSION;
            out = promotes ? promotions(out, s, t)
                           : put_capture(out, s, t, base, guarded, own_pawn, min_prescore);
        }
        for (uint64_t from = knight_masks.v[t] & leapers; from; from &= from - 1) {
            const Square s = __builtin_ctzll(from);
            if (board[s] != own_knight) continue;
            if constexpr (is_zarn16) added += LEAPER_CAPTURE_EXTENSION;
            out = put_capture(out, s, t, base, guarded, own_knight, min_prescore);
        }
        for (uint64_t from = king_masks.v[t] & friend_->kings; from; from &= from - 1) {
            const Square s = __builtin_ctzll(from);
            if constexpr (is_zarn16) added += LEAPER_CAPTURE_EXTENSION;
            out = put_capture(out, s, t, base, guarded, board[s], min_prescore);
        }
        // Sliders: the first man from t on each line through it, if it is one of ours that
        // moves along that line, as the lookups give them; several are taken line by line,
        // upwards before downwards on each.
        const uint64_t straight = cross_masks.straight[t] & friend_->straight,
                       diagonal = cross_masks.diagonal[t] & friend_->diagonal;
        if ((straight | diagonal) == 0) continue;
        uint64_t sliders = 0;
        if (straight != 0) sliders = rook_attacks(t, occupied) & straight;
        if (diagonal != 0) sliders |= bishop_attacks(t, occupied) & diagonal;
        if (sliders == 0) continue;
        if constexpr (is_zarn16) added += CAPTURE_EXTENSION * count_squares(sliders);
        if ((sliders & (sliders - 1)) == 0) {
            const Square s = __builtin_ctzll(sliders);
            out = put_capture(out, s, t, base, guarded, board[s], min_prescore);
            continue;
        }
        for (int k = 0; k < 4; k++) {
            const uint64_t on_line = sliders & line_masks.v[t][k];
            if (on_line == 0) continue;
            const uint64_t up = on_line & ray_masks.v[t][k], down = on_line ^ up;
            if (up != 0) {
                const Square s = __builtin_ctzll(up);
                out = put_capture(out, s, t, base, guarded, board[s], min_prescore);
            }
            if (down != 0) {
                const Square s = __builtin_ctzll(down);
                out = put_capture(out, s, t, base, guarded, board[s], min_prescore);
            }
        }
    }
    // Promotions by a step ahead (rank 7 for White, rank 2 for Black).
    const uint64_t last_step = white_to_move ? 0x4040404040404040ull : 0x0202020202020202ull;
    for (uint64_t from = leapers & last_step; from; from &= from - 1) {
        const Square s = __builtin_ctzll(from);
        const Square ahead = white_to_move ? s + 1 : s - 1;
        if (board[s] == own_pawn && board[ahead] == EMPTY) out = promotions(out, s, ahead);
    }
    return out;
}

// The rules' parts besides the captures, for the capture pass, which walks no quiet move;
// the rules per man turn into counts of sets. Only knights and pawns need the board to tell
// them apart.
[[maybe_unused]] int quiet_extension(bool white_to_move) {  // zarn17 has no use for it
    constexpr uint64_t RANK_2 = 0x0202020202020202ull, RANK_7 = RANK_2 << 5, RANK_8 = RANK_2 << 6;
    const uint64_t occupied = white->men | black->men, empty = ~occupied;
    const uint64_t leapers =
        friend_->men & ~(friend_->kings | friend_->straight | friend_->diagonal);
    const Piece own_knight = white_to_move ? W_KNIGHT : B_KNIGHT;
    int steps = 0;
    uint64_t knights = 0;
    for (uint64_t men = leapers; men; men &= men - 1) {
        const Square s = __builtin_ctzll(men);
        if (board[s] != own_knight) continue;
        knights |= 1ull << s;
        steps += count_squares(knight_masks.v[s] & empty);
    }
    for (uint64_t kings = friend_->kings; kings; kings &= kings - 1)
        steps += count_squares(king_masks.v[__builtin_ctzll(kings)] & empty);
    const uint64_t pawns = leapers & ~knights, rooks = rooks_of(*friend_);
    // rook_extension and pawn_extension, rank by rank: a white pawn about to promote or
    // blocked (not on its last rank), a black pawn on its first two ranks with the square ahead
    // free; a rook on the second rank, and a white one on the seventh.
    const uint64_t ranked = white_to_move
                                ? (pawns & RANK_7) | (pawns & ~(RANK_7 | RANK_8) & occupied >> 1)
                                : pawns & (RANK_7 | RANK_2) & empty << 1;
    const int rook_ranks =
        count_squares(rooks & RANK_2) + (white_to_move ? count_squares(rooks & RANK_7) : 0);
    return STEP_EXTENSION * steps + 2 * (count_squares(ranked) + rook_ranks);
}

// The full pass: the side to move's men in square order, then castling and en passant.
template <bool every, bool white>
void Generator::all() {
    constexpr Piece first = white ? W_KING : B_KING;
    const uint64_t opponents = enemy->men;
    pawn_takers = white ? opponents >> 9 | opponents << 7 : opponents >> 7 | opponents << 9;
    for_each_square(friend_->men, [this](Square s) {
        const Piece p = board[s];
        // Pawns, the most of the men, before the jump by kind (counted from the side's king).
        if (p == first + (W_PAWN - W_KING)) {
            if constexpr (white)
                white_pawn<every>(s);
            else
                black_pawn<every>(s);
            return;
        }
        switch (p - first) {
            case W_KING - W_KING: steps<every, white>(s, p, king_targets); break;
            case W_QUEEN - W_KING: rays<every, white>(s, p, king_dirs[s]); break;
            case W_ROOK - W_KING:
                if constexpr (is_zarn16) extension += rook_extension(s, p);
                rays<every, white>(s, p, king_dirs[s] & ROOK_DIRS);
                break;
            case W_BISHOP - W_KING: rays<every, white>(s, p, king_dirs[s] & BISHOP_DIRS); break;
            case W_KNIGHT - W_KING: steps<every, white>(s, p, knight_targets); break;
            default: break;
        }
    });
    castling();
    en_passant<every>();
}

// The full lists, by filter and side to move. Apart from the capture search's lists, whose
// calls then need not save the registers that these use.
[[gnu::noinline]] MoveEntry* full_pass(MoveEntry* out, uint64_t enemy_attacked,
                                       uint16_t min_prescore) {
    Generator gen(out, min_prescore);
    gen.enemy_attacked = enemy_attacked;
    spread_squares(enemy_attacked, gen.attacked_bytes);
    if (gen.min_prescore == ALL_MOVES) {
        if (gen.white_to_move)
            gen.all<true, true>();
        else
            gen.all<true, false>();
    } else {
        if (gen.white_to_move)
            gen.all<false, true>();
        else
            gen.all<false, false>();
    }
    return gen.out;
}

}  // namespace

void generate_moves(uint16_t min_prescore) {
    Generator gen(move_stack + move_sp, min_prescore);
    if (gen.quiet_wanted) {
        gen.out = full_pass(gen.out, attacked_squares(*enemy), min_prescore);
    } else {
        // The opponent's attacks matter only for a capture or castling.
        const uint64_t targets = enemy->men & attacked_squares(*friend_);
        if (targets != 0 || board[CASTLE_FLAGS] != 0) gen.enemy_attacked = attacked_squares(*enemy);
        int added = 0;
        gen.out = capture_pass(gen.out, targets, gen.enemy_attacked, min_prescore,
                               gen.white_to_move, added);
        if constexpr (is_zarn16) extension += added + quiet_extension(gen.white_to_move);
        gen.castling();
    }
    move_sp = static_cast<int>(gen.out - move_stack);
}

int cmp_move(const void* a, const void* b) {
    const MoveEntry* x = static_cast<const MoveEntry*>(a);
    const MoveEntry* y = static_cast<const MoveEntry*>(b);
    if (x->prescore < y->prescore) return -1;
    if (x->prescore > y->prescore) return 1;
    return x->move - y->move;
}

// The order is total, and an entry's four bytes read as one number (order_key) are its key: a
// list is sorted as those numbers, which gives exactly the order qsort with cmp_move gives,
// without the indirect calls. The keys are made in place, the entries' sign bits flipped
// before the sort and back after it.
// Short lists, the capture search's most of all, are sorted by insertion without the call.
inline constexpr int SORT_BY_INSERTION = 16;
void sort_moves(int first, int last) {
    using OrderKey = uint32_t __attribute__((may_alias));
    const int n = last - first;
    if (n < 2) return;
    OrderKey* keys = reinterpret_cast<OrderKey*>(move_stack + first);
    for (int i = 0; i < n; i++) keys[i] ^= 0x8000;
    if (n <= SORT_BY_INSERTION) {
        for (int i = 1; i < n; i++) {
            const uint32_t k = keys[i];
            int j = i;
            for (; j > 0 && keys[j - 1] > k; j--) keys[j] = keys[j - 1];
            keys[j] = k;
        }
    } else {
        std::sort(keys, keys + n);
    }
    for (int i = 0; i < n; i++) keys[i] ^= 0x8000;
}

}  // namespace zarn
