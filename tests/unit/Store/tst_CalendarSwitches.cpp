// Showing and hiding calendars and accounts, starting calendar connects and
// reconnects through the connect flows, and cancelling a connect.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Ports/CalendarConnects.h"
#include "Store/Ports/Reconnects.h"
#include "Support/AsyncClock.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tst_CalendarSwitches {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// The text carries its own offset, +01:00, which is also Berlin's in early March, so it agrees
// with the zone that initTestCase sets for the suite.
const QDateTime kNow = at("2025-03-04T10:00:00+01:00");

// The connect flows, writing down what was started.
class Flows final : public ports::CalendarConnects, public ports::Reconnects {
public:
    // One line per recorded call, in call order. The tests compare the whole list, so a call that
    // should not have happened fails them as surely as a missing one.
    QStringList calls;
    // What reauthNeeds() hands back. A test fills it to make a need open; it is empty otherwise.
    QList<ReauthNeed> needs;

    void startGoogleConnect() override { calls << u"google"_s; }
    void startMicrosoftConnect() override { calls << u"microsoft"_s; }
    void cancelConnect() override { calls << u"cancel"_s; }
    void startGoogleReconnect(const GoogleAccount& account) override {
        calls << u"reconnect account "_s + account.email;
    }
    // A QCoro task starts running at the call, so the line is in `calls` before the caller gets
    // the task back, and the test can compare without waiting.
    QCoro::Task<> removeAccount(GoogleAccount account) override {
        calls << u"remove "_s + account.email;
        co_return;
    }
    QList<ReauthNeed> reauthNeeds() const override { return needs; }
    void reconnect(const ReauthNeed& need) override { calls << u"reconnect "_s + need.id; }
    // This call and resolveReauth leave no line, so they never show up in a comparison of `calls`.
    void setReauth(const ReauthNeed&, bool, bool) override {}
    void resolveReauth(const QString&) override {}
};

// Comparing as sets keeps the checks independent of the order in which the keys are listed.
QSet<QString> set(const QStringList& keys) { return QSet<QString>(keys.cbegin(), keys.cend()); }

}  // namespace

// init() gives each test a store wired to the recording flows, with two accounts and one calendar
// in each. A test then calls the store and reads the result from its settings, its signals or the
// lines in `m_flows.calls`. Tests about the store's own flows swap the store with make(false).
class TestCalendarSwitches : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    // The store gets a raw pointer to this object, so it has to outlive the store. It is declared
    // before `m_store`, and members are destroyed in reverse order.
    Flows m_flows;
    std::unique_ptr<AppStore> m_store;

    // Replaces the store. Both ports point at the same Flows object or both are null, so connects
    // and reconnects land in one list. The new store knows none of the accounts or calendars given
    // to the old one.
    void make(bool withFlows) {
        m_store =
            std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get(),
                                                       .ports = {.reconnects = withFlows ? &m_flows : nullptr,
                                                                 .calendarConnects = withFlows ? &m_flows : nullptr}});
    }

