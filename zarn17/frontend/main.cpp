// zarn17: start-up, then the command loop until the end of input.
#include <csignal>
#include <cstdio>
#include <ctime>

#include "core/position.h"
#include "notation/display.h"
#include "zarn17/frontend/book.h"
#include "zarn17/frontend/commands.h"
#include "zarn17/search/search.h"

namespace {

const char* const startup_message =
    "\nThis is Unofficial ZARN 1.7 beta 2\n\nType 'help' for a list of commands\n";

// Interrupts are ignored for the whole run; the handler only re-arms itself.
extern "C" void catch_sigint(int) { std::signal(SIGINT, catch_sigint); }

}  // namespace

int main() {
    using namespace zarn;
    max_time = 33554432;
    maxdepth = 32;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::printf("%s\n", startup_message);
    std::signal(SIGINT, catch_sigint);
    init_zobrist();
    set_up_position(INITIAL_FEN);
    print_board();
    load_both_books();
    computer[0] = 0;
    computer[1] = 1;
    rnd_seed = static_cast<int32_t>(std::time(nullptr));
    command_loop();
    return 0;
}
