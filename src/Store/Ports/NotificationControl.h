#pragma once

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace ports {

// What the system notifications' buttons reach. The notifier calls each on the
// main thread; each holds the store weakly and does nothing once it is gone.
struct NotificationActions {
    std::function<void(const QUuid& taskID)> openTask;
    std::function<void(const std::optional<QUuid>& taskID, const std::optional<QString>& eventID,
                       const std::optional<QString>& digestID)>
        markRead;
    std::function<void(const QString& reauthID)> reconnect;
    std::function<void()> openToday;
    std::function<void(const QString& requestID)> openDigest;
    std::function<void(const QString& eventID)> openEvent;
    std::function<void(const QString& eventKey)> joinEvent;
    std::function<void(const QString& eventKey)> runningLate;
    // The response is "accepted", "tentative" or "declined".
    std::function<void(const QString& eventKey, const QString& response)> respond;
};

// The program's system notifications as a whole: what their buttons call, and
// withdrawing them all.
class NotificationControl {
public:
    virtual ~NotificationControl() = default;
    // Installs what the notifications' buttons call.
    virtual void setActions(NotificationActions actions) = 0;
    // Withdraws every pending and every delivered notification of the program.
    virtual void removeAllNotifications() = 0;
};

}  // namespace ports
