#!/usr/bin/env bash
# The package velora-server, unpacked with dpkg -x: it holds the program, its
# man page, the service, the default configuration (a conffile) and the
# served content; the program links no display or sound library; and run
# from the unpacked tree with the packaged configuration, it serves a page
# and the leaderboards (register, a signed submission, the top of the board).
#   server_package.sh PACKAGES_DIR
set -euo pipefail
packages=$1
work=$(mktemp -d)
server_pid=""
trap '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
deb=$(ls "$packages"/velora-server_*.deb)
dpkg -x "$deb" "$work/root"
root=$work/root

for file in usr/sbin/velora-server usr/share/man/man8/velora-server.8.gz \
  usr/lib/systemd/system/velora-server.service etc/velora-server/server.json \
  usr/share/velora-server/served/probe.html usr/share/velora-server/served/leaderboards/ceilings.json \
  usr/share/doc/velora-server/copyright usr/share/doc/velora-server/changelog.gz; do
  [ -f "$root/$file" ] || { echo "FAIL: the package lacks /$file"; exit 1; }
done
dpkg-deb --info "$deb" conffiles | grep -qx /etc/velora-server/server.json ||
  { echo "FAIL: /etc/velora-server/server.json is not a conffile"; exit 1; }
if dpkg-deb -c "$deb" | grep -qE ' \./usr/(games|share/velora)/'; then echo "FAIL: the server package holds the game"; exit 1; fi

libraries=$(ldd "$root/usr/sbin/velora-server")
if echo "$libraries" | grep -Ei 'libSDL|libX|libxcb|libwayland|libGL|libEGL|libpulse|libasound|libjack|libpipewire|libsndfile|libvorbis|libogg|libFLAC|libmpg123'; then
  echo "FAIL: velora-server links a display or sound library (above)"; exit 1
fi
echo "velora-server links $(echo "$libraries" | wc -l) libraries, none of a display or sound"

# The packaged configuration, its paths moved into the unpacked tree.
sed -e "s|\"/usr/share/velora-server/served\"|\"$root/usr/share/velora-server/served\"|" \
  -e "s|\"/var/lib/velora-server\"|\"$work/state\"|" "$root/etc/velora-server/server.json" >"$work/server.json"
mkdir -p "$work/state"
"$root/usr/sbin/velora-server" --config "$work/server.json" --port 0 >"$work/out" 2>"$work/err" &
server_pid=$!
base=""
for _ in $(seq 100); do
  base=$(sed -n 's|^serving .* at \(http://[^ ]*\)$|\1|p' "$work/out")
  [ -n "$base" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$base" ] || { cat "$work/out" "$work/err"; echo "FAIL: the unpacked server did not start"; exit 1; }
echo "serving at $base"

cmp <(curl -sf "$base/probe.html") "$root/usr/share/velora-server/served/probe.html" ||
  { echo "FAIL: /probe.html is not the packaged page"; exit 1; }
api=$base/leaderboards/v1
player=$(curl -sf -XPOST "$api/players" -d '{"name":"Mina"}') || { echo "FAIL: registering"; exit 1; }
id=$(echo "$player" | sed -n 's/.*"player":"\([0-9a-f]*\)".*/\1/p')
token=$(echo "$player" | sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p')
[ -n "$id" ] && [ -n "$token" ] || { echo "FAIL: the registration answered $player"; exit 1; }
body="{\"player\":\"$id\",\"board\":\"Leaderboard3\",\"score\":420}"
signature=$(printf '%s' "$body" | openssl dgst -sha256 -hmac "$token" | sed 's/.*= //')
submitted=$(curl -sf -XPOST "$api/boards/Leaderboard3/scores" -H "X-Velora-Signature: $signature" -d "$body") ||
  { echo "FAIL: submitting"; exit 1; }
echo "$submitted" | grep -q '"improved":true' || { echo "FAIL: the submission answered $submitted"; exit 1; }
top=$(curl -sf "$api/boards/Leaderboard3/top?n=10")
echo "$top" | grep -q "\"player\":\"$id\".*\"score\":420" || { echo "FAIL: the top of the board is $top"; exit 1; }
[ -f "$work/state/leaderboard-server.key" ] || { echo "FAIL: no key file in the state folder"; exit 1; }
echo "ok: the unpacked velora-server served /probe.html and the leaderboards"
