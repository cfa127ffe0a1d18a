// The calendars list of the rail: its account groups and calendar rows from the
// store, the refresh button's help text, the connect line (waiting, failed,
// dismissed) with its watch mark, and the switches it changes through the store.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/CalendarConnects.h"
#include "Store/Ports/Reconnects.h"
#include "Support/AsyncClock.h"
#include "Support/Fmt.h"
#include "TimeZoneScope.h"
#include "Views/Main/Sidebar/SidebarCalendarsModel.h"

#include <QTest>

#include <memory>

namespace tst_SidebarCalendarsModel {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// The offset is written into the string, so the instant is the same whatever zone the machine has;
// +01:00 is also Berlin's winter offset, which matches the zone the test case sets.
const QDateTime kNow = at("2025-03-04T10:00:00+01:00");

// One recorder plays both ports, so calls made through either land in a single list in the order
// they happened. The two reauth setters record nothing, so a test can't see them being called.
class Flows final : public ports::CalendarConnects, public ports::Reconnects {
public:
    QStringList calls;
    // Handed out as it stands by reauthNeeds(). Changing it notifies nobody, so a test that fills
    // it attaches the model to the store again before reading rows.
    QList<ReauthNeed> needs;

    void startGoogleConnect() override { calls << u"google"_s; }
    void startMicrosoftConnect() override { calls << u"microsoft"_s; }
    void cancelConnect() override { calls << u"cancel"_s; }
    void startGoogleReconnect(const GoogleAccount& account) override {
        calls << u"reconnect account "_s + account.email;
    }
    // The account is taken by value because a coroutine keeps its parameters in its own frame; a
    // reference could outlive the caller's object.
    QCoro::Task<> removeAccount(GoogleAccount account) override {
        calls << u"remove "_s + account.email;
        co_return;
    }
    QList<ReauthNeed> reauthNeeds() const override { return needs; }
    void reconnect(const ReauthNeed& need) override { calls << u"reconnect "_s + need.id; }
    void setReauth(const ReauthNeed&, bool, bool) override {}
    void resolveReauth(const QString&) override {}
};

ReauthNeed need(ReauthNeed::Service service, const QString& detail) {
    const QString title = service == ReauthNeed::Service::microsoft ? u"Outlook"_s : u"Google Calendar"_s;
    return {u"need:"_s + detail, service, title, detail};
}

// Takes the sequence number directly, so a table row can put an outcome before, at or after a mark
// without running a store.
ConnectOutcome outcome(qint64 seq, ConnectFlow flow, const ConnectOutcome::Result& result) {
    return {seq, flow, result};
}

// value(i) gives a default row when i is out of range, so a missing group shows up as a failed
// comparison and not as a crash.
SidebarAccountRow accountRow(const KeyedListModel& model, int i) {
    return model.rows().value(i).item.value<SidebarAccountRow>();
}

SidebarCalendarRow calendarRow(const KeyedListModel& model, int i) {
    return model.rows().value(i).item.value<SidebarCalendarRow>();
}

// Keeps the model's order, so comparing the result checks the number of rows and their order as
// well as the keys.
QStringList keys(const KeyedListModel& model) {
    QStringList out;
    for (const KeyedListModel::Row& r : model.rows()) out << r.key;
    return out;
}

}  // namespace

class TestSidebarCalendarsModel : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    std::optional<ScratchData> m_data;
    // The store gets a raw pointer to this clock, so the clock has to outlive it. It isn't reset
    // in cleanup(); the next init() replaces it, when the old store is already gone.
    std::unique_ptr<async::ManualClock> m_clock;
    // The store is given this member's address, so the object stays in place and only its contents
    // are renewed between tests.
    Flows m_flows;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<SidebarCalendarsModel> m_model;

