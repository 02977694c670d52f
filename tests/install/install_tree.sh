#!/usr/bin/env bash
# Installs the build into a throwaway prefix and checks what landed: the
# program's files exactly (installed_files.txt), the content exactly as built,
# and that the installed binary runs from there.
#   install_tree.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

listed=$(cd "$prefix" && find . \( -type f -o -type l \) -not -path './share/velora/*' | sed 's|^\./||' | LC_ALL=C sort)
if ! diff -u "$here/installed_files.txt" <(echo "$listed"); then
  echo "FAIL: the installed files differ from tests/install/installed_files.txt"; exit 1
fi
content=$(cd "$build/content" && find . -type f -not -name .generated | LC_ALL=C sort)
installed=$(cd "$prefix/share/velora" && find . -type f | LC_ALL=C sort)
if ! diff -u <(echo "$content") <(echo "$installed") >/dev/null; then
  echo "FAIL: share/velora is not the generated content"; diff -u <(echo "$content") <(echo "$installed") | head -20; exit 1
fi
for size in 48 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/velora.png" | grep -q "${size} x ${size}" ||
    { echo "FAIL: the ${size} px icon is not ${size}x${size}"; exit 1; }
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/velora.svg" || { echo "FAIL: the SVG icon is not SVG"; exit 1; }
grep -q '^\.SH SCRIPTS' "$prefix/share/man/man6/velora.6" && grep -q 'data\\-dir' "$prefix/share/man/man6/velora.6" ||
  { echo "FAIL: the man page lacks the flags or the script commands"; exit 1; }
"$here/run_installed.sh" "$prefix"
