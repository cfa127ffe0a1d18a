#!/usr/bin/env bash
# Installs the desktop component of a build into a scratch prefix and checks
# what a desktop reads there: the launcher entry, the AppStream record and the
# icons the entry names.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" --component desktop >/dev/null
share=$prefix/share
desktop-file-validate "$share/applications/app.plenwick.Plenwick.desktop"
appstreamcli validate --no-net "$share/metainfo/app.plenwick.Plenwick.metainfo.xml" >/dev/null
icon=$(sed -n 's/^Icon=//p' "$share/applications/app.plenwick.Plenwick.desktop")
for size in 16 22 24 32 48 64 128 256 512; do
  file=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -s "$file" ] || { echo "missing icon: $file" >&2; exit 1; }
done
grep -q '^Exec=plenwick %u$' "$share/applications/app.plenwick.Plenwick.desktop" ||
  { echo "the entry does not start the installed program" >&2; exit 1; }
echo "desktop files install and validate"
