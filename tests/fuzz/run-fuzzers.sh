#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (cmake -DZARN_FUZZ=ON), side by side, each from its
# seed corpus, and fails when one of them finds a crash, a hang or a broken check.
#
# Usage: run-fuzzers.sh BUILD_DIR WORK_DIR LIMIT [TARGET...]
#   LIMIT   60s: fuzz that many seconds per target; 1000000: that many runs per target
#   TARGET  fuzz_fen17 and so on; all of BUILD_DIR's fuzz_* programs when none is named
# WORK_DIR/TARGET/ keeps the grown corpus (kept between runs), the log and any crash input.
# ZARN_FUZZ_JOBS targets run at once (default: the number of cores).
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 BUILD_DIR WORK_DIR LIMIT [TARGET...]" >&2; exit 2; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
limit=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

case $limit in
    *s) budget=(-max_total_time="${limit%s}") ;;
    *) budget=(-runs="$limit") ;;
esac

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$build"/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build" >&2; exit 2; }

run_one() {
    local target=$1 dir=$work/$1
    mkdir -p "$dir/grown" "$dir/artifacts"
    "$here/seed-corpus.sh" "${target#fuzz_}" "$dir" >/dev/null || return 1
    # A few kilobytes of input reach every path; longer inputs only run slower.
    (cd "$dir" && "$build/$target" "${budget[@]}" -timeout=30 -rss_limit_mb=4096 \
        -max_len=4096 -dict=dict -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
        grown corpus >log 2>&1)
    local status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
    if [ $status -eq 0 ]; then
        echo "$target: ${runs:-?} runs, no failure"
    else
        echo "$target: FAILED after ${runs:-?} runs (exit $status), see $dir/log"
        grep -E 'ERROR|invariant broken|SUMMARY|Test unit written' "$dir/log" | head -5
    fi
    echo $status >"$dir/status"
}

jobs=${ZARN_FUZZ_JOBS:-$(nproc)}
for t in "${targets[@]}"; do
    rm -f "$work/$t/status"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    run_one "$t" &
done
wait
passed=0
failed=0
for t in "${targets[@]}"; do
    if [ "$(cat "$work/$t/status" 2>/dev/null)" = 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]
