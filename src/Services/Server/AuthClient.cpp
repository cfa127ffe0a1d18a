/*
 * Talks to the account endpoints, keeps the resulting session and tokens in the Keychain, and
 * hands out a usable access token on request. Requests posted here go through send(); post() and
 * postIgnoringBody() add the status handling, while performRefresh() reads the raw answer itself.
 * The sign-in paths end in persist(), and token requests run from currentTokens() to
 * refreshOnce(), which shares one renewal among its callers. Tokens live in three places: the
 * Keychain, m_cachedTokens, and m_unsavedTokens for a pair whose Keychain write failed. The client
 * may be destroyed while a coroutine is suspended, so code after a co_await checks a QPointer or
 * uses only values copied beforehand.
 */
#include "Services/Server/AuthClient.h"

#include "Services/Desktop/CrashReporting.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Server/SyncAPI.h"
#include "Services/SignIn/LoopbackServer.h"
#include "Services/SignIn/SystemBrowser.h"
#include "Services/Sync/Persistence.h"
#include "Support/AsyncNetwork.h"
#include "Support/DebugLog.h"
#include "Support/SafeLinks.h"
#include "Support/ServerAddress.h"
#include "Support/WireKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// send() takes milliseconds, so these arrive there as 60000 and 3000. The short one keeps a
// sign-out from hanging on an unresponsive server.
constexpr auto kRequestTimeout = 60s;
constexpr auto kSignOutTimeout = 3s;

const QString kUnreadable = u"The server sent a response Plenwick couldn't read."_s;

// Trimmed and lower-cased.
QString normalisedEmail(const QString& email) { return email.trimmed().toLower(); }

// A picture address as the session keeps it; absent when it does not parse.
std::optional<QUrl> pictureURL(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

// Writes dates in the ReferenceSeconds form, which decoded() also reads. Change both together, or
// records already stored stop decoding. Server answers are a separate case and are read with
// Iso8601Lenient.
QByteArray keychainJson(const auto& record) { return json::toBytes(record, json::DateForm::ReferenceSeconds); }

// The consent page's address when it is one a browser may be sent to: an
// absolute http or https address with a host. Anything else (another scheme,
// a relative or broken address) gives an invalid URL.
QUrl browserURL(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return SafeLinks::isWebLink(url) ? url : QUrl();
}

// The path of the consent page's own redirect address when that address is
// our loopback listener, so the listener takes redirects on that path only.
std::optional<QString> loopbackCallbackPath(const QUrl& authorize) {
    // The port has to be written out in the redirect: QUrl::port() gives -1 when it is missing,
    // which fails the comparison. A loopback http redirect to port 8414 with path "/cb" yields
    // "/cb", one with no path yields "/", and the same address on port 8415 yields nothing.
    const QUrlQuery query(authorize);
    if (!query.hasQueryItem(u"redirect_uri"_s)) return std::nullopt;
    // The redirect is itself percent-encoded inside the query, so it is fully decoded before being
    // parsed as a URL of its own.
    const QUrl redirect(query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), QUrl::StrictMode);
    const QString host = redirect.host().toLower();
    if (!redirect.isValid() || redirect.scheme().toLower() != u"http"_s ||
        (host != u"127.0.0.1"_s && host != u"localhost"_s) || redirect.port() != AuthClient::googleCallbackPort)
        return std::nullopt;
    return redirect.path().isEmpty() ? u"/"_s : redirect.path();
}

// A waiting error as a developer reads it.
QString describe(const std::exception_ptr& error) {
    // An exception_ptr can only be examined by rethrowing it. Handlers are tried in order, so the
    // specific type stays ahead of std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const GoogleAuthError& e) {
        return e.describe();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

}  // namespace

// ---- answer records ------------------------------------------------------------

AuthClient::APIUser AuthClient::APIUser::decode(json::ObjectReader& r) {
    // Only the id and the email are required; name, picture and creation time may be missing.
    // encode() writes the same keys, so a record survives a round trip.
    APIUser u;
    u.id = r.required<QString>(wirekeys::id);
    u.email = r.required<QString>(wirekeys::email);
    u.name = r.optional<QString>(wirekeys::name);
    u.pictureUrl = r.optional<QString>(wirekeys::pictureUrl);
    u.createdAt = r.optional<QString>(wirekeys::createdAt);
    return u;
}

