// Opening books of zarn17: loading, merging, listing, the weighted choice, and the lines of
// the shipped books.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/makemove.h"
#include "core/movegen.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "notation/readline.h"
#include "tests/support/fixture.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "zarn17/frontend/book.h"
#include "zarn17/frontend/commands.h"

using namespace zarn;
using zarn_test::output_of;

namespace {

class Zarn17Book : public zarn_test::ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        ASSERT_TRUE(set_up_position(INITIAL_FEN));
        outbookcounter = OUT_OF_BOOK_NOTICE_WRITTEN;
    }
    // Writes a book file and loads it; returns what loading wrote.
    static std::string load(const std::string& text) {
        // One file per test and process: ctest runs the tests side by side.
        const std::string path = testing::TempDir() + "zarn_book_" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "_" + std::to_string(getpid()) + ".bk";
        std::ofstream(path, std::ios::binary) << text;
        return output_of([&] { read_book_file(path.c_str()); });
    }
    static Move move_of(const char* text) {
        int used;
        return parse_move(text, &used);
    }
};

TEST_F(Zarn17Book, OneLineGivesOneEntryPerMove) {
    EXPECT_EQ(load("e4 e5 Nf3\n"), "\n3 moves in \n");
    EXPECT_EQ(booksize, 3);
    Move chosen;
    EXPECT_EQ(output_of([&] { chosen = choose_book_move(); }), "\nopening book move (1)e2e4\n");
    EXPECT_EQ(chosen, move_of("e2e4"));
    EXPECT_EQ(ply, 0);  // loading left the position as it was
    EXPECT_EQ(undo_sp, 0);
}

TEST_F(Zarn17Book, EqualLinesMergeTheirCounts) {
    EXPECT_EQ(load("e4 e5\ne4 c5\n"), "\n4 moves in \n");
    EXPECT_EQ(booksize, 3);  // e2e4 once, with count 2
    EXPECT_EQ(output_of([] { choose_book_move(); }), "\nopening book move (2)e2e4\n");
}

TEST_F(Zarn17Book, TextThatIsNoMoveEndsTheLine) {
    // "1." names no legal move; "2." names four piece moves to rank 2 and is ambiguous.
    EXPECT_EQ(load("1. e4 e5\ne4 e5 2. Nf3\n\nd4 Ke2 d5\n"),
              "ambiguous!\n 2. Nf3\n\n3 moves in \n");
}

TEST_F(Zarn17Book, ListingAndWeightedChoice) {
    load("e4\nd4\ne4\n");
    // Entries come in descending move order; each draw of the generator may take the entry
    // with a chance of count / running sum. From seed 1 the draws are 16807 and 282475249,
    // which keep e2e4; from seed 1144108930 they are 470211272 and 101027544, which take d2d4.
    struct Case {
        int32_t seed;
        const char* chosen;
        int32_t seed_after;
    } cases[] = {{1, "e2e4", 282475249}, {1144108930, "d2d4", 101027544}};
    for (const Case& c : cases) {
        rnd_seed = c.seed;
        Move m;
        EXPECT_EQ(output_of([&] { m = choose_book_move(); }),
                  "\nopening book move (2)e2e4, (1)d2d4\n");
        EXPECT_EQ(m, move_of(c.chosen));
        EXPECT_EQ(rnd_seed, c.seed_after);
    }
    rnd_seed = 1;
    EXPECT_EQ(output_of([] { cmd_book("book"); }),
              "2 moves in book\n\nopening book move (2)e2e4, (1)d2d4\ne2e4 selected\n");
}

TEST_F(Zarn17Book, MissingFile) {
    EXPECT_EQ(
        output_of([] { read_book_file("/nonexistent/zarn.bk"); }),
        "\nopening books not present: /nonexistent/zarn.bk\n\nplaying without opening book\n");
    EXPECT_EQ(booksize, 0);
}

