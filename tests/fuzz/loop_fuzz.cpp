// The whole command loop on arbitrary lines, each input a fresh run of the program. Lines go
// to the loop one at a time, as the program would read them, so that between them the
// harness can check the game and keep the search cheap: the depth limit at most 2 plies and
// the budget 0 ms, so that a search stops at its first look at the clock, after 1024 nodes,
// the same in every run (the commands that set them never start a search themselves), and
// `test` at most 2 plies. A line whose first word is quit is left out, as it would end the
// fuzzer, and so is one whose first word is both: it hands every move to the computer until
// the game ends, up to a thousand searches, which the long-game tests play instead. After every
// line the game record must be sound (see harness.h) and must still lead back to the position the
// game was set up from; the book table must be in order.
// An input whose first line is "uci" is a UCI session instead: the whole input goes to the
// loop as one stream, as a client sends it, so that the search reads the lines that follow a
// go while it runs. Every line that holds the word go gets " nodes 2048" at its end, which
// bounds every search whatever else the line asks (a later limit overrides an earlier one);
// `go infinite` ends at the end of the input. Afterwards the game record must be sound and the
// book table in order.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "search/tt.h"
#include "console/uci.h"
#include "notation/display.h"
#include "notation/readline.h"
#include "tests/fuzz/harness.h"
#if ZARN_EDITION == 16
#include "zarn16/frontend/book.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"
#else
#include "zarn17/frontend/adjudicate.h"
#include "zarn17/frontend/book.h"
#include "zarn17/frontend/commands.h"
#include "zarn17/search/search.h"
#endif

using namespace zarn;
using zarn_fuzz::fail;

namespace {

constexpr int DEEPEST = 2;
constexpr int LONGEST_MS = 0;

int directory = -1;  // the program's working directory, with its books

void write_file(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
}

// Small books, so that a run starts quickly, with lines that stay in book for a few moves.
void make_directory() {
    char dir[] = "/tmp/zarn_loop_fuzz_XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    const std::string d = dir;
    zarn_fuzz::remove_at_exit(d);
    if constexpr (is_zarn16) {
        write_file(d + "/big.bk", "e4 e5 Nf3 Nc6 Bb5\nd4 d5 c4 e6\ne4 c5\n");
        write_file(d + "/tournament.bk", "d4 Nf6 c4 e6\nc4\n");
        write_file(d + "/zarn.ini", "*san_on 1\n");  // the moves in SAN: more of the printers
    } else {
        if (mkdir((d + "/books").c_str(), 0700) != 0) std::abort();
        write_file(d + "/books/white_book.bk", "e4 e5 Nf3 Nc6 Bb5\nd4 d5 c4 e6\ne4 c5\n");
        write_file(d + "/books/black_book.bk", "e4 c5 Nf3 d6\nd4 Nf6 c4 e6\n");
    }
    directory = open(dir, O_RDONLY | O_DIRECTORY);
    if (directory < 0) std::abort();
}

// Everything a run of the program starts with, then its start-up.
void start_afresh() {
    zarn_test::reset_program_state();
    start_up();
    rnd_seed = 1;  // the clock-seeded book choice, made repeatable
}

void keep_search_cheap() {
    if (maxdepth > DEEPEST) maxdepth = DEEPEST;
    if (max_time > LONGEST_MS) max_time = LONGEST_MS;
}

bool first_word_is(const char* line, const char* word) {
    char first[COMMAND_LINE_SIZE];
    return std::sscanf(line, "%s", first) == 1 && std::strcmp(first, word) == 0;
}

// Set-ups start a new game record; everything else must keep the one there is.
bool sets_up(const char* line) {
    char first[COMMAND_LINE_SIZE];
    if (std::sscanf(line, "%s", first) != 1) return false;
    auto handler = find_command(first)->handler;
    return handler == cmd_new || handler == cmd_fen || handler == cmd_setboard ||
           handler == cmd_white || handler == cmd_black;
}

// Runs one line through the loop, with a line end that gives it back to readline unchanged.
void run_line(const std::string& line) {
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text += '\r';  // a lone last '\r' would be dropped
    text += '\n';
    FILE* in = fmemopen(text.data(), text.size(), "r");
    if (in == nullptr) std::abort();
    command_loop(in);
    std::fclose(in);
}

bool holds_word(const std::string& line, const char* word) {
    const size_t n = std::strlen(word);
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
        const bool starts = at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]));
        const bool ends =
            at + n == line.size() || std::isspace(static_cast<unsigned char>(line[at + n]));
        if (starts && ends) return true;
    }
    return false;
}

