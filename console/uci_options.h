// The options of the UCI dialogue: the identification with the option lines, and
// `setoption`. Owns the dialogue's own options (own_book and ponder_option, declared in
// console/uci.h) and the buffers a `setoption` is read into. Called by the dialogue's loop.
#pragma once
#include "console/input.h"

namespace zarn {

extern char uci_option_name[INPUT_SIZE];   // of the `setoption` being read
extern char uci_option_value[INPUT_SIZE];  // empty when it gave none

// The answer to "uci": the names, every option, "uciok".
void uci_identify();
// "setoption name NAME [value VALUE]": the name may hold blanks, the value too.
void uci_setoption(const char* rest);

}  // namespace zarn
