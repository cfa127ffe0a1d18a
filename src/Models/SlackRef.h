#pragma once

#include "Models/JsonCodec.h"

#include <QString>
#include <QUrl>

#include <optional>

// The Slack message a task was made from.
struct SlackRef {
    QString connectionID;
    QString channelId;
    QString channelName;
    QString messageTs;  // the message's Slack timestamp text
    QString authorName;
    std::optional<QUrl> permalink;
    // The message text last written to the task's notes: notes that still hold
    // it follow the message; notes the user changed are left alone.
    std::optional<QString> messageText;

    bool operator==(const SlackRef&) const = default;

    static SlackRef decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const SlackRef& ref, size_t seed = 0);
