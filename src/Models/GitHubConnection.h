#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One connected GitHub account (identity: id).
struct GitHubConnection {
    QString id;
    QString login;
    QString name;
    QString email;
    std::optional<QUrl> avatarURL;
    bool isEnabled = true;
    // Stamped from the store's clock by the operation that connects it.
    QDateTime addedAt;
    std::optional<QDateTime> lastSync;
    std::optional<QString> lastErrorText;
    bool needsReauth = false;
    bool includeAssigned = true;
    bool includeReviewRequests = true;
    bool includeAuthored = false;
    bool includeMentions = false;
    QList<QString> subscribedRepos;  // full repository names

    bool operator==(const GitHubConnection&) const = default;

    // The GitHub notification reasons the switches ask for, in a fixed order.
    QList<QString> wantedReasons() const;

    static GitHubConnection decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const GitHubConnection& connection, size_t seed = 0);
