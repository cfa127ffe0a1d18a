// The first-run steps' companions over a real store: the calendar pick's
// once-only defaults, cursor and switches; a connect row's Cancel guard on the
// store's clock and the failure line; the ready step's cards and summary; and
// the Linear setup panel reading the fetch cache and saving its choices.

#include "ReadModelFixtures.h"
#include "Services/Server/AssistantAPI.h"
#include "Store/AppStoreSetup.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AsyncClock.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Onboarding/Steps/OnboardingLinearSetupModel.h"
#include "Views/Onboarding/Steps/OnboardingStepModels.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tst_OnboardingStepModels {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace readmodel;

namespace {

QStringList rowKeys(const OnboardingRows& rows) {
    QStringList keys;
    for (const KeyedListModel::Row& r : rows.rows()) keys << r.key;
    return keys;
}

// The row's fields by name, so a misspelt one reads as missing.
QVariantMap rowOf(const OnboardingRows& rows, const QString& key) {
    for (const KeyedListModel::Row& r : rows.rows()) {
        if (r.key != key) continue;
        QVariantMap fields;
        const QMetaObject* meta = r.item.metaType().metaObject();
        for (int i = 0; meta && i < meta->propertyCount(); ++i)
            fields.insert(QString::fromLatin1(meta->property(i).name()),
                          meta->property(i).readOnGadget(r.item.constData()));
        return fields;
    }
    return {};
}

LinearConnection linear(LinearSelection teams, LinearSelection states) {
    LinearConnection c;
    c.id = u"lin-1"_s;
    c.organizationName = u"Acme"_s;
    c.addedAt = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    c.teamFilter = std::move(teams);
    c.stateFilter = std::move(states);
    return c;
}

}  // namespace

class TestOnboardingStepModels : public QObject {
    Q_OBJECT

    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;

    AppStore& store() { return *m_store; }

private slots:
    void init() {
        CalendarPickModel::handled().clear();
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(at("2025-03-04T10:00:00+01:00"));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        store().setSession(ana(u"Ana Lima"_s));
    }
    void cleanup() {
        m_store.reset();
        m_data.reset();
    }

    // The list waits for the calendars; when they come, the cursor lands on
    // the first row and the shared calendar of the account added this run goes
    // off, once: turned on again it stays on when more calendars arrive.
    void calendarPickDefaults() {
        store().setAccounts({account(u"ana@acme.com"_s)});
        CalendarPickModel pick;
        pick.setStore(m_store.get());
        pick.setDefaultsFor({u"ana@acme.com"_s});
        pick.show();
        QVERIFY(pick.loading());
        QVERIFY(pick.cursor().isEmpty());

        store().setCalendars({calendar(u"ana@acme.com"_s, u"maya"_s, u"reader"_s),
                              calendar(u"ana@acme.com"_s, u"primary"_s),
                              calendar(u"ana@acme.com"_s, u"team"_s, u"writer"_s)});
        QVERIFY(!pick.loading());
        QVERIFY(pick.showsSharedNote());
        QCOMPARE(rowKeys(*pick.rows()),
                 (QStringList{u"ana@acme.com|primary"_s, u"ana@acme.com|team"_s, u"ana@acme.com|maya"_s}));
        QCOMPARE(pick.cursor(), u"ana@acme.com|primary"_s);
        QCOMPARE(store().settings().disabledCalendarKeys, QSet<QString>{u"ana@acme.com|maya"_s});
        QCOMPARE(rowOf(*pick.rows(), u"ana@acme.com|maya"_s).value(u"isOn"_s), QVariant(false));
        QCOMPARE(rowOf(*pick.rows(), u"ana@acme.com|maya"_s).value(u"badge"_s), QVariant(u"Shared"_s));

        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        pick.click(u"ana@acme.com|maya"_s);
        QCOMPARE(haptics.count(), 1);
        QVERIFY(store().settings().disabledCalendarKeys.isEmpty());
        QCOMPARE(pick.cursor(), u"ana@acme.com|maya"_s);

        // A second account: headings appear, and its shared calendar goes off.
        store().setAccounts({account(u"ana@acme.com"_s), account(u"bo@other.test"_s)});
        pick.setDefaultsFor({u"ana@acme.com"_s, u"bo@other.test"_s});
        QList<GCalendar> more = store().calendars();
        more << calendar(u"bo@other.test"_s, u"holidays"_s, u"reader"_s);
        store().setCalendars(more);
        QCOMPARE(store().settings().disabledCalendarKeys, QSet<QString>{u"bo@other.test|holidays"_s});
        QCOMPARE(rowKeys(*pick.rows()).first(), u"heading:ana@acme.com"_s);
        QVERIFY(rowKeys(*pick.rows()).contains(u"heading:bo@other.test"_s));

        // A new step in the same run leaves the earlier defaults alone.
        pick.click(u"bo@other.test|holidays"_s);
        CalendarPickModel again;
        again.setStore(m_store.get());
        again.setDefaultsFor({u"ana@acme.com"_s, u"bo@other.test"_s});
        again.show();
        QVERIFY(store().settings().disabledCalendarKeys.isEmpty());
    }

