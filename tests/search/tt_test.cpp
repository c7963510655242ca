// The transposition table that both searches use, with each edition's key and score widths:
// where a key's entry lies, what a probe makes of an entry, and clearing by generations.
#include "search/tt.h"
#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define TranspositionTable EDITION_SUITE(TranspositionTable)
class TranspositionTable : public ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        tt_clear();
    }
};

// Keys of 32 bits, as zarn16 has them; zarn17's upper bits are zero in these.
constexpr Key KEY = 0x56780042u;

// The index is the key's bits from 16 up, the lock its lower 16 bits.
TEST_F(TranspositionTable, EntryOfAKey) {
    EXPECT_EQ(tt_index(0x12345678u), 0x1234u);
    EXPECT_EQ(tt_index(0xFFFF0001u), 0xFFFFu);
    EXPECT_EQ(tt_index(0x0000FFFFu), 0u);

    tt_store(KEY, 3, 0x1ABC, -30000, -32000, 32000);
    const TTEntry e = tt_read(0x5678);
    EXPECT_EQ(e.lock, 0x0042u);
    EXPECT_EQ(e.move, 0x1ABC);
    EXPECT_EQ(e.score, -30000);
    EXPECT_EQ(e.bound, 0);
    EXPECT_EQ(e.depth, 3);
}

TEST_F(TranspositionTable, BoundsNarrowTheWindow) {
    struct Case {
        int bound, score, alpha, beta;
        bool cut;
        int new_alpha, new_beta;
    } cases[] = {
        {+1, 50, 20, 100, false, 50, 100},     // lower bound raises alpha
        {+1, -50, 20, 100, false, 20, 100},    // signed: a lower bound below alpha does nothing
        {-1, -50, 20, 100, true, 20, -50},     // upper bound below alpha: cut-off with -50
        {0, 77, -32000, 32000, true, 77, 77},  // exact: always a cut-off
    };
    for (const Case& c : cases) {
        tt_clear();
        // A window just below, around or just above the score stores the wanted bound.
        tt_store(KEY, 3, 0x0555, c.score, c.bound < 0 ? c.score : c.score - 1,
                 c.bound > 0 ? c.score : c.score + 1);
        ASSERT_EQ(tt_entry(KEY).bound, c.bound);
        int alpha = c.alpha, beta = c.beta, score = 0;
        Move hint = 1;
        bool cut = tt_probe(KEY, 3, &alpha, &beta, &score, &hint);
        EXPECT_EQ(cut, c.cut);
        if (cut) {
            EXPECT_EQ(score, c.score);
        } else {
            EXPECT_EQ(alpha, c.new_alpha);
            EXPECT_EQ(beta, c.new_beta);
            EXPECT_EQ(hint, 0x0555 & 0xFFF);
        }
    }
}

TEST_F(TranspositionTable, ShallowOrForeignEntriesGiveNoCutOff) {
    tt_store(KEY, 3, 0x1234, 99, -32000, 32000);
    int alpha = -32000, beta = 32000, score;
    Move hint;
    EXPECT_FALSE(tt_probe(KEY, 4, &alpha, &beta, &score, &hint));  // deeper than stored
    EXPECT_EQ(hint, 0x1234 & 0xFFF);
    EXPECT_FALSE(tt_probe(KEY ^ 1, 1, &alpha, &beta, &score, &hint));  // same entry, other lock
    EXPECT_EQ(hint, 0);
#if ZARN_EDITION == 17
    // Keys equal in bits 0 to 47 share the entry and are not told apart.
    EXPECT_TRUE(tt_probe(KEY | (1ull << 50), 3, &alpha, &beta, &score, &hint));
#endif
    EXPECT_EQ(tt_entry(KEY).bound, 0);
    tt_store(KEY, 3, 0, 100, -32000, 100);
    EXPECT_EQ(tt_entry(KEY).bound, 1);
    tt_store(KEY, 3, 0, -5, -5, 100);
    EXPECT_EQ(tt_entry(KEY).bound, -1);
}

// However many times the table was cleared before, an entry written before the last clearing
// reads as a cleared one: exact 0 at depth 0, lock 0, move 0. A key whose low 16 bits are 0
// hits it at depth 0 only, and no entry of an earlier search ever comes back.
TEST_F(TranspositionTable, ClearedEntriesReadAsZeroBytes) {
    const Key keys[] = {KEY, 0x56790000u};  // the second: lock 0
    for (int clearings :
         {1, 2, TT_GENERATIONS - 1, TT_GENERATIONS, TT_GENERATIONS + 1, 2 * TT_GENERATIONS}) {
        for (Key key : keys) {
            tt_store(key, 5, 0x1ABC, 77, -32000, 32000);
            for (int i = 0; i < clearings; i++) tt_clear();
            const TTEntry e = tt_entry(key);
            EXPECT_EQ(e.lock, 0) << clearings;
            EXPECT_EQ(e.move, 0) << clearings;
            EXPECT_EQ(e.score, 0) << clearings;
            EXPECT_EQ(e.bound, 0) << clearings;
            EXPECT_EQ(e.depth, 0) << clearings;

            const bool lock_zero = static_cast<uint16_t>(key) == 0;
            int alpha = -100, beta = 100, score = 1;
            Move hint = 1;
            EXPECT_FALSE(tt_probe(key, 1, &alpha, &beta, &score, &hint)) << clearings;
            EXPECT_EQ(hint, NO_MOVE);
            EXPECT_EQ(alpha, -100);
            EXPECT_EQ(beta, 100);
            // Depth 0 is below any search node; a cleared entry would cut off there with 0.
            EXPECT_EQ(tt_probe(key, 0, &alpha, &beta, &score, &hint), lock_zero) << clearings;
            if (lock_zero) {
                EXPECT_EQ(score, 0);
            }

            // Written again after the clearings, the entry is found as stored.
            tt_store(key, 5, 0x1ABC, 77, -32000, 32000);
            alpha = -100, beta = 100;
            EXPECT_TRUE(tt_probe(key, 5, &alpha, &beta, &score, &hint)) << clearings;
            EXPECT_EQ(score, 77);
        }
    }
}

}  // namespace
}  // namespace zarn_test
