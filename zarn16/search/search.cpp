// Quiescence, alpha-beta and root search of zarn16.
#include "zarn16/search/search.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "console/listen.h"
#include "console/uci.h"
#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "search/qsearch.h"
#include "search/node.h"
#include "search/pv_line.h"
#include "search/root_moves.h"
#include "search/tt.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "zarn16/search/eval.h"
#include "zarn16/search/settings.h"

namespace zarn {

uint32_t nodes;
int32_t stop_time;
int stop_search;

int maxdepth = 4;
int max_time = DEFAULT_BUDGET;
int lastscore;
int scorebest;
int resigncounter;
SearchEnd search_end;

void print_move_by_setting(Move m) {
    if (settings.san_on == 1)
        print_move_algebraic(m);
    else
        print_move_coordinate(m);
}

// Scores stay inside the open window: an evaluation, its negation, a mate score, or at the
// root one of them plus 1 or 33.
static_assert(EVAL_LIMIT + 33 < INFINITE_SCORE && MATE_SCORE < EVAL_LIMIT);
// An evaluation never reads as a mate (a score beyond 29000 does, to the search and the
// interfaces), and every score the table keeps fits its 16 bits.
static_assert(EVAL_SATURATION + 33 < 29000 && MATE_SCORE <= INT16_MAX);

namespace {

// Every node counts itself, and every 1024 nodes the search looks at the input (console/
// listen.h), so that a command is obeyed at once. Under UCI it also reads the clock there, so
// that movetime is spent exactly; elsewhere the clock is read only between iterations, but
// for the hard stop of an interface's clock.
inline void count_node() {
    if ((++nodes & 1023) == 0 &&
        (search_interrupted(nodes) ||
         (uci_mode ? ms_between(stop_time, get_ms()) >= 0 : past_hard_stop())))
        stop_search = 1;
}

void offer_draw() {
    std::printf("I (zarn) think this game is going nowhere\n");
    std::printf("I (zarn) offer my opponent a draw\n");
    std::printf("offer draw\n");
}

}  // namespace

// What the shared loops need of this search (search/root_moves.h).
using Root = RootSearch<nodes, qsearch, search, INFINITE_SCORE, stop_search, note_line>;

int qsearch(int alpha, int beta) {
    return capture_search<EditionCaptures<count_node, evaluate, stop_search>>(alpha, beta);
}

// Fail-soft alpha-beta in negamax form; children of depth 2 or less are capture searches.
int search(int depth, int alpha, int beta) {
    if (!room_for_move()) return qsearch(alpha, beta);  // it stands pat there
    const int alpha0 = alpha, beta0 = beta;

    // 1. Count the node.
    count_node();

    // 2. A node with a real window starts a new principal variation.
    if (beta - 1 > alpha) pv = 0;

    // 3. The position key.
    refresh_position_key_after_attacks();
    const Key key = hash_stack[ply];

    // 4. Third occurrence of the position since the last capture or pawn move: a draw.
    if (third_occurrence(key)) return 0;

    // 5. A long run without captures: offer a draw and score the node as one.
    if (settings.draw_on == 1 && moveswithoutcapture >= settings.drawlimitthreshold) {
        offer_draw();
        moveswithoutcapture -= 40;
        return 0;
    }

    // 6. Transposition table.
    int tt_score;
    Move hint;
    if (tt_probe(key, depth, &alpha, &beta, &tt_score, &hint)) return tt_score;

    // 7. The hint's from-to pair sorts above every other move while the moves are generated.
    history[hint] |= 0xC000;
    const bool checked = in_check();

    // 8. Generate, then drop the hint mark again.
    int mark = move_sp;
    generate_moves(ALL_MOVES);
    history[hint] &= 0x3FFF;

    // 9. The move loop, best prescore first (search/node.h).
    const NodeResult r = search_moves<Root>(mark, depth, alpha, beta, checked);
    if (r.stopped) return 0;
    int best = r.best;

    // 10. No legal move: mate or stalemate. A mate found lets the running search go deeper.
    if (best == -INFINITE_SCORE) {
        if (checked) {
            best = -MATE_SCORE;
            extension += 2;
        } else {
            best = 0;
        }
    }

    // 11. History, the table and the principal variation (search/node.h).
    finish_node(key, depth, r.best_move, best, alpha0, beta0);

    return best;
}

namespace {

// Depth, score, time and nodes: the start of every line that an iteration writes. An
// interface reads the score in centipawns and the time in centiseconds, on a line of its own.
void print_header(int depth, int score, int32_t elapsed) {
    if (xboard_mode)
        std::printf("%d %d %d %u ", depth, score, elapsed / 10, nodes);
    else
        std::printf("\n%i %+1.2f %.0f %i ", depth, score / 100.0, static_cast<double>(elapsed),
                    static_cast<int>(nodes));
}

// The principal variation (search/pv_line.h), each move as the setting asks.
void print_line(Move chosen) {
    walk_stored_line(pv_array, pv, chosen, [](Move m, int) {
        print_move_by_setting(m);
        std::printf(" ");
    });
    std::printf("\n");
}

// Resignation count for a search that ran out of time; true when the program resigns now.
bool resigns(int score) {
    const int threshold = ply / 2 < settings.middle_endgame ? settings.resignthreshold_openmid
                                                            : settings.resignthreshold_end;
    if (score > threshold) {
        if (resigncounter > 0) {
            std::printf("\nzarn score above resign threshold\n");
            std::printf("\ncounter for resign reset to zero\n");
            resigncounter = 0;
        }
        return false;
    }
    switch (resigncounter) {
        case 0: std::printf("score below resign threshold once\n"); break;
        case 1: std::printf("score below resign threshold twice\n"); break;
        case 2: std::printf("score below resign threshold three times\n"); break;
        case 3:
            std::printf("score below threshold four times\n");
            std::printf("zarn decides it's time to call it a day!\n");
            std::printf("zarn resigns\n");
            std::printf("resign\n");
            resigncounter = 4;
            return true;
        default: return false;
    }
    resigncounter++;
    return false;
}

// The end of a search whose time ran out: speed, resignation, draws, then the move.
Move end_on_time(int depth, int score, int32_t elapsed, Move chosen) {
    // The client judges the game: no resignation and no draw under UCI, always a move.
    if (uci_mode) {
        scorebest = score;
        extension = 0;
        return chosen;
    }
    if (show_thinking) {
        print_header(depth, score, elapsed);
        if (xboard_mode) print_line(chosen);  // an interface shows only whole thinking lines
    }
    if (settings.show_nodes_per_sec == 1) {
        const double x = elapsed + 0.5;
        std::printf("\nzarn %i.000", static_cast<int>(std::lround(nodes / x)));
        std::printf(" Nodes/sec\n");
    }
    scorebest = score;
    if (settings.resign_on == 1 && resigns(score)) {
        search_end = SearchEnd::RESIGNED;
        return NO_MOVE;
    }
    const int move_number = ply / 2 + 1;
    if (settings.draw_on == 1 && settings.drawmovelimit_on == 1 &&
        move_number >= settings.drawlimitthreshold)
        offer_draw();
    if (settings.drawmovelimit_on == 1 && move_number >= settings.drawforcethreshold) {
        std::printf("zarn adjudicates\n");
        std::printf("game is a draw \n");
        std::printf("move limit for draw reached\n");
        std::printf("1/2-1/2 {Draw forced by zarn.ini}\n");
        search_end = SearchEnd::FORCED_DRAW;
        return NO_MOVE;
    }
    print_move_by_setting(chosen);
    std::printf("\n");
    extension = 0;
    return chosen;
}

}  // namespace

Move root_search(int depth) {
    // 1. Set-up: clock, evaluation tables (and with them the attacks that the generator reads),
    // and the root list at the bottom of the move stack.
    stop_search = 0;
    const int32_t start = get_ms();
    stop_time = earliest_stop(
        static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(max_time)));
    nodes = 0;
    root_ply = ply;
    const RepetitionFloor repetition_guard;  // for every node below this root
    init_piece_square();
    move_sp = 0;
    generate_moves(ALL_MOVES);
    sort_moves(0, move_sp);

