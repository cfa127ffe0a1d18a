#pragma once

// Every part's header (and the badge's): what the store's meta-object (Q_MOC_INCLUDE) and the
// parts' construction need to see of them.

#include "Services/Desktop/DockBadge.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Avatars/AvatarStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Digests/DailyDigests.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Integrations/Integrations.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Notices/Notices.h"
#include "Store/Notify/Notifier.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
