#!/usr/bin/env bash
# The metainfo through both AppStream validators, as software centres and
# distributions run them. --no-net: nothing here may reach the network, and
# the metainfo names no file to fetch.
#   validate_metainfo.sh METAINFO
# Exits 77 (ctest's skip) when a validator is not installed.
set -euo pipefail
metainfo=$1
for tool in appstreamcli appstream-util; do
  command -v $tool >/dev/null ||
    { echo "SKIP: $tool is not installed (scripts/bootstrap --test installs appstream and appstream-util)"; exit 77; }
done
appstreamcli validate --pedantic --no-net "$metainfo"
appstream-util validate-relax --nonet "$metainfo"
