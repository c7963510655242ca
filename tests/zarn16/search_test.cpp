// zarn16's search nodes, in-process: the depth rule, the checkmate's extension, the draw offer
// inside the search, and searches with settings at the ends of their ranges.
#include "tests/zarn16/search_fixture.h"

using namespace zarn;
using namespace zarn16_search;
using zarn_test::output_of;

namespace {

// --- search ---

// A node of depth 3 leaves its children to qsearch, which stores nothing; in check its
// children keep depth 3 and are search nodes that store their result.
TEST_F(Zarn16Search, DepthThreeNodeSearchesChildrenOnlyInCheck) {
    struct Case {
        const char* fen;
        bool in_check;
        int children;
    } cases[] = {
        {"4k3/8/8/8/8/8/4r3/6K1 w - -", false, 2},  // Kf1, Kh1
        {"4k3/8/8/8/8/8/8/4r1K1 w - -", true, 3},   // Kf2, Kg2, Kh2, none of them a check
    };
    for (const Case& c : cases) {
        position(c.fen);
        clear_search_tables();
        search(3, -INFINITE_SCORE, INFINITE_SCORE);
        EXPECT_EQ(tt_entry(hash_stack[ply]).depth, 3) << c.fen;
        EXPECT_EQ(stored_entries(), 1 + (c.in_check ? c.children : 0)) << c.fen;

        int legal = 0;
        const int mark = move_sp;
        compute_attacks();
        generate_moves(ALL_MOVES);
        for (int i = mark; i < move_sp; i++) {
            const Move m = move_stack[i].move;
            if (!is_legal(m)) continue;
            legal++;
            make_move(m);
            refresh_position_key();
            const TTEntry child = tt_entry(hash_stack[ply]);
            if (c.in_check) {
                EXPECT_EQ(child.lock, static_cast<uint16_t>(hash_stack[ply])) << c.fen;
                EXPECT_EQ(child.depth, 3) << c.fen;
            } else {
                EXPECT_EQ(child.depth, 0) << c.fen;
            }
            take_back_move();
        }
        move_sp = mark;
        EXPECT_EQ(legal, c.children) << c.fen;
    }
}

// A node without a legal move: checkmate scores -30000 and adds 2 to `extension` on top of
// what generating and trying its moves adds; stalemate scores 0 and adds nothing more.
TEST_F(Zarn16Search, CheckmateAddsTwoToExtension) {
    struct Case {
        const char* fen;
        int score, bonus;
    } cases[] = {
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - -", -MATE_SCORE, 2},
        {"k7/8/1Q6/8/8/8/8/7K b - -", 0, 0},
    };
    for (const Case& c : cases) {
        position(c.fen);
        // The share of the generator and make_move, measured on the same moves.
        const int64_t before = extension;
        const int mark = move_sp;
        generate_moves(ALL_MOVES);
        for (int i = mark; i < move_sp; i++) {
            make_move(move_stack[i].move);
            take_back_move();
        }
        move_sp = mark;
        const int64_t share = extension - before;
        compute_attacks();

        const int64_t at_search = extension;
        EXPECT_EQ(search(3, -INFINITE_SCORE, INFINITE_SCORE), c.score) << c.fen;
        EXPECT_EQ(extension - at_search, share + c.bonus) << c.fen;
        EXPECT_EQ(move_sp, mark);
    }
}

// The draw offer of search: at drawlimitthreshold with draw_on 1 the node writes the three
// lines, scores 0, stores nothing and lowers the counter by 40.
TEST_F(Zarn16Search, DrawOfferInsideSearch) {
    struct Case {
        int draw_on, threshold, counter;
        bool offers;
    } cases[] = {
        {1, 160, 160, true}, {1, 160, 159, false}, {0, 160, 160, false}, {1, 10, 10, true}};
    for (const Case& c : cases) {
        settings.draw_on = c.draw_on;
        settings.drawlimitthreshold = c.threshold;
        moveswithoutcapture = c.counter;
        position(SILENT_LOST);
        clear_search_tables();
        nodes = 0;
        int v;
        const std::string out = output_of([&] { v = search(3, -INFINITE_SCORE, INFINITE_SCORE); });
        if (c.offers) {
            EXPECT_EQ(out, DRAW_OFFER);
            EXPECT_EQ(v, 0);
            EXPECT_EQ(nodes, 1u);
            EXPECT_EQ(stored_entries(), 0);
            EXPECT_EQ(moveswithoutcapture, c.counter - 40);
        } else {
            EXPECT_EQ(out, "") << c.counter;
            EXPECT_LT(v, -1500);
            EXPECT_EQ(moveswithoutcapture, c.counter);
        }
    }
}

// Settings read at and beyond the ends of their ranges: every evaluation stays within
// EVAL_LIMIT and the search runs with them (the sanitizer build checks each sum for
// overflow). Crowded boards, where pawns and rooks carry the most terms, are evaluated; the
// search runs where few captures keep its tree small.
TEST_F(Zarn16Search, SearchAtTheEndsOfTheSettingsRanges) {
    struct Board {
        const char* fen;
        bool search;
    } boards[] = {
        {"k7/pppppppp/pppppppp/pppppppp/PPPPPPPP/PPPPPPPP/PPPPPPPP/K7 w - -", false},
        {"rrrrrrrk/rrrrrrrr/8/8/8/8/RRRRRRRR/KRRRRRRR w - -", false},
        {"7k/6pp/8/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQK w - -", false},
        {"k7/8/pppppppp/8/8/PPPPPPPP/8/RRRRRRRK w - -", false},
        {"r3k2r/pp3ppp/2n1bn2/2bpp3/3PP3/2N1BN2/PP3PPP/R3K2R w KQkq -", false},
        {INITIAL_FEN, true},
        {"r3k2r/ppp2ppp/2n5/8/8/5N2/PPP2PPP/R3K2R w KQkq -", true},
    };
    // Texts for the white material, the black material and the weights.
    struct Ends {
        const char *white, *black, *weight;
    } ends[] = {
        {"2147483647", "-2147483648", "-2147483648"},
        {"-2147483648", "2147483647", "2147483647"},
        {"300000000", "300000000", "300000000"},
        {"-5000", "-5000", "-1000"},
        {"5000", "-5000", "1000"},
    };
    settings.resign_on = 0;
    for (const Ends& e : ends) {
        output_of([&] {
            for (int i = 0; i < SETTING_COUNT; i++) {
                const std::string key = setting_names[i];
                if (key.rfind("white", 0) == 0) apply_setting(key.c_str(), e.white);
                if (key.rfind("black", 0) == 0) apply_setting(key.c_str(), e.black);
                if (key.rfind("penalty_", 0) == 0 || key.rfind("bonus_", 0) == 0)
                    apply_setting(key.c_str(), e.weight);
            }
        });
        for (const Board& b : boards)
            for (int at_ply : {0, 20, 70, 90}) {  // each phase of the game
                SCOPED_TRACE(std::string(e.white) + " " + b.fen + " " + std::to_string(at_ply));
                position(b.fen, at_ply);
                EXPECT_LE(std::abs(evaluate()), EVAL_LIMIT);
                if (!b.search) continue;
                clear_search_tables();
                int v = 0;
                Move chosen = NO_MOVE;
                output_of([&] {
                    v = search(3, -INFINITE_SCORE, INFINITE_SCORE);
                    max_time = 0;
                    chosen = root_search(2);
                });
                EXPECT_LE(std::abs(v), EVAL_LIMIT);
                EXPECT_TRUE(is_move_of_position(chosen));
                EXPECT_LE(std::abs(lastscore), EVAL_LIMIT);
            }
    }
}

// A draw limit of 0 or less would have every node offer a draw; it is read as 1, so a search
// without a capture to count offers once, at its end.
TEST_F(Zarn16Search, DrawLimitBelowOneOffersOnce) {
    for (const char* limit : {"0", "-2147483648"}) {
        output_of([&] { apply_setting("drawlimitthreshold", limit); });
        moveswithoutcapture = 0;
        position("r3k2r/pp3ppp/2n1bn2/2bpp3/3PP3/2N1BN2/PP3PPP/R3K2R w KQkq -");
        const std::string out = searched(maxdepth);
        size_t offers = 0;
        for (size_t at = out.find("offer draw\n"); at != std::string::npos;
             at = out.find("offer draw\n", at + 1))
            offers++;
        EXPECT_EQ(offers, 1u) << limit;
    }
}

}  // namespace
