#pragma once

#include "Services/Providers/ProviderClient.h"
#include "Store/Ports/CalendarSignIns.h"
#include "Store/Ports/PeopleDirectory.h"

#include <QMetaObject>

class GoogleAuth;
class MicrosoftAuth;

// The calendar connect flows' sign-ins as the program makes them: the Google
// and Microsoft sign-in objects and the provider broker client.
class BrokerSignIns final : public ports::CalendarSignIns {
public:
    // Absent objects are the shared ones; without a people directory no photo cache is touched.
    BrokerSignIns(GoogleAuth* google = nullptr, MicrosoftAuth* microsoft = nullptr,
                  const ProviderClient* providers = nullptr, ports::PeopleDirectory* people = nullptr);
    ~BrokerSignIns() override;

    QCoro::Task<GoogleAccount> googleSignIn(std::optional<QString> loginHint, async::CancelToken cancel) override;
    QCoro::Task<GoogleAccount> microsoftSignIn(std::optional<QString> loginHint, async::CancelToken cancel) override;
    QCoro::Task<> googleSignOut(QString email) override;
    QCoro::Task<> microsoftSignOut(QString email) override;
    QCoro::Task<QSet<QString>> grantedScopes(QString email) override;
    void noteGrantedScopes(const QHash<QString, QString>& scopes) override;
    QCoro::Task<QList<ProviderConnection>> connections() override;
    void setLateAccountHandler(std::function<void(const GoogleAccount&)> handler) override;
    void forgetAvatars(const QString& email) override;

private:
    GoogleAuth& m_google;
    MicrosoftAuth& m_microsoft;
    ProviderClient m_providers;
    ports::PeopleDirectory* m_people;
    QMetaObject::Connection m_late;
};
