// Move parsing and printing.
#include "notation/moves.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "notation/display.h"

namespace zarn {

namespace {

constexpr char PROMOTION_LETTERS[] = "QRBN";

inline bool is_pawn(Piece p) { return p == W_PAWN || p == B_PAWN; }
// The piece letters of both colours in upper case: a piece filter names either colour.
constexpr char upper_piece_letters[] = "-KQRBNPKQRBNP";
static_assert(sizeof upper_piece_letters == sizeof piece_letters);
inline char upper_piece_letter(Piece p) { return upper_piece_letters[p]; }
// The character sets of the reader, as bits of one table built from them: the reader asks
// for every character it reads.
enum CharSet : uint8_t { PIECES = 1, FILES = 2, RANKS = 4, PROMOTIONS = 8, MARKS = 16 };
struct CharSets {
    uint8_t v[256];
};
constexpr CharSets make_char_sets() {
    CharSets t{};
    auto add = [&t](const char* set, CharSet bit) {
        for (; *set != '\0'; set++) t.v[static_cast<unsigned char>(*set)] |= bit;
    };
    add("KQRBNP", PIECES);
    add("abcdefgh", FILES);
    add("12345678", RANKS);
    add("QRBNqrbn", PROMOTIONS);
    add("+#!?", MARKS);
    return t;
}
constexpr CharSets char_sets = make_char_sets();
inline bool one_of(char c, CharSet set) { return char_sets.v[static_cast<unsigned char>(c)] & set; }

void print_square(Square s) { std::printf("%c%c", 'a' + file_of(s), '1' + rank_of(s)); }

// The move filters that the text sets; 0 means absent.
struct Filters {
    char piece = 0, from_file = 0, from_rank = 0, to_file = 0, to_rank = 0, promotion = 0;
    bool any() const { return piece || from_file || from_rank || to_file || to_rank || promotion; }
};

// The filters as a test of a move value, made once for the whole list: the square filters
// as bits of the move, the piece as its upper-case letter, the promotion as its code.
struct MoveTest {
    Move square_mask = 0, square_bits = 0;
    char piece = 0;
    int promotion = -1;  // -1: any
    explicit MoveTest(const Filters& f) {
        auto add = [this](char filter, char first, int shift) {
            if (!filter) return;
            square_mask |= 7 << shift;
            square_bits |= (filter - first) << shift;
        };
        add(f.to_rank, '1', 0);
        add(f.to_file, 'a', 3);
        add(f.from_rank, '1', 6);
        add(f.from_file, 'a', 9);
        piece = f.piece;
        if (f.promotion) {
            const char letter =
                static_cast<char>(std::toupper(static_cast<unsigned char>(f.promotion)));
            promotion =
                static_cast<int>(std::strchr(PROMOTION_LETTERS, letter) - PROMOTION_LETTERS);
        }
    }
    bool operator()(Move m) const {
        return (m & square_mask) == square_bits &&
               (!piece || piece == upper_piece_letter(board[from_square(m)])) &&
               (promotion < 0 || promotion == promotion_code(m));
    }
};

}  // namespace

Move parse_move(const char* text, int* chars_read, Records records) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) p++;

    Filters f;
    const bool castling_letter = *p == 'o' || *p == 'O' || *p == '0';
    if (castling_letter && (!std::strncmp(p, "o-o-o", 5) || !std::strncmp(p, "O-O-O", 5) ||
                            !std::strncmp(p, "0-0-0", 5))) {
        f.piece = 'K', f.from_file = 'e', f.to_file = 'c';
        p += 5;
    } else if (castling_letter && (!std::strncmp(p, "o-o", 3) || !std::strncmp(p, "O-O", 3) ||
                                   !std::strncmp(p, "0-0", 3))) {
        f.piece = 'K', f.from_file = 'e', f.to_file = 'g';
        p += 3;
    } else {
        if (one_of(*p, PIECES)) f.piece = *p++;
        if (one_of(*p, FILES)) f.to_file = *p++;
        if (one_of(*p, RANKS)) f.to_rank = *p++;
        if (*p == '-' || *p == 'x') p++;
        if (one_of(*p, FILES)) {  // a second square: what came before was the origin
            f.from_file = f.to_file;
            f.from_rank = f.to_rank;
            f.to_file = *p++;
            f.to_rank = 0;
        }
        if (one_of(*p, RANKS)) f.to_rank = *p++;
        if (*p == '=') p++;
        if (one_of(*p, PROMOTIONS)) f.promotion = *p++;
    }
    while (one_of(*p, MARKS)) p++;
    *chars_read = static_cast<int>(p - text);
    if (!f.any()) return NO_MOVE;

    Move found = NO_MOVE;
    int count = 0;
    bool ambiguous = false;
    // The list is examined from the last generated move to the first.
    for_each_legal_move(
        ListWalk::FROM_TOP, MoveTest(f),
        [&](Move m) {
            if (count == 0) {
                found = m;
                count = 1;
                return true;
            }
            // Pawn moves win over piece moves when the text names no piece.
            bool new_pawn = is_pawn(board[from_square(m)]);
            bool old_pawn = is_pawn(board[from_square(found)]);
            if (f.piece || (new_pawn && old_pawn)) {
                ambiguous = true;
            } else if (new_pawn) {
                found = m;
                count = 1;
            } else if (!old_pawn) {
                count++;
            }
            return !ambiguous;
        },
        records);
    if (ambiguous || count > 1) {
        std::printf("ambiguous!\n");
        if (xboard_mode == 0) print_board();
        std::printf("%s\n", text);
        return NO_MOVE;
    }
    return found;
}

