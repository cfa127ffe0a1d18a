#pragma once

// The signed-in user's store as the program builds it, on the stand-in: a new
// user with provider accounts connected at the broker, the calendar writers
// taking tokens from the providers' sign-in objects, the broker's poll
// mirroring writes into the change feed. Shared by the suites that follow a
// calendar change end to end.

#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "ProviderAccounts.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Providers/BrokerPoller.h"
#include "Store/Providers/ProviderCalendarWriters.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDetach.h"
#include "Support/ProviderRoots.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace calendarstandin {

inline QCoro::Task<QString> bearer(QString token) { co_return token; }

inline QCoro::Task<QString> refusedToken() {
    throw std::runtime_error("The account's sign-in was refused.");
    co_return QString();
}

struct Account {
    QString email;
    CalendarProvider provider = CalendarProvider::google;
    QString name = QStringLiteral("Ann Lee");
};

struct Options {
    // Keeps one case's saved sign-ins apart from the next one's.
    QString keychainPrefix;
    QList<Account> accounts;
    // The store's own timers. Absent: the wall clock.
    async::Clock* clock = nullptr;
    // While it says so, Google's calls fail from the token on, as with a lapsed grant.
    std::function<bool()> refuseGoogle;
    // What the launch installs before the session is set.
    std::function<void(AppStore&)> beforeSession;
    // Where the calendar writers send their calls. Absent: the stand-in.
    QUrl calendarHost;
};

struct World {
    QString token;
    QString userId;
    std::optional<ProviderClient> broker;
    std::unique_ptr<GoogleAuth> google;
    std::unique_ptr<MicrosoftAuth> microsoft;
    std::unique_ptr<ProviderCalendarWriters> writers;
    std::unique_ptr<BrokerPoller> poller;
    std::unique_ptr<AppStore> store;

    World(DevServerProcess& server, const Options& options) {
        const auto created = server.postJson(QStringLiteral("/_dev/users"), {{"email", "owner@example.com"}});
        token = created.json.toObject().value("accessToken").toString();
        userId = created.json.toObject().value("user").toObject().value("id").toString();
        for (const Account& a : options.accounts)
            provideraccounts::connect(
                server, token.toUtf8(),
                a.provider == CalendarProvider::microsoft ? QStringLiteral("microsoft") : QStringLiteral("google"),
                a.email, a.name);
        const QString product = token;
        broker.emplace(server.baseUrl(), [product] { return bearer(product); });
        google =
            std::make_unique<GoogleAuth>(SignInSetup{.providers = *broker, .keychainPrefix = options.keychainPrefix});
        microsoft = std::make_unique<MicrosoftAuth>(
            SignInSetup{.providers = *broker, .keychainPrefix = options.keychainPrefix});
        const QUrl calendarHost = options.calendarHost.isEmpty() ? server.baseUrl() : options.calendarHost;
        GoogleAuth* g = google.get();
        MicrosoftAuth* m = microsoft.get();
        const std::function<bool()> refuse = options.refuseGoogle;
        writers = std::make_unique<ProviderCalendarWriters>(ProviderCalendarWriters::Setup{
            .google = {.token =
                           [g, refuse](QString email) {
                               return refuse && refuse() ? refusedToken() : g->accessToken(email);
                           },
                       .root = ProviderRoots::root(ProviderRoots::Service::googleCalendar, calendarHost)},
            .graph = {.token = [m](QString email) { return m->accessToken(email); },
                      .refreshedToken = [m](QString email) { return m->refreshedAccessToken(email); },
                      .root = ProviderRoots::root(ProviderRoots::Service::graph, calendarHost)}});
        poller = std::make_unique<BrokerPoller>(*broker);
        store = std::make_unique<AppStore>(
            AppStore::Setup{.server = SyncAPI(
                                server.baseUrl(), [product] { return bearer(product); },
                                [product](QString) { return bearer(product); }),
                            .clock = options.clock,
                            .ports = {.calendarWriters = writers.get(), .providerPoller = poller.get()}});
        if (options.beforeSession) options.beforeSession(*store);
        UserSession session;
        session.sub = userId;
        session.email = QStringLiteral("owner@example.com");
        session.signedInAt = QDateTime::currentDateTimeUtc();
        store->setSession(session);
        QList<GoogleAccount> accounts;
        for (const Account& a : options.accounts) {
            GoogleAccount account;
            account.email = a.email;
            account.name = a.name;
            account.isEnabled = true;
            account.addedAt = QDateTime::currentDateTimeUtc();
            account.provider = a.provider;
            accounts << account;
        }
        store->setAccounts(accounts);
        publish();
    }

    // Parts first, then what they use: the store holds the writers' and poller's addresses.
    ~World() {
        store.reset();
        poller.reset();
        writers.reset();
        microsoft.reset();
        google.reset();
        broker.reset();
    }

    void publish() {
        asynctest::run(store->feed().pull());
        store->publishFromFeed();
    }

    // The account's primary calendar as the store shows it.
    GCalendar primary(const QString& email) const {
        for (const GCalendar& c : store->calendars())
            if (c.accountEmail == email && c.isPrimary) return c;
        return {};
    }
};

// The steps around each case of a suite on the stand-in: a fresh data folder
// and a reset stand-in without its fixture calendar before, nothing left
// running or unobserved after.
struct Cases {
    QTemporaryDir dir;
    int counter = 0;
    DevServerProcess server;

    bool start() {
        if (!dir.isValid() || !server.start()) return false;
        AppPaths::setCacheDirectoryForTesting(dir.path() + QStringLiteral("/cache"));
        return true;
    }
    bool begin() {
        async::resetUnobservedFailures();
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(dir.path() + u'/' + QString::number(++counter));
        return server.reset({{"passwordHashing", "fast"}, {"calendarFixture", false}});
    }
    // After the case's world is gone: the failures nobody awaited.
    int end() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        Persistence::flushAll();
        return async::unobservedFailures();
    }
};

}  // namespace calendarstandin
