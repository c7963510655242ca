// Game control, the clock commands, the computer's turn and the end of a game.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/computer_move.h"
#include "console/listen.h"
#include "core/attacks.h"
#include "core/makemove.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "zarn16/frontend/book.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/search/settings.h"
#include "zarn16/search/search.h"

namespace zarn {

namespace {

// Move numbers at which aggressive time use spends more.
bool favoured_move_number() {
    const int n = ply / 2 + 1;
    return n <= 18 || (n >= 35 && n <= 58) || (n >= 80 && n <= 98);
}

// Set when the note of aggressive use has ended the line of a clock command's echo.
bool echo_ended;

// The number a clock command read, scaled by plain or aggressive use.
int scaled_budget(int number, int plain, int aggressive, int divisor) {
    int factor = plain;
    if (settings.aggressive_on == 1 && favoured_move_number()) {
        std::printf(" (a.t.m on)\n");
        echo_ended = true;
        factor = aggressive;
    }
    return clamp_budget(static_cast<long long>(number) * factor / divisor);
}

// The clock commands: the number read becomes the budget.
void set_budget(int number, int plain, int aggressive, int divisor) {
    maxdepth = 32;
    max_time = scaled_budget(number, plain, aggressive, divisor);
}

bool budget_per_move(const char* line, const char* title, int* number) {
    if (!read_number(line, number)) return false;
    std::printf("%s%s\n", title, line);
    if (xboard_mode == 1) return true;  // the caller sets the interface's meaning
    set_budget(*number, 3600, 5100, 1);
    return true;
}

void announce(Move m) {
    std::printf("%d. ... ", ply / 2 + 1);
    print_move_coordinate(m);
    std::printf("\n");
    std::printf("\nevaluation = %d ", scorebest);
    if (scorebest >= MATE_SCORE) {
        std::printf("(- checkmate!!)\n");
        std::printf("computer mates\n");
    }
    std::printf("\n");
}

}  // namespace

// A piece move (castling aside) that the computer plays counts once for both game counters, a
// capture restarting them first, whichever notation san_on writes it in. Listings, the
// thinking lines and the `book` command print moves without counting them.
void count_announced_move(Move m) {
    const Piece mover = board[from_square(m)];
    if (mover == W_PAWN || mover == B_PAWN || m == WHITE_OO || m == WHITE_OOO || m == BLACK_OO ||
        m == BLACK_OOO)
        return;
    if (board[to_square(m)] != EMPTY) moveswithoutcapture = fiftymoverule = 0;
    fiftymoverule++;
    moveswithoutcapture++;
}

namespace {

// The result line of a game the computer's turn ends: a resignation loses for the side to
// move, the forced draw and the ply limit are draws, and otherwise the position decides.
void game_over(bool move_in_hand) {
    std::printf("game over: ");
    compute_attacks();
    const bool white_to_move = (ply & 1) == 0;
    if (!move_in_hand && search_end == SearchEnd::RESIGNED)
        std::printf(white_to_move ? "0-1\n" : "1-0\n");
    else if (!move_in_hand && search_end == SearchEnd::NO_LEGAL_MOVE && in_check())
        std::printf(white_to_move ? "0-1\n" : "1-0\n");
    else
        std::printf("1/2-1/2\n");
    computer[0] = computer[1] = 0;
}

}  // namespace

void start_up() {
    maxdepth = 4;
    max_time = DEFAULT_BUDGET;
    init_zobrist();
    set_up_position(INITIAL_FEN);
    load_settings();
    read_first_book();
    computer[0] = 0;
    computer[1] = 1;
    rnd_seed = static_cast<int32_t>(std::time(nullptr));
}

void reset_game_state() {
    reset_shared_game_state();
    resigncounter = 0;
    extension = 0;
    lastscore = 0;
    scorebest = 0;
}

void cmd_new(const char*) {
    reset_game_state();
    set_up_position(INITIAL_FEN);
    load_settings();
    read_book_or_go_on(BIG_BOOK);
    computer[0] = 0;
    computer[1] = 1;
    rnd_seed = static_cast<int32_t>(std::time(nullptr));
}

// `white` and `black` keep the board, hand the move to one side and forget the history.
void cmd_white(const char*) {
    std::printf("\nzarn playing white\n");
    computer[0] = 0;
    computer[1] = 1;
    ply = 0;
    reset_stacks();
    read_chosen_book();
}

void cmd_black(const char*) {
    std::printf("\nzarn playing black\n");
    computer[0] = 1;
    computer[1] = 0;
    ply = 1;
    reset_stacks();
}

void cmd_test(const char* line) {
    int depth = 2 * maxdepth;
    std::sscanf(line, "%*s%d", &depth);
    listen_for(Listening::MOVE);
    root_search(depth);
}

void cmd_set_depth(const char* line) {
    int plies;
    if (!read_number(line, &plies)) return;
    maxdepth = plies > 25 ? 25 : plies < 1 ? 1 : plies;
    max_time = DEFAULT_BUDGET;
    std::printf("maximum search depth is %d plies\n", maxdepth);
}

// At the console `st` and `level` budget their first number times 3.6 seconds. An interface
// means seconds per move by `st`, and its `level` names the moves per control, which `time`
// then shares the clock over.
void cmd_st(const char* line) {
    int seconds;
    if (!budget_per_move(line, "st command\ntime control\n", &seconds) || xboard_mode != 1) return;
    maxdepth = 32;
    max_time = interface_move_time(seconds);
}

void cmd_level(const char* line) {
    int moves;
    if (!budget_per_move(line, "level command\ntournament time control\n", &moves) ||
        xboard_mode != 1)
        return;
    set_budget(moves, 3600, 5100, 1);
    interface_time_control(moves);
}

int clock_budget(int centiseconds) { return scaled_budget(centiseconds, 36, 80, 300); }

void cmd_time(const char* line) {
    int centiseconds;
    if (xboard_mode != 1 || !read_number(line, &centiseconds)) return;
    std::printf("%s", line);
    maxdepth = 32;
    echo_ended = false;
    max_time = interface_time_budget(centiseconds, clock_budget);
    // An interface reads whole lines: its next answer must not be glued to the echo.
    if (!echo_ended) std::printf("\n");
}

void cmd_easy(const char* line) {
    ponder_on = false;
    if (std::strcmp(line, "easy") == 0 && xboard_mode == 1)
        std::printf("zarn - (easy mode) not pondering\n");
}

namespace {

// Deepest analysis: the stacks are sized for it.
constexpr int DEEPEST_SEARCH = 32;

// The rest of the computer's turn once its move is chosen; false when the game is over.
bool play_computer_move(Move m) {
    if (m == NO_MOVE) {
        game_over(false);
        return false;
    }
    if (ply >= PLY_LIMIT) {
        game_over(true);
        return false;
    }
    announce(m);
    count_announced_move(m);
    play_game_move(m);
    note_move_played(m);
    if (xboard_mode == 0) print_board();
    return true;
}

// What the searches that play nothing keep of the game: the scores, the depth extension
// that its own searches read, and the fifty-move count that a reply played for pondering
// moves.
struct KeptResults {
    int last, best, fifty;
    int64_t extension;
} kept;
const ProgramSearch program{
    root_search,
    &maxdepth,
    &max_time,
    &stop_time,
    [] {
        kept = {lastscore, scorebest, fiftymoverule, extension};
    },
    [] {
        lastscore = kept.last;
        scorebest = kept.best;
        fiftymoverule = kept.fifty;
        extension = kept.extension;
    },
};

}  // namespace

void computer_turn() {
    // The book while it lasts, else a search with fresh tables. A line that aborts the search
    // runs next, and no move is played.
    listen_for(Listening::MOVE);
    Move m = book_or_search(choose_book_move, [] { return root_search(maxdepth); });
    if (heard == Heard::ABORT) return;
    // Moved now (`?`, an interrupt): the move of the search so far, without the judgements of
    // a search that ran its time (resignation, draws), which a cut-short score must not make;
    // the depth extension starts again as after such a search.
    if (heard == Heard::MOVE_NOW) extension = 0;
    // Play it, then think on the opponent's time while the replies come as expected.
    while (play_computer_move(m) && wants_to_ponder() && ponder(program, maxdepth, &m))
        if (heard == Heard::MOVE_NOW) extension = 0;
}

void analyse_position() { analyse(program, DEEPEST_SEARCH); }

Move hint_search() {
    const Move m = book_hint();
    return m != NO_MOVE ? m : quiet_search(program, DEEPEST_SEARCH);
}

void adjudicate_end_of_input() {
    if (settings.fiftymove_on == 1 && fiftymoverule > 50) {
        std::printf("zarn adjudicates\n");
        std::printf("Game ends in a draw!\n");
        std::printf("1/2-1/2 {Draw by fifty-move rule}\n");
    }
}

}  // namespace zarn
