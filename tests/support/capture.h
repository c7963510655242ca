// What the program writes on standard output, captured in-process for the tests, the fuzz
// harnesses and the bench: kept in memory to be compared, or thrown away. The C library's
// stdout is a plain variable, so pointing it at another stream takes every printer along.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zarn_test {

// Redirects stdout while it lives and puts it back at the end.
class CapturedOutput {
   public:
    enum Mode { KEEP, DISCARD };
    explicit CapturedOutput(Mode mode = KEEP) : saved_(stdout) {
        std::fflush(stdout);
        stream_ = mode == KEEP ? open_memstream(&data_, &size_) : std::fopen("/dev/null", "w");
        if (stream_ == nullptr) std::abort();
        stdout = stream_;
    }
    ~CapturedOutput() {
        stdout = saved_;
        std::fclose(stream_);
        std::free(data_);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Everything written so far (empty when discarding).
    std::string text() {
        std::fflush(stream_);
        return data_ ? std::string(data_, size_) : std::string();
    }

   private:
    FILE* saved_;
    FILE* stream_ = nullptr;
    char* data_ = nullptr;
    size_t size_ = 0;
};

// What f() writes.
template <class F>
std::string output_of(F&& f) {
    CapturedOutput out;
    f();
    return out.text();
}

// For the fuzzers: everything the program writes from now on is thrown away, in large
// blocks, for the rest of the run.
inline void discard_output() {
    static FILE* null_stream = [] {
        FILE* f = std::fopen("/dev/null", "w");
        if (f == nullptr) std::abort();
        std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
        return f;
    }();
    stdout = null_stream;
}

}  // namespace zarn_test
