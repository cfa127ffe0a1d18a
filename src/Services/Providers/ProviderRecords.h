#pragma once

// The records the provider broker of the product's server answers with, and
// the kinds of provider it knows. They are only ever read: every record is
// decoded from a server answer and none is stored by the broker client.

#include "Models/JsonCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The outside services the broker knows, in this order.
enum class ProviderKind { google, linear, github, microsoft, slack, fireflies };

constexpr auto jsonRawValues(ProviderKind) {
    using K = ProviderKind;
    return std::array{json::Raw<K>{K::google, "google"}, json::Raw<K>{K::linear, "linear"},
                      json::Raw<K>{K::github, "github"}, json::Raw<K>{K::microsoft, "microsoft"},
                      json::Raw<K>{K::slack, "slack"},   json::Raw<K>{K::fireflies, "fireflies"}};
}

namespace providerKind {
// The raw value used in request paths and removal keys ("github").
QString rawValue(ProviderKind kind);
// The kind of an exact raw value; nothing for any other text ("GitHub" included).
std::optional<ProviderKind> fromRawValue(QStringView raw);
// "Google", "Linear", "GitHub", "Microsoft", "Slack", "Fireflies".
QString displayName(ProviderKind kind);
}  // namespace providerKind

// The start of a connect flow: the consent page and the state its redirect carries back.
struct ProviderStart {
    QString authorizeUrl;
    QString state;

    bool operator==(const ProviderStart&) const = default;
    static ProviderStart decode(json::ObjectReader& r);
};

// Identity fields the server fills as far as the provider gives them.
struct ProviderProfile {
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<QString> picture;
    std::optional<QString> viewerId;
    std::optional<QString> viewerName;
    std::optional<QString> viewerEmail;
    std::optional<QString> organizationId;
    std::optional<QString> organizationName;
    std::optional<QString> organizationURLKey;
    std::optional<QString> organizationLogoUrl;
    std::optional<QString> teamIconUrl;
    std::optional<QString> login;
    std::optional<QString> avatarUrl;
    std::optional<QString> htmlUrl;

    bool operator==(const ProviderProfile&) const = default;
    static ProviderProfile decode(json::ObjectReader& r);
};

// The server's record of one connected outside account.
struct ProviderConnection {
    QString id;
    // A ProviderKind raw value.
    QString provider;
    // The account's id at the provider: the id of every later broker call on it.
    QString externalId;
    std::optional<QString> label;
    // The granted scopes, as one string.
    std::optional<QString> scope;
    // "needs_reauth" when the grant must be renewed.
    QString status;
    std::optional<ProviderProfile> profile;
    // The server's text, not read as a date.
    std::optional<QString> createdAt;

    bool operator==(const ProviderConnection&) const = default;
    static ProviderConnection decode(json::ObjectReader& r);
};

// A short-lived provider access token.
struct ProviderToken {
    QString accessToken;
    // A token sent without a readable expiry counts as expiring 300 s after
    // it was decoded (see withDefaultExpiry).
    QDateTime expiresAt;
    // Granted scopes separated by blanks; empty when the server sent none.
    QString scope;

    static constexpr qint64 defaultLifetimeSeconds = 300;

    bool operator==(const ProviderToken&) const = default;
    // Leaves expiresAt invalid when the answer has none (absent, null or unreadable).
    static ProviderToken decode(json::ObjectReader& r);
    // Gives a token without a readable expiry one 300 s after `now`.
    ProviderToken withDefaultExpiry(const QDateTime& now) const;
};

// The answer of a connect and of an adopt.
struct ProviderConnectResult {
    ProviderConnection connection;
    ProviderToken token;

    bool operator==(const ProviderConnectResult&) const = default;
    static ProviderConnectResult decode(json::ObjectReader& r);
};

// The answer of a poll.
struct ProviderPollResult {
    bool polled = false;
    int calendars = 0;
    int events = 0;
    int issues = 0;
    double durationMs = 0;

    bool operator==(const ProviderPollResult&) const = default;
    static ProviderPollResult decode(json::ObjectReader& r);
};

// The JSON error body of a refused broker request. Never fails because of a
// field: a field that cannot be read counts as absent.
struct ProviderErrorBody {
    // A machine-readable code ("reauth_required").
    std::optional<QString> error;
    // A string, or a list of strings joined with single blanks.
    std::optional<QString> message;

    bool operator==(const ProviderErrorBody&) const = default;
    // Nothing when the bytes are not a JSON object.
    static std::optional<ProviderErrorBody> parse(const QByteArray& body);
};