private slots:
    void initTestCase() { m_zone.emplace("Europe/Berlin"); }
    void cleanupTestCase() { m_zone.reset(); }

    void init() {
        // The scratch data and the clock must be there before make() builds the store. cleanup()
        // takes the store down ahead of the data for the same reason.
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(kNow);
        // Assigning a fresh value empties both lists while the object keeps its address, which is
        // what make() passes to the store.
        m_flows = Flows();
        make(true);
        // The order matters to switchAccounts: the acme account is at index 0 and the home account
        // at index 1. Both calendars have the id `team`, so just the account part of the key tells
        // them apart.
        m_store->setAccounts({account(u"ann@acme.com"_s), account(u"ann@home.net"_s)});
        m_store->setCalendars({calendar(u"ann@acme.com"_s, u"team"_s), calendar(u"ann@home.net"_s, u"team"_s)});
    }

    void cleanup() {
        // The store holds a raw pointer to the clock, so it has to be gone before the next init()
        // replaces the clock.
        m_store.reset();
        m_data.reset();
    }

    // Two calendars with the same id in two accounts are hidden apart.
    void hideAndShowCalendars() {
        // A key is the account's e-mail, a bar and the calendar's id.
        m_store->setCalendar(u"ann@acme.com|team"_s, false);
        QCOMPARE(m_store->settings().disabledCalendarKeys, set({u"ann@acme.com|team"_s}));
        QCOMPARE(m_store->eventsPart()->enabledCalendarKeys(), set({u"ann@home.net|team"_s}));
        m_store->setCalendar(u"ann@home.net|team"_s, false);
        // The hidden set goes from acme, to acme and home, to home alone: showing one calendar
        // leaves the other account's hidden.
        m_store->setCalendar(u"ann@acme.com|team"_s, true);
        QCOMPARE(m_store->settings().disabledCalendarKeys, set({u"ann@home.net|team"_s}));
    }

    // Showing a calendar that is not hidden still stores the settings, so
    // everything derived from them is looked at again.
    void showingAShownCalendarStoresTheSettings() {
        // Both spies start after init() has set accounts and calendars, so signals from that setup
        // are not counted.
        QSignalSpy derived(m_store.get(), &AppStore::derivedVersionChanged);
        QSignalSpy settings(m_store.get(), &AppStore::settingsChanged);
        m_store->setCalendar(u"ann@acme.com|team"_s, true);
        QCOMPARE(derived.count(), 1);
        // The stored value is the same as before, so settingsChanged stays silent although the
        // derived version has moved.
        QCOMPARE(settings.count(), 0);
    }

    void switchAccounts() {
        QSignalSpy accounts(m_store.get(), &AppStore::accountsChanged);
        m_store->setAccount(u"ann@home.net"_s, false);
        QCOMPARE(accounts.count(), 1);
        QVERIFY(m_store->accounts().at(0).isEnabled);
        QVERIFY(!m_store->accounts().at(1).isEnabled);
        // No calendar was switched here, yet the home calendar drops out: a calendar counts as
        // enabled only while its account is.
        QCOMPARE(m_store->eventsPart()->enabledCalendarKeys(), set({u"ann@acme.com|team"_s}));

        // Only the exact e-mail; an unknown one changes nothing.
        const qint64 version = m_store->derivedVersion();
        m_store->setAccount(u"ANN@acme.com"_s, false);
        m_store->setAccount(u"bo@acme.com"_s, false);
        QVERIFY(m_store->accounts().at(0).isEnabled);
        // Unlike showing a calendar that is already shown, a miss does not even move the derived
        // version.
        QCOMPARE(m_store->derivedVersion(), version);
    }

    void connectsReachTheFlows() {
        QVERIFY(m_store->canConnectCalendars());
        // Reconnects are looked up by id in this list, so `google|nobody` below finds no need and
        // starts nothing.
        m_flows.needs = {
            ReauthNeed{u"google|ann@home.net"_s, ReauthNeed::Service::google, u"Google Calendar"_s, u"ann@home.net"_s}};
        m_store->startGoogleConnect();
        m_store->startMicrosoftConnect();
        m_store->startReconnect(u"google|ann@home.net"_s);
        m_store->startReconnect(u"google|nobody"_s);
        // The account with exactly the e-mail, else one in another letter case; none for an unknown one.
        m_store->startGoogleReconnect(u"ANN@home.net"_s);
        m_store->startGoogleReconnect(u"bo@home.net"_s);
        m_store->removeAccount(u"ann@acme.com"_s);
        m_store->removeAccount(u"bo@home.net"_s);
        // Eight calls leave five lines, because the three with an unknown id or e-mail are dropped
        // by the store. The account reconnect shows the stored spelling of the e-mail, not the
        // capitals it was asked for with.
        QCOMPARE(m_flows.calls, (QStringList{u"google"_s, u"microsoft"_s, u"reconnect google|ann@home.net"_s,
                                             u"reconnect account ann@home.net"_s, u"remove ann@acme.com"_s}));
        QCOMPARE(m_store->reauthNeeds(), m_flows.needs);
    }

    // Without flows given, the store runs its own; a reconnect of a need that is not open starts nothing.
    void ownFlowsByDefault() {
        // This drops the store from init(), so the one under test has no accounts and null for
        // both ports.
        make(false);
        QVERIFY(m_store->canConnectCalendars());
        QVERIFY(m_store->reauthNeeds().isEmpty());
        m_store->startReconnect(u"google|ann@home.net"_s);
        QVERIFY(!m_store->isSigningIn());
        // The recorder is no longer attached, so a line here would mean that the store still
        // reached the old flows.
        QVERIFY(m_flows.calls.isEmpty());
    }

    void cancelConnect() {
        m_store->cancelConnect();
        QCOMPARE(m_flows.calls, QStringList{u"cancel"_s});
        make(false);
        m_store->cancelConnect();  // none running
        QVERIFY(!m_store->isSigningIn());
    }
};

QTEST_GUILESS_MAIN(TestCalendarSwitches)
}  // namespace tst_CalendarSwitches
#include "tst_CalendarSwitches.moc"