void AuthClient::APIUser::encode(json::ObjectWriter& w) const {
    w.put(wirekeys::id, id);
    w.put(wirekeys::email, email);
    w.put(wirekeys::name, name);
    w.put(wirekeys::pictureUrl, pictureUrl);
    w.put(wirekeys::createdAt, createdAt);
}

AuthClient::GoogleStart AuthClient::GoogleStart::decode(json::ObjectReader& r) {
    GoogleStart g;
    g.authorizeUrl = r.required<QString>(wirekeys::authorizeUrl);
    g.state = r.required<QString>(wirekeys::state);
    return g;
}

void AuthClient::GoogleStart::encode(json::ObjectWriter& w) const {
    w.put(wirekeys::authorizeUrl, authorizeUrl);
    w.put(wirekeys::state, state);
}

AuthClient::AuthResponse AuthClient::AuthResponse::decode(json::ObjectReader& r) {
    AuthResponse a;
    a.user = r.required<APIUser>(wirekeys::user);
    a.accessToken = r.required<QString>(wirekeys::accessToken);
    a.refreshToken = r.required<QString>(wirekeys::refreshToken);
    // A duration, not a moment. It means something only relative to when the answer arrived, so
    // expiry() turns it into an absolute time as soon as the tokens are built.
    a.expiresIn = r.required<double>(wirekeys::expiresIn);
    return a;
}

void AuthClient::AuthResponse::encode(json::ObjectWriter& w) const {
    w.put(wirekeys::user, user);
    w.put(wirekeys::accessToken, accessToken);
    w.put(wirekeys::refreshToken, refreshToken);
    w.put(wirekeys::expiresIn, expiresIn);
}

// ---- the object ----------------------------------------------------------------

AuthClient& AuthClient::shared() {
    // The application object owns the client and deletes it. The QPointer then becomes null, so a
    // later call builds a new client instead of returning a dangling reference.
    static QPointer<AuthClient> instance;
    if (!instance) instance = new AuthClient(baseURL(), async::Clock::system(), QCoreApplication::instance());
    return *instance;
}

QUrl AuthClient::baseURL() { return ServerAddress::configuredBaseURL(); }

AuthClient::AuthClient(QUrl baseURL, async::Clock& clock, QObject* parent)
    : QObject(parent), m_baseURL(std::move(baseURL)), m_clock(clock), m_network(new QNetworkAccessManager(this)) {
    // Like a private session: no cookies kept, no cache, no stored credentials.
    m_network->setCookieJar(nullptr);
}

// A renewal may still be waiting on the network. Its coroutine holds a QPointer to this client and
// checks it before touching any member again.
AuthClient::~AuthClient() { m_refresh.cancel(); }

// Converts to whole milliseconds so that fractions of a second count: 3600 becomes 3600000 ms from
// now, and 0.5 becomes 500 ms.
QDateTime AuthClient::expiry(double expiresIn) const { return m_clock.now().addMSecs(qint64(expiresIn * 1000.0)); }

bool AuthClient::isFresh(const AuthTokens& tokens) const {
    // The boundary is inclusive: with exactly 60000 ms left a token is fresh, with 59999 ms it is
    // not. An expired token gives a negative difference and is stale too. A token issued for only
    // 30 seconds is stale at once, so each accessToken() call would renew it.
    return m_clock.now().msecsTo(tokens.expiresAt) >= qint64(std::chrono::milliseconds(renewalMargin).count());
}

// ---- requests ------------------------------------------------------------------

