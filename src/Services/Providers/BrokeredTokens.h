#pragma once

#include "Services/SignIn/LoopbackSignIn.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncTokenCache.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

// The token half of every sign-in brokered by the product's server: the
// server keeps the refresh tokens and hands out short-lived access tokens,
// kept here per connection and reused while the margin of them is left;
// callers asking at once share one request.
//
// A provider's sign-in object derives from it, runs its loopback round on
// m_signIn and throws its own errors from refused().
class BrokeredTokens {
public:
    BrokeredTokens(const BrokeredTokens&) = delete;
    BrokeredTokens& operator=(const BrokeredTokens&) = delete;

    // Forgets every token kept in memory (another user signs in, or local data is reset).
    virtual void clearTokens() { m_tokens.clear(); }

protected:
    // Why the server gave no token for a connection.
    enum class Refusal { notConnected, reauthRequired };

    BrokeredTokens(ProviderKind kind, SignInSetup setup, std::chrono::seconds reuseMargin);
    virtual ~BrokeredTokens() = default;

    // Throws the provider's own error for the connection `key`.
    virtual void refused(Refusal why, const QString& key) const = 0;
    // Runs before a token is handed out.
    virtual QCoro::Task<> beforeToken(QString key);
    // A token from the server; `force`: a newly issued one.
    virtual QCoro::Task<ProviderToken> fetchToken(QString key, bool force);

    // The connection's token: the kept one unless `force`, else the server's.
    QCoro::Task<ProviderToken> tokenFor(QString key, bool force);
    QCoro::Task<QString> accessTokenFor(QString key, bool force);
    ProviderKind providerKind() const { return m_kind; }
    // The keyring item an earlier version kept a connection's tokens under:
    // the setup's prefix, then "<family>.tokens.<key>".
    QString leftoverItem(const QString& family, const QString& key) const;

    // Forgets the connection's token here and asks the server to forget the connection. Never fails.
    QCoro::Task<> forget(QString key);

    // The loopback round on `route`; `accept` (a member of the provider's
    // object) makes the record of the new connection and keeps its token.
    template <class Self, class Record>
    QCoro::Task<Record> runSignIn(LoopbackSignIn::Route route,
                                  QCoro::Task<Record> (Self::*accept)(ProviderConnectResult),
                                  async::CancelToken cancel) {
        Self* self = static_cast<Self*>(this);
        LoopbackSignIn::Accept<Record> accepting = [self, accept](ProviderConnectResult answer) {
            return (self->*accept)(std::move(answer));
        };
        return m_signIn.run(std::move(route), std::move(accepting), std::move(cancel));
    }

    LoopbackSignIn m_signIn;
    async::TokenCache<ProviderToken> m_tokens;

private:
    ProviderKind m_kind;
};
