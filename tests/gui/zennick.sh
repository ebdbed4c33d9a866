#!/usr/bin/env bash
# Zennick on a desktop: a right click writes 0xFF, a left click reads and gives its two boxes one
# after the other, a double click gives boxes stacked in order, a resize repaints the line in
# the middle, the close box ends it. Usage: zennick.sh ZENNICK ARTIFACTS
ARTIFACTS=$2
source "$(dirname "$0")/desktop.sh"

start_desktop
start_program "$1"

title="Lecture Ecriture QMX308"
main=$(window "$title")
wait_for_frames "tx 01F#0141" "tx 01F#0150" "tx 51F#55"
screenshot zennick

click_at "$main" 100 100 3
wait_for_frames "tx 51F#55" "tx 51F#FF"

# The boxes' caption is one blank.
click_at "$main" 100 100 1
wait_for_frames "tx 51F#FF" "tx 11F#0161" "rx 19F#FF"
announced=$(window " ")
screenshot zennick-announced
press Return
wait_until_closed "$announced"
data=$(window " ")
[ "$data" != "$announced" ] || fail "the second box has not opened"
screenshot zennick-data
press Return
wait_until_gone " "

# Two reads at once (a double click whose second press the program takes before the first
# reply arrives): the second announcement opens above the first, and they stay in that order
# when the main window is clicked, which brings the top one forward. Closing it shows the
# second reply's data above the first announcement. The replies are quick, so the double
# click may need another go before both presses come in time.
close_boxes() {
    for _ in $(seq 8); do
        window_gone " " && return 0
        press Return
        sleep 0.3
    done
    fail "the boxes do not close"
}
for attempt in 1 2 3 4 5; do
    xdotool mousemove --window "$main" 100 100 click --repeat 2 --delay 0 1
    sleep 0.5
    [ "$(window_count " ")" -eq 2 ] && break
    close_boxes
done
[ "$(window_count " ")" -eq 2 ] || fail "a double click never gave two announcements at once"
wait_for_frames "tx 11F#0161" "tx 11F#0161" "rx 19F#FF" "rx 19F#FF"
read -r older newer <<<"$(window_ids " " | sort -n | tr '\n' ' ')"
click_at "$main" 50 50 1
sleep 0.5
expect_above "$newer" "$older"
expect_above "$older" "$main"
press Return
wait_until_closed "$newer"
data=$(window_ids " " | sort -n | tail -1)
[ "$data" -gt "$older" ] || fail "the second reply's data is not shown"
expect_above "$data" "$older"
screenshot zennick-stacked
close_boxes

# A smaller window: the line is painted again in the middle of the new client area.
xdotool windowsize "$main" 400 200
sleep 1
screenshot zennick-resized
geometry=$(xwininfo -id "$main")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
ink=$(convert "$ARTIFACTS/zennick-resized.png" -crop "300x12+$((x + 50))+$((y + 94))" -colorspace gray \
      -format '%[fx:mean]' info:)
awk -v ink="$ink" 'BEGIN { exit !(ink < 0.98) }' || fail "no text in the middle of the resized window"

click_close_box "$main"
expect_exit 0
wait_until_gone "$title"
expect_empty_home
echo "zennick: passed; screenshots in $ARTIFACTS"
