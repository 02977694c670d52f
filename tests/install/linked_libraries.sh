#!/usr/bin/env bash
# The libraries table (desktop/libraries.txt) against the binary: every
# library it links (readelf -d, NEEDED) has a row, every row of a linked
# library is still linked, and each row reads "name — licence" on the About
# card and, when a package's copyright file is given, in that file too. The
# card also names the program's licence and the content's.
#   linked_libraries.sh BINARY TABLE [COPYRIGHT]
set -euo pipefail
binary=$1
table=$2
copyright=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# libSDL2_ttf-2.0.so.0 -> libSDL2_ttf; the C and C++ runtime come with the toolchain,
# and so do the sanitizer runtimes of a sanitizer build, which no package ships.
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
  grep -Ev '^(libc|libm|libstdc\+\+|libgcc_s|libpthread|libdl|librt|libasan|libubsan|ld-linux.*)\.so' |
  sed -E 's/\.so.*//; s/-[0-9.]+$//' | sort -u)
[ -n "$needed" ] || { echo "FAIL: readelf found no libraries in $binary"; exit 1; }

printf 'frames 10\ntap ClickAbout\nframes 2\ntext _AboutVersion\ntext _AboutText\nquit\n' >"$work/about.vscript"
"$binary" --headless --scene Settings --mute --offline --data-dir "$work/data" --script "$work/about.vscript" \
  >"$work/about.txt" 2>"$work/log.txt" || { cat "$work/log.txt"; echo "FAIL: the About card did not open"; exit 1; }

status=0
# The program's and the content's own licences head the card.
for line in "Version .* — MIT" "Content from seed .* — CC BY 4.0"; do
  grep -q -- "$line" "$work/about.txt" || { echo "FAIL: the About card lacks \"$line\""; status=1; }
done
rows=$(grep -v '^#' "$table" | grep -v '^[[:space:]]*$')
listed=$(echo "$rows" | cut -d'|' -f1 | tr ',' '\n' | tr -d ' ' | grep -vx -- '-' | sort -u)
for lib in $(comm -23 <(echo "$needed") <(echo "$listed")); do
  echo "FAIL: the binary links $lib, which desktop/libraries.txt does not name"; status=1
done
for lib in $(comm -13 <(echo "$needed") <(echo "$listed")); do
  echo "FAIL: desktop/libraries.txt names $lib, which the binary no longer links"; status=1
done
while IFS='|' read -r _ name licence; do
  line="$(echo "$name" | xargs) — $(echo "$licence" | xargs)"
  grep -qF -- "$line" "$work/about.txt" || { echo "FAIL: the About card lacks \"$line\""; status=1; }
  if [ -n "$copyright" ]; then
    grep -qF -- "$line" "$copyright" || { echo "FAIL: $copyright lacks \"$line\""; status=1; }
  fi
done <<<"$rows"
exit $status
