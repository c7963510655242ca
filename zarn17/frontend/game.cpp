// Game control, the clock commands and the computer's turn.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/computer_move.h"
#include "console/listen.h"
#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "zarn17/frontend/adjudicate.h"
#include "zarn17/frontend/book.h"
#include "zarn17/frontend/commands.h"
#include "zarn17/search/search.h"

namespace zarn {

namespace {

// Deepest search the stacks are sized for; `test` depths beyond it are cut to it.
constexpr int DEEPEST_SEARCH = 32;

// The side to move has a legal move; the attack records are those of the position after.
bool has_legal_move() {
    bool found = false;
    for_each_legal_move(ListWalk::AS_GENERATED, [&found](Move) {
        found = true;
        return false;
    });
    compute_attacks();
    return found;
}
}  // namespace

void start_up() {
    max_time = DEFAULT_BUDGET;
    maxdepth = 32;
    init_zobrist();
    set_up_position(INITIAL_FEN);
    print_board();
    load_both_books();
    computer[0] = 0;
    computer[1] = 1;
    rnd_seed = static_cast<int32_t>(std::time(nullptr));
}

void reset_game_state() {
    PHASE = OPENING;
    piececount = 32;
    last_piececount = 0;
    white_pawncount = white_knightcount = white_bishopcount = white_rookcount = 0;
    white_queencount = 0;
    black_pawncount = black_knightcount = black_bishopcount = black_rookcount = 0;
    black_queencount = 0;
    total_queencount = total_rookcount = total_bishopcount = total_knightcount = 0;
    total_pawncount = 0;
    total_whitematerial_score = total_blackmaterial_score = 0;
    reset_shared_game_state();
    offerdraw = 0;
    resigncounter = 0;
    lastscore = 0;
    scorebest = 0;
}

void cmd_new(const char*) {
    reset_game_state();
    set_up_position(INITIAL_FEN);
    if (xboard_mode == 0) print_board();
    load_both_books();
    computer[0] = 0;
    computer[1] = 1;
    rnd_seed = static_cast<int32_t>(std::time(nullptr));
}

// `white` and `black` keep the position, hand the move to one side and forget the history.
void cmd_white(const char*) {
    computer[0] = 0;
    computer[1] = 1;
    read_book_file(WHITE_BOOK);
    ply = 0;
    reset_stacks();
}

void cmd_black(const char*) {
    computer[0] = 1;
    computer[1] = 0;
    read_book_file(BLACK_BOOK);
    ply = 1;
    reset_stacks();
}

void cmd_test(const char* line) {
    int depth = maxdepth;
    std::sscanf(line, "%*s%d", &depth);
    if (depth > DEEPEST_SEARCH) depth = DEEPEST_SEARCH;
    listen_for(Listening::MOVE);
    root_search(depth);
}

void cmd_set_depth(const char* line) {
    int plies;
    if (!read_number(line, &plies)) return;
    maxdepth = plies <= 0 ? 1 : plies > 25 ? 25 : plies;
    std::printf("maximum search depth is %d plies\n", maxdepth);
}

// At the console `st` and `level` read one number and budget a tenth of it in seconds per
// move; `level` thus reads the moves per time control of the xboard form and ignores base
// and increment. An interface means seconds by `st`, and its `level` names the moves per
// control, which `time` then shares the clock over.
namespace {
bool set_budget_per_move(const char* line, const char* title, int* number) {
    if (!read_number(line, number)) return false;
    std::printf("%s", title);
    std::printf("%s\n", line);
    maxdepth = 32;
    max_time = clamp_budget(static_cast<long long>(*number) * 100);
    return true;
}
}  // namespace

void cmd_st(const char* line) {
    int seconds;
    if (!set_budget_per_move(line, "st command\ntime control\n", &seconds) || !xboard_mode) return;
    max_time = interface_move_time(seconds);
}

void cmd_level(const char* line) {
    int moves;
    if (!set_budget_per_move(line, "level command\ntournament time control\n", &moves) ||
        !xboard_mode)
        return;
    interface_time_control(moves);
}

int clock_budget(int centiseconds) {
    return clamp_budget(static_cast<long long>(centiseconds) * 100 / 300);
}

void cmd_time(const char* line) {
    int centiseconds;
    if (!read_number(line, &centiseconds)) return;
    // An interface reads whole lines: its next answer must not be glued to the echo.
    std::printf(xboard_mode ? "%s\n" : "%s", line);
    maxdepth = 32;
    if (!xboard_mode) {
        max_time = clock_budget(centiseconds);
        return;
    }
    max_time = interface_time_budget(centiseconds, clock_budget);
}

void cmd_easy(const char* line) {
    ponder_on = false;
    if (std::strcmp(line, "easy") == 0 && xboard_mode) std::printf("easy (ponder off)\n");
}

namespace {

// The rest of the computer's turn once its move is chosen; false when the game is over.
bool play_computer_move(Move m) {
    // 2. Game over: no move, or the ply limit.
    if (m == NO_MOVE || ply > 999) {
        std::printf("game over: ");
        compute_attacks();
        if (m == NO_MOVE && in_check()) {
            std::printf((ply & 1) ? "1-0\n" : "0-1\n");  // the opponent gave the mate
        } else {
            std::printf("1/2-1/2\n");
        }
        computer[0] = computer[1] = 0;
        return false;
    }
    // 3. Announce the move.
    std::printf("%d. ... ", ply / 2 + 1);
    print_move_coordinate(m);
    std::printf("\n");
    // 4. Judge the position before the move.
    adjudicate_position();
    // 5. Play it.
    play_game_move(m);
    note_move_played(m);
    if (xboard_mode == 0) print_board();
    // 6. At the console the move that mates or stalemates ends the game at once: the person
    // has no move left to type.
    if (xboard_mode == 0 && !has_legal_move()) {
        std::printf("game over: ");
        if (in_check()) {
            std::printf((ply & 1) ? "1-0\n" : "0-1\n");
            std::printf("computer mates\n");
        } else {
            std::printf("1/2-1/2\n");
        }
        computer[0] = computer[1] = 0;
        return false;
    }
    return true;
}

// What the searches that play nothing keep of the game: the scores its judgement reads.
int kept_lastscore, kept_scorebest;
const ProgramSearch program{
    root_search,
    &maxdepth,
    &max_time,
    &stop_time,
    [] {
        kept_lastscore = lastscore;
        kept_scorebest = scorebest;
    },
    [] {
        lastscore = kept_lastscore;
        scorebest = kept_scorebest;
    },
};

}  // namespace

void computer_turn() {
    // 1. The book while it lasts, else a search with fresh tables. A line that aborts the
    // search runs next, and no move is played.
    listen_for(Listening::MOVE);
    Move m = book_or_search(choose_book_move, [] { return root_search(maxdepth); });
    if (heard == Heard::ABORT) return;
    // 2. to 6. Play it, then think on the opponent's time while the replies come as expected.
    while (play_computer_move(m) && wants_to_ponder() && ponder(program, maxdepth, &m)) {
    }
}

void analyse_position() { analyse(program, DEEPEST_SEARCH); }

Move hint_search() {
    const Move m = book_hint();
    return m != NO_MOVE ? m : quiet_search(program, DEEPEST_SEARCH);
}

}  // namespace zarn
