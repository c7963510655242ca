// The command table and the command loop.
#include "zarn17/frontend/commands.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/makemove.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "notation/readline.h"
#include "zarn17/frontend/book.h"

namespace zarn {

// Takes the first word of each input line, looks it up in a table by exact match and passes the
// whole line to the handler found there. A word that matches nothing falls through to the closing
// entry, which tries the line as a move. After each handler the loop gives the computer its turn
// while computer[ply & 1], the flag of the side to move, is set, so handlers start or stop its
// play by setting these flags.
int computer[2];
const char* const zarn_version = "ZARN 1.7 beta 2";

// The entry with the null name must stay last: it ends both the lookup and the help listing, so an
// entry placed after it would never be reached.
const Command zarn_commands[] = {
    {"help", cmd_help, "show this list of commands"},
    {"bd", cmd_bd, "display board"},
    {"ls", cmd_list_moves, "list moves"},
    {"new", cmd_new, "new game"},
    {"go", cmd_go, "computer starts playing"},
    {"test", cmd_test, "search (depth)"},
    {"quit", cmd_quit, "leave chess program"},
    {"sd", cmd_set_depth, "set maximum search depth (plies)"},
    {"level", cmd_level, "set time control (moves time inc)"},
    {"st", cmd_st, "set time control"},
    {"both", cmd_both, "computer plays both sides"},
    {"force", cmd_force, "computer plays neither side"},
    {"white", cmd_white, "set computer to play white"},
    {"black", cmd_black, "set computer to play black"},
    {"book", cmd_book, "lookup current position in book"},
    {"undo", cmd_undo, "undo move"},
    {"quit", cmd_quit, "leave chess program"},
    {"xboard", cmd_xboard, "switch to xboard mode"},
    {"fen", cmd_fen, "setup new position"},
    {"setboard", cmd_setboard, "setup new position (xboard)"},
    {"computer", cmd_computer, ""},
    {"accepted", cmd_accepted, ""},
    {"rejected", cmd_rejected, ""},
    {".", cmd_dot, ""},
    {"post", cmd_post, ""},
    {"nopost", cmd_nopost, ""},
    {"result", cmd_result, ""},
    {"protover", cmd_protover, ""},
    {"ping", cmd_ping, ""},
    {"hard", cmd_hard, ""},
    {"easy", cmd_easy, ""},
    {"?", cmd_movenow, ""},
    {"draw", cmd_draw, ""},
    {"otim", cmd_otim, ""},
    {"time", cmd_time, ""},
    {"random", cmd_random, ""},
    {nullptr, cmd_default, "enter moves in algebraic notation"},
};

void cmd_help(const char*) {
    std::printf("commands are:\n");
    for (const Command* c = zarn_commands;; c++) {
        std::printf("%-8s - %s\n", c->name ? c->name : "", c->help);
        // Tested after printing, so the closing entry is listed too, with a blank name.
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

namespace {

// The text after the command word and the blanks that follow it.
const char* after_word(const char* line) {
    while (std::isalpha(static_cast<unsigned char>(*line))) line++;
    while (std::isspace(static_cast<unsigned char>(*line))) line++;
    // For "fen 8/8" this points at the first 8; with nothing after the word it is an empty string.
    return line;
}

}  // namespace

void cmd_fen(const char* line) {
    if (set_up_position(after_word(line)) && xboard_mode == 0) print_board();
}

// The interface sets up its position the same way; it never wants the diagram.
void cmd_setboard(const char* line) { set_up_position(after_word(line)); }

void cmd_default(const char* line) {
    int used;
    Move m = parse_move(line, &used);
    if (m == NO_MOVE) {
        std::printf("no such move or command: %s\n", line);
        return;
    }
    // Checked before make_move, so a refused move leaves the position as it was.
    if (game_record_full()) {
        std::printf("game record full: move not played: %s\n", line);
        return;
    }
    make_move(m);
    refresh_position_key();
    if (xboard_mode == 0) print_board();
}

void command_loop() {
    char line[128];
    char word[128];
    for (;;) {
        if (xboard_mode == 0) std::printf("zarn> ");
        // The prompt has no newline, and output to a pipe is buffered: without the flush it could
        // stay unseen while the loop waits for input.
        std::fflush(stdout);
        if (readline(line, sizeof line, stdin) < 0) return;
        // A blank line yields no word and is skipped before the computer's turn is considered.
        if (std::sscanf(line, "%127s", word) != 1) continue;
        const Command* c = zarn_commands;
        while (c->name && std::strcmp(c->name, word) != 0) c++;
        // With only computer[1] set, a typed White move makes ply odd, so the computer replies
        // before the next line is read.
        c->handler(line);
        while (computer[ply & 1]) computer_turn();
    }
}

}  // namespace zarn
