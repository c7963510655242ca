// The zarn16 settings reader on arbitrary files. Beside not failing, every setting must end
// as a plain reading of the file says: the value of the key's last setting, read as atoi
// reads it, held within 32 bits and then within the key's range, and its default when the
// file does not name it. Then the evaluation and a short search run with those settings on
// a position the input picks: scores stay within the evaluation's bound, the search returns
// a move of the position and leaves the game as it was.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "search/tt.h"
#include "notation/display.h"
#include "tests/fuzz/harness.h"
#include "tests/support/game_state.h"
#include "zarn16/search/eval.h"
#include "zarn16/search/search.h"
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

int32_t within_range(int index, int32_t v) {
    const SettingRange& r = setting_ranges[index];
    return v < r.min ? r.min : v > r.max ? r.max : v;
}

// Boards for the search: a quiet opening, a crowded middle game, pawns and rooks, an ending.
const char* const boards[] = {
    INITIAL_FEN,
    "r3k2r/pp3ppp/2n1bn2/2bpp3/3PP3/2N1BN2/PP3PPP/R3K2R w KQkq -",
    "k7/8/pppppppp/8/8/PPPPPPPP/8/RRRRRRRK w - -",
    "8/5k2/3p4/2pP4/2P5/4K3/8/8 b - -",
};

int32_t* setting_by_name(const char* name) {
    static int32_t* const all[SETTING_COUNT] = {
        &settings.san_on,
        &settings.show_nodes_per_sec,
        &settings.tournament_book_on,
        &settings.penalty_doubled_pawn,
        &settings.penalty_isolated_pawn,
        &settings.penalty_backwards_pawn,
        &settings.bonus_passed_pawn,
        &settings.bonus_semi_open_file_rook,
        &settings.bonus_open_file_rook,
        &settings.bonus_seventh_rank_rook,
        &settings.aggressive_on,
        &settings.drawforcethreshold,
        &settings.draw_on,
        &settings.drawmovelimit_on,
        &settings.drawlimitthreshold,
        &settings.middle_game,
        &settings.middle_endgame,
        &settings.end_game,
        &settings.resign_on,
        &settings.fiftymove_on,
        &settings.resignthreshold_openmid,
        &settings.resignthreshold_end,
        &settings.whiteknight_opening,
        &settings.whiteknight_middle,
        &settings.whiteknight_end,
        &settings.blackknight_opening,
        &settings.blackknight_middle,
        &settings.blackknight_end,
        &settings.whitebishop_opening,
        &settings.whitebishop_middle,
        &settings.whitebishop_end,
        &settings.blackbishop_opening,
        &settings.blackbishop_middle,
        &settings.blackbishop_end,
        &settings.whiterook_opening,
        &settings.whiterook_middle,
        &settings.whiterook_end,
        &settings.blackrook_opening,
        &settings.blackrook_middle,
        &settings.blackrook_end,
        &settings.whitequeen_opening,
        &settings.whitequeen_middle,
        &settings.whitequeen_end,
        &settings.blackqueen_opening,
        &settings.blackqueen_middle,
        &settings.blackqueen_end,
        &settings.whiteking_opening,
        &settings.whiteking_middle,
        &settings.whiteking_end,
        &settings.blackking_opening,
        &settings.blackking_middle,
        &settings.blackking_end,
        &settings.whitepawn_opening,
        &settings.whitepawn_middle,
        &settings.whitepawn_end,
        &settings.blackpawn_opening,
        &settings.blackpawn_middle,
        &settings.blackpawn_end,
    };
    for (int i = 0; i < SETTING_COUNT; i++)
        if (std::strcmp(setting_names[i], name) == 0) return all[i];
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn_test::discard_output();
    zarn_test::reset_program_state();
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
            if (name == setting_names[i]) expected[i] = within_range(i, atoi_within_32_bits(value));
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

    // A short search with these settings, at a ply of the game the input picks (each phase
    // and both move-number draw rules can apply).
    const size_t pick = size > 0 ? data[size - 1] : 0;
    set_up_position(boards[pick % 4]);
    ply += static_cast<int>(pick / 4 % 64) * 2 * 10;
    board[LAST_IRREVERSIBLE] = static_cast<uint8_t>(ply);
    reset_stacks();
    const zarn_test::GameState before = zarn_test::snapshot();
    init_piece_square();
    refresh_position_key();
    if (std::abs(evaluate()) > EVAL_LIMIT) fail("evaluation beyond its bound");
    tt_clear();
    std::memset(history, 0, sizeof history);
    extension = 0;
    resigncounter = 0;
    moveswithoutcapture = fiftymoverule = 0;
    maxdepth = 2;
    max_time = 0;  // one iteration, then the ending of a search whose time ran out
    const Move m = root_search(maxdepth);
    if (!zarn_test::snapshot().same_position(before) || move_sp != 0 || undo_sp != 0)
        fail("the search changed the game");
    if (m == NO_MOVE ? search_end == SearchEnd::MOVE : !is_move_of_position(m))
        fail("the search chose no move of the position");
    if (std::abs(lastscore) > EVAL_LIMIT) fail("search score beyond the evaluation's bound");
    return 0;
}
