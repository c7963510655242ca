#!/usr/bin/env bash
# Plays a match of whole games in the real xboard GUI (match mode, headless under
# Xvfb) between an engine under test and phalanx, the engine kept running from one
# game to the next, then checks every game of the saved PGN and xboard's debug log.
# A match with a game that ends correctly but too early is replaced by another one.
#
# Usage: xboard_game.sh ENGINE_CMD ENGINE_DIR OUT_DIR
#   ENGINE_CMD  command line of the engine under test (CECP v2), as xboard's
#               -fcp takes it; a relative program path is taken from ENGINE_DIR
#   ENGINE_DIR  directory the engine under test is started in
#   OUT_DIR     scratch directory: game.pgn, xboard.debug, xboard.out go here
#
# Environment (all optional):
#   ZARN_COLOR      white|black: colour of the engine under test in the first game
#                   (default white); xboard swaps the colours every game
#   ZARN_MATCH      games in one match, all in one engine process (default 1)
#   ZARN_TC         xboard -tc, base time per side (default 0:20)
#   ZARN_INC        xboard -inc, increment in seconds (default 0.2; xboard
#                   sends "level 0 0:20 0.2", so the engine must accept a
#                   decimal increment)
#   ZARN_ST         xboard -st, time per move as minutes[:seconds] (0:01 is one second),
#                   in place of ZARN_TC and ZARN_INC; xboard then sends "st" in seconds
#   ZARN_TIMEOUT    hard limit in seconds for one match's xboard run (default 170
#                   per game)
#   ZARN_MIN_MOVES  moves the engine under test must play in each game (default 20;
#                   0 lets a match hold games of any length)
#   ZARN_GAMES      matches to try (default 2): a match with a game that ends
#                   correctly but too early (say the opponent forces a repetition)
#                   is replaced by a new one; earlier ones stay as game-N.pgn and
#                   xboard-N.debug
#   ZARN_OPPONENT   opponent command (default "phalanx -l-")
#   ZARN_XBOARD_ARGS  extra xboard options, split on blanks
#                   (e.g. "-adjudicateDrawMoves 150")
#   ZARN_NAME       name of the engine under test in the PGN (default: the
#                   program's file name; say which when ENGINE_CMD is an adapter)
#   ZARN_ADAPTER    1 when ENGINE_CMD is an adapter (such as polyglot) that speaks
#                   xboard for the program: the checks of the program's own lines
#                   and thinking below are then left out (default 0)
#   ZARN_PONDER     1: both engines think on their opponent's time (xboard -ponder;
#                   default 0, -xponder)
#   ZARN_ANALYZE    SECONDS: instead of a match, the engine under test analyses in
#                   xboard's Analysis mode (-mode Analysis) for that long, with
#                   periodic updates; it passes when xboard started the analysis, the
#                   engine's thinking lines and status (stat01) lines reached it, and
#                   nothing was refused (default 0: a match)
#
# Passes (exit 0) when every game of the match ended with 1-0, 0-1 or 1/2-1/2, the
# engine under test made at least ZARN_MIN_MOVES moves in it, did not lose or draw
# by an illegal move, a false claim, a time forfeit, an exit/crash or any other
# failure (losing by checkmate or resignation is fine, and so is a draw by agreement
# or by rule). Unless ZARN_ADAPTER is 1, each game also shows the engine under test
# playing its first moves from its book, not resigning before its tenth move, and
# leaving its score and depth in xboard's PGN comments, and xboard's debug log shows
# no refusal by it ("Illegal move", "Error", "no such move or command") of anything
# xboard sent.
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
match=${ZARN_MATCH:-1}
[[ $match =~ ^[1-9][0-9]*$ ]] || { echo "ZARN_MATCH must be a positive number, not '$match'" >&2; exit 2; }
tc=${ZARN_TC:-0:20}
inc=${ZARN_INC:-0.2}
st=${ZARN_ST:-}
[[ -z $st || $st =~ ^[0-9]+(:[0-9]+)?$ ]] || { echo "ZARN_ST must be minutes[:seconds], not '$st'" >&2; exit 2; }
hard_timeout=${ZARN_TIMEOUT:-$((170 * match))}
min_moves=${ZARN_MIN_MOVES:-20}
games=${ZARN_GAMES:-2}
[[ $games =~ ^[1-9][0-9]*$ ]] || { echo "ZARN_GAMES must be a positive number, not '$games'" >&2; exit 2; }
[[ $min_moves =~ ^[0-9]+$ ]] || { echo "ZARN_MIN_MOVES must be a number, not '$min_moves'" >&2; exit 2; }
adapter=${ZARN_ADAPTER:-0}
ponder=${ZARN_PONDER:-0}
case $ponder in
    0) ponder_flag=-xponder ;;  # no pondering: both engines share the CPU
    1) ponder_flag=-ponder ;;
    *) echo "ZARN_PONDER must be 0 or 1, not '$ponder'" >&2; exit 2 ;;
