// What the store does when the outside world speaks: the buttons of its system
// notifications, a meeting to join, and a profile read again.

#include "Store/AppStore.h"

#include "Models/URLHelpers.h"
#include "Store/Notices/Notices.h"
#include "Store/Ports/EventResponses.h"
#include "Store/Ports/Navigation.h"
#include "Store/Ports/NotificationCenter.h"
#include "Store/Ports/Reconnects.h"
#include "Store/Ports/RunningLate.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Support/SafeLinks.h"

using namespace Qt::StringLiterals;

// ---- joining a meeting ------------------------------------------------------------------------

void AppStore::join(const CalendarEvent& event) {
    if (!event.meetingURL) return;
    openLink(addingAuthUser(event.meetingURL->url(), event.accountEmail));
}

bool AppStore::openLink(const QUrl& url) {
    // Links in event data come from calendars other people write: only web pages open.
    if (!SafeLinks::isWebLink(url)) return false;
    if (m_ports.openLink) return m_ports.openLink(url);
    return SafeLinks::openExternalLink(url);
}

bool AppStore::openMailLink(const QUrl& url) {
    if (!SafeLinks::isMailLink(url)) return false;
    if (m_ports.openLink) return m_ports.openLink(url);
    return SafeLinks::openMailLink(url);
}

// ---- notification actions -----------------------------------------------------------------------

std::optional<CalendarEvent> AppStore::eventWithID(const QString& id) const {
    for (const CalendarEvent& event : m_events)
        if (event.id == id) return event;
    return std::nullopt;
}

ports::NotificationActions AppStore::notificationActions() {
    const QPointer<AppStore> store(this);
    ports::NotificationActions actions;
    actions.openTask = [store](const QUuid& taskID) {
        if (store && store->m_ports.navigation) store->m_ports.navigation->revealTask(taskID);
    };
    actions.markRead = [store](const std::optional<QUuid>& taskID, const std::optional<QString>& eventID,
                               const std::optional<QString>& digestID) {
        if (store) store->noticesPart()->markNoticeRead(taskID, eventID, digestID);
    };
    actions.reconnect = [store](const QString& reauthID) {
        if (store) store->notificationReconnect(reauthID);
    };
    actions.openToday = [store] {
        if (store && store->m_ports.navigation) store->m_ports.navigation->showToday();
    };
    actions.openDigest = [store](const QString& requestID) {
        if (store) store->noticesPart()->showDigest(requestID);
    };
    actions.openEvent = [store](const QString& eventID) {
        if (store && store->m_ports.navigation) store->m_ports.navigation->revealEvent(eventID);
    };
    actions.joinEvent = [store](const QString& eventKey) {
        if (!store) return;
        if (const std::optional<CalendarEvent> event = store->eventWithID(eventKey)) store->join(*event);
    };
    actions.runningLate = [store](const QString& eventKey) {
        if (!store || !store->m_ports.runningLate) return;
        if (const std::optional<CalendarEvent> event = store->eventWithID(eventKey))
            store->m_ports.runningLate->openRunningLate(*event);
    };
    actions.respond = [store](const QString& eventKey, const QString& response) {
        if (!store) return;
        ports::EventResponses* responses = store->m_ports.eventResponses;
        if (!responses) return;
        if (const std::optional<CalendarEvent> event = store->eventWithID(eventKey))
            async::detach(responses->respond(*event, response), lcStore, u"Answer from a notification"_s);
    };
    return actions;
}

void AppStore::notificationReconnect(const QString& reauthID) {
    // The window comes forward first, whether or not the need still exists.
    if (m_openMainWindow) m_openMainWindow();
    ports::Reconnects* reconnects = m_ports.reconnects;
    if (!reconnects) return;
    const QList<ReauthNeed> needs = reconnects->reauthNeeds();
    for (const ReauthNeed& need : needs) {
        if (need.id != reauthID) continue;
        reconnects->reconnect(need);
        return;
    }
}

// ---- the session's profile --------------------------------------------------------------------

void AppStore::adoptSessionProfile(const UserSession& incoming) {
    // Another user's profile never replaces the signed-in one.
    if (!m_session || m_session->sub != incoming.sub) return;
    if (*m_session == incoming) return;
    setSession(incoming);
}
