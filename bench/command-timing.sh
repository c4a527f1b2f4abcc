# Sourced by the application benchmarks: the clock they read and the --toggle command they time.

milliseconds() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints "<what>, median of 20: N ms (max M ms)" for 20 runs of `$1 --toggle` against the running
# instance, each from the command's start to its exit. An even number: the panel ends as it was.
time_toggle_command() {
    local application=$1 what=$2 started
    local commands=()
    for _ in $(seq 20); do
        started=$(milliseconds)
        "$application" --toggle 2>/dev/null
        commands+=($(($(milliseconds) - started)))
    done
    echo "$what, median of 20: $(printf '%s\n' "${commands[@]}" | median) ms" \
        "(max $(printf '%s\n' "${commands[@]}" | sort -n | tail -n1) ms)"
}
