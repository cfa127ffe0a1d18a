/*
 * Talks to the server that brokers provider connections: it starts and completes sign-ins, fetches
 * tokens, changes settings and removes connections. An operation builds its path and JSON body and
 * goes through send(), which adds the bearer token, renews it once after a 401, and has failure()
 * turn a bad status into a ProviderClientError. The coroutines are static and take the client by
 * value, so they don't depend on the object they were started from. Removals the server could not
 * carry out are kept in Persistence and tried again by retryDeferredRemovals().
 */
#include "Services/Providers/ProviderClient.h"

#include "Services/Server/AuthClient.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/ServerRequest.h"
#include "Services/Server/SyncAPI.h"
#include "Services/Sync/Persistence.h"
#include "Support/AsyncNetwork.h"
#include "Support/DebugLog.h"
#include "Support/ServerAddress.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Given to Qt as a transfer timeout, so it limits the time without any bytes moving, not the
// length of the whole request.
constexpr int kProviderTimeoutMs = 30'000;
// Ten minutes, used by isFresh(): a connection made 599 s ago is fresh, one made 600 s ago is not.
constexpr qint64 kFreshSeconds = 600;

QString kindPath(ProviderKind kind) { return u"/v1/providers/"_s + providerKind::rawValue(kind); }

QJsonArray stringArray(const QStringList& list) {
    QJsonArray array;
    for (const QString& s : list) array.append(s);
    return array;
}

// The entry's kind part and id part: the entry is cut at the first "|" that
// follows a non-empty part; empty parts are dropped.
QStringList removalParts(const QString& entry) {
    // Leading bars are skipped: "|github|7" starts at index 1 and gives "github" and "7".
    qsizetype from = 0;
    while (from < entry.size() && entry[from] == u'|') ++from;
    if (from == entry.size()) return {};
    const qsizetype bar = entry.indexOf(u'|', from);
    if (bar < 0) return {entry.mid(from)};
    // Later bars stay in the id, so "github|a|b" gives "github" and "a|b". An entry such as
    // "github|" gives one part, which retryImpl() discards.
    const QString rest = entry.mid(bar + 1);
    if (rest.isEmpty()) return {entry.mid(from, bar - from)};
    return {entry.mid(from, bar - from), rest};
}

}  // namespace

ProviderClient::ProviderClient(QUrl baseURL, TokenOperation token, RenewOperation renew)
    : baseURL(std::move(baseURL)), token(std::move(token)), renew(std::move(renew)) {
    // this-> is needed: the plain name is the constructor's parameter, which has already been
    // moved from.
    if (!this->renew)
        this->renew = [](QString rejected) { return AuthClient::shared().renewAccessToken(std::move(rejected)); };
}

const ProviderClient& ProviderClient::shared() {
    // Built once, on the first call, so the base address is fixed from then on, while the access
    // token is asked for anew before each request.
    static const ProviderClient client(SyncAPI::configuredBaseURL(), [] { return AuthClient::shared().accessToken(); });
    return client;
}

