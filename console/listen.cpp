// What a search hears, and the line it leaves for hint and pondering.
#include "console/listen.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "console/computer_move.h"
#include "console/console.h"
#include "console/input.h"
#include "console/uci.h"
#include "search/clock.h"
#include "core/makemove.h"
#include "search/pv_line.h"
#include "search/root_moves.h"
#include "search/tt.h"
#include "notation/display.h"
#include "notation/moves.h"

namespace zarn {

Heard heard;
bool show_thinking = true;
bool ponder_on;
bool analyzing;
volatile std::sig_atomic_t interrupt_heard;
void (*ponder_hit)();

namespace {

Listening kind = Listening::MOVE;
int script_budget = -1;  // of an analysis read from a script, in milliseconds
int32_t search_start;
uint64_t last_nodes;
int32_t last_elapsed;
char reply_text[6];  // the expected reply as an interface writes it: e7e5, e7e8q
char reply_hint[8];  // and as the program writes it: e7e5, e7e8=Q

// The one writer of a hint.
void write_hint_text(const char* move) { std::printf("Hint: %s\n", move); }

// The last search's line, from the position it searched.
struct Line {
    int root_ply = -1;
    Key root_key = 0;
    Move first = NO_MOVE, second = NO_MOVE;
    char first_text[8] = "";  // written at the root, for a hint asked during the search
    bool followed = false;    // the computer played its first move
    Key after_key = 0;
} line;

struct {
    int ply = -1;
    Key key = 0;
} analysed;  // the position whose analysis ran to its end

// What a line that comes during a search does.
enum class Act {
    KEEP,      // waits for the loop after the search
    RUN_NOW,   // its handler runs at once, inside the search
    MOVE_NOW,  // the search ends with its best move
    ABORT,     // the search ends without a move; the line runs after it
    DROP,      // means nothing now
    HIT,       // the expected reply came
    HINT,      // answered from the root's line, as the board is inside the search
    EASY,      // pondering ends, and so does the ponder search
};

bool is_one_of(const char* word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (std::strcmp(word, w) == 0) return true;
    return false;
}

// Commands that an interface may send at any time and that change nothing a search reads.
bool acts_at_once(const char* word) {
    return is_one_of(word, {"time", "otim", "easy", "hard", "post", "nopost", "."});
}

// The move text as xboard sends it, compared without case and with an optional '='.
bool is_reply(const char* word) {
    char text[8];
    int n = 0;
    for (const char* p = word; *p && n < 7; p++)
        if (*p != '=') text[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    text[n] = '\0';
    return reply_text[0] != '\0' && std::strcmp(text, reply_text) == 0;
}

Act decide(const char* word) {
    if (std::strcmp(word, "quit") == 0) return Act::RUN_NOW;
    switch (kind) {
        case Listening::MOVE:
            if (std::strcmp(word, "?") == 0) return Act::MOVE_NOW;
            // At the console every other line waits for the move.
            if (xboard_mode == 0) return Act::KEEP;
            if (is_one_of(word, {"force", "new", "result", "setboard", "remove", "undo", "white",
                                 "black", "edit"}))
                return Act::ABORT;
            return acts_at_once(word) ? Act::RUN_NOW : Act::KEEP;
        case Listening::PONDER:
            if (is_reply(word)) return Act::HIT;
            if (std::strcmp(word, "easy") == 0) return Act::EASY;
            if (std::strcmp(word, "?") == 0) return Act::DROP;
            // The opponent's time: a ping or a hint is answered now.
            if (std::strcmp(word, "hint") == 0) return Act::HINT;
            if (acts_at_once(word) || std::strcmp(word, "ping") == 0) return Act::RUN_NOW;
            return Act::ABORT;
        case Listening::ANALYSIS:
            if (std::strcmp(word, "?") == 0) return Act::DROP;
            if (std::strcmp(word, "hint") == 0) return Act::HINT;
            if (acts_at_once(word) || std::strcmp(word, "ping") == 0) return Act::RUN_NOW;
            return Act::ABORT;  // a move, undo, new, setboard, exit: the loop runs it
        case Listening::QUIET: break;
    }
    return Act::KEEP;
}

// A handler run inside the search reads the move number of the position searched.
void run_at_root(const char* word, const char* text) {
    const int node_ply = ply;
    ply = root_ply;
    find_command(word)->handler(text);
    ply = node_ply;
}

bool stopped() { return heard == Heard::MOVE_NOW || heard == Heard::ABORT; }

// The lines that have come since the last look, in order, until one ends the search.
void look_at_lines() {
    read_input(false);
    while (!stopped()) {
        const int nl = find_newline(kept_end);
        if (nl < 0) {
            // The input ended: nobody is left to wait for more than the best move so far.
            if (input_ended) heard = kind == Listening::MOVE ? Heard::MOVE_NOW : Heard::ABORT;
            return;
        }
        char text[COMMAND_LINE_SIZE];
        int n = nl - kept_end;
        if (n > 0 && input[kept_end + n - 1] == '\r') n--;
        if (n > COMMAND_LINE_SIZE - 1) n = COMMAND_LINE_SIZE - 1;
        std::memcpy(text, input + kept_end, static_cast<size_t>(n));
        text[n] = '\0';
        char word[COMMAND_LINE_SIZE];
        if (std::sscanf(text, "%s", word) != 1) {
            remove_input(kept_end, nl + 1);  // a blank line
            continue;
        }
        const Act act = decide(word);
        if (act == Act::KEEP || act == Act::ABORT) {
            kept_end = nl + 1;
            if (act == Act::ABORT) heard = Heard::ABORT;
            continue;
        }
        remove_input(kept_end, nl + 1);
        switch (act) {
            case Act::RUN_NOW:
                run_at_root(word, text);
                // At the console the clock's echo ends without a newline; inside a search the
                // next text can be the move, which is read only on a line of its own.
                if (std::strcmp(word, "time") == 0 && xboard_mode == 0) std::printf("\n");
                break;
            case Act::HINT: {
                const char* move = kind == Listening::PONDER ? reply_hint : line.first_text;
                if (move[0] != '\0') write_hint_text(move);
                break;
            }
            case Act::MOVE_NOW: heard = Heard::MOVE_NOW; break;
            case Act::EASY:
                run_at_root(word, text);
                ponder_on = false;
                heard = Heard::ABORT;
                break;
            case Act::HIT:
                kind = Listening::MOVE;
                heard = Heard::PONDER_HIT;
                if (ponder_hit) ponder_hit();
                break;
            default: break;
        }
    }
}

}  // namespace

void listen_for(Listening k) {
    kind = k;
    heard = Heard::NOTHING;
    interrupt_heard = 0;
    search_start = get_ms();
    last_nodes = 0;
    last_elapsed = 0;
}

void expect_reply(Move reply) {
    move_coordinate_text(reply, reply_hint);
    uci_move_text(reply, reply_text);
}

bool search_interrupted(uint64_t nodes) {
    if (uci_mode) return uci_interrupted(nodes);
    last_nodes = nodes;
    last_elapsed = ms_between(search_start, get_ms());
    if (stopped()) return true;
    if (kind == Listening::QUIET) return nodes >= QUIET_NODES;
    // The analysis of a script ends as a search for a move would, and counts as done.
    if (kind == Listening::ANALYSIS && script_budget >= 0 && last_elapsed >= script_budget)
        return true;
    // xboard sends interrupts on purpose; at the console one moves now, or ends an analysis.
    if (interrupt_heard) {
        interrupt_heard = 0;
        if (xboard_mode == 0) {
            if (kind == Listening::ANALYSIS) analyzing = false;
            heard = kind == Listening::MOVE ? Heard::MOVE_NOW : Heard::ABORT;
            return true;
        }
    }
    if (input_is_live()) look_at_lines();
    return stopped();
}

void write_hint(Move m) {
    char text[8];
    move_coordinate_text(m, text);
    write_hint_text(text);
}

bool lines_kept() { return kept_end > 0; }

void note_line(const int16_t* store, int size, Move chosen) {
    Move second = store_holds_line_of(store, size, chosen) && size >= 2
                      ? static_cast<Move>(static_cast<uint16_t>(store[size - 2]))
                      : NO_MOVE;
    // A later root move can refill the store: the reply of an earlier iteration with the
    // same choice stands then.
    const bool same_choice =
        line.root_ply == ply && line.root_key == hash_stack[ply] && line.first == chosen;
    if (second == NO_MOVE && same_choice) second = line.second;
    line.root_ply = ply;
    line.root_key = hash_stack[ply];
    line.first = chosen;
    line.second = second;
    line.followed = false;
    move_coordinate_text(chosen, line.first_text);
}

void note_move_played(Move m) {
    if (ply - 1 == line.root_ply && m == line.first) {
        line.followed = true;
        line.after_key = hash_stack[ply];
    }
}

Move expected_move() {
    Move m = NO_MOVE;
    if (ply == line.root_ply && hash_stack[ply] == line.root_key)
        m = line.first;
    else if (line.followed && ply == line.root_ply + 1 && hash_stack[ply] == line.after_key)
        m = line.second;
    if (m != NO_MOVE && is_move_of_position(m)) return m;
    // Else the best move the search stored for this position, if it went through it (as
    // when it was stopped in an iteration that changed its mind).
    const TTEntry e = tt_entry(hash_stack[ply]);
    m = static_cast<Move>(static_cast<uint16_t>(e.move));
    return e.lock == static_cast<uint16_t>(hash_stack[ply]) && m != NO_MOVE &&
                   is_move_of_position(m)
               ? m
               : NO_MOVE;
}

namespace {

// The budget of a search that waits for its clock: a ponder search until its hit, an analysis.
constexpr int NO_CLOCK = INT32_MAX;
const ProgramSearch* pondering;  // the program whose ponder search runs
int budget_before_ponder;
bool hit;

}  // namespace

// Only live input can bring the reply while the program thinks; a script's next line comes
// only after the search, which nothing would end.
bool wants_to_ponder() {
    return ponder_on && xboard_mode != 0 && !computer[ply & 1] && computer[(ply & 1) ^ 1] &&
           !lines_kept() && input_is_live();
}

bool ponder(const ProgramSearch& program, int depth, Move* m) {
    const Move reply = expected_move();
    if (reply == NO_MOVE || !room_for_move()) return false;
    program.keep_results();
    expect_reply(reply);
    play_game_move(reply);
    pondering = &program;
    budget_before_ponder = *program.budget;
    *program.budget = NO_CLOCK;
    hit = false;
    ponder_hit = [] {
        hit = true;
        int& budget = *pondering->budget;
        if (budget == NO_CLOCK) budget = budget_before_ponder;  // no `time` came
        // From here the move is due as after any other move of the opponent: the hard stop
        // also ends an iteration that would run past the clock.
        const int32_t now = get_ms();
        arm_hard_stop(now);
        *pondering->stop_time = earliest_stop(
            static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(budget)));
    };
    clear_search_tables();
    listen_for(Listening::PONDER);
    *m = program.root_search(depth);
    disarm_hard_stop();
    ponder_hit = nullptr;
    if (*program.budget == NO_CLOCK) *program.budget = budget_before_ponder;
    if (hit) return heard != Heard::ABORT;
    take_back_move();
    program.restore_results();
    return false;
}

void analyse(const ProgramSearch& program, int depth) {
    const int budget = *program.budget;
    // A script cannot end an analysis: it keeps to the limits of a move (sd, st and the
    // clock), its time counted here rather than by the search, which would judge the game.
    script_budget = input_is_live() ? -1 : budget;
    if (script_budget >= 0 && *program.depth < depth) depth = *program.depth;
    program.keep_results();
    *program.budget = NO_CLOCK;
    clear_search_tables();
    listen_for(Listening::ANALYSIS);
    program.root_search(depth);
    *program.budget = budget;
    program.restore_results();
}

Move quiet_search(const ProgramSearch& program, int depth) {
    const int budget = *program.budget;
    const bool thinking = show_thinking;
    program.keep_results();
    *program.budget = NO_CLOCK;
    show_thinking = false;
    clear_search_tables();
    listen_for(Listening::QUIET);
    const Move m = program.root_search(depth);
    *program.budget = budget;
    show_thinking = thinking;
    program.restore_results();
    return m;
}

void write_status_line() {
    const RootProgress& p = root_progress;
    const Move m = p.move;
    std::printf("stat01: %d %llu %d %d %d %c%c%c%c\n", last_elapsed / 10,
                static_cast<unsigned long long>(last_nodes), p.depth,
                p.total > p.index ? p.total - p.index - 1 : 0, p.total,
                'a' + file_of(from_square(m)), '1' + rank_of(from_square(m)),
                'a' + file_of(to_square(m)), '1' + rank_of(to_square(m)));
}

bool analysis_done_here() { return analysed.ply == ply && analysed.key == hash_stack[ply]; }

void note_analysis_done() {
    analysed.ply = ply;
    analysed.key = hash_stack[ply];
}

void start_analysis() {
    analyzing = true;
    analysed.ply = -1;
}

void reset_listening() {
    heard = Heard::NOTHING;
    show_thinking = true;
    ponder_on = false;
    analyzing = false;
    interrupt_heard = 0;
    ponder_hit = nullptr;
    kind = Listening::MOVE;
    script_budget = -1;
    line = Line{};
    analysed.ply = -1;
    analysed.key = 0;
}

}  // namespace zarn
