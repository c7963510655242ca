// The settings of zarn16: 58 integers read from "zarn.ini" in the working directory at
// start-up and by `new`. Owns the settings (each bears the name of its key in the file) and
// the key table. The evaluation, the search and the front end read them directly.
#pragma once
#include <cstdint>

namespace zarn {

inline constexpr int SETTING_COUNT = 58;
inline constexpr const char* SETTINGS_FILE = "zarn.ini";

// Switches and weights, in the order of the key table.
extern int32_t san_on;
extern int32_t show_nodes_per_sec;
extern int32_t tournament_book_on;
extern int32_t penalty_doubled_pawn;
extern int32_t penalty_isolated_pawn;
extern int32_t penalty_backwards_pawn;
extern int32_t bonus_passed_pawn;
extern int32_t bonus_semi_open_file_rook;
extern int32_t bonus_open_file_rook;
extern int32_t bonus_seventh_rank_rook;
extern int32_t aggressive_on;
extern int32_t drawforcethreshold;
extern int32_t draw_on;
extern int32_t drawmovelimit_on;
extern int32_t drawlimitthreshold;
extern int32_t middle_game;
extern int32_t middle_endgame;
extern int32_t end_game;
extern int32_t resign_on;
extern int32_t fiftymove_on;
extern int32_t resignthreshold_openmid;
extern int32_t resignthreshold_end;

// Material per colour, piece and phase.
extern int32_t whiteknight_opening, whiteknight_middle, whiteknight_end;
extern int32_t blackknight_opening, blackknight_middle, blackknight_end;
extern int32_t whitebishop_opening, whitebishop_middle, whitebishop_end;
extern int32_t blackbishop_opening, blackbishop_middle, blackbishop_end;
extern int32_t whiterook_opening, whiterook_middle, whiterook_end;
extern int32_t blackrook_opening, blackrook_middle, blackrook_end;
extern int32_t whitequeen_opening, whitequeen_middle, whitequeen_end;
extern int32_t blackqueen_opening, blackqueen_middle, blackqueen_end;
extern int32_t whiteking_opening, whiteking_middle, whiteking_end;
extern int32_t blackking_opening, blackking_middle, blackking_end;
extern int32_t whitepawn_opening, whitepawn_middle, whitepawn_end;
extern int32_t blackpawn_opening, blackpawn_middle, blackpawn_end;

// 100 name slots of 150 characters; slots 0 to 57 hold the keys in the order above.
extern const char setting_names[100][150];

// Reads "zarn.ini" if there is one, with its messages; keys the file does not name keep
// their current values.
void load_settings();
// Stores the integer value of `value` in the setting whose key equals `name` exactly.
void apply_setting(const char* name, const char* value);
// Every setting back to its built-in default (program start; tests).
void reset_settings();

}  // namespace zarn
