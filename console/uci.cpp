// The UCI dialogue: reading ahead, positions, go, options, and the lines for the client.
#include "console/uci.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "console/computer_move.h"
#include "console/input.h"
#include "core/attacks.h"
#include "search/clock.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "search/pv_line.h"
#include "notation/book.h"
#include "notation/display.h"

namespace zarn {

bool uci_mode;
bool own_book = true;
bool ponder_option;
GoLimits uci_limits;

namespace {
FILE* client;  // the real standard output, while the console writes to the null stream
}  // namespace

void uci_send(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(client, format, args);
    va_end(args);
    std::fflush(client);
}

namespace {

bool stop_requested, quit_requested;
Move iteration_move;      // best move of the last completed iteration of the running search
char iteration_reply[6];  // the reply its line expects, as UCI writes it; empty for none

// A `go ponder` searches as `go infinite` until the ponderhit; from then on the budget its
// clock gives counts, from the ponderhit: the client's clock runs only from then.
bool pondering;
bool ponder_given_infinite;  // the ponder search was also told `infinite`
int ponder_budget;           // milliseconds, computed at the go, for the side to move there
bool ponder_clock_running;
int32_t ponder_deadline;

// The last `position` that was set up without fault, to go back to after a faulty one.
char last_position[INPUT_SIZE] = "startpos";

// A stream that takes every text and keeps none; the console's printers write to it.
ssize_t write_nothing(void*, const char*, size_t size) { return static_cast<ssize_t>(size); }

FILE* null_stream() {
    static FILE* stream = [] {
        cookie_io_functions_t io{nullptr, write_nothing, nullptr, nullptr};
        FILE* f = fopencookie(nullptr, "w", io);
        if (f) std::setvbuf(f, nullptr, _IOFBF, 1 << 14);
        return f;
    }();
    return stream;
}

// --- Input (console/input.h) ---------------------------------------------------------------

// Tokens: blank-separated words of a line.
const char* skip_blanks(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) p++;
    return p;
}

// Copies the next word into `word` (cut to its size) and returns the text after it.
template <int N>
const char* next_word(const char* p, char (&word)[N]) {
    p = skip_blanks(p);
    int n = 0;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) {
        if (n < N - 1) word[n++] = *p;
        p++;
    }
    word[n] = '\0';
    return p;
}

constexpr const char* uci_commands[] = {"uci",      "debug",      "isready",  "setoption",
                                        "register", "ucinewgame", "position", "go",
                                        "stop",     "ponderhit",  "quit"};

// The first word of the line that is a command (unknown words before it are skipped, as the
// protocol asks); *rest receives the text after it. Empty text when there is none.
const char* command_of(const char* line, const char** rest) {
    static char word[16];
    const char* p = line;
    for (;;) {
        p = next_word(p, word);
        if (word[0] == '\0') {
            *rest = p;
            return "";
        }
        for (const char* c : uci_commands)
            if (std::strcmp(word, c) == 0) {
                *rest = p;
                return c;
            }
    }
}

// The ponder search goes on as a search of its own clock, which starts now.
void take_ponderhit() {
    pondering = false;
    uci_limits.infinite = ponder_given_infinite;
    if (ponder_given_infinite) return;
    ponder_deadline = static_cast<int32_t>(static_cast<uint32_t>(get_ms()) +
                                           static_cast<uint32_t>(ponder_budget));
    ponder_clock_running = true;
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
    while (!stop_requested) {
        int nl = find_newline(kept_end);
        if (nl < 0) break;
        static char text[INPUT_SIZE];
        int n = nl - kept_end;
        std::memcpy(text, input + kept_end, n);
        text[n] = '\0';
        const char* rest;
        const char* command = command_of(text, &rest);
        if (std::strcmp(command, "quit") == 0) {
            stop_requested = quit_requested = true;
        } else if (std::strcmp(command, "isready") == 0) {
            uci_send("readyok\n");
        } else if (std::strcmp(command, "stop") == 0) {
            stop_requested = true;
        } else if (std::strcmp(command, "ponderhit") == 0) {
            if (pondering) take_ponderhit();  // a ponderhit to any other search means nothing
        } else {
            kept_end = nl + 1;  // for after the search
            if (ends_search(command)) stop_requested = true;
            continue;
        }
        remove_input(kept_end, nl + 1);
    }
}

// --- Moves and positions ---------------------------------------------------------------------

