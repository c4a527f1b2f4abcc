#!/usr/bin/env bash
# Soaks the application the way a restless user would, on an X server of its own (Xvfb): a
# seeded random user summons the panel (the shortcut, `--toggle`), types, edits, moves through
# the results with the arrow keys (Down in the empty panel lists the recent lookups, which Return
# looks up again), copies with Return, dismisses the panel (Escape, the shortcut,
# `--toggle`, a click elsewhere) and opens and closes the settings (Ctrl+Comma from the panel,
# `--settings` from outside). After each action it checks that the panel is shown or hidden as
# that action implies, and after each Return that the clipboard holds the translation
# `vellumora --print` gives for the selected result: the first translation of the first result
# unless the arrow keys moved the selection. It reports the resident memory at the start, after
# 1,000 actions and at the end, the number of actions and the slowest summon, and fails on any
# inconsistent state or wrong copy.
#
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build
#   bench/soak-application.sh build 600        # the long soak: 10 minutes (seed 1)
#   bench/soak-application.sh build 60 7       # a minute with seed 7
set -euo pipefail

build_dir=${1:-build}
seconds=${2:-600}
seed=${3:-1}
application="$build_dir/app/vellumora"
for tool in Xvfb xdotool xwininfo xclip; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
for program in "$application" "$build_dir/bench/vellumora_plain_translation"; do
    [[ -x "$program" ]] || { echo "$program does not exist; build it first" >&2; exit 1; }
done

