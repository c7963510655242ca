// The read-ahead input buffer.
#include "console/input.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn {

char input[INPUT_SIZE];
int input_len, kept_end;
bool input_ended;
int read_errors_allowed = 5;
void (*long_line_dropped)();

namespace {

FILE* input_file;
int input_fd = -1;
bool live;
bool skipping_long_line;  // the rest of a line longer than the buffer is dropped
int read_errors;

// Adds what has come to the buffer; with `wait`, waits until something comes.
void fill(bool wait) {
    if (input_ended || input_len == INPUT_SIZE || input_file == nullptr) return;
    if (input_fd >= 0) {
        pollfd p{input_fd, POLLIN, 0};
        if (poll(&p, 1, wait ? -1 : 0) <= 0) return;
        errno = 0;
        ssize_t n = read(input_fd, input + input_len, static_cast<size_t>(INPUT_SIZE - input_len));
        if (n > 0) {
            input_len += static_cast<int>(n);
            read_errors = 0;
        } else if (n == 0) {
            input_ended = true;
        } else if (errno != EINTR && errno != EAGAIN) {
            std::printf("error: %s\n", std::strerror(errno));
            if (++read_errors >= read_errors_allowed) input_ended = true;
        }
        return;
    }
    // A stream without a descriptor: one line per look.
    int c;
    while (input_len < INPUT_SIZE && (c = std::getc(input_file)) != EOF) {
        input[input_len++] = static_cast<char>(c);
        if (c == '\n') return;
    }
    if (input_len < INPUT_SIZE) input_ended = true;
}

}  // namespace

void open_input(FILE* in) {
    input_file = in;
    input_fd = in ? fileno(in) : -1;
    struct stat st;
    live = input_fd >= 0 && fstat(input_fd, &st) == 0 && !S_ISREG(st.st_mode);
    input_len = kept_end = 0;
    input_ended = skipping_long_line = false;
    read_errors = 0;
    read_errors_allowed = 5;
    long_line_dropped = nullptr;
}

FILE* input_stream() { return input_file; }

void close_input() {
    input_file = nullptr;
    input_fd = -1;
    live = false;
}

bool input_is_live() { return live; }

void remove_input(int from, int to) {
    std::memmove(input + from, input + to, static_cast<size_t>(input_len - to));
    input_len -= to - from;
}

void take_input(int count) {
    remove_input(0, count);
    kept_end = kept_end > count ? kept_end - count : 0;
}

int find_newline(int from) {
    const void* p = std::memchr(input + from, '\n', static_cast<size_t>(input_len - from));
    return p ? static_cast<int>(static_cast<const char*>(p) - input) : -1;
}

void read_input(bool wait, bool whole_lines) {
    fill(wait);
    if (skipping_long_line) {
        int nl = find_newline(kept_end);
        remove_input(kept_end, nl >= 0 ? nl + 1 : input_len);
        if (nl >= 0) skipping_long_line = false;
    }
    if (whole_lines && input_len == INPUT_SIZE && find_newline(kept_end) < 0) {
        if (kept_end > 0) {
            remove_input(0, kept_end);  // lines kept during a search that has no room left
            kept_end = 0;
        } else {
            input_len = 0;
            skipping_long_line = true;
            if (long_line_dropped) long_line_dropped();
        }
    }
}

bool next_line(char* line) {
    for (;;) {
        int nl = find_newline(0);
        if (nl >= 0) {
            int n = nl;
            if (n > 0 && input[n - 1] == '\r') n--;
            std::memcpy(line, input, static_cast<size_t>(n));
            line[n] = '\0';
            take_input(nl + 1);
            return true;
        }
        if (input_ended) return false;
        read_input(true);
    }
}

int next_console_line(char* line, int size) {
    int count = 0;
    bool pending_cr = false;  // a carriage return is kept only when no newline follows it
    auto keep = [&](char c) {
        if (count < size - 1) line[count++] = c;
    };
    for (;;) {
        // What the buffer holds of the line is taken now, so that a long one never fills it.
        int used = 0;
        while (used < input_len) {
            const char c = input[used++];
            if (c == '\n') {
                take_input(used);
                line[count] = '\0';
                return count;
            }
            if (pending_cr) keep('\r');
            pending_cr = c == '\r';
            if (!pending_cr) keep(c);
        }
        take_input(used);
        if (input_ended) return -1;
        read_input(true, false);  // the buffer is empty: a long line is taken in parts
    }
}

}  // namespace zarn
