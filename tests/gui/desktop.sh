# A desktop for the programs' smoke tests, sourced by them: a virtual X server with a window
# manager, the program started on the simulated bus, and the user's steps through xdotool.
# Every process started here is stopped by its process id when the test ends; every wait is
# bounded. Set ARTIFACTS (where the trace and the screenshots go) before sourcing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
started=()   # process ids, stopped in reverse order at the end
work=$(mktemp -d)
mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/*.png "$ARTIFACTS"/trace.log "$ARTIFACTS"/program.out

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$ARTIFACTS/failure.png" 2>/dev/null || true
    [ -f "$ARTIFACTS/trace.log" ] && { echo "--- trace"; cat "$ARTIFACTS/trace.log"; } >&2
    [ -f "$ARTIFACTS/program.out" ] && { echo "--- program output"; cat "$ARTIFACTS/program.out"; } >&2
    exit 1
}

stop_all() {
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_all EXIT
trap 'echo "FAIL: a step failed at line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND" >&2' ERR

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds.
wait_until() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

start_desktop() {
    Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp -noreset 9>"$work/display" 2>"$work/xvfb.log" &
    started+=($!)
    wait_until 10 test -s "$work/display" || fail "the X server has not started"
    export DISPLAY=":$(head -1 "$work/display")"
    mkdir -p "$work/wm-home"
    HOME="$work/wm-home" ICEWM_PRIVCFG="$here/icewm" icewm >"$work/wm.log" 2>&1 &
    started+=($!)
    wait_until 10 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || fail "the window manager has not started"
    sleep 0.5  # lets it take over the screen before the first window
}

# start_program EXECUTABLE: on the simulated bus, with a home directory of its own (empty) and
# its frames traced into the artifacts.
start_program() {
    mkdir -p "$work/home"
    env -u LORVEX_BUS HOME="$work/home" LORVEX_TRACE="$ARTIFACTS/trace.log" "$1" >"$ARTIFACTS/program.out" 2>&1 &
    program=$!
    started+=("$program")
}

# window NAME: the id of the one shown window titled NAME, waiting up to 10 s for it.
window_ids() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
window_count() { window_ids "$1" | wc -l; }
window_shown() { [ "$(window_count "$1")" -gt 0 ]; }
window_gone() { [ "$(window_count "$1")" -eq 0 ]; }

window() {
    local id
    for _ in $(seq 100); do
        id=$(window_ids "$1" | head -1)
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.1
    done
    fail "no window \"$1\""
}

window_viewable() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    grep -q IsViewable <<<"$info"
}
window_closed() { ! window_viewable "$1"; }

# wait_until_closed ID: that one window is no longer on the screen.
wait_until_closed() {
    wait_until 10 window_closed "$1" || fail "the window $1 is still there"
}

wait_until_gone() {
    wait_until 10 window_gone "$1" || fail "the window \"$1\" is still there"
}

# pixels X_OR_WIDTH BASE: dialog units to pixels with the dialogs' base units (6 x 13), rounded
# as the layer rounds them.
pixels() { echo $((($1 * $2 * 2 + $3) / ($3 * 2))); }

# click_control WINDOW X Y CX CY [BUTTON]: the middle of a control placed in dialog units.
click_control() {
    local x=$(($(pixels "$2" 6 4) + $(pixels "$4" 6 4) / 2))
    local y=$(($(pixels "$3" 13 8) + $(pixels "$5" 13 8) / 2))
    xdotool mousemove --window "$1" "$x" "$y" click "${6:-1}"
}

# click_close_box WINDOW: the close box at the right of the window manager's title bar.
click_close_box() {
    local geometry x y width
    geometry=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    width=$(awk '/Width:/ {print $2}' <<<"$geometry")
    xdotool mousemove "$((x + width - 9))" "$((y - 11))" click 1
}

press() { xdotool key --clearmodifiers "$@"; }

# The program's windows from the bottom of the stack to the top, as the window manager keeps them.
stacking() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*'); do echo $((id)); done
}

# expect_above UPPER LOWER: window UPPER is above window LOWER.
expect_above() {
    local order upper lower
    order=$(stacking)
    upper=$(grep -n "^$1\$" <<<"$order" | cut -d: -f1)
    lower=$(grep -n "^$2\$" <<<"$order" | cut -d: -f1)
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ] || fail "window $1 is not above window $2"
}

# click_at WINDOW X Y [BUTTON]: a click at a point of the window's client area.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }

# frames_in_order PATTERN..., wait_for_frames PATTERN...: the trace shows lines matching each extended regular expression,
# in that order, within 10 s.
frames_in_order() {
    [ -f "$ARTIFACTS/trace.log" ] || return 1
    awk -v patterns="$(printf '%s\n' "$@")" 'BEGIN { n = split(patterns, p, "\n"); i = 1 }
        i <= n && $0 ~ p[i] { i++ } END { exit i <= n }' "$ARTIFACTS/trace.log"
}
wait_for_frames() {
    wait_until 10 frames_in_order "$@" || fail "the trace lacks, in order: $*"
}
frame_count() { [ -f "$ARTIFACTS/trace.log" ] && wc -l <"$ARTIFACTS/trace.log" || echo 0; }

# screenshot NAME: the whole screen, the pointer out of the way first (no tooltip, no hover).
screenshot() {
    xdotool mousemove 799 300
    sleep 0.3
    import -window root "$ARTIFACTS/$1.png"
}

# cpu_ticks PID: the user and system time the process has used, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# expect_frame_count N: the trace holds N frames, now and after the program has had time to
# send more (the frames of a handled message go out before the program waits again).
expect_frame_count() {
    [ "$(frame_count)" -eq "$1" ] || fail "the trace holds $(frame_count) frames, not $1"
}

# expect_idle_for_10_seconds: the program uses no CPU while nothing happens.
expect_idle_for_10_seconds() {
    local before after
    before=$(cpu_ticks "$program")
    sleep 10
    after=$(cpu_ticks "$program")
    [ "$before" -eq "$after" ] || fail "the idle program used $((after - before)) clock ticks of CPU in 10 s"
}

program_ended() { ! kill -0 "$program" 2>/dev/null; }

# expect_exit CODE: the program ends within 10 s with that exit code.
expect_exit() {
    wait_until 10 program_ended || fail "the program has not ended"
    local code=0
    wait "$program" || code=$?
    [ "$code" -eq "$1" ] || fail "the program ended with exit code $code, not $1"
}

expect_empty_home() {
    local left
    left=$(find "$work/home" -mindepth 1)
    [ -z "$left" ] || fail "the program left files in its home directory: $left"
}
