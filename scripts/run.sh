#!/usr/bin/env bash
# Installs what is missing, builds Vellumora (release) in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=build
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel

exec "$build_dir/app/vellumora"
