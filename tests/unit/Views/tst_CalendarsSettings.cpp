// The Calendars page: its texts and menus from the accounts and calendars, the
// rows in the store's order, and the switches and menus it changes through the store.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/CalendarConnects.h"
#include "Support/AsyncClock.h"
#include "Views/Settings/Pages/CalendarsSettingsModel.h"

#include <QTest>

#include <memory>

namespace tst_CalendarsSettings {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// Stands in for the sign-in flows: each call is written down as a short text, in order, and
// nothing else happens. Tests compare the whole list, so an extra, missing or reordered call
// shows.
class CalendarFlows final : public ports::CalendarConnects {
public:
    QStringList calls;
    void startGoogleConnect() override { calls << u"google"_s; }
    void startMicrosoftConnect() override { calls << u"microsoft"_s; }
    void cancelConnect() override { calls << u"cancel"_s; }
    void startGoogleReconnect(const GoogleAccount& account) override { calls << u"reconnect "_s + account.email; }
    // The account comes by value, so the coroutine keeps its own copy in its frame. It has no
    // suspension point of its own, and a QCoro task starts at once, so the entry is in the list
    // when the call returns.
    QCoro::Task<> removeAccount(GoogleAccount account) override {
        calls << u"remove "_s + account.email;
        co_return;
    }
};

GoogleAccount outlookAccount(const QString& email, bool enabled = true) {
    GoogleAccount a = account(email, enabled);
    a.provider = CalendarProvider::microsoft;
    return a;
}

// Takes the calendar by value and returns the changed copy, so a fixture can be wrapped directly
// inside a data row. An empty optional clears the provider.
GCalendar withProvider(GCalendar c, std::optional<QString> provider) {
    c.calendarProvider = std::move(provider);
    return c;
}

// Reads a row's typed value out of the generic list model. A missing row or an item of another
// type gives a default row instead of a failure, so check the count before relying on a field.
CalendarsAccountRow accountRow(const KeyedListModel& model, int i) {
    return model.rows().value(i).item.value<CalendarsAccountRow>();
}
CalendarsCalendarRow calendarRow(const KeyedListModel& model, int i) {
    return model.rows().value(i).item.value<CalendarsCalendarRow>();
}

}  // namespace

class TestCalendarsSettings : public QObject {
    Q_OBJECT

    std::optional<ScratchData> m_data;
    // The store gets a plain pointer to this clock and does not own it, so the clock must outlive
    // the store. The declaration order ensures that, as members are destroyed from the last to the
    // first.
    std::unique_ptr<async::ManualClock> m_clock;
    // Also lent to the store by address. As a direct member it stays at the same place for the
    // whole run.
    CalendarFlows m_flows;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<CalendarsSettingsModel> m_model;

private slots:
    // QTest calls this before each test function and again for each data row, so no accounts,
    // settings or recorded calls carry over.
    void init() {
        // The scratch data comes before the store and is released after it, so it is in place for
        // the store's whole life.
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(at("2025-03-04T10:00:00+01:00"));
        // Assigning a fresh object empties the recorded calls but keeps the address that is handed
        // out below.
        m_flows = CalendarFlows();
        m_store = std::make_unique<AppStore>(
            AppStore::Setup{.clock = m_clock.get(), .ports = {.calendarConnects = &m_flows}});
        m_model = std::make_unique<CalendarsSettingsModel>();
        m_model->setStore(m_store.get());
    }

    void cleanup() {
        // The model holds a pointer to the store, so it goes first, then the store, then the data.
        // The clock can stay: the next init() replaces it when no store uses it any more.
        m_model.reset();
        m_store.reset();
        m_data.reset();
    }

    // ---- texts ----------------------------------------------------------------------------------

