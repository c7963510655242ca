// The limits of `go` and the search it starts: pondering, what the dialogue reads while the
// search runs, the budget, and the info and bestmove lines.
#include "console/uci_go.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "console/uci.h"
#include "console/uci_position.h"
#include "console/uci_words.h"
#include "core/makemove.h"
#include "search/clock.h"
#include "search/pv_line.h"

namespace zarn {

GoLimits uci_limits;
bool uci_stop_requested, uci_quit_requested;
Move uci_iteration_move;
char uci_iteration_reply[6];
PonderState uci_ponder;
char uci_kept_text[INPUT_SIZE];
char uci_info_line[UCI_INFO_LINE_SIZE];

namespace {

// The ponder search goes on as a search of its own clock, which starts now.
void take_ponderhit() {
    uci_ponder.pondering = false;
    uci_limits.infinite = uci_ponder.given_infinite;
    if (uci_ponder.given_infinite) return;
    uci_ponder.deadline = static_cast<int32_t>(static_cast<uint32_t>(get_ms()) +
                                               static_cast<uint32_t>(uci_ponder.budget));
    uci_ponder.clock_running = true;
}

// A command that needs the search over before it can run.
bool ends_search(const char* command) {
    return std::strcmp(command, "position") == 0 || std::strcmp(command, "go") == 0 ||
           std::strcmp(command, "ucinewgame") == 0;
}

// While a search runs (or an infinite or ponder search waits for its end): answers isready at
// once, whatever waits before it, as the client that sends it waits for nothing else; acts on
// stop, quit and ponderhit; keeps every other line for after the search, in order. A
// position, go or ucinewgame is kept and ends the search: its bestmove comes first, then the
// command runs. Once stopped, nothing more is looked at: the rest waits its turn.
void look_at_input(bool wait) {
    read_input(wait && find_newline(kept_end) < 0);  // no waiting while lines are unread
    while (!uci_stop_requested) {
        int nl = find_newline(kept_end);
        if (nl < 0) break;
        int n = nl - kept_end;
        std::memcpy(uci_kept_text, input + kept_end, static_cast<size_t>(n));
        uci_kept_text[n] = '\0';
        const char* rest;
        const char* command = command_of(uci_kept_text, &rest);
        if (std::strcmp(command, "quit") == 0) {
            uci_stop_requested = uci_quit_requested = true;
        } else if (std::strcmp(command, "isready") == 0) {
            uci_send("readyok\n");
        } else if (std::strcmp(command, "stop") == 0) {
            uci_stop_requested = true;
        } else if (std::strcmp(command, "ponderhit") == 0) {
            if (uci_ponder.pondering)
                take_ponderhit();  // a ponderhit to any other search means nothing
        } else {
            kept_end = nl + 1;  // for after the search
            if (ends_search(command)) uci_stop_requested = true;
            continue;
        }
        remove_input(kept_end, nl + 1);
    }
}

// A number of milliseconds or nodes; false when the word is none.
bool read_go_number(const char*& p, long long* value) {
    char word[32];
    const char* after = next_word(p, word);
    char* end;
    errno = 0;
    long long v = std::strtoll(word, &end, 10);
    if (word[0] == '\0' || *end != '\0' || errno == ERANGE) return false;
    p = after;
    *value = v;
    return true;
}

int as_ms(long long v) { return v < 0 ? 0 : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

GoLimits read_go(const char* p) {
    GoLimits l;
    for (;;) {
        char word[32];
        p = next_word(p, word);
        if (word[0] == '\0') break;
        long long v;
        const int side = word[0] == 'b' ? 1 : 0;
        if (std::strcmp(word, "infinite") == 0) {
            l.infinite = true;
        } else if (std::strcmp(word, "ponder") == 0) {
            l.ponder = true;
        } else if (std::strcmp(word, "wtime") == 0 || std::strcmp(word, "btime") == 0) {
            if (read_go_number(p, &v)) {
                l.time[side] = as_ms(v);
                l.has_time[side] = true;
            }
        } else if (std::strcmp(word, "winc") == 0 || std::strcmp(word, "binc") == 0) {
            if (read_go_number(p, &v)) l.inc[side] = as_ms(v);
        } else if (std::strcmp(word, "movestogo") == 0) {
            if (read_go_number(p, &v)) l.movestogo = as_ms(v);
        } else if (std::strcmp(word, "movetime") == 0) {
            if (read_go_number(p, &v)) {
                l.movetime = as_ms(v);
                l.has_movetime = true;
            }
        } else if (std::strcmp(word, "depth") == 0) {
            if (read_go_number(p, &v)) l.depth = v < 1 ? 1 : as_ms(v);
        } else if (std::strcmp(word, "nodes") == 0) {
            if (read_go_number(p, &v)) l.nodes = v < 1 ? 1 : static_cast<uint64_t>(v);
        }
        // Anything else (searchmoves and its moves, mate) is passed over.
    }
    return l;
}

}  // namespace

void uci_go(const char* rest) {
    // 1. The limits, and a clean slate for what the search reads and reports.
    uci_limits = read_go(rest);
    uci_stop_requested = false;
    kept_end = 0;  // what came after this go is looked at afresh, in its order
    uci_iteration_move = NO_MOVE;
    uci_iteration_reply[0] = '\0';

    // 2. A ponder search has the budget of its clock once the move is played, and none until
    // then (both program hooks give uci_budget the same budget for a go without time).
    uci_ponder.pondering = uci_limits.ponder;
    uci_ponder.clock_running = false;
    if (uci_ponder.pondering) {
        uci_ponder.given_infinite = uci_limits.infinite;
        uci_limits.infinite = false;
        uci_ponder.budget = uci_budget(DEFAULT_BUDGET);
        uci_limits.infinite = true;
    }

    // 3. The program's turn: book or search.
    UciChoice choice = uci_think();

    // 4. An infinite or ponder search ends only on stop (or ponderhit), also when it has
    // nothing left to search.
    while (uci_limits.infinite && !uci_stop_requested && !input_ended) look_at_input(true);

    // 5. Stopped by the client: the best move of the last complete iteration.
    Move m = choice.move;
    if (uci_stop_requested && uci_iteration_move != NO_MOVE && !choice.from_book)
        m = uci_iteration_move;

    // 6. Only a legal move leaves the program; none at all only when there is none. The
    // reply to ponder on is the second move of the line of that move, when it has one.
    if (m != NO_MOVE && !is_move_of_position(m)) m = NO_MOVE;
    if (m == NO_MOVE) m = first_legal_move();
    char text[6] = "0000";
    if (m != NO_MOVE) uci_move_text(m, text);
    if (choice.from_book && m == choice.move) uci_send("info string book move %s\n", text);
    if (m != NO_MOVE && m == uci_iteration_move && uci_iteration_reply[0] != '\0')
        uci_send("bestmove %s ponder %s\n", text, uci_iteration_reply);
    else
        uci_send("bestmove %s\n", text);
    uci_stop_requested = false;
    uci_ponder.pondering = uci_ponder.clock_running = false;
    uci_limits = GoLimits{};
}

int uci_budget(int no_limit) {
    const GoLimits& l = uci_limits;
    const int side = ply & 1;
    if (l.infinite) return INT32_MAX;
    if (l.has_movetime) return l.movetime;
    if (!l.has_time[side]) return no_limit;
    // The moves to go share the clock as xboard's `level` has them do; a quarter of the
    // clock stays in hand whatever the increment promises.
    const long long left = l.time[side];
    long long budget = static_cast<long long>(uci_clock_budget(l.time[side])) + l.inc[side];
    if (l.movestogo > 0) budget = std::max(budget, left / l.movestogo + l.inc[side]);
    budget = std::min(budget, left - left / 4);
    return static_cast<int>(std::max(budget, 0LL));
}

bool uci_interrupted(uint64_t nodes) {
    if (!uci_stop_requested) look_at_input(false);
    return uci_stop_requested || (uci_limits.infinite && input_ended) ||
           (uci_limits.nodes > 0 && nodes >= uci_limits.nodes) ||
           (uci_ponder.clock_running && ms_between(uci_ponder.deadline, get_ms()) >= 0);
}

void uci_report_iteration(int depth, int score, int32_t elapsed_ms, uint64_t nodes,
                          const int16_t* pv_store, int pv_size, Move chosen) {
    uci_iteration_move = chosen;
    uci_iteration_reply[0] = '\0';
    const uint64_t ms = elapsed_ms > 0 ? static_cast<uint64_t>(elapsed_ms) : 0;
    const uint64_t nps = nodes * 1000 / (ms > 0 ? ms : 1);
    // Mate in n scores 30001 - n; being mated in n, -(30000 - n).
    char score_text[32];
    if (score > 29000)
        std::snprintf(score_text, sizeof score_text, "mate %d", 30001 - score);
    else if (score < -29000)
        std::snprintf(score_text, sizeof score_text, "mate %d", -(30000 + score));
    else
        std::snprintf(score_text, sizeof score_text, "cp %d", score);
    // The line is put together first and written at once.
    int n = std::snprintf(uci_info_line, sizeof uci_info_line,
                          "info depth %d score %s time %" PRIu64 " nodes %" PRIu64 " nps %" PRIu64
                          " pv",
                          depth, score_text, ms, nodes, nps);
    auto append = [&n](Move m) {
        char text[6];
        uci_move_text(m, text);
        if (n + 8 < static_cast<int>(sizeof uci_info_line))
            n += std::snprintf(uci_info_line + n, 8, " %s", text);
    };
    walk_stored_line(pv_store, pv_size, chosen, [&append](Move m, int index) {
        if (m == NO_MOVE) return;  // no move chosen: the line is empty
        append(m);
        if (index == 1) uci_move_text(m, uci_iteration_reply);
    });
    uci_send("%s\n", uci_info_line);
}

}  // namespace zarn
