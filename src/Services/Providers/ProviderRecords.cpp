/*
 * Decodes the provider broker's answers into plain records and maps provider kinds to and from
 * their raw values and display names. Each decode() pulls its members from an ObjectReader, where
 * a required member must be there and an optional one may be missing; nested records are read
 * through their own decode(). ProviderErrorBody::parse() works on raw bytes instead and tolerates
 * odd fields, since it reads the body of a request that has already failed.
 */
#include "Services/Providers/ProviderRecords.h"

#include "Services/Server/SyncAPI.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

// ---- kinds ----------------------------------------------------------------------

QString providerKind::rawValue(ProviderKind kind) { return json::rawValue(kind); }

std::optional<ProviderKind> providerKind::fromRawValue(QStringView raw) {
    return json::fromRawValue<ProviderKind>(raw);
}

// The switch has no default, so a compiler can warn when a new kind lacks a name. The empty string
// is left for a value outside the enumerators.
QString providerKind::displayName(ProviderKind kind) {
    switch (kind) {
    case ProviderKind::google: return u"Google"_s;
    case ProviderKind::linear: return u"Linear"_s;
    case ProviderKind::github: return u"GitHub"_s;
    case ProviderKind::microsoft: return u"Microsoft"_s;
    case ProviderKind::slack: return u"Slack"_s;
    case ProviderKind::fireflies: return u"Fireflies"_s;
    }
    return {};
}

// ---- records ----------------------------------------------------------------------

ProviderStart ProviderStart::decode(json::ObjectReader& r) {
    ProviderStart s;
    s.authorizeUrl = r.required<QString>("authorizeUrl"_L1);
    s.state = r.required<QString>("state"_L1);
    return s;
}

// Every member is optional, so an object with none of them still decodes to an empty profile.
ProviderProfile ProviderProfile::decode(json::ObjectReader& r) {
    ProviderProfile p;
    p.email = r.optional<QString>("email"_L1);
    p.name = r.optional<QString>("name"_L1);
    p.picture = r.optional<QString>("picture"_L1);
    p.viewerId = r.optional<QString>("viewerId"_L1);
    p.viewerName = r.optional<QString>("viewerName"_L1);
    p.viewerEmail = r.optional<QString>("viewerEmail"_L1);
    p.organizationId = r.optional<QString>("organizationId"_L1);
    p.organizationName = r.optional<QString>("organizationName"_L1);
    p.organizationURLKey = r.optional<QString>("organizationURLKey"_L1);
    p.organizationLogoUrl = r.optional<QString>("organizationLogoUrl"_L1);
    p.teamIconUrl = r.optional<QString>("teamIconUrl"_L1);
    p.login = r.optional<QString>("login"_L1);
    p.avatarUrl = r.optional<QString>("avatarUrl"_L1);
    p.htmlUrl = r.optional<QString>("htmlUrl"_L1);
    return p;
}

ProviderConnection ProviderConnection::decode(json::ObjectReader& r) {
    ProviderConnection c;
    c.id = r.required<QString>("id"_L1);
    // Kept as text rather than as a ProviderKind, so a connection of a kind not listed in the enum
    // still decodes.
    c.provider = r.required<QString>("provider"_L1);
    c.externalId = r.required<QString>("externalId"_L1);
    c.label = r.optional<QString>("label"_L1);
    c.scope = r.optional<QString>("scope"_L1);
    c.status = r.required<QString>("status"_L1);
    c.profile = r.optional<ProviderProfile>("profile"_L1);
    c.createdAt = r.optional<QString>("createdAt"_L1);
    return c;
}

ProviderToken ProviderToken::decode(json::ObjectReader& r) {
    ProviderToken t;
    t.accessToken = r.required<QString>("accessToken"_L1);
    // A string that is no date counts as absent; a value of another type fails.
    if (const std::optional<QString> text = r.optional<QString>("expiresAt"_L1))
        t.expiresAt = SyncAPI::date(*text).value_or(QDateTime());
    // A missing scope and an empty one end up the same here, unlike in ProviderConnection, which
    // keeps them apart.
    t.scope = r.optional<QString>("scope"_L1).value_or(QString());
    return t;
}

// Works on a copy and leaves this token as it was. A valid expiry is kept even when it is already
// past; without one, a `now` of 12:00:00 gives 12:05:00.
ProviderToken ProviderToken::withDefaultExpiry(const QDateTime& now) const {
    ProviderToken t = *this;
    if (!t.expiresAt.isValid()) t.expiresAt = now.addSecs(defaultLifetimeSeconds);
    return t;
}

ProviderConnectResult ProviderConnectResult::decode(json::ObjectReader& r) {
    ProviderConnectResult c;
    c.connection = r.required<ProviderConnection>("connection"_L1);
    c.token = r.required<ProviderToken>("token"_L1);
    return c;
}

ProviderPollResult ProviderPollResult::decode(json::ObjectReader& r) {
    ProviderPollResult p;
    p.polled = r.required<bool>("polled"_L1);
    p.calendars = r.required<int>("calendars"_L1);
    p.events = r.required<int>("events"_L1);
    p.issues = r.required<int>("issues"_L1);
    // A double, unlike the counts above, so a fraction of a millisecond is kept.
    p.durationMs = r.required<double>("durationMs"_L1);
    return p;
}

std::optional<ProviderErrorBody> ProviderErrorBody::parse(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // An empty body fails to parse and gives nothing, while "{}" gives a record with both fields
    // absent.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject object = doc.object();
    ProviderErrorBody out;
    // A missing key yields an undefined value, which is not a string, so no separate test for
    // presence is needed.
    if (const QJsonValue code = object.value("error"_L1); code.isString()) out.error = code.toString();
    const QJsonValue message = object.value("message"_L1);
    if (message.isString()) {
        out.message = message.toString();
    } else if (message.isArray()) {
        QStringList parts;
        // One element of another type drops the whole message: ["a", "b"] gives "a b", ["a", 1]
        // gives none. An empty list gives a message that is present but empty.
        bool allStrings = true;
        for (const QJsonValue item : message.toArray()) {
            if (!item.isString()) {
                allStrings = false;
                break;
            }
            parts << item.toString();
        }
        if (allStrings) out.message = parts.join(u' ');
    }
    return out;
}