    // Calendars of accounts connected before the run keep their state.
    void calendarPickLeavesEarlierAccounts() {
        store().setAccounts({account(u"ana@acme.com"_s)});
        store().setCalendars(
            {calendar(u"ana@acme.com"_s, u"primary"_s), calendar(u"ana@acme.com"_s, u"maya"_s, u"reader"_s)});
        CalendarPickModel pick;
        pick.setStore(m_store.get());
        pick.show();
        QVERIFY(store().settings().disabledCalendarKeys.isEmpty());
        QCOMPARE(pick.cursor(), u"ana@acme.com|primary"_s);
    }

    // The keys: arrows move and clamp, space switches the cursor's row.
    void calendarPickKeys() {
        CalendarPickModel pick;
        pick.setStore(m_store.get());
        pick.show();
        QCOMPARE(pick.move(1), QString());
        QVERIFY(!pick.space());

        store().setAccounts({account(u"ana@acme.com"_s)});
        store().setCalendars({calendar(u"ana@acme.com"_s, u"primary"_s), calendar(u"ana@acme.com"_s, u"team"_s)});
        QCOMPARE(pick.move(-1), u"ana@acme.com|primary"_s);
        QCOMPARE(pick.move(1), u"ana@acme.com|team"_s);
        QCOMPARE(pick.move(1), u"ana@acme.com|team"_s);
        QVERIFY(pick.space());
        QCOMPARE(store().settings().disabledCalendarKeys, QSet<QString>{u"ana@acme.com|team"_s});
        pick.hover(u"ana@acme.com|primary"_s);
        QVERIFY(pick.space());
        QVERIFY(store().settings().disabledCalendarKeys.contains(u"ana@acme.com|primary"_s));
    }

