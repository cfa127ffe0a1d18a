/*
 * Runs the whole Outlook sign-in against the broker and serves the account's tokens afterwards.
 * signIn opens a local listener, asks the server for a consent URL and state, sends the user to
 * the browser, waits for the code and trades it for a connection and token. Later requests go
 * through the token cache, which is given fetchToken as its way to the server. The cache is keyed
 * by lower-cased address, so each public entry point lowers its argument first.
 */
#include "Services/MicrosoftAuth.h"

#include "Services/LoopbackServer.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

// ---- errors ------------------------------------------------------------------------

MicrosoftAuthError::MicrosoftAuthError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {
    // Needs m_kind and m_detail in place, since message() reads both.
    setWhatFromMessage();
}

MicrosoftAuthError MicrosoftAuthError::portInUse(quint16 port) { return {Kind::portInUse, QString::number(port)}; }
MicrosoftAuthError MicrosoftAuthError::tokenExchangeFailed(const QString& m) { return {Kind::tokenExchangeFailed, m}; }
MicrosoftAuthError MicrosoftAuthError::notSignedIn(const QString& a) { return {Kind::notSignedIn, a}; }
MicrosoftAuthError MicrosoftAuthError::reauthRequired(const QString& a) { return {Kind::reauthRequired, a}; }
MicrosoftAuthError MicrosoftAuthError::alreadyConnectedWithGoogle(const QString& a) {
    return {Kind::alreadyConnectedWithGoogle, a};
}
MicrosoftAuthError MicrosoftAuthError::of(Kind kind) { return {kind, {}}; }

QString MicrosoftAuthError::message() const {
    switch (m_kind) {
    case Kind::portInUse:
        return u"Port "_s + m_detail +
               u" is busy, so the Microsoft callback can't be received. Close whatever is using it and try again."_s;
    case Kind::tokenExchangeFailed: return u"Microsoft sign-in failed: "_s + m_detail;
    case Kind::notSignedIn:
        return u"The Plenwick server holds no Outlook connection for "_s + m_detail + u". Reconnect the account."_s;
    case Kind::reauthRequired:
        return u"Outlook sign-in for "_s + m_detail + u" has expired and couldn't be renewed. Reconnect the account."_s;
    case Kind::alreadyConnectedWithGoogle:
        return m_detail +
               u" is already connected as a Google account. Remove it there first to connect it through Outlook."_s;
    case Kind::cancelled: return u"Microsoft sign-in was cancelled."_s;
    }
    // Reached only if m_kind holds a value outside the listed cases, as each case returns.
    return {};
}

// ---- the object --------------------------------------------------------------------

MicrosoftAuth& MicrosoftAuth::shared() {
    static MicrosoftAuth auth;
    return auth;
}

// Members initialise in the order the class declares them, so m_setup must be declared before
// m_providers and m_clock, and m_clock before m_tokens.
MicrosoftAuth::MicrosoftAuth(SignInSetup setup)
    : m_setup(std::move(setup)),
      m_providers(m_setup.providers ? *m_setup.providers : ProviderClient::shared()),
      m_clock(m_setup.clock ? *m_setup.clock : async::Clock::system()),
      m_tokens(m_clock, reuseMargin) {
    // Gives the client the clock the token cache uses, so a clock supplied in the setup drives
    // both.
    m_providers.clock = &m_clock;
}

QString MicrosoftAuth::redirectURI() { return u"http://localhost:8414/oauth/microsoft"_s; }

GoogleAccount MicrosoftAuth::account(const ProviderConnection& c, const QDateTime& now) {
    const QString address =
        (c.profile && c.profile->email ? *c.profile->email : c.externalId).toLower();
    // externalId need not be an address; without an "@" it could not serve as the account's key.
    if (!address.contains(u'@'))
        throw MicrosoftAuthError::tokenExchangeFailed(u"the server returned a connection with no address"_s);
    GoogleAccount record;
    record.email = address;
    // Falls back from profile name to connection label to the lower-cased address, so the name is
    // empty only if the server sent an empty one.
    record.name = c.profile && c.profile->name ? *c.profile->name : c.label.value_or(address);
    record.pictureURL = std::nullopt;
    record.isEnabled = true;
    record.addedAt = now;
    record.needsReauth = false;
    record.provider = CalendarProvider::microsoft;
    return record;
}

