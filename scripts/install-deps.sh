#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building, running and testing Vellumora need,
# skipping those already installed. Uses sudo when not run as root.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    # libraries
    qt6-base-dev libsqlite3-dev libx11-dev libxi-dev
    # drawing the application's SVG icon in the status area
    libqt6svg6
    # the default dictionary's source data
    trans-de-en
    # desktop tests: a real X server, key presses, the clipboard
    xvfb xauth xdotool xclip x11-utils
    # desktop tests: changing the keyboard map under the running application
    x11-xserver-utils
    # checking the installed launcher entry
    desktop-file-utils
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
