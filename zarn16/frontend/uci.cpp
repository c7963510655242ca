// zarn16 under UCI: its settings as options, its clock rule and its turn.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "console/uci.h"
#include "zarn16/frontend/book.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"

namespace zarn {

namespace {

// Values a setting may take from the client: its sound range (settings.h), and within a
// million of zero where any 32-bit value would be sound.
constexpr int32_t OPTION_MIN = -1000000, OPTION_MAX = 1000000;
int32_t option_min(int index) { return std::max(setting_ranges[index].min, OPTION_MIN); }
int32_t option_max(int index) { return std::min(setting_ranges[index].max, OPTION_MAX); }

// Values set by `setoption`, which outlive the settings file that a new game reads again.
bool option_set[SETTING_COUNT];
int32_t option_value[SETTING_COUNT];

// Settings that are switches (1 on, anything else off) are offered as check boxes.
bool is_switch(int index) {
    const char* name = setting_names[index];
    const size_t n = std::strlen(name);
    return (n > 3 && std::strcmp(name + n - 3, "_on") == 0) ||
           std::strcmp(name, "show_nodes_per_sec") == 0;
}

void apply_option(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", option_value[index]);
    apply_setting(setting_names[index], text);
}

// The search of the computer's turn, to the depth of its limits.
Move search_to_maxdepth() { return root_search(maxdepth); }

}  // namespace

const char* uci_engine_name() { return ZARN_NAME; }

void uci_write_options() {
    for (int i = 0; i < SETTING_COUNT; i++) {
        if (is_switch(i))
            uci_send("option name %s type check default %s\n", setting_names[i],
                     setting_value(i) == 1 ? "true" : "false");
        else
            uci_send("option name %s type spin default %d min %d max %d\n", setting_names[i],
                     setting_value(i), std::min(option_min(i), setting_value(i)),
                     std::max(option_max(i), setting_value(i)));
    }
}

OptionResult uci_set_option(const char* name, const char* value) {
    int index = 0;
    while (index < SETTING_COUNT && strcasecmp(setting_names[index], name) != 0) index++;
    if (index == SETTING_COUNT) return OptionResult::UNKNOWN;
    int32_t v;
    if (is_switch(index)) {
        if (strcasecmp(value, "true") != 0 && strcasecmp(value, "false") != 0)
            return OptionResult::BAD_VALUE;
        v = strcasecmp(value, "true") == 0 ? 1 : 0;
    } else {
        char* end;
        errno = 0;
        long long n = std::strtoll(value, &end, 10);
        if (value[0] == '\0' || *end != '\0' || errno == ERANGE || n < option_min(index) ||
            n > option_max(index))
            return OptionResult::BAD_VALUE;
        v = static_cast<int32_t>(n);
    }
    option_set[index] = true;
    option_value[index] = v;
    apply_option(index);
    return OptionResult::SET;
}

void uci_reset_options() {
    for (bool& set : option_set) set = false;
}

// `new` reads the settings file again; the options set in this run stay as set.
void uci_new_game() {
    cmd_new("new");
    for (int i = 0; i < SETTING_COUNT; i++)
        if (option_set[i]) apply_option(i);
}

int uci_clock_budget(int time_left_ms) { return clock_budget(time_left_ms / 10); }

UciChoice uci_think() {
    // 1. The limits: `go depth`, else the deepest search for a clock, as the clock commands
    // set it, else the depth in use; the budget of `go`.
    static const int console_depth = maxdepth;  // as the run started
    const GoLimits& l = uci_limits;
    if (l.depth > 0)
        maxdepth = uci_depth_limit();
    else if (l.infinite || l.has_movetime || l.has_time[ply & 1])
        maxdepth = 32;
    else
        maxdepth = console_depth;
    max_time = uci_budget(DEFAULT_BUDGET);

    // 2. The book while it lasts (and OwnBook is on), else the search with fresh tables.
    return uci_book_or_search<choose_book_move, search_to_maxdepth>();
}

}  // namespace zarn
