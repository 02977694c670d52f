#!/usr/bin/env bash
# Builds the .debs from the finished build into OUT_DIR (CPack installs into
# its own staging folder; nothing is compiled again), for the package tests
# that follow (a ctest fixture, so the packages are built once).
#   build_packages.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; echo "FAIL: cpack"; exit 1; }
mv "$out"/cpack/*.deb "$out/"
rm -rf "$out/cpack"
ls -l "$out"/*.deb
