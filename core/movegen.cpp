// Move generation in board order: the side to move's men square by square, then castling,
// then en passant.
#include "core/movegen.h"

#include <algorithm>

#include "core/attacks.h"
#include "core/rays.h"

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
// On certain ranks.
constexpr int rook_extension(Square s, Piece rook) {
    const int rank = rank_of(s);
    return (rank == 1 || (rook == W_ROOK && rank == 6)) ? 2 : 0;
}
// Taken, or a promotion, for White; free for a double step or a promotion for Black. A pawn
// on its last rank, which only a set-up puts there, adds nothing.
constexpr int pawn_extension(int rank, Piece pawn, bool ahead_empty) {
    if (pawn == W_PAWN) return rank != 7 && (rank == 6 || !ahead_empty) ? 2 : 0;
    return (rank == 6 || rank == 1) && ahead_empty ? 2 : 0;
}

// The generator's working state while one list is built, kept in registers: where the next
// entry goes (move_sp is written once, at the end), the squares the opponent attacks, the filter
// and the side to move. The steps below take `every` true when min_prescore is 0 (ALL_MOVES),
// which lets every move through: the search's full lists then skip the tests against it.
struct Generator {
    MoveEntry* out;
    uint64_t enemy_attack;
    int min_prescore;
    // Whether quiet moves can reach min_prescore at all (a quiet move's prescore is at most the
    // base): the capture search asks for more, so its generator passes them over.
    bool quiet_wanted;
    bool white_to_move;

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
        if (enemy_attack >> to & 1) base -= prescore_piece_value[mover];
        if (every || base >= min_prescore) push(make_move_value(from, to) | flags, base);
    }
    // The same for a move without flags from a man whose value `mover_value` is the one
    // to lose, and with `from_bits` the from square in place (make_move_value(from, 0)).
    template <bool every>
    void quiet_plain(Move from_bits, Square to, int mover_value) {
        int base = BASE_PRESCORE;
        if (enemy_attack >> to & 1) base -= mover_value;
        if (every || base >= min_prescore) push_plain(from_bits | to, base);
    }
    template <bool every>
    void capture(Square from, Square to, Piece mover, Piece victim, int flags = 0) {
        int base = BASE_PRESCORE + prescore_piece_value[victim] + 512;
        if (enemy_attack >> to & 1) base -= prescore_piece_value[mover];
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

    // Promotions and castling are always generated, whatever min_prescore asks for.
    void promotions(Square from, Square to) {
        Move m = make_move_value(from, to) | SPECIAL;
        for (int code = 0; code < 4; code++) push(m + (code << 13), BASE_PRESCORE);
    }

    bool is_opponent(Piece p) const {
        return white_to_move ? is_black_piece(p) : is_white_piece(p);
    }

    template <bool every>
    void steps(Square s, Piece mover, const Targets& targets) {
        const Move from_bits = make_move_value(s, 0);
        const int mover_value = prescore_piece_value[mover];
        for (int i = 0, n = targets.count[s]; i < n; i++) {
            Square t = targets.square[s][i];
            Piece q = board[t];
            if (q == EMPTY) {
                if constexpr (is_zarn16) extension += STEP_EXTENSION;
                if (every || quiet_wanted) quiet_plain<every>(from_bits, t, mover_value);
            } else if (is_opponent(q)) {
                if constexpr (is_zarn16) extension += LEAPER_CAPTURE_EXTENSION;
                capture<every>(s, t, mover, q);
            }
        }
    }

    template <bool every>
    void rays(Square s, Piece mover, unsigned dirs) {
        const Move from_bits = make_move_value(s, 0);
        const int mover_value = prescore_piece_value[mover];
        // Unrolled over the eight directions, so each one's step and bit are constants.
#pragma GCC unroll 8
        for (int k = 0; k < 8; k++) {
            const unsigned d = 1u << k;
            if (!(dirs & d)) continue;
            const int step = king_step[d];
            Square t = s;
            for (;;) {
                t += step;
                Piece q = board[t];
                if (q == EMPTY) {
                    if (every || quiet_wanted) quiet_plain<every>(from_bits, t, mover_value);
                    if (!(king_dirs[t] & d)) break;
                    continue;
                }
                if (is_opponent(q)) {
                    if constexpr (is_zarn16) extension += CAPTURE_EXTENSION;
                    capture<every>(s, t, mover, q);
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
        if (file != 7 && is_black_piece(board[s + 9])) {
            pawn_capture<every>(s, s + 9, W_PAWN, board[s + 9], promotes);
        }
        if (file != 0 && is_black_piece(board[s - 7])) {
            pawn_capture<every>(s, s - 7, W_PAWN, board[s - 7], promotes);
        }
        // The extension rule is applied where the square ahead is known.
        if (board[s + 1] == EMPTY) {
            if constexpr (is_zarn16) extension += pawn_extension(rank, W_PAWN, true);
            pawn_step<every>(s, s + 1, W_PAWN, promotes);
            if (rank == 1 && board[s + 2] == EMPTY && (every || quiet_wanted))
                // The double step is special only when an en-passant reply is possible.
                quiet<every>(s, s + 2, W_PAWN, enemy_attack >> (s + 1) & 1 ? SPECIAL : 0);
        } else {
            if constexpr (is_zarn16) extension += pawn_extension(rank, W_PAWN, false);
        }
    }

    template <bool every>
    void black_pawn(Square s) {
        int rank = rank_of(s), file = file_of(s);
        if (rank == 0) return;
        bool promotes = rank == 1;
        if (file != 7 && is_white_piece(board[s + 7])) {
            pawn_capture<every>(s, s + 7, B_PAWN, board[s + 7], promotes);
        }
        if (file != 0 && is_white_piece(board[s - 9])) {
            pawn_capture<every>(s, s - 9, B_PAWN, board[s - 9], promotes);
        }
        if (board[s - 1] == EMPTY) {  // a blocked black pawn adds nothing
            if constexpr (is_zarn16) extension += pawn_extension(rank, B_PAWN, true);
            pawn_step<every>(s, s - 1, B_PAWN, promotes);
            if (rank == 6 && board[s - 2] == EMPTY && (every || quiet_wanted))
                quiet<every>(s, s - 2, B_PAWN, enemy_attack >> (s - 1) & 1 ? SPECIAL : 0);
        }
    }

    void castling() {
        uint8_t flags = board[CASTLE_FLAGS];
        if (flags == 0 || (enemy_attack >> friend_->king & 1)) return;
        if (white_to_move) {
            if ((flags & 1) && board[F1] == EMPTY && board[G1] == EMPTY &&
                !(enemy_attack >> F1 & 1))
                push(WHITE_OO, BASE_PRESCORE);
            if ((flags & 2) && board[D1] == EMPTY && board[C1] == EMPTY && board[B1] == EMPTY &&
                !(enemy_attack >> D1 & 1))
                push(WHITE_OOO, BASE_PRESCORE);
        } else {
            if ((flags & 4) && board[F8] == EMPTY && board[G8] == EMPTY &&
                !(enemy_attack >> F8 & 1))
                push(BLACK_OO, BASE_PRESCORE);
            if ((flags & 8) && board[D8] == EMPTY && board[C8] == EMPTY && board[B8] == EMPTY &&
                !(enemy_attack >> D8 & 1))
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

    void captures();
    template <bool every>
    void all();
};

// The capture search's list: with quiet moves ruled out by min_prescore (and en passant too, which
// gains nothing), only captures, promotions and castling remain. A capture lands on an
// opponent's man that the side to move attacks, so the generator starts from those targets
// and finds their attackers; the list holds the same entries as the full pass gives, in
// another order, which the search's choice by order key does not see. zarn16's extension
// counts each capture by its man's rule here, and the rest of the rules after this pass.
void Generator::captures() {
    const Piece own_pawn = white_to_move ? W_PAWN : B_PAWN;
    const Piece own_knight = white_to_move ? W_KNIGHT : B_KNIGHT;
    const uint64_t occupied = white->men | black->men;
    const uint64_t targets = enemy->men & attacked_squares(*friend_);
    for_each_square(targets, [&](Square t) {
        int file = file_of(t), rank = rank_of(t);
        const Piece victim = board[t];
        // Pawns: a white pawn takes from one rank below, a black pawn from one rank above.
        if (white_to_move ? rank > 0 : rank < 7) {
            Square west = white_to_move ? t - 9 : t - 7, east = white_to_move ? t + 7 : t + 9;
            bool promotes = rank == (white_to_move ? 7 : 0);
            if (file != 0 && board[west] == own_pawn)
                pawn_capture<false>(west, t, own_pawn, victim, promotes);
            if (file != 7 && board[east] == own_pawn)
                pawn_capture<false>(east, t, own_pawn, victim, promotes);
        }
        for_each_square(knight_masks.v[t] & friend_->men, [&](Square s) {
            if (board[s] != own_knight) return;
            if constexpr (is_zarn16) extension += LEAPER_CAPTURE_EXTENSION;
            capture<false>(s, t, own_knight, victim);
        });
        for_each_square(king_masks.v[t] & friend_->kings, [&](Square s) {
            if constexpr (is_zarn16) extension += LEAPER_CAPTURE_EXTENSION;
            capture<false>(s, t, board[s], victim);
        });
        // Sliders: on each line through t that holds one of ours, the first man from t either
        // way, if it is such a slider.
        for (int k = 0; k < 4; k++) {
            const uint64_t sliders =
                line_masks.v[t][k] & (k & 1 ? friend_->diagonal : friend_->straight);
            if (sliders == 0) continue;
            int reach;
            Square up = first_man(t, k, occupied, &reach),
                   down = first_man(t, k + 4, occupied, &reach);
            if (up >= 0 && (sliders >> up & 1)) {
                if constexpr (is_zarn16) extension += CAPTURE_EXTENSION;
                capture<false>(up, t, board[up], victim);
            }
            if (down >= 0 && (sliders >> down & 1)) {
                if constexpr (is_zarn16) extension += CAPTURE_EXTENSION;
                capture<false>(down, t, board[down], victim);
            }
        }
    });
    // Promotions by a step ahead (rank 7 for White, rank 2 for Black).
    const uint64_t last_step = white_to_move ? 0x4040404040404040ull : 0x0202020202020202ull;
    for_each_square(friend_->men & last_step, [&](Square s) {
        Square ahead = white_to_move ? s + 1 : s - 1;
        if (board[s] == own_pawn && board[ahead] == EMPTY) promotions(s, ahead);
    });
}

// The number of squares in a set of a few (without the machine's own count instruction,
// which the portable build cannot assume).
inline int count_squares(uint64_t squares) {
    int n = 0;
    for (; squares; squares &= squares - 1) n++;
    return n;
}

// The rules' parts besides the captures, for the capture pass, which walks no quiet move.
[[maybe_unused]] void count_quiet_extension() {  // zarn17 has no use for it
    const uint64_t empty = ~(white->men | black->men);
    for_each_square(friend_->men, [empty](Square s) {
        const int rank = rank_of(s);
        const Piece p = board[s];
        switch (p) {
            case W_KING:
            case B_KING:
                extension += STEP_EXTENSION * count_squares(king_masks.v[s] & empty);
                break;
            case W_KNIGHT:
            case B_KNIGHT:
                extension += STEP_EXTENSION * count_squares(knight_masks.v[s] & empty);
                break;
            case W_ROOK:
            case B_ROOK: extension += rook_extension(s, p); break;
            case W_PAWN:
                extension += pawn_extension(rank, p, rank == 7 || board[s + 1] == EMPTY);
                break;
            case B_PAWN:
                extension += pawn_extension(rank, p, rank != 0 && board[s - 1] == EMPTY);
                break;
            default: break;
        }
    });
}

// The full pass: the side to move's men in square order, then castling and en passant.
template <bool every>
void Generator::all() {
    for_each_square(friend_->men, [this](Square s) {
        Piece p = board[s];
        switch (p) {
            case W_KING:
            case B_KING: steps<every>(s, p, king_targets); break;
            case W_QUEEN:
            case B_QUEEN: rays<every>(s, p, king_dirs[s]); break;
            case W_ROOK:
            case B_ROOK:
                if constexpr (is_zarn16) extension += rook_extension(s, p);
                rays<every>(s, p, king_dirs[s] & ROOK_DIRS);
                break;
            case W_BISHOP:
            case B_BISHOP: rays<every>(s, p, king_dirs[s] & BISHOP_DIRS); break;
            case W_KNIGHT:
            case B_KNIGHT: steps<every>(s, p, knight_targets); break;
            case W_PAWN: white_pawn<every>(s); break;
            case B_PAWN: black_pawn<every>(s); break;
            default: break;
        }
    });
    castling();
    en_passant<every>();
}

}  // namespace

void generate_moves(uint16_t min_prescore) {
    Generator gen{move_stack + move_sp, attacked_squares(*enemy), min_prescore,
                  min_prescore <= BASE_PRESCORE, (ply & 1) == 0};
    if (!gen.quiet_wanted) {
        gen.captures();
        if constexpr (is_zarn16) count_quiet_extension();
        gen.castling();
    } else if (min_prescore == ALL_MOVES) {
        gen.all<true>();
    } else {
        gen.all<false>();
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
// without the indirect calls.
void sort_moves(int first, int last) {
    uint32_t keys[256];
    const int n = last - first;
    if (n > 256) {  // longer than any list of a real position: sorted in place, slowly
        for (int i = first + 1; i < last; i++) {
            MoveEntry e = move_stack[i];
            uint32_t k = order_key(e);
            int j = i;
            while (j > first && order_key(move_stack[j - 1]) > k) {
                move_stack[j] = move_stack[j - 1];
                j--;
            }
            move_stack[j] = e;
        }
        return;
    }
    for (int i = 0; i < n; i++) keys[i] = order_key(move_stack[first + i]);
    std::sort(keys, keys + n);
    for (int i = 0; i < n; i++) {
        const uint32_t bytes = keys[i] ^ 0x8000;
        __builtin_memcpy(&move_stack[first + i], &bytes, 4);
    }
}

}  // namespace zarn
