// Byte-wise line reading.
#include "notation/readline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarn {

namespace {
constexpr int MAX_CONSECUTIVE_ERRORS = 5;
}

int readline(char* buffer, int size, FILE* stream, bool* cut) {
    int count = 0;
    int errors = 0;
    bool pending_cr = false;  // a carriage return is kept only when no newline follows it
    if (cut) *cut = false;
    auto keep = [&](char c) {
        if (count < size - 1)
            buffer[count++] = c;
        else if (cut)
            *cut = true;
    };
    for (;;) {
        errno = 0;
        // The program reads its files from one thread only: no lock per character.
        int c = getc_unlocked(stream);
        if (c == EOF) {
            if (!std::ferror(stream)) return -1;
            std::printf("error: %s\n", std::strerror(errno));
            std::clearerr(stream);
            if (++errors >= MAX_CONSECUTIVE_ERRORS) return -1;
            continue;
        }
        errors = 0;
        if (c == '\n') {
            buffer[count] = '\0';
            return count;
        }
        if (pending_cr) keep('\r');
        pending_cr = c == '\r';
        if (!pending_cr) keep(static_cast<char>(c));
    }
}

FILE* open_regular_file(const char* path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "r");
    if (file == nullptr) close(fd);
    return file;
}

}  // namespace zarn
