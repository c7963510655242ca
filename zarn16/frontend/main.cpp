// zarn16: start-up, then the command loop until the end of input.
#include "console/uci.h"
#include "zarn16/frontend/commands.h"

int main() {
    using namespace zarn;
    open_console("\nThis is ZARN 1.6g (unofficial)\n\nType 'help' for a list of commands\n");
    start_up();
    command_loop();
    if (!uci_mode) adjudicate_end_of_input();
    return 0;
}