// The legal move of the position that UCI writes as `text`, or 0.
Move find_move(const char* text) {
    const size_t length = std::strlen(text);
    if (length != 4 && length != 5) return NO_MOVE;
    char lower[6];
    for (size_t i = 0; i <= length; i++)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    Move found = NO_MOVE;
    auto written_as_text = [&lower](Move m) {
        char t[6];
        uci_move_text(m, t);
        return std::strcmp(t, lower) == 0;
    };
    for_each_legal_move(ListWalk::AS_GENERATED, written_as_text, [&found](Move m) {
        found = m;
        return false;
    });
    return found;
}

Move first_legal_move() {
    Move found = NO_MOVE;
    for_each_legal_move(ListWalk::AS_GENERATED, [&found](Move m) {
        found = m;
        return false;
    });
    return found;
}

// A FEN names the side to move: w or b (the set-up takes anything else for White).
bool names_side(const char* fen) {
    char placement[100], side[8];
    next_word(next_word(fen, placement), side);
    return std::strcmp(side, "w") == 0 || std::strcmp(side, "b") == 0;
}

// A FEN may mark an en-passant square without the pawn that just stepped twice, and the move
// generator trusts the mark: it is dropped, so that no capture of nothing comes of it.
void mend_en_passant() {
    const Square e = board[EP_SQUARE];
    if (e == 0) return;
    const bool white_to_move = (ply & 1) == 0;
    const int back = white_to_move ? 1 : -1;  // towards where the pawn came from
    if (board[e] != (white_to_move ? B_PAWN : W_PAWN) || board[e + back] != EMPTY ||
        board[e + 2 * back] != EMPTY)
        board[EP_SQUARE] = 0;
}

// Sets up "startpos" or "fen FEN", then plays the moves after "moves". On a fault writes
// what it was and returns false; the position is then whatever was reached.
bool apply_position(const char* text) {
    static char fen[INPUT_SIZE];
    char word[16];
    const char* p = next_word(text, word);
    if (std::strcmp(word, "startpos") == 0) {
        set_up_position(INITIAL_FEN);
        p = next_word(p, word);
    } else if (std::strcmp(word, "fen") == 0) {
        // The FEN is every word up to "moves".
        fen[0] = '\0';
        size_t n = 0;
        for (;;) {
            static char field[INPUT_SIZE];
            const char* after = next_word(p, field);
            if (field[0] == '\0' || std::strcmp(field, "moves") == 0) {
                std::strcpy(word, field[0] ? "moves" : "");
                p = after;
                break;
            }
            const size_t len = std::strlen(field);
            if (n + len + 2 < sizeof fen) {
                if (n > 0) fen[n++] = ' ';
                std::memcpy(fen + n, field, len + 1);
                n += len;
            }
            p = after;
        }
        // The set-up refuses what is no chess position and drops impossible castling rights.
        if (!names_side(fen) || !set_up_position(fen)) {
            uci_send("info string bad fen: %s\n", fen);
            return false;
        }
        mend_en_passant();
    } else {
        uci_send("info string position needs startpos or fen\n");
        return false;
    }
    if (word[0] == '\0') return true;
    if (std::strcmp(word, "moves") != 0) {
        uci_send("info string position: unexpected %s\n", word);
        return false;
    }
    for (;;) {
        char move_text[16];
        p = next_word(p, move_text);
        if (move_text[0] == '\0') return true;
        Move m = find_move(move_text);
        if (m == NO_MOVE) {
            uci_send("info string illegal move: %s\n", move_text);
            return false;
        }
        if (game_record_full()) {
            uci_send("info string game record full at move: %s\n", move_text);
            return false;
        }
        make_move(m);
        refresh_position_key();
    }
}

void cmd_position(const char* rest) {
    if (apply_position(rest)) {
        std::snprintf(last_position, sizeof last_position, "%s", skip_blanks(rest));
        return;
    }
    // Back to the last good one, which sets up as it did before.
    if (!apply_position(last_position)) {
        set_up_position(INITIAL_FEN);
        std::strcpy(last_position, "startpos");
    }
}

// --- go ---------------------------------------------------------------------------------------

// A number of milliseconds or nodes; false when the word is none.
bool read_number(const char*& p, long long* value) {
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
            if (read_number(p, &v)) {
                l.time[side] = as_ms(v);
                l.has_time[side] = true;
            }
        } else if (std::strcmp(word, "winc") == 0 || std::strcmp(word, "binc") == 0) {
            if (read_number(p, &v)) l.inc[side] = as_ms(v);
        } else if (std::strcmp(word, "movestogo") == 0) {
            if (read_number(p, &v)) l.movestogo = as_ms(v);
        } else if (std::strcmp(word, "movetime") == 0) {
            if (read_number(p, &v)) {
                l.movetime = as_ms(v);
                l.has_movetime = true;
            }
        } else if (std::strcmp(word, "depth") == 0) {
            if (read_number(p, &v)) l.depth = v < 1 ? 1 : as_ms(v);
        } else if (std::strcmp(word, "nodes") == 0) {
            if (read_number(p, &v)) l.nodes = v < 1 ? 1 : static_cast<uint64_t>(v);
        }
        // Anything else (searchmoves and its moves, mate) is passed over.
    }
    return l;
}

