#!/usr/bin/env bash
# The packages as a distribution would take them: velora (the program, its
# Depends from dpkg-shlibdeps) and the architecture-independent velora-data
# it depends on. Unpacks both with dpkg -x into one throwaway root, checks
# their copyright files and runs the unpacked binary.
#   run_package.sh PACKAGES_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game=$(ls "$packages"/velora_*.deb)
data=$(ls "$packages"/velora-data_*.deb)
field() { dpkg-deb -f "$1" "$2"; }

depends=$(field "$game" Depends)
echo "velora Depends: $depends"
for wanted in libsdl2 libc6 libsqlite3 libcurl "velora-data (= $(field "$data" Version))" fonts-; do
  echo "$depends" | grep -qF -- "$wanted" || { echo "FAIL: velora's Depends lack $wanted"; exit 1; }
done
[ "$(field "$game" Recommends)" = xdg-utils ] || { echo "FAIL: velora does not recommend xdg-utils"; exit 1; }
[ "$(field "$data" Architecture)" = all ] || { echo "FAIL: velora-data is not Architecture: all"; exit 1; }
# Each package carries what its name says, and only that.
if dpkg-deb -c "$data" | grep -q ' \./usr/games/'; then echo "FAIL: velora-data holds the program"; exit 1; fi
if dpkg-deb -c "$game" | grep -q ' \./usr/share/velora/'; then echo "FAIL: velora holds the content"; exit 1; fi

dpkg -x "$game" "$work/root"
dpkg -x "$data" "$work/root"
# Debian's machine-readable copyright file, naming every library inside and both licences.
for package in velora velora-data; do
  copyright="$work/root/usr/share/doc/$package/copyright"
  [ -f "$copyright" ] || { echo "FAIL: $package has no usr/share/doc/$package/copyright"; exit 1; }
  head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    { echo "FAIL: the copyright file does not start with its Format line"; exit 1; }
  for paragraph in 'Files: \*' 'License: Expat' 'License: CC-BY-4.0'; do
    grep -qx "$paragraph" "$copyright" || { echo "FAIL: $package's copyright file has no '$paragraph'"; exit 1; }
  done
done
"$here/linked_libraries.sh" "$work/root/usr/games/velora" "$here/../../desktop/libraries.txt" \
  "$work/root/usr/share/doc/velora/copyright"
"$here/run_installed.sh" "$work/root/usr"
