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

partsFailed() { echo "Part check failed ($1). A store part (Store/<Subsystem>/) uses the hub and its ports (Store/Ports/), never another part."; }

tree=$scratch/parts-allowed
put Store/AppStore.h '#include "Store/StoreParts.h"' 'Q_MOC_INCLUDE("Store/StorePartHeaders.h")'
put Store/StoreParts.cpp '#include "Store/StorePartHeaders.h"' '#include "Store/Tasks/TaskStore.h"' \
    'void make(AppStore& store) { store.tasksPart()->load(); }'
put Store/FlowFrame.h '#include "Store/AppStore.h"'
put Store/Providers/LinearClient.h '#include "Store/Tasks/TaskStore.h"' '#include "Store/Integrations/Integrations.h"'
put Store/Feed/PendingReply.cpp '#include "../Events/CalendarEvents.h"' 'void f(AppStore& s) { s.eventsPart(); }'
put Store/Assistant/Actions.cpp '#include "Store/Providers/LinearClient.h"' '#include "../Feed/PendingReply.h"' \
    '#include "Store/Errors/ExecutionError.h"'
put Store/Ports/Integrations.h '#include "Store/Tasks/TaskStore.h"' 'void f(AppStore* s) { s->tasksPart(); }'
put Store/Tasks/TaskStore.h '#include "Store/Ports/Integrations.h"'
put Store/Tasks/Blocks/Plan.h '#include "../TaskStore.h"'
put Store/Tasks/TaskStore.cpp '#include "TaskStore.h"' '#include "Store/Tasks/Blocks/Plan.h"' '#include "../FlowFrame.h"' \
    '#include "Store/AppStore.h"' '  m_store.ports().integrations->syncLinear();' '  // not m_store.notesPart()' \
    '  plan.startPart(step);'
put Views/Main/Grid.cpp '#include "Store/Tasks/TaskStore.h"' 'int n = store->tasksPart()->count();'
expect "a part keeps to the hub, its helpers and its ports" 0 ""

tree=$scratch/parts-crossed
put Store/Connections/Flows.cpp '#include "Flows.h"' '#include "Store/Integrations/Integrations.h"' \
    '#include "../Avatars/AvatarStore.h"' '  if (auto* i = m_store.integrationsPart()) i->show();'
put Store/Connections/Up.h '#include "App/Window.h"'
put Store/Integrations/Slack.cpp '#include "Store/StorePartHeaders.h"' '#  include <Store/Connections/FlowFrame.h>' \
    '  store->avatarsPart ( )->forget(a); m_store.noticesPart()->post();'
expect "a part that includes or calls another part" 1 "$tree/Store/Connections/Flows.cpp:2: the Connections part includes \"Store/Integrations/Integrations.h\" of the Integrations part
$tree/Store/Connections/Flows.cpp:3: the Connections part includes \"../Avatars/AvatarStore.h\" of the Avatars part
$tree/Store/Connections/Up.h:1: Store includes \"App/Window.h\" from App, a later layer
$tree/Store/Integrations/Slack.cpp:1: the Integrations part includes \"Store/StorePartHeaders.h\", every part's header
$tree/Store/Integrations/Slack.cpp:2: the Integrations part includes <Store/Connections/FlowFrame.h> of the Connections part
$tree/Store/Connections/Flows.cpp:4: the Connections part calls integrationsPart(), a part accessor
$tree/Store/Integrations/Slack.cpp:3: the Integrations part calls avatarsPart(), a part accessor
$tree/Store/Integrations/Slack.cpp:3: the Integrations part calls noticesPart(), a part accessor
Layer check failed (1). $order
$(partsFailed 7)"

tree=$scratch/missing
expect "no source folder" 2 "check-layers: no source folder $tree"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
