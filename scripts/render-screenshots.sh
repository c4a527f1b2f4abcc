#!/usr/bin/env bash
# Renders the lookup panel (idle, results, no match, unavailable; light and dark), the settings
# window and the word list window (light and dark) on a private Xvfb server into docs/. Builds only what the pictures
# need, in $BUILD_DIR (build-screenshots/ unless set).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-screenshots}
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --parallel --target vellumora_panel_screenshots \
    vellumora_settings_screenshots vellumora_word_list_screenshots
"$build_dir/tests/ui/vellumora_panel_screenshots" docs
"$build_dir/tests/ui/vellumora_settings_screenshots" docs
"$build_dir/tests/ui/vellumora_word_list_screenshots" docs
echo "Rendered the panel, the settings window and the word list window into docs/."
