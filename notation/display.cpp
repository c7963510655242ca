// FEN set-up and the board diagram.
#include "notation/display.h"

#include <cctype>
#include <cstdio>
#include <cstring>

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

}  // namespace

bool set_up_position(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) text++;

    // The whole placement is checked before the game is touched.
    uint8_t squares[64] = {};
    const char* rest = read_placement(text, squares);
    if (rest == nullptr || rest[0] == '\0' || rest[1] == '\0') {
        std::printf("fen error\n\n");
        return false;
    }

    std::memset(board, 0, sizeof board);
    std::memcpy(board, squares, sizeof squares);
    rest++;  // the separator is not examined
    ply = *rest == 'b' ? 1 : 0;
    board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(ply);
    for (rest++; *rest; rest++) {
        switch (*rest) {
            case 'K': board[CASTLE_FLAGS] |= 1; break;
            case 'Q': board[CASTLE_FLAGS] |= 2; break;
            case 'k': board[CASTLE_FLAGS] |= 4; break;
            case 'q': board[CASTLE_FLAGS] |= 8; break;
            default:
                if (*rest >= 'a' && *rest <= 'h')
                    board[EP_SQUARE] = static_cast<uint8_t>((*rest - 'a') * 8 + (ply ? 3 : 4));
                break;
        }
    }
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
