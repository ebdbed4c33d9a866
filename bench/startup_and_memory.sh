#!/usr/bin/env bash
# Start-up to the first window and resident memory of a program on the FLTK front end, against
# a bare FLTK window measured in the same run, on the smoke tests' desktop (Xvfb and IceWM).
#     bench/startup_and_memory.sh [BUILD_DIR] [RUNS]
# Builds what it needs in BUILD_DIR (default build); prints the median of RUNS (default 9).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
runs=${2:-9}
cmake --build "$build" --target velmor trandor pelvik zennick bare_fltk_window >/dev/null

ARTIFACTS="$build/bench"
source "$root/tests/gui/desktop.sh"
start_desktop

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# measure EXECUTABLE TITLE: "milliseconds kilobytes" for one run: from the start of the process
# to its first window on the screen, and its resident set once it shows the window.
measure() {
    local start shown rss
    start=$(now_ms)
    start_program "$1"
    for _ in $(seq 2000); do
        window_shown "$2" && break
    done
    shown=$(now_ms)
    window_shown "$2" || fail "no window \"$2\""
    sleep 0.5
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$program/status")
    kill "$program"
    wait "$program" 2>/dev/null || true
    echo "$((shown - start)) $rss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

report() {
    local name=$1 executable=$2 title=$3 results
    results=$(for _ in $(seq "$runs"); do measure "$executable" "$title"; done)
    printf '%-22s start-up to first window %4d ms   resident memory %6d kB\n' "$name" \
        "$(cut -d' ' -f1 <<<"$results" | median)" "$(cut -d' ' -f2 <<<"$results" | median)"
}

echo "median of $runs runs, each from the start of the process; the programs on the simulated bus"
echo "(xdotool looks for the window every few milliseconds)"
report "bare FLTK window" "$build/bench/bare_fltk_window" bare
report "Velmor" "$build/regulator/velmor" Message
report "Trandor" "$build/acquisition/trandor" Message
report "Pelvik" "$build/bytetest/pelvik" "Test Bus CAN"
report "Zennick" "$build/clicktest/zennick" "Lecture Ecriture QMX308"
