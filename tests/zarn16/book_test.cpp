// The opening book of zarn16: the entry, reading and merging, the messages, the listing, the
// weighted choice, the out-of-book notice, `book` and `bk`, counts that wrap and cut lines.
// A missing book file ends the program, so that case is left to the transcripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "core/makemove.h"
#include "core/movegen.h"
#include "core/position.h"
#include "notation/display.h"
#include "notation/moves.h"
#include "tests/support/fixture.h"
#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "tests/support/run_program.h"
#include "zarn16/frontend/book.h"
#include "zarn16/frontend/commands.h"
#include "zarn16/search/search.h"
#include "zarn16/search/settings.h"

using namespace zarn;
using zarn_test::output_of;

namespace {

namespace fs = std::filesystem;

const std::string loading = "\nLoading book...\nzarn loaded `opening book'\n";

class Zarn16Book : public zarn_test::ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        ASSERT_TRUE(set_up_position(INITIAL_FEN));
    }
    // Writes a book file and reads it; returns what reading wrote.
    static std::string load(const std::string& text) {
        // One file per test and process: ctest runs the tests side by side.
        const std::string path = testing::TempDir() + "zarn16_book_" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "_" + std::to_string(getpid()) + ".bk";
        std::ofstream(path, std::ios::binary) << text;
        std::string out = output_of([&] { read_book_file(path.c_str()); });
        std::remove(path.c_str());
        return out;
    }
    static std::string listing() {
        return output_of([] { choose_book_move(); });
    }
    static Move chosen(std::string* out = nullptr) {
        Move m = NO_MOVE;
        std::string text = output_of([&] { m = choose_book_move(); });
        if (out) *out = text;
        return m;
    }
    static Move move_of(const char* text) {
        int used;
        return parse_move(text, &used);
    }
    static std::string repeat(const std::string& text, int times) {
        std::string s;
        for (int i = 0; i < times; i++) s += text;
        return s;
    }
};

TEST_F(Zarn16Book, EntryTakesEightBytes) {
    EXPECT_EQ(sizeof(book_entry), 8u);
    EXPECT_EQ(sizeof(book_entry) * BOOK_ENTRIES, 16000000u);
}

TEST_F(Zarn16Book, ReadingRecordsEveryMoveThenSortsAndMerges) {
    uint8_t before[BOARD_SIZE];
    std::memcpy(before, board, sizeof board);
    const Key key = hash_stack[0];
    // Six moves in the file; e4 and e5 occur twice.
    EXPECT_EQ(load("e4 e5 Nf3\ne4 e5\nd4\n"), loading + "6 moves in book\n");
    EXPECT_EQ(booksize, 4);
    for (int64_t i = 1; i < booksize; i++) {
        const book_entry& a = book_table[i - 1];
        const book_entry& b = book_table[i];
        EXPECT_TRUE(a.key < b.key || (a.key == b.key && a.move < b.move)) << i;
    }
    // Reading played every line and took it back.
    EXPECT_EQ(std::memcmp(before, board, sizeof board), 0);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(undo_sp, 0);
    EXPECT_EQ(move_sp, 0);
    EXPECT_EQ(hash_stack[0], key);
    EXPECT_EQ(listing(), "\nzarn from opening book: (2)e2e4, (1)d2d4\n");
    cmd_default("e4");
    EXPECT_EQ(listing(), "\nzarn from opening book: (2)e7e5\n");
}

TEST_F(Zarn16Book, LinesStartFromTheInitialPositionWhateverTheGame) {
    cmd_default("e4");
    fiftymoverule = moveswithoutcapture = 30;
    uint8_t before[BOARD_SIZE];
    std::memcpy(before, board, sizeof board);
    const int undo_before = undo_sp;
    // Lines of play from the first move, read while Black is to move in the game.
    load("e4 e5 Nf3\nd4 d5\n");
    EXPECT_EQ(booksize, 5);
    // The game is as it was, its history and counters included: reading plays no move.
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(undo_sp, undo_before);
    EXPECT_EQ(std::memcmp(before, board, sizeof board), 0);
    EXPECT_EQ(fiftymoverule, 30);
    EXPECT_EQ(moveswithoutcapture, 30);
    EXPECT_EQ(listing(), "\nzarn from opening book: (1)e7e5\n");
    cmd_undo("undo");
    EXPECT_EQ(listing(), "\nzarn from opening book: (1)e2e4, (1)d2d4\n");
}