esac
analyze=${ZARN_ANALYZE:-0}
[[ $analyze =~ ^[0-9]+$ ]] || { echo "ZARN_ANALYZE must be a number of seconds, not '$analyze'" >&2; exit 2; }
case $adapter in
    0|1) ;;
    *) echo "ZARN_ADAPTER must be 0 or 1, not '$adapter'" >&2; exit 2 ;;
esac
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
    -mg "$match"                    # match mode, this many games, then exit
    -reuseFirst true                # one engine process for the whole match
    -pgnExtendedInfo true           # engines' score/depth and time as move comments
    -matchPause 500                 # between the games of a match
    -fcp "$engine_cmd" -fd "$engine_dir" -fn "$engine_name"
    -scp "$opponent_cmd" -sd "$opponent_dir" -sn "$opponent_name"
    -firstPlaysBlack "$first_plays_black"
    "$ponder_flag"                  # pondering off unless ZARN_PONDER=1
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
if [ -n "$st" ]; then
    args+=(-st "$st")
else
    args+=(-tc "$tc" -inc "$inc")
fi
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

# Checks game number $1 of the match just played and sets summary. Any fault ends
# the script; a game that is fine but too short returns 3.
check_game() {
    local number=$1
    if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
        fail "xboard did not finish within ${hard_timeout}s (killed by timeout)"
    fi
    if [ ! -s "$pgn" ]; then
        # xboard saves no game without moves; its debug log still has the reason.
        why=$(sed -n 's/^GameEnds([0-9]*, \(.*\), [0-9]*)$/\1/p' "$debug_log" 2>/dev/null |
            grep -v '^(null)$' | tail -n 1)
        fail "xboard saved no game in $pgn${why:+ (xboard ended it with: $why)}"
    fi

    # Parse game number $number of the PGN: tags, SAN moves, the comment that
    # xboard writes just before the result (the reason the game ended), and how
    # many moves of each side carry an engine's score/depth comment.
    parsed=$(awk -v want="$number" '
        BEGIN { game = 0; done = 0; text = ""; intags = 0 }
        done { next }
        /^\[/ {
            if (!intags) { game++; intags = 1 }
            if (game > want) { done = 1; next }
            if (game < want) next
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
        { intags = 0; if (game != want) next; line = $0; sub(/\r$/, "", line); text = text " " line }
        END {
            if (game < want) { print "missing=1"; exit }
            # Score/depth comments ("+0.35/6 1.2") after the moves of each side.
            scored_w = 0; scored_b = 0; sized_w = 0; sized_b = 0; side = "w"; mover = ""; t = text
            while (t != "") {
                sub(/^[ \t]+/, "", t)
                if (t == "") break
                if (substr(t, 1, 1) == "{") {
                    j = index(t, "}"); if (j == 0) j = length(t)
                    note = substr(t, 2, j - 2); t = substr(t, j + 1)
                    if (note ~ /^[ ]*[-+#]?[0-9.]+\/[0-9]+/) {
                        if (mover == "w") scored_w++; else if (mover == "b") scored_b++
                        # A score of a tenth of a pawn or more: the unit was understood.
                        match(note, /[0-9.]+/)
                        if (substr(note, RSTART, RLENGTH) + 0 >= 0.1) {
                            if (mover == "w") sized_w++; else if (mover == "b") sized_b++
                        }
                    }
                    continue
                }
                match(t, /^[^ \t{]+/)
                word = substr(t, 1, RLENGTH); t = substr(t, RLENGTH + 1)
                if (match(word, /^[0-9]+\.+/)) {
                    side = (substr(word, RLENGTH - 2, 3) == "...") ? "b" : "w"
                    word = substr(word, RLENGTH + 1)
                }
                if (word == "" || word ~ /^(1-0|0-1|1\/2-1\/2|\*)$/ || word ~ /^\$/) continue
                mover = side; side = (side == "w") ? "b" : "w"
            }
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
            printf "scored_white=%d\nscored_black=%d\n", scored_w, scored_b
            printf "sized_white=%d\nsized_black=%d\n", sized_w, sized_b
        }
    ' "$pgn")
    if [ -n "$(printf '%s\n' "$parsed" | sed -n 's/^missing=//p')" ]; then
        fail "the PGN holds fewer than $number games of the $match of the match"
    fi

    get() { printf '%s\n' "$parsed" | sed -n "s/^$1=//p" | head -n 1; }
    result=$(get result)
    result_token=$(get result_token)
    white=$(get white)
    black=$(get black)
    plies=$(get plies)
    reason=$(get reason)
    # An engine evaluation comment ("+0.10/20 0.1") is not a termination reason.
    if [[ $reason =~ ^[[:space:]]*[-+#]?[0-9.]+/[0-9]+ ]]; then reason=""; fi

    # xboard swaps the colours from one game of the match to the next.
    local game_color=$color
    if [ $((number % 2)) -eq 0 ]; then
        if [ "$color" = white ]; then game_color=black; else game_color=white; fi
    fi
    if [ "$game_color" = white ]; then
        engine_tag=$white; opponent_tag=$black
        engine_moves=$(( (plies + 1) / 2 ))
        engine_win="1-0"; engine_loss="0-1"
    else
        engine_tag=$black; opponent_tag=$white
        engine_moves=$(( plies / 2 ))
        engine_win="0-1"; engine_loss="1-0"
    fi

    summary="game $number: $engine_name as $game_color vs $opponent_name: $result {$reason}, $plies plies ($engine_moves by the engine under test), ${elapsed}s"

    if [ "$engine_tag" != "$engine_name" ] || [ "$opponent_tag" != "$opponent_name" ]; then
        fail "PGN colours are not as asked: White '$white', Black '$black', expected the engine under test as $game_color in game $number"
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

    if [ "$adapter" = 0 ]; then
        check_own_lines "$number"
    fi

    # Last, so that a short game with a fault fails for the fault.
    if [ "$engine_moves" -lt "$min_moves" ]; then
        short="the engine under test played only $engine_moves moves, at least $min_moves needed ($summary)"
        return 3
    fi
    return 0
}

# What the program under test wrote itself in game number $1 and the thinking it showed
# there: only when it speaks xboard without an adapter between. Any fault ends the script.
check_own_lines() {
    local number=$1
    # The engine's own record of the game: its lines from xboard's debug log, from the
    # start of this game to the start of the next.
    local engine_log
    engine_log=$(awk -v want="$number" '
        /^New game \(/ { game++ }
        game == want && / <first : / { sub(/^[0-9]+ <first : /, ""); print }
    ' "$debug_log")
    [ -n "$engine_log" ] || fail "no output of the engine under test for game $number in $debug_log"

    # Its first moves come from its book (both programs list the book moves they choose
    # from before announcing one).
    if ! printf '%s\n' "$engine_log" | grep -q 'opening book move\|zarn from opening book'; then
        fail "the engine under test played no book move in game $number ($summary)"
    fi

    # Nothing of an earlier game makes it resign early: not before its tenth move.
    local resign_after
    resign_after=$(printf '%s\n' "$engine_log" | awk '
        /^[0-9]+\. \.\.\. / { moves++ }
        /^resign$/ { print moves + 0; exit }
    ')
    if [ -n "$resign_after" ] && [ "$resign_after" -lt 10 ]; then
        fail "the engine under test resigned after only $resign_after moves in game $number ($summary)"
    fi

    # Its thinking reaches the GUI: score and depth comments on at least half of its
    # searched moves (the moves it announced less those its book chose).
    local scored sized announced from_book searched
    if [ "$game_color" = white ]; then
        scored=$(get scored_white); sized=$(get sized_white)
    else
        scored=$(get scored_black); sized=$(get sized_black)
    fi
    announced=$(printf '%s\n' "$engine_log" | grep -c '^[0-9]*\. \.\.\. ')
    from_book=$(printf '%s\n' "$engine_log" | grep -c '^opening book move \|^zarn from opening book')
    searched=$((announced - from_book))
    if [ "$searched" -lt 1 ] || [ $((2 * ${scored:-0})) -lt "$searched" ]; then
        fail "only ${scored:-0} of the $searched searched moves of the engine under test carry a score/depth comment in game $number ($summary)"
    fi
    # Scores read in the wrong unit (pawns for centipawns) all show as a few hundredths.
    if [ "${sized:-0}" -lt 1 ]; then
        fail "no score of the engine under test reaches a tenth of a pawn in game $number: its unit was misread ($summary)"
    fi
}

# Checks every game of the match, then the whole dialogue. Returns 3 when a game was
# fine but too short.
check_match() {
    local number status=0 summaries=""
    for ((number = 1; number <= match; number++)); do
        check_game "$number" || status=3
        summaries+="${summaries:+; }$summary"
    done
    summary=$summaries
    # Nothing that xboard sent was refused or misread by the engine under test.
    local refusals
    if [ "$adapter" = 0 ]; then
        refusals=$(grep -E '^[0-9]+ <first : (Illegal move|Error|no such move or command)' "$debug_log")
        if [ -n "$refusals" ]; then
            fail "the engine under test refused what xboard sent: $(printf '%s\n' "$refusals" | head -n 3)"
        fi
    fi
    # With pondering the engine under test was told so and thought on its opponent's time:
    # thinking lines between its move and the opponent's reply.
    if [ "$ponder" = 1 ] && [ "$adapter" = 0 ]; then
        grep -q '^[0-9]* >first : hard$' "$debug_log" || fail "xboard did not send hard"
        local pondered
        pondered=$(awk '
            / <first : [0-9]+\. \.\.\. / { waiting = 1; next }
            / >first : [a-h][1-8][a-h][1-8]/ { waiting = 0; next }
            waiting && / <first : [0-9]+ -?[0-9]+ [0-9]+ [0-9]+ / { n++; waiting = 0 }
            END { print n + 0 }
        ' "$debug_log")
        [ "$pondered" -ge 1 ] || fail "the engine under test never thought on its opponent's time"
        summary="$summary; pondered on $pondered replies"
    fi
    return $status
}

# Analysis mode: one engine, no game. xboard is stopped by its timeout (status 124).
if [ "$analyze" -gt 0 ]; then
    rm -rf "$debug_log" "$xboard_out" "$xboard_home"
    mkdir -p "$xboard_home" || exit 2
    elapsed=0
    (
        cd "$out_dir" || exit 2
        HOME="$xboard_home" timeout -k 5 $((analyze + 40)) \
            xvfb-run -a -e "$out_dir/xvfb.err" \
            timeout -k 5 "$analyze" xboard -fcp "$engine_cmd" -fd "$engine_dir" \
            -fn "$engine_name" -mode Analysis -periodicUpdates true \
            -debug -nameOfDebugFile "$debug_log" -engineDebugOutput 1 -xexit -xpopup \
            -startupMessage "" -saveSettingsOnExit false -soundProgram true
    ) </dev/null >"$xboard_out" 2>&1
    rc=$?
    [ $rc -eq 124 ] || fail "xboard ended on its own during the analysis"
    [ -f "$debug_log" ] || fail "xboard wrote no debug log"
    grep -q '^[0-9]* >first : analyze$' "$debug_log" ||
        fail "xboard did not start the analysis"
    if grep -qi 'does not support analysis' "$debug_log" "$xboard_out"; then
        fail "xboard found no analysis in the engine under test"
    fi
    lines=$(grep -cE '^[0-9]+ <first : [0-9]+ -?[0-9]+ [0-9]+ [0-9]+ ' "$debug_log")
    [ "$lines" -ge 3 ] || fail "only $lines thinking lines of the analysis reached xboard"
    status=$(grep -cE '^[0-9]+ <first : stat01: [0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+' "$debug_log")
    [ "$status" -ge 1 ] || fail "no stat01 line answered xboard's periodic updates"
    refusals=$(grep -E '^[0-9]+ <first : (Illegal move|Error|no such move or command)' "$debug_log")
    [ -z "$refusals" ] || fail "the engine under test refused what xboard sent: $refusals"
    if grep -qE '^[0-9]+ <first : [0-9]+\. \.\.\. ' "$debug_log"; then
        fail "the engine under test played a move in Analysis mode"
    fi
    echo "PASS: $engine_name analysed for ${analyze}s: $lines thinking lines, $status status lines"
    exit 0
fi

attempt=1
while :; do
    play_game
    check_match && break
    if [ "$attempt" -ge "$games" ]; then
        fail "$short"
    fi
    echo "note: match $attempt had a game that ended early, another match follows: $short"
    mv "$pgn" "$out_dir/game-$attempt.pgn"
    mv "$debug_log" "$out_dir/xboard-$attempt.debug"
    attempt=$((attempt + 1))
done

[ "$attempt" -eq 1 ] || summary="$summary, match $attempt of $games"
echo "PASS: $summary"
exit 0
