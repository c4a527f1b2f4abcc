#!/usr/bin/env bash
# Installs what is missing, builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-tests/, and runs every test through CTest; then a smoke run
# of each fuzz target (VELLUMORA_FUZZ_SECONDS each, 20 unless set; 0 leaves them out) and a
# minute's soak of the sanitized application (VELLUMORA_SOAK_SECONDS; 0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."

# With what the package's test needs: it builds the Debian package and checks it.
scripts/install-deps.sh --packaging

build_dir=build-tests
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DVELLUMORA_SANITIZE=ON \
    -DVELLUMORA_WERROR=ON
cmake --build "$build_dir" --parallel

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure --timeout 600

fuzz_seconds=${VELLUMORA_FUZZ_SECONDS:-20}
if [[ $fuzz_seconds -gt 0 ]]; then
    fuzz/run.sh "$fuzz_seconds"
fi
soak_seconds=${VELLUMORA_SOAK_SECONDS:-60}
if [[ $soak_seconds -gt 0 ]]; then
    bench/soak-application.sh "$build_dir" "$soak_seconds" 1
fi