TEST_F(Zarn16Book, ReadingAtTheConsoleIsSilent) {
    xboard_mode = 0;
    EXPECT_EQ(load("e4 e5\n"), "");
    EXPECT_EQ(booksize, 2);
}

TEST_F(Zarn16Book, ListingInCoordinateFormOrInSan) {
    load("d4 d5\nd4 Nf6\n");
    cmd_default("d4");
    // Entries of one position come in descending move order.
    EXPECT_EQ(listing(), "\nzarn from opening book: (1)g8f6, (1)d7d5\n");
    settings.san_on = 1;
    EXPECT_EQ(listing(), "\nzarn from opening book: (1)Nf6, (1)d5\n");
}

TEST_F(Zarn16Book, ChoiceIsWeightedByCount) {
    load("e4\ne4\ne4\nd4\nd4\nc4\n");
    // Each entry draws once and is taken when the draw modulo the running sum (3, 5, 6) is
    // below its count. From seed 1 the draws are 16807, 282475249 and 1622650073: only the
    // first takes. From seed 4 the second draw, 1129900996, takes d2d4; from seed 7 the third,
    // 621132276, takes c2c4.
    struct {
        int32_t seed;
        const char* move;
        int32_t seed_after;
    } cases[] = {{1, "e2e4", 1622650073}, {4, "d2d4", 48149351}, {7, "c2c4", 621132276}};
    for (const auto& c : cases) {
        rnd_seed = c.seed;
        std::string out;
        EXPECT_EQ(chosen(&out), move_of(c.move)) << c.seed;
        EXPECT_EQ(out, "\nzarn from opening book: (3)e2e4, (2)d2d4, (1)c2c4\n");
        EXPECT_EQ(rnd_seed, c.seed_after);
    }
}

TEST_F(Zarn16Book, BookCommandNamesTheChoiceInSan) {
    load("Nf3\nd4\n");
    // Seed 2 draws 33614 and 564950498; the second is even, so d2d4 takes the draw of two.
    struct {
        int32_t seed;
        const char* selected;
    } cases[] = {{1, "Nf3"}, {2, "d4"}};
    for (const auto& c : cases) {
        rnd_seed = c.seed;
        EXPECT_EQ(output_of([] { cmd_book("book"); }),
                  "2 moves in book\n\nzarn from opening book: (1)g1f3, (1)d2d4\n" +
                      std::string(c.selected) + " selected\n");
    }
    EXPECT_EQ(ply, 0);  // nothing is played
    EXPECT_EQ(booksize, 2);
}

// The choice itself is the shared one (tests/console): `book` adds the count of the table.
TEST_F(Zarn16Book, BookCommandOutsideTheBook) {
    load("e4\n");
    cmd_default("d4");
    EXPECT_EQ(output_of([] { cmd_book("book"); }), "1 moves in book\n\n");
}

TEST_F(Zarn16Book, OutOfBookNoticeOncePerRun) {
    EXPECT_EQ(output_of([] { cmd_book("book"); }), "0 moves in book\n\nzarn out of book\n");
    EXPECT_EQ(outbookcounter, OUT_OF_BOOK_NOTICE_WRITTEN);
    EXPECT_EQ(output_of([] { cmd_book("book"); }), "0 moves in book\n\n");
    std::string out;
    EXPECT_EQ(chosen(&out), NO_MOVE);
    EXPECT_EQ(out, "\n");
    EXPECT_EQ(outbookcounter, OUT_OF_BOOK_NOTICE_WRITTEN);
}

TEST_F(Zarn16Book, CountsAddUpModulo65536) {
    EXPECT_EQ(load(repeat("e4\n", 65537)), loading + "65537 moves in book\n");
    EXPECT_EQ(booksize, 1);
    EXPECT_EQ(listing(), "\nzarn from opening book: (1)e2e4\n");

    // A count that wrapped to 0 is listed as 0 and weighs as 1.
    load(repeat("e4\n", 65536));
    std::string out;
    EXPECT_EQ(chosen(&out), move_of("e2e4"));
    EXPECT_EQ(out, "\nzarn from opening book: (0)e2e4\n");

    load(repeat("e4\n", 65536) + "d4\n");
    // The second draw decides between the two, even (seed 2) for d2d4, odd (seed 1) not.
    struct {
        int32_t seed;
        const char* move;
    } cases[] = {{1, "e2e4"}, {2, "d2d4"}};
    for (const auto& c : cases) {
        rnd_seed = c.seed;
        EXPECT_EQ(chosen(&out), move_of(c.move)) << c.seed;
        EXPECT_EQ(out, "\nzarn from opening book: (0)e2e4, (1)d2d4\n");
    }
}

