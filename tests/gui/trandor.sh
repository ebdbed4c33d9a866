#!/usr/bin/env bash
# Trandor on a desktop: its start box, the three buttons, a reading with its box, which stays
# above the dialog, Esc that leaves the dialog open, "Quitter". Usage: trandor.sh TRANDOR ARTIFACTS
ARTIFACTS=$2
source "$(dirname "$0")/desktop.sh"

start_desktop
start_program "$1"

window Message >/dev/null
press space  # Space presses OK too
wait_until_gone Message
dialog=$(window Dialog)
wait_for_frames "tx 01F#0151" "tx 01F#0141" "tx 01F#0150"

# Allumer (14, 44, 61 x 14), Eteindre (14, 26, 61 x 14), Acquérir (14, 63, 62 x 15)
click_control "$dialog" 14 44 61 14
wait_for_frames "tx 01F#0150" "tx 51F#08"
click_control "$dialog" 14 26 61 14
wait_for_frames "tx 51F#08" "tx 51F#00"
click_control "$dialog" 14 63 62 15
wait_for_frames "tx 12F#0161" "rx 1AF#"
box=$(window Message)
screenshot trandor

# The box is modal and stays above the dialog even when the dialog is clicked; the program
# idles while it waits in the box.
click_control "$dialog" 14 44 61 14
sleep 0.5
expect_above "$box" "$dialog"
expect_frame_count 7
expect_idle_for_10_seconds
press Escape  # Esc presses OK
wait_until_gone Message

# Esc leaves the dialog open: a reading still comes after it.
press Escape
click_control "$dialog" 14 63 62 15
window Message >/dev/null
press Return
wait_until_gone Message
wait_for_frames "tx 12F#0161" "rx 1AF#" "tx 12F#0161" "rx 1AF#"

click_control "$dialog" 27 85 30 18  # Quitter
expect_exit 0
wait_until_gone Dialog
expect_empty_home
echo "trandor: passed; screenshots in $ARTIFACTS"
