// The settings reader: every "*" in the file starts a name token and a value token; all
// other text is comment.
#include "zarn16/search/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace zarn {

// The keys in the order of the key table, each the name of the field it sets.
// clang-format off
#define ZARN_MATERIAL(X, piece)                                                 \
    X(white##piece##_opening) X(white##piece##_middle) X(white##piece##_end)    \
    X(black##piece##_opening) X(black##piece##_middle) X(black##piece##_end)
#define ZARN_KEYS(X)                                                            \
    X(san_on) X(show_nodes_per_sec) X(tournament_book_on)                       \
    X(penalty_doubled_pawn) X(penalty_isolated_pawn)                            \
    X(penalty_backwards_pawn) X(bonus_passed_pawn)                              \
    X(bonus_semi_open_file_rook) X(bonus_open_file_rook)                        \
    X(bonus_seventh_rank_rook) X(aggressive_on)                                 \
    X(drawforcethreshold) X(draw_on) X(drawmovelimit_on)                        \
    X(drawlimitthreshold) X(middle_game) X(middle_endgame)                      \
    X(end_game) X(resign_on) X(fiftymove_on)                                    \
    X(resignthreshold_openmid) X(resignthreshold_end)                           \
    ZARN_MATERIAL(X, knight) ZARN_MATERIAL(X, bishop)                           \
    ZARN_MATERIAL(X, rook) ZARN_MATERIAL(X, queen)                              \
    ZARN_MATERIAL(X, king) ZARN_MATERIAL(X, pawn)
// clang-format on

Settings settings;

#define ZARN_NAME(name) #name,
const char setting_names[100][150] = {ZARN_KEYS(ZARN_NAME)};
#undef ZARN_NAME

namespace {

#define ZARN_FIELD(name) &Settings::name,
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

}  // namespace

int32_t setting_value(int index) { return settings.*fields[index]; }

void reset_settings() { settings = Settings{}; }

void apply_setting(const char* name, const char* value) {
    for (int i = 0; i < SETTING_COUNT; i++)
        if (std::strcmp(setting_names[i], name) == 0) settings.*fields[i] = to_integer(value);
}

void load_settings() {
    FILE* file = std::fopen(SETTINGS_FILE, "r");
    if (file == nullptr) {
        std::printf("\nNo %s file found - setting internal default values.", SETTINGS_FILE);
        return;
    }
    std::printf("\n%s found. Loading values....   ", SETTINGS_FILE);
    char name[TOKEN_SIZE], value[TOKEN_SIZE];
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c != '*') continue;
        if (!read_token(file, name)) continue;
        value[0] = '\0';
        read_token(file, value);
        apply_setting(name, value);
    }
    std::printf("done. \n\n");
    std::fclose(file);
}

}  // namespace zarn
