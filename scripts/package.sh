#!/usr/bin/env bash
# Builds the Debian package of Vellumora from this checkout (its committed and its new, not
# ignored files) and leaves it in dist/, or in the folder given. Installs what it needs first.
# The build runs in a temporary copy, so that neither the checkout nor its parent folder
# collects build output. Prints the package's path last.
set -euo pipefail
output=$(realpath -m "${1:-$(dirname "$0")/../dist}")
cd "$(dirname "$0")/.."
source_dir=$PWD

scripts/install-deps.sh --packaging

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/vellumora"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read --files-from=- -cf - | tar -xf - -C "$work/vellumora"

(
    cd "$work/vellumora"
    DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage --build=binary --no-sign
)

mkdir -p "$output"
rm -f "$output"/vellumora_*.deb
cp "$work"/vellumora_*.deb "$output"/
ls "$output"/vellumora_*.deb
