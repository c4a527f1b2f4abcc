#!/usr/bin/env bash
# Checks a built Debian package of Vellumora: its files, its dependencies, lintian, the
# software centre's description and the launcher entry as installed, and the extracted program
# itself, which must find the extracted dictionary. Usage: check-package.sh PACKAGE.deb
set -euo pipefail

if (($# != 1)) || [[ ! -f $1 ]]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
package=$(realpath "$1")
failures=0

fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

contents=$(dpkg-deb --contents "$package" | awk '{print $6}' | sed 's|^\./|/|')

for wanted in \
    /usr/bin/vellumora \
    /usr/share/vellumora/Dictionary.sqlite3 \
    /usr/share/vellumora/Dictionary-LICENSE.txt \
    /usr/share/vellumora/Info.json \
    /usr/share/vellumora/translations/vellumora_de.qm \
    /usr/share/applications/org.vellumora.Vellumora.desktop \
    /usr/share/icons/hicolor/scalable/apps/org.vellumora.Vellumora.svg \
    /usr/share/metainfo/org.vellumora.Vellumora.metainfo.xml \
    /usr/share/man/man1/vellumora.1.gz \
    /usr/share/bash-completion/completions/vellumora \
    /usr/share/doc/vellumora/copyright \
    /usr/share/doc/vellumora/changelog.gz; do
    grep -qxF "$wanted" <<<"$contents" || fail "the package lacks $wanted"
done
# Everything lives under /usr; nothing of a build tree, a home folder or the test programs.
if unexpected=$(grep -vE '^/(usr/?.*)?$' <<<"$contents"); then
    fail "files outside /usr: $unexpected"
fi
if unexpected=$(grep -E '/(build|obj-|home|root|work|tmp)/|/tst_|/test_|/bench_' <<<"$contents"); then
    fail "files from a build or a home folder: $unexpected"
fi

# The libraries come from the binary's own links (dpkg-shlibdeps), the plugins by name.
depends=$(dpkg-deb --field "$package" Depends)
for wanted in libqt6gui6 libqt6widgets6 libsqlite3-0 libx11-6 libqt6svg6 qt6-wayland qt6-base-abi; do
    grep -q "\b$wanted\b" <<<"$depends" || fail "Depends lacks $wanted: $depends"
done

if ! lintian --fail-on error --tag-display-limit 0 "$package"; then
    fail "lintian reports errors"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$package" "$root"

appstreamcli validate --no-net "$root/usr/share/metainfo/org.vellumora.Vellumora.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
entry=$root/usr/share/applications/org.vellumora.Vellumora.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the launcher entry"
grep -qxF 'Exec=/usr/bin/vellumora' "$entry" || fail "the launcher entry does not run /usr/bin/vellumora"
mandoc -T lint -W warning "$root/usr/share/man/man1/vellumora.1.gz" ||
    fail "the manual page has mistakes"

# The extracted program finds the dictionary beside it, in ../share/vellumora.
program=$root/usr/bin/vellumora
version=$("$program" --version) || fail "--version failed"
expected=$(dpkg-deb --field "$package" Version)
grep -qF "$expected" <<<"$version" || fail "--version says '$version', the package is $expected"
if printed=$("$program" --print Haus); then
    grep -q '\bhouse\b' <<<"$printed" || fail "--print Haus printed no 'house': $printed"
else
    fail "--print Haus exited with $?"
fi

# A German locale gets the German interface; the printed entries stay as scripts read them.
help=$(LANGUAGE= LC_ALL=de_DE.UTF-8 "$program" --help) || fail "--help in German failed"
grep -q '^Aufruf: vellumora' <<<"$help" || fail "--help under a German locale is not German: $help"

# Without its dictionary the program says where it looked.
rm "$root/usr/share/vellumora/Dictionary.sqlite3"
status=0
missing=$("$program" --print Haus 2>&1) || status=$?
((status == 3)) || fail "--print without the dictionary exited with $status, not 3"
grep -qF "$root/usr/share/vellumora" <<<"$missing" ||
    fail "--print without the dictionary does not name share/vellumora: $missing"

if ((failures > 0)); then
    echo "$failures check(s) of $(basename "$package") failed" >&2
    exit 1
fi
echo "$(basename "$package"): every check passed"
