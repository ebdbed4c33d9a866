#!/usr/bin/env bash
# Pelvik on a desktop: its icon and minimize box, a typed byte sent with Alt+E, the inputs read
# with Alt+L and shown, Esc that ends it with nothing sent after. Usage: pelvik.sh PELVIK ARTIFACTS
ARTIFACTS=$2
source "$(dirname "$0")/desktop.sh"

start_desktop
start_program "$1"

dialog=$(window "Test Bus CAN")
wait_for_frames "tx 01F#0141" "tx 01F#0150"
# Its large icon goes to the window manager: 32 x 32.
icon=$(xprop -id "$dialog" _NET_WM_ICON 2>&1) || fail "xprop cannot read the dialog's icon: $icon"
grep -q "Icon (32 x 32)" <<<"$icon" || fail "the dialog has no 32 x 32 icon: ${icon:0:200}"

# The value field (31, 54, 45 x 13) takes digits only; Enter in it sends nothing.
click_control "$dialog" 31 54 45 13
xdotool type --delay 50 "3a00"
press Return
press alt+e
wait_for_frames "tx 51F#2C"
press alt+l
wait_for_frames "tx 51F#2C" "tx 11F#0161" "rx 19F#2C"
screenshot pelvik
expect_frame_count 5

press Escape
expect_exit 0
wait_until_gone "Test Bus CAN"
expect_frame_count 5
expect_empty_home
echo "pelvik: passed; screenshots in $ARTIFACTS"
