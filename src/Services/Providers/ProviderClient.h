#pragma once

#include "Services/Providers/ProviderClientError.h"
#include "Services/Providers/ProviderRecords.h"
#include "Services/SignIn/LoopbackServer.h"
#include "Support/AsyncClock.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// The client of the provider broker of the product's server: it starts and
// finishes OAuth connect flows, fetches short-lived provider access tokens,
// hands over refresh tokens older versions kept, asks for polls, stores
// per-connection settings, lists and removes connections and registers the
// Slack watches.
//
// A plain value holding the base address and two functions that supply the
// product account's token; it keeps no state. Every request carries that token,
// the device id and JSON headers, times out after 30 s, and is sent once more
// with a renewed token when the server rejects the first. Every failure is one
// ProviderClientError, except those of the token source, which pass unchanged.
// Use from the main thread.
class ProviderClient {
public:
    // Yields the product account's current access token.
    using TokenOperation = std::function<QCoro::Task<QString>()>;
    // Takes the token the server has just rejected and yields a renewed one.
    using RenewOperation = std::function<QCoro::Task<QString>(QString rejected)>;

    QUrl baseURL;
    TokenOperation token;
    RenewOperation renew;
    // Where "now" comes from (the default expiry of a token, the "New" badge);
    // must outlive the client.
    async::Clock* clock = &async::Clock::system();

    // The most of an answer the client reads: the broker answers with tokens and
    // short lists of connections, far below this.
    static constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;

    // Without `renew`, rejected tokens are renewed by AuthClient::shared().
    ProviderClient(QUrl baseURL, TokenOperation token, RenewOperation renew = {});

    // The program's one instance: the configured server with the account client's tokens.
    static const ProviderClient& shared();

    // ---- operations -------------------------------------------------------------------

    // The hint is sent only when present and not empty.
    QCoro::Task<ProviderStart> start(ProviderKind kind, QString redirectURI, std::optional<QString> loginHint) const;
    QCoro::Task<ProviderConnectResult> connect(ProviderKind kind, QString code, QString state) const;
    // `force` demands a newly issued token.
    QCoro::Task<ProviderToken> accessToken(ProviderKind kind, QString externalId, bool force) const;
    // The scope is sent only when present and not empty.
    QCoro::Task<ProviderConnectResult> adopt(ProviderKind kind, QString refreshToken,
                                             std::optional<QString> scope) const;
    QCoro::Task<ProviderPollResult> poll(ProviderKind kind, QString externalId, QStringList calendarIds) const;
    // Absent lists are left out; a given empty list is sent.
    QCoro::Task<> updateLinearSettings(QString externalId, bool onlyAssignedToMe, std::optional<QStringList> teamIds,
                                       std::optional<QStringList> stateNames) const;
    QCoro::Task<> updateGitHubSettings(QString externalId, bool assigned, bool reviewRequested, bool authored,
                                       bool mentioned, QStringList repos) const;
    QCoro::Task<ProviderConnection> connectFireflies(QString apiKey) const;
    QCoro::Task<QList<ProviderConnection>> connections() const;
    QCoro::Task<> remove(ProviderKind kind, QString externalId) const;
    // Pairs of (teamId, userId), in order.
    QCoro::Task<> registerSlackWatches(QList<QPair<QString, QString>> watches) const;

    // ---- deferred removals -------------------------------------------------------------

    // Asks the server to forget a connection; when it cannot confirm that, the
    // removal is kept (local store key "deferredRemovals") for a later pass.
    // Never fails.
    QCoro::Task<> forget(ProviderKind kind, QString externalId) const;
    // Replays the kept removals, one at a time, in order. Never fails.
    QCoro::Task<> retryDeferredRemovals() const;
    // "<kind raw value>|<external id as given>".
    static QString removalKey(ProviderKind kind, const QString& externalId);
    // Keeps a removal the server refused for the next pass.
    static void deferRemoval(ProviderKind kind, const QString& externalId);
    // A removal of this connection waits for the server.
    static bool isRemovalDeferred(ProviderKind kind, const QString& externalId);

    // ---- the browser's success page --------------------------------------------------------

    // The success page's outcome for the connection just made: the user's
    // connections of that provider, the new one first. Never fails: without
    // the list, the new connection alone.
    QCoro::Task<LoopbackServer::Outcome> callbackOutcome(ProviderConnection connection) const;
    // The name a connection goes by on the page.
    static QString callbackName(const ProviderConnection& connection);
    // Made less than 600 s before `now`, or of unknown age.
    static bool isFresh(const ProviderConnection& connection, const QDateTime& now);

    // ---- request building -----------------------------------------------------------------

    // An id as one path segment: everything but letters, digits and "-._~"
    // percent-escaped (upper-case hexadecimal, UTF-8 bytes).
    static QString escapedSegment(const QString& id);
    // The refusal of a request with `status` and `data`; `provider` is the kind
    // the request concerns, if any.
    static ProviderClientError failure(int status, const QByteArray& data, std::optional<ProviderKind> provider);

    // The request core: one attempt, and one more with a renewed token after a
    // 401. Returns the answer's bytes.
    QCoro::Task<QByteArray> send(QByteArray method, QString path, std::optional<QJsonObject> body,
                                 std::optional<ProviderKind> provider) const;

private:
    static QCoro::Task<QByteArray> sendImpl(ProviderClient client, QByteArray method, QString path,
                                            std::optional<QJsonObject> body, std::optional<ProviderKind> provider);
    static QCoro::Task<QByteArray> attempt(ProviderClient client, QByteArray method, QString path,
                                           std::optional<QJsonObject> body, std::optional<ProviderKind> provider,
                                           QString bearer);
    template <class T>
    static T decode(const QByteArray& data);

    static QCoro::Task<ProviderStart> startImpl(ProviderClient c, ProviderKind kind, QString redirectURI,
                                                std::optional<QString> loginHint);
    static QCoro::Task<ProviderConnectResult> connectImpl(ProviderClient c, ProviderKind kind, QString code,
                                                          QString state);
    static QCoro::Task<ProviderToken> accessTokenImpl(ProviderClient c, ProviderKind kind, QString externalId,
                                                      bool force);
    static QCoro::Task<ProviderConnectResult> adoptImpl(ProviderClient c, ProviderKind kind, QString refreshToken,
                                                        std::optional<QString> scope);
    static QCoro::Task<ProviderPollResult> pollImpl(ProviderClient c, ProviderKind kind, QString externalId,
                                                    QStringList calendarIds);
    static QCoro::Task<> ignoredAnswer(ProviderClient c, QByteArray method, QString path,
                                       std::optional<QJsonObject> body, std::optional<ProviderKind> provider);
    static QCoro::Task<ProviderConnection> connectFirefliesImpl(ProviderClient c, QString apiKey);
    static QCoro::Task<QList<ProviderConnection>> connectionsImpl(ProviderClient c);
    static QCoro::Task<> forgetImpl(ProviderClient c, ProviderKind kind, QString externalId);
    static QCoro::Task<> retryImpl(ProviderClient c);
    static QCoro::Task<LoopbackServer::Outcome> callbackOutcomeImpl(ProviderClient c, ProviderConnection connection);

    static void settleRemoval(const QString& key);
    static QNetworkAccessManager& network();
};
