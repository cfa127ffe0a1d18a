#pragma once

#include "Models/SyncChange.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One page of the change feed.
struct SyncChangesPage {
    // In the server's order.
    QList<SyncChange> items;
    // Where the next page starts.
    QString cursor;
    // The server holds more changes after this page.
    bool hasMore = false;
    // The server's clock when it answered.
    std::optional<QDateTime> serverTime;

    bool operator==(const SyncChangesPage&) const = default;
};