// The whole input through the UCI loop, each search bounded by its node count.
void run_uci_session(const std::string& data) {
    std::string script;
    size_t from = 0;
    while (from < data.size()) {
        size_t nl = data.find('\n', from);
        const bool last = nl == std::string::npos;
        std::string line = data.substr(from, last ? std::string::npos : nl - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = line.c_str();  // the program reads a line up to its first zero byte
        if (holds_word(line, "go")) line += " nodes 2048";
        script += line;
        if (!last) script += '\n';
        from = last ? data.size() : nl + 1;
    }
    FILE* in = fmemopen(script.data(), script.size(), "r");
    if (in == nullptr) std::abort();
    command_loop(in);
    std::fclose(in);
}

void check_book_table() {
    if (booksize < 0 || booksize > BOOK_ENTRIES) fail("book size out of range");
    for (int64_t i = 1; i < booksize; i++)
        if (cmp_bk(&book_table[i - 1], &book_table[i]) >= 0) fail("book table out of order");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn_test::discard_output();
    make_directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int home = open(".", O_RDONLY | O_DIRECTORY);
    if (home < 0 || fchdir(directory) != 0) std::abort();
    start_afresh();
    keep_search_cheap();

    std::string error;
    zarn_test::GameState start = zarn_test::take_back_all(error);
    if (!error.empty()) fail("after start-up: " + error);

    std::string copy(reinterpret_cast<const char*>(data), size);
    if (copy.rfind("uci\n", 0) == 0 || copy.rfind("uci\r\n", 0) == 0) {
        run_uci_session(copy);
        zarn_test::take_back_all(error);
        if (!error.empty()) fail(error + " after the UCI session");
        check_book_table();
        if (fchdir(home) != 0) std::abort();
        close(home);
        return 0;
    }
    FILE* script = size ? fmemopen(copy.data(), size, "r") : nullptr;
    char line[COMMAND_LINE_SIZE];
    while (script && readline(line, sizeof line, script) >= 0) {
        if (first_word_is(line, "quit") || first_word_is(line, "both")) continue;
        int depth;
        if (first_word_is(line, "test") && std::sscanf(line, "%*s%d", &depth) == 1 &&
            depth > DEEPEST)
            std::snprintf(line, sizeof line, "test %d", DEEPEST);
        const bool new_game = sets_up(line);
        // A line plays or takes back a move or two: the keys below stay as they were checked.
        const int unchanged_below = new_game ? 0 : ply - 1;

        run_line(line);
        keep_search_cheap();

        const zarn_test::GameState reached = zarn_test::take_back_all(error, unchanged_below);
        if (!error.empty()) fail(error + " after line: " + line);
        if (new_game)
            start = reached;
        else if (!reached.same_position(start))
            fail("the game no longer leads back to its start after line: " + std::string(line) +
                 "\nstart   " + zarn_test::describe(start) + "\nreached " +
                 zarn_test::describe(reached));
        check_book_table();
    }
    if (script) std::fclose(script);
    zarn_test::take_back_all(error);
    if (!error.empty()) fail(error + " at the end of the input");
#if ZARN_EDITION == 16
    adjudicate_end_of_input();
#endif
    if (fchdir(home) != 0) std::abort();
    close(home);
    return 0;
}
