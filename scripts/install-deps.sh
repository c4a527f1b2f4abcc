#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building, running and testing Vellumora need,
# skipping those already installed. Uses sudo when not run as root. Run as root, it also creates
# the unprivileged user that the Wayland tests run their compositor as. With --packaging it also
# installs what building and checking the Debian package needs (scripts/package.sh).
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    # libraries
    qt6-base-dev libsqlite3-dev libx11-dev libxi-dev
    # the Wayland primary selection on the toolkit's own connection: its platform interface, and
    # the protocol's client code made at build time
    qt6-base-private-dev libwayland-dev wayland-protocols
    # the interface's translations: Qt's translation tools, and the toolkit's own German texts
    qt6-l10n-tools qt6-translations-l10n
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
    # Wayland tests: a headless compositor, key presses, the clipboard, Qt's Wayland platform,
    # and a fake desktop portal on a private session bus
    sway wtype wl-clipboard qt6-wayland dbus python3-dbusmock
    # Wayland tests on real desktops: KWin with its kglobalaccel, the desktop portal and its KDE
    # backend (a Qt 5 Wayland client), the protocol description of KWin's fake input; and GNOME
    # Shell, which runs headless
    kwin-wayland xdg-desktop-portal xdg-desktop-portal-kde qtwayland5 plasma-wayland-protocols
    gnome-shell
    # useradd, for that compositor's user
    passwd
    # checking the manual page and the software centre's description
    mandoc appstream
    # the fuzz targets: clang and its libFuzzer runtime
    clang libclang-rt-dev
)

if [[ ${1:-} == --packaging ]]; then
    packages+=(debhelper dpkg-dev lintian)
elif (($# > 0)); then
    echo "usage: $0 [--packaging]" >&2
    exit 2
fi

# sway refuses to run as root, so under root (CI) the Wayland tests run the compositor and its
# clients as this unprivileged user (tests/wayland/HeadlessSway.h names it too).
wayland_test_user=vellumora-test

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

if ((EUID == 0)) && ! id -u "$wayland_test_user" >/dev/null 2>&1; then
    echo "Creating the user $wayland_test_user for the Wayland tests"
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        "$wayland_test_user"
fi
