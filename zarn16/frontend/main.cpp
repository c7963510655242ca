// zarn16: start-up, then the command loop until the end of input.
#include <csignal>
#include <cstdio>
#include <ctime>

#include "core/position.h"
#include "notation/display.h"
#include "zarn16/frontend/book.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/frontend/settings.h"
#include "zarn16/search/search.h"

namespace {

const char* const startup_message =
    "\nThis is ZARN 1.6g (unofficial)\n\nType 'help' for a list of commands\n";

// Interrupts are ignored for the whole run; the handler only re-arms itself.
extern "C" void catch_sigint(int) { std::signal(SIGINT, catch_sigint); }

}  // namespace

int main() {
    using namespace zarn;
    maxdepth = 4;
    max_time = 33554432;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::printf("%s\n", startup_message);
    std::signal(SIGINT, catch_sigint);
    init_zobrist();
    set_up_position(INITIAL_FEN);
    load_settings();
    read_book_file(BIG_BOOK);
    computer[0] = 0;
    computer[1] = 1;
    rnd_seed = static_cast<int32_t>(std::time(nullptr));
    command_loop();
    adjudicate_end_of_input();
    return 0;
}
