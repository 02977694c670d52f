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
icons="$prefix/share/icons/hicolor"
for size in 48 128 256; do
  file "$icons/${size}x${size}/apps/net.velorafans.Velora.png" | grep -q "${size} x ${size}" ||
    { echo "FAIL: the ${size} px icon is not ${size}x${size}"; exit 1; }
done
grep -q '<svg' "$icons/scalable/apps/net.velorafans.Velora.svg" || { echo "FAIL: the SVG icon is not SVG"; exit 1; }
# The man page: the flags with their values named as a person would, the
# script commands, and the sections a reader looks for.
man=$(gzip -dc "$prefix/share/man/man6/velora.6.gz")
for wanted in '^\.SH SCRIPTS' '^\.SH EXIT STATUS' '^\.SH ENVIRONMENT' '^\.SH FILES' '^\.SH SEE ALSO' \
  '^\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR$' '^\\fB\\-\\-frames\\fR \\fIN\\fR$' \
  '^\.B VELORA_CONTENT' '^\.B SPDLOG_LEVEL' '^\.B XDG_DATA_HOME' '^\.TH VELORA 6 "[0-9]{4}-[0-9]{2}-[0-9]{2}"'; do
  grep -Eq -- "$wanted" <<<"$man" || {
    echo "FAIL: the man page lacks $wanted (installed: ${#man} characters, sections: $(grep -c '^\.SH' <<<"$man");" \
      "built: $(gzip -dc "$build/desktop/velora.6.gz" | wc -c) bytes)"
    exit 1
  }
done
options=$(echo "$man" | sed -n '/^\.SH OPTIONS/,/^\.SH SCRIPTS/p')
if grep -Ewq 'TEXT|UINT|INT' <<<"$options"; then
  echo "FAIL: the man page shows the option parser's types:"; grep -Ew 'TEXT|UINT|INT' <<<"$options"; exit 1
fi
"$here/run_installed.sh" "$prefix"
