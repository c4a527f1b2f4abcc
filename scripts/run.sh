#!/usr/bin/env bash
# Installs what is missing, builds Vellumora (release) in build/ and starts it. Only what
# running needs is built, the application and its dictionary; scripts/test.sh builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=build
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel --target vellumora vellumora_dictionary

exec "$build_dir/app/vellumora"
