// zarn17: the command line, start-up, then the command loop until the end of input.
#include "zarn17/frontend/commands.h"

namespace {

// Where the build put the data files and where an install puts them (set by the build).
#ifndef ZARN_BUILD_DATA_DIR
#define ZARN_BUILD_DATA_DIR "the build folder"
#endif
#ifndef ZARN_INSTALL_DATA_DIR
#define ZARN_INSTALL_DATA_DIR "share/zarn/zarn17 under the install prefix"
#endif

constexpr const char* usage =
    "usage: zarn17 [--help | -h | --version]\n"
    "\n"
    "Without arguments zarn17 plays chess at its prompt \"zarn> \" (type 'help' there), or\n"
    "under a chess GUI over standard input and output: xboard (CECP v2), or UCI when the\n"
    "first line it reads is \"uci\".\n"
    "\n"
    "It reads its opening books from the folder it is started in, its working folder:\n"
    "  books/white_book.bk and books/black_book.bk (without them it plays without book).\n"
    "The build puts them in " ZARN_BUILD_DATA_DIR
    ",\n"
    "an install in " ZARN_INSTALL_DATA_DIR
    ".\n"
    "Start zarn17 there, or give a GUI that folder as the engine's working folder.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace zarn;
    read_arguments(argc, argv, usage, "zarn17 (ZARN 1.7 beta 2)");
    open_console("\nThis is Unofficial ZARN 1.7 beta 2\n\nType 'help' for a list of commands\n");
    start_up();
    command_loop();
    return 0;
}