    void groupTexts_data() {
        QTest::addColumn<GoogleAccount>("account");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("visibility");
        QTest::addColumn<QString>("pause");
        QTest::addColumn<QString>("manage");
        QTest::newRow("Google, all shown")
            << account(u"ann@acme.com"_s) << 5 << 5 << u"ann@acme.com · Google"_s << u"5 of 5 on"_s << u"Hide All"_s
            << u"Pause Account"_s << u"Manage in Google Calendar…"_s;
        // A single hidden calendar is enough to turn the item into "Show All"; "Hide All" needs
        // all of them shown.
        QTest::newRow("one hidden") << account(u"ann@acme.com"_s) << 3 << 5 << u"ann@acme.com · Google"_s
                                    << u"3 of 5 on"_s << u"Show All"_s << u"Pause Account"_s
                                    << u"Manage in Google Calendar…"_s;
        // Zero of zero would pass for "all shown", but with nothing to switch the item's text is
        // empty.
        QTest::newRow("no calendars") << account(u"ann@acme.com"_s) << 0 << 0 << u"ann@acme.com · Google"_s
                                      << u"0 of 0 on"_s << QString() << u"Pause Account"_s
                                      << u"Manage in Google Calendar…"_s;
        // Pausing replaces the count, even with 2 of 2 shown, and adds a suffix to the label. The
        // visibility item still follows the numbers alone.
        QTest::newRow("paused Outlook") << outlookAccount(u"ann@contoso.com"_s, false) << 2 << 2
                                        << u"ann@contoso.com · Outlook · paused"_s << u"Paused"_s << u"Hide All"_s
                                        << u"Resume Account"_s << u"Manage in Outlook…"_s;
    }
    void groupTexts() {
        QFETCH(QString, label);
        QFETCH(QString, count);
        QFETCH(QString, visibility);
        QFETCH(QString, pause);
        QFETCH(QString, manage);
        // From here on the local variable hides the fixture function of the same name, so
        // account() cannot be called further down in this method.
        QFETCH(GoogleAccount, account);
        QFETCH(int, shown);
        QFETCH(int, total);
        QCOMPARE(calendarsRules::groupLabel(account), label);
        QCOMPARE(calendarsRules::countText(account.isEnabled, shown, total), count);
        QCOMPARE(calendarsRules::visibilityItem(shown, total), visibility);
        QCOMPARE(calendarsRules::pauseItem(account.isEnabled), pause);
        QCOMPARE(calendarsRules::manageItem(account.provider), manage);
    }

    void calendarTexts_data() {
        QTest::addColumn<GCalendar>("calendar");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("link");
        const QString email = u"ann@acme.com"_s;
        // The primary calendar gets a link that opens it; the others in this table are offered
        // unsubscribing instead.
        QTest::newRow("primary") << calendar(email, u"primary"_s) << u"Primary"_s << u"Open in Google Calendar…"_s;
        QTest::newRow("owned") << calendar(email, u"team"_s) << QString() << u"Unsubscribe in Google Calendar…"_s;
        // Write access gets no role text, just like ownership; the reader in the next row is the
        // one marked as shared.
        QTest::newRow("writer") << calendar(email, u"desk"_s, u"writer"_s) << QString()
                                << u"Unsubscribe in Google Calendar…"_s;
        QTest::newRow("read only") << calendar(email, u"holidays"_s, u"reader"_s) << u"Shared with you"_s
                                   << u"Unsubscribe in Google Calendar…"_s;
        QTest::newRow("Outlook primary") << withProvider(calendar(email, u"primary"_s), u"microsoft"_s) << u"Primary"_s
                                         << u"Open in Outlook…"_s;
        // The provider is matched exactly, capitals included: "microsoft" means Outlook, while
        // "Microsoft" falls back to Google like any unknown text.
        QTest::newRow("another provider text reads as Google")
            << withProvider(calendar(email, u"team"_s), u"Microsoft"_s) << QString()
            << u"Unsubscribe in Google Calendar…"_s;
    }
    void calendarTexts() {
        QFETCH(QString, role);
        QFETCH(QString, link);
        QFETCH(GCalendar, calendar);
        QCOMPARE(calendarsRules::roleText(calendar), role);
        QCOMPARE(calendarsRules::calendarLinkItem(calendar), link);
    }

