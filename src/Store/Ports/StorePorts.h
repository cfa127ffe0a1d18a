#pragma once

// Everything the store calls in the subsystems built around it, handed to it
// once at construction (AppStore::Setup::ports). Each entry is one narrow
// interface of this folder; while an entry is empty the store skips its step.
//
// Who owns what: a port given from outside the store (an object of the
// application, a test's recorder) belongs to whoever owns the store, and must
// be destroyed after the store. A part that the store builds itself
// (src/Store/<Subsystem>/) fills the entries it implements when the setup left
// them empty, and dies with the store.
//
// Subsystems that only need to hear of a change connect to the store's change
// signals instead (connectingChanged, settingsChanged, slackWatchesDue …); a
// port is kept where the store needs a value back, work done in place while it
// publishes, an awaited step inside a round, or a fixed order of side effects.

#include <QCoroTask>

#include <functional>

class QUrl;

namespace ports {
class Assistant;
class AssistantRefresh;
class DigestClock;
class DigestSchedule;
class Digests;
class EventOperations;
class Integrations;
class LegacyLinearKey;
class Navigation;
class NotificationCenter;
class Notifications;
class PendingOverlays;
class ProviderRemovals;
class Reconnects;
class TaskBlocks;
struct NotificationActions;
}  // namespace ports

struct StorePorts {
    // ---- reached by the fields' hooks --------------------------------------------------
    ports::EventOperations* events = nullptr;
    ports::TaskBlocks* taskBlocks = nullptr;
    ports::Notifications* notifications = nullptr;
    ports::Digests* digests = nullptr;

    // ---- reached by refresh rounds, stream work and the wake cycle ----------------------
    ports::Integrations* integrations = nullptr;
    ports::ProviderRemovals* providers = nullptr;
    ports::AssistantRefresh* assistantRefresh = nullptr;
    ports::DigestClock* digestClock = nullptr;
    ports::PendingOverlays* overlays = nullptr;

    // ---- reached by launch, sign-in, sign-out and the notifications' buttons --------------
    ports::Assistant* assistant = nullptr;
    ports::NotificationCenter* notificationCenter = nullptr;
    ports::Navigation* navigation = nullptr;
    ports::Reconnects* reconnects = nullptr;
    ports::LegacyLinearKey* legacyLinear = nullptr;
    ports::DigestSchedule* digestSchedule = nullptr;

    // Reads the user's profile from the server into the stored session; failures
    // are dropped. Empty: the store's account client does it.
    std::function<QCoro::Task<>()> refreshProfile{};
    // Hands a meeting link to the desktop; only web links are ever passed on.
    // Empty: the desktop's default handler.
    std::function<bool(const QUrl&)> openLink{};
};
