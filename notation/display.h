// Position set-up from FEN text and the board diagram. Owns `xboard_mode`, the display
// switch that the front end sets and that every writer of boards and prompts reads.
#pragma once

namespace zarn {

extern int xboard_mode;  // 0 at the console, 1 after the `xboard` command

inline constexpr const char* INITIAL_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Replaces the position by the one described; on a malformed placement, a side without
// exactly one king, or the side not to move in check, writes "fen error" and leaves the game
// exactly as it was (returning false). Castling rights whose king or rook is not on its first
// square are dropped, and so is an en-passant square on the wrong rank or without the pawn
// that has just stepped twice past it.
bool set_up_position(const char* text);
// Writes the diagram and the status line.
void print_board();

}  // namespace zarn
