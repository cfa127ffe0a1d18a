#pragma once

// Stream work held back while the machine sleeps, its screens sleep or the
// screen is locked.

#include <QSet>
#include <QString>

struct DeferredStreamWork {
    // The change feed must be pulled.
    bool feed = false;
    // A Slack sync must run (the server named "slack").
    bool slackReactions = false;
    // The assistant must refresh when stale (the server named "slackMessages").
    bool slackMessages = false;
    // Synchronised document collections to pull.
    QSet<QString> documents;

    bool isEmpty() const { return !feed && !slackReactions && !slackMessages && documents.isEmpty(); }
    bool operator==(const DeferredStreamWork&) const = default;
};
