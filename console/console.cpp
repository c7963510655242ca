// The shared command shell: the loop, the interrupt and the handlers common to both programs.
#include "console/console.h"

#include "console/input.h"
#include "console/listen.h"
#include "console/uci.h"

#include <cctype>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

#include "core/makemove.h"
#include "notation/book.h"
#include "notation/display.h"
#include "notation/moves.h"

namespace zarn {

int computer[2];
bool awaiting_first_line = true;
bool computer_waits = false;

const Command* find_command(const char* word) {
    const Command* c = zarn_commands;
    while (c->name && std::strcmp(c->name, word) != 0) c++;
    return c;
}

const char* after_word(const char* line) {
    while (std::isalpha(static_cast<unsigned char>(*line))) line++;
    while (std::isspace(static_cast<unsigned char>(*line))) line++;
    return line;
}

bool read_number(const char* line, int* value) {
    const char* p = line;
    while (std::isspace(static_cast<unsigned char>(*p))) p++;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) p++;  // the command word
    char* end = nullptr;
    const long long n = std::strtoll(p, &end, 10);
    if (end == p) {
        std::printf("Error (a number is needed): %s\n", line);
        return false;
    }
    *value = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
    return true;
}

namespace {

// The handler re-arms itself and tells a running search (console/listen.h decides what the
// interrupt means there).
extern "C" void catch_sigint(int) {
    std::signal(SIGINT, catch_sigint);
    interrupt_heard = 1;
}

}  // namespace

void read_arguments(int argc, char** argv, const char* usage, const char* version) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", version);
            std::exit(0);
        }
        std::fprintf(stderr, "%s: unknown option '%s' (see %s --help)\n", argv[0], argv[i],
                     argv[0]);
        std::exit(2);
    }
}

void tell_missing_file(const char* file) {
    static char told[8][64];
    static int told_count = 0;
    if (std::strncmp(file, "./", 2) == 0) file += 2;
    for (int i = 0; i < told_count; i++)
        if (std::strcmp(told[i], file) == 0) return;
    if (told_count < 8) std::snprintf(told[told_count++], sizeof told[0], "%s", file);
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) std::snprintf(folder, sizeof folder, "?");
    std::fprintf(stderr, "working folder %s has no %s\n", folder, file);
}

void reset_shared_game_state() {
    fiftymoverule = 0;
    moveswithoutcapture = 0;
    outbookcounter = OUT_OF_BOOK_NOTICE_DUE;
}

void open_console(const char* banner) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::printf("%s\n", banner);
    std::signal(SIGINT, catch_sigint);
}

void command_loop(FILE* in) {
    char line[COMMAND_LINE_SIZE];
    char word[COMMAND_LINE_SIZE];  // as long as the line, so "%s" cannot overrun it
    open_input(in);
    for (;;) {
        if (xboard_mode == 0) std::printf("zarn> ");
        std::fflush(stdout);
        if (next_console_line(line, sizeof line) < 0) break;
        // A first line "uci" alone makes this a UCI session for the rest of the run.
        if (awaiting_first_line) {
            awaiting_first_line = false;
            char extra[COMMAND_LINE_SIZE];
            if (std::sscanf(line, "%s %s", word, extra) == 1 && std::strcmp(word, "uci") == 0) {
                uci_loop(in);
                break;
            }
        }
        if (std::sscanf(line, "%s", word) != 1) continue;
        find_command(word)->handler(line);
        // Lines kept by a search run first, each before the computer thinks again.
        while (computer[ply & 1] && !computer_waits && !lines_kept()) computer_turn();
        if (analyzing && !lines_kept() && !analysis_done_here()) {
            analyse_position();
            if (heard == Heard::NOTHING) note_analysis_done();
        }
    }
    close_input();
}

void cmd_help(const char*) {
    std::printf("commands are:\n");
    for (const Command* c = zarn_commands;; c++) {
        std::printf("%-8s - %s\n", c->name ? c->name : "", c->help);
        if (c->name == nullptr) break;
    }
}

void cmd_bd(const char*) { print_board(); }

void cmd_quit(const char*) { std::exit(0); }

// The prompt written before this line would otherwise run into the interface's first answer
// (the feature line), which the interface then does not see as one.
void cmd_xboard(const char*) {
    if (xboard_mode == 0) std::printf("\n");
    xboard_mode = 1;
}

// zarn16's set-up shows the board itself.
void cmd_fen(const char* line) {
    if (set_up_position(after_word(line)) && !is_zarn16 && xboard_mode == 0) print_board();
}

// The interface announces set-ups this way; unlike `fen` it never gets a board back, also
// when typed at the console.
void cmd_setboard(const char* line) {
    const int mode = xboard_mode;
    xboard_mode = 1;  // zarn16's set-up shows the board outside xboard mode
    set_up_position(after_word(line));
    xboard_mode = mode;
}