    // A Cancel within 0.8 s of the row turning busy is ignored; later it cancels.
    // The failure line shows only what answers a start from the step.
    void toolRowsAndFailure() {
        ToolsStepModel tools;
        store().reportConnect(ConnectFlow::slack, ConnectOutcome::Result::failed(u"Before the step."_s));
        tools.setStore(m_store.get());
        QVERIFY(tools.failure().isEmpty());
        QVERIFY(tools.slack()->hintEnabled());

        // While a flow runs the store starts no other: a start records the step's seq only.
        store().setIsSigningIn(true);
        tools.slack()->connect();
        store().setConnecting(ConnectFlow::slack);
        QVERIFY(tools.slack()->busy());
        QVERIFY(!tools.idle());
        QVERIFY(!tools.linear()->hintEnabled());
        m_clock->advance(500ms);
        tools.slack()->tap();
        QVERIFY(store().connectionsPart()->connectAttempt());
        QVERIFY(!store()
                     .connectionsPart()
                     ->connectAttempt()
                     ->isCancelled());  // the double click's second click changed nothing

        store().reportConnect(ConnectFlow::slack, ConnectOutcome::Result::failed(u"Slack said no."_s));
        store().setConnecting(std::nullopt);
        store().setIsSigningIn(false);
        QCOMPARE(tools.failure(), u"Slack said no."_s);
        QVERIFY(tools.idle());

        // Starting another clears the line at once.
        store().setIsSigningIn(true);
        tools.github()->connect();
        QVERIFY(tools.failure().isEmpty());
        store().setConnecting(ConnectFlow::github);
        m_clock->advance(800ms);
        tools.github()->tap();  // deliberate now: the running attempt is cancelled
        QVERIFY(store().connectionsPart()->connectAttempt()->isCancelled());

        GitHubConnection gh;
        gh.id = u"gh-1"_s;
        gh.login = u"ana"_s;
        gh.addedAt = m_clock->now();
        store().setGithubConnections({gh});
        store().setConnecting(std::nullopt);
        store().setIsSigningIn(false);
        QVERIFY(tools.github()->connected());
        QCOMPARE(tools.github()->detail(), u"@ana"_s);
        QVERIFY(!tools.github()->hintEnabled());
    }

    void calendarTiles() {
        ConnectCalendarModel calendars;
        calendars.setStore(m_store.get());
        QVERIFY(!calendars.hasAccounts());
        store().setIsSigningIn(true);
        store().setConnecting(ConnectFlow::google);
        QVERIFY(calendars.google()->busy());
        QVERIFY(calendars.google()->enabled());
        QVERIFY(!calendars.outlook()->enabled());
        QVERIFY(!calendars.google()->hintEnabled());
        QCOMPARE(calendars.google()->help(), u"Stop waiting for the browser"_s);
        store().setConnecting(std::nullopt);
        store().setIsSigningIn(false);
        GoogleAccount outlook = account(u"bo@outlook.test"_s);
        outlook.provider = CalendarProvider::microsoft;
        store().setAccounts({outlook});
        QVERIFY(calendars.hasAccounts());
        QVERIFY(calendars.outlook()->connected());
        QVERIFY(!calendars.google()->connected());
        QCOMPARE(calendars.outlook()->detail(), u"bo@outlook.test"_s);
        calendars.finishStep();
        QVERIFY(store().settings().didSkipCalendarConnect);
    }

