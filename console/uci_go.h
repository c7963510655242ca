// The `go` command of the UCI dialogue and the search it starts: the limits, pondering,
// what the dialogue reads while the search runs, the info and bestmove lines. Owns the
// limits of the running search (uci_limits, declared in console/uci.h), the requests that
// end it, the move and reply of its last completed iteration, the ponder state and the
// buffers of the lines it reads and writes. Called by the dialogue's loop; the searches call
// uci_interrupted() and uci_report_iteration() (console/uci.h).
#pragma once
#include <cstdint>

#include "console/input.h"
#include "core/position.h"

namespace zarn {

extern bool uci_stop_requested;  // by `stop`, `quit`, or a command that needs the search over
extern bool uci_quit_requested;
extern Move uci_iteration_move;      // best move of the last completed iteration of the search
extern char uci_iteration_reply[6];  // the reply its line expects, as UCI writes it; empty for none

// A `go ponder` searches as `go infinite` until the ponderhit; from then on the budget its
// clock gives counts, from the ponderhit: the client's clock runs only from then.
struct PonderState {
    bool pondering = false;
    bool given_infinite = false;  // the ponder search was also told `infinite`
    int budget = 0;               // milliseconds, computed at the go, for the side to move there
    bool clock_running = false;
    int32_t deadline = 0;
};
extern PonderState uci_ponder;

extern char uci_kept_text[INPUT_SIZE];  // a line read while the search runs
// The info line, put together before it is written at once: room for the longest pv.
inline constexpr int UCI_INFO_LINE_SIZE = 256 + 6 * 512;
extern char uci_info_line[UCI_INFO_LINE_SIZE];

// "go ...": the program's turn within the limits given, then its bestmove line.
void uci_go(const char* rest);

}  // namespace zarn
