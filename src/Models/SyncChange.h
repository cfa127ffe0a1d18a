#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One changed item of the change feed.
struct SyncChange {
    // The feed collection the item belongs to.
    QString collection;
    // The item's key within its collection.
    QString itemId;
    // The server's sequence mark of this change.
    QString seq;
    QDateTime updatedAt;
    // The device id that caused the change.
    std::optional<QString> deviceId;
    // The item was removed.
    bool deleted = false;
    // The item as JSON text, object keys sorted; absent for a removal.
    std::optional<QByteArray> data;

    bool operator==(const SyncChange&) const = default;
};