private slots:
    void initTestCase() { m_zone.emplace("Europe/Berlin"); }
    void cleanupTestCase() { m_zone.reset(); }

    // Qt Test runs this before every test function and again for every data row, so no settings,
    // accounts or outcome numbers carry over in the store. The scratch data comes first and the
    // model last, since each later object relies on those before it.
    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(kNow);
        // Empties the recorded calls and the needs of the test before; the tests compare the whole
        // call list, so a leftover entry would fail them.
        m_flows = Flows();
        m_store = std::make_unique<AppStore>(
            AppStore::Setup{.clock = m_clock.get(), .ports = {.reconnects = &m_flows, .calendarConnects = &m_flows}});
        m_model = std::make_unique<SidebarCalendarsModel>();
        m_model->setStore(m_store.get());
    }

    // Tears down in the reverse of init(): the model points at the store, and the store was built
    // while the scratch data was in place.
    void cleanup() {
        m_model.reset();
        m_store.reset();
        m_data.reset();
    }

    // ---- texts ------------------------------------------------------------------------------------

    void syncHelp() {
        const QDateTime last = at("2025-03-04T15:42:00+01:00");
        // A running sync wins over a known last time: the time is passed here too but isn't shown.
        QCOMPARE(SidebarCalendarsModel::syncHelp(true, last), u"Syncing\u2026"_s);
        QCOMPARE(SidebarCalendarsModel::syncHelp(false, std::nullopt), u"Refresh (Ctrl+R)"_s);
        // The expected time goes through the same formatter as the app, so the test holds for any
        // clock format the formatter picks.
        QCOMPARE(SidebarCalendarsModel::syncHelp(false, last),
                 u"Synced "_s + Fmt::time().string(last) + u" \u2014 refresh (Ctrl+R)"_s);
    }

    // ---- the connect line ---------------------------------------------------------------------------

    void chipUnderEmail_data() {
        QTest::addColumn<double>("header");
        QTest::addColumn<double>("email");
        QTest::addColumn<double>("chip");
        QTest::addColumn<bool>("below");
        // The open rail's list is about 172 wide; the chip about 74.
        QTest::newRow("short address beside the chip") << 172.0 << 20.0 << 74.0 << false;
        // The rows together fix what is kept free beside the address and the chip: 172 - 30 - 74 =
        // 68 still fits.
        QTest::newRow("exactly fits") << 172.0 << 30.0 << 74.0 << false;
        // 31 + 74 leaves 67 of the 172, one less than needed, so the chip moves below.
        QTest::newRow("one point too many") << 172.0 << 31.0 << 74.0 << true;
        QTest::newRow("a usual address") << 172.0 << 98.0 << 74.0 << true;
        // The same address and chip as the row above: 320 - 98 - 74 leaves 148, well over 68,
        // while 172 leaves nothing.
        QTest::newRow("a wide list has room") << 320.0 << 98.0 << 74.0 << false;
        // With all widths at zero nothing is left over, so the answer before the first layout is
        // "below".
        QTest::newRow("nothing measured yet") << 0.0 << 0.0 << 0.0 << true;
    }
    void chipUnderEmail() {
        QFETCH(double, header);
        QFETCH(double, email);
        QFETCH(double, chip);
        QFETCH(bool, below);
        QCOMPARE(SidebarCalendarsModel::chipUnderEmail(header, email, chip), below);
    }

    void connectFailure_data() {
        QTest::addColumn<std::optional<ConnectFlow>>("running");
        QTest::addColumn<std::optional<ConnectOutcome>>("last");
        QTest::addColumn<std::optional<qint64>>("mark");
        QTest::addColumn<QString>("failure");
        using R = ConnectOutcome::Result;
        // Wraps the outcome in an optional because a data row's values must have exactly the type
        // their column was declared with. The marks are spelled out as std::optional<qint64> for
        // the same reason.
        const auto failed = [](ConnectFlow flow, qint64 seq) {
            return std::optional(outcome(seq, flow, R::failed(u"The browser gave up."_s)));
        };
        const std::optional<ConnectFlow> none;
        // Outcome 3 is newer than mark 2 and nothing runs, so its message is shown. The rows that
        // follow mostly change one of these conditions at a time.
        QTest::newRow("a Google connect failed after the mark")
            << none << failed(ConnectFlow::google, 3) << std::optional<qint64>(2) << u"The browser gave up."_s;
        // A mark of 0 is a real mark, taken before there was any outcome, and differs from having
        // no mark: outcome 1 is newer than 0 and shows.
        QTest::newRow("an Outlook connect, the first outcome")
            << none << failed(ConnectFlow::microsoft, 1) << std::optional<qint64>(0) << u"The browser gave up."_s;
        // The comparison is strict: outcome 3 was already there when mark 3 was taken, so it
        // counts as old.
        QTest::newRow("failed before the mark")
            << none << failed(ConnectFlow::google, 3) << std::optional<qint64>(3) << QString();
        QTest::newRow("no mark (dismissed, or not watching)")
            << none << failed(ConnectFlow::google, 3) << std::optional<qint64>() << QString();
        QTest::newRow("a Linear connect")
            << none << failed(ConnectFlow::linear, 3) << std::optional<qint64>(2) << QString();
        // The failure is new enough to show, but a connect in progress takes the line over.
        QTest::newRow("while a calendar connect runs")
            << std::optional(ConnectFlow::google) << failed(ConnectFlow::google, 3) << std::optional<qint64>(2)
            << QString();
        QTest::newRow("connected") << none << std::optional(outcome(3, ConnectFlow::google, R::connected(u"a"_s)))
                                   << std::optional<qint64>(2) << QString();
        QTest::newRow("cancelled") << none << std::optional(outcome(3, ConnectFlow::google, R::cancelled()))
                                   << std::optional<qint64>(2) << QString();
    }
    void connectFailure() {
        QFETCH(std::optional<ConnectFlow>, running);
        QFETCH(std::optional<ConnectOutcome>, last);
        QFETCH(std::optional<qint64>, mark);
        // No failure and an empty text are folded into one here, so the table can write QString()
        // for "nothing shown".
        QTEST(SidebarCalendarsModel::connectFailure(running, last, mark).value_or(QString()), "failure");
    }

    // Waiting → failed → dismissed → waiting → idle, as the store's connect moves.
    void connectLine() {
        QVERIFY(m_model->showsConnectRow());
        m_store->setConnecting(ConnectFlow::microsoft);
        QCOMPARE(m_model->calendarConnect(), u"microsoft"_s);
        QCOMPARE(m_model->waitingText(), u"Waiting for Microsoft\u2026"_s);
        QVERIFY(!m_model->showsConnectRow());
        // Starting the connect took the mark. No outcome has been reported to this store yet, so
        // it is 0.
        QCOMPARE(m_model->watchingSince(), std::optional<qint64>(0));

        // The connect is ended before its outcome is checked, since a failure stays hidden while a
        // calendar connect runs. The reported outcome is the store's first, so 1 is newer than the
        // mark of 0.
        m_store->setConnecting(std::nullopt);
        m_store->reportConnect(ConnectFlow::microsoft, ConnectOutcome::Result::failed(u"Consent denied."_s));
        QCOMPARE(m_model->calendarConnect(), QString());
        QCOMPARE(m_model->connectFailure(), u"Consent denied."_s);
        // The failure shows above the connect row.
        QVERIFY(m_model->showsConnectRow());

        m_model->dismissFailure();
        QCOMPARE(m_model->connectFailure(), QString());

        // A Linear connect neither waits here nor takes a mark.
        m_store->setConnecting(ConnectFlow::linear);
        QCOMPARE(m_model->calendarConnect(), QString());
        // The dismissal cleared the mark, and the Linear connect has left it that way; this is
        // what keeps the old failure hidden.
        QCOMPARE(m_model->watchingSince(), std::nullopt);
        m_store->setConnecting(std::nullopt);

        m_store->setConnecting(ConnectFlow::google);
        QCOMPARE(m_model->waitingText(), u"Waiting for Google\u2026"_s);
        // One outcome has been reported so far, so the new mark is 1. The dismissed failure is
        // number 1 as well, not newer, and can't come back.
        QCOMPARE(m_model->watchingSince(), std::optional<qint64>(1));
        m_store->setConnecting(std::nullopt);
        m_store->reportConnect(ConnectFlow::google, ConnectOutcome::Result::connected(u"ann@acme.com"_s));
        QCOMPARE(m_model->connectFailure(), QString());
    }

    // A failure reported while the list was not watching is not shown.
    void failureBeforeTheListWatched() {
        m_store->reportConnect(ConnectFlow::google, ConnectOutcome::Result::failed(u"Old failure."_s));
        // A second model is needed because the fixture's own was attached before the failure was
        // reported.
        SidebarCalendarsModel fresh;
        fresh.setStore(m_store.get());
        QCOMPARE(fresh.connectFailure(), QString());
    }

    // ---- groups and rows ----------------------------------------------------------------------------

    void oneAccount() {
        m_store->setAccounts({account(u"ann@acme.com"_s, true, u"ann"_s)});
        m_store->setCalendars({calendar(u"ann@acme.com"_s, u"primary"_s), calendar(u"ann@acme.com"_s, u"team"_s)});
        // Settings are changed as a copy and handed back whole; editing the copy alone would not
        // reach the store.
        AppSettings settings = m_store->settings();
        settings.collapsedSidebarAccounts = {u"ann@acme.com"_s};
        // A calendar's key is its account's address and its own id joined by "|", while the row's
        // key inside its group is the id alone.
        settings.disabledCalendarKeys = {u"ann@acme.com|team"_s};
        m_store->setSettings(settings);

        QCOMPARE(keys(*m_model->accounts()), QStringList{u"ann@acme.com"_s});
        const SidebarAccountRow group = accountRow(*m_model->accounts(), 0);
        // No header for a lone account, and its fold is ignored.
        QCOMPARE(group.showsHeader, false);
        QCOMPARE(group.showsRows, true);
        QCOMPARE(group.letter, u"A"_s);
        QCOMPARE(group.visibilityAction, u"Hide this account's calendars"_s);

        // The same pointer is read again after the toggle below, so this also checks that the list
        // is updated in place and not swapped for a new one.
        const SidebarRows* rows = m_model->calendars(u"ann@acme.com"_s);
        QCOMPARE(keys(*rows), (QStringList{u"primary"_s, u"team"_s}));
        QCOMPARE(calendarRow(*rows, 0).shown, true);
        // The help names what a click would do, not the present state: a shown calendar offers
        // "Hide", a hidden one "Show".
        QCOMPARE(calendarRow(*rows, 0).help, u"Hide primary"_s);
        QCOMPARE(calendarRow(*rows, 1).shown, false);
        QCOMPARE(calendarRow(*rows, 1).help, u"Show team"_s);
        QCOMPARE(calendarRow(*rows, 1).key, u"ann@acme.com|team"_s);

        // Clicking the hidden calendar empties its key from the set.
        m_model->toggleCalendar(u"ann@acme.com|team"_s);
        QVERIFY(m_store->settings().disabledCalendarKeys.isEmpty());
        QCOMPARE(calendarRow(*rows, 1).shown, true);
    }

    void twoAccountsWithAReconnect() {
        GoogleAccount outlook = account(u"ann@contoso.com"_s, true, QString());
        outlook.provider = CalendarProvider::microsoft;
        m_store->setAccounts({account(u"ann@acme.com"_s, true, u"Ann"_s), outlook});
        m_store->setCalendars({calendar(u"ann@acme.com"_s, u"primary"_s), calendar(u"ann@contoso.com"_s, u"cal"_s)});
        // The Linear need comes first and carries the same address, so matching on the address
        // alone would pick the wrong one. The ids are equal, so it is the help text with "Outlook"
        // that proves which need was chosen.
        m_flows.needs = {need(ReauthNeed::Service::linear, u"ann@contoso.com"_s),
                         need(ReauthNeed::Service::microsoft, u"ann@contoso.com"_s)};
        m_model->setStore(nullptr);
        m_model->setStore(m_store.get());

        // These are copies taken at this moment; the checks after each toggle fetch the row again
        // to see the change.
        const SidebarAccountRow google = accountRow(*m_model->accounts(), 0);
        const SidebarAccountRow microsoft = accountRow(*m_model->accounts(), 1);
        QCOMPARE(google.showsHeader, true);
        QCOMPARE(google.needId, QString());
        QCOMPARE(microsoft.needId, u"need:ann@contoso.com"_s);
        QCOMPARE(microsoft.reconnectHelp, u"Sign in to Outlook again"_s);
        // An account with an empty name has no letter.
        QCOMPARE(microsoft.letter, QString());

        // Only the id goes in; the recorded call shows that it reached the port as a whole need.
        // It is also the sole entry, so setting up the accounts started no flow.
        m_model->reconnect(microsoft.needId);
        QCOMPARE(m_flows.calls, QStringList{u"reconnect need:ann@contoso.com"_s});

        // Folding a group hides its rows; the fold lives in the synchronised settings.
        m_model->toggleAccountFold(u"ann@contoso.com"_s);
        QVERIFY(m_store->settings().collapsedSidebarAccounts.contains(u"ann@contoso.com"_s));
        QCOMPARE(accountRow(*m_model->accounts(), 1).showsRows, false);
        QCOMPARE(accountRow(*m_model->accounts(), 1).expanded, false);
        m_model->toggleAccountFold(u"ann@contoso.com"_s);
        QVERIFY(m_store->settings().collapsedSidebarAccounts.isEmpty());

        // Hiding an account greys it and hides its rows.
        m_model->toggleAccountEnabled(u"ann@acme.com"_s);
        // Hiding an account is stored on the account itself, unlike the fold and the hidden
        // calendars, which are stored in the settings.
        QVERIFY(!m_store->accounts().at(0).isEnabled);
        QCOMPARE(accountRow(*m_model->accounts(), 0).showsRows, false);
        QCOMPARE(accountRow(*m_model->accounts(), 0).visibilityAction, u"Show this account's calendars"_s);
    }

    // A lone account that must reconnect gets its header and chip; clicking the
    // header changes the stored fold without hiding the rows.
    void loneAccountNeedingReconnect() {
        m_store->setAccounts({account(u"ann@acme.com"_s)});
        // The need alone brings the header: without one, a lone account has none.
        m_flows.needs = {need(ReauthNeed::Service::google, u"ann@acme.com"_s)};
        m_model->setStore(nullptr);
        m_model->setStore(m_store.get());
        QCOMPARE(accountRow(*m_model->accounts(), 0).showsHeader, true);
        m_model->toggleAccountFold(u"ann@acme.com"_s);
        QVERIFY(m_store->settings().collapsedSidebarAccounts.contains(u"ann@acme.com"_s));
        QCOMPARE(accountRow(*m_model->accounts(), 0).showsRows, true);
    }

    // A change to one calendar redraws its row only.
    void rowsAreKeyed() {
        m_store->setAccounts({account(u"ann@acme.com"_s)});
        m_store->setCalendars({calendar(u"ann@acme.com"_s, u"a"_s), calendar(u"ann@acme.com"_s, u"b"_s)});
        SidebarRows* rows = m_model->calendars(u"ann@acme.com"_s);
        // The spies are attached after the rows exist, so the inserts that built the list aren't
        // counted.
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        m_model->toggleCalendar(u"ann@acme.com|b"_s);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        // Exactly one change, with no insert or remove. A full reset of the list would fail here
        // too, as it emits no dataChanged.
        QCOMPARE(changed.count(), 1);
        // The first argument of dataChanged is the top left index; row 1 is "b", the calendar that
        // was toggled.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    }

    void addMenuAndConnectRow() {
        QVERIFY(m_model->canConnect());
        m_model->connectGoogle();
        m_model->connectMicrosoft();
        QCOMPARE(m_flows.calls, (QStringList{u"google"_s, u"microsoft"_s}));

        // A store given no flows runs its own.
        AppStore bare(AppStore::Setup{.clock = m_clock.get()});
        // Declared after the store it points at, so it is destroyed first.
        SidebarCalendarsModel model;
        model.setStore(&bare);
        QVERIFY(model.canConnect());
    }
};

QTEST_GUILESS_MAIN(TestSidebarCalendarsModel)
}  // namespace tst_SidebarCalendarsModel
#include "tst_SidebarCalendarsModel.moc"
