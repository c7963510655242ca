// Moves as text: the forgiving reader of SAN, coordinate and castling forms, the coordinate
// and SAN printers, and the `ls` listing. All work on the current position and leave the
// board, ply, the undo stack and move_sp as they found them (the attack records are not).
#pragma once

#include "core/makemove.h"
#include "core/position.h"

namespace zarn {

// The one legal move that the text names, or 0. `chars_read` receives the characters used,
// leading blanks and trailing marks included, so several moves can be read from one line.
// A caller that knows the attack records to be current (a replay of moves from a counted
// position) says so and spares their count.
Move parse_move(const char* text, int* chars_read, Records records = Records::RECOUNT);
// e2e4, e7e8=Q, b2a1=N
void print_move_coordinate(Move m);
// The same as text, for a writer that has it before the position it is printed in.
void move_coordinate_text(Move m, char (&text)[8]);
// e4, exd5, Nbd7, R1a3, O-O, e8=Q+, Qh4#
void print_move_algebraic(Move m);
// `ls`: the legal moves of the side to move, highest ordering key first.
void cmd_list_moves(const char* line);

}  // namespace zarn
