#!/usr/bin/env bash
# Builds the .deb from the finished build (CPack installs it into its own
# staging folder; nothing is compiled again), checks that its Depends came
# from dpkg-shlibdeps, unpacks it with dpkg -x into a throwaway folder, checks
# its copyright file and runs the unpacked binary.
#   run_package.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2 libc6 libsqlite3 libcurl; do
  echo "$depends" | grep -q "$lib" || { echo "FAIL: Depends lacks $lib (dpkg-shlibdeps did not run?)"; exit 1; }
done
dpkg -x "$deb" "$work/root"
# Debian's machine-readable copyright file, naming every library inside.
copyright="$work/root/usr/share/doc/velora/copyright"
[ -f "$copyright" ] || { echo "FAIL: the package has no usr/share/doc/velora/copyright"; exit 1; }
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "FAIL: the copyright file does not start with its Format line"; exit 1; }
grep -qx 'Files: \*' "$copyright" || { echo "FAIL: the copyright file has no 'Files: *' paragraph"; exit 1; }
"$here/linked_libraries.sh" "$work/root/usr/bin/velora" "$here/../../desktop/libraries.txt" "$copyright"
"$here/run_installed.sh" "$work/root/usr"