QCoro::Task<AuthClient::Answer> AuthClient::send(QString path, QJsonObject body, std::chrono::milliseconds timeout,
                                                 async::CancelToken cancel) {
    // The address checks come before anything is built or sent, so a refused address never sees
    // the body. Callers get back any HTTP status, including 4xx and 5xx, and decide for themselves
    // what it means; exceptions are kept for requests that produced no usable answer.
    const QUrl url = ServerAddress::join(m_baseURL, path);
    // Status 0 marks an error that did not come from an HTTP answer; the Google sign-in uses it
    // the same way.
    if (!url.isValid()) throw AuthError::server(0, u"The Plenwick server address is not usable."_s);
    // Passwords and tokens never travel over plain HTTP to another machine.
    if (!ServerAddress::carriesSecretsSafely(url)) throw AuthError::insecureServer(url.host());
    if (cancel.isCancelled()) throw AuthError::network(u"Operation canceled"_s);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Qt counts this as time without any bytes moving, not as a limit on the whole transfer.
    request.setTransferTimeout(int(timeout.count()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");

    QPointer<AuthClient> self(this);
    // Named: GCC 12 destroys a temporary made inside a co_await expression twice.
    const std::optional<QByteArray> sent = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const async::Answer answer =
        co_await async::exchange(*m_network, "POST", std::move(request), sent, maxAnswerBytes, cancel);
    if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);
    // A refusal is checked before the status, so it wins even when the server did answer with one.
    if (!answer.refusal.isEmpty()) throw AuthError::refused(answer.refusal);
    // Qt also reports an error for statuses such as 401 or 500. Only an error without a status
    // means that nobody answered, so a 401 passes through here and reaches the caller with its
    // body.
    if (!answer.status && answer.error != QNetworkReply::NoError) {
        DebugLog::logNoAnswer(u"Account"_s, url, answer.errorText);
        throw AuthError::network(answer.errorText);
    }
    // With neither a status nor an error the status becomes 0, which fails every caller's 200 to
    // 299 test and is handled as a failure.
    co_return Answer{answer.body, answer.status.value_or(0)};
}

// Sends the body and decodes a 2xx answer as T; any other status is turned into an AuthError by
// mapFailure(). Used where a failure only has to be reported, as it throws away the raw status and
// body that performRefresh() needs.
template <class T>
QCoro::Task<T> AuthClient::post(QString path, QJsonObject body, async::CancelToken cancel) {
    const Answer answer = co_await send(path, std::move(body), kRequestTimeout, std::move(cancel));
    if (answer.status >= 200 && answer.status <= 299) {
        try {
            co_return json::fromBytes<T>(answer.body, json::DateForm::Iso8601Lenient);
        } catch (const json::DecodeError&) {
            // Reported as 200 whichever 2xx status came back, so an undecodable 201 also shows up
            // as 200.
            throw AuthError::server(200, kUnreadable);
        }
    }
    const AuthError error = mapFailure(answer.status, answer.body);
    DebugLog::log(u"Auth: "_s + path + u" failed ("_s + QString::number(answer.status) + u")"_s);
    throw error;
}

// The counterpart of post() for endpoints where only success matters: a 2xx answer counts as done
// whatever its body holds, even one that would not decode. It passes no cancel token, so the
// timeout is what bounds it.
QCoro::Task<> AuthClient::postIgnoringBody(QString path, QJsonObject body, std::chrono::milliseconds timeout) {
    const Answer answer = co_await send(path, std::move(body), timeout);
    if (answer.status >= 200 && answer.status <= 299) co_return;
    const AuthError error = mapFailure(answer.status, answer.body);
    DebugLog::log(u"Auth: "_s + path + u" failed ("_s + QString::number(answer.status) + u")"_s);
    throw error;
}

// ---- sign-in, sign-up, reset ------------------------------------------------------

QCoro::Task<AuthClient::SignInResult> AuthClient::signIn(QString email, QString password) {
    // Only the email is normalised. The password goes out exactly as typed, because spaces and
    // case are part of it.
    const QString address = normalisedEmail(email);
    DebugLog::log(u"Auth: signing in "_s + address);
    QJsonObject body;
    body.insert(wirekeys::email, address);
    body.insert(wirekeys::password, password);
    body.insert(wirekeys::deviceId, Persistence::cachedDeviceId());
    QPointer<AuthClient> self(this);
    const AuthResponse response = co_await post<AuthResponse>(u"/v1/auth/login"_s, std::move(body));
    // persist() writes members and the Keychain under this client's prefix, so it must not run
    // once the client is gone. The answer is dropped then and nothing is stored.
    if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);
    co_return persist(response, SignInProvider::password);
}