void cmd_go(const char* rest) {
    // 1. The limits, and a clean slate for what the search reads and reports.
    uci_limits = read_go(rest);
    stop_requested = false;
    kept_end = 0;  // what came after this go is looked at afresh, in its order
    iteration_move = NO_MOVE;
    iteration_reply[0] = '\0';

    // 2. A ponder search has the budget of its clock once the move is played, and none until
    // then (both program hooks give uci_budget the same budget for a go without time).
    pondering = uci_limits.ponder;
    ponder_clock_running = false;
    if (pondering) {
        ponder_given_infinite = uci_limits.infinite;
        uci_limits.infinite = false;
        ponder_budget = uci_budget(DEFAULT_BUDGET);
        uci_limits.infinite = true;
    }

    // 3. The program's turn: book or search.
    UciChoice choice = uci_think();

    // 4. An infinite or ponder search ends only on stop (or ponderhit), also when it has
    // nothing left to search.
    while (uci_limits.infinite && !stop_requested && !input_ended) look_at_input(true);

    // 5. Stopped by the client: the best move of the last complete iteration.
    Move m = choice.move;
    if (stop_requested && iteration_move != NO_MOVE && !choice.from_book) m = iteration_move;

    // 6. Only a legal move leaves the program; none at all only when there is none. The
    // reply to ponder on is the second move of the line of that move, when it has one.
    if (m != NO_MOVE && !is_move_of_position(m)) m = NO_MOVE;
    if (m == NO_MOVE) m = first_legal_move();
    char text[6] = "0000";
    if (m != NO_MOVE) uci_move_text(m, text);
    if (choice.from_book && m == choice.move) uci_send("info string book move %s\n", text);
    if (m != NO_MOVE && m == iteration_move && iteration_reply[0] != '\0')
        uci_send("bestmove %s ponder %s\n", text, iteration_reply);
    else
        uci_send("bestmove %s\n", text);
    stop_requested = false;
    pondering = ponder_clock_running = false;
    uci_limits = GoLimits{};
}

// --- Options ----------------------------------------------------------------------------------

bool same_text(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

void identify() {
    uci_send("id name %s\n", uci_engine_name());
    uci_send("id author the zarn developers\n");
    uci_send("option name OwnBook type check default %s\n", own_book ? "true" : "false");
    uci_send("option name Ponder type check default %s\n", ponder_option ? "true" : "false");
    uci_write_options();
    uci_send("uciok\n");
}

// "setoption name NAME [value VALUE]": the name may hold blanks, the value too.
void cmd_setoption(const char* rest) {
    static char name[INPUT_SIZE], value[INPUT_SIZE];
    char word[16];
    const char* p = next_word(rest, word);
    if (std::strcmp(word, "name") != 0) {
        uci_info_string("setoption needs a name");
        return;
    }
    p = skip_blanks(p);
    const char* value_at = nullptr;
    for (const char* q = p; *q; q++)
        if ((q == p || std::isspace(static_cast<unsigned char>(q[-1]))) &&
            std::strncmp(q, "value", 5) == 0 &&
            (q[5] == '\0' || std::isspace(static_cast<unsigned char>(q[5])))) {
            value_at = q;
            break;
        }
    size_t n = value_at ? static_cast<size_t>(value_at - p) : std::strlen(p);
    while (n > 0 && std::isspace(static_cast<unsigned char>(p[n - 1]))) n--;
    std::memcpy(name, p, n);
    name[n] = '\0';
    value[0] = '\0';
    if (value_at) {
        const char* v = skip_blanks(value_at + 5);
        size_t m = std::strlen(v);
        while (m > 0 && std::isspace(static_cast<unsigned char>(v[m - 1]))) m--;
        std::memcpy(value, v, m);
        value[m] = '\0';
    }

    OptionResult result = OptionResult::UNKNOWN;
    const bool is_check = same_text(value, "true") || same_text(value, "false");
    if (same_text(name, "OwnBook") || same_text(name, "Ponder")) {
        result = OptionResult::BAD_VALUE;
        if (is_check) {
            bool& option = same_text(name, "OwnBook") ? own_book : ponder_option;
            option = same_text(value, "true");
            result = OptionResult::SET;
        }
    } else {
        result = uci_set_option(name, value);
    }
    if (result == OptionResult::UNKNOWN) uci_send("info string no such option: %s\n", name);
    if (result == OptionResult::BAD_VALUE)
        uci_send("info string bad value for %s: %s\n", name, value);
}

}  // namespace

