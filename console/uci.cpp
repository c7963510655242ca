// The UCI dialogue's loop and the lines for the client; its parts are the position command
// (console/uci_position.cpp), `go` and the search (console/uci_go.cpp) and the options
// (console/uci_options.cpp).
#include "console/uci.h"

#include <cstdarg>
#include <cstring>

#include "console/input.h"
#include "console/uci_go.h"
#include "console/uci_options.h"
#include "console/uci_position.h"
#include "console/uci_words.h"
#include "notation/display.h"

namespace zarn {

bool uci_mode;
FILE* uci_client;
FILE* uci_null_stream;
char uci_line[INPUT_SIZE];

void uci_send(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(uci_client, format, args);
    va_end(args);
    std::fflush(uci_client);
}

namespace {

// A stream that takes every text and keeps none; the console's printers write to it.
ssize_t write_nothing(void*, const char*, size_t size) { return static_cast<ssize_t>(size); }

FILE* null_stream() {
    if (!uci_null_stream) {
        cookie_io_functions_t io{nullptr, write_nothing, nullptr, nullptr};
        uci_null_stream = fopencookie(nullptr, "w", io);
        if (uci_null_stream) std::setvbuf(uci_null_stream, nullptr, _IOFBF, 1 << 14);
    }
    return uci_null_stream;
}

}  // namespace

void uci_info_string(const char* text) { uci_send("info string %s\n", text); }

void uci_move_text(Move m, char (&text)[6]) {
    const Square from = from_square(m), to = to_square(m);
    text[0] = static_cast<char>('a' + file_of(from));
    text[1] = static_cast<char>('1' + rank_of(from));
    text[2] = static_cast<char>('a' + file_of(to));
    text[3] = static_cast<char>('1' + rank_of(to));
    text[4] = '\0';
    if (is_special(m) && ((board[from] == W_PAWN && rank_of(to) == 7) ||
                          (board[from] == B_PAWN && rank_of(to) == 0))) {
        text[4] = "qrbn"[promotion_code(m)];
        text[5] = '\0';
    }
}

void reset_uci() {
    uci_mode = false;
    own_book = true;
    ponder_option = false;
    uci_limits = GoLimits{};
    uci_reset_options();
}

void uci_loop(FILE* in) {
    // 1. The prompt written before the first line ends here; from now on the console's texts
    // go nowhere and the client's lines go to the real output.
    if (xboard_mode == 0) std::printf("\n");
    std::fflush(stdout);
    uci_mode = true;
    uci_client = stdout;
    FILE* null = null_stream();
    if (null) stdout = null;

    // 2. Input from the start, or after the first line when the console read it.
    if (input_stream() != in) open_input(in);
    read_errors_allowed = 1;
    long_line_dropped = [] { uci_send("info string line too long: ignored\n"); };
    uci_stop_requested = uci_quit_requested = false;
    uci_ponder.pondering = uci_ponder.clock_running = false;
    uci_forget_position();

    // 3. The answer to "uci", then command after command.
    uci_identify();
    while (!uci_quit_requested && next_line(uci_line)) {
        const char* rest;
        const char* command = command_of(uci_line, &rest);
        if (std::strcmp(command, "uci") == 0)
            uci_identify();
        else if (std::strcmp(command, "isready") == 0)
            uci_send("readyok\n");
        else if (std::strcmp(command, "setoption") == 0)
            uci_setoption(rest);
        else if (std::strcmp(command, "ucinewgame") == 0) {
            uci_new_game();
            uci_forget_position();
        } else if (std::strcmp(command, "position") == 0)
            uci_position(rest);
        else if (std::strcmp(command, "go") == 0)
            uci_go(rest);
        else if (std::strcmp(command, "quit") == 0)
            uci_quit_requested = true;
        // debug, register, stop and ponderhit outside a search, and unknown lines: nothing.
    }

    // 4. Back to the console's output, for whoever called.
    std::fflush(stdout);
    stdout = uci_client;
}

}  // namespace zarn
