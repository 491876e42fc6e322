#!/usr/bin/env bash
# Starts the search window on a virtual display, types 長野県 and a keyword,
# runs the search and saves a screenshot of the window.
#
#   docs/screenshot.sh [BUILD_DIR] [OUTPUT.png]
#
# Needs xvfb, openbox, xdotool and imagemagick (apt-get install them).
set -euo pipefail
build=${1:-build}
output=${2:-docs/screenshot.png}
display=:77

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
openbox &
sleep 1

"$build/bin/zipsearch" &
app=$!
trap 'kill $app 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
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