source "$(dirname "$0")/own-x-server.sh"
source "$(dirname "$0")/command-timing.sh"
resident_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$application_pid/status"; }
megabytes() { awk -v kb="$1" 'BEGIN { printf "%.1f MB", kb / 1024 }'; }
viewable() { [[ -n "$1" ]] && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_titled() { xdotool search --all --pid "$application_pid" --name "^$1\$" 2>/dev/null | head -n1; }

"$application" 2>"$work/log" &
application_pid=$!
until grep -qs 'Vellumora launched\.' "$work/log"; do
    kill -0 "$application_pid" 2>/dev/null || { cat "$work/log" >&2; exit 1; }
    sleep 0.01
done
sleep 1
memory_start=$(resident_kb)
memory_1000=

RANDOM=$seed
words=(Haus house Baum tree schoen Mueller gehen laufen Wasser water Zeit time Hand Auge
    Strasse Buch book lesen schreiben Arbeit work Kind child Stadt city Liebe love Freund friend
    Tisch table Stuhl chair Fenster window Tuer door Himmel sky Sonne sun Mond moon Stern star
    Berg mountain Fluss river Katze ging went Haeuser better xq zzz a)
letters=(a e i n r s t h u)

panel=
shown=0
query=
moves=()          # the arrow keys pressed since the results last changed
actions=0
inconsistent=0
wrong_copies=0
copies=0
slowest_summon=0

# Waits up to two seconds for the panel to be shown (1) or hidden (0); counts a failure.
expect_panel() {
    local wanted=$1 what=$2 deadline=$(($(milliseconds) + 2000))
    while (($(milliseconds) < deadline)); do
        [[ -z "$panel" ]] && panel=$(window_titled Vellumora)
        if viewable "$panel"; then (( wanted == 1 )) && return 0; else (( wanted == 0 )) && return 0; fi
        sleep 0.005
    done
    inconsistent=$((inconsistent + 1))
    echo "inconsistent: after $what the panel should be $( ((wanted)) && echo shown || echo hidden)" >&2
    # Carry on from what is on screen.
    if viewable "$panel"; then shown=1; else shown=0; fi
    return 1
}

summon() {
    local pressed=$(milliseconds)
    xdotool key alt+space
    if expect_panel 1 "the shortcut"; then
        local took=$(($(milliseconds) - pressed))
        ((took > slowest_summon)) && slowest_summon=$took
        shown=1
    fi
    query=
    moves=()
}

# The text changed: the results are looked up after a 50 ms pause, then listed.
changed() {
    moves=()
    sleep 0.25
}

# What a copy puts on the clipboard for a translation as --print writes it.
coproc plain { "$build_dir/bench/vellumora_plain_translation"; }

# Sets `wanted` to what Return copies for $query after $moves: the selected result's first
# translation, or its headword when it has none; empty when nothing was found.
expected_copy() {
    wanted=
    local trimmed
    trimmed=$(printf '%s' "$query" | sed 's/^ *//; s/ *$//')
    [[ -z "$trimmed" ]] && return 0
    "$application" --print "$trimmed" 2>/dev/null >"$work/print" || true
    local count selected=0
    count=$(grep -c -v -e '^	' -e '^$' "$work/print" || true)
    ((count == 0)) && return 0
    for move in "${moves[@]}"; do
        if [[ $move == Down ]]; then ((selected < count - 1)) && selected=$((selected + 1)); fi
        if [[ $move == Up ]]; then ((selected > 0)) && selected=$((selected - 1)); fi
    done
    local kind text
    IFS=$'\t' read -r kind text < <(awk -v wanted="$selected" '
        /^$/ { next }
        /^\t/ { if (entry == wanted && !done) { print "translation\t" substr($0, 2); done = 1 } next }
        { entry = n++; if (entry == wanted) { split($0, f, "\t"); headword = f[1] } }
        END { if (!done) print "headword\t" headword }' "$work/print")
    if [[ $kind == headword ]]; then
        wanted=$text
    else
        printf '%s\n' "$text" >&"${plain[1]}"
        IFS= read -r wanted <&"${plain[0]}"
    fi
}

copy_check() {
    expected_copy
    printf 'nothing copied' | xclip -selection clipboard -i 2>/dev/null
    sleep 0.05
    xdotool key Return
    local got= deadline=$(($(milliseconds) + 2000))
    while (($(milliseconds) < deadline)); do
        got=$(xclip -o -selection clipboard 2>/dev/null || true)
        [[ "$got" != 'nothing copied' ]] && break
        [[ -z "$wanted" ]] && sleep 0.3 && break
        sleep 0.01
    done
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    copies=$((copies + 1))
    if [[ -z "$wanted" && "$got" == 'nothing copied' ]] || [[ -n "$wanted" && "$got" == "$wanted" ]]; then
        return 0
    fi
    wrong_copies=$((wrong_copies + 1))
    echo "wrong copy for '$query' after ${moves[*]:-no move}: '$got', expected '${wanted:-nothing}'" >&2
}

settings_round() {
    local settings
    local deadline=$(($(milliseconds) + 2000))
    until settings=$(window_titled 'Vellumora Settings') && viewable "$settings"; do
        if (($(milliseconds) > deadline)); then
            inconsistent=$((inconsistent + 1)); echo "inconsistent: the settings did not open" >&2; return
        fi
        sleep 0.01
    done
    xdotool windowfocus "$settings" 2>/dev/null || true
    sleep 0.1
    xdotool key Escape
    deadline=$(($(milliseconds) + 2000))
    while viewable "$settings"; do
        if (($(milliseconds) > deadline)); then
            inconsistent=$((inconsistent + 1)); echo "inconsistent: the settings did not close" >&2; return
        fi
        sleep 0.01
    done
}

declare -A kinds=()
did() { kinds[$1]=$((${kinds[$1]:-0} + 1)); }

started=$(milliseconds)
end=$((started + seconds * 1000))
while (($(milliseconds) < end)); do
    roll=$((RANDOM % 100))
    if ((shown == 0)); then
        if ((roll < 60)); then
            did shortcut
            summon
        elif ((roll < 90)); then
            did --toggle
            "$application" --toggle 2>/dev/null
            expect_panel 1 "--toggle" && shown=1
            query=; moves=()
        else
            did --settings
            "$application" --settings 2>/dev/null
            settings_round
            expect_panel 0 "the settings"
        fi
    elif ((roll < 22)); then
        did type
        query=${words[RANDOM % ${#words[@]}]}
        xdotool key ctrl+a
        xdotool type --delay 5 "$query"
        changed
    elif ((roll < 30)); then
        did type
        letter=${letters[RANDOM % ${#letters[@]}]}
        xdotool type --delay 5 "$letter"
        query+=$letter
        changed
    elif ((roll < 38)); then
        did BackSpace
        xdotool key BackSpace
        query=${query%?}
        changed
    elif ((roll < 50)); then
        move=$( ((RANDOM % 3)) && echo Down || echo Up)
        did arrow
        xdotool key "$move"
        moves+=("$move")
    elif ((roll < 66)); then
        did Return
        copy_check
        expect_panel 1 "Return" || true
        if [[ -z "$query" && " ${moves[*]} " == *" Down "* ]]; then
            # In the empty panel, Down listed the recent lookups and Return looked one up again,
            # which copies nothing but fills the field: the user clears it to go on.
            xdotool key ctrl+a BackSpace
            moves=()
            changed
        fi
    elif ((roll < 74)); then
        did Escape
        xdotool key Escape
        expect_panel 0 "Escape" && shown=0
    elif ((roll < 80)); then
        did shortcut
        xdotool key alt+space
        expect_panel 0 "the shortcut while shown" && shown=0
    elif ((roll < 86)); then
        did --toggle
        "$application" --toggle 2>/dev/null
        expect_panel 0 "--toggle while shown" && shown=0
    elif ((roll < 94)); then
        did click
        xdotool mousemove 8 1070 click 1
        expect_panel 0 "a click elsewhere" && shown=0
    else
        did Ctrl+Comma
        xdotool key ctrl+comma
        settings_round
        expect_panel 0 "the settings" && shown=0
    fi
    actions=$((actions + 1))
    if ((actions == 1000)); then memory_1000=$(resident_kb); fi
    kill -0 "$application_pid" 2>/dev/null || { echo "the application ended" >&2; cat "$work/log" >&2; exit 1; }
done
memory_end=$(resident_kb)

echo "soak: $(((($(milliseconds) - started) + 500) / 1000)) s, seed $seed, $actions actions, $copies copies"
echo "resident memory: start $(megabytes "$memory_start")," \
    "after 1,000 actions $([[ -n "$memory_1000" ]] && megabytes "$memory_1000" || echo '(not reached)')," \
    "end $(megabytes "$memory_end")"
echo "actions by kind:$(for kind in "${!kinds[@]}"; do printf ' %s %s,' "$kind" "${kinds[$kind]}"; done | sed 's/,$//')"
echo "slowest summon (shortcut to panel mapped): $slowest_summon ms"
echo "inconsistent states: $inconsistent, wrong copies: $wrong_copies"
((inconsistent == 0 && wrong_copies == 0))
