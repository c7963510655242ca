// The xboard dialogue of zarn16: feature negotiation and the answer to draw offers.
#include <cstdio>
#include <cstring>

#include "notation/display.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/search/settings.h"
#include "zarn16/search/search.h"

namespace zarn {

void cmd_protover(const char* line) {
    if (std::strcmp(line, "protover 2") != 0 || xboard_mode != 1) return;
    std::printf("feature draw=1 ping=1 myname=\"%s\"", ZARN_NAME);
    std::printf(" time=1 variants=normal random=0 setboard=1 ");
    std::printf("pause=0 done=1\n");
}

// The answer to the opponent's draw offer; accepting only writes the result line.
void cmd_draw(const char* line) {
    if (settings.draw_on != 1 || std::strcmp(line, "draw") != 0 || xboard_mode != 1) return;
    const bool move_limit =
        settings.drawmovelimit_on == 1 && moveswithoutcapture >= settings.drawlimitthreshold;
    if (lastscore <= -2400) {
        std::printf("zarn's last score was so low that\n");
        std::printf(" your draw offer is accepted.\n");
        std::printf("1/2-1/2 {Draw by mutual agreement}\n");
    } else if (lastscore >= 500) {
        // Winning by five pawns, the program plays on whatever the move count says.
        std::printf("zarn's last score was so high that\n");
        std::printf(" your draw offer is scorned upon.\n");
        std::printf("zarn will play on to victory!\n");
    } else if (move_limit) {
        std::printf("zarn accepts your draw offer\n");
        std::printf("1/2-1/2 {Draw by mutual agreement}\n");
    }
}

}  // namespace zarn
