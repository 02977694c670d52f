#!/usr/bin/env bash
# The packaged service: systemd-analyze verify finds nothing to say about it,
# and it keeps the protections the server runs under (its own user, a state
# folder, a read-only system, no new privileges).
#   server_unit.sh PACKAGES_DIR
# Exits 77 (ctest's skip) when systemd-analyze is not installed.
set -euo pipefail
packages=$1
command -v systemd-analyze >/dev/null ||
  { echo "SKIP: systemd-analyze is not installed (Debian package systemd), so the unit cannot be verified"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg -x "$(ls "$packages"/velora-server_*.deb)" "$work/root"
unit=$work/root/usr/lib/systemd/system/velora-server.service
for wanted in '^DynamicUser=yes$' '^User=velora-server$' '^StateDirectory=velora-server$' '^ProtectSystem=strict$' \
  '^NoNewPrivileges=yes$' '^ExecStart=/usr/sbin/velora-server --config /etc/velora-server/server.json$'; do
  grep -Eq "$wanted" "$unit" || { echo "FAIL: the unit lacks $wanted"; exit 1; }
done
# The same unit, pointing at the unpacked program: verify checks that it exists.
sed "s|/usr/sbin/velora-server|$work/root/usr/sbin/velora-server|" "$unit" >"$work/velora-server.service"
said=$(systemd-analyze verify --man=no "$work/velora-server.service" 2>&1) || { echo "$said"; echo "FAIL: systemd-analyze verify"; exit 1; }
[ -z "$said" ] || { echo "$said"; echo "FAIL: systemd-analyze verify has remarks on the unit"; exit 1; }
echo "ok: systemd-analyze verify accepts velora-server.service"
