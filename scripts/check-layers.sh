#!/usr/bin/env bash
# Fails when code in src/ includes a later layer. The layers, in order: Support,
# Models, Services, Store, then App and Views (App and Views may include each
# other). Each may include only itself and the layers before it. Both #include
# lines and Q_MOC_INCLUDE(...) count; a quoted path is looked up beside the file
# first, as the compiler does, then from src/.
#
# It also fails on a store part (a folder src/Store/<Subsystem>/ other than
# the shared rooms below) that includes another part's header (or
# StorePartHeaders.h, which holds them all) or calls a part accessor
# (`store.integrationsPart()`): a part reaches another subsystem only through
# the hub's ports (src/Store/Ports/) or a helper of the hub, beside it in
# src/Store/ or in a shared room. The few allowed exceptions are listed below,
# each with its reason.
#
# Usage: scripts/check-layers.sh [source root]   (default: the clone's src/)
set -euo pipefail
export LC_ALL=C

shown=${1:-src}
root=${1:-$(dirname "$0")/../src}
if ! root=$(cd "$root" 2>/dev/null && pwd); then
  echo "check-layers: no source folder ${1:-src}" >&2
  exit 2
fi

# Every file under the root (to resolve quoted includes beside a file), then
# every include line of the C++ sources, as "file:line:text".
files=$(cd "$root" && find . -type f | sed 's|^\./||')
includes=$(cd "$root" && find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \
             -o -name '*.cxx' -o -name '*.inl' -o -name '*.ipp' -o -name '*.h.in' -o -name '*.cpp.in' \) \
             -print0 | sort -z |
           xargs -0 -r grep -HnE '(^[[:space:]]*#[[:space:]]*include|Q_MOC_INCLUDE[[:space:]]*\()[[:space:]]*["<][^">]+[">]' |
           sed 's|^\./||' || true)
# The folders of src/Store/ that hold no part but the hub's helpers, which
# every part may use: its ports, the feed and its rounds, the error line's
# kinds and errors, the provider-facing clients, writers and connect rules.
shared="Ports Feed Errors Providers"
outsideShared=()
for room in $shared; do outsideShared+=(! -path "./Store/$room/*"); done
# Every call of a part accessor in the parts' own code.
calls=$(cd "$root" && find ./Store -mindepth 2 -type f "${outsideShared[@]}" \( -name '*.h' -o -name '*.cpp' \) \
          -print0 2>/dev/null | sort -z |
        xargs -0 -r grep -HnE '(\.|->)[[:space:]]*[a-z][A-Za-z0-9_]*Part[[:space:]]*\([[:space:]]*\)' |
        sed 's|^\./||' || true)

printf '%s\n' "$files" "--" "$includes" "--" "$calls" | awk -v root="${shown%/}" -v shared="$shared" '
function normalise(path,    n, parts, out, k, i) {
  n = split(path, parts, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (k > 0 && out[k] != "..") k--; else out[++k] = ".."; continue }
    out[++k] = parts[i]
  }
  path = ""
  for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
  return path
}
function layerOf(path) { sub(/\/.*/, "", path); return path }
# The part a file of src/Store/<Subsystem>/ belongs to, or "" for the hub, its
# helpers and the ports.
function partOf(path,    n, parts) {
  n = split(path, parts, "/")
  if (n < 3 || parts[1] != "Store" || (parts[2] in sharedRoom)) return ""
  return parts[2]
}
BEGIN {
  n = split(shared, rooms, " ")
  for (i = 1; i <= n; i++) sharedRoom[rooms[i]] = 1
  # Allowed exceptions to the part rule, as allowed["<file>|<header>"] or
  # allowed["<file>|<accessor>()"] = "<why it may>". None today.
  rank["Support"] = 0; rank["Models"] = 1; rank["Services"] = 2; rank["Store"] = 3
  rank["App"] = 4; rank["Views"] = 4
  order = "Support, Models, Services, Store, then App and Views"
  bad = 0; crossed = 0; section = 0
}
$0 == "--" && section < 2 { section++; next }
section == 0 { exists[$0] = 1; next }
$0 == "" { next }
{
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  text = substr(rest, length(line) + 2)
}
section == 2 {
  # A part accessor called from a part.
  sub(/\/\/.*/, "", text)
  while (match(text, /(\.|->)[ \t]*[a-z][A-Za-z0-9_]*Part[ \t]*\([ \t]*\)/)) {
    call = substr(text, RSTART, RLENGTH); text = substr(text, RSTART + RLENGTH)
    sub(/^(\.|->)[ \t]*/, "", call); sub(/[ \t]*\(.*/, "()", call)
    if ((file "|" call) in allowed) continue
    printf "%s/%s:%s: the %s part calls %s, a part accessor\n", root, file, line, partOf(file), call
    crossed++
  }
  next
}
{
  if (match(text, /Q_MOC_INCLUDE[ \t]*\(/)) text = substr(text, RSTART + RLENGTH)
  else sub(/^[ \t]*#[ \t]*include/, "", text)
  match(text, /["<][^">]+[">]/)
  spelled = substr(text, RSTART, RLENGTH)
  target = substr(spelled, 2, RLENGTH - 2)

  from = layerOf(file)
  if (!(from in rank) || file !~ /\//) {
    if (!(file in reported)) {
      printf "%s/%s: not in a layer (%s)\n", root, file, order
      reported[file] = 1; bad++
    }
    next
  }

  resolved = ""
  if (substr(spelled, 1, 1) == "\"") {
    dir = file; sub(/\/[^\/]*$/, "", dir)
    beside = normalise(dir "/" target)
    if ((beside in exists) || target ~ /^\.\.?\//) resolved = beside
  }
  if (resolved == "") resolved = normalise(target)
  to = layerOf(resolved)
  if (resolved ~ /^\.\./ || !(to in rank)) next

  if (rank[to] > rank[from]) {
    printf "%s/%s:%s: %s includes %s from %s, a later layer\n", root, file, line, from, spelled, to
    bad++
  }

  fromPart = partOf(file); toPart = partOf(resolved)
  if (fromPart == "" || ((file "|" resolved) in allowed)) next
  if (resolved == "Store/StorePartHeaders.h") {
    printf "%s/%s:%s: the %s part includes %s, every part'"'"'s header\n", root, file, line, fromPart, spelled
    crossed++
  } else if (toPart != "" && toPart != fromPart) {
    printf "%s/%s:%s: the %s part includes %s of the %s part\n", root, file, line, fromPart, spelled, toPart
    crossed++
  }
}
END {
  if (bad > 0)
    printf "Layer check failed (%d). Order: %s; each may include only itself and those before it.\n", bad, order
  if (crossed > 0)
    printf "Part check failed (%d). A store part (Store/<Subsystem>/) uses the hub and its ports (Store/Ports/), never another part.\n", crossed
  if (bad > 0 || crossed > 0) exit 1
}'
