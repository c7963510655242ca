// A live dialogue with a program of the build: lines go to its standard input while it runs,
// and its output is read line by line as it comes, each wait bounded by a timeout. For
// protocols where what is sent depends on when (stop during a search, isready meanwhile); the
// latency tool and the live tests talk to the programs through it.
#pragma once
#include <chrono>
#include <csignal>
#include <optional>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zarn_tools {

class Dialogue {
   public:
    Dialogue(const std::string& program, const std::string& workdir) {
        int to_child[2], from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], STDIN_FILENO);
            dup2(from_child[1], STDOUT_FILENO);
            close(to_child[0]);
            close(to_child[1]);
            close(from_child[0]);
            close(from_child[1]);
            if (chdir(workdir.c_str()) != 0) _exit(127);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(to_child[0]);
        close(from_child[1]);
        in_ = to_child[1];
        out_ = from_child[0];
        std::signal(SIGPIPE, SIG_IGN);  // a program that ended must not end the test
    }
    ~Dialogue() {
        if (in_ >= 0) close(in_);
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;

    bool started() const { return pid_ > 0 && in_ >= 0; }

    // Sends the program a signal, as a terminal's Ctrl-C (SIGINT) does.
    void signal(int sig) {
        if (pid_ > 0 && !exited_) kill(pid_, sig);
    }

    void send(const std::string& line) {
        std::string text = line + "\n";
        if (in_ >= 0 && write(in_, text.data(), text.size()) < 0) {
            close(in_);
            in_ = -1;
        }
    }

    // The next line of output, or nothing when none came within the timeout or the output
    // ended. Every line read is kept in lines().
    std::optional<std::string> next_line(int timeout_ms) {
        const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            size_t nl = pending_.find('\n');
            if (nl != std::string::npos) {
                std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                lines_.push_back(line);
                return line;
            }
            if (ended_) return std::nullopt;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0)
                ended_ = true;
            else
                pending_.append(buffer, static_cast<size_t>(n));
        }
    }

    // Reads lines until one matches; nothing when none did within the timeout.
    std::optional<std::string> expect(const std::regex& pattern, int timeout_ms) {
        const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            auto line = next_line(static_cast<int>(std::max<long long>(left.count(), 0)));
            if (!line) return std::nullopt;
            if (std::regex_match(*line, pattern)) return line;
        }
    }

    // Closes the program's input and waits for it to end; its exit status, or -1 when it
    // did not end normally within the timeout.
    int finish(int timeout_ms = 10000) {
        if (in_ >= 0) close(in_);
        in_ = -1;
        while (next_line(timeout_ms)) {
        }
        return wait_for_exit(timeout_ms);
    }

    // Waits for the program to end without closing its input.
    int wait_for_exit(int timeout_ms) {
        const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
        while (clock::now() < deadline) {
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

    const std::vector<std::string>& lines() const { return lines_; }

   private:
    using clock = std::chrono::steady_clock;
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool ended_ = false, exited_ = false;
    std::string pending_;
    std::vector<std::string> lines_;
};

}  // namespace zarn_tools
