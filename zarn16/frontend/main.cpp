// zarn16: start-up, then the command loop until the end of input.
#include <csignal>
#include <cstdio>

#include "zarn16/frontend/commands.h"

namespace {

const char* const startup_message =
    "\nThis is ZARN 1.6g (unofficial)\n\nType 'help' for a list of commands\n";

// Interrupts are ignored for the whole run; the handler only re-arms itself.
extern "C" void catch_sigint(int) { std::signal(SIGINT, catch_sigint); }

}  // namespace

int main() {
    using namespace zarn;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::printf("%s\n", startup_message);
    std::signal(SIGINT, catch_sigint);
    start_up();
    command_loop();
    adjudicate_end_of_input();
    return 0;
}
