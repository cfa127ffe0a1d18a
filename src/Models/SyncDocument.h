#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One synchronised document (one collection of the user's data) as the server holds it.
struct SyncDocument {
    QString collection;
    // The server's version counter of this document.
    qint64 version = 0;
    // When the server last stored it.
    QDateTime updatedAt;
    // The device id of the Mac that wrote it.
    std::optional<QString> deviceId;
    // The payload as JSON text, object keys sorted; "null" when there is none.
    QByteArray data;

    bool operator==(const SyncDocument&) const = default;
};
