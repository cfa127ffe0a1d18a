#pragma once

// The store's parts, held together so the hub carries one member for all of
// them. Each part is a QObject under src/Store/<Subsystem>/ that make() creates
// with the store as its parent; the hub shows it to QML as a constant property
// and to C++ through a plain accessor, and that pair is all a new part adds to
// AppStore.h. The part's own header goes into StorePartHeaders.h.

#include <memory>

class AppStore;
class AssistantStore;
class AvatarStore;
class CalendarEvents;
class CalendarNavigation;
class Connections;
class Integrations;
class DockBadge;
class Notices;
class Notifier;
class DailyDigests;
class Selection;
class TaskStore;
struct StorePorts;

namespace ports {
class LinearIssues;
class PeopleDirectory;
class ProviderPoller;
class ProviderRemovals;
}  // namespace ports

struct StoreParts {
    // The in-app notices: posting, reading, removing and restoring them.
    Notices* notices = nullptr;
    // The calendar's read side: visible events, days, palettes, titles, the
    // menu-bar countdown and the pending local changes laid over the feed.
    CalendarEvents* events = nullptr;
    // The selected day, the grids' days and scrolling, the calendar mode.
    CalendarNavigation* navigation = nullptr;
    // What is selected and open: events, tasks, panels, the list on show, drags.
    Selection* selection = nullptr;
    // Task operations and the task lists.
    TaskStore* taskStore = nullptr;
    // The Linear, GitHub and Fireflies syncs and connection operations.
    Integrations* integrations = nullptr;
    // Calendar accounts and the grants behind every connection: the connect task,
    // the connect and reconnect flows, reconnect needs and the server's status.
    Connections* connections = nullptr;
    // Guests' photos and names from the People data of the Google accounts;
    // view models ask `resolve(email, account)` and re-read when its `version` moves.
    AvatarStore* avatars = nullptr;
    // The desktop's notifications: posting, replacing and closing them, their
    // buttons, and the digests' standby copies waiting for their time.
    Notifier* notifier = nullptr;
    // The morning brief and end-of-day summary: when each goes out, and its text.
    DailyDigests* digests = nullptr;
    // The assistant's day from the server: brief, needs-you items, actions and
    // chat, the chat turns, and the actions carried out on this machine.
    AssistantStore* assistant = nullptr;
    // Not a part, but shown the same way: the number of invitations awaiting a
    // reply, on the launcher entry and the tray.
    DockBadge* dockBadge = nullptr;

    // The ports the store fills itself when the setup gave none.
    std::unique_ptr<ports::ProviderRemovals> ownProviderRemovals;
    std::unique_ptr<ports::ProviderPoller> ownProviderPoller;
    std::unique_ptr<ports::LinearIssues> ownLinearIssues;
    std::unique_ptr<ports::PeopleDirectory> ownPeople;

    // Creates every part, in order, each seeing the ones made before it. A part
    // that implements a port fills that entry of `ports` when the setup left it
    // empty, so the hub calls its own part.
    void make(AppStore& store, StorePorts& ports);

    StoreParts();
    StoreParts(const StoreParts&) = delete;
    StoreParts& operator=(const StoreParts&) = delete;
    ~StoreParts();
};
