#pragma once

#include "Models/SyncChange.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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
    // Items that did not read and were left out ("item 3: …"): where and why, never their content.
    QStringList skipped;

    bool operator==(const SyncChangesPage&) const = default;
};
