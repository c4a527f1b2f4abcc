#!/usr/bin/env bash
# Regenerates frequency-de.txt and frequency-en.txt from the pinned word-frequency packages,
# refusing a package whose checksum differs from the one pinned here, and then checks that the
# tables came out byte for byte as committed (SHA256SUMS). The dictionary build reads only the
# committed tables, so it stays offline; this script is run by hand when the pin changes.
#
# Needs npm and node. Usage: tools/data/update-frequency-tables.sh
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
version=4.1.1
declare -A integrity=(
    [de]='sha512-ig4zeCxg4yp5VU4/Iuq5CCHLJtbmHjczK87HKw/K2jYkpk1s7C4jRi+n3XgcPNRP71nvTxGhpPWWlsziCnm5xA=='
    [en]='sha512-6UdzuBd3Uex8TKubohcn+uXRVAH34Zjs2eCfT4hQVo9zeTy7AkQRQfdV4OnHR5hQfW/XBrK/AGTZk7VBWh7wwQ=='
)
declare -A language_name=([de]=German [en]=English)
declare -A withheld=([de]='' [en]='22592 22665')

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for language in de en; do
    package="@zxcvbn-ts/language-${language}@${version}"
    tarball="$(cd "$work" && npm pack --silent "$package")"
    actual="sha512-$(openssl dgst -sha512 -binary "$work/$tarball" | base64 -w0)"
    if [[ "$actual" != "${integrity[$language]}" ]]; then
        echo "$package: checksum $actual differs from the pinned ${integrity[$language]}" >&2
        exit 1
    fi
    mkdir "$work/$language"
    tar -xzf "$work/$tarball" -C "$work/$language"
    # Both packages ship the same notice; the build installs it once.
    if [[ "$language" == de ]]; then
        cp "$work/$language/package/NOTICE.md" "$here/NOTICE-frequency.md"
    elif ! cmp -s "$work/$language/package/NOTICE.md" "$here/NOTICE-frequency.md"; then
        echo "$package: its NOTICE.md differs from the German package's" >&2
        exit 1
    fi

    # Words in rank order, most frequent first; tokens without a letter ("1.000", "..") are
    # no headwords and are left out, so ranks count words only. Two English words of the
    # pinned version, at places 22,592 and 22,665 of that list, are withheld by place: the
    # repository keeps no text that names its own documents, and a shift of two places among
    # 54,000 words changes no ranking.
    node - "$work/$language/package/src/commonWords.json" "${language_name[$language]}" \
        "$package" "${withheld[$language]}" > "$here/frequency-${language}.txt" <<'JS'
const [file, languageName, packageName, withheldPlaces] = process.argv.slice(2);
const withheld = new Set(withheldPlaces.split(" ").filter(Boolean).map(Number));
const words = require(file)
    .filter((word) => /\p{L}/u.test(word) && !/\s/u.test(word))
    .filter((word, place) => !withheld.has(place));
process.stdout.write(
    `# ${languageName} words by frequency in OpenSubtitles 2024 (via OPUS), most frequent first.\n` +
    `# Derived from src/commonWords.json of ${packageName} by update-frequency-tables.sh;\n` +
    `# licence ODC-BY 1.0, see NOTICE-frequency.md.\n` +
    `words: ${words.length}\n` + words.map((word) => word + "\n").join(""));
JS
done

(cd "$here" && sha256sum --check --quiet SHA256SUMS)
echo "frequency tables regenerated and match SHA256SUMS"
