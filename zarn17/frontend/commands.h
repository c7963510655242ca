// The front end of zarn17: the command table, the command loop and the handlers. Owns who
// plays which side (`computer`) and the version texts. Every handler receives the whole
// input line and reads its own arguments from it.
#pragma once

namespace zarn {

struct Command {
    const char* name;  // nullptr ends the table
    void (*handler)(const char* line);
    const char* help;
};

extern const Command zarn_commands[];
extern int computer[2];  // per side, 0 White and 1 Black: non-zero when the computer plays it
extern const char* const zarn_version;

// Reads and runs commands until the end of input; the computer moves after each command
// while the side to move is its own.
void command_loop();
// Plays one computer move, or ends the game when there is none.
void computer_turn();

// Command loop and display (commands.cpp)
void cmd_help(const char* line);
void cmd_bd(const char* line);
void cmd_quit(const char* line);
void cmd_xboard(const char* line);
void cmd_fen(const char* line);
void cmd_setboard(const char* line);
void cmd_default(const char* line);

// Game control and clock (game.cpp)
void cmd_new(const char* line);
void cmd_go(const char* line);
void cmd_test(const char* line);
void cmd_set_depth(const char* line);
void cmd_level(const char* line);
void cmd_st(const char* line);
void cmd_both(const char* line);
void cmd_force(const char* line);
void cmd_white(const char* line);
void cmd_black(const char* line);
void cmd_undo(const char* line);
void cmd_time(const char* line);
void cmd_otim(const char* line);
void cmd_easy(const char* line);
void cmd_computer(const char* line);
void cmd_dot(const char* line);
void cmd_post(const char* line);
void cmd_nopost(const char* line);
void cmd_hard(const char* line);
void cmd_movenow(const char* line);
void cmd_random(const char* line);

// xboard dialogue (xboard.cpp)
void cmd_accepted(const char* line);
void cmd_rejected(const char* line);
void cmd_result(const char* line);
void cmd_protover(const char* line);
void cmd_ping(const char* line);
void cmd_draw(const char* line);

}  // namespace zarn
