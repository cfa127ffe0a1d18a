#pragma once

#include "Models/JsonCodec.h"
#include "Models/SyncChangesPage.h"
#include "Models/SyncDocument.h"
#include "Services/Server/SyncAPIError.h"
#include "Support/AsyncCancel.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// The client of the server's sync endpoints: the profile, the synchronised
// documents and the change feed. A plain value, freely copied; it holds no
// mutable state. Every request carries the access token, the device id and JSON
// headers, times out after 30 s, and is sent once more with a renewed token when
// the server rejects the first one.
//
// Each endpoint takes an optional cancel token: cancelling stops the transfer,
// which then fails as `network`. Use from the main thread.
class SyncAPI {
public:
    // Yields the current access token.
    using TokenOperation = std::function<QCoro::Task<QString>()>;
    // Takes the token the server rejected and yields a fresh one.
    using RenewOperation = std::function<QCoro::Task<QString>(QString rejected)>;

    // The signed-in user's profile.
    struct Me {
        QString id;
        std::optional<QString> email;
        std::optional<QString> name;
        std::optional<QString> pictureUrl;
        // The server's text, unparsed.
        std::optional<QString> createdAt;

        bool operator==(const Me&) const = default;

        static Me decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // A raw answer: the whole body, the status, and the header fields with lower-cased names.
    struct Response {
        QByteArray data;
        int status = 0;
        QHash<QString, QString> headers;
    };

    // All documents and the entity tag of the set.
    struct Documents {
        QList<SyncDocument> documents;
        std::optional<QString> etag;
        // Collections the server holds but could not read back itself ("unreadable"), in its order.
        QStringList unreadable;
        // The entries of the answer that are no document (not an object, or without a
        // collection name), each said as "entry <n>: <why>" without its contents;
        // which collections they held is unknown.
        QStringList skipped;
    };

    // A write the server accepted.
    struct Written {
        qint64 version = 0;
        QDateTime updatedAt;
    };

    QUrl baseURL;
    TokenOperation token;
    RenewOperation renew;

    // The most of any answer the client reads. A sound one stays far below: the
    // server keeps a document to 2 MB (ten of them come at once) and a feed page
    // to 16 MB of items. Anything larger is cut off and refused.
    static constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;

    // Without `renew`, rejected tokens are renewed by AuthClient::shared().
    SyncAPI(QUrl baseURL, TokenOperation token, RenewOperation renew = {});

    // The server base URL from the information file (trimmed; the local
    // development server when it is missing or unusable).
    static QUrl configuredBaseURL();
    // Reads the server's ISO-8601 dates, with or without fractional seconds.
    static std::optional<QDateTime> date(const QString& text);
    // What a missing date reads as.
    static QDateTime distantPast();

    // GET /v1/me.
    QCoro::Task<Me> me(async::CancelToken cancel = {}) const;
    // GET /v1/sync, conditional on `ifNoneMatch`; absent when nothing changed (304).
    // An entry that is no document is skipped (and listed), not a failure of the whole answer.
    QCoro::Task<std::optional<Documents>> fetchAll(std::optional<QString> ifNoneMatch,
                                                   async::CancelToken cancel = {}) const;
    // GET /v1/sync/<collection>; absent when the server has none (404).
    QCoro::Task<std::optional<SyncDocument>> fetch(QString collection, async::CancelToken cancel = {}) const;
    // PUT /v1/sync/<collection> against `baseVersion` (left out when absent).
    QCoro::Task<Written> put(QString collection, QByteArray data, std::optional<qint64> baseVersion, QString deviceId,
                             async::CancelToken cancel = {}) const;
    // GET /v1/sync/changes: one page after `since`, of at most `limit` changes:
    // a page that holds more is refused whole. It is read on a worker thread.
    QCoro::Task<SyncChangesPage> changes(QString since, QStringList collections, int limit,
                                         async::CancelToken cancel = {}) const;

    // A change-feed page's body as a page: an item that does not read is skipped
    // (and listed), a missing cursor stays `since`. Throws SyncAPIError
    // (decoding) for a body without a readable "items" list, and (refused) for
    // one of more than `limit` items, which are not read.
    static SyncChangesPage readChangesPage(const QByteArray& body, const QString& since, int limit);

private:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Reads one document object; absent without a "collection" string.
    static std::optional<SyncDocument> document(const QJsonObject& object);

    // One request with the given token.
    static QCoro::Task<Response> send(SyncAPI api, QByteArray method, QString path, std::optional<QByteArray> body,
                                      Headers headers, QString bearer, async::CancelToken cancel);
    // Token, request, and on rejection one renewal and one more request.
    static QCoro::Task<Response> sendFull(SyncAPI api, QByteArray method, QString path, std::optional<QByteArray> body,
                                          Headers headers, async::CancelToken cancel);

    static QCoro::Task<Me> meImpl(SyncAPI api, async::CancelToken cancel);
    static QCoro::Task<std::optional<Documents>> fetchAllImpl(SyncAPI api, std::optional<QString> ifNoneMatch,
                                                              async::CancelToken cancel);
    static QCoro::Task<std::optional<SyncDocument>> fetchImpl(SyncAPI api, QString collection,
                                                              async::CancelToken cancel);
    static QCoro::Task<Written> putImpl(SyncAPI api, QString collection, QByteArray data,
                                        std::optional<qint64> baseVersion, QString deviceId, async::CancelToken cancel);
    static QCoro::Task<SyncChangesPage> changesImpl(SyncAPI api, QString since, QStringList collections, int limit,
                                                    async::CancelToken cancel);

    // The one transport every sync client shares (lives with the application object).
    static QNetworkAccessManager& network();
};
