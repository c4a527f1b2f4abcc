#!/usr/bin/env bash
# Measures, on a headless KWin of its own, the time a `vellumora --toggle` for the running
# instance takes from its start to its exit (see measure-command-wayland.sh, its sibling for
# sway). KWin reads a client's whole executable on each new connection, which the command must
# not pay. Under root it runs as the Wayland tests' user (scripts/install-deps.sh creates it),
# which must be able to read the build folder. Measure a release build:
#
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build
#   bench/measure-command-kwin.sh build
set -euo pipefail

build_dir=$(realpath "${1:-build}")
application="$build_dir/app/vellumora"
[[ -x "$application" ]] || { echo "$application does not exist; build it first" >&2; exit 1; }
command -v kwin_wayland >/dev/null || { echo "kwin_wayland is missing (scripts/install-deps.sh)" >&2; exit 1; }
if ((EUID == 0)); then
    exec runuser -u vellumora-test -- "$(realpath "$0")" "$build_dir"
fi
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} || ${VELLUMORA_BENCH_OWN_BUS:-} != 1 ]]; then
    # KWin wants a session bus; this one ends with the measurement.
    VELLUMORA_BENCH_OWN_BUS=1 exec dbus-run-session -- "$(realpath "$0")" "$build_dir"
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
kwin_pid=
application_pid=
cleanup() {
    [[ -n "$application_pid" ]] && kill "$application_pid" 2>/dev/null && wait "$application_pid" 2>/dev/null
    [[ -n "$kwin_pid" ]] && kill "$kwin_pid" 2>/dev/null && wait "$kwin_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime HOME=$runtime XDG_CONFIG_HOME=$runtime/config
# The installed binary carries a file capability that an unprivileged container cannot grant, so
# exec fails; a copy has none. QPainter compositing: no GPU needed.
cp "$(command -v kwin_wayland)" "$runtime/kwin_wayland"
KWIN_COMPOSE=Q "$runtime/kwin_wayland" --virtual --width 1280 --height 720 --no-lockscreen \
    --socket wayland-bench >/dev/null 2>&1 &
kwin_pid=$!
until [[ -S $runtime/wayland-bench ]]; do sleep 0.01; done
export WAYLAND_DISPLAY=wayland-bench QT_QPA_PLATFORM=wayland
# The bus was KWin's: the application finds no portal to start there, as on sway.
export DBUS_SESSION_BUS_ADDRESS=disabled:

source "$(dirname "$(realpath "$0")")/command-timing.sh"

"$application" 2>"$runtime/log" &
application_pid=$!
until grep -qs 'Vellumora launched\.' "$runtime/log"; do sleep 0.01; done

time_toggle_command "$application" "vellumora --toggle on KWin from start to exit"
