// What a running search hears at the console and in xboard mode: the one hook both searches
// call every 1024 nodes (it passes to UCI's own under UCI), what each kind of search does with
// the lines that come meanwhile, and the line of the last search for `hint` and pondering.
// Owns how the running search was ended, the thinking and pondering switches, the analysis
// state and the interrupt flag. Needs the input (console/input.h) and the command table; the
// searches call search_interrupted() and note_line(), the front ends the rest.
#pragma once
#include <csignal>
#include <cstdint>

#include "core/position.h"

namespace zarn {

// What the running search is for; its kind decides what a line that comes does.
enum class Listening {
    MOVE,      // the computer's move (and `test`)
    PONDER,    // the reply the line expects is on the board: the opponent's time
    ANALYSIS,  // without limit, until a line changes the position or ends it
    QUIET,     // a short search for `hint`, which hears nothing
};

// How input ended or turned the running search.
enum class Heard {
    NOTHING,
    MOVE_NOW,    // play the best move so far
    ABORT,       // no move: the line that came runs after the search
    PONDER_HIT,  // the expected reply came: the search goes on as the move's search
};

extern Heard heard;                                 // since listen_for
extern bool show_thinking;                          // post (the default) and nopost
extern bool ponder_on;                              // hard turns it on, easy off (the default)
extern bool analyzing;                              // between `analyze` and `exit`
extern volatile std::sig_atomic_t interrupt_heard;  // an interrupt came (Ctrl-C)
// Called on a ponder hit, while the search runs: the front end starts the move's clock.
extern void (*ponder_hit)();

// The nodes a quiet search looks at, at most.
inline constexpr uint64_t QUIET_NODES = 200000;

// Before each search: its kind, and nothing heard yet.
void listen_for(Listening kind);
// Before the reply is played for a ponder search: the move whose text makes a hit.
void expect_reply(Move reply);
// The hook of both searches, every 1024 nodes: true when the search must end now.
bool search_interrupted(uint64_t nodes);
// True while lines that came during the last search wait for the command loop.
bool lines_kept();

// At the root, whenever a move becomes the best: the move and, when the principal-variation
// store holds its line, the reply it expects.
void note_line(const int16_t* store, int size, Move chosen);
// After the computer's move is played, so that its line's reply is known as expected.
void note_move_played(Move m);
// The move that the last search's line expects of the side to move now, or 0.
Move expected_move();
// "Hint: " and the move, a move of the current position.
void write_hint(Move m);

// What the searches that play nothing (pondering until its hit, analysis, a hint) need of
// the program: its root search and clock, and a way to keep the results that its game reads
// (scores, counters) out of their reach.
struct ProgramSearch {
    Move (*root_search)(int depth);
    const int* depth;    // its maxdepth
    int* budget;         // its max_time
    int32_t* stop_time;  // of the running search
    void (*keep_results)();
    void (*restore_results)();
};
// After the computer's move in xboard mode with pondering on, while the opponent is to move.
bool wants_to_ponder();
// Thinking on the opponent's time: the reply that the line expects is played and searched
// to `depth` without a clock. When that reply comes, the search goes on as the move's
// search, its budget counted from then, and true is returned with its move in *m (unless a
// line aborted it after the hit). Any other line ends it, the reply is taken back and the
// kept results restored.
bool ponder(const ProgramSearch& program, int depth, Move* m);
// The analysis of the current position, to `depth` without a clock, with fresh tables; from
// a script (no live input) within the limits of a move instead.
void analyse(const ProgramSearch& program, int depth);
// A short search that writes nothing (QUIET_NODES at most) for a hint; its move or 0.
Move quiet_search(const ProgramSearch& program, int depth);

// The analysis status line of CECP: "stat01: time nodes ply mvleft mvtot mvname".
void write_status_line();
// The last analysis ran to its end on this position: it is not started again.
bool analysis_done_here();
void note_analysis_done();
// `analyze`: from now on the loop analyses every new position.
void start_analysis();

// Everything that listening starts a run with: thinking shown, no pondering, no analysis,
// nothing heard and no line kept from a search (tests start runs afresh with it).
void reset_listening();

}  // namespace zarn
