#!/usr/bin/env bash
# Debian's package checker on every .deb, at its strictest: no error and no
# warning may remain (its informational notes are printed, not failed).
#   lintian.sh PACKAGES_DIR
# Exits 77 (ctest's skip) when lintian is not installed.
set -euo pipefail
packages=$1
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed (scripts/bootstrap --test installs it)"; exit 77; }
lintian --version
set +e
lintian -EvIL +pedantic --fail-on error,warning "$packages"/*.deb 2>&1 | grep -v 'running with root privileges'
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || { echo "FAIL: lintian found errors or warnings"; exit 1; }
