#!/usr/bin/env bash
# Measures the application the way a user meets it, on an X server of its own (Xvfb): the time
# from start to the launch message (the shortcut is registered just before it), the time from a
# press of Alt-Space to the panel being mapped, the time a `--toggle` command takes from its
# start to its exit (what every press of a desktop shortcut bound to the command costs), and the
# resident memory when idle and after 100 lookups. Times are taken from outside by polling, so
# each carries a few milliseconds of polling. Measure a release build:
#
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build
#   bench/measure-application.sh build
set -euo pipefail

build_dir=${1:-build}
application="$build_dir/app/vellumora"
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
[[ -x "$application" ]] || { echo "$application does not exist; build it first" >&2; exit 1; }

source "$(dirname "$0")/own-x-server.sh"
source "$(dirname "$0")/command-timing.sh"
resident() { awk '/^VmRSS/ { printf "%.1f MB", $2 / 1024 }' "/proc/$application_pid/status"; }
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

started=$(milliseconds)
"$application" 2>"$work/log" &
application_pid=$!
until grep -qs 'Vellumora launched\.' "$work/log"; do sleep 0.001; done
launched=$(milliseconds)
echo "start to \"Vellumora launched.\" (shortcut registered): $((launched - started)) ms"

# Settle, then read the idle footprint before the panel has ever been shown.
sleep 1
echo "resident memory, idle: $(resident)"

xdotool key alt+space
until panel=$(xdotool search --all --pid "$application_pid" --name '^Vellumora$' 2>/dev/null); do
    sleep 0.001
done
until viewable "$panel"; do sleep 0.001; done
xdotool key Escape
latencies=()
for _ in $(seq 20); do
    while viewable "$panel"; do sleep 0.001; done
    pressed=$(milliseconds)
    xdotool key alt+space
    until viewable "$panel"; do sleep 0.001; done
    latencies+=($(($(milliseconds) - pressed)))
    xdotool key Escape
done
echo "Alt-Space to panel mapped, median of 20: $(printf '%s\n' "${latencies[@]}" | median) ms" \
    "(max $(printf '%s\n' "${latencies[@]}" | sort -n | tail -n1) ms)"

# The panel ends hidden, as the lookups below expect.
time_toggle_command "$application" "vellumora --toggle from start to exit"

words=(Haus house Baum tree schoen Mueller gehen laufen Wasser water Zeit time Hand Auge
    Strasse Buch book lesen schreiben Arbeit work Kind child Stadt city Liebe love Freund friend
    Tisch table Stuhl chair Fenster window Tuer door Himmel sky Sonne sun Mond moon Stern star
    Berg mountain Fluss river Katze)
while viewable "$panel"; do sleep 0.001; done
xdotool key alt+space
until viewable "$panel"; do sleep 0.001; done
for round in 1 2; do
    for word in "${words[@]}"; do
        xdotool key ctrl+a
        xdotool type --delay 0 "$word"
        # Past the 50 ms pause before a lookup, and the lookup itself.
        sleep 0.2
    done
done
echo "resident memory after $((2 * ${#words[@]})) lookups: $(resident)"
