#!/usr/bin/env bash
# Builds the Debian package from the checkout into a temporary folder and checks it. Skips
# (status 77) where the packaging tools are not installed: scripts/test.sh installs them.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in dpkg-buildpackage dh lintian appstreamcli desktop-file-validate mandoc; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed (scripts/install-deps.sh --packaging installs it)"
        exit 77
    fi
done

output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
package=$(scripts/package.sh "$output" | tail -n 1)
tests/package/check-package.sh "$package"
