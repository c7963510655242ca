// latency: how long a program takes from the client's "move now" to its move, in a middle
// game searched with a long budget: `stop` to the bestmove under UCI, `?` to the move under
// xboard. Each program runs as a child process in its own folder (its books and settings) and
// is spoken to through pipes, as an interface would; the search runs WAIT ms before the
// request, and the time is taken from just before the request is written to the moment its
// move line is read. REPEATS searches per program and protocol give the median and the
// largest; the goal is at most GOAL_MS for every one of them.
// Usage: latency [-r REPEATS] [-w WAIT_MS] [-t TIMEOUT_MS] [-p uci|xboard|both] PROGRAM...
//   defaults: 7 searches, 1000 ms into each, at most 5000 ms for the move, both protocols.
// Exit status 0 when every dialogue ran (a move that did not come in time is a figure, shown
// as such), 1 when a program did not answer its handshake or ended a search unasked, 2 for
// bad usage.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/dialogue.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr double GOAL_MS = 50;
// The middle game of the bench: both sides castled, every piece but a knight pair still on.
const char* const MIDDLE_GAME =
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

struct Settings {
    int repeats = 7, wait_ms = 1000, timeout_ms = 5000;
    bool uci = true, xboard = true;
};

// What one program and protocol gave: the times of the moves that came, and whether one did
// not come within the timeout (the searches stop there: the program is still thinking).
struct Figures {
    std::vector<double> ms;
    bool missed = false;
};

double ms_since(clock_type::time_point t) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

// Reads the program's lines for `ms` while its search runs, so that its output never fills
// the pipe; false when a line matching `end` came meanwhile (the search ended unasked).
bool let_it_think(zarn_tools::Dialogue& d, int ms, const std::regex& end) {
    const auto start = clock_type::now();
    for (;;) {
        const int left = ms - static_cast<int>(ms_since(start));
        if (left <= 0) return true;
        if (auto line = d.next_line(left))
            if (std::regex_match(*line, end)) return false;
    }
}

// Sends `request` and waits for the move line; its time in ms, or a negative value when it
// did not come within the timeout.
double time_request(zarn_tools::Dialogue& d, const char* request, const std::regex& move,
                    int timeout_ms) {
    const auto sent = clock_type::now();
    d.send(request);
    if (!d.expect(move, timeout_ms)) return -1;
    return ms_since(sent);
}

bool fail(const std::string& program, const char* what) {
    std::fprintf(stderr, "latency: %s: %s\n", program.c_str(), what);
    return false;
}

bool measure_uci(const std::string& path, const std::string& dir, const Settings& s, Figures* f) {
    const std::regex bestmove("bestmove .*");
    zarn_tools::Dialogue d(path, dir);
    d.send("uci");
    if (!d.expect(std::regex("uciok"), 5000)) return fail(path, "no uciok");
    d.send("setoption name OwnBook value false");
    for (int i = 0; i < s.repeats; i++) {
        d.send("ucinewgame");
        d.send(std::string("position fen ") + MIDDLE_GAME);
        d.send("isready");
        if (!d.expect(std::regex("readyok"), 5000)) return fail(path, "no readyok");
        d.send("go movetime 3600000");
        if (!let_it_think(d, s.wait_ms, bestmove)) return fail(path, "bestmove before stop");
        const double ms = time_request(d, "stop", bestmove, s.timeout_ms);
        if (ms < 0) {
            f->missed = true;
            return true;
        }
        f->ms.push_back(ms);
    }
    return true;
}

bool measure_xboard(const std::string& path, const std::string& dir, const Settings& s,
                    Figures* f) {
    // The move as the programs announce it, or as the protocol writes it.
    const std::regex move("move \\S+|\\d+\\. \\.\\.\\. \\S+");
    zarn_tools::Dialogue d(path, dir);
    d.send("xboard");
    d.send("protover 2");
    for (int i = 0; i < s.repeats; i++) {
        d.send("new");
        d.send("force");
        d.send(std::string("setboard ") + MIDDLE_GAME);
        d.send("st 1000");  // long past the timeout in both programs
        d.send("post");
        d.send("ping " + std::to_string(i + 1));
        if (!d.expect(std::regex("pong " + std::to_string(i + 1)), 5000))
            return fail(path, "no pong");
        d.send("go");
        if (!let_it_think(d, s.wait_ms, move)) return fail(path, "a move before ?");
        const double ms = time_request(d, "?", move, s.timeout_ms);
        if (ms < 0) {
            f->missed = true;
            return true;
        }
        f->ms.push_back(ms);
    }
    return true;
}

// One line of figures; false when they miss the goal.
bool report(const std::string& program, const char* protocol, const char* request, Figures f,
            const Settings& s) {
    std::printf("%-8s %-7s %-17s", program.c_str(), protocol, request);
    bool met = !f.missed && !f.ms.empty();
    if (!f.ms.empty()) {
        std::sort(f.ms.begin(), f.ms.end());
        const size_t n = f.ms.size();
        const double median = n % 2 ? f.ms[n / 2] : (f.ms[n / 2 - 1] + f.ms[n / 2]) / 2;
        std::printf(" median %7.1f ms  max %7.1f ms  (%zu searches, %d ms in)", median, f.ms.back(),
                    n, s.wait_ms);
        met = met && f.ms.back() <= GOAL_MS;
    }
    if (f.missed) std::printf(" no move within %d ms", s.timeout_ms);
    std::printf("\n");
    return met;
}

bool read_count(const char* text, int* value) {
    char* end;
    const long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v < 0 || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: latency [-r REPEATS] [-w WAIT_MS] [-t TIMEOUT_MS] [-p uci|xboard|both] "
                 "PROGRAM...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    int opt;
    while ((opt = getopt(argc, argv, "r:w:t:p:")) != -1) {
        switch (opt) {
            case 'r':
                if (!read_count(optarg, &s.repeats) || s.repeats < 1) return usage();
                break;
            case 'w':
                if (!read_count(optarg, &s.wait_ms)) return usage();
                break;
            case 't':
                if (!read_count(optarg, &s.timeout_ms)) return usage();
                break;
            case 'p':
                s.uci = std::strcmp(optarg, "uci") == 0 || std::strcmp(optarg, "both") == 0;
                s.xboard = std::strcmp(optarg, "xboard") == 0 || std::strcmp(optarg, "both") == 0;
                if (!s.uci && !s.xboard) return usage();
                break;
            default: return usage();
        }
    }
    if (optind == argc) return usage();

    bool answered = true, met = true;
    for (int i = optind; i < argc; i++) {
        // The program runs in its own folder, where its books are.
        char* resolved = realpath(argv[i], nullptr);
        if (resolved == nullptr || access(resolved, X_OK) != 0) {
            std::fprintf(stderr, "latency: %s: no such program\n", argv[i]);
            std::free(resolved);
            return 2;
        }
        const std::string path = resolved;
        std::free(resolved);
        const std::string dir = path.substr(0, path.rfind('/') + 1);
        const std::string name = path.substr(path.rfind('/') + 1);
        if (s.uci) {
            Figures f;
            answered = measure_uci(path, dir, s, &f) && answered;
            met = report(name, "uci", "stop -> bestmove", f, s) && met;
        }
        if (s.xboard) {
            Figures f;
            answered = measure_xboard(path, dir, s, &f) && answered;
            met = report(name, "xboard", "? -> move", f, s) && met;
        }
    }
    std::printf("goal: at most %.0f ms for every move: %s\n", GOAL_MS, met ? "met" : "missed");
    return answered ? 0 : 1;
}
