#!/usr/bin/env bash
# Measures, on a headless sway of its own, the time a `vellumora --toggle` for the running
# instance takes from its start to its exit: what every press of a desktop shortcut bound to the
# command costs where the desktop gives no shortcut of its own. Sway refuses to run as root, so
# under root the measurement runs as the Wayland tests' user (scripts/install-deps.sh creates
# it), which must be able to read the build folder. Measure a release build:
#
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build
#   bench/measure-command-wayland.sh build
set -euo pipefail

build_dir=$(realpath "${1:-build}")
application="$build_dir/app/vellumora"
[[ -x "$application" ]] || { echo "$application does not exist; build it first" >&2; exit 1; }
command -v sway >/dev/null || { echo "sway is missing (scripts/install-deps.sh)" >&2; exit 1; }
if ((EUID == 0)); then
    exec runuser -u vellumora-test -- "$(realpath "$0")" "$build_dir"
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
sway_pid=
application_pid=
cleanup() {
    [[ -n "$application_pid" ]] && kill "$application_pid" 2>/dev/null && wait "$application_pid" 2>/dev/null
    [[ -n "$sway_pid" ]] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime HOME=$runtime XDG_CONFIG_HOME=$runtime/config
export DBUS_SESSION_BUS_ADDRESS=disabled: WLR_BACKENDS=headless WLR_RENDERER=pixman
export WLR_LIBINPUT_NO_DEVICES=1
printf 'xwayland disable\n' >"$runtime/sway.conf"
sway -c "$runtime/sway.conf" >/dev/null 2>&1 &
sway_pid=$!
until compgen -G "$runtime/wayland-*.lock" >/dev/null; do sleep 0.01; done
socket=$(compgen -G "$runtime/wayland-*.lock" | head -n1)
export WAYLAND_DISPLAY=$(basename "${socket%.lock}") QT_QPA_PLATFORM=wayland

source "$(dirname "$(realpath "$0")")/command-timing.sh"

"$application" 2>"$runtime/log" &
application_pid=$!
until grep -qs 'Vellumora launched\.' "$runtime/log"; do sleep 0.01; done

time_toggle_command "$application" "vellumora --toggle on sway from start to exit"
