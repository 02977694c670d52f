#!/usr/bin/env bash
# The content is reproducible: generated again, in another folder, at another
# time and with another number of workers, every file is byte for byte the
# one the build made (pictures, songs with their Ogg serials, texts, icons).
#   reproducible_content.sh BUILD_DIR CONTENTGEN
set -euo pipefail
build=$1
contentgen=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$contentgen" --out "$work/content" --icons "$work/icons" --threads 3 >"$work/log" 2>&1 ||
  { cat "$work/log"; echo "FAIL: contentgen"; exit 1; }
hashes() { (cd "$1" && find . -type f -not -name .generated -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
status=0
for tree in content icons; do
  if ! diff <(hashes "$build/$tree") <(hashes "$work/$tree") >"$work/diff"; then
    echo "FAIL: $tree differs from the build's:"; grep '^[<>]' "$work/diff" | head -20; status=1
  fi
done
[ "$status" -ne 0 ] || echo "ok: $(hashes "$work/content" | wc -l) content files and the icons are the same"
exit $status
