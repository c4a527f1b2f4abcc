#!/usr/bin/env bash
# Installs what is missing, builds Vellumora (release) in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=build
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel

application="$build_dir/app/vellumora"
if [[ -x "$application" ]]; then
    exec "$application"
fi
echo "Built everything in $build_dir/. The application itself does not exist yet;"
echo "run scripts/test.sh to run the tests."
