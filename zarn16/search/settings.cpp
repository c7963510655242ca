// The settings reader: every "*" in the file starts a name token and a value token; all
// other text is comment.
#include "zarn16/search/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace zarn {

namespace {

// Every setting with its default, in the order of the key table.
// clang-format off
#define ZARN_MATERIAL(X, piece, value)                                          \
    X(white##piece##_opening, value) X(white##piece##_middle, value)            \
    X(white##piece##_end, value)                                                \
    X(black##piece##_opening, value) X(black##piece##_middle, value)            \
    X(black##piece##_end, value)
#define ZARN_SETTINGS(X)                                                        \
    X(san_on, 0) X(show_nodes_per_sec, 1) X(tournament_book_on, 1)              \
    X(penalty_doubled_pawn, 10) X(penalty_isolated_pawn, 10)                    \
    X(penalty_backwards_pawn, 10) X(bonus_passed_pawn, 10)                      \
    X(bonus_semi_open_file_rook, 30) X(bonus_open_file_rook, 30)                \
    X(bonus_seventh_rank_rook, 30) X(aggressive_on, 0)                          \
    X(drawforcethreshold, 600) X(draw_on, 1) X(drawmovelimit_on, 1)             \
    X(drawlimitthreshold, 160) X(middle_game, 7) X(middle_endgame, 30)          \
    X(end_game, 40) X(resign_on, 1) X(fiftymove_on, 1)                          \
    X(resignthreshold_openmid, -1500) X(resignthreshold_end, -1500)             \
    ZARN_MATERIAL(X, knight, 480) ZARN_MATERIAL(X, bishop, 490)                 \
    ZARN_MATERIAL(X, rook, 680) ZARN_MATERIAL(X, queen, 1250)                   \
    ZARN_MATERIAL(X, king, 400) ZARN_MATERIAL(X, pawn, 115)
// clang-format on

struct Setting {
    int32_t* value;
    int32_t default_value;
};

}  // namespace

#define ZARN_DEFINE(name, value) int32_t name = value;
ZARN_SETTINGS(ZARN_DEFINE)
#undef ZARN_DEFINE

#define ZARN_NAME(name, value) #name,
const char setting_names[100][150] = {ZARN_SETTINGS(ZARN_NAME)};
#undef ZARN_NAME

namespace {

#define ZARN_ENTRY(name, value) {&name, value},
const Setting settings[] = {ZARN_SETTINGS(ZARN_ENTRY)};
#undef ZARN_ENTRY
static_assert(sizeof settings / sizeof settings[0] == SETTING_COUNT);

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

void reset_settings() {
    for (const Setting& s : settings) *s.value = s.default_value;
}

void apply_setting(const char* name, const char* value) {
    for (int i = 0; i < SETTING_COUNT; i++)
        if (std::strcmp(setting_names[i], name) == 0) *settings[i].value = to_integer(value);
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