// A FIFO, a device or a folder would never end or block reading: each is a missing book.
TEST_F(Zarn17Book, FilesThatAreNotRegularAreMissing) {
    const std::string fifo = testing::TempDir() + "zarn17_fifo_" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path :
         {fifo, std::string("/dev/zero"), std::string("/dev/urandom"), testing::TempDir()}) {
        EXPECT_EQ(output_of([&] { read_book_file(path.c_str()); }),
                  "\nopening books not present: " + path + "\n\nplaying without opening book\n");
        EXPECT_EQ(booksize, 0);
    }
    std::remove(fifo.c_str());
}

TEST_F(Zarn17Book, OutOfBookNoticeOncePerRun) {
    outbookcounter = OUT_OF_BOOK_NOTICE_DUE;
    EXPECT_EQ(output_of([] { cmd_book("book"); }), "0 moves in book\n\nout of book\n");
    EXPECT_EQ(outbookcounter, OUT_OF_BOOK_NOTICE_WRITTEN);
    EXPECT_EQ(output_of([] { cmd_book("book"); }), "0 moves in book\n\n");
}

TEST_F(Zarn17Book, TestCommandLeavesTheBookAlone) {
    load("e4 e5\nd4 d5\n");
    const int64_t size = booksize;
    output_of([] { cmd_test("test 2"); });
    EXPECT_EQ(booksize, size);
    EXPECT_EQ(output_of([] { choose_book_move(); }).substr(0, 19), "\nopening book move ");
}

TEST_F(Zarn17Book, CutLineDropsItsLastFragment) {
    // O-O-O cut after its first three characters would read as O-O: the fragment goes.
    std::string line =
        "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 e4 e5 Nf3 Nc6 Bc4 Bc5 d3 d6 Be3 Be6 "
        "Qd2 Qd7 Nc3 Nf6";
    line.resize(124, ' ');
    load(line + "O-O-O Ke7\n");
    std::istringstream moves(line);
    for (std::string text; moves >> text;) {
        Move m = move_of(text.c_str());
        ASSERT_NE(m, NO_MOVE) << text;
        make_move(m);
    }
    Move m = 1;
    EXPECT_EQ(output_of([&] { m = choose_book_move(); }), "\n");
    EXPECT_EQ(m, NO_MOVE);
}

// Every line of the shipped books must be legal and unambiguous move by move, and short
// enough to be read whole, or the loader would silently cut it.
TEST_F(Zarn17Book, ShippedBooksReplayCleanly) {
    for (const char* name : {"white_book.bk", "black_book.bk"}) {
        const std::string path = std::string(ZARN_SOURCE_DIR) + "/data/books/" + name;
        FILE* file = std::fopen(path.c_str(), "r");
        ASSERT_NE(file, nullptr) << path;
        char line[512];
        int number = 0, lines = 0;
        while (readline(line, sizeof line, file) >= 0) {
            number++;
            EXPECT_LE(std::strlen(line), 127u) << name << ":" << number;
            std::istringstream moves(line);
            int played = 0;
            for (std::string text; moves >> text;) {
                int used = 0;
                Move m;
                std::string out = output_of([&] { m = parse_move(text.c_str(), &used); });
                EXPECT_NE(m, NO_MOVE) << name << ":" << number << " " << text << " " << out;
                EXPECT_EQ(used, static_cast<int>(text.size()))
                    << name << ":" << number << " " << text;
                if (m == NO_MOVE) break;
                make_move(m);
                played++;
            }
            EXPECT_GE(played, 8) << name << ":" << number;
            while (played-- > 0) take_back_move();
            lines++;
        }
        std::fclose(file);
        EXPECT_GE(lines, 200) << name;
    }
}

}  // namespace

