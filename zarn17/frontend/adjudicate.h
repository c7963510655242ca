// The adjudication step of every computer move: it recounts the material and moves the phase
// (zarn17/search/material.h), and judges draws, the fifty-move and resignation counts and the
// move limit. Owns the draw-offer flag and the resignation count; `fiftymoverule` and
// `moveswithoutcapture` are the shared game counters of core/edition.h.
#pragma once
#include "zarn17/search/material.h"

namespace zarn {

extern int offerdraw;
extern int resigncounter;

// Runs between announcing the computer's move and playing it; only writes and counts.
void adjudicate_position();

}  // namespace zarn
