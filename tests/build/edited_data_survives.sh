#!/bin/sh
# A data file edited in a build folder survives a rebuild, and a deleted one comes back.
# Usage: edited_data_survives.sh SOURCE_DIR SCRATCH_DIR
# Configures SOURCE_DIR afresh in SCRATCH_DIR without the tests and builds only the copy of
# the shipped data, twice.
set -eu
source_dir=$1
build=$2
rm -rf "$build"
cmake -S "$source_dir" -B "$build" -DZARN_TESTS=OFF >/dev/null
cmake --build "$build" --target shipped_data >/dev/null
shipped() {  # shipped() FILE_IN_DATA FILE_IN_BUILD
    cmp -s "$source_dir/data/$1" "$build/$2"
}
for f in zarn.ini big.bk tournament.bk; do
    shipped "zarn16/$f" "$f" || { echo "FAIL: $f was not copied into the build folder"; exit 1; }
done
for f in books/white_book.bk books/black_book.bk; do
    shipped "$f" "$f" || { echo "FAIL: $f was not copied into the build folder"; exit 1; }
done
echo "*draw_on 0    edited by the user" >>"$build/zarn.ini"
cp "$build/zarn.ini" "$build/edited.ini"
rm "$build/books/black_book.bk"
cmake --build "$build" --target shipped_data >/dev/null
cmp -s "$build/zarn.ini" "$build/edited.ini" || { echo "FAIL: the rebuild overwrote the edited zarn.ini"; exit 1; }
shipped books/black_book.bk books/black_book.bk ||
    { echo "FAIL: the rebuild did not bring back the deleted black book"; exit 1; }
rm -rf "$build"
echo "edited zarn.ini kept, deleted book restored"
