// zarn16: the command line, start-up, then the command loop until the end of input.
#include "console/uci.h"
#include "zarn16/frontend/commands.h"

namespace {

// Where the build put the data files and where an install puts them (set by the build).
#ifndef ZARN_BUILD_DATA_DIR
#define ZARN_BUILD_DATA_DIR "the build folder"
#endif
#ifndef ZARN_INSTALL_DATA_DIR
#define ZARN_INSTALL_DATA_DIR "share/zarn/zarn16 under the install prefix"
#endif

constexpr const char* usage =
    "usage: zarn16 [--help | -h | --version]\n"
    "\n"
    "Without arguments zarn16 plays chess at its prompt \"zarn> \" (type 'help' there), or\n"
    "under a chess GUI over standard input and output: xboard (CECP v2), or UCI when the\n"
    "first line it reads is \"uci\".\n"
    "\n"
    "It reads its data files from the folder it is started in, its working folder:\n"
    "  big.bk (its opening book: it does not start without it), tournament.bk and\n"
    "  zarn.ini (its settings; edit them there).\n"
    "The build puts them in " ZARN_BUILD_DATA_DIR
    ",\n"
    "an install in " ZARN_INSTALL_DATA_DIR
    ".\n"
    "Start zarn16 there, or give a GUI that folder as the engine's working folder.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace zarn;
    read_arguments(argc, argv, usage, "zarn16 (ZARN 1.6g)");
    open_console("\nThis is ZARN 1.6g (unofficial)\n\nType 'help' for a list of commands\n");
    start_up();
    command_loop();
    if (!uci_mode) adjudicate_end_of_input();
    return 0;
}
