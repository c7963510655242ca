// The evaluation of each edition against its plain form at every node of whole search trees:
// the piece values summed over the board, the rook and pawn terms read square by square from
// pawns counted on the board, square control square by square, and the pseudo-random term.
// The evaluation keeps its pawn and rook terms by the pawns per file and reads the files as
// square sets; any slip there shows as a different score somewhere in a tree.
#include <string>

#include "search/tt.h"
#include "tests/support/search_fixture.h"
#if ZARN_EDITION == 16
#include "zarn16/search/settings.h"
#endif

namespace zarn_test {
namespace {

using namespace zarn;

// Pawns per file counted on the board, with an empty file beyond a and beyond h: index
// file + 1.
struct FilePawns {
    int white[10] = {}, black[10] = {};
};
FilePawns count_file_pawns() {
    FilePawns p;
    for (Square s = 0; s < 64; s++) {
        if (board[s] == W_PAWN) p.white[file_of(s) + 1]++;
        if (board[s] == B_PAWN) p.black[file_of(s) + 1]++;
    }
    return p;
}

// What a rook of the side whose pawns per file are `own` earns on file index i, and what a
// pawn of that side pays there, as the rules say them.
int rook_terms(const int* own, const int* other, int i) {
    int bonus = 0;
    if (own[i] == 0) bonus += other[i] == 0 ? 20 : 10;
#if ZARN_EDITION == 16
    // Judged by the file to the right as well; beyond h there is no pawn.
    if (own[i + 1] == 0)
        bonus +=
            other[i + 1] == 7 ? settings.bonus_open_file_rook : settings.bonus_semi_open_file_rook;
#endif
    return bonus;
}
int pawn_terms(const int* own, const int* other, int i) {
    int n = (own[i - 1] == 0) + (own[i + 1] == 0) + (other[i] == 0);
    int pays = (own[i] > 1 ? 15 : 0) + 5 * n * n;
#if ZARN_EDITION == 16
    pays += settings.penalty_doubled_pawn;  // every pawn pays it
    if (own[i - 1] == 0 && own[i + 1] == 0) pays += settings.penalty_isolated_pawn;
#endif
    return pays;
}

// The weight of a square that White controls, one line per file a..h; Black's is that of the
// mirrored square.
constexpr int control_weight[64] = {
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 2, 2, 3, 3, 2, 2,  //
    1, 1, 2, 5, 6, 3, 2, 2,  //
    1, 1, 2, 5, 6, 3, 2, 2,  //
    1, 1, 2, 2, 3, 3, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
    1, 1, 1, 1, 2, 2, 2, 2,  //
};

// The whole evaluation, square by square, for the side to move.
int plain_evaluation() {
    const FilePawns p = count_file_pawns();
    int score = 0;
    for (Square s = 0; s < 64; s++) {
        const Piece man = board[s];
        const int i = file_of(s) + 1;
        if (man == EMPTY) continue;
        score += piece_square[man - 1][s];
        if (man == W_ROOK) score += rook_terms(p.white, p.black, i);
        if (man == B_ROOK) score -= rook_terms(p.black, p.white, i);
        if (man == W_PAWN) score -= pawn_terms(p.white, p.black, i);
        if (man == B_PAWN) score += pawn_terms(p.black, p.white, i);
    }
    for (Square s = 0; s < 64; s++) {
        if (attack_count(*white, s) > attack_count(*black, s)) score += control_weight[s];
        if (attack_count(*black, s) > attack_count(*white, s)) score -= control_weight[s ^ 7];
    }
    if constexpr (is_zarn16) {
        const uint32_t mixed =
            static_cast<uint32_t>(hash_stack[ply]) ^ static_cast<uint32_t>(rnd_seed);
        score += static_cast<int>(mixed % 17) - 8;
    } else {
        const uint64_t mixed = static_cast<uint64_t>(hash_stack[ply]) ^
                               static_cast<uint64_t>(static_cast<int64_t>(rnd_seed));
        score += static_cast<int>(mixed % 17) - 8;
    }
    return (ply & 1) ? -score : score;
}

// Compares the two at every move taken back, that is at every node of a search.
struct EvaluationCheck {
    static inline long checks, failures;
    static inline std::string first_failure;
    EvaluationCheck() {
        checks = failures = 0;
        first_failure.clear();
        take_back_hook = &check;
    }
    ~EvaluationCheck() { take_back_hook = nullptr; }
    static void check() {
        checks++;
        const int fast = evaluate(), plain = plain_evaluation();
        if (fast != plain && failures++ == 0)
            first_failure = "at ply " + std::to_string(ply) + ": " + std::to_string(fast) +
                            " instead of " + std::to_string(plain);
    }
};

#define EvaluationWalks EDITION_SUITE(EvaluationWalks)
class EvaluationWalks : public ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        rnd_seed = 4711;
        if constexpr (is_zarn16) max_time = 0;  // a search ends after its first iteration
    }
};

// Rooks on open, half-open and closed files and on h, seven pawns on one file, doubled and
// isolated pawns, promotions and the end game; each tree from both sides.
TEST_F(EvaluationWalks, EveryNodeScoresAsThePlainFormOfTheRules) {
    const char* fens[] = {
        INITIAL_FEN,
        "r3k2r/pp3ppp/2n1bn2/2bpp3/3PP3/2N1BN2/PP3PPP/R3K2R w KQkq -",
        "1r2k2r/1p3p1p/1p6/1p6/1p1R4/1p6/1p4PP/R3K3 w Qk -",
        "r4rk1/2p2ppp/2p5/8/8/2P1P3/P1P2PPP/R4RK1 b - -",
        "4k3/1P3p2/8/2p1P3/2P5/7r/6p1/R3K3 w - -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
#if ZARN_EDITION == 16
    // Weights all different, so that no term can stand in for another.
    struct Weights {
        int semi_open, open, doubled, isolated;
    } weights[] = {{30, 30, 10, 10}, {7, 300, 3, 11}};
#else
    struct Weights {
    } weights[] = {{}};
#endif
    for (const Weights& w : weights) {
#if ZARN_EDITION == 16
        settings.bonus_semi_open_file_rook = w.semi_open, settings.bonus_open_file_rook = w.open;
        settings.penalty_doubled_pawn = w.doubled, settings.penalty_isolated_pawn = w.isolated;
#else
        (void)w;
#endif
        for (const char* fen : fens)
            for (const char* side : {" w ", " b "}) {
                std::string text = fen;
                text.replace(text.find(' '), 3, side);
                SCOPED_TRACE(text);
                set_up_search_position(text.c_str());
                clear_search_tables();
                EvaluationCheck check;
                {
                    CapturedOutput quiet(CapturedOutput::DISCARD);
                    if constexpr (is_zarn16)
                        search(6, -INFINITE_SCORE, INFINITE_SCORE);
                    else
                        root_search(4);
                }
                EXPECT_GT(check.checks, 1000) << text;
                EXPECT_EQ(check.failures, 0) << text << ": " << check.first_failure;
            }
    }
}

}  // namespace
}  // namespace zarn_test
