// The position command: the set-up of startpos or a FEN and the moves played from it, and the
// way back to the last good position after a faulty command.
#include "console/uci_position.h"

#include <cctype>
#include <cstring>

#include "console/uci.h"
#include "console/uci_words.h"
#include "core/makemove.h"
#include "notation/display.h"
#include "notation/moves.h"

namespace zarn {

char uci_last_position[INPUT_SIZE] = "startpos";
char uci_fen[INPUT_SIZE];
char uci_fen_field[INPUT_SIZE];

Move uci_find_move(const char* text) {
    const size_t length = std::strlen(text);
    if (length != 4 && length != 5) return NO_MOVE;
    char lower[6];
    for (size_t i = 0; i <= length; i++)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    Move found = NO_MOVE;
    auto written_as_text = [&lower](Move m) {
        char t[6];
        uci_move_text(m, t);
        return std::strcmp(t, lower) == 0;
    };
    for_each_legal_move(ListWalk::AS_GENERATED, written_as_text, [&found](Move m) {
        found = m;
        return false;
    });
    return found;
}

Move first_legal_move() {
    Move found = NO_MOVE;
    for_each_legal_move(ListWalk::AS_GENERATED, [&found](Move m) {
        found = m;
        return false;
    });
    return found;
}

namespace {

// A FEN names the side to move: w or b (the set-up takes anything else for White).
bool names_side(const char* fen) {
    char placement[100], side[8];
    next_word(next_word(fen, placement), side);
    return std::strcmp(side, "w") == 0 || std::strcmp(side, "b") == 0;
}

// Sets up "startpos" or "fen FEN", then plays the moves after "moves". On a fault writes
// what it was and returns false; the position is then whatever was reached.
bool apply_position(const char* text) {
    char word[16];
    const char* p = next_word(text, word);
    if (std::strcmp(word, "startpos") == 0) {
        set_up_position(INITIAL_FEN);
        p = next_word(p, word);
    } else if (std::strcmp(word, "fen") == 0) {
        // The FEN is every word up to "moves".
        uci_fen[0] = '\0';
        size_t n = 0;
        for (;;) {
            const char* after = next_word(p, uci_fen_field);
            if (uci_fen_field[0] == '\0' || std::strcmp(uci_fen_field, "moves") == 0) {
                std::strcpy(word, uci_fen_field[0] ? "moves" : "");
                p = after;
                break;
            }
            const size_t len = std::strlen(uci_fen_field);
            if (n + len + 2 < sizeof uci_fen) {
                if (n > 0) uci_fen[n++] = ' ';
                std::memcpy(uci_fen + n, uci_fen_field, len + 1);
                n += len;
            }
            p = after;
        }
        // The set-up refuses what is no chess position and drops impossible castling rights
        // and en-passant squares.
        if (!names_side(uci_fen) || !set_up_position(uci_fen)) {
            uci_send("info string bad fen: %s\n", uci_fen);
            return false;
        }
    } else {
        uci_send("info string position needs startpos or fen\n");
        return false;
    }
    if (word[0] == '\0') return true;
    if (std::strcmp(word, "moves") != 0) {
        uci_send("info string position: unexpected %s\n", word);
        return false;
    }
    for (;;) {
        char move_text[16];
        p = next_word(p, move_text);
        if (move_text[0] == '\0') return true;
        Move m = uci_find_move(move_text);
        if (m == NO_MOVE) {
            uci_send("info string illegal move: %s\n", move_text);
            return false;
        }
        if (game_record_full()) {
            uci_send("info string game record full at move: %s\n", move_text);
            return false;
        }
        make_move(m);
        refresh_position_key();
    }
}

}  // namespace

void uci_position(const char* rest) {
    if (apply_position(rest)) {
        std::snprintf(uci_last_position, sizeof uci_last_position, "%s", skip_blanks(rest));
        return;
    }
    // Back to the last good one, which sets up as it did before.
    if (!apply_position(uci_last_position)) {
        set_up_position(INITIAL_FEN);
        std::strcpy(uci_last_position, "startpos");
    }
}

void uci_forget_position() { std::strcpy(uci_last_position, "startpos"); }

}  // namespace zarn
