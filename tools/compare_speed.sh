#!/usr/bin/env bash
# Wall-clock speed of two builds side by side: bench17 at depth 7, bench16 at depth 9 and
# perft17 at depth 5, each program of the old and the new build pinned to the same core and
# run alternately, so that a machine's changing load falls on both alike. Prints the median
# nodes per second of each and the ratio new / old; the node counts must agree, since a
# faster build that searches other nodes is not the same program.
# Usage: tools/compare_speed.sh OLD_BUILD_DIR NEW_BUILD_DIR [ROUNDS [CORE]]   (default 7, 1)
set -euo pipefail
old=${1:?old build folder}
new=${2:?new build folder}
rounds=${3:-7}
core=${4:-1}
command -v taskset >/dev/null || { echo "taskset is not installed (util-linux)" >&2; exit 1; }

# run DIR PROGRAM ARG: prints "NODES NPS" from the program's last line.
run() {
    local line
    line=$(taskset -c "$core" "$1/$2" "$3" | tail -1)
    case $2 in
    perft*) sed -nE 's/.*: ([0-9]+) nodes, [0-9.]+ s, ([0-9]+) nodes per second.*/\1 \2/p' <<<"$line" ;;
    *) sed -nE 's/^depth [0-9]+ nodes ([0-9]+) time [0-9.]+ s nps ([0-9]+).*/\1 \2/p' <<<"$line" ;;
    esac
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

status=0
for job in "bench17 7" "bench16 9" "perft17 5"; do
    read -r program arg <<<"$job"
    old_nps=() new_nps=() old_nodes="" new_nodes=""
    for ((i = 0; i < rounds; i++)); do
        read -r old_nodes n < <(run "$old" "$program" "$arg")
        old_nps+=("$n")
        read -r new_nodes n < <(run "$new" "$program" "$arg")
        new_nps+=("$n")
    done
    o=$(printf '%s\n' "${old_nps[@]}" | median)
    n=$(printf '%s\n' "${new_nps[@]}" | median)
    awk -v j="$job" -v o="$o" -v n="$n" -v on="$old_nodes" -v nn="$new_nodes" \
        'BEGIN { printf "%-10s nodes %10s / %10s   median nps old %9d new %9d   ratio %.3f\n", j, on, nn, o, n, n / o }'
    if [ "$old_nodes" != "$new_nodes" ]; then
        echo "$job: the node counts differ" >&2
        status=1
    fi
done
exit $status
