#!/usr/bin/env bash
# Installs what is missing, builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-tests/, runs every test through CTest, then gives each fuzz
# target a short run on its corpus (fuzz/run.sh, in build-fuzz/) and soaks the sanitized
# application for a minute (bench/soak-application.sh).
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

# A smoke run of every fuzz target: new findings on a fixed seed, within CI's time.
fuzz/run.sh "${VELLUMORA_FUZZ_SECONDS:-20}"

# A minute of the seeded random user against the sanitized application: its checks and
# AddressSanitizer's together.
bench/soak-application.sh "$build_dir" "${VELLUMORA_SOAK_SECONDS:-60}"