    void reconnectRow_data() {
        QTest::addColumn<bool>("needsReauth");
        QTest::addColumn<bool>("photos");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("primary");
        // An empty title stands for no row at all, because the test reads a missing row as empty
        // text.
        QTest::newRow("healthy") << false << false << QString() << false;
        QTest::newRow("lapsed sign-in") << true << false << u"Reconnect to keep these calendars"_s << true;
        // There is one row at most, so when both reasons hold, the lapsed sign-in supplies the
        // title and the primary flag.
        QTest::newRow("both: the sign-in wins") << true << true << u"Reconnect to keep these calendars"_s << true;
        QTest::newRow("photos only") << false << true << u"Reconnect to show guest photos"_s << false;
    }
    void reconnectRow() {
        QFETCH(bool, primary);
        QFETCH(bool, needsReauth);
        QFETCH(bool, photos);
        QFETCH(QString, title);
        const auto row = calendarsRules::reconnectRow(needsReauth, photos);
        QCOMPARE(row ? row->title : QString(), title);
        // Without a row there is no flag to compare, so the value in the "healthy" row goes
        // unused.
        if (row) QCOMPARE(row->primary, primary);
    }

    void addRowAndDialog_data() {
        QTest::addColumn<std::optional<ConnectFlow>>("connecting");
        QTest::addColumn<QString>("detail");
        // A typed empty optional is needed, since streaming std::nullopt would not match the
        // column's type.
        const std::optional<ConnectFlow> none;
        QTest::newRow("idle") << none << u"Google or Outlook"_s;
        QTest::newRow("Google waits") << std::optional(ConnectFlow::google) << u"Waiting for Google in your browser…"_s;
        QTest::newRow("Outlook names Microsoft")
            << std::optional(ConnectFlow::microsoft) << u"Waiting for Microsoft in your browser…"_s;
        // This flow is no calendar flow, so the detail must read as if nothing were connecting.
        QTest::newRow("a work tool keeps the menu") << std::optional(ConnectFlow::linear) << u"Google or Outlook"_s;
    }
    void addRowAndDialog() {
        QFETCH(QString, detail);
        QFETCH(std::optional<ConnectFlow>, connecting);
        // The flow passes through the sidebar's filter before the text is chosen, so the test
        // covers the two together.
        QCOMPARE(calendarsRules::addDetail(SidebarCalendarsModel::calendarFlow(connecting)), detail);
    }

    void removalTexts() {
        QCOMPARE(calendarsRules::removeTitle(account(u"ann@acme.com"_s)), u"Remove ann@acme.com?"_s);
        QCOMPARE(calendarsRules::removeMessage(account(u"ann@acme.com"_s)),
                 u"Its calendars and events go from Plenwick. Anything you scheduled stays in Google Calendar."_s);
        QCOMPARE(calendarsRules::removeMessage(outlookAccount(u"ann@contoso.com"_s)),
                 u"Its calendars and events go from Plenwick. Anything you scheduled stays in Outlook."_s);
        // With no account the texts fall back to neutral words, so the dialog has something to
        // show even when no address matches.
        QCOMPARE(calendarsRules::removeTitle(std::nullopt), u"Remove this account?"_s);
        QCOMPARE(calendarsRules::removeMessage(std::nullopt),
                 u"Its calendars and events go from Plenwick. Anything you scheduled stays in its calendar."_s);
        QCOMPARE(calendarsRules::addTitle(false), u"Add an account"_s);
        QCOMPARE(calendarsRules::addTitle(true), u"Add another account"_s);
    }

    // ---- the model on a store ----------------------------------------------------------------------

