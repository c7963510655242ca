// What the fuzz targets share beyond tests/support: the files a target makes, and how a
// broken check ends a run: it says what is wrong and aborts, so the fuzzer keeps the input
// as a crash.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"
#include "tests/support/capture.h"
#include "tests/support/game_state.h"
#include "tests/support/program_state.h"

namespace zarn_fuzz {

// Files and folders a target makes for the program to read, removed when the run ends.
inline void remove_at_exit(const std::string& path) {
    static std::vector<std::string> paths;
    if (paths.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& p : paths) std::filesystem::remove_all(p, ignored);
        });
    paths.push_back(path);
}

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace zarn_fuzz
