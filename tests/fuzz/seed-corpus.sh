#!/usr/bin/env bash
# Writes the seed corpus of one fuzz target, made from the inputs the tests and the shipped
# data already hold, and the target's kept crash reproducers; also a dictionary of the words
# the target's input language has.
#
# Usage: seed-corpus.sh TARGET OUT_DIR   (TARGET: fen17, move16, settings16, book17, loop17, ...)
# OUT_DIR/corpus receives the seeds, OUT_DIR/dict the dictionary.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 TARGET OUT_DIR" >&2; exit 2; }
target=$1
out=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
kind=${target%[0-9][0-9]}
edition=${target#"$kind"}
corpus=$out/corpus
rm -rf "$corpus"
mkdir -p "$corpus"
: >"$out/dict"

# seed KIND: stdin becomes one seed file, named by its content (equal seeds are kept once).
seed() {
    local tmp
    tmp=$(mktemp "$corpus/.seed.XXXXXX")
    cat >"$tmp"
    mv "$tmp" "$corpus/$1-$(sha1sum <"$tmp" | cut -c1-16)"
}

# FEN texts quoted in the tests and tools, and the ones the transcripts set up.
fens() {
    grep -rhoE '"[1-8KQRBNPkqrbnp/]{15,}( [^"]*)?"' "$root/tests" "$root/tools" \
        --include='*.cpp' --include='*.h' | tr -d '"'
    cat "$root"/tests/zarn1[67]/transcripts/*.in 2>/dev/null | sed -n 's/^\(fen\|setboard\) //p'
}

# Texts that name moves: the transcripts' move lines and the words of the shipped books.
move_texts() {
    grep -hvE '^(force|undo|bd|quit|fen .*|ls|help|new|go|both|sd .*|xboard)$' \
        "$root"/tests/zarn17/transcripts/{moves,notations}.in
    cat "$root"/data/books/*.bk "$root"/tests/zarn17/book_fixture/books/*.bk | tr ' ' '\n' |
        sort -u | head -300
}

# Every command word of the program's table, and the words of its arguments.
command_words() {
    sed -n 's/^ *{"\([^"]*\)".*/\1/p' "$root/zarn$edition/frontend/commands.cpp" | sort -u
    printf '%s\n' 1-0 0-1 1/2-1/2 '*' 2 40 0 -1 e4 e2e4 O-O KQkq
}

case $kind in
    fen)
        fens | sort -u | while IFS= read -r f; do printf '%s' "$f" | seed fen; done
        printf '%s\n' / 8 w b KQkq - K k P p 1 >"$out/dict.words"
        ;;
    move)
        # One leading byte: how many plies to play from the initial position first.
        move_texts | sort -u | while IFS= read -r t; do printf '\000%s' "$t" | seed move; done
        printf '\040\001\002\003\004\005\006\007e4' | seed move
        printf '%s\n' O-O O-O-O 0-0 o-o x = + '#' '!' '?' Q R B N K P e8 e7e8 >"$out/dict.words"
        ;;
    settings)
        ini=$root/data/zarn16/zarn.ini
        seed settings <"$ini"
        grep -F '*' "$ini" | while IFS= read -r l; do printf '%s\n' "$l" | seed settings; done
        sed -n 's/^ *\* *\([a-z_]*\).*/\1/p' "$ini" | sort -u >"$out/dict.words"
        printf '%s\n' '*' -1500 2147483648 >>"$out/dict.words"
        ;;
    book)
        tmp=$(mktemp -d)
        cat "$root"/data/books/*.bk | split -l 6 - "$tmp/part-"
        for f in "$tmp"/part-* "$root"/tests/zarn17/book_fixture/books/*.bk; do
            seed book <"$f"
        done
        rm -rf "$tmp"
        move_texts | sort -u | head -100 >"$out/dict.words"
        ;;
    loop)
        # The two programs share most of their commands: both sets of transcripts serve.
        for f in "$root"/tests/zarn1[67]/transcripts/*.in "$root"/tests/console/sessions/*.in; do
            [ -e "$f" ] && seed loop <"$f"
        done
        command_words >"$out/dict.words"
        printf '%s\n' uci isready ucinewgame position startpos fen moves go stop quit \
            setoption name value OwnBook infinite ponder wtime btime winc binc movestogo \
            movetime depth nodes >>"$out/dict.words"
        ;;
    *)
        echo "unknown target $target" >&2
        exit 2
        ;;
esac

# The kept crash reproducers of this target.
if [ -d "$root/tests/fuzz/regressions/$target" ]; then
    for f in "$root/tests/fuzz/regressions/$target"/*; do
        [ -f "$f" ] && cp "$f" "$corpus/regression-$(basename "$f")"
    done
fi

# libFuzzer's dictionary format: one quoted word a line, quotes and backslashes escaped.
grep -v '^$' "$out/dict.words" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g' -e 's/.*/"&"/' >"$out/dict"
rm -f "$out/dict.words"
echo "$target: $(ls "$corpus" | wc -l) seeds"