void move_coordinate_text(Move m, char (&text)[8]) {
    const Square from = from_square(m), to = to_square(m);
    int n = 0;
    for (const Square s : {from, to}) {
        text[n++] = static_cast<char>('a' + file_of(s));
        text[n++] = static_cast<char>('1' + rank_of(s));
    }
    if (is_special(m) && ((board[from] == W_PAWN && rank_of(to) == 7) ||
                          (board[from] == B_PAWN && rank_of(to) == 0))) {
        text[n++] = '=';
        text[n++] = PROMOTION_LETTERS[promotion_code(m)];
    }
    text[n] = '\0';
}

void print_move_coordinate(Move m) {
    char text[8];
    move_coordinate_text(m, text);
    std::printf("%s", text);
}

void print_move_algebraic(Move m) {
    Square from = from_square(m), to = to_square(m);
    Piece piece = board[from];
    if (m == WHITE_OOO || m == BLACK_OOO) {
        std::printf("O-O-O");
    } else if (m == WHITE_OO || m == BLACK_OO) {
        std::printf("O-O");
    } else if (is_pawn(piece)) {
        if (file_of(from) != file_of(to)) std::printf("%cx", 'a' + file_of(from));
        print_square(to);
        if (is_special(m) && (rank_of(to) == 0 || rank_of(to) == 7))
            std::printf("=%c", PROMOTION_LETTERS[promotion_code(m)]);
    } else {
        std::printf("%c", upper_piece_letter(piece));
        // Rivals: other legal moves of the same piece code to the same square.
        bool rivals = false, rival_on_file = false, rival_on_rank = false;
        for_each_legal_move(
            ListWalk::AS_GENERATED,
            [&](Move r) { return r != m && to_square(r) == to && board[from_square(r)] == piece; },
            [&](Move r) {
                rivals = true;
                if (file_of(from_square(r)) == file_of(from)) rival_on_file = true;
                if (rank_of(from_square(r)) == rank_of(from)) rival_on_rank = true;
                return true;
            });
        if (rivals) {
            if (!(rival_on_file && !rival_on_rank)) std::printf("%c", 'a' + file_of(from));
            if (rival_on_file) std::printf("%c", '1' + rank_of(from));
        }
        if (board[to] != EMPTY) std::printf("x");
        print_square(to);
    }

    // Check mark: "+" when the reply side is in check and has a legal move, "#" when none.
    make_move(m);
    compute_attacks();
    if (in_check()) {
        bool has_reply = false;
        for_each_legal_move(ListWalk::FROM_TOP, [&has_reply](Move) {
            has_reply = true;
            return false;
        });
        std::printf(has_reply ? "+" : "#");
    }
    take_back_move();
}

void cmd_list_moves(const char*) {
    std::printf("moves are:\n");
    int count = 0;
    for_each_legal_move(ListWalk::BEST_FIRST, [&count](Move m) {
        if constexpr (is_zarn16)
            print_move_algebraic(m);
        else
            print_move_coordinate(m);
        std::printf("\n");
        count++;
        return true;
    });
    std::printf("%d move%s\n", count, count == 1 ? "" : "s");
}

}  // namespace zarn
