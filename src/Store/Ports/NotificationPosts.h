#pragma once

#include "Models/CalendarEvent.h"
#include "Models/NotifierSource.h"
#include "Models/TaskItem.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ports {

// The system notifications the calendar posts. Each call posts at once (when
// notifications are allowed); what is due later the store times itself, since
// desktop notification servers cannot hold a notification for later.
class NotificationPosts {
public:
    // A wanted meeting-start notification.
    struct EventStartAlert {
        QString eventID;
        QString title;
        QString body;
        QDateTime fireAt;
        // The notification offers joining the meeting.
        bool canJoin = false;
        // It offers the running-late action.
        bool canRunLate = false;
        bool operator==(const EventStartAlert&) const = default;
    };

    virtual ~NotificationPosts() = default;
    // "invite." + the event's id.
    virtual QCoro::Task<> notifyInvite(CalendarEvent event) = 0;
    // One summary of `count` invitations, starting with `first`, under a new random identifier.
    virtual QCoro::Task<> notifyInvites(int count, CalendarEvent first) = 0;
    // "invite.remind." + the event's id: the invitation still waits for a reply.
    virtual QCoro::Task<> remindInvite(CalendarEvent event) = 0;
    // "start." + the alert's event id + "." + its time in whole seconds since 1970.
    virtual QCoro::Task<> notifyEventStart(EventStartAlert alert) = 0;
    // Tasks that just arrived from a work tool, in the order to announce them:
    // one banner each up to four, one summary from five on. `workspace` is the
    // name of the connection that brought them.
    virtual QCoro::Task<> notifyNewTasks(QList<TaskItem> tasks, NotifierSource source, QString workspace) = 0;
};

}  // namespace ports
