// The UCI dialogue both programs speak when the first line they read is "uci": its loop and
// the lines for the client (console/uci.cpp), the position command (console/uci_position.h),
// `go` with its limits, pondering and what is read while a search runs (console/uci_go.h),
// and the options (console/uci_options.h). Owns `uci_mode`, the client's stream and the line
// the loop reads; the parts own the rest.
// Needs core and notation below it; each program's front end supplies the hooks below, and
// its search calls uci_interrupted() from its clock check and uci_report_iteration() after
// every completed iteration while uci_mode is set.
#pragma once
#include <cstdint>
#include <cstdio>

#include "console/computer_move.h"
#include "console/input.h"
#include "core/position.h"
#include "notation/book.h"

namespace zarn {

extern bool uci_mode;              // set once the first line was "uci", for the rest of the run
extern FILE* uci_client;           // the real standard output, while the console writes to nothing
extern FILE* uci_null_stream;      // where the console's texts go during a session
extern char uci_line[INPUT_SIZE];  // the line the loop reads
extern bool own_book;              // OwnBook: the book is asked before the search
extern bool ponder_option;  // Ponder: the client may send `go ponder`; nothing else hangs on it

// What `go` asked for; times in milliseconds, 0 for a limit that was not given.
struct GoLimits {
    int time[2] = {0, 0};  // wtime, btime
    int inc[2] = {0, 0};   // winc, binc
    bool has_time[2] = {false, false};
    int movestogo = 0;
    int movetime = 0;
    bool has_movetime = false;
    int depth = 0;       // iterations at most
    uint64_t nodes = 0;  // nodes at most
    bool infinite = false;
    bool ponder = false;  // `go ponder`: the limits hold from the ponderhit on
};
extern GoLimits uci_limits;  // of the search that runs now

// Deepest iteration a UCI search runs, whatever it was asked: the stacks are sized for it.
inline constexpr int UCI_DEEPEST = 32;

// The iteration limit of the running search: `go depth`, else the deepest there is.
inline int uci_depth_limit() {
    return uci_limits.depth > 0 && uci_limits.depth < UCI_DEEPEST ? uci_limits.depth : UCI_DEEPEST;
}

// How a program's own option took a `setoption`.
enum class OptionResult { UNKNOWN, BAD_VALUE, SET };

// The result of a program's turn under UCI.
struct UciChoice {
    Move move = NO_MOVE;
    bool from_book = false;
};

// The hooks each program's front end supplies:
const char* uci_engine_name();  // for "id name"
// Its own option lines, written with uci_send (OwnBook is written by the dialogue).
void uci_write_options();
// Sets one of its own options; `name` as the client sent it (compare without case).
OptionResult uci_set_option(const char* name, const char* value);
// A fresh game, as `new` gives, keeping the options set in this run.
void uci_new_game();
// Its own options back to their start values (tests start runs afresh with it).
void uci_reset_options();
// Its clock rule, as for the xboard `time` command: the budget of one move in milliseconds
// from the time left on its clock.
int uci_clock_budget(int time_left_ms);
// Its turn for the side to move within uci_limits: the book step (when own_book), else its
// search, and whatever its game keeps count of after a computer move. Plays nothing.
UciChoice uci_think();

// Called by the search every so many nodes while uci_mode is set: reads what the client sent
// meanwhile (answers isready at once, takes a ponderhit, keeps other lines for later) and
// returns true when the search must end now: for `stop`, `quit`, a `position`, `go` or
// `ucinewgame`, the end of input, the node limit, or the clock that a ponderhit started.
bool uci_interrupted(uint64_t nodes);
// Called by the search after every completed iteration: the info line, its pv read from the
// store as every thinking line is (search/pv_line.h).
void uci_report_iteration(int depth, int score, int32_t elapsed_ms, uint64_t nodes,
                          const int16_t* pv_store, int pv_size, Move chosen);
// The budget of the running search in milliseconds: `movetime` exactly; with a clock, the
// program's clock rule plus the increment, never more than the clock allows; the largest
// budget there is for `infinite`; `no_limit` when `go` gave no time.
int uci_budget(int no_limit);

// Whether the book step of the running uci_book_or_search gave the move.
inline bool uci_move_from_book;

// The book step and the search of uci_think, as each program's computer's turn takes them:
// `book` while the book lasts and OwnBook is on, else `search` with fresh tables. With
// OwnBook off the book is passed over, not given up: it answers again once the option is on.
template <Move (*book)(), Move (*search)()>
UciChoice uci_book_or_search() {
    uci_move_from_book = false;
    const int64_t book_entries = booksize;  // the search gives the book up; the option not
    UciChoice choice;
    choice.move = book_or_search(
        [] {
            const Move m = own_book ? book() : NO_MOVE;
            uci_move_from_book = m != NO_MOVE;
            return m;
        },
        search);
    choice.from_book = uci_move_from_book;
    if (!own_book) booksize = book_entries;
    return choice;
}

// A line to the client, flushed at once.
void uci_send(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line for the client's log: "info string " and the text.
void uci_info_string(const char* text);

// A move as UCI writes it: e2e4, e7e8q, e1g1 for castling.
void uci_move_text(Move m, char (&text)[6]);

// No UCI session and every option at its start value, as at program start (tests).
void reset_uci();

// The UCI loop, after the first line "uci": answers it, then reads commands until `quit` or
// the end of input. While it runs, every text of the console goes to a null stream; only
// the dialogue's own lines reach the client.
void uci_loop(FILE* in);

}  // namespace zarn