QCoro::Task<GoogleAccount> MicrosoftAuth::signIn(std::optional<QString> loginHint, async::CancelToken cancel) {
    const quint16 listenPort = m_setup.port.value_or(port);
    std::shared_ptr<LoopbackServer> listener;
    try {
        // Opened before the server is contacted, so a busy port ends the sign-in with nothing
        // started there.
        listener = LoopbackServer::create(listenPort, m_clock);
    } catch (...) {
        throw MicrosoftAuthError::portInUse(listenPort);
    }
    // The same URI sets the listener's path and goes to the server; if they differed, the redirect
    // would miss the listener.
    const QString uri = signin::withPort(redirectURI(), m_setup.port);
    listener->setCallbackPath(signin::callbackPath(uri));

    ProviderStart start;
    try {
        start = co_await m_providers.start(ProviderKind::microsoft, uri, loginHint);
    } catch (...) {
        listener->stop();
        throw;
    }
    // Set before the browser opens, so the listener knows the state before a redirect can arrive.
    listener->expectState(start.state);
    const QUrl consent = signin::consentURL(start.authorizeUrl);
    if (!consent.isValid()) {
        listener->stop();
        throw MicrosoftAuthError::tokenExchangeFailed(u"the server returned an unusable sign-in URL"_s);
    }
    signin::openConsent(m_setup.openBrowser, consent, u"microsoft: "_s);

    listener->setService(CallbackPage::Service::outlook);
    QString code;
    try {
        // The one step that is given the cancel token; the server calls before and after it run to
        // their own end.
        code = co_await listener->waitForCode(start.state, signin::redirectWait, cancel);
    } catch (...) {
        listener->stop();
        throw;
    }

    ProviderConnectResult answer;
    GoogleAccount record;
    // A handler cannot contain co_await, so the exception is kept here and the clean-up that
    // awaits runs after the try block.
    std::exception_ptr failure;
    bool identityFailed = false;
    try {
        answer = co_await m_providers.connect(ProviderKind::microsoft, code, start.state);
        try {
            record = account(answer.connection, m_clock.now());
        } catch (...) {
            // Tells a failed account() from a failed connect: only in the first case has answer
            // been filled, so only then is there an externalId to forget.
            identityFailed = true;
            throw;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Reported before stop, while the listener is still running.
        listener->report(LoopbackServer::Outcome::failed(u"exchange_failed"_s));
        listener->stop();
        // The server made a connection we cannot use: it must not stay there, polling.
        if (identityFailed) co_await m_providers.forget(ProviderKind::microsoft, answer.connection.externalId);
        std::rethrow_exception(failure);
    }
    // Cached before the next await, so an accessToken call that interleaves there can already find
    // it.
    m_tokens.put(record.email, answer.token);
    DebugLog::log(u"microsoft: connected "_s + record.email + u" through the broker"_s);

    // Settles only what the listener reports: the record is returned whichever outcome comes back.
    const LoopbackServer::Outcome outcome = co_await m_providers.callbackOutcome(answer.connection);
    listener->report(outcome);
    listener->stop();
    co_return record;
}

QCoro::Task<> MicrosoftAuth::signOut(QString email) {
    const QString key = email.toLower();
    // Dropped locally before the server call suspends, so the old token is not handed out from the
    // cache during that wait.
    m_tokens.forget(key);
    co_await m_providers.forget(ProviderKind::microsoft, key);
}

QCoro::Task<QString> MicrosoftAuth::accessToken(QString email) {
    auto task = brokeredToken(email.toLower(), false);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<QString> MicrosoftAuth::refreshedAccessToken(QString email) {
    // force is true here and false in accessToken; it reaches both the cache and the server
    // request.
    auto task = brokeredToken(email.toLower(), true);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<ProviderToken> MicrosoftAuth::brokeredToken(QString key, bool force) {
    // Captures key by value, so the closure does not depend on this coroutine's parameter, but it
    // does need this object to stay alive.
    async::TokenCache<ProviderToken>::Fetch fetch = [this, key, force] { return fetchToken(key, force); };
    auto task = m_tokens.get(key, force, std::move(fetch));
    ProviderToken token = co_await std::move(task);
    co_return token;
}

QCoro::Task<ProviderToken> MicrosoftAuth::fetchToken(QString key, bool force) {
    try {
        // Awaited inside the try: returning the result is not enough, as the client's errors
        // surface at the await and are translated below.
        co_return co_await m_providers.accessToken(ProviderKind::microsoft, key, force);
    } catch (const ProviderClientError& e) {
        // Two kinds become errors that name the account and ask to reconnect it; all others, such
        // as a different client error, pass through unchanged.
        if (e.kind() == ProviderClientError::Kind::notFound) throw MicrosoftAuthError::notSignedIn(key);
        if (e.kind() == ProviderClientError::Kind::reauthRequired) throw MicrosoftAuthError::reauthRequired(key);
        throw;
    }
}
