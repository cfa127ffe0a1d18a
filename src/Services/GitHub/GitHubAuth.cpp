/*
 * Runs the GitHub side of the brokered sign-in: it gives BrokeredAuth the provider, the redirect
 * route and the error type, and turns the server's answer into a GitHubConnection. connect() hands
 * accept() to runSignIn, and the record accept() builds is what the awaited flow returns. Tokens
 * are kept in the base class's store under the record's id, so the id has to stay the same for
 * later lookups.
 */
#include "Services/GitHub/GitHubAuth.h"

#include "Support/AppInfo.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

GitHubAuth& GitHubAuth::shared() {
    static GitHubAuth auth;
    return auth;
}

GitHubAuth::GitHubAuth(SignInSetup setup) : BrokeredAuth(ProviderKind::github, std::move(setup)) {}

void GitHubAuth::fail(Kind kind, const QString& detail) const { throw GitHubAuthError::of(kind, detail); }

QString GitHubAuth::redirectURI() {
    return configuredRedirectURI(AppInfo::kGitHubRedirectURI, u"http://localhost:8414/oauth/github"_s);
}

quint16 GitHubAuth::redirectPort() { return redirectPortOf(redirectURI(), defaultPort); }

GitHubConnection GitHubAuth::connection(const ProviderConnection& c, const QDateTime& now) {
    // The login is tested at each level, so p.login can be dereferenced below. The other profile
    // fields are optional.
    if (!c.profile || !c.profile->login || c.profile->login->isEmpty())
        throw GitHubAuthError::tokenExchangeFailed(u"the server returned a connection with no GitHub identity"_s);
    const ProviderProfile& p = *c.profile;
    GitHubConnection record;
    record.id = c.externalId;
    record.login = *p.login;
    record.name = p.name.value_or(QString());
    record.email = p.email.value_or(QString());
    if (p.avatarUrl) {
        // An address that doesn't parse strictly leaves avatarURL unset; a bad picture doesn't
        // stop the connect.
        const QUrl avatar(*p.avatarUrl, QUrl::StrictMode);
        if (avatar.isValid() && !avatar.isEmpty()) record.avatarURL = avatar;
    }
    record.isEnabled = true;
    record.addedAt = now;
    record.lastSync = std::nullopt;
    record.lastErrorText = std::nullopt;
    record.needsReauth = false;
    // A new account starts with assigned items and review requests on, authored items and mentions
    // off, and no subscribed repositories.
    record.includeAssigned = true;
    record.includeReviewRequests = true;
    record.includeAuthored = false;
    record.includeMentions = false;
    record.subscribedRepos = {};
    return record;
}

QCoro::Task<GitHubAuth::ConnectResult> GitHubAuth::connect(async::CancelToken cancel) {
    auto flow = runSignIn(route(CallbackPage::Service::github, redirectURI(), redirectPort(), u"github: "_s),
                          &GitHubAuth::accept, std::move(cancel));
    const GitHubConnection record = co_await std::move(flow);
    co_return ConnectResult{record};
}

QCoro::Task<GitHubConnection> GitHubAuth::accept(ProviderConnectResult answer) {
    const GitHubConnection record = connection(answer.connection, m_signIn.clock().now());
    // Comes after connection(), which throws without a login, so a rejected answer leaves no token
    // behind.
    m_tokens.put(record.id, answer.token);
    DebugLog::log(u"github: connected "_s + record.login + u" through the broker"_s);
    co_return record;
}

QCoro::Task<> GitHubAuth::disconnect(QString connectionID) {
    auto forgetting = forget(std::move(connectionID));
    co_await std::move(forgetting);
}
