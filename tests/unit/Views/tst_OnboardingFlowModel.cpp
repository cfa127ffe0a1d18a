// The first-run flow following a real store: where it opens, the moves it
// makes itself, its change handlers (a sign-in, a calendar connect, a
// sign-out, an error left on the form), the bridge's Back, busy and its two
// user defaults.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Notify/Notifier.h"
#include "Support/AsyncClock.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Main/SignIn/SignInFormModel.h"
#include "Views/Onboarding/Flow/OnboardingFlowModel.h"

#include <QEventLoop>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace tst_OnboardingFlowModel {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace readmodel;
using Step = onboarding::Step;

class TestOnboardingFlowModel : public QObject {
    Q_OBJECT

    QTemporaryDir m_defaults;
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<OnboardingFlowModel> m_flow;

    AppStore& store() { return *m_store; }
    OnboardingFlowModel& flow() { return *m_flow; }

    void make() {
        m_flow = std::make_unique<OnboardingFlowModel>();
        m_flow->setStore(m_store.get());
        m_flow->appear();
    }
    // A move lands on the next turn of the event loop.
    // (Zero-delay timers fire in the order they were started.)
    static void turn() {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A sign-in as the store runs one: its session first, then its first sync ends it.
    void signIn() {
        store().setIsAuthenticating(true);
        store().setSession(ana(u"Ana Lima"_s));
        store().setIsAuthenticating(false);
    }
    void connectGoogle(const QString& email) {
        store().setConnecting(ConnectFlow::google);
        store().setAccounts({account(email)});
        store().reportConnect(ConnectFlow::google, ConnectOutcome::Result::connected(email));
        store().setConnecting(std::nullopt);
    }
    static bool flag(const char* key) { return UserDefaults::instance().flag(QString::fromLatin1(key), false); }

private slots:
    void initTestCase() { UserDefaults::useFileForTesting(m_defaults.filePath(u"defaults.ini"_s)); }
    void cleanupTestCase() { UserDefaults::useFileForTesting(QString()); }

    void init() {
        OnboardingFlags::clear();
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(at("2025-03-04T10:00:00+01:00"));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
    }
    void cleanup() {
        m_flow.reset();
        m_store.reset();
        m_data.reset();
    }

    // A new machine: the welcome screen, then the form in account creation or
    // sign-in mode; Back from the form returns to the welcome screen.
    void opensOnWelcome() {
        make();
        QCOMPARE(flow().current(), Step::welcome);
        QCOMPARE(flow().index(), 0);
        QVERIFY(flow().skipHelp().isEmpty());
        QVERIFY(!flow().nav()->canGoBack());
        QVERIFY(flag(OnboardingFlags::kStarted));
        QVERIFY(!flow().isReturning());

        flow().getStarted();
        QCOMPARE(flow().current(), Step::welcome);  // a move lands on the next turn
        turn();
        QCOMPARE(flow().current(), Step::signin);
        QCOMPARE(flow().signInMode(), int(SignInFormModel::CreateAccount));
        QVERIFY(flow().nav()->canGoBack());

        QSignalSpy direction(&flow(), &OnboardingFlowModel::directionChanged);
        flow().nav()->back();
        QCOMPARE(flow().direction(), -1.0);  // before the step changes
        turn();
        QCOMPARE(flow().current(), Step::welcome);
        flow().haveAccount();
        turn();
        QCOMPARE(flow().current(), Step::signin);
        QCOMPARE(flow().signInMode(), int(SignInFormModel::SignIn));
        QCOMPARE(flow().direction(), 1.0);
        QCOMPARE(direction.count(), 2);
    }

    // A machine that holds someone's data, or an error on the form (an expired
    // session), opens on the form in sign-in mode.
    void returningOpensOnTheForm_data() {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("form");
        QTest::newRow("nothing") << false << false << false;
        QTest::newRow("a data owner") << true << false << true;
        QTest::newRow("an auth error") << false << true << true;
    }
    void returningOpensOnTheForm() {
        QFETCH(bool, owner);
        QFETCH(bool, error);
        if (owner) Persistence::setSyncOwner(u"user-ana"_s);
        if (error) store().setAuthError(u"Your session expired. Sign in again."_s);
        make();
        QFETCH(bool, form);
        QCOMPARE(flow().current(), form ? Step::signin : Step::welcome);
        QCOMPARE(flow().signInMode(), int(form ? SignInFormModel::SignIn : SignInFormModel::CreateAccount));
        QVERIFY(flag(OnboardingFlags::kStarted));
        if (form) {
            flow().goBack();
            turn();
            QCOMPARE(flow().current(), Step::welcome);
        }
    }

    // The form keeps a completing sign-in in its busy look, Back withdrawn; then
    // the store decides: the calendar step without accounts, else tools.
    void signInCompletes_data() {
        QTest::addColumn<bool>("accounts");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<Step>("step");
        QTest::newRow("no calendar") << false << false << Step::calendar;
        QTest::newRow("accounts came down") << true << false << Step::tools;
        QTest::newRow("calendar skipped before") << false << true << Step::tools;
    }
    void signInCompletes() {
        make();
        flow().haveAccount();
        turn();
        store().setIsAuthenticating(true);
        QVERIFY(flow().busy());
        QVERIFY(!flow().nav()->canGoBack());
        store().setSession(ana(u"Ana Lima"_s));
        QCOMPARE(flow().current(), Step::signin);
        QFETCH(bool, accounts);
        QFETCH(bool, skipped);
        if (accounts) store().setAccounts({account(u"ana@acme.com"_s)});
        if (skipped) store().skipCalendarConnect();
        QCOMPARE(flow().current(), Step::signin);
        // Back during the sign-in does nothing, from the keyboard too.
        flow().goBack();
        turn();
        QCOMPARE(flow().current(), Step::signin);
        store().setIsAuthenticating(false);
        QTEST(flow().current(), "step");
        QVERIFY(!flow().busy());
        QVERIFY(!flow().nav()->canGoBack());
    }

    // Skip on the calendar step goes on without one, to tools with no Back.
    void skipTheCalendar() {
        store().setSession(ana(u"Ana Lima"_s));
        make();
        QCOMPARE(flow().current(), Step::calendar);
        QCOMPARE(flow().skipHelp(), u"Use Plenwick without a calendar for now"_s);
        QVERIFY(!flow().isReturning());
        flow().skip();
        QVERIFY(store().settings().didSkipCalendarConnect);
        QCOMPARE(flow().current(), Step::tools);
        QVERIFY(!flow().nav()->canGoBack());
        QCOMPARE(flow().skipHelp(), u"Skip the rest of the tour"_s);
    }

    // A calendar connected on the calendar step leads to the calendars step;
    // the account counts as added this run only once the store has synced.
    void calendarConnectLeadsToCalendars_data() {
        QTest::addColumn<bool>("synced");
        QTest::newRow("synced") << true;
        QTest::newRow("never synced") << false;
    }
    void calendarConnectLeadsToCalendars() {
        QFETCH(bool, synced);
        store().setSession(ana(u"Ana Lima"_s));
        if (synced) store().setLastSyncAt(m_clock->now());
        make();
        QCOMPARE(flow().current(), Step::calendar);
        store().setConnecting(ConnectFlow::google);
        QVERIFY(flow().busy());
        connectGoogle(u"Ana@Acme.com"_s);
        QCOMPARE(flow().current(), Step::calendars);
        QVERIFY(flow().cameThroughCalendar());
        QCOMPARE(flow().addedAccounts(), synced ? QStringList{u"ana@acme.com"_s} : QStringList());
        QVERIFY(!flow().nav()->canGoBack());

        flow().goNext();
        turn();
        QCOMPARE(flow().current(), Step::tools);
        QVERIFY(flow().nav()->canGoBack());
        flow().goBack();
        turn();
        QCOMPARE(flow().current(), Step::calendars);
    }

    // Outcomes that are not a calendar account landing after the calendar step
    // was shown change nothing.
    void otherOutcomesChangeNothing() {
        store().setSession(ana(u"Ana Lima"_s));
        store().setAccounts({account(u"ana@acme.com"_s)});
        make();
        QCOMPARE(flow().current(), Step::tools);
        store().reportConnect(ConnectFlow::google, ConnectOutcome::Result::connected(u"ana@acme.com"_s));
        QVERIFY(!flow().cameThroughCalendar());
        QCOMPARE(flow().current(), Step::tools);

        m_flow.reset();
        store().setAccounts({});
        make();
        QCOMPARE(flow().current(), Step::calendar);
        store().reportConnect(ConnectFlow::google, ConnectOutcome::Result::failed(u"No."_s));
        store().reportConnect(ConnectFlow::microsoft, ConnectOutcome::Result::cancelled());
        store().reportConnect(ConnectFlow::linear, ConnectOutcome::Result::connected(u"lin"_s));
        QVERIFY(!flow().cameThroughCalendar());
    }

    // While a connect runs, Back is withdrawn and Skip does nothing.
    void busyWithdrawsBackAndSkip() {
        store().setSession(ana(u"Ana Lima"_s));
        make();
        connectGoogle(u"ana@acme.com"_s);
        flow().goNext();
        turn();
        QCOMPARE(flow().current(), Step::tools);
        QVERIFY(flow().nav()->canGoBack());
        QSignalSpy back(flow().nav(), &OnboardingNav::canGoBackChanged);
        store().setConnecting(ConnectFlow::slack);
        QVERIFY(!flow().nav()->canGoBack());
        flow().skip();
        QVERIFY(!flow().leaving());
        flow().goBack();
        turn();
        QCOMPARE(flow().current(), Step::tools);
        store().setConnecting(std::nullopt);
        QVERIFY(flow().nav()->canGoBack());
        QCOMPARE(back.count(), 2);  // once off, once on
    }

    // Leaving the form clears its error unless its sign-in still runs.
    void leavingTheFormClearsItsError() {
        Persistence::setSyncOwner(u"user-ana"_s);
        store().setAuthError(u"Wrong password."_s);
        make();
        QCOMPARE(flow().current(), Step::signin);
        flow().goBack();
        turn();
        QCOMPARE(flow().current(), Step::welcome);
        QVERIFY(!store().authError());

        flow().haveAccount();
        turn();
        store().setAuthError(u"Wrong password."_s);
        store().setIsAuthenticating(true);
        store().setSession(ana(u"Ana Lima"_s));
        store().skipCalendarConnect();
        store().setIsAuthenticating(false);
        // The step left the form only once the sign-in had ended.
        QCOMPARE(flow().current(), Step::tools);
        QVERIFY(!store().authError());
    }

    // A sign-out in the middle returns to the welcome screen (or the form for
    // a machine with a data owner); after the next sign-in a user who came
    // through the calendar step returns to the calendars step.
    void signOutMidway() {
        store().setSession(ana(u"Ana Lima"_s));
        store().setLastSyncAt(m_clock->now());
        make();
        connectGoogle(u"ana@acme.com"_s);
        flow().goNext();
        turn();
        flow().goNext();
        turn();
        QCOMPARE(flow().current(), Step::ready);
        QVERIFY(flow().nav()->canGoBack());
        flow().goBack();
        turn();
        QCOMPARE(flow().current(), Step::tools);  // no introduction yet: straight back to tools
        flow().goNext();
        turn();

        store().setSession(std::nullopt);
        QCOMPARE(flow().current(), Step::welcome);
        QCOMPARE(flow().local(), std::nullopt);

        Persistence::setSyncOwner(u"user-ana"_s);
        signIn();
        QCOMPARE(flow().current(), Step::calendars);
        store().setSession(std::nullopt);
        QCOMPARE(flow().current(), Step::signin);
        QCOMPARE(flow().signInMode(), int(SignInFormModel::SignIn));
    }

    // Already signed in and set up on a machine where the tour never ran: tools,
    // "New in Plenwick", Skip finishes.
    void aReturningUserOpensOnTools() {
        store().setSession(ana(u"Ana Lima"_s));
        store().setAccounts({account(u"ana@acme.com"_s)});
        make();
        QVERIFY(flow().isReturning());
        QCOMPARE(flow().current(), Step::tools);
        QVERIFY(!flow().nav()->canGoBack());
        QVERIFY(!flag(OnboardingFlags::kStarted));
        // Computed once: a later start does not change it.
        UserDefaults::instance().setValue(QString::fromLatin1(OnboardingFlags::kStarted), true);
        QVERIFY(flow().isReturning());
    }

    // Finish plays its exit once and writes the flag at its end.
    void finishOnce() {
        store().setSession(ana(u"Ana Lima"_s));
        store().skipCalendarConnect();
        make();
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        flow().skip();
        flow().skip();
        flow().nav()->finish();
        QVERIFY(flow().leaving());
        QCOMPARE(haptics.count(), 1);
        QCOMPARE(haptics.first().first().toString(), u"levelChange"_s);
        // Written as the exit ends, not when it begins.
        QVERIFY(!flag(OnboardingFlags::kFinished));
        QTRY_VERIFY(flag(OnboardingFlags::kFinished));
    }

    // On its way out (finished, or faded out for the shell) the flow stays as it was.
    void aLeavingFlowStaysPut() {
        make();
        flow().setFollowing(false);
        store().setIsAuthenticating(true);
        store().setSession(ana(u"Ana Lima"_s));
        store().setIsAuthenticating(false);
        QCOMPARE(flow().current(), Step::welcome);
        flow().setFollowing(true);
        QCOMPARE(flow().current(), Step::calendar);

        flow().finish();
        QVERIFY(!flow().following());
        store().skipCalendarConnect();
        QCOMPARE(flow().current(), Step::calendar);
    }

    // While the flow is on screen the notifier holds what the user's data brings;
    // finishing, fading out for the shell or closing the flow lets it go.
    void holdsNotificationsWhileOnScreen() {
        Notifier& notifier = *store().notifierPart();
        QVERIFY(!notifier.isHeld());
        make();
        QVERIFY(notifier.isHeld());
        flow().setFollowing(false);
        QVERIFY(!notifier.isHeld());
        flow().setFollowing(true);
        QVERIFY(notifier.isHeld());
        flow().finish();
        QVERIFY(!notifier.isHeld());

        make();
        QVERIFY(notifier.isHeld());
        m_flow.reset();
        QVERIFY(!notifier.isHeld());
    }

    // A step that takes Back for a sub-screen keeps the flow where it is.
    void interceptBack() {
        QJSEngine engine;
        Persistence::setSyncOwner(u"user-ana"_s);
        make();
        QCOMPARE(flow().current(), Step::signin);
        flow().nav()->setInterceptBack(engine.evaluate(u"(function() { return true })"_s));
        flow().nav()->back();
        turn();
        QCOMPARE(flow().current(), Step::signin);
        flow().nav()->setInterceptBack(engine.evaluate(u"(function() { return false })"_s));
        flow().nav()->back();
        turn();
        QCOMPARE(flow().current(), Step::welcome);
    }

    // Moves that do not apply are ignored.
    void movesThatDoNotApply() {
        store().setSession(ana(u"Ana Lima"_s));
        make();
        QCOMPARE(flow().current(), Step::calendar);
        flow().goNext();
        flow().goBack();
        turn();
        QCOMPARE(flow().current(), Step::calendar);
        QCOMPARE(flow().direction(), 1.0);
    }
};

QTEST_MAIN(TestOnboardingFlowModel)
}  // namespace tst_OnboardingFlowModel
#include "tst_OnboardingFlowModel.moc"
