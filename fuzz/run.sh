#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS (30 unless given)
# on a fixed seed, starting from the corpus kept in fuzz/corpus/<target>/. Fails when a target
# finds a crash, a leak or a broken property; the input that found it is left in
# build-fuzz/findings/<target>/ (add it to the corpus as a regression case with the fix).
#
#   fuzz/run.sh            # the CI smoke run: 30 s per target
#   fuzz/run.sh 600        # a long run: 10 minutes per target
#   fuzz/run.sh 600 fuzz_search_keys   # one target
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    targets=(fuzz_single_instance fuzz_command_line fuzz_portal_messages fuzz_word_list
             fuzz_search_keys fuzz_query)
fi

build_dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLUMORA_FUZZ=ON \
    -DVELLUMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    # What the run learns goes to a scratch folder: the committed corpus stays as it is.
    work="$build_dir/fuzz-work/$name"
    findings="$build_dir/findings/$name"
    rm -rf "$work"
    mkdir -p "$work" "$findings"
    echo "== $target: $seconds s"
    if "$build_dir/fuzz/$target" -seed=1 -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" >"$work.log" 2>&1; then
        grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$work.log" || true
    else
        tail -n 40 "$work.log"
        failed+=("$target")
    fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "Findings in: ${failed[*]} (inputs in $build_dir/findings/)" >&2
    exit 1
fi
