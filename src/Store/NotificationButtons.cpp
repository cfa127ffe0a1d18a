#include "Store/NotificationButtons.h"

#include "Store/AppStore.h"
#include "Store/Notices/Notices.h"
#include "Store/Ports/EventResponses.h"
#include "Store/Ports/Reconnects.h"
#include "Store/Ports/Reveal.h"
#include "Store/Ports/RunningLate.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

std::optional<CalendarEvent> eventWithID(const AppStore& store, const QString& id) {
    for (const CalendarEvent& event : store.events())
        if (event.id == id) return event;
    return std::nullopt;
}

void reconnect(AppStore& store, const QString& reauthID) {
    // The window comes forward first, whether or not the need still exists.
    if (const auto& open = store.openMainWindow()) open();
    ports::Reconnects* reconnects = store.ports().reconnects;
    if (!reconnects) return;
    const QList<ReauthNeed> needs = reconnects->reauthNeeds();
    for (const ReauthNeed& need : needs) {
        if (need.id != reauthID) continue;
        reconnects->reconnect(need);
        return;
    }
}

}  // namespace

ports::NotificationActions notificationButtons(AppStore& owner) {
    const QPointer<AppStore> store(&owner);
    ports::NotificationActions actions;
    actions.openTask = [store](const QUuid& taskID) {
        if (store && store->ports().reveal) store->ports().reveal->revealTask(taskID);
    };
    actions.markRead = [store](const std::optional<QUuid>& taskID, const std::optional<QString>& eventID,
                               const std::optional<QString>& digestID) {
        if (store) store->noticesPart()->markNoticeRead(taskID, eventID, digestID);
    };
    actions.reconnect = [store](const QString& reauthID) {
        if (store) reconnect(*store, reauthID);
    };
    actions.openToday = [store] {
        if (store && store->ports().reveal) store->ports().reveal->showToday();
    };
    actions.openDigest = [store](const QString& requestID) {
        if (store) store->noticesPart()->showDigest(requestID);
    };
    actions.openEvent = [store](const QString& eventID) {
        if (store && store->ports().reveal) store->ports().reveal->revealEvent(eventID);
    };
    actions.joinEvent = [store](const QString& eventKey) {
        if (!store) return;
        if (const std::optional<CalendarEvent> event = eventWithID(*store, eventKey)) store->join(*event);
    };
    actions.runningLate = [store](const QString& eventKey) {
        if (!store || !store->ports().runningLate) return;
        if (const std::optional<CalendarEvent> event = eventWithID(*store, eventKey))
            store->ports().runningLate->openRunningLate(*event);
    };
    actions.respond = [store](const QString& eventKey, const QString& response) {
        if (!store) return;
        ports::EventResponses* responses = store->ports().eventResponses;
        if (!responses) return;
        if (const std::optional<CalendarEvent> event = eventWithID(*store, eventKey))
            async::detach(responses->respond(*event, response), lcStore, u"Answer from a notification"_s);
    };
    return actions;
}
