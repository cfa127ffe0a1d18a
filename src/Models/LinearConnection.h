#pragma once

#include "Models/JsonCodec.h"
#include "Models/LinearCompleteAction.h"
#include "Models/LinearSelection.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

// One connected Linear workspace (identity: id).
struct LinearConnection {
    QString id;  // "legacy-personal-key" for a connection made from a legacy personal key
    QString viewerId;
    QString viewerName;
    QString viewerEmail;
    QString organizationId;
    QString organizationName;
    QString organizationURLKey;
    bool isEnabled = true;
    // Stamped from the store's clock by the operation that connects it.
    QDateTime addedAt;
    // true: access tokens come from the server; false: a personal API key in the keychain.
    bool usesOAuth = true;
    LinearSelection teamFilter;        // Linear team ids
    QMap<QString, QString> teamNames;  // team id to name, for display
    bool onlyAssignedToMe = true;
    LinearSelection stateFilter;  // workflow-state names
    LinearCompleteAction onComplete = LinearCompleteAction::nothing;
    std::optional<QDateTime> lastSync;
    std::optional<QString> lastErrorText;
    bool needsReauth = false;

    bool operator==(const LinearConnection&) const = default;

    static LinearConnection decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const LinearConnection& connection, size_t seed = 0);
