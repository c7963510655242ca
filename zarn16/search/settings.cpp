// The settings reader: every "*" in the file starts a name token and a value token; all
// other text is comment.
#include "zarn16/search/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "notation/readline.h"

namespace zarn {

// The keys in the order of the key table, each the name of the field it sets, with the
// range of its sound values (below).
// clang-format off
#define ZARN_MATERIAL(X, piece)                                                                \
    X(white##piece##_opening, MATERIAL) X(white##piece##_middle, MATERIAL)                     \
    X(white##piece##_end, MATERIAL)                                                            \
    X(black##piece##_opening, MATERIAL) X(black##piece##_middle, MATERIAL)                     \
    X(black##piece##_end, MATERIAL)
#define ZARN_KEYS(X)                                                                           \
    X(san_on, ANY) X(show_nodes_per_sec, ANY) X(tournament_book_on, ANY)                       \
    X(penalty_doubled_pawn, WEIGHT) X(penalty_isolated_pawn, WEIGHT)                           \
    X(penalty_backwards_pawn, WEIGHT) X(bonus_passed_pawn, WEIGHT)                             \
    X(bonus_semi_open_file_rook, WEIGHT) X(bonus_open_file_rook, WEIGHT)                       \
    X(bonus_seventh_rank_rook, WEIGHT) X(aggressive_on, ANY)                                   \
    X(drawforcethreshold, ANY) X(draw_on, ANY) X(drawmovelimit_on, ANY)                        \
    X(drawlimitthreshold, COUNT) X(middle_game, ANY) X(middle_endgame, ANY)                    \
    X(end_game, ANY) X(resign_on, ANY) X(fiftymove_on, ANY)                                    \
    X(resignthreshold_openmid, ANY) X(resignthreshold_end, ANY)                                \
    ZARN_MATERIAL(X, knight) ZARN_MATERIAL(X, bishop)                                          \
    ZARN_MATERIAL(X, rook) ZARN_MATERIAL(X, queen)                                             \
    ZARN_MATERIAL(X, king) ZARN_MATERIAL(X, pawn)
// clang-format on

Settings settings;

#define ZARN_NAME(name, range) #name,
const char setting_names[100][150] = {ZARN_KEYS(ZARN_NAME)};
#undef ZARN_NAME

// The ranges. Switches, move counts and score thresholds are only compared, so every 32-bit
// value is sound for them. A draw limit of 0 or less would offer a draw at every node.
// Material values and weights are summed by the evaluation, and their limits keep every
// score inside the search's window (the bound is worked out and checked in eval.cpp).
namespace {
constexpr SettingRange ANY = {INT32_MIN, INT32_MAX};
constexpr SettingRange COUNT = {1, INT32_MAX};
constexpr SettingRange WEIGHT = {-WEIGHT_LIMIT, WEIGHT_LIMIT};
constexpr SettingRange MATERIAL = {-MATERIAL_LIMIT, MATERIAL_LIMIT};
}  // namespace

#define ZARN_RANGE(name, range) range,
const SettingRange setting_ranges[SETTING_COUNT] = {ZARN_KEYS(ZARN_RANGE)};
#undef ZARN_RANGE

namespace {

#define ZARN_FIELD(name, range) &Settings::name,
constexpr int32_t Settings::*fields[] = {ZARN_KEYS(ZARN_FIELD)};
#undef ZARN_FIELD
static_assert(sizeof fields / sizeof fields[0] == SETTING_COUNT);

// As many keys as fields and no field named twice: every field has its key.
constexpr bool fields_distinct() {
    for (int i = 0; i < SETTING_COUNT; i++)
        for (int j = i + 1; j < SETTING_COUNT; j++)
            if (fields[i] == fields[j]) return false;
    return true;
}
static_assert(fields_distinct());

// Tokens are cut to the buffer; the rest of an over-long token is read and dropped. No key
// is that long, and no 32-bit number needs that many characters.
constexpr int TOKEN_SIZE = 150;

// One "%s" token: skip white space, then read up to the next white space. False at the end
// of the file before any token character.
bool read_token(FILE* file, char (&token)[TOKEN_SIZE]) {
    int c;
    do c = std::fgetc(file);
    while (c != EOF && std::isspace(c));
    int n = 0;
    while (c != EOF && !std::isspace(c)) {
        if (n < TOKEN_SIZE - 1) token[n++] = static_cast<char>(c);
        c = std::fgetc(file);
    }
    token[n] = '\0';
    return n > 0;
}

// atoi's reading, with values beyond 32 bits held at the nearest end of the range.
int32_t to_integer(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') text++;
    int64_t v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); text++) {
        v = v * 10 + (*text - '0');
        if (v > INT64_C(0x80000000)) v = INT64_C(0x80000000);
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<int32_t>(v);
}

// While the file is read, the first report starts a line of its own after the greeting.
bool report_on_new_line = false;

// A junk file can hold a wrong value at every turn: one reading reports each setting once
// and MAX_REPORTS values in all, and counts the rest for one closing line.
constexpr int MAX_REPORTS = 20;
bool loading = false;
bool reported[SETTING_COUNT];
int reports;
long long unreported;

}  // namespace

void reset_settings() { settings = Settings{}; }

int setting_index(const char* name) {
    for (int i = 0; i < SETTING_COUNT; i++)
        if (std::strcmp(setting_names[i], name) == 0) return i;
    return -1;
}

int32_t& setting_value(int index) { return settings.*fields[index]; }

int32_t clamp_setting(int index, int64_t value) {
    const SettingRange& r = setting_ranges[index];
    return static_cast<int32_t>(value < r.min ? r.min : value > r.max ? r.max : value);
}

void apply_setting(const char* name, const char* value) {
    const int i = setting_index(name);
    if (i < 0) return;
    const int32_t read = to_integer(value);
    const int32_t used = clamp_setting(i, read);
    if (used != read) {
        if (loading && (reported[i] || reports == MAX_REPORTS)) {
            unreported++;  // told in the closing line of the reading
        } else {
            if (loading) {
                reported[i] = true;
                reports++;
            }
            if (report_on_new_line) std::printf("\n");
            report_on_new_line = false;
            std::printf("%s: %s %s out of range, using %d\n", SETTINGS_FILE, name, value,
                        static_cast<int>(used));
        }
    }
    setting_value(i) = used;
}

void load_settings() {
    FILE* file = open_regular_file(SETTINGS_FILE);
    if (file == nullptr) {
        std::printf("\nNo %s file found - setting internal default values.", SETTINGS_FILE);
        tell_missing_file(SETTINGS_FILE);
        return;
    }
    std::printf("\n%s found. Loading values....   ", SETTINGS_FILE);
    report_on_new_line = true;
    loading = true;
    std::memset(reported, 0, sizeof reported);
    reports = 0;
    unreported = 0;
    char name[TOKEN_SIZE], value[TOKEN_SIZE];
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c != '*') continue;
        if (!read_token(file, name)) continue;
        value[0] = '\0';
        read_token(file, value);
        apply_setting(name, value);
    }
    report_on_new_line = false;
    loading = false;
    if (unreported > 0)
        std::printf("%s: %lld more out of range, not reported\n", SETTINGS_FILE, unreported);
    std::printf("done. \n\n");
    std::fclose(file);
}

}  // namespace zarn
