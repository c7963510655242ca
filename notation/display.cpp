// FEN set-up and the board diagram.
#include "notation/display.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/position.h"

namespace zarn {

int xboard_mode;

namespace {

// Reads the piece placement into `squares`; returns the character after it, or nullptr
// when the placement is malformed. Never writes outside the 64 squares.
const char* read_placement(const char* text, uint8_t* squares) {
    int rank = 7, file = 0;
    while (rank > 0 || file <= 7) {
        char c = *text++;
        if (c == '/') {
            if (rank == 0) return nullptr;  // a ninth rank
            rank--;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return nullptr;  // more than eight squares in one rank
        } else if (c != '\0' && std::strchr("KQRBNPkqrbnp", c)) {
            if (file > 7) return nullptr;
            squares[make_square(file, rank)] =
                static_cast<uint8_t>(std::strchr(piece_letters, c) - piece_letters);
            file++;
        } else {
            return nullptr;  // any other character, the end of the text included
        }
    }
    // The first rank is full: a '/', a digit or a man next would be a ninth rank or square.
    if (*text != '\0' && std::strchr("/12345678KQRBNPkqrbnp", *text)) return nullptr;
    return text;
}

// Exactly one king of each colour.
bool one_king_each(const uint8_t* squares) {
    int white_kings = 0, black_kings = 0;
    for (int s = 0; s < 64; s++) {
        white_kings += squares[s] == W_KING;
        black_kings += squares[s] == B_KING;
    }
    return white_kings == 1 && black_kings == 1;
}

// Castling rights need the king and that rook on their first squares.
uint8_t possible_castling(uint8_t rights) {
    const bool white_king = board[E1] == W_KING, black_king = board[E8] == B_KING;
    if (!white_king || board[H1] != W_ROOK) rights &= static_cast<uint8_t>(~1);
    if (!white_king || board[A1] != W_ROOK) rights &= static_cast<uint8_t>(~2);
    if (!black_king || board[H8] != B_ROOK) rights &= static_cast<uint8_t>(~4);
    if (!black_king || board[A8] != B_ROOK) rights &= static_cast<uint8_t>(~8);
    return rights;
}

// The square of a pawn that has just stepped twice: a pawn of the side that moved stands on
// it, and the two squares it passed are empty. The move generator trusts the marker, so
// anything else would make an en-passant capture of whatever stands there.
uint8_t possible_en_passant(uint8_t pawn_square) {
    if (pawn_square == 0) return 0;
    const bool white_to_move = (ply & 1) == 0;
    const int back = white_to_move ? 1 : -1;  // towards where the pawn came from
    if (board[pawn_square] != (white_to_move ? B_PAWN : W_PAWN) ||
        board[pawn_square + back] != EMPTY || board[pawn_square + 2 * back] != EMPTY)
        return 0;
    return pawn_square;
}

}  // namespace

bool set_up_position(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) text++;

    // The whole placement is checked before the game is touched. Text that ends right after
    // it has no separator and no side.
    uint8_t squares[64] = {};
    const char* rest = read_placement(text, squares);
    bool sound = rest != nullptr && rest[0] != '\0' && one_king_each(squares);
    // The separator is not examined; the side letter may be the end of the text (White).
    const int side = sound && rest[1] == 'b' ? 1 : 0;

    // The side that has just moved may not stand in check: its king could be taken.
    uint8_t old_board[BOARD_SIZE];
    const int old_ply = ply;
    std::memcpy(old_board, board, sizeof board);
    if (sound) {
        std::memset(board, 0, sizeof board);
        std::memcpy(board, squares, sizeof squares);
        ply = side;
        compute_attacks();
        if (mover_in_check()) {
            std::memcpy(board, old_board, sizeof board);
            ply = old_ply;
            compute_attacks();
            sound = false;
        }
    }
    if (!sound) {
        std::printf("fen error\n\n");
        return false;
    }

    board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(ply);
    for (rest += rest[1] != '\0' ? 2 : 1; *rest; rest++) {
        switch (*rest) {
            case 'K': board[CASTLE_FLAGS] |= 1; break;
            case 'Q': board[CASTLE_FLAGS] |= 2; break;
            case 'k': board[CASTLE_FLAGS] |= 4; break;
            case 'q': board[CASTLE_FLAGS] |= 8; break;
            default:
                // The target square's rank must be the one behind a pawn that has just
                // stepped twice: the sixth with White to move, the third with Black.
                if (*rest >= 'a' && *rest <= 'h')
                    board[EP_SQUARE] = rest[1] == (ply ? '3' : '6')
                                           ? static_cast<uint8_t>((*rest - 'a') * 8 + (ply ? 3 : 4))
                                           : 0;
                break;
        }
    }
    board[CASTLE_FLAGS] = possible_castling(board[CASTLE_FLAGS]);
    board[EP_SQUARE] = possible_en_passant(board[EP_SQUARE]);
    reset_stacks();
    // zarn16 shows every new position at the console.
    if constexpr (is_zarn16)
        if (xboard_mode == 0) print_board();
    return true;
}

void print_board() {
    if constexpr (is_zarn16)
        if (xboard_mode) return;  // zarn16 keeps the interface's channel free of diagrams
    for (int rank = 7; rank >= 0; rank--) {
        std::printf("%d ", rank + 1);
        for (int file = 0; file < 8; file++)
            std::printf(" %c", piece_letters[board[make_square(file, rank)]]);
        std::printf("\n");
    }
    uint8_t flags = board[CASTLE_FLAGS];
    std::printf("   a b c d e f g h\n%d. %s to move. %s%s%s%s ", ply / 2 + 1,
                (ply & 1) ? "Black" : "White", (flags & 1) ? "K" : "", (flags & 2) ? "Q" : "",
                (flags & 4) ? "k" : "", (flags & 8) ? "q" : "");
    if (board[EP_SQUARE] != 0)
        std::printf("%c%c", 'a' + file_of(board[EP_SQUARE]), '1' + rank_of(board[EP_SQUARE]));
    std::printf("\n");
}

}  // namespace zarn
