/*
 * Hands out access tokens by way of a cache: accessTokenFor() asks tokenFor(), which first awaits
 * the beforeToken() hook and then lets the cache answer or call fetchToken(). A missing or expired
 * connection goes to refused(), where the provider throws its own error; other failures pass on
 * unchanged.
 */
#include "Services/Providers/BrokeredTokens.h"

using namespace Qt::StringLiterals;

// m_tokens takes its clock from m_signIn, so m_signIn must stay declared before it.
BrokeredTokens::BrokeredTokens(ProviderKind kind, SignInSetup setup, std::chrono::seconds reuseMargin)
    : m_signIn(std::move(setup)), m_tokens(m_signIn.clock(), reuseMargin), m_kind(kind) {}

QString BrokeredTokens::leftoverItem(const QString& family, const QString& key) const {
    return m_signIn.setup().keychainPrefix + family + u".tokens."_s + key;
}

QCoro::Task<> BrokeredTokens::beforeToken(QString) { co_return; }

QCoro::Task<ProviderToken> BrokeredTokens::fetchToken(QString key, bool force) {
    try {
        co_return co_await m_signIn.providers().accessToken(m_kind, key, force);
    } catch (const ProviderClientError& e) {
        if (e.kind() == ProviderClientError::Kind::notFound) refused(Refusal::notConnected, key);
        if (e.kind() == ProviderClientError::Kind::reauthRequired) refused(Refusal::reauthRequired, key);
        throw;
    }
}

QCoro::Task<ProviderToken> BrokeredTokens::tokenFor(QString key, bool force) {
    auto before = beforeToken(key);
    co_await std::move(before);
    // The key is captured by value and copied again into fetchToken()'s frame, so the request
    // doesn't depend on this call's own copy.
    async::TokenCache<ProviderToken>::Fetch fetch = [this, key, force] { return fetchToken(key, force); };
    auto task = m_tokens.get(key, force, std::move(fetch));
    ProviderToken token = co_await std::move(task);
    co_return token;
}

QCoro::Task<QString> BrokeredTokens::accessTokenFor(QString key, bool force) {
    auto task = tokenFor(std::move(key), force);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<> BrokeredTokens::forget(QString key) {
    // Dropped before the server is asked, so the kept token is gone even while that request is
    // still running.
    m_tokens.forget(key);
    co_await m_signIn.providers().forget(m_kind, key);
}
