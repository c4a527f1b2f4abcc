# Sourced by the application benchmarks and the soak: an X server of their own with a scratch
# folder ($work) that holds an empty configuration and history, stopped with the application
# ($application_pid, which the caller sets once it starts it) when the script exits.

work=$(mktemp -d)
xvfb_pid=
application_pid=
cleanup() {
    [[ -n "$application_pid" ]] && kill "$application_pid" 2>/dev/null && wait "$application_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1920x1080x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
until [[ -s "$work/display" ]]; do sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")"
export DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
