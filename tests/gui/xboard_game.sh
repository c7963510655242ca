#!/usr/bin/env bash
# Plays one whole game in the real xboard GUI (match mode, headless under
# Xvfb) between an engine under test and phalanx, then checks the saved PGN.
# A game that ends correctly but too early is replaced by another one.
#
# Usage: xboard_game.sh ENGINE_CMD ENGINE_DIR OUT_DIR
#   ENGINE_CMD  command line of the engine under test (CECP v2), as xboard's
#               -fcp takes it; a relative program path is taken from ENGINE_DIR
#   ENGINE_DIR  directory the engine under test is started in
#   OUT_DIR     scratch directory: game.pgn, xboard.debug, xboard.out go here
#
# Environment (all optional):
#   ZARN_COLOR      white|black: colour of the engine under test (default white)
#   ZARN_TC         xboard -tc, base time per side (default 0:20)
#   ZARN_INC        xboard -inc, increment in seconds (default 0.2; xboard
#                   sends "level 0 0:20 0.2", so the engine must accept a
#                   decimal increment)
#   ZARN_TIMEOUT    hard limit in seconds for one game's xboard run (default 170)
#   ZARN_MIN_MOVES  moves the engine under test must play (default 20)
#   ZARN_GAMES      games to try (default 2): a game that ends correctly but
#                   too early (say the opponent forces a repetition) is
#                   replaced by a new one; earlier games stay as game-N.pgn
#                   and xboard-N.debug
#   ZARN_OPPONENT   opponent command (default "phalanx -l-")
#   ZARN_XBOARD_ARGS  extra xboard options, split on blanks
#                   (e.g. "-adjudicateDrawMoves 150")
#   ZARN_NAME       name of the engine under test in the PGN (default: the
#                   program's file name; say which when ENGINE_CMD is an adapter)
#   ZARN_MATCH      games of one match (default 1): xboard plays them in a row
#                   with alternating colours (the first as ZARN_COLOR) and every
#                   game must pass the checks below except the length, and the
#                   match must hold them all; no game is replaced
#
# Passes (exit 0) when the game ended with 1-0, 0-1 or 1/2-1/2, the engine
# under test made at least ZARN_MIN_MOVES moves, and it did not lose or draw
# by an illegal move, a false claim, a time forfeit, an exit/crash or any
# other failure; losing by checkmate or resignation is fine, and so is a
# draw by agreement or by rule.
# Fails (exit 1) with the reason and the tail of xboard's debug log.
# Bad usage or missing tools: exit 2.
#
# Needs the Debian packages xboard, xvfb, xauth, phalanx (and coreutils' timeout).
# Nothing in $HOME is read or written: xboard gets a private HOME in OUT_DIR.

set -u

usage() {
    echo "usage: $0 ENGINE_CMD ENGINE_DIR OUT_DIR" >&2
    exit 2
}
[ $# -eq 3 ] || usage
engine_cmd=$1
engine_dir=$2
out_dir=$3
[ -n "$engine_cmd" ] || usage

color=${ZARN_COLOR:-white}
tc=${ZARN_TC:-0:20}
inc=${ZARN_INC:-0.2}
hard_timeout=${ZARN_TIMEOUT:-170}
min_moves=${ZARN_MIN_MOVES:-20}
games=${ZARN_GAMES:-2}
match_games=${ZARN_MATCH:-1}
[[ $match_games =~ ^[1-9][0-9]*$ ]] || { echo "ZARN_MATCH must be a positive number, not '$match_games'" >&2; exit 2; }
[[ $games =~ ^[1-9][0-9]*$ ]] || { echo "ZARN_GAMES must be a positive number, not '$games'" >&2; exit 2; }
opponent_cmd=${ZARN_OPPONENT:-phalanx -l-}

case $color in
    white) first_plays_black=false ;;
    black) first_plays_black=true ;;
    *) echo "ZARN_COLOR must be white or black, not '$color'" >&2; exit 2 ;;
esac

# Debian installs xboard and phalanx in /usr/games, which root's PATH lacks.
PATH="$PATH:/usr/games"
export PATH

for tool in xvfb-run Xvfb xauth xboard timeout awk "${opponent_cmd%% *}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: '$tool' not found (apt-get install -y xboard xvfb xauth phalanx)" >&2
        exit 2
    fi