namespace {

// The command words of the xboard protocol. One that the program does not run is an unknown
// command and never a move: the forgiving move reader finds a move in "hint" or "exit", and
// the interface's board and ours would part.
constexpr const char* protocol_words[] = {
    "xboard",   "protover", "accepted",  "rejected", "new",    "variant", "quit",     "random",
    "force",    "go",       "playother", "white",    "black",  "level",   "st",       "sd",
    "nps",      "time",     "otim",      "usermove", "?",      "ping",    "draw",     "result",
    "setboard", "edit",     "hint",      "bk",       "undo",   "remove",  "hard",     "easy",
    "post",     "nopost",   "analyze",   "name",     "rating", "ics",     "computer", "pause",
    "resume",   "memory",   "cores",     "egtpath",  "option", "exit",    ".",        "include",
    "exclude",  "setscore", "lift",      "put",      "hover",
};

bool is_protocol_word(const char* word) {
    for (const char* w : protocol_words)
        if (std::strcmp(w, word) == 0) return true;
    return false;
}

// The word has the shape of a move in one of the notations the move reader takes, legal
// here or not: castling (O-O, o-o, 0-0 and the queen side's), or an optional piece letter,
// from-file, from-rank and capture sign, the destination, an optional promotion, and marks.
bool reads_as_move(const char* word) {
    int end = static_cast<int>(std::strlen(word));
    while (end > 0 && std::strchr("+#!?", word[end - 1])) end--;
    auto castling_letter = [&](int i) {
        return i < end && (word[i] == 'O' || word[i] == 'o' || word[i] == '0');
    };
    if (castling_letter(0) && word[1] == '-' && castling_letter(2))
        return end == 3 || (end == 5 && word[3] == '-' && castling_letter(4));
    auto in = [](char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; };
    // The promotion, then the destination, from the end.
    if (end >= 3 && in(word[end - 1], "QRBNqrbn") &&
        (in(word[end - 2], "12345678") || word[end - 2] == '=')) {
        end--;
        if (word[end - 1] == '=') end--;
    }
    if (end < 2 || !in(word[end - 2], "abcdefgh") || !in(word[end - 1], "12345678")) return false;
    end -= 2;
    // What may stand before the destination, each at most once and in this order.
    int i = 0;
    for (const char* set : {"KQRBN", "abcdefgh", "12345678", "x:-"})
        if (i < end && in(word[i], set)) i++;
    return i == end;
}

// A line that is no move: at the console one answer for all; an interface is told whether
// a move was refused or a command is unknown, in the words of its protocol.
void refuse(const char* line, const char* word) {
    if (xboard_mode == 0)
        std::printf("no such move or command: %s\n", line);
    else if (reads_as_move(word))
        std::printf("Illegal move: %s\n", line);
    else
        std::printf("Error (unknown command): %s\n", line);
}

}  // namespace

void cmd_default(const char* line) {
    char word[COMMAND_LINE_SIZE] = "";
    std::sscanf(line, "%s", word);
    if (is_protocol_word(word)) {
        refuse(line, word);
        return;
    }
    int used;
    Move m = parse_move(line, &used);
    if (m == NO_MOVE) {
        refuse(line, word);
        return;
    }
    if (game_record_full()) {
        if (xboard_mode)
            std::printf("Illegal move: %s\n", line);
        else
            std::printf("game record full: move not played: %s\n", line);
        return;
    }
    play_game_move(m);
    computer_waits = false;
    if (xboard_mode == 0) print_board();
}

// The last move of each side goes back; the computer keeps its colour. After `white`,
// `black` or a set-up there may be one ply only, which leaves the computer's side to move:
// it waits all the same, since the interface has the move.
void cmd_remove(const char*) {
    if (undo_sp == 0) {
        std::printf("cannot undo move\n");
        return;
    }
    take_back_move();
    if (undo_sp > 0) take_back_move();
    computer_waits = true;
}

void cmd_both(const char*) {
    computer[0] = computer[1] = 1;
    computer_waits = false;
}

void cmd_force(const char*) { computer[0] = computer[1] = 0; }

void cmd_go(const char*) {
    computer[ply & 1] = 1;
    computer[(ply & 1) ^ 1] = 0;
    computer_waits = false;
}

void cmd_undo(const char*) {
    if (undo_sp == 0) {
        std::printf("cannot undo move\n");
        return;
    }
    take_back_move();
    computer[0] = computer[1] = 0;
    computer_waits = true;
}

void cmd_otim(const char* line) {
    if (std::strcmp(line, "otim") == 0 && xboard_mode == 1) std::printf("\n");
}

void cmd_ping(const char* line) {
    if (xboard_mode == 0) return;
    int n = 0;  // a bare "ping" is answered with 0
    std::sscanf(line, "%*s %d", &n);
    std::printf("pong %d\n", n);
}

// The game is over: the computer plays no more moves in it.
void cmd_result(const char* line) {
    computer[0] = computer[1] = 0;
    if (std::strcmp(line, "result 1-0") == 0)
        std::printf("1-0 {White Mates}\n");
    else if (std::strcmp(line, "result 0-1") == 0)
        std::printf("0-1 {Black Mates}\n");
    else if (std::strcmp(line, "result 1/2-1/2") == 0)
        std::printf("1/2-1/2 {Draw}\n");
    else if (std::strcmp(line, "result *") == 0)
        std::printf("* {Game unfinished}\n");
}

// zarn17 acknowledges at the console too; zarn16 only in xboard mode.
void cmd_accepted(const char* line) {
    if (std::strcmp(line, "accepted") == 0 && (!is_zarn16 || xboard_mode == 1))
        std::printf("feature accepted\n");
}

void cmd_rejected(const char* line) {
    if (std::strcmp(line, "rejected") == 0 && (!is_zarn16 || xboard_mode == 1))
        std::printf("feature rejected\n");
}

// The move the last search's line expects of the side to move, else a short search's.
void cmd_hint(const char*) {
    Move m = expected_move();
    if (m == NO_MOVE) m = hint_search();
    if (m != NO_MOVE) write_hint(m);
}

// The computer plays neither side while it analyses.
void cmd_analyze(const char*) {
    computer[0] = computer[1] = 0;
    start_analysis();
}

void cmd_exit(const char*) { analyzing = false; }

void cmd_post(const char*) { show_thinking = true; }
void cmd_nopost(const char*) { show_thinking = false; }
void cmd_hard(const char*) { ponder_on = true; }

void cmd_dot(const char*) {
    if (analyzing) write_status_line();
}

void cmd_computer(const char*) {}
void cmd_movenow(const char*) {}
void cmd_random(const char*) {}

}  // namespace zarn