QCoro::Task<AuthClient::SignInResult> AuthClient::signUp(QString email, QString password, std::optional<QString> name) {
    const QString address = normalisedEmail(email);
    DebugLog::log(u"Auth: creating account for "_s + address);
    QJsonObject body;
    body.insert(wirekeys::email, address);
    body.insert(wirekeys::password, password);
    body.insert(wirekeys::deviceId, Persistence::cachedDeviceId());
    // A name of nothing but spaces is left out of the body altogether, so the server sees no name
    // rather than an empty one.
    if (name) {
        const QString trimmed = name->trimmed();
        if (!trimmed.isEmpty()) body.insert(wirekeys::name, trimmed);
    }
    QPointer<AuthClient> self(this);
    const AuthResponse response = co_await post<AuthResponse>(u"/v1/auth/signup"_s, std::move(body));
    if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);
    co_return persist(response, SignInProvider::password);
}

QCoro::Task<> AuthClient::requestPasswordReset(QString email) {
    QJsonObject body;
    body.insert(wirekeys::email, normalisedEmail(email));
    try {
        co_await postIgnoringBody(u"/v1/auth/forgot"_s, std::move(body));
    } catch (const AuthError& e) {
        // Only a server error with status 503 gets the dedicated kind. Everything else, including
        // network errors and other statuses, is rethrown unchanged.
        if (e.kind() == AuthError::Kind::server && e.status() == 503)
            throw AuthError::of(AuthError::Kind::resetEmailUnavailable);
        throw;
    }
}

QCoro::Task<AuthClient::SignInResult> AuthClient::signInWithGoogle(async::CancelToken cancel) {
    DebugLog::log(u"Auth: starting Google sign-in"_s);
    QPointer<AuthClient> self(this);
    QJsonObject startBody;
    startBody.insert(wirekeys::deviceId, Persistence::cachedDeviceId());
    const GoogleStart start = co_await post<GoogleStart>(u"/v1/auth/google/start"_s, std::move(startBody), cancel);
    if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);

    // Only a web address goes to the browser.
    const QUrl authorize = browserURL(start.authorizeUrl);
    if (!authorize.isValid()) throw AuthError::server(0, u"The server returned an unusable sign-in URL."_s);

    // The listener has to hold the port before the browser opens, or a quick redirect would find
    // nobody there. The order is therefore: listen, set the path, set the expected state, then
    // open the page.
    std::shared_ptr<LoopbackServer> listener;
    try {
        listener = LoopbackServer::create(googleCallbackPort, m_clock);
    } catch (const GoogleAuthError&) {
        throw AuthError::server(0, u"Port "_s + QString::number(googleCallbackPort) +
                                       u" is already in use. Close whatever is using it and try again."_s);
    }
    if (const std::optional<QString> path = loopbackCallbackPath(authorize)) listener->setCallbackPath(*path);
    // Only a redirect of this attempt counts, from now on.
    listener->expectState(start.state);
    // The last chance to give up before a browser tab appears. The listener is stopped first so
    // that the next attempt can take the port.
    if (cancel.isCancelled()) {
        listener->stop();
        throw async::Cancelled();
    }

    const bool opened = m_urlOpener ? SystemBrowser::openWith(m_urlOpener, authorize) : SystemBrowser::open(authorize);
    // Not fatal: the wait below starts regardless and ends with a code, an error, a cancel or the
    // 900-second limit.
    if (!opened) DebugLog::log(u"Auth: the browser could not be opened for Google sign-in"_s);

    QString code;
    std::exception_ptr failure;
    // Catches every failure, whatever its type, so that each one passes through the stop() below.
    // A listener left running would keep port 8414 and make the next attempt fail as already in
    // use.
    try {
        code = co_await listener->waitForCode(start.state, googleWaitTime, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The listener has answered the tab itself; the port is ours no longer.
        listener->stop();
        DebugLog::log(u"Auth: Google sign-in did not complete: "_s + describe(failure));
        std::rethrow_exception(failure);
    }

    // The tab waits for the outcome, so it never reads "connected" for a failed sign-in.
    AuthResponse response;
    try {
        // The wait can last up to fifteen minutes, so the client may have gone in the meantime;
        // post() is a member call and needs it alive.
        if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);
        QJsonObject finishBody;
        finishBody.insert(wirekeys::code, code);
        finishBody.insert(wirekeys::state, start.state);
        finishBody.insert(wirekeys::deviceId, Persistence::cachedDeviceId());
        response = co_await post<AuthResponse>(u"/v1/auth/google"_s, std::move(finishBody), cancel);
        // Nothing suspends between this check and persist(), so it covers the rest of the method.
        if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);
    } catch (...) {
        // The outcome goes out before stop(), since the tab is still waiting on this listener for
        // it.
        listener->report(LoopbackServer::Outcome::failed(u"exchange_failed"_s));
        listener->stop();
        throw;
    }
    listener->report(LoopbackServer::Outcome::connected(response.user.email, {}));
    listener->stop();
    co_return persist(response, SignInProvider::google);
}