namespace {

// The table as it was built before: every move recorded, the table sorted and merged each
// time it filled up and once at the end. Slow once the table is nearly full of distinct
// pairs, but plain. Returns the count before the final merge.
int64_t slow_reference_load(const std::string& text, std::vector<book_entry>& table) {
    table.clear();
    auto merge = [&] {
        std::qsort(table.data(), table.size(), sizeof(book_entry), cmp_bk);
        size_t write = 0;
        for (size_t read = 0; read < table.size(); write++) {
            table[write] = table[read++];
            while (read < table.size() && table[read].key == table[write].key &&
                   table[read].move == table[write].move)
                table[write].count += table[read++].count;
        }
        table.resize(write);
    };
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        int played = 0;
        const char* p = line.c_str();
        for (;;) {
            int used = 0;
            Move m = parse_move(p, &used);
            if (m == NO_MOVE) break;
            if (table.size() < static_cast<size_t>(BOOK_ENTRIES)) {
                table.push_back({book_key(), m, 1});
                if (table.size() == static_cast<size_t>(BOOK_ENTRIES)) merge();
            }
            make_move(m);
            played++;
            p += used;
        }
        while (played-- > 0) take_back_move();
    }
    const int64_t read = static_cast<int64_t>(table.size());
    merge();
    return read;
}

// Random legal games from the initial position, in coordinate form, one per line.
std::vector<std::string> random_games(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> games;
    for (int g = 0; g < count; g++) {
        std::string line;
        int played = 0;
        for (int i = 0; i < 20; i++) {
            // A random generated move, until one is legal.
            compute_attacks();
            const int mark = move_sp;
            generate_moves(ALL_MOVES);
            Move m = NO_MOVE;
            for (int tries = 0; tries < 50 && m == NO_MOVE; tries++) {
                const Move candidate = move_stack[mark + random() % (move_sp - mark)].move;
                if (is_legal(candidate)) m = candidate;
            }
            move_sp = mark;
            if (m == NO_MOVE) break;
            const Square from = from_square(m), to = to_square(m);
            const char coordinate[] = {
                static_cast<char>('a' + file_of(from)), static_cast<char>('1' + rank_of(from)),
                static_cast<char>('a' + file_of(to)), static_cast<char>('1' + rank_of(to)), '\0'};
            line += coordinate;
            const Piece mover = board[from];
            if ((mover == W_PAWN && rank_of(to) == 7) || (mover == B_PAWN && rank_of(to) == 0))
                line += "qrbn"[promotion_code(m)];
            line += ' ';
            make_move(m);
            played++;
        }
        while (played-- > 0) take_back_move();
        games.push_back(line);
    }
    return games;
}

// Books larger than the table: one whose distinct pairs fit after merging (the table fills
// up once and goes on), and one whose distinct pairs fill it, after which every pair is
// dropped, also one that the table holds. Loading gives the table and the count that
// merging whenever the table fills would give.
TEST_F(Zarn17Book, LargeBooksGiveTheTableOfMergingWhenFull) {
    const std::vector<std::string> games = random_games(30000, 7);
    std::string fits, overflows;
    for (int i = 0; i < 16000; i++) fits += games[i] + "\n";
    for (int i = 0; i < 12000; i++) fits += games[i] + "\n";  // each again
    for (const std::string& g : games) overflows += g + "\n";
    for (int i = 0; i < 3000; i++) overflows += games[i] + "\n";
    for (const std::string& g : random_games(500, 8)) overflows += g + "\n";

    for (const std::string* text : {&fits, &overflows}) {
        int64_t moves = 0;
        for (char c : *text) moves += c == ' ';
        ASSERT_GT(moves, BOOK_ENTRIES);
        std::vector<book_entry> expected;
        const int64_t read = slow_reference_load(*text, expected);
        const std::string count = std::to_string(read);
        EXPECT_EQ(load(*text), std::string("\n").append(count).append(" moves in \n"));
        ASSERT_EQ(booksize, static_cast<int64_t>(expected.size()));
        EXPECT_EQ(booksize == BOOK_ENTRIES, text == &overflows);
        for (int64_t i = 0; i < booksize; i++) {
            const book_entry &got = book_table[i], &want = expected[i];
            ASSERT_TRUE(got.key == want.key && got.move == want.move && got.count == want.count)
                << "entry " << i;
        }
        EXPECT_EQ(ply, 0);
        EXPECT_EQ(undo_sp, 0);
    }
}

}  // namespace