    void rowsFollowTheStore() {
        QCOMPARE(m_model->accounts()->count(), 0);
        QCOMPARE(m_model->addTitle(), u"Add an account"_s);
        m_store->setAccounts({account(u"ann@acme.com"_s), outlookAccount(u"ann@contoso.com"_s, false)});
        m_store->setCalendars({calendar(u"ann@acme.com"_s, u"primary"_s), calendar(u"ann@acme.com"_s, u"team"_s),
                               withProvider(calendar(u"ann@contoso.com"_s, u"cal"_s), u"microsoft"_s)});
        // Calendar keys are the account's address and the calendar's id joined by a bar. Hiding
        // one of the two leaves "1 of 2 on".
        m_store->setCalendar(u"ann@acme.com|team"_s, false);

        // The reference is taken once and read again after later changes, so the model must update
        // this same list in place and not replace it.
        const KeyedListModel& accounts = *m_model->accounts();
        QCOMPARE(accounts.count(), 2);
        QCOMPARE(accountRow(accounts, 0).count, u"1 of 2 on"_s);
        QCOMPARE(accountRow(accounts, 0).visibilityItem, u"Show All"_s);
        QCOMPARE(accountRow(accounts, 1).label, u"ann@contoso.com · Outlook · paused"_s);
        QCOMPARE(accountRow(accounts, 1).count, u"Paused"_s);
        const KeyedListModel& acme = *m_model->calendars(u"ann@acme.com"_s);
        QCOMPARE(acme.count(), 2);
        QCOMPARE(calendarRow(acme, 0).role, u"Primary"_s);
        // A hidden calendar keeps its row; just its switch is off.
        QCOMPARE(calendarRow(acme, 1).shown, false);
        QCOMPARE(m_model->addTitle(), u"Add another account"_s);

        // "Show All" switches every calendar on, shown ones included; then "Hide All" hides them all.
        m_model->setAllShown(u"ann@acme.com"_s);
        // The settings store the hidden calendars, not the shown ones, so an empty set means that
        // everything is on.
        QVERIFY(m_store->settings().disabledCalendarKeys.isEmpty());
        QCOMPARE(accountRow(accounts, 0).visibilityItem, u"Hide All"_s);
        // The same call now does the opposite: its direction comes from the current state, and
        // with 2 of 2 shown it hides both.
        m_model->setAllShown(u"ann@acme.com"_s);
        QCOMPARE(m_store->settings().disabledCalendarKeys,
                 (QSet<QString>{u"ann@acme.com|primary"_s, u"ann@acme.com|team"_s}));

        // A paused account's switches still work.
        m_model->setCalendar(u"ann@contoso.com|cal"_s, false);
        // The set still holds the two keys hidden above, so the test looks for this one key rather
        // than comparing the whole set.
        QVERIFY(m_store->settings().disabledCalendarKeys.contains(u"ann@contoso.com|cal"_s));

        m_model->togglePause(u"ann@contoso.com"_s);
        // The second account was set up as paused, so one toggle enables it; the next check shows
        // that its row followed.
        QVERIFY(m_store->accounts().at(1).isEnabled);
        QCOMPARE(accountRow(accounts, 1).pauseItem, u"Pause Account"_s);
    }

    void actionsGoToTheStore() {
        m_store->setAccounts({account(u"ann@acme.com"_s)});
        m_model->connectGoogle();
        m_model->connectMicrosoft();
        m_model->reconnect(u"ann@acme.com"_s);
        // No account has this address, so the request must end in the model: five calls are made
        // here, but four entries are expected below.
        m_model->reconnect(u"nobody@acme.com"_s);
        m_model->remove(u"ann@acme.com"_s);
        QCOMPARE(m_flows.calls,
                 (QStringList{u"google"_s, u"microsoft"_s, u"reconnect ann@acme.com"_s, u"remove ann@acme.com"_s}));
        // The recorder removes nothing from the store, so the account is still found and the title
        // can name it.
        QCOMPARE(m_model->removeTitle(u"ann@acme.com"_s), u"Remove ann@acme.com?"_s);
        // An empty address matches no account and leads to the neutral title.
        QCOMPARE(m_model->removeTitle(QString()), u"Remove this account?"_s);
    }
};

// No GUI application is created, so the model and its texts must work without windows or fonts.
QTEST_GUILESS_MAIN(TestCalendarsSettings)
}  // namespace tst_CalendarsSettings
#include "tst_CalendarsSettings.moc"
