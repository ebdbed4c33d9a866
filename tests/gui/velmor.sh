#!/usr/bin/env bash
# Velmor on a desktop: its start box, a setpoint of 25.5 and a reading, the keys and the close
# box that leave it open, "Quitter". Usage: velmor.sh VELMOR ARTIFACTS
ARTIFACTS=$2
source "$(dirname "$0")/desktop.sh"

start_desktop
start_program "$1"

box=$(window Message)
screenshot velmor-start
press Return
wait_until_gone Message
dialog=$(window "BUS CAN")
wait_for_frames "tx 01F#0141" "tx 01F#0150" "tx 51F#08"

# consigne (41, 7, 45 x 13), regulation (93, 7, 38 x 11), Quitter (93, 22, 38 x 10)
click_control "$dialog" 41 7 45 13
xdotool type --delay 50 "25.5"
click_control "$dialog" 93 7 38 11
wait_for_frames "tx 12F#0161" "rx 1AF#" "tx 53F#FF0F000800080008"
screenshot velmor

# Esc and the close box leave the dialog open: readings asked for from the keyboard still
# come after them. "regulation" has the focus since it was clicked: Enter presses it; Shift+Tab
# goes back to Quitter, Tab forward again, and Space presses it.
press Escape
click_close_box "$dialog"
press Return
wait_for_frames "tx 12F#0161" "rx 1AF#" "tx 53F#" "tx 12F#0161" "rx 1AF#" "tx 53F#"
press shift+Tab Tab space
wait_for_frames "tx 12F#0161" "tx 12F#0161" "tx 12F#0161" "rx 1AF#" "tx 53F#"
[ "$(window_count "BUS CAN")" -eq 1 ] || fail "the dialog has closed"

expect_idle_for_10_seconds

click_control "$dialog" 93 22 38 10
expect_exit 0
wait_until_gone "BUS CAN"
expect_empty_home
echo "velmor: passed; screenshots in $ARTIFACTS"
