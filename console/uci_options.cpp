// The options of the UCI dialogue: the answer to "uci" that lists them, and `setoption` for
// the dialogue's own options (OwnBook, Ponder) and each program's.
#include "console/uci_options.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "console/uci.h"
#include "console/uci_words.h"

namespace zarn {

// Answers "uci" with the identification and option lines, and carries out `setoption` by cutting
// its text into a name and a value held in two shared buffers. OwnBook and Ponder are settled here
// and change the two flags below; any other name goes on to uci_set_option. Both ways end in one
// OptionResult, from which the error lines are written.
bool own_book = true;
bool ponder_option;
char uci_option_name[INPUT_SIZE];
char uci_option_value[INPUT_SIZE];

namespace {

bool same_text(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

}  // namespace

void uci_identify() {
    uci_send("id name %s\n", uci_engine_name());
    uci_send("id author the zarn developers\n");
    // The default shown is the flag's present value, so a "uci" sent after a `setoption` lists the
    // changed one.
    uci_send("option name OwnBook type check default %s\n", own_book ? "true" : "false");
    uci_send("option name Ponder type check default %s\n", ponder_option ? "true" : "false");
    uci_write_options();
    uci_send("uciok\n");
}

// "setoption name NAME [value VALUE]": the name may hold blanks, the value too.
void uci_setoption(const char* rest) {
    char word[16];
    const char* p = next_word(rest, word);
    if (std::strcmp(word, "name") != 0) {
        uci_info_string("setoption needs a name");
        return;
    }
    p = skip_blanks(p);
    const char* value_at = nullptr;
    // The first separate, lower-case word "value" ends the name; a later one belongs to the value.
    // The blank tests on both sides keep a name such as "Piecevalue" whole.
    for (const char* q = p; *q; q++)
        if ((q == p || std::isspace(static_cast<unsigned char>(q[-1]))) &&
            std::strncmp(q, "value", 5) == 0 &&
            (q[5] == '\0' || std::isspace(static_cast<unsigned char>(q[5])))) {
            value_at = q;
            break;
        }
    // For "Ponder value true" value_at lies 7 characters in, and trimming the blank leaves n = 6.
    size_t n = value_at ? static_cast<size_t>(value_at - p) : std::strlen(p);
    while (n > 0 && std::isspace(static_cast<unsigned char>(p[n - 1]))) n--;
    std::memcpy(uci_option_name, p, n);
    uci_option_name[n] = '\0';
    uci_option_value[0] = '\0';
    if (value_at) {
        const char* v = skip_blanks(value_at + 5);
        size_t m = std::strlen(v);
        while (m > 0 && std::isspace(static_cast<unsigned char>(v[m - 1]))) m--;
        std::memcpy(uci_option_value, v, m);
        uci_option_value[m] = '\0';
    }

    OptionResult result = OptionResult::UNKNOWN;
    const bool is_check =
        same_text(uci_option_value, "true") || same_text(uci_option_value, "false");
    if (same_text(uci_option_name, "OwnBook") || same_text(uci_option_name, "Ponder")) {
        // Stands unless the value is true or false in either case; a missing value is refused too,
        // and the flag keeps its setting.
        result = OptionResult::BAD_VALUE;
        if (is_check) {
            bool& option = same_text(uci_option_name, "OwnBook") ? own_book : ponder_option;
            option = same_text(uci_option_value, "true");
            result = OptionResult::SET;
        }
    } else {
        result = uci_set_option(uci_option_name, uci_option_value);
    }
    if (result == OptionResult::UNKNOWN)
        uci_send("info string no such option: %s\n", uci_option_name);
    if (result == OptionResult::BAD_VALUE)
        uci_send("info string bad value for %s: %s\n", uci_option_name, uci_option_value);
}

}  // namespace zarn
