/*
 * Forwards the connect flows' calls to the Google and Microsoft sign-in objects and to a provider
 * client. The two sign-in objects are held by reference and must outlive this adapter, while the
 * provider client is a copy of its own. Sign-ins, sign-outs and lookups are handed on as the
 * callee's own task, except the Google sign-in, which is awaited here to pick the account out of a
 * larger result.
 */
#include "Store/Connections/BrokerSignIns.h"

#include "Services/Google/GoogleAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Providers/ProviderClient.h"

BrokerSignIns::BrokerSignIns(GoogleAuth* google, MicrosoftAuth* microsoft, const ProviderClient* providers,
                             ports::PeopleDirectory* people)
    : m_google(google ? *google : GoogleAuth::shared()),
      m_microsoft(microsoft ? *microsoft : MicrosoftAuth::shared()),
      m_providers(providers ? *providers : ProviderClient::shared()),
      m_people(people) {}

// The connection's context is the Google sign-in object, so it would outlive this adapter if it
// were not cut here.
BrokerSignIns::~BrokerSignIns() { QObject::disconnect(m_late); }

QCoro::Task<GoogleAccount> BrokerSignIns::googleSignIn(std::optional<QString> loginHint, async::CancelToken cancel) {
    auto task = m_google.signIn(std::move(loginHint), std::move(cancel));
    const GoogleAuth::SignInResult result = co_await std::move(task);
    co_return result.account;
}

QCoro::Task<GoogleAccount> BrokerSignIns::microsoftSignIn(std::optional<QString> loginHint, async::CancelToken cancel) {
    return m_microsoft.signIn(std::move(loginHint), std::move(cancel));
}

QCoro::Task<> BrokerSignIns::googleSignOut(QString email) { return m_google.signOut(std::move(email)); }

QCoro::Task<> BrokerSignIns::microsoftSignOut(QString email) { return m_microsoft.signOut(std::move(email)); }

QCoro::Task<QSet<QString>> BrokerSignIns::grantedScopes(QString email) {
    return m_google.grantedScopes(std::move(email));
}

void BrokerSignIns::noteGrantedScopes(const QHash<QString, QString>& scopes) { m_google.noteGrantedScopes(scopes); }

QCoro::Task<QList<ProviderConnection>> BrokerSignIns::connections() { return m_providers.connections(); }

// Disconnecting first keeps at most one handler attached; an empty handler only detaches the
// present one.
void BrokerSignIns::setLateAccountHandler(std::function<void(const GoogleAccount&)> handler) {
    QObject::disconnect(m_late);
    if (handler) m_late = QObject::connect(&m_google, &GoogleAuth::lateConnection, &m_google, std::move(handler));
}

void BrokerSignIns::forgetAvatars(const QString& email) {
    if (m_people) m_people->forgetAccount(email);
}
