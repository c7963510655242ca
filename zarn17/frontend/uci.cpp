// zarn17 under UCI: its options, its clock rule and its turn.
#include <climits>
#include <cstdlib>
#include <strings.h>

#include "console/uci.h"
#include "zarn17/frontend/adjudicate.h"
#include "zarn17/frontend/book.h"
#include "zarn17/frontend/commands.h"
#include "zarn17/search/search.h"

namespace zarn {

namespace {

constexpr int DEFAULT_DEPTH = 32;
int option_maxdepth = DEFAULT_DEPTH;  // the depth of every search that `go depth` does not set

// The search of the computer's turn, to the depth of its limits.
Move search_to_maxdepth() { return root_search(maxdepth); }

}  // namespace

const char* uci_engine_name() { return zarn_version; }

void uci_write_options() {
    uci_send("option name maxdepth type spin default %d min 1 max %d\n", option_maxdepth,
             UCI_DEEPEST);
}

OptionResult uci_set_option(const char* name, const char* value) {
    if (strcasecmp(name, "maxdepth") != 0) return OptionResult::UNKNOWN;
    char* end;
    long v = std::strtol(value, &end, 10);
    if (value[0] == '\0' || *end != '\0' || v < 1 || v > UCI_DEEPEST)
        return OptionResult::BAD_VALUE;
    option_maxdepth = static_cast<int>(v);
    return OptionResult::SET;
}

void uci_reset_options() { option_maxdepth = DEFAULT_DEPTH; }

void uci_new_game() { cmd_new("new"); }

int uci_clock_budget(int time_left_ms) { return clock_budget(time_left_ms / 10); }

UciChoice uci_think() {
    // 1. The limits: the option's depth unless `go depth` says otherwise, the budget of `go`.
    maxdepth = uci_limits.depth > 0 ? uci_depth_limit() : option_maxdepth;
    max_time = uci_budget(DEFAULT_BUDGET);

    // 2. The book while it lasts (and OwnBook is on), else the search with fresh tables.
    const UciChoice choice = uci_book_or_search<choose_book_move, search_to_maxdepth>();

    // 3. What the game keeps count of after a computer move: material, phase, draw counts.
    if (choice.move != NO_MOVE) adjudicate_position();
    return choice;
}

}  // namespace zarn
