// The words of a UCI line: blank-separated tokens and the command a line holds. Owns no
// state; the dialogue's parts read their lines with it.
#pragma once
#include <cctype>
#include <cstring>

namespace zarn {

// Tokens: blank-separated words of a line.
inline const char* skip_blanks(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) p++;
    return p;
}

// Copies the next word into `word` (cut to its size) and returns the text after it.
template <size_t N>
const char* next_word(const char* p, char (&word)[N]) {
    p = skip_blanks(p);
    size_t n = 0;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) {
        if (n + 1 < N) word[n++] = *p;
        p++;
    }
    word[n] = '\0';
    return p;
}

inline constexpr const char* uci_commands[] = {"uci",      "debug",      "isready",  "setoption",
                                               "register", "ucinewgame", "position", "go",
                                               "stop",     "ponderhit",  "quit"};

// The first word of the line that is a command (unknown words before it are skipped, as the
// protocol asks); *rest receives the text after it. Empty text when there is none.
inline const char* command_of(const char* line, const char** rest) {
    char word[16];  // longer than every command
    const char* p = line;
    for (;;) {
        p = next_word(p, word);
        if (word[0] == '\0') {
            *rest = p;
            return "";
        }
        for (const char* c : uci_commands)
            if (std::strcmp(word, c) == 0) {
                *rest = p;
                return c;
            }
    }
}

}  // namespace zarn
