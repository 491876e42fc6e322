#!/usr/bin/env bash
# Starts the search window on a virtual display, types 長野県 and a keyword,
# runs the search and saves a screenshot of the window. Installs Xvfb,
# openbox, xdotool and ImageMagick where they are missing (Debian, as root),
# and stops everything it started.
#
#   docs/screenshot.sh [BUILD_DIR] [OUTPUT.png]
set -euo pipefail
build=${1:-build}
output=${2:-docs/screenshot.png}
bash "$(dirname "$0")/../scripts/install-packages.sh" xvfb openbox xdotool imagemagick

source "$(dirname "$0")/display.sh"
openbox &
started+=($!)
sleep 1

"$build/bin/zipsearch" &
started+=($!)
window=$(xdotool search --sync --onlyvisible --name '郵便番号検索 ver' | head -n 1)
xdotool windowactivate --sync "$window"
sleep 0.5

xdotool type --delay 50 '長野県'
xdotool key Return
xdotool type --delay 50 '長野市'
xdotool key Return Return
box=$(xdotool search --sync --onlyvisible --name '^検索結果$' | head -n 1)
xdotool windowactivate --sync "$box" key Return   # dismisses the count message
sleep 1

import -window "$window" -frame "$output"
echo "saved $output"