    // Nothing found: the summary; the triage arriving replaces it with cards.
    void readyStep() {
        store().setAccounts({account(u"ana@acme.com"_s)});
        ReadyStepModel ready;
        ready.setStore(m_store.get());
        QCOMPARE(ready.title(), u"You\u2019re all set, Ana."_s);
        QCOMPARE(ready.subtitle(), u"Your day is ready."_s);
        QCOMPARE(rowKeys(*ready.setup()), (QStringList{u"calendars"_s, u"assistant"_s}));
        QCOMPARE(ready.found()->count(), 0);
        QVERIFY(ready.handledText().isEmpty());

        AssistantAPI::TodayResult result;
        for (const char* id : {"a", "b", "c", "d"}) {
            PlenwickTriageItem item;
            item.id = QString::fromLatin1(id);
            item.title = item.id;
            item.source = PlenwickTriageSource::linear;
            result.today.triage.needsYou << item;
        }
        result.today.triage.handledCount = 2;
        result.raw = "day";
        store().assistantPart()->takeToday(result, u"2025-03-04"_s);
        QCOMPARE(rowKeys(*ready.found()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(rowOf(*ready.found(), u"a"_s).value(u"lit"_s), QVariant(true));
        QCOMPARE(rowOf(*ready.found(), u"b"_s).value(u"lit"_s), QVariant(false));
        QCOMPARE(rowOf(*ready.found(), u"c"_s).value(u"icon"_s), QVariant(u"square-kanban"_s));
        QCOMPARE(ready.setup()->count(), 0);
        QCOMPARE(ready.title(), u"Plenwick already found three things."_s);
        QCOMPARE(ready.handledText(), u"2 handled quietly while you set up"_s);
    }

    // Both lists cached: the chips show at once and nothing is fetched; a tap
    // saves from the store's copy; the first answer with a team and a column
    // ends the guided setup.
    void linearSetupFromTheCache() {
        store().setLinearConnections({linear(LinearSelection::only({}), LinearSelection::only({}))});
        Integrations& part = *store().integrationsPart();
        part.setLinearTeamNudge(u"lin-1"_s);
        part.fetchCache().putTeams(u"lin-1"_s, {{u"t-b"_s, u"B"_s, u"Beta"_s}, {u"t-a"_s, u"A"_s, u"Alpha"_s}});
        part.fetchCache().putStates(u"lin-1"_s, {{u"s1"_s, u"Todo"_s, u"unstarted"_s, 1, u"t-a"_s},
                                                 {u"s2"_s, u"Doing"_s, u"started"_s, 2, u"t-b"_s}});

        OnboardingLinearSetupModel setup;
        setup.setStore(m_store.get());
        setup.setConnectionId(u"lin-1"_s);
        setup.load();
        QVERIFY(!setup.loading());
        QCOMPARE(rowKeys(*setup.teamRows()), (QStringList{u"t-a"_s, u"t-b"_s}));  // by name
        QCOMPARE(rowOf(*setup.teamRows(), u"t-a"_s).value(u"on"_s), QVariant(false));
        QCOMPARE(setup.visibleStates(), (QStringList{u"Todo"_s, u"Doing"_s}));

        setup.toggleTeam(u"t-a"_s);
        QCOMPARE(store().linearConnections().first().teamFilter, LinearSelection::only({u"t-a"_s}));
        QCOMPARE(store().linearConnections().first().teamNames.value(u"t-a"_s), u"Alpha"_s);
        QCOMPARE(rowOf(*setup.teamRows(), u"t-a"_s).value(u"on"_s), QVariant(true));
        QCOMPARE(setup.visibleStates(), QStringList{u"Todo"_s});
        QCOMPARE(rowKeys(*setup.columnRows()), QStringList{u"Todo"_s});
        QCOMPARE(part.linearTeamNudge(), std::optional(u"lin-1"_s));  // no column yet

        setup.toggleColumn(u"Todo"_s);
        // Todo is every column the chosen team offers: all of them.
        QCOMPARE(store().linearConnections().first().stateFilter, LinearSelection::all());
        QCOMPARE(part.linearTeamNudge(), std::nullopt);
        QCOMPARE(part.linearSetupJustFinished(), std::optional(u"lin-1"_s));

        setup.choose(u"canceled"_s);
        QCOMPARE(store().linearConnections().first().onComplete, LinearCompleteAction::canceled);
        QCOMPARE(setup.completeText(), u"Moves the issue to Canceled"_s);
        setup.choose(u"nonsense"_s);
        QCOMPARE(store().linearConnections().first().onComplete, LinearCompleteAction::canceled);
    }

    // No credential for the workspace: nothing comes back, and the rows say so.
    void linearSetupWithoutACredential() {
        LinearConnection personal = linear(LinearSelection::all(), LinearSelection::all());
        personal.usesOAuth = false;
        store().setLinearConnections({personal});
        OnboardingLinearSetupModel setup;
        setup.setStore(m_store.get());
        setup.setConnectionId(u"lin-1"_s);
        QCOMPARE(setup.teamsPlaceholder(), u"Loading teams\u2026"_s);
        setup.load();
        QTRY_VERIFY(!setup.loading());
        QCOMPARE(setup.teamsPlaceholder(), u"No teams came back for this workspace."_s);
        QCOMPARE(setup.columnsPlaceholder(), u"No columns came back for this workspace."_s);
        QVERIFY(!store().integrationsPart()->fetchCache().teams(u"lin-1"_s));
    }
};

QTEST_MAIN(TestOnboardingStepModels)
}  // namespace tst_OnboardingStepModels
#include "tst_OnboardingStepModels.moc"
