// The command table of zarn16.
#include "zarn16/frontend/commands.h"

#include "notation/moves.h"
#include "zarn16/frontend/book.h"

namespace zarn {

// Ties each command word to its handler and its help text, so a new command needs a row here
// besides its handler. Console and interface commands share the table, and the mode is checked in
// the handlers: cmd_bk and cmd_time, for example, do nothing unless xboard_mode is 1. An empty
// text leaves a command without a description. The row with the null name closes the table and
// carries cmd_default, described as the entry of moves. `white` and `black` name the side to move,
// so cmd_white sets computer[1] and the program answers as Black.
const Command zarn_commands[] = {
    {"help", cmd_help, "show this list of commands"},
    {"bd", cmd_bd, "display board"},
    {"ls", cmd_list_moves, "list moves"},
    {"new", cmd_new, "new game"},
    {"go", cmd_go, "computer starts playing"},
    {"test", cmd_test, "search (depth)"},
    {"quit", cmd_quit, "leave chess program"},
    {"sd", cmd_set_depth, "set maximum search depth (plies)"},
    {"both", cmd_both, "computer plays both sides"},
    {"force", cmd_force, "computer plays neither side"},
    {"white", cmd_white, "white to move, computer plays black"},
    {"black", cmd_black, "black to move, computer plays white"},
    {"book", cmd_book, "lookup current position in book"},
    {"undo", cmd_undo, "undo move"},
    {"remove", cmd_remove, "take back the last move of each side"},
    {"quit", cmd_quit, "leave chess program"},
    {"xboard", cmd_xboard, "switch to xboard mode"},
    {"fen", cmd_fen, "setup new position"},
    {"setboard", cmd_setboard, "setup new position (xboard)"},
    {"level", cmd_level, "set time control (moves time inc)"},
    {"st", cmd_st, "set time control"},
    {"bk", cmd_bk, ""},
    {"draw", cmd_draw, ""},
    {"post", cmd_post, ""},
    {"nopost", cmd_nopost, ""},
    {".", cmd_dot, ""},
    {"protover", cmd_protover, ""},
    {"ping", cmd_ping, ""},
    {"computer", cmd_computer, ""},
    {"otim", cmd_otim, ""},
    {"time", cmd_time, ""},
    {"hard", cmd_hard, ""},
    {"easy", cmd_easy, ""},
    {"?", cmd_movenow, ""},
    {"random", cmd_random, ""},
    {"accepted", cmd_accepted, ""},
    {"rejected", cmd_rejected, ""},
    {"result", cmd_result, ""},
    {"hint", cmd_hint, "show a move for the side to move"},
    {"analyze", cmd_analyze, "analyse the position without limit (exit leaves)"},
    {"exit", cmd_exit, "leave analysis"},
    {nullptr, cmd_default, "enter moves in algebraic notation"},
};

}  // namespace zarn
