# Sourced by the scripts that open the window on a virtual display: starts
# Xvfb on a display of its choosing, sets DISPLAY, and stops, last first,
# everything whose pid is added to `started` when the script ends.
started=()
stop_started() {
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap stop_started EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp &
started+=($!)
read -r -u "$displayfd" display_number
export DISPLAY=:$display_number
