/*
 * Signs Linear workspaces in through the broker and moves leftover refresh tokens from the
 * Keychain to the server. connect() runs the sign-in flow with accept() as its last step, which
 * turns the server's answer into a record and stores the token. beforeToken() deals with a
 * leftover credential before a token is handed out. The three paths share m_adopted, the ids whose
 * leftover is settled: accept() and disconnect() add to it, and beforeToken() returns at once for
 * an id it holds.
 */
#include "Services/Linear/LinearAuth.h"

#include "Services/Desktop/Keychain.h"
#include "Services/Providers/LegacyHandOver.h"
#include "Support/AppInfo.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

namespace {

// A leftover credential of an earlier version.
struct LegacyLinearTokens {
    std::optional<QString> refreshToken;
    std::optional<QString> scope;
    static LegacyLinearTokens decode(json::ObjectReader& r) {
        return {r.optional<QString>("refreshToken"_L1), r.optional<QString>("scope"_L1)};
    }
};

}  // namespace

LinearAuth& LinearAuth::shared() {
    static LinearAuth auth;
    return auth;
}

LinearAuth::LinearAuth(SignInSetup setup) : BrokeredAuth(ProviderKind::linear, std::move(setup)) {}

// Lets the base class raise its errors as LinearAuthError, worded with "Linear" and "workspace".
void LinearAuth::fail(Kind kind, const QString& detail) const { throw LinearAuthError::of(kind, detail); }

QString LinearAuth::redirectURI() {
    return configuredRedirectURI(AppInfo::kLinearRedirectURI, u"http://localhost:8412/oauth/linear"_s);
}

quint16 LinearAuth::redirectPort() { return redirectPortOf(redirectURI(), defaultPort); }

QString LinearAuth::legacyAccount(const QString& id) const { return leftoverItem(u"linear"_s, id); }

LinearConnection LinearAuth::connection(const ProviderConnection& c, const QDateTime& now) {
    // The two ids are the record's identity, so they must be present; missing names, email or URL
    // key just become empty strings below.
    if (!c.profile || !c.profile->viewerId || !c.profile->organizationId)
        throw LinearAuthError::tokenExchangeFailed(u"the server returned a connection with no Linear identity"_s);
    const ProviderProfile& p = *c.profile;
    LinearConnection record;
    record.id = c.externalId;
    record.viewerId = *p.viewerId;
    record.viewerName = p.viewerName.value_or(QString());
    record.viewerEmail = p.viewerEmail.value_or(QString());
    record.organizationId = *p.organizationId;
    record.organizationName = p.organizationName.value_or(QString());
    record.organizationURLKey = p.organizationURLKey.value_or(QString());
    record.isEnabled = true;
    record.addedAt = now;
    record.usesOAuth = true;
    // A new connection covers all teams and states, but only issues assigned to the user, and does
    // nothing on completion.
    record.teamFilter = LinearSelection::all();
    record.teamNames = {};
    record.onlyAssignedToMe = true;
    record.stateFilter = LinearSelection::all();
    record.onComplete = LinearCompleteAction::nothing;
    record.lastSync = std::nullopt;
    record.lastErrorText = std::nullopt;
    record.needsReauth = false;
    return record;
}

QCoro::Task<LinearAuth::ConnectResult> LinearAuth::connect(async::CancelToken cancel) {
    auto flow = runSignIn(route(CallbackPage::Service::linear, redirectURI(), redirectPort(), u"linear: "_s),
                          &LinearAuth::accept, std::move(cancel));
    const LinearConnection record = co_await std::move(flow);
    co_return ConnectResult{record};
}

QCoro::Task<LinearConnection> LinearAuth::accept(ProviderConnectResult answer) {
    // Built first because connection() can throw: an answer without an identity then stores no
    // token and leaves the leftover credential in place.
    const LinearConnection record = connection(answer.connection, m_signIn.clock().now());
    m_tokens.put(record.id, answer.token);
    m_adopted.insert(record.id);
    Keychain::deleteItem(legacyAccount(record.id));
    DebugLog::log(u"linear: connected "_s + record.id + u" through the broker"_s);
    co_return record;
}

QCoro::Task<> LinearAuth::disconnect(QString connectionID) {
    // Marked before the first wait, so a token request that interleaves with the forgetting can't
    // hand the leftover credential over. The id is moved only in the last use.
    m_adopted.insert(connectionID);
    Keychain::deleteItem(legacyAccount(connectionID));
    auto forgetting = forget(std::move(connectionID));
    co_await std::move(forgetting);
}

QCoro::Task<> LinearAuth::beforeToken(QString id) {
    if (m_adopted.contains(id)) co_return;
    const std::optional<LegacyLinearTokens> legacy = Keychain::getCodable<LegacyLinearTokens>(legacyAccount(id));
    if (!legacy) {
        m_adopted.insert(id);
        co_return;
    }
    // Without a refresh token there is nothing to hand over. The item is dropped and the id
    // marked, so this error is thrown here once and the user has to connect again.
    if (!legacy->refreshToken || legacy->refreshToken->isEmpty()) {
        m_adopted.insert(id);
        Keychain::deleteItem(legacyAccount(id));
        throw LinearAuthError::reauthRequired(id);
    }
    // The callbacks hold their own copy of id, but they also hold `this`, so the object must
    // outlive the hand-over.
    LegacyHandOver handOver{
        .kind = ProviderKind::linear,
        .logName = u"linear"_s,
        .who = id,
        .refreshToken = *legacy->refreshToken,
        .scope = legacy->scope,
        .keep =
            [this, id](const ProviderConnectResult& adopted) {
                // The token is filed under the id the server returned, the mark and the Keychain
                // item under the id asked for. The leftover is deleted only after its replacement
                // is stored.
                m_tokens.put(adopted.connection.externalId, adopted.token);
                m_adopted.insert(id);
                Keychain::deleteItem(legacyAccount(id));
            },
        .forget =
            [this, id] {
                // Drops the credential without storing a token.
                m_adopted.insert(id);
                Keychain::deleteItem(legacyAccount(id));
            },
        .deadError = [id] { return std::make_exception_ptr(LinearAuthError::reauthRequired(id)); },
    };
    auto task = handOverLegacyToken(m_signIn.providers(), std::move(handOver));
    co_await std::move(task);
}
