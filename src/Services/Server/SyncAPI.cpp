/*
 * Calls the server's sync endpoints and turns their answers into documents, pages or errors. Each
 * public method hands a copy of the object to a coroutine that does the work, and that goes
 * through sendFull, which fetches a token, calls send and renews the token once after a 401. send
 * maps statuses to SyncAPIError kinds, so the endpoint code sees only 2xx and 304 answers and
 * handles the few errors that mean something to it. Answers that cannot be read become the
 * decoding error. Renewal can also let an AuthError through.
 */
#include "Services/Server/SyncAPI.h"

#include "Models/JsonCodec.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/ServerRequest.h"
#include "Services/Sync/Persistence.h"
#include "Support/AsyncNetwork.h"
#include "Support/AsyncWorker.h"
#include "Support/ServerAddress.h"
#include "Support/WireKeys.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QUrlQuery>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Thirty seconds without any bytes moving, not a limit on the whole transfer: a large answer that
// keeps arriving is not cut off.
constexpr int kSyncTimeoutMs = 30'000;

// The parsed answer, or `decoding`.
QJsonValue parseAnswer(const QByteArray& data) {
    try {
        return json::parse(data);
    } catch (const json::DecodeError&) {
        throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    }
}

// JSON text of a payload, keys sorted, fragments allowed.
QByteArray payloadBytes(const QJsonValue& value) { return json::serialize(value, /*sortKeys=*/true); }

std::optional<QString> optionalString(const QJsonObject& o, QLatin1StringView key) {
    const QJsonValue v = o.value(key);
    // A value of another type counts as missing and does not fail the record.
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

// A JSON number that is a whole number, as an integer.
std::optional<qint64> wholeNumber(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // JSON numbers arrive as doubles, which hold whole numbers exactly up to 2^53, about 9.007e15;
    // the bound stays just below that. 12.0 gives 12, while 12.5 and 1e16 give nothing.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.0e15) return std::nullopt;
    return qint64(d);
}

}  // namespace

SyncAPI::SyncAPI(QUrl baseURL, TokenOperation token, RenewOperation renew)
    : baseURL(std::move(baseURL)), token(std::move(token)), renew(std::move(renew)) {
    // this-> is needed because the parameter of the same name hides the member and has already
    // been moved from.
    if (!this->renew)
        this->renew = [](QString rejected) { return AuthClient::shared().renewAccessToken(std::move(rejected)); };
}

QUrl SyncAPI::configuredBaseURL() { return ServerAddress::configuredBaseURL(); }

