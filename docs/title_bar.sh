#!/usr/bin/env bash
# Opens the search window under a window manager on a virtual display and
# shows what the window asks for and what the manager makes of it: the X11
# hints (_MOTIF_WM_HINTS, size hints), the actions the manager allows, and a
# picture of the title bar. Installs what it uses where it is missing
# (Debian, as root) and stops everything it started.
#
#   docs/title_bar.sh WINDOW_MANAGER [BUILD_DIR] [OUTPUT.png]    e.g. openbox, xfwm4, metacity
set -euo pipefail
wm=${1:?which window manager}
build=${2:-build}
output=${3:-title-bar-$wm.png}
bash "$(dirname "$0")/../scripts/install-packages.sh" xvfb x11-utils xdotool imagemagick dbus "$wm"

source "$(dirname "$0")/display.sh"
eval "$(dbus-launch --sh-syntax)"
started+=("$DBUS_SESSION_BUS_PID")
"$wm" >/dev/null 2>&1 &
started+=($!)
sleep 2

"$build/bin/zipsearch" &
started+=($!)
window=$(xdotool search --sync --onlyvisible --name '郵便番号検索 ver' | head -n 1)
sleep 1
# Asked for: functions move, resize and close; decorations border, title and
# menu; no minimize or maximize, and a fixed size.
xprop -id "$window" _MOTIF_WM_HINTS WM_NORMAL_HINTS
# Granted by the window manager.
xprop -id "$window" _NET_WM_ALLOWED_ACTIONS
import -window root -crop 700x80+150+90 "$output"
echo "saved $output"