TEST_F(Zarn16Book, OverlongLineLosesItsLastMoveAndItsRest) {
    // 64 rounds of the knights out and back are 1024 characters: the first 1023 end with the
    // complete Ng8 of the last round, which is dropped with the rest of the line.
    const std::string round = "Nf3 Nf6 Ng1 Ng8 ";
    EXPECT_EQ(load(repeat(round, 64) + "e4\nd4\n"), loading + "256 moves in book\n");
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(listing(), "\nzarn from opening book: (64)g1f3, (1)d2d4\n");
    for (const char* m : {"Nf3", "Nf6", "Ng1"}) cmd_default(m);
    EXPECT_EQ(listing(), "\nzarn from opening book: (63)f6g8\n");
}

// `bk` reads the book of the working directory that tournament_book_on chooses.
class Zarn16Bk : public Zarn16Book {
   protected:
    void SetUp() override {
        Zarn16Book::SetUp();
        saved_ = fs::current_path();
        dir_ = zarn_test::make_temp_dir();
        for (const char* name : {"big.bk", "tournament.bk"})
            fs::copy_file(ZARN_SOURCE_DIR "/tests/zarn16/fixture/" + std::string(name),
                          dir_ + "/" + name);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(saved_);
        fs::remove_all(dir_);
    }
    static std::string bk(const char* line) {
        return output_of([&] { cmd_bk(line); });
    }

   private:
    fs::path saved_;
    std::string dir_;
};

TEST_F(Zarn16Bk, ReadsTheChosenBookAndShowsItsMoves) {
    // tournament.bk: d4 d5, d4 Nf6 Nf3 Ng8 Ng1 and a line that is no move from the initial
    // position.
    EXPECT_EQ(bk("bk"), "zarn using 'tournament' book.\n\n" + loading +
                            "7 moves in book\n\t6 moves in book\n"
                            "\nzarn from opening book: (2)d2d4\nd4 selected\n \n");
    EXPECT_EQ(booksize, 6);  // the book stays in use
    EXPECT_EQ(ply, 0);
    settings.tournament_book_on = 0;
    EXPECT_EQ(bk("bk"), "zarn using 'big' book.\n\n" + loading +
                            "5 moves in book\n\t3 moves in book\n"
                            "\nzarn from opening book: (2)e2e4\ne4 selected\n \n");
}

TEST_F(Zarn16Bk, OnlyTheBareWordInXboardMode) {
    EXPECT_EQ(bk("bk "), "");
    EXPECT_EQ(bk("bk now"), "");
    xboard_mode = 0;
    EXPECT_EQ(bk("bk"), "");
    EXPECT_EQ(booksize, 0);
}

TEST_F(Zarn16Bk, ReadsFromTheInitialPositionAndKeepsTheGame) {
    cmd_default("e4");
    const int undo_before = undo_sp;
    // The book's lines are replayed from the first move; none of them reaches this position.
    EXPECT_EQ(bk("bk"), "zarn using 'tournament' book.\n\n" + loading +
                            "7 moves in book\n\t6 moves in book\n\n");
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(undo_sp, undo_before);
    cmd_undo("undo");
    EXPECT_EQ(ply, 0);
}

