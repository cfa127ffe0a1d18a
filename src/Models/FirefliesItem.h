#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// One action item of a meeting transcript, as the server's change feed mirrors it.
struct FirefliesItem {
    QString itemId;
    QString transcriptId;
    QString transcriptTitle;
    QDateTime meetingAt;
    std::optional<QUrl> transcriptUrl;
    std::optional<QString> owner;  // whom the item is assigned to, as the server gives it
    QString text;
    qint64 index = 0;  // position within its transcript

    bool operator==(const FirefliesItem&) const = default;

    static FirefliesItem decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const FirefliesItem& item, size_t seed = 0);
