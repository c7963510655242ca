// list_moves16 / list_moves17: reads one FEN per line and writes, for each, the `ls` listing
// (SAN in zarn16, coordinate form in zarn17); zarn17 then adds a line "san:" with the SAN of
// every legal move. Each position's output ends with a line "end". Used by the differential
// test against an independent move generator.
#include <cstdio>

#include "core/attacks.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "notation/readline.h"

int main() {
    using namespace zarn;
    xboard_mode = 1;  // zarn16 would show every board it sets up
    init_zobrist();
    char line[512];
    while (readline(line, sizeof line, stdin) >= 0) {
        if (set_up_position(line)) {
            cmd_list_moves("ls");
            if constexpr (!is_zarn16) {
                std::printf("san:");
                int mark = move_sp;
                compute_attacks();
                generate_moves(ALL_MOVES);
                int end = move_sp;
                for (int i = mark; i < end; i++) {
                    Move m = move_stack[i].move;
                    move_sp = end;  // the printer works above the list
                    if (!is_legal(m)) continue;
                    std::printf(" ");
                    print_move_algebraic(m);
                }
                move_sp = mark;
                std::printf("\n");
            }
        }
        std::printf("end\n");
    }
    return 0;
}
