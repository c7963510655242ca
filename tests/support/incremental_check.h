// Checks the state that make_move and take_back_move keep up to date (attack counts, king
// squares, pawn files, the squares of the men, the placement key) against a count from
// scratch, and the attack counts against the reference count besides, at every move taken
// back while a check is installed: in a search that is every node, just before it returns.
#pragma once
#include <string>

#include "core/attacks.h"
#include "core/makemove.h"
#include "tests/support/reference_attacks.h"

namespace zarn_test {

class IncrementalCheck {
   public:
    IncrementalCheck() {
        checks_ = failures_ = 0;
        first_failure_.clear();
        zarn::take_back_hook = &check;
    }
    ~IncrementalCheck() { zarn::take_back_hook = nullptr; }
    IncrementalCheck(const IncrementalCheck&) = delete;
    IncrementalCheck& operator=(const IncrementalCheck&) = delete;

    // Also usable by hand, between moves.
    static void check() {
        checks_++;
        // The reference first: records_match_board leaves the fresh count in place.
        const bool reference_agrees = records_match_reference();
        if (zarn::records_match_board() && reference_agrees) return;
        if (failures_++ == 0) first_failure_ = "at ply " + std::to_string(zarn::ply);
    }
    static long checks() { return checks_; }
    static long failures() { return failures_; }
    static const std::string& first_failure() { return first_failure_; }

   private:
    static inline long checks_, failures_;
    static inline std::string first_failure_;
};

}  // namespace zarn_test
