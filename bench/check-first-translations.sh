#!/usr/bin/env bash
# Types each word of a list into the panel, as a reader would, presses Return and reads the
# clipboard: counts the words whose copy is one of the translations the list accepts, and names
# the others. On an X server of its own, with the application of the given build.
#
#   bench/check-first-translations.sh build-rel                       # bench/first-translations.tsv
#   bench/check-first-translations.sh build-rel my-words.tsv
set -euo pipefail

build_dir=${1:-build}
list=${2:-$(dirname "$0")/first-translations.tsv}
application="$build_dir/app/vellumora"
for tool in Xvfb xdotool xwininfo xclip; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
[[ -x "$application" ]] || { echo "$application does not exist; build it first" >&2; exit 1; }
[[ -r "$list" ]] || { echo "cannot read $list" >&2; exit 1; }

source "$(dirname "$0")/own-x-server.sh"
source "$(dirname "$0")/command-timing.sh"

"$application" 2>"$work/log" &
application_pid=$!
until grep -qs 'Vellumora launched\.' "$work/log"; do
    kill -0 "$application_pid" 2>/dev/null || { cat "$work/log" >&2; exit 1; }
    sleep 0.01
done

panel_shown() {
    local panel
    panel=$(xdotool search --all --pid "$application_pid" --name '^Vellumora$' 2>/dev/null | head -n1)
    [[ -n "$panel" ]] && xwininfo -id "$panel" 2>/dev/null | grep -q 'Map State: IsViewable'
}
wait_for_panel() {
    local deadline=$(($(milliseconds) + 3000))
    until panel_shown; do
        (($(milliseconds) < deadline)) || { echo "the panel did not open" >&2; exit 1; }
        sleep 0.01
    done
}

right=0
total=0
while IFS=$'\t' read -r word accepted; do
    [[ -z "$word" || $word == \#* ]] && continue
    total=$((total + 1))
    "$application" --show 2>/dev/null
    wait_for_panel
    printf 'nothing copied' | xclip -selection clipboard -i
    xdotool key ctrl+a
    xdotool type --delay 20 "$word"
    # The lookup runs after a 50 ms pause in typing; give it time on a loaded machine.
    sleep 0.5
    xdotool key Return
    copied='nothing copied'
    deadline=$(($(milliseconds) + 3000))
    while [[ $copied == 'nothing copied' ]] && (($(milliseconds) < deadline)); do
        sleep 0.02
        copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    done
    IFS=';' read -r -a choices <<<"$accepted"
    ok=0
    for choice in "${choices[@]}"; do
        choice=${choice# }
        [[ $copied == "$choice" ]] && ok=1
    done
    if ((ok)); then
        right=$((right + 1))
    else
        printf '  %s -> "%s" (accepted: %s)\n' "$word" "$copied" "$accepted"
    fi
done <"$list"

echo "$right of $total words copy a translation the list accepts"
