// The opening book as both programs read and consult it: lines replayed from the initial
// position into merged entries, whatever the game, and the choice from the book, which offers
// only moves legal in the position although the key leaves out the castling rights.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "console/computer_move.h"
#include "notation/book.h"
#include "tests/support/fixture.h"

namespace zarn_test {
namespace {

using namespace zarn;

#define BookChoice EDITION_SUITE(BookChoice)
class BookChoice : public ZarnTest {
   protected:
    void SetUp() override {
        ZarnTest::SetUp();
        ASSERT_TRUE(set_up_position(INITIAL_FEN));
        outbookcounter = OUT_OF_BOOK_NOTICE_WRITTEN;
    }
    // Reads the lines as a book file, from the initial position; the count of moves read.
    static int64_t load(const char* lines) {
        FILE* file = fmemopen(const_cast<char*>(lines), std::strlen(lines), "r");
        EXPECT_NE(file, nullptr);
        const int64_t read = add_book_lines_from_start(file);
        std::fclose(file);
        merge_book_entries();
        return read;
    }
    static void print_name(Move m) { std::printf("%s", move_name(m).c_str()); }
    // The choice and what it wrote.
    static Move chosen(std::string* out) {
        Move m = 1;
        *out = output_of([&] { m = choose_from_book(print_name); });
        return m;
    }
};

const std::string OPENING = is_zarn16 ? "\nzarn from opening book:" : "\nopening book move";

TEST_F(BookChoice, LinesReplayFromTheStartAndMergeWhateverTheGame) {
    ASSERT_TRUE(set_up_position("4k3/8/8/8/8/8/4P3/4K3 b - - 10 40"));
    const GameState game = snapshot();
    const int fifty = fiftymoverule, without_capture = moveswithoutcapture;
    // Six moves; e4 and e5 come twice.
    EXPECT_EQ(load("e4 e5 Nf3\ne4 e5\nd4\n"), 6);
    EXPECT_EQ(booksize, 4);
    for (int64_t i = 1; i < booksize; i++) {
        const book_entry& a = book_table[i - 1];
        const book_entry& b = book_table[i];
        EXPECT_TRUE(a.key < b.key || (a.key == b.key && a.move < b.move)) << i;
    }
    expect_same(game, snapshot());
    EXPECT_EQ(fiftymoverule, fifty);
    EXPECT_EQ(moveswithoutcapture, without_capture);

    ASSERT_TRUE(set_up_position(INITIAL_FEN));
    std::string out;
    const Move m = chosen(&out);
    EXPECT_EQ(out, OPENING + " (2)e2e4, (1)d2d4\n");
    EXPECT_TRUE(move_name(m) == "e2e4" || move_name(m) == "d2d4") << move_name(m);
}

TEST_F(BookChoice, CastlingIsOfferedOnlyWhereItIsLegal) {
    load("e4 e5 Nf3 Nc6 Bc4 Nf6 O-O\n");
    const std::string placement = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w ";
    ASSERT_TRUE(set_up_position((placement + "KQkq -").c_str()));
    std::string out;
    EXPECT_EQ(move_name(chosen(&out)), "e1g1");
    EXPECT_EQ(out, OPENING + " (1)e1g1\n");
    ASSERT_TRUE(set_up_position((placement + "kq -").c_str()));
    EXPECT_EQ(chosen(&out), NO_MOVE);
    EXPECT_EQ(out, "\n");
}

// Nothing for the position: no move, no line, and no draw of the random generator.
TEST_F(BookChoice, PositionOutsideTheBook) {
    load("e4 e5\n");
    ASSERT_TRUE(set_up_position("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq -"));
    rnd_seed = 1;
    std::string out;
    EXPECT_EQ(chosen(&out), NO_MOVE);
    EXPECT_EQ(out, "\n");
    EXPECT_EQ(rnd_seed, 1);
}

// The table and the output of reading each line on its own from the initial position, every
// move read with a count of the attacks, as a line of play is defined; the count of moves.
int64_t each_line_alone(const std::string& text, std::map<std::pair<BookKey, Move>, int>* table,
                        std::string* out) {
    int64_t moves = 0;
    *out = output_of([&] {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            int played = 0;
            for (const char* p = line.c_str();; played++) {
                int used = 0;
                const Move m = parse_move(p, &used);
                if (m == NO_MOVE) break;
                (*table)[{book_key(), m}]++;
                make_move(m);
                p += used;
            }
            moves += played;
            while (played-- > 0) take_back_move();
        }
    });
    return moves;
}

std::string file_text(const std::string& name) {
    std::ifstream file(std::string(ZARN_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), {}};
}

// Lines that begin alike share the moves they begin with, and a word met again in a position
// names the same move; each line is still read as if alone: a line that ends where the one
// before goes on, a move whose text goes on in the next line (the reader looks one character
// past a move, and past "O-O" for "-O"), marks, an ambiguous move both times, the same line
// twice, a position reached again by another order of moves, the same squares without the
// castling rights or without the en-passant square, and the shipped books.
TEST_F(BookChoice, LinesSharingTheirStartReadAsEachAlone) {
    const std::string both_castlings = "d4 d5 Nc3 Nc6 Bf4 Bf5 Qd2 Qd7 e3 e6 Bd3 Bd6 Nf3 Nf6 ";
    const std::string texts[] = {
        "e4 e5 Nf3\ne4 e5\ne4 e5 Nf3 Nc6\ne4 e5 Nf3 Nc6\ne4\n",
        "e4 d5\ne4 d5xe4\ne4 d5 exd5\ne4 d5e4\n",
        both_castlings + "O-O\n" + both_castlings + "O-O-O\n" + both_castlings + "O-O-x\n" +
            both_castlings + "O-O-O O-O\n" + both_castlings + "0-0 o-o-o\n",
        "e4! e5\ne4? e5\ne4 e5!!\ne4 e5\n e4 e5\n",
        "Nf3 d5 d4 Nf6 Nd2 e6\nNf3 d5 d4 Nf6 Nd2\nNf3 d5 d4 Nf6 Nbd2 e6\n",
        "d4 Nf6 c4 e6 Nc3 Bb4\nc4 e6 d4 Nf6 Nc3 Bb4\nc4 e6 d4 Nf6 Nc3 Bb4+\n",
        "e4 e5 Nf3 Nf6 Bc4 Bc5 O-O\ne4 e5 Ke2 Ke7 Ke1 Ke8 Nf3 Nf6 Bc4 Bc5 O-O\n",
        "e4 a6 e5 d5 exd6\ne3 d6 e4 a6 e5 d5 exd6\n",
        file_text("books/white_book.bk"),
        file_text("books/black_book.bk"),
        file_text("zarn16/big.bk"),
        file_text("zarn16/tournament.bk"),
    };
    for (const std::string& text : texts) {
        const std::string name = text.substr(0, 30);
        std::map<std::pair<BookKey, Move>, int> alone;
        std::string alone_out;
        const int64_t moves = each_line_alone(text, &alone, &alone_out);
        int64_t read = 0;
        EXPECT_EQ(output_of([&] { read = load(text.c_str()); }), alone_out) << name;
        EXPECT_EQ(read, moves) << name;
        ASSERT_EQ(booksize, static_cast<int64_t>(alone.size())) << name;
        int64_t i = 0;
        for (const auto& [pair, count] : alone) {
            const book_entry& e = book_table[i++];
            ASSERT_TRUE(e.key == pair.first && e.move == pair.second && e.count == count)
                << name << ": entry " << i - 1;
        }
    }
}

}  // namespace
}  // namespace zarn_test
