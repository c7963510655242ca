// The settings of zarn16: 58 integers read from "zarn.ini" in the working directory at
// start-up and by `new`. Owns `settings` (each field bears the name of its key in the file,
// and starts at its built-in default) and the key table. The evaluation and the search read
// them at the moment of use, and so does the front end (books, draws, clock use).
#pragma once
#include <cstdint>

namespace zarn {

inline constexpr int SETTING_COUNT = 58;
inline constexpr const char* SETTINGS_FILE = "zarn.ini";

// In the order of the key table.
struct Settings {
    // Switches and weights.
    int32_t san_on = 0;
    int32_t show_nodes_per_sec = 1;
    int32_t tournament_book_on = 1;
    int32_t penalty_doubled_pawn = 10;
    int32_t penalty_isolated_pawn = 10;
    int32_t penalty_backwards_pawn = 10;
    int32_t bonus_passed_pawn = 10;
    int32_t bonus_semi_open_file_rook = 30;
    int32_t bonus_open_file_rook = 30;
    int32_t bonus_seventh_rank_rook = 30;
    int32_t aggressive_on = 0;
    int32_t drawforcethreshold = 600;
    int32_t draw_on = 1;
    int32_t drawmovelimit_on = 1;
    int32_t drawlimitthreshold = 160;
    int32_t middle_game = 7;
    int32_t middle_endgame = 30;
    int32_t end_game = 40;
    int32_t resign_on = 1;
    int32_t fiftymove_on = 1;
    int32_t resignthreshold_openmid = -1500;
    int32_t resignthreshold_end = -1500;

    // Material per colour, piece and phase.
    int32_t whiteknight_opening = 480, whiteknight_middle = 480, whiteknight_end = 480;
    int32_t blackknight_opening = 480, blackknight_middle = 480, blackknight_end = 480;
    int32_t whitebishop_opening = 490, whitebishop_middle = 490, whitebishop_end = 490;
    int32_t blackbishop_opening = 490, blackbishop_middle = 490, blackbishop_end = 490;
    int32_t whiterook_opening = 680, whiterook_middle = 680, whiterook_end = 680;
    int32_t blackrook_opening = 680, blackrook_middle = 680, blackrook_end = 680;
    int32_t whitequeen_opening = 1250, whitequeen_middle = 1250, whitequeen_end = 1250;
    int32_t blackqueen_opening = 1250, blackqueen_middle = 1250, blackqueen_end = 1250;
    int32_t whiteking_opening = 400, whiteking_middle = 400, whiteking_end = 400;
    int32_t blackking_opening = 400, blackking_middle = 400, blackking_end = 400;
    int32_t whitepawn_opening = 115, whitepawn_middle = 115, whitepawn_end = 115;
    int32_t blackpawn_opening = 115, blackpawn_middle = 115, blackpawn_end = 115;
};
static_assert(sizeof(Settings) == SETTING_COUNT * sizeof(int32_t));

extern Settings settings;

// 100 name slots of 150 characters; slots 0 to 57 hold the keys in the order above.
extern const char setting_names[100][150];

// The sound values of a setting, per key in the order of the key table. Material values
// and weights are limited so that no evaluation sum overflows and every score stays inside
// the search's window; a draw limit must be at least 1; any 32-bit value suits the rest.
struct SettingRange {
    int32_t min, max;
};
inline constexpr int32_t MATERIAL_LIMIT = 5000;  // material values lie within +-5000
inline constexpr int32_t WEIGHT_LIMIT = 1000;    // pawn and rook weights within +-1000
extern const SettingRange setting_ranges[SETTING_COUNT];

// The index of the key `name` in the key table, or -1 when it is no key.
int setting_index(const char* name);
// The setting in slot `index` (0 to 57) of the key table.
int32_t& setting_value(int index);
// The value nearest to `value` that the setting's range allows.
int32_t clamp_setting(int index, int64_t value);

// Reads "zarn.ini" if there is one, with its messages; keys the file does not name keep
// their current values.
void load_settings();
// The file reader's step: stores the integer value of `value` in the setting whose key
// equals `name` exactly. A value outside the setting's range is replaced by the nearest
// sound one and reported as the file's ("zarn.ini: NAME VALUE out of range, using N"); while
// the file is read, once per setting and 20 times in all, and the reading ends with the
// number of values it did not report ("zarn.ini: N more out of range, not reported").
// Other callers take clamp_setting and setting_value, and word their own report.
void apply_setting(const char* name, const char* value);
// Every setting back to its built-in default (program start; tests).
void reset_settings();

}  // namespace zarn
