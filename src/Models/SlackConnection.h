#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One connected Slack workspace (identity: id).
struct SlackConnection {
    QString id;
    QString teamId;
    QString teamName;
    QString userId;
    QString userName;
    bool isEnabled = true;
    // Stamped from the store's clock by the operation that connects it.
    QDateTime addedAt;
    QString emoji = QStringLiteral("bookmark");  // the reaction that turns a message into a task
    // true: access tokens come from the server; false: a pasted token in the keychain.
    bool usesOAuth = false;
    std::optional<QDateTime> lastSync;
    std::optional<QString> lastErrorText;
    bool needsReauth = false;

    bool operator==(const SlackConnection&) const = default;

    static SlackConnection decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const SlackConnection& connection, size_t seed = 0);
