#!/usr/bin/env bash
# Instructions per node of the searches and per leaf of perft, counted by callgrind, so that
# the figures can be repeated on any machine: bench17 at depth 6, bench16 at depth 7 and
# perft17 at depth 5 from the initial position; and each program's start-up, the instructions
# from its start to its prompt, given quit (run in the build folder, where its books are). The instruction count covers the whole run
# (set-up included), divided by the node or leaf count the program prints (for perft the
# "nodes" are its leaves). The last column leaves out the clearing of the transposition table
# before each bench position, which is no work of the search; callgrind counts glibc's memset
# of large blocks (rep stosb) as one instruction per byte, so it weighs far more here than in
# time.
# Usage: tools/measure.sh [BUILD_DIR [PROFILE_DIR]]   (default build; a Release build is what
# counts). With PROFILE_DIR the callgrind outputs are kept there for callgrind_annotate.
set -euo pipefail
build=${1:-build}
keep=${2:-}
command -v valgrind >/dev/null || { echo "valgrind is not installed (tests/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure NAME COUNT_PATTERN PROGRAM ARGS...: prints the program's count, the instructions
# and their quotient.
measure() {
    local name=$1 pattern=$2
    shift 2
    local out=$work/${name// /_}
    valgrind --tool=callgrind --callgrind-out-file="$out.cg" "$@" >"$out.stdout" 2>"$out.stderr"
    local count instructions
    count=$(sed -nE "s/$pattern/\1/p" "$out.stdout" | head -1)
    instructions=$(sed -nE 's/.*Collected : ([0-9]+).*/\1/p' "$out.stderr" | head -1)
    if [ -z "$count" ] || [ -z "$instructions" ]; then
        echo "$name: no count in the output" >&2
        cat "$out.stdout" "$out.stderr" >&2
        return 1
    fi
    local clearing inclusive
    inclusive=$(callgrind_annotate --inclusive=yes --threshold=100 "$out.cg" 2>/dev/null)
    clearing=$(sed -nE 's/^ *([0-9,]+) .*zarn::clear_search_tables\(\).*/\1/p' <<<"$inclusive" | head -1)
    [ -n "$clearing" ] ||
        clearing=$(sed -nE 's/^ *([0-9,]+) .*zarn::tt_clear\(\).*/\1/p' <<<"$inclusive" | head -1)
    clearing=${clearing//,/}
    awk -v n="$name" -v c="$count" -v i="$instructions" -v t="${clearing:-0}" \
        'BEGIN { u = n ~ /perft/ ? "leaf" : "node"; printf "%-10s %10s %-6s %14s instructions %6.0f per %s, %6.0f without clearing the table\n", n, c, u == "leaf" ? "leaves" : "nodes", i, i / c, u, (i - t) / c }' \
        >"$out.line"
}

# measure_start PROGRAM: the instructions of the program's start-up, given quit.
measure_start() {
    local name=$1
    local out=$work/start_$name
    (cd "$build" && echo quit | valgrind --tool=callgrind --callgrind-out-file="$out.cg" \
        "./$name" >"$out.stdout" 2>"$out.stderr")
    local instructions
    instructions=$(sed -nE 's/.*Collected : ([0-9]+).*/\1/p' "$out.stderr" | head -1)
    if [ -z "$instructions" ] || ! grep -q 'zarn> ' "$out.stdout"; then
        echo "start-up $name: no prompt or no count" >&2
        cat "$out.stdout" "$out.stderr" >&2
        return 1
    fi
    awk -v n="$name" -v i="$instructions" \
        'BEGIN { printf "%-10s %10s %-6s %14s instructions %6.1f M to the prompt\n", "start-up", n, "", i, i / 1e6 }' \
        >"$out.line"
}

# The runs are independent; they run side by side and print in a fixed order.
measure "bench17 6" '^depth [0-9]+ nodes ([0-9]+) .*' "$build/bench17" 6 &
measure "bench16 7" '^depth [0-9]+ nodes ([0-9]+) .*' "$build/bench16" 7 &
measure "perft17 5" '^zarn17 perft [0-9]+: ([0-9]+) nodes.*' "$build/perft17" 5 &
measure_start zarn17 &
measure_start zarn16 &
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
cat "$work"/bench17_6.line "$work"/bench16_7.line "$work"/perft17_5.line \
    "$work"/start_zarn17.line "$work"/start_zarn16.line 2>/dev/null || true
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$work"/*.cg "$keep"/
fi
exit $failed