done

if [ ! -d "$engine_dir" ]; then
    echo "FAIL: engine directory '$engine_dir' does not exist" >&2
    exit 2
fi
engine_dir=$(cd "$engine_dir" && pwd) || exit 2
engine_prog=${engine_cmd%% *}
if [[ $engine_prog == */* ]]; then
    if ! (cd "$engine_dir" && [ -f "$engine_prog" ] && [ -x "$engine_prog" ]); then
        echo "FAIL: engine program '$engine_prog' is not an executable file (seen from $engine_dir)" >&2
        exit 1
    fi
elif ! (cd "$engine_dir" && command -v "$engine_prog" >/dev/null 2>&1); then
    echo "FAIL: engine program '$engine_prog' not found in PATH" >&2
    exit 1
fi

mkdir -p "$out_dir" || exit 2
out_dir=$(cd "$out_dir" && pwd) || exit 2
pgn=$out_dir/game.pgn
debug_log=$out_dir/xboard.debug
xboard_out=$out_dir/xboard.out
[ "$out_dir" != / ] || { echo "OUT_DIR must not be /" >&2; exit 2; }
xboard_home=${out_dir:?}/xboard-home
opponent_dir=${out_dir:?}/opponent-cwd
rm -f "$out_dir"/game-[0-9]*.pgn "$out_dir"/xboard-[0-9]*.debug

engine_name="${ZARN_NAME:-${engine_prog##*/}} (under test)"
opponent_name="${opponent_cmd%% *} (opponent)"

args=(
    -mg "$match_games"              # match mode: the games, then exit
    -matchPause 500                 # between the games of a match
    -fcp "$engine_cmd" -fd "$engine_dir" -fn "$engine_name"
    -scp "$opponent_cmd" -sd "$opponent_dir" -sn "$opponent_name"
    -firstPlaysBlack "$first_plays_black"
    -tc "$tc" -inc "$inc"
    -xponder                        # no pondering: both engines share the CPU
    -autoCallFlag true              # xboard itself ends the game on a fallen flag
    -testClaims true                # false result claims lose
    -checkMates true -materialDraws true
    -sgf "$pgn"
    -debug -nameOfDebugFile "$debug_log" -engineDebugOutput 1
    -xexit                          # no "match over" popup
    -xpopup                         # no move-error popups
    -startupMessage ""              # the system settings file has one
    -saveSettingsOnExit false       # never write a settings file
    -soundProgram true              # no sound, no audio errors
)
# shellcheck disable=SC2206 # word splitting wanted
extra_args=(${ZARN_XBOARD_ARGS:-})
args+=("${extra_args[@]}")

# Plays one game; sets rc and elapsed.
play_game() {
    # xboard appends to its game file: start from nothing.
    rm -rf "$pgn" "$debug_log" "$xboard_out" "$out_dir/xvfb.err" "$xboard_home" "$opponent_dir"
    mkdir -p "$xboard_home" "$opponent_dir" || exit 2
    local start
    start=$(date +%s)
    # The inner timeout signals its own process group: xboard and the engines;
    # xvfb-run then stops its X server and removes its authority file. The outer
    # timeout is a safety net should the X server itself hang.
    (
        cd "$out_dir" || exit 2
        HOME="$xboard_home" timeout -k 5 $((hard_timeout + 30)) \
            xvfb-run -a -e "$out_dir/xvfb.err" \
            timeout -k 10 "$hard_timeout" xboard "${args[@]}"
    ) </dev/null >"$xboard_out" 2>&1
    rc=$?
    elapsed=$(( $(date +%s) - start ))
}

fail() {
    echo "FAIL: $*"
    echo "--- xboard exit status $rc after ${elapsed}s; output ($xboard_out), last lines:"
    grep -v '^ALSA lib\|^aplay:' "$xboard_out" 2>/dev/null | tail -n 10
    if [ -f "$debug_log" ]; then
        echo "--- tail of $debug_log:"
        tail -n 40 "$debug_log"
    else
        echo "--- no debug log was written"
    fi
    exit 1
}