// --- What the search and the programs call ------------------------------------------------------

void uci_info_string(const char* text) { uci_send("info string %s\n", text); }

void uci_move_text(Move m, char (&text)[6]) {
    const Square from = from_square(m), to = to_square(m);
    text[0] = static_cast<char>('a' + file_of(from));
    text[1] = static_cast<char>('1' + rank_of(from));
    text[2] = static_cast<char>('a' + file_of(to));
    text[3] = static_cast<char>('1' + rank_of(to));
    text[4] = '\0';
    if (is_special(m) && ((board[from] == W_PAWN && rank_of(to) == 7) ||
                          (board[from] == B_PAWN && rank_of(to) == 0))) {
        text[4] = "qrbn"[promotion_code(m)];
        text[5] = '\0';
    }
}

UciChoice uci_book_or_search(Move (*book)(), Move (*search)()) {
    static Move (*own)();  // a captureless step below must reach the program's book
    static bool from_book;
    own = book;
    from_book = false;
    const int64_t book_entries = booksize;  // the search gives the book up; the option not
    UciChoice choice;
    choice.move = book_or_search(
        [] {
            const Move m = own_book ? own() : NO_MOVE;
            from_book = m != NO_MOVE;
            return m;
        },
        search);
    choice.from_book = from_book;
    if (!own_book) booksize = book_entries;
    return choice;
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
    if (!stop_requested) look_at_input(false);
    return stop_requested || (uci_limits.infinite && input_ended) ||
           (uci_limits.nodes > 0 && nodes >= uci_limits.nodes) ||
           (ponder_clock_running && ms_between(ponder_deadline, get_ms()) >= 0);
}

void uci_report_iteration(int depth, int score, int32_t elapsed_ms, uint64_t nodes,
                          const int16_t* pv_store, int pv_size, Move chosen) {
    iteration_move = chosen;
    iteration_reply[0] = '\0';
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
    static char line[256 + 6 * 512];
    int n = std::snprintf(line, sizeof line,
                          "info depth %d score %s time %" PRIu64 " nodes %" PRIu64 " nps %" PRIu64
                          " pv",
                          depth, score_text, ms, nodes, nps);
    auto append = [&n](Move m) {
        char text[6];
        uci_move_text(m, text);
        if (n + 8 < static_cast<int>(sizeof line)) n += std::snprintf(line + n, 8, " %s", text);
    };
    walk_stored_line(pv_store, pv_size, chosen, [&append](Move m, int index) {
        if (m == NO_MOVE) return;  // no move chosen: the line is empty
        append(m);
        if (index == 1) uci_move_text(m, iteration_reply);
    });
    uci_send("%s\n", line);
}

void reset_uci() {
    uci_mode = false;
    own_book = true;
    ponder_option = false;
    uci_limits = GoLimits{};
    uci_reset_options();
}

void uci_loop(FILE* in) {
    // 1. The prompt written before the first line ends here; from now on the console's texts
    // go nowhere and the client's lines go to the real output.
    if (xboard_mode == 0) std::printf("\n");
    std::fflush(stdout);
    uci_mode = true;
    client = stdout;
    FILE* null = null_stream();
    if (null) stdout = null;

    // 2. Input from the start, or after the first line when the console read it.
    if (input_stream() != in) open_input(in);
    read_errors_allowed = 1;
    long_line_dropped = [] { uci_send("info string line too long: ignored\n"); };
    stop_requested = quit_requested = false;
    pondering = ponder_clock_running = false;
    std::strcpy(last_position, "startpos");

    // 3. The answer to "uci", then command after command.
    identify();
    static char line[INPUT_SIZE];
    while (!quit_requested && next_line(line)) {
        const char* rest;
        const char* command = command_of(line, &rest);
        if (std::strcmp(command, "uci") == 0)
            identify();
        else if (std::strcmp(command, "isready") == 0)
            uci_send("readyok\n");
        else if (std::strcmp(command, "setoption") == 0)
            cmd_setoption(rest);
        else if (std::strcmp(command, "ucinewgame") == 0) {
            uci_new_game();
            std::strcpy(last_position, "startpos");
        } else if (std::strcmp(command, "position") == 0)
            cmd_position(rest);
        else if (std::strcmp(command, "go") == 0)
            cmd_go(rest);
        else if (std::strcmp(command, "quit") == 0)
            quit_requested = true;
        // debug, register, stop and ponderhit outside a search, and unknown lines: nothing.
    }

    // 4. Back to the console's output, for whoever called.
    std::fflush(stdout);
    stdout = client;
}

}  // namespace zarn
