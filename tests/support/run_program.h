// Runs a program of the build with a script on its standard input, in a chosen working
// directory, and returns what it wrote on standard output with its exit status.
#pragma once
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zarn_test {

struct RunResult {
    std::string output;
    int status = -1;  // exit status, or -1 when the program did not exit normally
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline RunResult run_program(const std::string& program, const std::string& input,
                             const std::string& workdir, int timeout_seconds = 120) {
    char script[] = "/tmp/zarn_input_XXXXXX";
    int fd = mkstemp(script);
    if (fd < 0) return {};
    if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        close(fd);
        return {};
    }
    close(fd);
    std::string command = "cd '" + workdir + "' && timeout " + std::to_string(timeout_seconds) +
                          " '" + program + "' < '" + script + "'";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    unlink(script);
    return result;
}

// A fresh empty directory under /tmp, for runs that must not find any book.
inline std::string make_temp_dir() {
    char dir[] = "/tmp/zarn_dir_XXXXXX";
    return mkdtemp(dir) ? std::string(dir) : std::string("/tmp");
}

}  // namespace zarn_test
