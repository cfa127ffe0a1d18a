/*
 * Declares a plain value that keeps the transcript's details beside the ids of the item and its
 * connection, with JSON reading and writing, equality over all fields and a hash.
 */
#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The Fireflies action item a task stands for.
struct FirefliesRef {
    QString connectionID;
    QString itemId;
    QString transcriptId;
    QString transcriptTitle;
    QDateTime meetingAt;
    std::optional<QUrl> transcriptUrl;
    std::optional<QString> owner;

    bool operator==(const FirefliesRef&) const = default;

    static FirefliesRef decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const FirefliesRef& ref, size_t seed = 0);
