#!/usr/bin/env bash
# Types 長野 into the search window through a real input method with Mozc,
# on a virtual display, and saves four pictures one under the other: the
# composition, the conversion, the committing Enter (the focus stays in the
# prefecture box) and the next Enter (the focus moves on). Mozc's server will
# not run as root, so everything but the display runs as USER, with a
# temporary home. Installs what it uses where it is missing (Debian, as
# root) and stops everything it started.
#
#   docs/input_method.sh ibus|fcitx5 USER [BUILD_DIR] [OUTPUT.png]
set -euo pipefail
framework=${1:?ibus or fcitx5}
user=${2:?an ordinary user}
build=$(cd "${3:-build}" && pwd)
output=$(realpath -m "${4:-input-method-$framework.png}")
case $framework in
    ibus) packages=(ibus ibus-mozc) ;;
    fcitx5) packages=(fcitx5 fcitx5-mozc fcitx5-frontend-qt6) ;;
    *) echo "ibus or fcitx5" >&2; exit 2 ;;
esac
bash "$(dirname "$0")/../scripts/install-packages.sh" xvfb xfwm4 xdotool imagemagick dbus-x11 \
    "${packages[@]}"

home=$(mktemp -d)
pictures=$(mktemp -d)
chown "$user" "$home" "$pictures"
source "$(dirname "$0")/display.sh"
trap 'stop_started; rm -rf "$home" "$pictures"' EXIT

su "$user" -s /bin/bash -c "
set -euo pipefail
export HOME=$home DISPLAY=$DISPLAY
mkdir -p ~/.config/mozc ~/.config/fcitx5
# Mozc starts in hiragana; fcitx5's group holds Mozc.
printf 'engines {\n name : \"mozc-jp\"\n longname : \"Mozc\"\n layout : \"default\"\n'\\
' layout_variant : \"\"\n layout_option : \"\"\n rank : 80\n}\nactive_on_launch: True\n' \
    > ~/.config/mozc/ibus_config.textproto
printf '[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n'\\
'[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=mozc\nLayout=\n\n'\\
'[GroupOrder]\n0=Default\n' > ~/.config/fcitx5/profile
eval \"\$(dbus-launch --sh-syntax)\"
trap 'kill \$DBUS_SESSION_BUS_PID; kill \$(jobs -p) 2>/dev/null || true' EXIT
xfwm4 >/dev/null 2>&1 &
if [[ $framework == ibus ]]; then
    export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
    ibus-daemon -drx
    trap 'ibus exit; kill \$DBUS_SESSION_BUS_PID; kill \$(jobs -p) 2>/dev/null || true' EXIT
else
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
    fcitx5 -d >/dev/null 2>&1
    trap 'fcitx5-remote -e; kill \$DBUS_SESSION_BUS_PID; kill \$(jobs -p) 2>/dev/null || true' EXIT
fi
sleep 3
$build/bin/zipsearch >/dev/null 2>&1 &
window=\$(xdotool search --sync --onlyvisible --name '郵便番号検索 ver' | head -n 1)
xdotool windowactivate --sync \$window
sleep 1
# A new home's ibus takes a while to list its engines.
if [[ $framework == ibus ]]; then
    for try in \$(seq 20); do ibus engine mozc-jp 2>/dev/null && break; sleep 0.5; done
else
    fcitx5-remote -o
fi
sleep 0.5
xdotool type --delay 80 nagano; sleep 0.8
import -window \$window -crop 582x130+0+0 $pictures/1.png
xdotool key space; sleep 0.8
import -window \$window -crop 582x130+0+0 $pictures/2.png
xdotool key Return; sleep 0.8
import -window \$window -crop 582x130+0+0 $pictures/3.png
xdotool key Return; sleep 0.8
import -window \$window -crop 582x130+0+0 $pictures/4.png
"
convert "$pictures"/{1,2,3,4}.png -append "$output"
echo "saved $output"