QNetworkAccessManager& SyncAPI::network() {
    // The application object owns the manager and deletes it. The QPointer then becomes null, so a
    // later call makes a new manager instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    // A network manager may be used only in the thread it lives in.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

// ---- the request core ----------------------------------------------------------

QCoro::Task<SyncAPI::Response> SyncAPI::send(SyncAPI api, QByteArray method, QString path,
                                             std::optional<QByteArray> body, Headers headers, QString bearer,
                                             async::CancelToken cancel) {
    const QUrl url = ServerAddress::join(api.baseURL, path);
    if (!url.isValid()) throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    // Checked before the request is built, so the bearer token does not go out to such an address.
    if (!ServerAddress::carriesSecretsSafely(url)) throw SyncAPIError::insecureServer(url.host());
    // A call cancelled before it starts ends as a network error with the cancel code, without
    // opening a connection.
    if (cancel.isCancelled())
        throw SyncAPIError::network(QNetworkReply::OperationCanceledError, u"Operation canceled"_s);

    QNetworkRequest request = serverJsonRequest(url, bearer, headers);
    request.setTransferTimeout(kSyncTimeoutMs);
    if (body) request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    const async::Answer answer =
        co_await async::exchange(network(), method, std::move(request), body, maxAnswerBytes, cancel);
    // Has to come before the status is dereferenced below, which is done without a test of its
    // own.
    SyncAPIError::requireAnswer(answer, u"Sync"_s, url);

    Response response;
    response.status = *answer.status;
    response.data = answer.body;
    // Names are lowered so that lookups such as "etag" work however the server writes them. Of two
    // headers with one name the later value stays.
    for (const auto& [name, value] : answer.headers)
        response.headers.insert(QString::fromLatin1(name).toLower(), QString::fromUtf8(value));

    const int status = response.status;
    // 304 passes as a success because fetchAll reads it as "nothing changed".
    if ((status >= 200 && status <= 299) || status == 304) co_return response;
    // A kind of its own, which sendFull waits for to renew the token.
    if (status == 401) throw SyncAPIError::of(SyncAPIError::Kind::unauthorized);

    const QString text = QString::fromUtf8(response.data);  // invalid bytes become U+FFFD
    if (status == 409 || status == 410) {
        // Lenient: anything but the expected shape is a plain HTTP error.
        const QJsonObject object = QJsonDocument::fromJson(response.data).object();
        // A 409 with a readable current document throws a conflict that carries it. Without one it
        // falls through to the plain HTTP error, which putImpl turns into a conflict with an empty
        // document.
        if (status == 409) {
            if (const QJsonValue current = object.value(wirekeys::current); current.isObject())
                if (auto doc = document(current.toObject())) throw SyncAPIError::conflict(std::move(*doc));
        } else if (object.value(wirekeys::error).toString() == "cursor_expired"_L1) {
            throw SyncAPIError::of(SyncAPIError::Kind::cursorExpired);
        }
    }
    throw SyncAPIError::http(status, text);
}

QCoro::Task<SyncAPI::Response> SyncAPI::sendFull(SyncAPI api, QByteArray method, QString path,
                                                 std::optional<QByteArray> body, Headers headers,
                                                 async::CancelToken cancel) {
    // Kept for the whole call, since renew is told which token was rejected.
    const QString bearer = co_await api.token();
    bool rejected = false;
    try {
        co_return co_await send(api, method, path, body, headers, bearer, cancel);
    } catch (const SyncAPIError& e) {
        if (e.kind() != SyncAPIError::Kind::unauthorized) throw;
        // Only noted here, because C++ allows no co_await inside a catch handler; the renewal
        // follows after the block.
        rejected = true;
    }
    Q_ASSERT(rejected);

    QString fresh;
    try {
        fresh = co_await api.renew(bearer);
    } catch (const AuthError& e) {
        // These two mean that no new token can be had, so callers see the same unauthorized error
        // as for a rejected one. Other failures, such as a blocked account, go on as AuthError
        // with their own text.
        if (e.kind() == AuthError::Kind::notSignedIn || e.kind() == AuthError::Kind::sessionExpired)
            throw SyncAPIError::of(SyncAPIError::Kind::unauthorized);
        throw;
    }
    // The second and last attempt: another 401 leaves as unauthorized and starts no further
    // renewal.
    co_return co_await send(api, method, path, body, headers, fresh, cancel);
}

// ---- records -------------------------------------------------------------------

std::optional<SyncDocument> SyncAPI::document(const QJsonObject& object) {
    const QJsonValue collection = object.value(wirekeys::collection);
    // The collection name is the one member a document cannot do without; the others fall back to
    // a default.
    if (!collection.isString()) return std::nullopt;
    SyncDocument doc;
    doc.collection = collection.toString();
    // A version of 3 is taken as 3, while "3", 3.5 or a missing one gives 0.
    doc.version = wholeNumber(object.value(wirekeys::version)).value_or(0);
    doc.updatedAt = date(object.value(wirekeys::updatedAt).toString()).value_or(distantPast());
    doc.deviceId = optionalString(object, wirekeys::deviceId);
    const QJsonValue data = object.value(wirekeys::data);
    // The payload is written again with sorted keys, so the same content gives the same bytes
    // whatever key order the server used. Missing data becomes the JSON text null, so the bytes
    // still parse.
    doc.data = (data.isUndefined() || data.isNull()) ? QByteArrayLiteral("null") : payloadBytes(data);
    return doc;
}

// ---- endpoints -----------------------------------------------------------------

QCoro::Task<SyncAPI::Me> SyncAPI::me(async::CancelToken cancel) const { return meImpl(*this, std::move(cancel)); }

QCoro::Task<SyncAPI::Me> SyncAPI::meImpl(SyncAPI api, async::CancelToken cancel) {
    const Response response = co_await sendFull(api, "GET", u"/v1/me"_s, std::nullopt, {}, cancel);
    try {
        // Decoding has its own try block, so errors from the request above pass through unchanged.
        co_return json::fromBytes<Me>(response.data, json::DateForm::Iso8601Lenient);
    } catch (const json::DecodeError&) {
        throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    }
}

SyncAPI::Me SyncAPI::Me::decode(json::ObjectReader& r) {
    Me me;
    // Only the id is read as required; a profile without the other members is still accepted.
    me.id = r.required<QString>(wirekeys::id);
    me.email = r.optional<QString>(wirekeys::email);
    me.name = r.optional<QString>(wirekeys::name);
    me.pictureUrl = r.optional<QString>(wirekeys::pictureUrl);
    me.createdAt = r.optional<QString>(wirekeys::createdAt);
    return me;
}

void SyncAPI::Me::encode(json::ObjectWriter& w) const {
    // Uses the same keys as decode, so what is written here can be read back there. Change the two
    // together.
    w.put(wirekeys::id, id);
    w.put(wirekeys::email, email);
    w.put(wirekeys::name, name);
    w.put(wirekeys::pictureUrl, pictureUrl);
    w.put(wirekeys::createdAt, createdAt);
}

QCoro::Task<std::optional<SyncAPI::Documents>> SyncAPI::fetchAll(std::optional<QString> ifNoneMatch,
                                                                 async::CancelToken cancel) const {
    // The copy of the object and the arguments live in the coroutine, so this SyncAPI may go away
    // while the request is under way.
    return fetchAllImpl(*this, std::move(ifNoneMatch), std::move(cancel));
}

QCoro::Task<std::optional<SyncAPI::Documents>> SyncAPI::fetchAllImpl(SyncAPI api, std::optional<QString> ifNoneMatch,
                                                                     async::CancelToken cancel) {
    Headers headers;
    // Being an extra header, it also makes serverJsonRequest bypass the local cache.
    if (ifNoneMatch) headers.append(qMakePair(QByteArray("If-None-Match"), ifNoneMatch->toUtf8()));
    const Response response = co_await sendFull(api, "GET", u"/v1/sync"_s, std::nullopt, headers, cancel);
    // An empty result means the caller's copy is still current. It is not the same as an answer
    // with an empty list of documents.
    if (response.status == 304) co_return std::nullopt;

    const QJsonValue answer = parseAnswer(response.data);
    const QJsonValue list = answer.toObject().value(wirekeys::documents);
    // The outer shape is strict: without an object holding a documents array the whole call fails.
    // Only single entries are forgiven below.
    if (!answer.isObject() || !list.isArray()) throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    Documents out;
    int entry = 0;
    for (const QJsonValue element : list.toArray()) {
        // Counted from 1 and before any skip, so the numbers match places in the answer: a bad
        // third element is reported as entry 3 even if the second was skipped too.
        ++entry;
        // One bad entry must not keep every other collection from this machine.
        if (!element.isObject()) {
            out.skipped.append(u"entry %1: not an object"_s.arg(entry));
            continue;
        }
        if (auto doc = document(element.toObject())) out.documents.append(std::move(*doc));
        else out.skipped.append(u"entry %1: no collection name"_s.arg(entry));
    }
    // A missing or mistyped member gives an empty array, so the loop does nothing.
    for (const QJsonValue name : answer.toObject().value(wirekeys::unreadable).toArray())
        if (name.isString()) out.unreadable.append(name.toString());
    // The tag a caller can pass as ifNoneMatch next time; it is left unset when the server sent
    // none.
    if (auto it = response.headers.constFind(u"etag"_s); it != response.headers.constEnd()) out.etag = *it;
    co_return out;
}

QCoro::Task<std::optional<SyncDocument>> SyncAPI::fetch(QString collection, async::CancelToken cancel) const {
    return fetchImpl(*this, std::move(collection), std::move(cancel));
}

QCoro::Task<std::optional<SyncDocument>> SyncAPI::fetchImpl(SyncAPI api, QString collection,
                                                            async::CancelToken cancel) {
    Response response;
    try {
        // Collection names are plain words and go into the path as they are.
        response = co_await sendFull(api, "GET", u"/v1/sync/"_s + collection, std::nullopt, {}, cancel);
    } catch (const SyncAPIError& e) {
        // A 404 means there is no document under this name, which is a normal result and not an
        // error.
        if (e.kind() == SyncAPIError::Kind::http && e.status() == 404) co_return std::nullopt;
        throw;
    }
    const QJsonValue answer = parseAnswer(response.data);
    std::optional<SyncDocument> doc = answer.isObject() ? document(answer.toObject()) : std::nullopt;
    // Unlike fetchAll, which skips an unreadable entry, this has a single document and fails
    // without it.
    if (!doc) throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    co_return doc;
}

QCoro::Task<SyncAPI::Written> SyncAPI::put(QString collection, QByteArray data, std::optional<qint64> baseVersion,
                                           QString deviceId, async::CancelToken cancel) const {
    return putImpl(*this, std::move(collection), std::move(data), baseVersion, std::move(deviceId), std::move(cancel));
}

QCoro::Task<SyncAPI::Written> SyncAPI::putImpl(SyncAPI api, QString collection, QByteArray data,
                                               std::optional<qint64> baseVersion, QString deviceId,
                                               async::CancelToken cancel) {
    QJsonValue payload;
    try {
        // Parsed before anything is sent, so bytes that are not JSON fail here without a request.
        // The parsed value is needed anyway, to nest it in the body as JSON and not as a string.
        payload = json::parse(data);
    } catch (const json::DecodeError&) {
        throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    }
    QJsonObject body;
    body.insert(wirekeys::data, payload);
    body.insert(wirekeys::deviceId, deviceId);
    // Left out, not sent as null or 0, when the caller has no version to build on.
    if (baseVersion) body.insert(wirekeys::baseVersion, *baseVersion);

    Response response;
    try {
        response = co_await sendFull(api, "PUT", u"/v1/sync/"_s + collection,
                                     QJsonDocument(body).toJson(QJsonDocument::Compact), {}, cancel);
    } catch (const SyncAPIError& e) {
        // A conflict that already carries a document has another kind and is thrown on from here,
        // as are all other failures. Only a 409 that send could not read goes on to the line
        // below.
        if (e.kind() != SyncAPIError::Kind::http || e.status() != 409) throw;
        // A conflict without a readable current document: merge against an empty one.
        throw SyncAPIError::conflict(
            SyncDocument{collection, 0, distantPast(), std::nullopt, QByteArrayLiteral("null")});
    }

    const QJsonObject answer = parseAnswer(response.data).toObject();
    const std::optional<qint64> version = wholeNumber(answer.value(wirekeys::version));
    // The write itself got a success status, but without its new version the call still fails.
    if (!version) throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    // If the server's time cannot be read, this machine's current time in UTC stands in, so
    // Written has a time either way.
    co_return Written{*version,
                      date(answer.value(wirekeys::updatedAt).toString()).value_or(QDateTime::currentDateTimeUtc())};
}

QCoro::Task<SyncChangesPage> SyncAPI::changes(QString since, QStringList collections, int limit,
                                              async::CancelToken cancel) const {
    return changesImpl(*this, std::move(since), std::move(collections), limit, std::move(cancel));
}

QCoro::Task<SyncChangesPage> SyncAPI::changesImpl(SyncAPI api, QString since, QStringList collections, int limit,
                                                  async::CancelToken cancel) {
    QUrlQuery query;
    query.addQueryItem(u"since"_s, since);
    query.addQueryItem(u"limit"_s, QString::number(limit));
    // With no names given the parameter is left out altogether; a and b are sent as one value,
    // "a,b".
    if (!collections.isEmpty()) query.addQueryItem(u"collections"_s, collections.join(u','));
    const QString path = u"/v1/sync/changes?"_s + query.toString(QUrl::FullyEncoded);
    const Response response = co_await sendFull(api, "GET", path, std::nullopt, {}, cancel);

    // Up to a few hundred items and megabytes: not for the main thread.
    // Named, not a temporary of the co_await: GCC 12 destroys such a temporary twice.
    auto work = [data = response.data, since, limit] { return readChangesPage(data, since, limit); };
    // The work holds its own copies of the data, cursor and limit, so it shares no variables of
    // this coroutine with the worker thread.
    SyncChangesPage page = co_await async::onWorker(std::move(work));
    co_return page;
}