// ---- stored session and tokens -----------------------------------------------------

namespace {

const char* const kLegacyAccounts[] = {"auth0.session", "auth0.tokens"};
// One flag for the whole process, not one per client. legacyPurge() and restoreSession() share it,
// so whichever runs first does the clean-up and the other skips it.
bool g_legacyPurged = false;

// The record in a Keychain answer; nothing when it holds none or not that record.
template <class T>
std::optional<T> decoded(const Keychain::Answer& answer) {
    // A failed read and an undecodable record both come back as nothing. A caller that has to tell
    // them apart looks at the status itself, as restoreSession() does.
    if (answer.status != Keychain::success) return std::nullopt;
    try {
        return json::fromBytes<T>(answer.data, json::DateForm::ReferenceSeconds);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

void logStoredSession(bool session, bool tokens) {
    DebugLog::log(u"Auth: stored session "_s + (session ? u"found"_s : u"missing"_s) + u", tokens "_s +
                  (tokens ? u"found"_s : u"missing"_s));
}

}  // namespace

void AuthClient::legacyPurge() const {
    if (g_legacyPurged) return;
    // Set before the work starts, so an item that could not be removed is not tried again until
    // the next launch.
    g_legacyPurged = true;
    for (const char* name : kLegacyAccounts) {
        if (Keychain::get(account(name))) {
            Keychain::deleteItem(account(name));
            DebugLog::log(u"Auth: removed stale Keychain item "_s + QLatin1String(name));
        }
    }
}

AuthClient::SignInResult AuthClient::persist(const AuthResponse& response, SignInProvider provider) {
    UserSession session;
    session.sub = response.user.id;
    session.email = response.user.email;
    // The session's name is not optional, so a missing one is stored as an empty string.
    session.name = response.user.name.value_or(QString());
    session.pictureURL = pictureURL(response.user.pictureUrl);
    session.signedInAt = m_clock.now();
    session.provider = provider;
    const AuthTokens tokens{response.accessToken, response.refreshToken, expiry(response.expiresIn)};

    legacyPurge();
    // Tokens first and the session last; when either write fails neither stays,
    // so a restart never pairs one user's session with another user's tokens.
    try {
        Keychain::set(keychainJson(tokens), account(tokensAccount));
        Keychain::set(keychainJson(session), account(sessionAccount));
    } catch (...) {
        // This also removes whatever an earlier sign-in had stored: after a failed write nobody is
        // signed in, and the caller gets the Keychain's error.
        clearStoredSession();
        throw;
    }
    // Only set once both writes have succeeded, so the cache never holds tokens from a sign-in
    // that was undone.
    m_cachedTokens = tokens;
    DebugLog::log(u"Auth: signed in as "_s + session.email);
    return {session, tokens};
}

std::optional<UserSession> AuthClient::storedSession() {
    legacyPurge();
    const std::optional<UserSession> session = Keychain::getCodable<UserSession>(account(sessionAccount));
    // The tokens are read here only for the log line; a session is returned even when its tokens
    // are missing.
    logStoredSession(session.has_value(), storedTokens().has_value());
    return session;
}

// Everything taken from the members is copied before the first co_await. From there on only local
// values, the Keychain and the log are used, so no QPointer check is needed.
QCoro::Task<AuthClient::StoredSession> AuthClient::restoreSession() {
    // Only names are taken from the client: it may be gone before the keyring answers.
    QList<QPair<QString, QString>> legacy;  // (item, name in the log)
    if (!g_legacyPurged) {
        g_legacyPurged = true;
        for (const char* name : kLegacyAccounts) legacy.append({account(name), QLatin1String(name)});
    }
    const QString sessionItem = account(sessionAccount);
    const QString tokensItem = account(tokensAccount);

    for (const auto& [item, name] : std::as_const(legacy)) {
        if ((co_await Keychain::getAsync(item)).status != Keychain::success) continue;
        co_await Keychain::deleteItemAsync(item);
        DebugLog::log(u"Auth: removed stale Keychain item "_s + name);
    }
    const Keychain::Answer sessionAnswer = co_await Keychain::getAsync(sessionItem);
    const Keychain::Answer tokensAnswer = co_await Keychain::getAsync(tokensItem);

    StoredSession stored;
    stored.session = decoded<UserSession>(sessionAnswer);
    logStoredSession(stored.session.has_value(), decoded<AuthTokens>(tokensAnswer).has_value());
    // A missing item is the normal signed-out case and not a failure. A record that was read but
    // does not decode leaves both fields empty, so it looks the same as signed out; a locked
    // keyring fills keychainFailure instead.
    if (sessionAnswer.status != Keychain::success && sessionAnswer.status != Keychain::itemNotFound)
        stored.keychainFailure = sessionAnswer.status;
    co_return stored;
}

std::optional<AuthTokens> AuthClient::storedTokens() const {
    return Keychain::getCodable<AuthTokens>(account(tokensAccount));
}

// Returns the newest tokens known, which may already be stale: callers test isFresh() themselves.
// Unsaved tokens come first because the Keychain still holds the older pair, and each call tries
// again to write them.
std::optional<AuthTokens> AuthClient::currentTokens() {
    if (m_unsavedTokens) {
        // A copy, not a reference: save() resets m_unsavedTokens before it last uses its argument,
        // so passing the member itself would leave that argument dangling.
        const AuthTokens unsaved = *m_unsavedTokens;
        save(unsaved);
        return unsaved;
    }
    if (m_cachedTokens && isFresh(*m_cachedTokens)) return m_cachedTokens;
    // A cached pair close to expiry is not returned from memory; the Keychain is read again, and
    // its answer replaces the cache even when it is empty.
    m_cachedTokens = storedTokens();
    return m_cachedTokens;
}

void AuthClient::save(const AuthTokens& tokens) {
    try {
        Keychain::set(keychainJson(tokens), account(tokensAccount));
        m_unsavedTokens.reset();
        m_cachedTokens = tokens;
    } catch (const std::exception&) {
        // The wrapper has logged and warned; keep them in memory and try again later.
        m_unsavedTokens = tokens;
    }
}

// Clears the memory copies along with the items. If m_unsavedTokens stayed, the next
// currentTokens() call would write the tokens back to the Keychain.
void AuthClient::clearStoredSession() {
    Keychain::deleteItem(account(sessionAccount));
    Keychain::deleteItem(account(tokensAccount));
    m_unsavedTokens.reset();
    m_cachedTokens.reset();
}

// ---- tokens ----------------------------------------------------------------------

QCoro::Task<QString> AuthClient::accessToken() {
    const std::optional<AuthTokens> tokens = currentTokens();
    if (!tokens) throw AuthError::of(AuthError::Kind::notSignedIn);
    if (isFresh(*tokens)) co_return tokens->accessToken;
    co_return co_await refreshOnce(tokens->refreshToken);
}

QCoro::Task<QString> AuthClient::renewAccessToken(QString rejected) {
    // Dropping the cache matters because the rejected token may still look fresh by its expiry
    // time and would be returned again. Unsaved tokens are newer than the Keychain's, so there is
    // nothing to reread then.
    if (!m_unsavedTokens) m_cachedTokens.reset();  // read the Keychain afresh
    const std::optional<AuthTokens> tokens = currentTokens();
    if (!tokens) throw AuthError::of(AuthError::Kind::notSignedIn);
    // Another caller has renewed already.
    if (tokens->accessToken != rejected) co_return tokens->accessToken;
    co_return co_await refreshOnce(tokens->refreshToken);
}

QCoro::Task<QString> AuthClient::refreshOnce(QString refreshToken) {
    // Every caller during a renewal waits on the same one; the first caller's
    // refresh token is the one sent.
    QPointer<AuthClient> self(this);
    // A named function object: GCC 12 destroys a lambda or aggregate built
    // inside a co_await expression twice.
    async::SharedOperation<AuthTokens>::Start start = [self, refreshToken](async::CancelToken cancel) {
        return startRefresh(self, refreshToken, cancel);
    };
    const AuthTokens tokens = co_await m_refresh.run(std::move(start));
    co_return tokens.accessToken;
}

// A static function taking its arguments by value, because a coroutine keeps its parameters in its
// own frame. The lambda that starts it may be destroyed while the renewal is still waiting, and
// its captures would go with it.
QCoro::Task<AuthTokens> AuthClient::startRefresh(QPointer<AuthClient> client, QString refreshToken,
                                                 async::CancelToken cancel) {
    if (!client) throw AuthError::of(AuthError::Kind::notSignedIn);
    co_return co_await client->performRefresh(refreshToken, cancel);
}

QCoro::Task<AuthTokens> AuthClient::performRefresh(QString refreshToken, async::CancelToken cancel) {
    DebugLog::log(u"Auth: refreshing access token"_s);
    QPointer<AuthClient> self(this);
    QJsonObject request;
    request.insert(wirekeys::refreshToken, refreshToken);
    request.insert(wirekeys::deviceId, Persistence::cachedDeviceId());
    Answer answer;
    try {
        // Uses send() instead of post() because the decision below needs both the status and the
        // body. Any exception here leaves the tokens alone, so being offline never signs anyone
        // out.
        answer = co_await send(u"/v1/auth/refresh"_s, std::move(request), kRequestTimeout, cancel);
    } catch (...) {
        DebugLog::log(u"Auth: refresh could not reach the server — keeping the session"_s);
        throw;
    }
    if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);

    if (answer.status >= 200 && answer.status <= 299) {
        AuthResponse response;
        try {
            response = json::fromBytes<AuthResponse>(answer.body, json::DateForm::Iso8601Lenient);
        } catch (const json::DecodeError&) {
            // Thrown without clearing anything: an unreadable success is not a rejection, so the
            // stored tokens stay.
            throw AuthError::server(200, kUnreadable);
        }
        const AuthTokens tokens{response.accessToken, response.refreshToken, expiry(response.expiresIn)};
        // Saved before the profile is looked at. A failed Keychain write does not fail the
        // renewal, since save() then keeps the pair in memory.
        save(tokens);
        DebugLog::log(u"Auth: access token refreshed"_s);
        adoptProfile(response.user.id, response.user.name, response.user.pictureUrl);
        co_return tokens;
    }

    const APIErrorBody body = APIErrorBody::read(answer.body);
    // Only these two answers end the session. A 500 keeps it and is thrown as an ordinary failure,
    // while account_blocked ends it under any status outside 2xx. A 401 without a readable code is
    // logged as "unknown" and becomes sessionExpired.
    const bool refused = answer.status == 401 || body.error == u"account_blocked"_s;
    if (!refused) throw mapFailure(answer.status, answer.body);

    const QString code = body.error.value_or(u"unknown"_s);
    DebugLog::log(u"Auth: refresh rejected ("_s + code + u": "_s + body.message.value_or(u"no message"_s) +
                  u"), session cleared"_s);
    CrashReporting::warn(u"Session ended by refresh"_s, {{u"code"_s, code}});
    // Cleared before throwing, so callers that react to the error already find nobody signed in.
    clearStoredSession();
    throw AuthError::of(code == "account_blocked"_L1 ? AuthError::Kind::accountBlocked
                                                     : AuthError::Kind::sessionExpired);
}

// ---- sign-out ----------------------------------------------------------------------

QCoro::Task<> AuthClient::signOut() {
    // Read before the reset below, or a pair that exists only in memory could not be sent to the
    // server for logout.
    const std::optional<AuthTokens> tokens = currentTokens();
    m_refresh.cancel();
    m_unsavedTokens.reset();
    // The item names depend on the client's prefix, so they are built before the wait. The
    // deletions after it then work even if the client has been destroyed.
    const QString session = account(sessionAccount);
    const QString stored = account(tokensAccount);
    QPointer<AuthClient> self(this);
    // Without a refresh token there is nothing for the server to end, so only the local part runs.
    if (tokens && !tokens->refreshToken.isEmpty()) {
        QJsonObject body;
        body.insert(wirekeys::refreshToken, tokens->refreshToken);
        try {
            co_await postIgnoringBody(u"/v1/auth/logout"_s, std::move(body), kSignOutTimeout);
        } catch (...) {
            // Best effort: the local sign-out happens whatever the server said.
        }
    }
    Keychain::deleteItem(session);
    Keychain::deleteItem(stored);
    if (self) self->m_cachedTokens.reset();
    DebugLog::log(u"Auth: signed out"_s);
}

// ---- profile -----------------------------------------------------------------------

void AuthClient::adoptProfile(const QString& id, const std::optional<QString>& name,
                              const std::optional<QString>& picture) {
    std::optional<UserSession> session = Keychain::getCodable<UserSession>(account(sessionAccount));
    if (!session || session->sub != id) return;  // nobody stored, or another account's profile
    // Name and picture treat absence differently: a missing name keeps the stored one, while a
    // missing or unparsable picture address removes the stored picture.
    const std::optional<QUrl> newPicture = pictureURL(picture);
    const QString newName = name.value_or(session->name);
    // A renewal passes through here each time, so an unchanged profile must cost neither a
    // Keychain write nor a signal.
    if (newPicture == session->pictureURL && newName == session->name) return;

    session->pictureURL = newPicture;
    session->name = newName;
    try {
        Keychain::set(keychainJson(*session), account(sessionAccount));
    } catch (const std::exception&) {
        return;  // reported by the wrapper; the store keeps its session
    }
    DebugLog::log(u"Auth: profile updated from the server"_s);
    // Queued, so receivers run from the event loop and not in the middle of a token renewal. The
    // lambda carries its own copy of the session, and with this client as context the call is
    // dropped if the client is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, updated = *session] { emit sessionProfileChanged(updated); }, Qt::QueuedConnection);
}

QCoro::Task<> AuthClient::refreshProfile() {
    // Both callbacks check this pointer because they may be called while the profile request is
    // under way, after the client has gone. They route the request through the same token handling
    // as every other caller, including the shared renewal.
    QPointer<AuthClient> self(this);
    const SyncAPI api(
        m_baseURL,
        [self]() -> QCoro::Task<QString> {
            if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);
            return self->accessToken();
        },
        [self](QString rejected) -> QCoro::Task<QString> {
            if (!self) throw AuthError::of(AuthError::Kind::notSignedIn);
            return self->renewAccessToken(std::move(rejected));
        });
    SyncAPI::Me me;
    try {
        me = co_await api.me();
    } catch (...) {
        co_return;  // no network, a rejected session, an unreadable answer: nothing changes
    }
    // adoptProfile() compares the id with the stored session, so an answer arriving after a switch
    // to another account changes nothing.
    if (self) self->adoptProfile(me.id, me.name, me.pictureUrl);
}
