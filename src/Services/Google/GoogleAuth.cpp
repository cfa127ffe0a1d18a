/*
 * Runs the Google side of the brokered sign-in and keeps three things in step per lower-cased
 * address: the token, the granted scopes and a mark that no leftover Keychain credential needs
 * handing over. A normal sign-in and a late browser tab both end in accept(), which sets all
 * three. For token requests, beforeToken() first deals with a leftover refresh token, and
 * fetchToken() notes the scopes that arrive with a new token. Much of this state is changed before
 * a wait, since other operations can run during it.
 */
#include "Services/Google/GoogleAuth.h"

#include "Services/Desktop/Keychain.h"
#include "Services/Providers/LegacyHandOver.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

namespace {

// A refresh token an earlier version kept on this machine.
struct LegacyTokens {
    QString refreshToken;
    std::optional<QString> scope;
    // The key names belong to items already stored in the Keychain; renaming one would make those
    // items undecodable.
    static LegacyTokens decode(json::ObjectReader& r) {
        return {r.required<QString>("refreshToken"_L1), r.optional<QString>("scope"_L1)};
    }
};

// A failure as a developer reads it in the debug log.
QString describeGoogleFailure(const std::exception_ptr& error) {
    // Rethrowing is the way to learn the type behind an exception_ptr. The specific types come
    // first, so that their describe() text is used and not the plainer what().
    try {
        std::rethrow_exception(error);
    } catch (const GoogleAuthError& e) {
        return e.describe();
    } catch (const ProviderClientError& e) {
        return e.describe();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

}  // namespace

GoogleAuth& GoogleAuth::shared() {
    // Allocated once and not deleted, so this QObject is not torn down among the static objects at
    // process exit.
    static GoogleAuth* auth = new GoogleAuth();
    return *auth;
}

GoogleAuth::GoogleAuth(SignInSetup setup, QObject* parent)
    : QObject(parent), BrokeredTokens(ProviderKind::google, std::move(setup), reuseMargin) {}

const QSet<QString>& GoogleAuth::photoScopes() {
    static const QSet<QString> scopes{u"https://www.googleapis.com/auth/contacts.other.readonly"_s,
                                      u"https://www.googleapis.com/auth/directory.readonly"_s};
    return scopes;
}

QSet<QString> GoogleAuth::scopeSet(const QString& scopes) {
    // Order and repeats do not matter: "b a a" gives {a, b}, and a blank text gives an empty set.
    const QStringList parts = scopes.split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(parts.begin(), parts.end());
}

QString GoogleAuth::legacyAccount(const QString& key) const { return leftoverItem(u"google"_s, key); }

GoogleAccount GoogleAuth::account(const ProviderConnection& c, const QDateTime& now) {
    GoogleAccount record;
    // The fallbacks build on each other: the email comes from the profile or else the external id,
    // and the name from the profile, then the label, then that email. A connection with neither
    // profile nor label shows its external id as both.
    record.email = c.profile && c.profile->email ? *c.profile->email : c.externalId;
    record.name = c.profile && c.profile->name ? *c.profile->name : c.label.value_or(record.email);
    if (c.profile && c.profile->picture) {
        const QUrl picture(*c.profile->picture, QUrl::StrictMode);
        if (picture.isValid() && !picture.isEmpty()) record.pictureURL = picture;
    }
    record.isEnabled = true;
    record.addedAt = now;
    record.needsReauth = false;
    record.provider = CalendarProvider::google;
    return record;
}

// ---- connecting ----------------------------------------------------------------------

QCoro::Task<GoogleAuth::SignInResult> GoogleAuth::signIn(std::optional<QString> loginHint, async::CancelToken cancel) {
    // A random port: the redirect address names it.
    LoopbackSignIn::Route route{
        .kind = ProviderKind::google,
        .service = CallbackPage::Service::google,
        .loginHint = std::move(loginHint),
        .logPrefix = u"Google: "_s,
        .lateCode = [self = QPointer<GoogleAuth>(this)](
                        QString code, QString state) { return lateCode(self, std::move(code), std::move(state)); },
    };
    // The late-tab callback holds a QPointer because it may run after this object is gone.
    // accepting() captures the object directly, so the object has to outlive the flow started
    // here.
    auto flow = m_signIn.run(std::move(route), accepting(), std::move(cancel));
    const GoogleAccount record = co_await std::move(flow);
    co_return SignInResult{record};
}

LoopbackSignIn::Accept<GoogleAccount> GoogleAuth::accepting() {
    return [this](ProviderConnectResult answer) { return accept(std::move(answer)); };
}

QCoro::Task<GoogleAccount> GoogleAuth::accept(ProviderConnectResult answer) {
    const GoogleAccount record = account(answer.connection, m_signIn.clock().now());
    // Everything kept in memory uses the lower-cased address as its key, while the record keeps
    // the spelling the server sent.
    const QString key = record.email.toLower();
    m_tokens.put(key, answer.token);
    m_knownScopes.insert(key, scopeSet(answer.token.scope));
    // The server now holds its own connection, so a leftover refresh token is obsolete. The mark
    // stops beforeToken() from handing it over afterwards.
    m_adopted.insert(key);
    Keychain::deleteItem(legacyAccount(key));
    DebugLog::log(u"Google: connected "_s + record.email + u" through the broker"_s);
    co_return record;
}

QCoro::Task<bool> GoogleAuth::lateCode(QPointer<GoogleAuth> auth, QString code, QString state) {
    if (!auth) co_return false;
    co_return co_await auth->completeLate(std::move(code), std::move(state));
}

QCoro::Task<bool> GoogleAuth::completeLate(QString code, QString state) {
    // The object can be destroyed while the exchange is awaited. After that wait, no member may be
    // touched until this pointer has been checked.
    const QPointer<GoogleAuth> self(this);
    std::optional<LoopbackSignIn::Exchanged<GoogleAccount>> connected;
    try {
        auto exchanging = m_signIn.exchange(ProviderKind::google, std::move(code), std::move(state), accepting());
        connected = co_await std::move(exchanging);
    } catch (...) {
        DebugLog::log(u"Google: a late tab could not connect: "_s + describeGoogleFailure(std::current_exception()));
        co_return false;
    }
    if (!self) co_return false;
    DebugLog::log(u"Google: a late tab connected "_s + connected->result.email);
    // By now accept() has stored the token and scopes, so a slot can ask for either at once.
    emit lateConnection(connected->result);
    co_return true;
}

QCoro::Task<> GoogleAuth::signOut(QString email) {
    const QString key = email.toLower();
    m_knownScopes.remove(key);
    // Mark and deletion come before the wait. Otherwise a token request running meanwhile could
    // hand the old refresh token over and connect the account again.
    m_adopted.insert(key);
    Keychain::deleteItem(legacyAccount(key));
    co_await forget(key);
}

// ---- scopes ----------------------------------------------------------------------------

QCoro::Task<QSet<QString>> GoogleAuth::grantedScopes(QString email) {
    const QString key = email.toLower();
    // A remembered set is returned without a request, even if it is empty. Otherwise a token is
    // obtained for the scopes it carries; a failure is not remembered, so the next call tries
    // again.
    if (const auto it = m_knownScopes.constFind(key); it != m_knownScopes.cend()) co_return *it;
    std::optional<ProviderToken> token;
    try {
        token = co_await tokenFor(key, false);
    } catch (...) {
        co_return QSet<QString>();
    }
    co_return scopeSet(token->scope);
}

void GoogleAuth::noteGrantedScopes(const QHash<QString, QString>& scopes) {
    QHash<QString, QSet<QString>> known;
    // Addresses that differ only in case are merged: "A" with x and "a" with y become a with {x,
    // y}. Addresses absent from the argument are dropped with the old map.
    for (auto it = scopes.cbegin(); it != scopes.cend(); ++it) known[it.key().toLower()] += scopeSet(it.value());
    m_knownScopes = std::move(known);
}

QCoro::Task<bool> GoogleAuth::hasPeopleScopes(QString email) {
    const QSet<QString> granted = co_await grantedScopes(std::move(email));
    // One of the two scopes is enough. Scopes that could not be read arrive as an empty set and
    // give false.
    co_return granted.intersects(photoScopes());
}

// ---- tokens ----------------------------------------------------------------------------

void GoogleAuth::clearTokens() {
    BrokeredTokens::clearTokens();
    // m_adopted stays, since it describes the Keychain items, which clearing the memory does not
    // change.
    m_knownScopes.clear();
}

// Does not return normally: a refusal other than notConnected is reported as a need to sign in
// again.
void GoogleAuth::refused(Refusal why, const QString& key) const {
    if (why == Refusal::notConnected) throw GoogleAuthError::notSignedIn(key);
    throw GoogleAuthError::reauthRequired(key);
}

QCoro::Task<ProviderToken> GoogleAuth::fetchToken(QString key, bool force) {
    auto task = BrokeredTokens::fetchToken(key, force);
    ProviderToken token = co_await std::move(task);
    // An answer without scope text leaves the remembered set alone, so a known grant is not
    // overwritten with nothing.
    if (!token.scope.isEmpty()) m_knownScopes.insert(key, scopeSet(token.scope));
    co_return token;
}

QCoro::Task<> GoogleAuth::beforeToken(QString email) {
    if (m_adopted.contains(email)) co_return;
    // The check above and the mark set later are separated by waits, so two requests could both
    // get this far. Running them under one key lets them share a single hand-over.
    async::KeyedSharedOperations<void>::Start start = [this, email] { return adoptLegacyCredentials(email); };
    auto task = m_adoptions.run(email, std::move(start));
    co_await std::move(task);
}

QCoro::Task<> GoogleAuth::adoptLegacyCredentials(QString email) {
    const std::optional<LegacyTokens> legacy = Keychain::getCodable<LegacyTokens>(legacyAccount(email));
    if (!legacy || legacy->refreshToken.isEmpty()) {
        // Finding nothing is a final answer too; the mark spares later requests the Keychain
        // lookup.
        m_adopted.insert(email);
        co_return;
    }
    LegacyHandOver handOver{
        .kind = ProviderKind::google,
        .logName = u"Google"_s,
        .who = email,
        .refreshToken = legacy->refreshToken,
        .scope = legacy->scope,
        .keep =
            [this, email](const ProviderConnectResult& adopted) {
                // The server's address may differ from the one the item was stored under. The
                // token goes under the server's address, both are marked, and the item is deleted
                // under its old name.
                const QString k2 = adopted.connection.externalId.toLower();
                m_tokens.put(k2, adopted.token);
                m_adopted.insert(email);
                m_adopted.insert(k2);
                Keychain::deleteItem(legacyAccount(email));
            },
        .forget =
            [this, email] {
                m_adopted.insert(email);
                Keychain::deleteItem(legacyAccount(email));
            },
        .deadError = [email] { return std::make_exception_ptr(GoogleAuthError::reauthRequired(email)); },
    };
    // If this throws before either callback has run, the address stays unmarked and the next token
    // request tries again.
    auto task = handOverLegacyToken(m_signIn.providers(), std::move(handOver));
    co_await std::move(task);
}
