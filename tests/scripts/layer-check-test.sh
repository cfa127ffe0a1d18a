#!/usr/bin/env bash
# Runs the layer check on small source trees and compares what it reports.
# Usage: layer-check-test.sh path/to/check-layers.sh
set -uo pipefail
check=${1:?usage: $0 check-layers.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# put FILE LINE...: writes a source file under the current tree.
put() { local file=$1; shift; mkdir -p "$tree/$(dirname "$file")"; printf '%s\n' "$@" > "$tree/$file"; }

# expect NAME STATUS EXPECTED-OUTPUT: runs the check on the current tree.
expect() {
  local name=$1 status=$2 wanted=$3 got rc
  got=$("$check" "$tree" 2>&1); rc=$?
  if [ "$rc" != "$status" ] || [ "$got" != "$wanted" ]; then
    printf 'FAIL %s: exit %s (wanted %s)\n--- got\n%s\n--- wanted\n%s\n' "$name" "$rc" "$status" "$got" "$wanted"
    failures=$((failures + 1))
  else
    echo "PASS $name"
  fi
}

order="Order: Support, Models, Services, Store, then App and Views; each may include only itself and those before it."

tree=$scratch/allowed
put Support/Clock.cpp '#include "Support/Clock.h"' '#include <QString>'
put Models/Task.cpp '#include "Models/Task.h"' '#include "Support/Clock.h"'
put Services/Api.h '#include "Models/Task.h"' '#include "Support/Clock.h"' '#include <QtCore/QUrl>'
put Store/Hub.h '#include "Services/Api.h"' 'Q_MOC_INCLUDE("Store/Events/Part.h")'
put Store/Events/Part.cpp '#include "Part.h"' '#include "../Hub.h"' '#include "Store/Hub.h"'
put App/Window.cpp '#include "Store/Hub.h"' '#include "Views/Main/Grid.h"'
put Views/Main/Grid.cpp '#include "App/Window.h"' '#include "Store/Events/Part.h"'
put Models/Generated.cpp '#include "Stored/Things.h"' '#include "moc_Generated.cpp"'
put Resources/Info.json.in '{ "key": "#include \"Store/Hub.h\"" }'
expect "every include points down or sideways" 0 ""

tree=$scratch/upward
put Support/DevIcon.cpp '#include "Support/DevIcon.h"' '' '#include "Services/Api.h"'
put Models/Task.h '  #  include <Store/Hub.h>'
put Services/Feed.cpp '// #include "Store/Hub.h" is not needed' '#include "../Store/Order.h"'
put Services/Api.h 'class Api { Q_MOC_INCLUDE("App/Window.h") };'
put Store/Order.h '#include "Views/Main/Grid.h"'
put Store/Events/Part.h '#include "../../App/Window.h"'
expect "includes of a later layer, however spelled" 1 "$tree/Models/Task.h:1: Models includes <Store/Hub.h> from Store, a later layer
$tree/Services/Api.h:1: Services includes \"App/Window.h\" from App, a later layer
$tree/Services/Feed.cpp:2: Services includes \"../Store/Order.h\" from Store, a later layer
$tree/Store/Events/Part.h:1: Store includes \"../../App/Window.h\" from App, a later layer
$tree/Store/Order.h:1: Store includes \"Views/Main/Grid.h\" from Views, a later layer
$tree/Support/DevIcon.cpp:3: Support includes \"Services/Api.h\" from Services, a later layer
Layer check failed (6). $order"

tree=$scratch/beside
# A quoted name found beside the file is that folder's own, whatever its name.
put Support/Store/Hub.h '// not the store'
put Support/Clock.cpp '#include "Store/Hub.h"'
expect "a quoted path beside the file wins" 0 ""

tree=$scratch/unplaced
put Main.cpp '#include "Support/Clock.h"'
put Extras/Tool.cpp '#include "Support/Clock.h"'
expect "code outside every layer" 1 "$tree/Extras/Tool.cpp: not in a layer (Support, Models, Services, Store, then App and Views)
$tree/Main.cpp: not in a layer (Support, Models, Services, Store, then App and Views)
Layer check failed (2). $order"

tree=$scratch/missing
expect "no source folder" 2 "check-layers: no source folder $tree"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
