// The zarn16 settings reader on arbitrary files. Beside not failing, every setting must end
// as a plain reading of the file says: the value of the key's last setting, read as atoi
// reads it and held within 32 bits, and its default when the file does not name it.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "tests/fuzz/harness.h"
#include "zarn16/search/settings.h"

using namespace zarn;
using zarn_fuzz::fail;

namespace {

// Token buffers of the reader keep this many characters, less the terminating zero.
constexpr size_t TOKEN_KEPT = 149;

int directory = -1;  // where "zarn.ini" is written

// One "%s" token from `pos`: white space skipped, then up to the next white space.
bool next_token(const std::string& text, size_t& pos, std::string& token) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) pos++;
    size_t start = pos;
    while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos]))) pos++;
    // A zero byte inside the token ends it as a C string.
    token = text.substr(start, std::min(pos - start, TOKEN_KEPT)).c_str();
    return pos > start;
}

int32_t atoi_within_32_bits(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) i++;
    bool negative = i < value.size() && value[i] == '-';
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) i++;
    long double v = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); i++)
        v = v * 10 + (value[i] - '0');
    if (negative) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t* setting_by_name(const char* name) {
    static int32_t* const all[SETTING_COUNT] = {
        &san_on,
        &show_nodes_per_sec,
        &tournament_book_on,
        &penalty_doubled_pawn,
        &penalty_isolated_pawn,
        &penalty_backwards_pawn,
        &bonus_passed_pawn,
        &bonus_semi_open_file_rook,
        &bonus_open_file_rook,
        &bonus_seventh_rank_rook,
        &aggressive_on,
        &drawforcethreshold,
        &draw_on,
        &drawmovelimit_on,
        &drawlimitthreshold,
        &middle_game,
        &middle_endgame,
        &end_game,
        &resign_on,
        &fiftymove_on,
        &resignthreshold_openmid,
        &resignthreshold_end,
        &whiteknight_opening,
        &whiteknight_middle,
        &whiteknight_end,
        &blackknight_opening,
        &blackknight_middle,
        &blackknight_end,
        &whitebishop_opening,
        &whitebishop_middle,
        &whitebishop_end,
        &blackbishop_opening,
        &blackbishop_middle,
        &blackbishop_end,
        &whiterook_opening,
        &whiterook_middle,
        &whiterook_end,
        &blackrook_opening,
        &blackrook_middle,
        &blackrook_end,
        &whitequeen_opening,
        &whitequeen_middle,
        &whitequeen_end,
        &blackqueen_opening,
        &blackqueen_middle,
        &blackqueen_end,
        &whiteking_opening,
        &whiteking_middle,
        &whiteking_end,
        &blackking_opening,
        &blackking_middle,
        &blackking_end,
        &whitepawn_opening,
        &whitepawn_middle,
        &whitepawn_end,
        &blackpawn_opening,
        &blackpawn_middle,
        &blackpawn_end,
    };
    for (int i = 0; i < SETTING_COUNT; i++)
        if (std::strcmp(setting_names[i], name) == 0) return all[i];
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn_fuzz::discard_output();
    char dir[] = "/tmp/zarn_settings_fuzz_XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    zarn_fuzz::remove_at_exit(dir);
    directory = open(dir, O_RDONLY | O_DIRECTORY);
    if (directory < 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The expected settings: defaults, then every setting of the file in its order.
    reset_settings();
    int32_t expected[SETTING_COUNT];
    for (int i = 0; i < SETTING_COUNT; i++) expected[i] = *setting_by_name(setting_names[i]);
    for (size_t pos = 0; (pos = text.find('*', pos)) != std::string::npos;) {
        pos++;
        std::string name, value;
        if (!next_token(text, pos, name)) continue;
        next_token(text, pos, value);
        for (int i = 0; i < SETTING_COUNT; i++)
            if (name == setting_names[i]) expected[i] = atoi_within_32_bits(value);
    }

    // The file, read by the program from its working directory.
    const int home = open(".", O_RDONLY | O_DIRECTORY);
    if (home < 0 || fchdir(directory) != 0) std::abort();
    FILE* file = std::fopen(SETTINGS_FILE, "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    reset_settings();
    load_settings();
    if (fchdir(home) != 0) std::abort();
    close(home);

    for (int i = 0; i < SETTING_COUNT; i++) {
        const int32_t got = *setting_by_name(setting_names[i]);
        if (got != expected[i])
            fail(std::string(setting_names[i]) + " is " + std::to_string(got) + ", expected " +
                 std::to_string(expected[i]));
    }
    return 0;
}
