#include "Store/StoreParts.h"

#include "Store/AppStore.h"
#include "Store/Avatars/AvatarPeople.h"
#include "Store/Providers/BrokerPoller.h"
#include "Store/Providers/BrokerRemovals.h"
#include "Store/Providers/LinearClient.h"
#include "Store/StorePartHeaders.h"

// Defined here and not in the header because the unique_ptr members need the complete port types
// to destroy them, and the header only forward-declares those.
StoreParts::StoreParts() = default;
StoreParts::~StoreParts() = default;

namespace {

// An entry that is already set wins, so a setup can replace a single port and keep the others. The
// assignment converts the part to its port base, so a part that does not implement the port fails
// to compile.
template <class Port, class Part>
void fill(Port*& entry, Part* part) {
    if (!entry) entry = part;
}

}  // namespace

void StoreParts::make(AppStore& store, StorePorts& ports) {
    dockBadge = new DockBadge(&store);
    {
        // Read from its files now; it looks nothing up until a view asks.
        AvatarStore::Services services = AvatarStore::programServices();
        services.clock = &store.clock();
        avatars = new AvatarStore(std::move(services), &store);
    }
    // AvatarPeople is built on the avatars pointer, so this has to follow the creation of the
    // avatar store.
    if (!ports.people) {
        ownPeople = std::make_unique<AvatarPeople>(avatars);
        ports.people = ownPeople.get();
    }
    notices = new Notices(store);
    fill(ports.noticeBoard, notices);
    events = new CalendarEvents(store);
    fill(ports.overlays, events);
    fill(ports.eventChanges, events);
    fill(ports.eventResponses, events);
    navigation = new CalendarNavigation(store);
    fill(ports.dateNavigation, navigation);
    selection = new Selection(store);
    fill(ports.reveal, selection);
    fill(ports.eventSelection, selection);
    taskStore = new TaskStore(store);
    fill(ports.taskLists, taskStore);
    fill(ports.freeSlots, taskStore);
    fill(ports.taskBlocks, taskStore);
    // These entries wait until the task store exists, although events and selection were made
    // earlier; code that runs in its constructor must not count on them.
    fill(ports.taskCalendar, events);
    fill(ports.taskSelection, selection);
    fill(ports.events, events);
    fill(ports.runningLate, events);
    fill(ports.assistantCalendar, events);
    fill(ports.assistantTasks, taskStore);
    connections = new Connections(store);
    fill(ports.calendarConnects, connections);
    fill(ports.reconnects, connections);
    fill(ports.providerStatus, connections);
    integrations = new Integrations(store);
    fill(ports.integrations, integrations);
    fill(ports.legacyLinear, integrations);
    fill(ports.firefliesStatus, integrations);
    notifier = new Notifier(store);
    fill(ports.notifier, notifier);
    fill(ports.notifications, notifier);
    fill(ports.reauthNotifications, notifier);
    fill(ports.notificationControl, notifier);
    fill(ports.digestNotifications, notifier);
    digests = new DailyDigests(store);
    // The schedule's three entries come together: a setup that gives one of them runs its own schedule.
    if (!ports.digests && !ports.digestClock && !ports.digestSchedule) {
        ports.digests = digests;
        ports.digestClock = digests;
        ports.digestSchedule = digests;
    }
    assistant = new AssistantStore(store);
    fill(ports.assistant, assistant);
    fill(ports.assistantRefresh, assistant);
    // Some entries point at objects inside the assistant, reached through chat(), reads() and
    // edits(), so the assistant must be constructed first.
    fill(ports.assistantTurns, assistant->chat());
    fill(ports.assistantTriage, assistant);
    fill(ports.assistantCardReads, assistant->reads());
    fill(ports.slackSendTimes, assistant->edits());
    fill(ports.composerFocus, assistant->chat());
    fill(ports.meetingPlanner, assistant);
    if (!ports.providers) {
        ownProviderRemovals = std::make_unique<BrokerRemovals>();
        ports.providers = ownProviderRemovals.get();
    }
    if (!ports.linearIssues) {
        // The writer gets a function instead of a list, so each call reads the store's connections
        // as they are at that moment.
        ownLinearIssues = std::make_unique<LinearIssueWriter>([&store] { return store.linearConnections(); });
        ports.linearIssues = ownLinearIssues.get();
    }
    if (!ports.providerPoller) {
        ownProviderPoller = std::make_unique<BrokerPoller>();
        ports.providerPoller = ownProviderPoller.get();
    }
}