    int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
    Move chosen = NO_MOVE;
    struct {
        int depth = 0, score = 0;
        int32_t elapsed = 0;
        Move move = NO_MOVE;
    } completed;  // the last iteration that ran to its end

    // The limit is read again before every iteration: the search itself raises it.
    for (int d = 1; d <= depth + extension && !(uci_mode && d > uci_depth_limit()); d++) {
        // 2. Every root move once (search/root_moves.h).
        const int best_d = search_root_moves<Root>(d, alpha, beta, chosen).best;

        // 3. A single legal move is played without more thought.
        if (move_sp <= 1) break;
        // Stopped under UCI or by a command: the unfinished iteration counts as far as its
        // completed moves, and the caller decides what comes of it.
        if (stop_search && (uci_mode || heard != Heard::NOTHING)) break;
        // Stopped by the interface's clock: the last completed iteration decides, and the
        // search ends as one whose time ran out (without one, on the move in hand).
        if (stop_search) {
            move_sp = 0;
            search_end = SearchEnd::MOVE;
            if (completed.move == NO_MOVE) {
                extension = 0;
                return chosen;
            }
            pv = 0;  // the store holds the unfinished iteration's lines
            return end_on_time(completed.depth, completed.score, completed.elapsed, completed.move);
        }

        // 4. Results, and the end of a search whose time ran out.
        const int32_t elapsed = ms_between(start, get_ms());
        lastscore = best_d;
        if (uci_mode) uci_report_iteration(d, best_d, elapsed, nodes, pv_array, pv, chosen);
        if (ms_between(stop_time, get_ms()) >= 0) {
            move_sp = 0;
            search_end = SearchEnd::MOVE;  // unless the ending says otherwise
            return end_on_time(d, best_d, elapsed, chosen);
        }

        // 5. The thinking line.
        if (show_thinking) {
            print_header(d, best_d, elapsed);
            print_line(chosen);
        }
        scorebest = best_d;
        completed = {d, best_d, elapsed, chosen};

        // 6. The best move stays first; the most expensive of the others follow.
        sort_moves(1, move_sp);

        // 7. Aspiration window around this iteration's score.
        alpha = best_d - 33;
        beta = best_d + 33;
    }
    move_sp = 0;
    search_end = chosen != NO_MOVE ? SearchEnd::MOVE : SearchEnd::NO_LEGAL_MOVE;
    return chosen;
}

}  // namespace zarn
