// zarn17: start-up, then the command loop until the end of input.
#include "zarn17/frontend/commands.h"

int main() {
    using namespace zarn;
    open_console("\nThis is Unofficial ZARN 1.7 beta 2\n\nType 'help' for a list of commands\n");
    start_up();
    command_loop();
    return 0;
}