// A book missing after start-up is reported and the game goes on with an empty book: `bk`,
// `white` and `new` alike. FIFOs and devices count as missing: they would never end.
TEST_F(Zarn16Bk, MissingBookLaterLeavesTheGameGoingOn) {
    const std::string missing =
        "\nzarn detects opening book not present: tournament.bk\n\nplaying without opening book\n";
    cmd_default("e4");
    fs::remove("tournament.bk");
    EXPECT_EQ(bk("bk"), "zarn using 'tournament' book.\n\n" + missing +
                            "\t0 moves in book\n\nzarn out of book\n");
    EXPECT_EQ(ply, 1);
    ASSERT_EQ(mkfifo("tournament.bk", 0600), 0);
    EXPECT_EQ(output_of([] { cmd_white("white"); }),
              "\nzarn playing white\nzarn using 'tournament' book.\n\n" + missing);
    EXPECT_EQ(booksize, 0);
    fs::remove("big.bk");
    fs::create_symlink("/dev/zero", "big.bk");
    const std::string out = output_of([] { cmd_new("new"); });
    EXPECT_NE(out.find("\nzarn detects opening book not present: big.bk\n\n"
                       "playing without opening book\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(booksize, 0);
    EXPECT_EQ(computer[1], 1);
    computer[0] = computer[1] = 0;
}

}  // namespace

namespace {

// A book move keeps the score of the last search; one that was a mate is announced as such.
TEST_F(Zarn16Book, BookMoveAfterAMateScoreAnnouncesTheMate) {
    load("e4\n");
    computer[0] = 1;
    computer[1] = 0;
    scorebest = MATE_SCORE;
    const std::string out = output_of([] { computer_turn(); });
    EXPECT_EQ(out,
              "\nzarn from opening book: (1)e2e4\n"
              "1. ... e2e4\n"
              "\nevaluation = 30000 (- checkmate!!)\ncomputer mates\n\n");
    EXPECT_EQ(ply, 1);
    scorebest = 0;
    computer[0] = computer[1] = 0;
}

}  // namespace

namespace {

// Each king has one legal move, back and forth, so every "K" names a move.
constexpr const char* SHUTTLING_KINGS = "5b1k/4p1pp/4P1PP/8/8/pp1p4/PP1P4/K1B5 w - -";

// A game typed as long as its record allows, then a book line longer than the room left,
// replayed from the game's position: the replay stops with the last key it can record and
// leaves the game as it was.
TEST_F(Zarn16Book, LateReplayStopsWhereTheStacksEnd) {
    ASSERT_TRUE(set_up_position(SHUTTLING_KINGS));
    while (!game_record_full()) cmd_default("K");
    const int late = ply;
    ASSERT_EQ(late, HASH_STACK_SIZE - SEARCH_RESERVE_PLIES);
    const int undo_before = undo_sp;
    // 512 moves on a line of 1023 characters, one more than the key stack has room for.
    const std::string line = repeat("K ", 511) + "K\n";
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs(line.c_str(), file);
    std::rewind(file);
    EXPECT_EQ(add_book_lines(file), HASH_STACK_SIZE - 1 - late);
    std::fclose(file);
    merge_book_entries();
    EXPECT_EQ(ply, late);
    EXPECT_EQ(undo_sp, undo_before);
    EXPECT_EQ(listing(),
              "\nzarn from opening book: (" + std::to_string(SEARCH_RESERVE_PLIES / 4) + ")a1b1\n");
}

// A book read that late plays its lines from the first move, with all the room they need,
// and gives the game back as it was: its position, its record and what undo takes back.
TEST_F(Zarn16Book, LateLoadReplaysFromTheStartAndKeepsTheGame) {
    ASSERT_TRUE(set_up_position(SHUTTLING_KINGS));
    while (!game_record_full()) cmd_default("K");
    const int late = ply, undo_before = undo_sp;
    uint8_t board_before[BOARD_SIZE];
    std::memcpy(board_before, board, sizeof board);
    std::vector<Key> keys_before(hash_stack, hash_stack + late + 1);
    // 252 knight moves on a line of 1007 characters.
    EXPECT_EQ(load(repeat("Nf3 Nf6 Ng1 Ng8 ", 62) + "Nf3 Nf6 Ng1 Ng8\n"),
              loading + "252 moves in book\n");
    EXPECT_EQ(booksize, 4);
    EXPECT_EQ(ply, late);
    EXPECT_EQ(undo_sp, undo_before);
    EXPECT_EQ(std::memcmp(board_before, board, sizeof board), 0);
    EXPECT_TRUE(std::equal(keys_before.begin(), keys_before.end(), hash_stack));
    EXPECT_EQ(listing(), "\n");  // nothing in the book for the kings' shuttle
    // Undo still takes back the game's last king move: the board is that of the ply before.
    cmd_undo("undo");
    EXPECT_EQ(ply, late - 1);
    refresh_position_key();
    EXPECT_EQ(hash_stack[ply], keys_before[late - 1]);
}

}  // namespace
