#!/usr/bin/env bash
# The menu entries and the AppStream data pass the desktop's own validators,
# and the newest release in the AppStream data is the version being built.
#   validate.sh PACKAGING_FOLDER VERSION
set -uo pipefail
folder="$1" version="$2"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (desktop-file-utils, appstream)"; exit 77; }
done
status=0
for f in "$folder"/*.desktop; do
  out="$(desktop-file-validate "$f" 2>&1)" || status=1
  # It reports hints and warnings with a zero status: none are accepted either.
  [ -z "$out" ] || { echo "$out"; status=1; }
done
for f in "$folder"/*.metainfo.xml; do
  appstreamcli validate --no-net --pedantic "$f" || status=1
  newest="$(grep -o '<release version="[^"]*"' "$f" | head -1 | cut -d'"' -f2)"
  [ "$newest" = "$version" ] || { echo "$f: newest release $newest, the project is $version"; status=1; }
done
exit $status