QNetworkAccessManager& ProviderClient::network() {
    // The application owns the manager and deletes it. The QPointer then turns null, so a later
    // call under a new application object makes another one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    // A QNetworkAccessManager may only be used from the thread it lives in. Builds without
    // assertions don't check this.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

// ---- request building ----------------------------------------------------------------

QString ProviderClient::escapedSegment(const QString& id) {
    // Keeps an id within one path segment: "a/b c" becomes "a%2Fb%20c", so a slash in it can't
    // change the route.
    QString out;
    // Letters and digits of every script stay; so do "-", ".", "_" and "~".
    for (qsizetype i = 0; i < id.size();) {
        // A surrogate pair is read as one code point, since neither half alone has the category of
        // the character. An unpaired half is taken as a unit of its own.
        const char32_t c = id.at(i).isHighSurrogate() && i + 1 < id.size() && id.at(i + 1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(id.at(i), id.at(i + 1))
                               : char32_t(id.at(i).unicode());
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        const bool keep = QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing ||
                          QChar::category(c) == QChar::Mark_SpacingCombining ||
                          QChar::category(c) == QChar::Mark_Enclosing || c == u'-' || c == u'.' || c == u'_' ||
                          c == u'~';
        const QString piece = id.mid(i, width);
        if (keep) {
            out += piece;
        } else {
            // Escaped byte by byte in UTF-8, so "€" becomes "%E2%82%AC". The cast to quint8
            // matters where char is signed: without it, bytes from 0x80 up would print as negative
            // numbers. The padding turns a byte of 0x0A into "0A".
            for (const char byte : piece.toUtf8())
                out += u'%' + QString::number(quint8(byte), 16).toUpper().rightJustified(2, u'0');
        }
        i += width;
    }
    return out;
}

ProviderClientError ProviderClient::failure(int status, const QByteArray& data, std::optional<ProviderKind> provider) {
    const QString text = QString::fromUtf8(data);  // invalid bytes become U+FFFD
    // Comes before the provider is looked at, because sendImpl() recognises a rejected token by
    // this kind, whatever the operation.
    if (status == 401) return ProviderClientError::of(ProviderClientError::Kind::unauthorized);
    // The named errors below need a provider to speak of; calls without one, such as
    // connections(), report the bare status and text.
    if (!provider) return ProviderClientError::http(status, text);
    const std::optional<ProviderErrorBody> body = ProviderErrorBody::parse(data);
    if (status == 404) return ProviderClientError::notFound(*provider);
    // Only a 409 with this error code means that the user must reconnect; any other 409 falls
    // through to the plain HTTP error.
    if (status == 409 && body && body->error == u"reauth_required"_s)
        return ProviderClientError::reauthRequired(*provider);
    if (status == 503) return ProviderClientError::providerUnavailable(*provider);
    if (status == 502)
        return ProviderClientError::providerError(*provider, body ? body->message.value_or(QString()) : QString());
    // Here the server's own message is worth more than the status, so a 400 with text is reported
    // as a provider error. Without text it ends as a plain HTTP error.
    if (status == 400 && *provider == ProviderKind::fireflies && body && body->message && !body->message->isEmpty())
        return ProviderClientError::providerError(ProviderKind::fireflies, *body->message);
    return ProviderClientError::http(status, text);
}

template <class T>
T ProviderClient::decode(const QByteArray& data) {
    // Whatever the parser throws becomes the one decoding error, so callers need not know the JSON
    // layer's exceptions; the parser's details are dropped.
    try {
        return json::fromBytes<T>(data);
    } catch (const std::exception&) {
        throw ProviderClientError::of(ProviderClientError::Kind::decoding);
    }
}

QCoro::Task<QByteArray> ProviderClient::send(QByteArray method, QString path, std::optional<QJsonObject> body,
                                             std::optional<ProviderKind> provider) const {
    // The copy of the client lives in the coroutine's frame, so the request can finish after this
    // object is gone.
    return sendImpl(*this, std::move(method), std::move(path), std::move(body), provider);
}

QCoro::Task<QByteArray> ProviderClient::sendImpl(ProviderClient client, QByteArray method, QString path,
                                                 std::optional<QJsonObject> body,
                                                 std::optional<ProviderKind> provider) {
    // The token source's own error (nobody signed in) passes unchanged; nothing is sent.
    const QString bearer = co_await client.token();
    try {
        // The arguments are copied, not moved, because the second attempt needs them again.
        co_return co_await attempt(client, method, path, body, provider, bearer);
    } catch (const ProviderClientError& e) {
        if (e.kind() != ProviderClientError::Kind::unauthorized) throw;
    }
    // The renewal stands after the handler because C++ doesn't allow co_await inside a catch
    // block. Only an unauthorized error gets this far.
    QString renewed;
    try {
        renewed = co_await client.renew(bearer);
    } catch (const AuthError& e) {
        // A session that can't be renewed looks to the caller like a rejected token; other errors
        // of the renewal, such as a failed connection, pass as they are.
        if (e.kind() == AuthError::Kind::notSignedIn || e.kind() == AuthError::Kind::sessionExpired)
            throw ProviderClientError::of(ProviderClientError::Kind::unauthorized);
        throw;
    }
    // Never a third attempt.
    co_return co_await attempt(client, method, path, body, provider, renewed);
}

QCoro::Task<QByteArray> ProviderClient::attempt(ProviderClient client, QByteArray method, QString path,
                                                std::optional<QJsonObject> body, std::optional<ProviderKind> provider,
                                                QString bearer) {
    const QUrl url = ServerAddress::join(client.baseURL, path);
    if (!url.isValid()) throw ProviderClientError::of(ProviderClientError::Kind::decoding);
    // Checked before the request is built, so an address that fails gets neither the bearer token
    // nor the body, which may hold a refresh token or an API key.
    if (!ServerAddress::carriesSecretsSafely(url)) throw ProviderClientError::insecureServer(url.host());

    QNetworkRequest request = serverJsonRequest(url, bearer, {});
    request.setTransferTimeout(kProviderTimeoutMs);
    QByteArray payload;
    // An empty object still counts as a body and is sent as "{}"; only nullopt sends none.
    if (body) {
        payload = QJsonDocument(*body).toJson(QJsonDocument::Compact);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    }

    // Named: GCC 12 destroys a temporary made inside a co_await expression twice.
    std::optional<QByteArray> sent;
    if (body) sent = std::move(payload);
    const async::Answer answer = co_await async::exchange(network(), method, std::move(request), sent, maxAnswerBytes);
    // Must come before the next line, which dereferences the status and relies on an exchange
    // without one having thrown here.
    ProviderClientError::requireAnswer(answer, u"Broker"_s, url);
    const int status = *answer.status;
    const QByteArray& data = answer.body;
    // Anything outside 200 to 299 is a failure, a redirect status that reaches this point
    // included.
    if (status >= 200 && status <= 299) co_return data;
    throw failure(status, data, provider);
}

// ---- operations -------------------------------------------------------------------------

QCoro::Task<ProviderStart> ProviderClient::start(ProviderKind kind, QString redirectURI,
                                                 std::optional<QString> loginHint) const {
    return startImpl(*this, kind, std::move(redirectURI), std::move(loginHint));
}

QCoro::Task<ProviderStart> ProviderClient::startImpl(ProviderClient c, ProviderKind kind, QString redirectURI,
                                                     std::optional<QString> loginHint) {
    QJsonObject body;
    body.insert(u"deviceId"_s, Persistence::cachedDeviceId());
    body.insert(u"redirectUri"_s, redirectURI);
    // An empty hint is treated like a missing one and left out.
    if (loginHint && !loginHint->isEmpty()) body.insert(u"loginHint"_s, *loginHint);
    const QByteArray data = co_await c.send(QByteArray("POST"), kindPath(kind) + u"/start"_s, body, kind);
    co_return decode<ProviderStart>(data);
}

QCoro::Task<ProviderConnectResult> ProviderClient::connect(ProviderKind kind, QString code, QString state) const {
    return connectImpl(*this, kind, std::move(code), std::move(state));
}

QCoro::Task<ProviderConnectResult> ProviderClient::connectImpl(ProviderClient c, ProviderKind kind, QString code,
                                                               QString state) {
    QJsonObject body;
    body.insert(u"code"_s, code);
    body.insert(u"state"_s, state);
    body.insert(u"deviceId"_s, Persistence::cachedDeviceId());
    const QByteArray data = co_await c.send(QByteArray("POST"), kindPath(kind) + u"/connect"_s, body, kind);
    ProviderConnectResult result = decode<ProviderConnectResult>(data);
    // The clock is read after the answer has come, so a default expiry counts from receipt and not
    // from the moment the request left.
    result.token = result.token.withDefaultExpiry(c.clock->now());
    co_return result;
}

QCoro::Task<ProviderToken> ProviderClient::accessToken(ProviderKind kind, QString externalId, bool force) const {
    return accessTokenImpl(*this, kind, std::move(externalId), force);
}

QCoro::Task<ProviderToken> ProviderClient::accessTokenImpl(ProviderClient c, ProviderKind kind, QString externalId,
                                                           bool force) {
    QJsonObject body;
    // The field is present only when a new token is forced; otherwise the body is "{}".
    if (force) body.insert(u"force"_s, true);
    const QByteArray data = co_await c.send(
        QByteArray("POST"), kindPath(kind) + u"/"_s + escapedSegment(externalId) + u"/token"_s, body, kind);
    co_return decode<ProviderToken>(data).withDefaultExpiry(c.clock->now());
}

QCoro::Task<ProviderConnectResult> ProviderClient::adopt(ProviderKind kind, QString refreshToken,
                                                         std::optional<QString> scope) const {
    return adoptImpl(*this, kind, std::move(refreshToken), std::move(scope));
}

QCoro::Task<ProviderConnectResult> ProviderClient::adoptImpl(ProviderClient c, ProviderKind kind, QString refreshToken,
                                                             std::optional<QString> scope) {
    QJsonObject body;
    body.insert(u"refreshToken"_s, refreshToken);
    // An empty scope is left out, just like an absent one.
    if (scope && !scope->isEmpty()) body.insert(u"scope"_s, *scope);
    const QByteArray data = co_await c.send(QByteArray("POST"), kindPath(kind) + u"/adopt"_s, body, kind);
    ProviderConnectResult result = decode<ProviderConnectResult>(data);
    result.token = result.token.withDefaultExpiry(c.clock->now());
    co_return result;
}

QCoro::Task<ProviderPollResult> ProviderClient::poll(ProviderKind kind, QString externalId,
                                                     QStringList calendarIds) const {
    return pollImpl(*this, kind, std::move(externalId), std::move(calendarIds));
}

QCoro::Task<ProviderPollResult> ProviderClient::pollImpl(ProviderClient c, ProviderKind kind, QString externalId,
                                                         QStringList calendarIds) {
    QJsonObject body;
    // No ids means the field is left out, so the server is not sent an empty selection.
    if (!calendarIds.isEmpty()) body.insert(u"calendarIds"_s, stringArray(calendarIds));
    const QByteArray data = co_await c.send(
        QByteArray("POST"), kindPath(kind) + u"/"_s + escapedSegment(externalId) + u"/poll"_s, body, kind);
    co_return decode<ProviderPollResult>(data);
}

// Waits for the request and drops the answer without parsing it, so a success status is enough
// even when the body is empty or not JSON. Errors still reach the caller.
QCoro::Task<> ProviderClient::ignoredAnswer(ProviderClient c, QByteArray method, QString path,
                                            std::optional<QJsonObject> body, std::optional<ProviderKind> provider) {
    co_await c.send(std::move(method), std::move(path), std::move(body), provider);
}

QCoro::Task<> ProviderClient::updateLinearSettings(QString externalId, bool onlyAssignedToMe,
                                                   std::optional<QStringList> teamIds,
                                                   std::optional<QStringList> stateNames) const {
    QJsonObject body{{u"onlyAssignedToMe"_s, onlyAssignedToMe}};
    // An absent list leaves its field out, while an empty one is sent as "[]"; the server can tell
    // the two apart.
    if (teamIds) body.insert(u"teamIds"_s, stringArray(*teamIds));
    if (stateNames) body.insert(u"stateNames"_s, stringArray(*stateNames));
    return ignoredAnswer(*this, "PATCH", u"/v1/providers/linear/"_s + escapedSegment(externalId) + u"/settings"_s, body,
                         ProviderKind::linear);
}

QCoro::Task<> ProviderClient::updateGitHubSettings(QString externalId, bool assigned, bool reviewRequested,
                                                   bool authored, bool mentioned, QStringList repos) const {
    // All five fields go out on each call, so the caller must pass the current value of those it
    // doesn't mean to change.
    const QJsonObject body{{u"assigned"_s, assigned},
                           {u"reviewRequested"_s, reviewRequested},
                           {u"authored"_s, authored},
                           {u"mentioned"_s, mentioned},
                           {u"repos"_s, stringArray(repos)}};
    return ignoredAnswer(*this, "PATCH", u"/v1/providers/github/"_s + escapedSegment(externalId) + u"/settings"_s, body,
                         ProviderKind::github);
}

QCoro::Task<ProviderConnection> ProviderClient::connectFireflies(QString apiKey) const {
    return connectFirefliesImpl(*this, std::move(apiKey));
}

namespace {

// The server wraps the record in an object under "connection"; this type exists only to unwrap it.
struct ConnectionEnvelope {
    ProviderConnection connection;
    static ConnectionEnvelope decode(json::ObjectReader& r) {
        return {r.required<ProviderConnection>("connection"_L1)};
    }
};

struct ConnectionsEnvelope {
    QList<ProviderConnection> connections;
    static ConnectionsEnvelope decode(json::ObjectReader& r) {
        return {r.required<QList<ProviderConnection>>("connections"_L1)};
    }
};

}  // namespace

QCoro::Task<ProviderConnection> ProviderClient::connectFirefliesImpl(ProviderClient c, QString apiKey) {
    QJsonObject body;
    body.insert(u"apiKey"_s, apiKey);
    // Naming the provider here lets failure() pass on the server's explanation when it answers a
    // key with 400.
    const QByteArray data =
        co_await c.send(QByteArray("POST"), u"/v1/providers/fireflies/key"_s, body, ProviderKind::fireflies);
    co_return decode<ConnectionEnvelope>(data).connection;
}

QCoro::Task<QList<ProviderConnection>> ProviderClient::connections() const { return connectionsImpl(*this); }

QCoro::Task<QList<ProviderConnection>> ProviderClient::connectionsImpl(ProviderClient c) {
    // The list spans providers, so none is named, and a 404 or 503 comes back as a plain HTTP
    // error.
    const QByteArray data = co_await c.send(QByteArray("GET"), u"/v1/providers"_s, std::nullopt, std::nullopt);
    co_return decode<ConnectionsEnvelope>(data).connections;
}

QCoro::Task<> ProviderClient::remove(ProviderKind kind, QString externalId) const {
    // With the kind passed along, a 404 becomes notFound, which forgetImpl() takes as already
    // removed.
    return ignoredAnswer(*this, "DELETE", kindPath(kind) + u"/"_s + escapedSegment(externalId), std::nullopt, kind);
}

QCoro::Task<> ProviderClient::registerSlackWatches(QList<QPair<QString, QString>> watches) const {
    QJsonArray list;
    // The whole list goes in one request; no watches at all is sent as an empty array.
    for (const auto& [teamId, userId] : watches) list.append(QJsonObject{{u"teamId"_s, teamId}, {u"userId"_s, userId}});
    return ignoredAnswer(*this, "PUT", u"/v1/slack/watches"_s, QJsonObject{{u"watches"_s, list}}, std::nullopt);
}

// ---- deferred removals ------------------------------------------------------------------

QString ProviderClient::removalKey(ProviderKind kind, const QString& externalId) {
    // removalParts() cuts at the first bar, so an id may contain one but a kind's raw value must
    // not.
    return providerKind::rawValue(kind) + u'|' + externalId;
}

void ProviderClient::settleRemoval(const QString& key) {
    // Read, change and store happen in one turn of the main thread.
    QStringList list = Persistence::deferredRemovals();
    // Nothing is written when the key isn't listed, the usual case after a removal that worked at
    // once.
    if (!list.contains(key)) return;
    list.removeAll(key);
    Persistence::setDeferredRemovals(list);
}

QCoro::Task<> ProviderClient::forget(ProviderKind kind, QString externalId) const {
    return forgetImpl(*this, kind, std::move(externalId));
}

// Tries the removal now and otherwise leaves it for later. Success and notFound both strike the
// key from the deferred list; any other standard exception is logged and the key is put on the
// list, so the caller sees no error from the server or the network.
QCoro::Task<> ProviderClient::forgetImpl(ProviderClient c, ProviderKind kind, QString externalId) {
    const QString key = removalKey(kind, externalId);
    QString failure;
    try {
        co_await c.remove(kind, externalId);
        // An earlier attempt may have left this key on the list; left there, it would have the
        // connection removed again on the next retry.
        settleRemoval(key);
        co_return;
    } catch (const ProviderClientError& e) {
        if (e.kind() == ProviderClientError::Kind::notFound) {
            settleRemoval(key);
            co_return;
        }
        failure = e.message();
    } catch (const ServiceError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    DebugLog::log(providerKind::displayName(kind) + u": the server could not forget the connection yet — "_s + failure);
    deferRemoval(kind, externalId);
}

void ProviderClient::deferRemoval(ProviderKind kind, const QString& externalId) {
    const QString key = removalKey(kind, externalId);
    QStringList list = Persistence::deferredRemovals();
    // One entry per connection is enough, however often its removal fails.
    if (list.contains(key)) return;
    list.append(key);
    Persistence::setDeferredRemovals(list);
}

bool ProviderClient::isRemovalDeferred(ProviderKind kind, const QString& externalId) {
    return Persistence::deferredRemovals().contains(removalKey(kind, externalId));
}

QCoro::Task<> ProviderClient::retryDeferredRemovals() const { return retryImpl(*this); }

QCoro::Task<> ProviderClient::retryImpl(ProviderClient c) {
    // A copy taken at the start: the loop changes the stored list, and an entry deferred again
    // must not be retried within the same pass.
    const QStringList pass = Persistence::deferredRemovals();
    for (const QString& entry : pass) {
        const QStringList parts = removalParts(entry);
        // An entry without an id, or with a kind that is not known, yields no kind and is dropped
        // below.
        const std::optional<ProviderKind> kind =
            parts.size() == 2 ? providerKind::fromRawValue(parts.first()) : std::nullopt;
        if (!kind) {
            // It can never succeed.
            settleRemoval(entry);
            continue;
        }
        // An entry written in another form (a leading "|") is replaced by its
        // own key, so a removal that succeeds leaves nothing behind.
        if (entry != removalKey(*kind, parts.at(1))) settleRemoval(entry);
        // Entries go one after another, and forgetImpl() handles its own failures, so one
        // connection the server can't remove yet doesn't stop the rest.
        co_await forgetImpl(c, *kind, parts.at(1));
    }
}

// ---- the browser's success page ---------------------------------------------------------------

QString ProviderClient::callbackName(const ProviderConnection& x) {
    // Gives no value both when the profile is missing and when the field in it is, so the
    // fallbacks below cover either case.
    const auto profileField = [&x](std::optional<QString> ProviderProfile::*field) -> std::optional<QString> {
        return x.profile ? (*x.profile).*field : std::nullopt;
    };
    // Falls back from the organisation to the label and then to the id, so that there is a name to
    // show even for a bare record.
    if (x.provider == u"linear"_s)
        return profileField(&ProviderProfile::organizationName).value_or(x.label.value_or(x.externalId));
    if (x.provider == u"github"_s)
        return profileField(&ProviderProfile::login).value_or(x.label.value_or(x.externalId));
    if (x.provider == u"slack"_s) return x.label.value_or(x.externalId);
    // For the remaining providers the label is not consulted: the e-mail address, else the id.
    return profileField(&ProviderProfile::email).value_or(x.externalId);
}

bool ProviderClient::isFresh(const ProviderConnection& connection, const QDateTime& now) {
    // Without a creation date, or with one that can't be read, the connection counts as new. So
    // does a date ahead of the local clock, since the difference is then negative.
    if (!connection.createdAt) return true;
    const std::optional<QDateTime> created = SyncAPI::date(*connection.createdAt);
    if (!created) return true;
    return created->secsTo(now) < kFreshSeconds;
}

QCoro::Task<LoopbackServer::Outcome> ProviderClient::callbackOutcome(ProviderConnection connection) const {
    return callbackOutcomeImpl(*this, std::move(connection));
}

// Builds the page shown in the browser after a sign-in: the provider's connections with the new
// one on top, each with a badge.
QCoro::Task<LoopbackServer::Outcome> ProviderClient::callbackOutcomeImpl(ProviderClient c, ProviderConnection made) {
    QList<ProviderConnection> listed;
    try {
        // The list only fills out the page, so a failure to fetch it is swallowed and the new
        // connection is shown alone.
        listed = co_await c.connections();
    } catch (...) {
        listed = {made};
    }
    QList<ProviderConnection> same;
    for (const ProviderConnection& x : std::as_const(listed))
        if (x.provider == made.provider) same << x;
    // The server's list may not hold a connection of this provider; the page still needs its row.
    if (same.isEmpty()) same = {made};
    // The new connection first; the others in the server's order.
    QList<ProviderConnection> ordered;
    // Two passes keep the order within each group: B, A, C with A new becomes A, B, C.
    for (const ProviderConnection& x : std::as_const(same))
        if (x.externalId == made.externalId) ordered << x;
    for (const ProviderConnection& x : std::as_const(same))
        if (x.externalId != made.externalId) ordered << x;

    // Judged by the record given to this call, not by its copy in the server's list.
    const bool fresh = isFresh(made, c.clock->now());
    QList<CallbackPage::Row> rows;
    for (const ProviderConnection& x : std::as_const(ordered)) {
        CallbackPage::Row row;
        row.name = callbackName(x);
        row.detail = x.provider == u"slack"_s    ? u"Reactions → tasks"_s
                     : x.provider == u"linear"_s ? u"Issues assigned to you"_s
                     : x.provider == u"github"_s ? u"Review requests and assigned issues"_s
                                                 : u"Calendars"_s;
        // The new connection's status is not looked at: it is marked fresh or, when its creation
        // date is older, synced. Only the other rows can ask for a reconnect.
        if (x.externalId == made.externalId)
            row.badge = fresh ? CallbackPage::Row::Badge::fresh : CallbackPage::Row::Badge::synced;
        else
            row.badge =
                x.status == u"needs_reauth"_s ? CallbackPage::Row::Badge::reconnect : CallbackPage::Row::Badge::synced;
        rows << row;
    }
    co_return LoopbackServer::Outcome::connected(callbackName(made), rows);
}
