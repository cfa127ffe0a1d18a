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
// signals instead (connectingChanged, settingsChanged, sessionChanged …); a
// port is kept where the store needs a value back, work done in place while it
// publishes, an awaited step inside a round, or a fixed order of side effects.
//
// The parts reach one another the same way: a part that needs another
// subsystem's operation calls the port the hub holds for it (store.ports()),
// never the other part itself.

#include <QCoroTask>

#include <functional>

class QUrl;

namespace ports {
class Assistant;
class AssistantCalendar;
class AssistantCardReads;
class AssistantTasks;
class AssistantTriage;
class AssistantTurns;
class AssistantRefresh;
class CalendarConnects;
class CalendarSignIns;
class ComposerFocus;
class DigestClock;
class DigestNotifications;
class CalendarWriters;
class DateNavigation;
class DigestSchedule;
class Digests;
class EventChanges;
class EventOperations;
class EventResponses;
class EventSelection;
class FirefliesStatus;
class FreeSlots;
class Integrations;
class LegacyLinearKey;
class LinearIssues;
class MeetingPlanner;
class NoticeBoard;
class NotificationControl;
class NotificationPosts;
class NotificationWithdrawals;
class PendingOverlays;
class PeopleDirectory;
class ProviderPoller;
class ProviderRemovals;
class ProviderStatus;
class ReauthNotifications;
class Reconnects;
class Reveal;
class RunningLate;
class SlackSendTimes;
class TaskBlocks;
class TaskCalendar;
class TaskLists;
class TaskSelection;
class WorkToolSignIns;
struct NotificationActions;
}  // namespace ports

struct StorePorts {
    // ---- reached by the fields' hooks --------------------------------------------------
    ports::EventOperations* events = nullptr;
    ports::TaskBlocks* taskBlocks = nullptr;
    ports::NotificationWithdrawals* notifications = nullptr;
    ports::Digests* digests = nullptr;

    // ---- reached by refresh rounds, stream work and the wake cycle ----------------------
    ports::Integrations* integrations = nullptr;
    ports::ProviderStatus* providerStatus = nullptr;
    ports::ProviderRemovals* providers = nullptr;
    ports::AssistantRefresh* assistantRefresh = nullptr;
    ports::DigestClock* digestClock = nullptr;
    ports::PendingOverlays* overlays = nullptr;

    // ---- reached by launch, sign-in, sign-out and the notifications' buttons --------------
    ports::Assistant* assistant = nullptr;
    ports::NotificationControl* notificationControl = nullptr;
    ports::Reveal* reveal = nullptr;
    ports::EventResponses* eventResponses = nullptr;
    ports::RunningLate* runningLate = nullptr;
    ports::Reconnects* reconnects = nullptr;
    ports::LegacyLinearKey* legacyLinear = nullptr;
    ports::DigestSchedule* digestSchedule = nullptr;

    // ---- reached by the parts: one subsystem's operations another one uses ------------------
    ports::DateNavigation* dateNavigation = nullptr;
    ports::TaskLists* taskLists = nullptr;
    ports::EventChanges* eventChanges = nullptr;
    ports::EventSelection* eventSelection = nullptr;
    ports::FreeSlots* freeSlots = nullptr;
    // The calendar writes and the server's re-read after them. Absent writers:
    // every calendar write fails with a clear error. Absent poller: the
    // provider broker's own.
    ports::CalendarWriters* calendarWriters = nullptr;
    ports::ProviderPoller* providerPoller = nullptr;
    ports::TaskCalendar* taskCalendar = nullptr;
    ports::TaskSelection* taskSelection = nullptr;
    ports::NoticeBoard* noticeBoard = nullptr;
    // The calendar and task operations the assistant's actions carry out.
    ports::AssistantCalendar* assistantCalendar = nullptr;
    ports::AssistantTasks* assistantTasks = nullptr;

    // ---- the subsystems the calendar and task operations hand work to -------------------------
    // Absent notifier: nothing is posted (the in-app notices still are).
    ports::NotificationPosts* notifier = nullptr;
    // Absent: the digests post nothing and queue no standby copy (their notices still come).
    ports::DigestNotifications* digestNotifications = nullptr;
    // Absent: completing a Linear task changes nothing at Linear (logged).
    ports::LinearIssues* linearIssues = nullptr;
    // Absent: follow-ups cannot be sent to the assistant.
    ports::AssistantTurns* assistantTurns = nullptr;
    // What the menu-bar panel's strip reads of the assistant. Absent: the strip shows no items.
    ports::AssistantTriage* assistantTriage = nullptr;
    // Absent: no avatar names or photos, no company directory.
    ports::PeopleDirectory* people = nullptr;

    // ---- reached by the views through the store's operations ------------------------------
    ports::CalendarConnects* calendarConnects = nullptr;
    // The reads of a triage card and the send times of Slack replies. Absent:
    // a read shows as loading, and a reply goes at the payload's own time.
    ports::AssistantCardReads* assistantCardReads = nullptr;
    ports::SlackSendTimes* slackSendTimes = nullptr;
    // Absent: the assistant's chat opens for the user without moving the keyboard focus.
    ports::ComposerFocus* composerFocus = nullptr;
    // Absent: the find-time card cannot plan ("Plenwick is off on the server.").
    ports::MeetingPlanner* meetingPlanner = nullptr;

    // ---- reached by the connect flows and the provider status ------------------------------
    // Absent: the shared sign-in objects and broker client.
    ports::CalendarSignIns* calendarSignIns = nullptr;
    // Absent: the shared Linear, Slack and GitHub sign-ins.
    ports::WorkToolSignIns* workToolSignIns = nullptr;
    // Absent: reconnect requests stay in the notices, without a system notification.
    ports::ReauthNotifications* reauthNotifications = nullptr;
    // Absent: the server's Fireflies records are not mirrored.
    ports::FirefliesStatus* firefliesStatus = nullptr;

    // Reads the user's profile from the server into the stored session; failures
    // are dropped. Empty: the store's account client does it.
    std::function<QCoro::Task<>()> refreshProfile{};
    // Hands a link to the desktop; only web links and the running-late mail are ever passed on.
    // Empty: the desktop's default handler.
    std::function<bool(const QUrl&)> openLink{};
};