# Checks the game just played and sets summary. Any fault ends the script; a
# game that is fine but too short returns 3.
check_game() {
    if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
        fail "xboard did not finish within ${hard_timeout}s (killed by timeout)"
    fi
    if [ ! -s "$pgn" ]; then
        # xboard saves no game without moves; its debug log still has the reason.
        why=$(sed -n 's/^GameEnds([0-9]*, \(.*\), [0-9]*)$/\1/p' "$debug_log" 2>/dev/null |
            grep -v '^(null)$' | tail -n 1)
        fail "xboard saved no game in $pgn${why:+ (xboard ended it with: $why)}"
    fi

    # Parse the first game of the PGN: tags, SAN moves, the comment that xboard
    # writes just before the result (the reason the game ended).
    parsed=$(awk '
        BEGIN { ingame = 0; done = 0; text = "" }
        done { next }
        /^\[/ {
            if (text ~ /[^ \t\r]/) { done = 1; next }   # tags of a second game
            line = $0
            sub(/\r$/, "", line)
            if (match(line, /^\[[A-Za-z0-9_]+ "/)) {
                name = substr(line, 2, RLENGTH - 3)
                val = substr(line, RLENGTH + 1)
                sub(/"\][ \t]*$/, "", val)
                tag[name] = val
            }
            next
        }
        { line = $0; sub(/\r$/, "", line); text = text " " line }
        END {
            # Walk the move text: drop comments and variations, keep the last comment.
            out = ""; depth = 0; last = ""; lastpos = 0
            while (match(text, /[{()]/)) {
                pre = substr(text, 1, RSTART - 1)
                c = substr(text, RSTART, 1)
                text = substr(text, RSTART + 1)
                if (depth == 0) out = out pre
                if (c == "{") {
                    j = index(text, "}")
                    if (j == 0) j = length(text) + 1
                    com = substr(text, 1, j - 1)
                    text = substr(text, j + 1)
                    if (depth == 0) { out = out " "; last = com; lastpos = length(out) }
                } else if (c == "(") {
                    depth++
                } else if (depth > 0) {
                    depth--
                }
            }
            if (depth == 0) out = out text
            # The termination comment is the last comment only if no move follows it.
            rest = substr(out, lastpos + 1)
            nt = split(rest, rt, /[ \t]+/)
            after = 0
            for (k = 1; k <= nt; k++) {
                t = rt[k]
                if (t == "" || t ~ /^[0-9]+\.+$/ || t ~ /^\$[0-9]+$/) continue
                if (t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*") continue
                after++
            }
            if (after > 0) last = ""
            # Count plies.
            nt = split(out, tok, /[ \t]+/)
            plies = 0; result_tok = ""
            for (k = 1; k <= nt; k++) {
                t = tok[k]
                sub(/^[0-9]+\.+/, "", t)          # "12.e4" or "12...e5"
                if (t == "" || t ~ /^\$[0-9]+$/) continue
                if (t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*") { result_tok = t; continue }
                plies++
            }
            gsub(/[\t\r\n]/, " ", last)
            printf "result=%s\n", tag["Result"]
            printf "result_token=%s\n", result_tok
            printf "white=%s\n", tag["White"]
            printf "black=%s\n", tag["Black"]
            printf "plies=%d\n", plies
            printf "reason=%s\n", last
        }
    ' "$pgn")

    get() { printf '%s\n' "$parsed" | sed -n "s/^$1=//p" | head -n 1; }
    result=$(get result)
    result_token=$(get result_token)
    white=$(get white)
    black=$(get black)
    plies=$(get plies)
    reason=$(get reason)
    # An engine evaluation comment ("+0.10/20 0.1") is not a termination reason.
    if [[ $reason =~ ^[[:space:]]*[-+#]?[0-9.]+/[0-9]+ ]]; then reason=""; fi

    # In a match the colours alternate: the tags say which the engine under test had.
    if [ "$match_games" -gt 1 ]; then
        if [ "$white" = "$engine_name" ]; then color=white; else color=black; fi
    fi
    if [ "$color" = white ]; then
        engine_tag=$white; opponent_tag=$black
        engine_moves=$(( (plies + 1) / 2 ))
        engine_win="1-0"; engine_loss="0-1"
    else
        engine_tag=$black; opponent_tag=$white
        engine_moves=$(( plies / 2 ))
        engine_win="0-1"; engine_loss="1-0"
    fi

    summary="$engine_name as $color vs $opponent_name: $result {$reason}, $plies plies ($engine_moves by the engine under test), ${elapsed}s"

    if [ "$engine_tag" != "$engine_name" ] || [ "$opponent_tag" != "$opponent_name" ]; then
        fail "PGN colours are not as asked: White '$white', Black '$black', expected the engine under test as $color"
    fi

    case $result in
        1-0|0-1|1/2-1/2) ;;
        *) fail "game has no final result (Result tag '${result}'): $summary" ;;
    esac
    [ -z "$result_token" ] || [ "$result_token" = "$result" ] ||
        fail "Result tag '$result' differs from the move text's result '$result_token'"

    # xboard's wording for failures (backend.c): "Xboard: Forfeit due to illegal
    # move", "Illegal move ... from ... machine", "False illegal-move claim",
    # "False win claim", "False draw claim", "Engine aborts game", "White's flag
    # fell" / "White wins on time", "Error: ... chess program (...) exited
    # unexpectedly", "... program exits in draw position", "Startup failure on".
    bad_words='illegal|forfeit|false|claim rejected|flag|on time|ran out of time|exit|crash|abort|startup failure|failed|error|stall|disconnect'
    shopt -s nocasematch

    if [ "$result" = "$engine_loss" ]; then
        # A loss is fine only by being checkmated or by resigning.
        if [[ $reason =~ $bad_words ]]; then
            fail "the engine under test lost by a failure: {$reason} ($summary)"
        fi
        case $reason in
            *mates*|*checkmate*|*resign*) ;;
            *) fail "the engine under test lost in an unexpected way: {$reason} ($summary)" ;;
        esac
    elif [ "$result" = 1/2-1/2 ]; then
        # xboard turns an engine exit in a drawn position into a draw.
        if [[ $reason =~ $bad_words ]]; then
            fail "the game was drawn by a failure: {$reason} ($summary)"
        fi
    elif [ "$result" = "$engine_win" ]; then
        if [[ $reason =~ $bad_words ]]; then
            echo "note: the opponent lost by a failure: {$reason}"
        fi
    fi
    shopt -u nocasematch

    if [ $rc -ne 0 ]; then
        fail "xboard exited with status $rc although the game was saved ($summary)"
    fi

    # A feature line that xboard did not read as one leaves it waiting and then falling back to
    # the old protocol (no ping, no setboard); it answers a line it read with "accepted".
    if ! grep -q '>first : accepted ' "$debug_log"; then
        fail "xboard accepted no feature of the engine under test ($summary)"
    fi

    # Last, so that a short game with a fault fails for the fault.
    if [ "$engine_moves" -lt "$min_moves" ]; then
        short="the engine under test played only $engine_moves moves, at least $min_moves needed ($summary)"
        return 3
    fi
    return 0
}

if [ "$match_games" -gt 1 ]; then
    play_game
    # One file per game of the saved match, each checked as a single game.
    match_pgn=$pgn
    rm -f "$out_dir"/match-[0-9]*.pgn
    awk -v dir="$out_dir" '/^\[Event /{ n++ } n { print > (dir "/match-" n ".pgn") }' "$match_pgn"
    played=0
    summaries=""
    for n in $(seq 1 "$match_games"); do
        pgn=$out_dir/match-$n.pgn
        [ -s "$pgn" ] || { pgn=$match_pgn; fail "the match saved $played games of $match_games"; }
        check_game || true  # a short game is no fault in a match
        played=$((played + 1))
        summaries="$summaries
  game $n: $summary"
    done
    echo "PASS: $played games$summaries"
    exit 0
fi

game=1
while :; do
    play_game
    check_game && break
    if [ "$game" -ge "$games" ]; then
        fail "$short"
    fi
    echo "note: game $game ended early, another one follows: $short"
    mv "$pgn" "$out_dir/game-$game.pgn"
    mv "$debug_log" "$out_dir/xboard-$game.debug"
    game=$((game + 1))
done

[ "$game" -eq 1 ] || summary="$summary, game $game of $games"
echo "PASS: $summary"
exit 0
