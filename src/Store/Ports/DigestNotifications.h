#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>

namespace ports {

// What the morning-brief and end-of-day schedule asks of the notifier: the
// digest now, its standby copy for later, and which standby copies still wait.
class DigestNotifications {
public:
    virtual ~DigestNotifications() = default;
    // Posts `identifier` + ".live" now and withdraws the standby copy `identifier`.
    virtual QCoro::Task<> postDigest(QString identifier, QString title, QString body) = 0;
    // Queues the standby copy `identifier` for the minute of `at`, replacing one queued before.
    virtual QCoro::Task<> scheduleDigest(QString identifier, QString title, QString body, QDateTime at) = 0;
    // Identifiers queued for later and not yet shown.
    virtual QSet<QString> pendingRequestIDs() const = 0;
    // Withdraws the queued request `identifier`, when there is one.
    virtual void removePendingRequest(const QString& identifier) = 0;
};

}  // namespace ports
