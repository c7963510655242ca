// The position command of the UCI dialogue and the moves as UCI writes them. Owns the last
// position that was set up without fault and the buffers its FEN is read into. Called by
// the dialogue's loop (console/uci.cpp) and its `go` (console/uci_go.cpp).
#pragma once
#include "console/input.h"
#include "core/position.h"

namespace zarn {

// The text after "position" of the last command that set up without fault, to go back to
// after a faulty one.
extern char uci_last_position[INPUT_SIZE];
extern char uci_fen[INPUT_SIZE];        // the FEN of the command being read
extern char uci_fen_field[INPUT_SIZE];  // one word of it

// "position startpos|fen FEN [moves ...]": sets it up; on a fault writes what it was and
// goes back to the last good position.
void uci_position(const char* rest);
// After `ucinewgame` or at the start of a session: the last good position is the start.
void uci_forget_position();
// The legal move of the position that UCI writes as `text`, or 0.
Move uci_find_move(const char* text);
// The first legal move, or 0 when there is none.
Move first_legal_move();

}  // namespace zarn
