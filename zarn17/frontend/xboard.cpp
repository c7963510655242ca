// The xboard dialogue: feature negotiation, ping, results and draw offers.
#include <cstdio>
#include <cstring>

#include "core/position.h"
#include "notation/display.h"
#include "zarn17/frontend/adjudicate.h"
#include "zarn17/search/material.h"
#include "zarn17/frontend/commands.h"
#include "zarn17/search/search.h"

namespace zarn {

// Answers two xboard commands, each acting only when the whole input line matches exactly. The
// feature reply is built from several prints but forms one line, closed by done=1. The draw reply
// is chosen from the last search score, the move number and the material counts, which it reads
// without changing them.
void cmd_protover(const char* line) {
    if (std::strcmp(line, "protover 2") != 0 || xboard_mode == 0) return;
    std::printf("feature draw=1 ping=1 colors=1 myname=\"%s\"", zarn_version);
    std::printf(" time=1 variants=normal setboard=1 pause=0");
    std::printf(" done=1\n");
}

// The answer to the opponent's draw offer; accepting only writes the result line.
void cmd_draw(const char* line) {
    if (std::strcmp(line, "draw") != 0) return;
    // Two plies make a move: ply 79 gives 40, and ply 80 gives 41, the first number to pass the
    // tests below.
    const int move_number = ply / 2 + 1;
    auto accept = [&] {
        if (move_number > 40) std::printf("1/2-1/2 {Draw by mutual agreement}\n");
    };
    auto joke = [] {
        std::printf("draw offer declined!\nYou must be joking :)\nYour arse is grass my friend!\n");
    };
    if (offerdraw != 0 || lastscore <= -2400) {
        accept();
    } else if (lastscore >= 200 && lastscore <= 399) {
        std::printf("draw offer declined!\nclutching at straws?\n");
    } else if (lastscore >= 400) {
        joke();
    } else {
        // Scores from -2399 to 199 end up here, where material decides. An odd ply means Black is
        // to move, so own belongs to the side to move.
        int own = (ply & 1) ? total_blackmaterial_score : total_whitematerial_score;
        int other = (ply & 1) ? total_whitematerial_score : total_blackmaterial_score;
        if (own > other)
            joke();
        else if (move_number > 40)
            accept();
        else
            std::printf("no thanks, I'll play on\n");
    }
}

}  // namespace zarn
