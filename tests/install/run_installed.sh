#!/usr/bin/env bash
# Runs an installed (or unpacked) velora headless for 60 frames with nothing
# but its own tree: no content folder beside it, no VELORA_CONTENT, a fresh
# home. It must find its content at ../share/velora and end normally.
# The program is games/velora, as Debian places a game.
#   run_installed.sh PREFIX
set -euo pipefail
prefix=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
log=$home/log
set +e
env -u VELORA_CONTENT -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
  "$prefix/games/velora" --headless --offline --frames 60 --screenshot "$home/shot.png" >"$log" 2>&1
code=$?
set -e
cat "$log"
if [ "$code" -ne 0 ]; then echo "FAIL: the installed binary exited with $code"; exit 1; fi
if grep -q "resources will be missing" "$log"; then echo "FAIL: it did not find its content"; exit 1; fi
test -s "$home/shot.png" || { echo "FAIL: no screenshot"; exit 1; }
test -f "$home/.local/share/velora/store.sqlite3" || { echo "FAIL: no store in the XDG data folder"; exit 1; }
echo "ok: $prefix/games/velora ran from its own tree"
