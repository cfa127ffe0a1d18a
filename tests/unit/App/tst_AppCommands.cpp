/*
 * Runs the application's commands against a real store and updater, with the window callbacks and
 * store operations replaced by lambdas that write to a log. Each test builds a Fixture, which
 * empties the shared records, then signs in and wires operations as far as the case needs. It
 * triggers commands by key and compares the log, the count of main window openings and the posted
 * notifications. The commands take their time from a manual clock, so delays are tested by
 * advancing it.
 */
#include "App/AppCommands.h"
#include "LinkCatcher.h"
#include "Services/Desktop/Updater.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Selection/Selection.h"
#include "Support/AppPaths.h"
#include "Support/NotificationCenter.h"

#include <QKeySequence>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace tst_AppCommands {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Setting this session on the store is all the tests do to sign in; setting std::nullopt signs out
// again.
UserSession ann() {
    UserSession s;
    s.sub = u"u1"_s;
    s.email = u"ann@acme.com"_s;
    s.name = u"Ann"_s;
    return s;
}

}  // namespace

class TestAppCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Belongs to the suite and not to Fixture, so a new Fixture leaves `opened` as it was; the
    // test that reads the list clears it first.
    LinkCatcher m_browser{{"http", "https"}};

    // Everything the commands did, in order.
    QStringList m_log;
    // Counted apart from m_log, so a row of actions_data states the window opening and the logged
    // calls separately.
    int m_mainOpened = 0;
    // Notifications as "name object", each with the milliseconds since the fixture started.
    QList<QPair<QString, qint64>> m_posts;

    // What one test works on.
    struct Fixture {
        // Declaration order matters: updater and commands are built with the clock, and commands
        // with the store and the updater too. Members are destroyed in reverse, so what commands
        // refers to outlives it.
        async::ManualClock clock;
        AppStore store{AppStore::Setup{}};
        Updater updater;
        AppCommands commands;
        QDateTime started;
        QMetaObject::Connection listening;

        // The callbacks hold a reference to the suite object, which outlives each Fixture because
        // fixtures are locals of its test functions.
        Fixture(TestAppCommands& test, const QUrl& appcast = {})
            : updater({appcast, u"1.0"_s, u"1"_s}, clock),
              commands(store, updater,
                       {.openMain = [&test] { ++test.m_mainOpened; },
                        .showSettings = [&test] { test.m_log << u"settings"_s; },
                        .showPanel = [&test] { test.m_log << u"panel"_s; },
                        .quit = [&test] { test.m_log << u"quit"_s; }},
                       clock),
              started(clock.now()) {
            // QtTest runs all test functions on one object, so records of the previous test would
            // still be here. m_inspector is not reset; tests that depend on it set it themselves.
            test.m_log.clear();
            test.m_posts.clear();
            test.m_mainOpened = 0;
            // The notification centre is shared by the whole process. Two live Fixtures would both
            // append to m_posts, so keep one at a time.
            listening = QObject::connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted,
                                         [this, &test](const QString& name, const QVariant& object) {
                                             // A notification without an object is written with
                                             // "-", as in "app.plenwick.mac.toggleSidebar -". The
                                             // time is measured on the manual clock, so it is
                                             // exact: 250 means 250 ms of advanced time.
                                             const QString text = object.isValid() ? object.toString() : u"-"_s;
                                             test.m_posts.append({name + u' ' + text, started.msecsTo(clock.now())});
                                         });
        }
        // The connection has no receiver object to end it, and its lambda uses this Fixture.
        // Without the disconnect, a later post would reach a destroyed clock.
        ~Fixture() { QObject::disconnect(listening); }

        // A mistyped key stops the whole program with its name instead of dereferencing null.
        // Tests that call commands.command() directly don't get this check.
        AppCommand& operator[](const char* key) {
            AppCommand* command = commands.command(QString::fromLatin1(key));
            if (!command) qFatal("no command %s", key);
            return *command;
        }
    };

    // Every store operation, recording its call.
    AppCommands::Operations allOperations(bool hasSelectedEvent = true, bool hasComposer = false) {
        // The default arguments meet the condition of "eventDetails", an event selected and no
        // composer open, so a fully wired Fixture has that command enabled.
        AppCommands::Operations ops;
        // A QCoro task starts running when called, and this body never suspends, so the entry is
        // in the log by the time the call returns.
        ops.signOut = [this]() -> QCoro::Task<> {
            m_log << u"signOut"_s;
            co_return;
        };
        ops.refreshAll = [this](bool userInitiated, bool catchUp) -> QCoro::Task<> {
            // Booleans are logged as 1 or 0: "refreshAll 1 0" is a refresh the user asked for,
            // without catching up.
            m_log << u"refreshAll %1 %2"_s.arg(userInitiated).arg(catchUp);
            co_return;
        };
        ops.zoomEventText = [this](int step) { m_log << u"zoom %1"_s.arg(step); };
        ops.openTaskList = [this] { m_log << u"openTaskList"_s; };
        ops.setShowTaskSearch = [this](bool shown) { m_log << u"showTaskSearch %1"_s.arg(shown); };
        ops.showToday = [this] { m_log << u"showToday"_s; };
        ops.hasSelectedEvent = [hasSelectedEvent] { return hasSelectedEvent; };
        ops.hasComposer = [hasComposer] { return hasComposer; };
        // The getter and the setter share m_inspector, so a command that flips the inspector reads
        // back what it wrote last.
        ops.showInspector = [this] { return m_inspector; };
        ops.setShowInspector = [this](bool shown) {
            m_inspector = shown;
            m_log << u"showInspector %1"_s.arg(shown);
        };
        ops.setMode = [this](CalendarMode mode) { m_log << u"setMode "_s + json::rawValue(mode); };
        ops.goToToday = [this] { m_log << u"goToToday"_s; };
        ops.step = [this](int n) { m_log << u"step %1"_s.arg(n); };
        return ops;
    }
    // Stands for the store's inspector state. It keeps its value from one test function to the
    // next.
    bool m_inspector = false;

private slots:
    void initTestCase() {
        // All of this comes before the first Fixture builds a store: standard paths move to Qt's
        // test locations, and the data directory to a temporary one that is removed with the suite
        // object.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_root.isValid());
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path());
    }

    void cleanupTestCase() { Persistence::Testing::reset(); }

    void menusInOrder() {
        // Neither signed in nor wired: the first menu therefore has Sign In and no Sign Out, while
        // disabled commands such as Refresh are still listed.
        Fixture f(*this);
        QStringList menus;
        for (QObject* menu : f.commands.menus()) {
            QStringList items;
            for (QObject* item : qobject_cast<AppMenu*>(menu)->items()) {
                auto* command = qobject_cast<AppCommand*>(item);
                // Separators are AppCommand objects too. Writing them as "-" makes their positions
                // part of the comparison.
                items << (command->isSeparator() ? u"-"_s : command->title());
            }
            menus << qobject_cast<AppMenu*>(menu)->title() + u": "_s + items.join(u" | "_s);
        }
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(menus,
                 (QStringList{u"Plenwick: Check for Updates\u2026 | Settings\u2026 | Open Menu-Bar Panel | - | "
                              u"Sign In\u2026 | - | Quit Plenwick"_s,
                              u"File: New Event\u2026 | New Task\u2026 | Find a Time\u2026"_s,
                              u"View: Bigger Text | Smaller Text | Actual Size Text | - | Toggle Sidebar | "
                              u"Hide Month in Sidebar | Search | Toggle Panel | Today's Tasks | Event Details | - | "
                              u"Day | Week | Month | - | Today | Previous | Next | - | Refresh"_s,
                              u"Help: Send Feedback\u2026 | Replay the Tour\u2026 | - | Plenwick Help & FAQ | "
                              u"Contact Us"_s}));
    }

    void keyEquivalents_data() {
        // Column names and types must match the QFETCH calls in keyEquivalents, which look them up
        // by name at run time.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QKeySequence>("shortcut");
        // Command is Ctrl, Option is Alt, Control is Alt too: the desktop keeps
        // Super, and Ctrl+Alt+T (its terminal) takes Shift.
        QTest::newRow("New Event") << u"newEvent"_s << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("New Task") << u"newTask"_s << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
        QTest::newRow("Find a Time") << u"findTime"_s << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);
        QTest::newRow("Bigger Text") << u"biggerText"_s << QKeySequence(Qt::CTRL | Qt::Key_Equal);
        QTest::newRow("Smaller Text") << u"smallerText"_s << QKeySequence(Qt::CTRL | Qt::Key_Minus);
        QTest::newRow("Actual Size Text") << u"actualSizeText"_s << QKeySequence(Qt::CTRL | Qt::Key_0);
        QTest::newRow("Toggle Sidebar") << u"toggleSidebar"_s << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S);
        QTest::newRow("Month in Sidebar") << u"toggleMiniMonth"_s << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M);
        QTest::newRow("Search") << u"search"_s << QKeySequence(Qt::CTRL | Qt::Key_F);
        QTest::newRow("Toggle Panel") << u"toggleTaskPanel"_s
                                      << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T);
        QTest::newRow("Today's Tasks") << u"todaysTasks"_s << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T);
        QTest::newRow("Event Details") << u"eventDetails"_s << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I);
        QTest::newRow("Day") << u"day"_s << QKeySequence(Qt::CTRL | Qt::Key_1);
        QTest::newRow("Week") << u"week"_s << QKeySequence(Qt::CTRL | Qt::Key_2);
        QTest::newRow("Month") << u"month"_s << QKeySequence(Qt::CTRL | Qt::Key_3);
        QTest::newRow("Today") << u"today"_s << QKeySequence(Qt::CTRL | Qt::Key_T);
        QTest::newRow("Previous") << u"previous"_s << QKeySequence(Qt::CTRL | Qt::Key_Left);
        QTest::newRow("Next") << u"next"_s << QKeySequence(Qt::CTRL | Qt::Key_Right);
        QTest::newRow("Refresh") << u"refresh"_s << QKeySequence(Qt::CTRL | Qt::Key_R);
        QTest::newRow("Settings") << u"settings"_s << QKeySequence(Qt::CTRL | Qt::Key_Comma);
        QTest::newRow("Quit") << u"quit"_s << QKeySequence(Qt::CTRL | Qt::Key_Q);
        // An empty sequence means the command has no shortcut; parsing an empty string gives the
        // same value.
        QTest::newRow("Check for Updates") << u"checkForUpdates"_s << QKeySequence();
        QTest::newRow("Sign Out") << u"signOut"_s << QKeySequence();
        QTest::newRow("Send Feedback") << u"sendFeedback"_s << QKeySequence();
    }

    void keyEquivalents() {
        QFETCH(QString, key);
        QFETCH(QKeySequence, shortcut);
        Fixture f(*this);
        AppCommand* command = f.commands.command(key);
        QVERIFY(command);
        // The shortcut is a string in portable form, such as "Ctrl+Shift+N". Parsing it as
        // PortableText keeps the result independent of the platform's and the language's key
        // names.
        QCOMPARE(QKeySequence::fromString(command->shortcut(), QKeySequence::PortableText), shortcut);
    }

    void noTwoCommandsShareAKey() {
        Fixture f(*this);
        QSet<QString> seen;
        for (QObject* object : f.commands.commandObjects()) {
            const QString shortcut = qobject_cast<AppCommand*>(object)->shortcut();
            // Commands without a shortcut all give the empty string, so the second of them would
            // otherwise count as a clash.
            if (shortcut.isEmpty()) continue;
            QVERIFY2(!seen.contains(shortcut), qPrintable(shortcut));
            seen.insert(shortcut);
        }
    }

    void enabledStates_data() {
        QTest::addColumn<QString>("key");
        // The three flags are the expected states in the order enabledStates reaches them: no
        // session, a session without operations, then a session with operations.
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<bool>("signedInUnwired");
        QTest::addColumn<bool>("signedIn");

        for (const char* key : {"settings", "showPanel", "quit", "help", "contact"})
            QTest::newRow(key) << QString::fromLatin1(key) << true << true << true;
        // These need a session but none of the operations: they post a notification or set a flag
        // in the store's selection.
        for (const char* key : {"newEvent", "newTask", "findTime", "toggleSidebar", "toggleMiniMonth",
                                "toggleTaskPanel", "sendFeedback", "replayTour"})
            QTest::newRow(key) << QString::fromLatin1(key) << false << true << true;
        // These call store operations built with the calendar, the session and the refresh rounds.
        for (const char* key : {"biggerText", "smallerText", "actualSizeText", "search", "todaysTasks", "eventDetails",
                                "day", "week", "month", "today", "previous", "next", "refresh"})
            QTest::newRow(key) << QString::fromLatin1(key) << false << false << true;
        // Present only while signed in / signed out.
        QTest::newRow("signOut") << u"signOut"_s << false << false << true;
        // The reverse of signOut: signing in disables it, and wiring the operations afterwards
        // doesn't bring it back.
        QTest::newRow("signIn") << u"signIn"_s << true << false << false;
    }

    void enabledStates() {
        QFETCH(QString, key);
        QFETCH(bool, signedOut);
        QFETCH(bool, signedInUnwired);
        QFETCH(bool, signedIn);
        Fixture f(*this);
        f.commands.setWebsite(QUrl(u"https://plenwick.app"_s));
        // One reference is kept through all the changes of state, so the same command object has
        // to update itself rather than be replaced.
        AppCommand& command = *f.commands.command(key);

        QCOMPARE(command.isEnabled(), signedOut);
        f.store.setSession(ann());
        QCOMPARE(command.isEnabled(), signedInUnwired);
        // Wired after signing in, so this also checks that setting the operations alone refreshes
        // the enabled state.
        f.commands.setOperations(allOperations());
        QCOMPARE(command.isEnabled(), signedIn);

        // A disabled command does nothing when triggered.
        f.store.setSession(std::nullopt);
        // The operations are still wired here, so the missing session alone must hold the command
        // back. Commands that work signed out are skipped, because triggering them would rightly
        // act.
        if (!signedOut) {
            m_log.clear();
            QVERIFY(!command.trigger());
            QVERIFY(m_log.isEmpty());
            QCOMPARE(m_mainOpened, 0);
        }
    }

    void exactlyOneOfSignInAndSignOut() {
        Fixture f(*this);
        f.commands.setOperations(allOperations());
        AppMenu* app = qobject_cast<AppMenu*>(f.commands.menus().first());
        // Watches from before the sign-in. The count of 1 below requires the swap of the two items
        // to arrive as a single change, not as a removal and an insertion.
        QSignalSpy reshaped(app, &AppMenu::itemsChanged);
        const auto present = [app] {
            QStringList keys;
            for (QObject* item : app->items()) keys << qobject_cast<AppCommand*>(item)->key();
            return keys;
        };
        QVERIFY(present().contains(u"signIn"_s));
        QVERIFY(!present().contains(u"signOut"_s));
        f.store.setSession(ann());
        QCOMPARE(reshaped.count(), 1);
        QVERIFY(present().contains(u"signOut"_s));
        QVERIFY(!present().contains(u"signIn"_s));
        // Separators count: Check for Updates, Settings, the panel, a separator, Sign Out, a
        // separator and Quit make seven.
        QCOMPARE(present().size(), 7);
    }

    void actions_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("mainOpened");
        // Notifications with the milliseconds after the choice at which they arrive.
        QTest::addColumn<QList<QPair<QString, qint64>>>("posts");
        using Posts = QList<QPair<QString, qint64>>;

        // New Event and New Task post the same notification and differ only in its object, "event"
        // or "task". Both open the main window first and post 250 ms later.
        QTest::newRow("New Event") << u"newEvent"_s << QStringList{} << 1
                                   << Posts{{u"app.plenwick.mac.openNewTray event"_s, 250}};
        QTest::newRow("New Task") << u"newTask"_s << QStringList{} << 1
                                  << Posts{{u"app.plenwick.mac.openNewTray task"_s, 250}};
        QTest::newRow("Find a Time") << u"findTime"_s << QStringList{} << 1
                                     << Posts{{u"app.plenwick.mac.openFindTime -"_s, 250}};
        QTest::newRow("Bigger Text") << u"biggerText"_s << QStringList{u"zoom 1"_s} << 0 << Posts{};
        QTest::newRow("Smaller Text") << u"smallerText"_s << QStringList{u"zoom -1"_s} << 0 << Posts{};
        QTest::newRow("Actual Size Text resets") << u"actualSizeText"_s << QStringList{u"zoom 0"_s} << 0 << Posts{};
        QTest::newRow("Toggle Sidebar") << u"toggleSidebar"_s << QStringList{} << 0
                                        << Posts{{u"app.plenwick.mac.toggleSidebar -"_s, 0}};
        QTest::newRow("Month in Sidebar")
            << u"toggleMiniMonth"_s << QStringList{} << 0 << Posts{{u"app.plenwick.mac.toggleMiniMonth -"_s, 0}};
        // The log fixes the order of the two operations. The post is kept in another list, so its
        // place between them is not checked.
        QTest::newRow("Search") << u"search"_s << QStringList{u"openTaskList"_s, u"showTaskSearch 1"_s} << 0
                                << Posts{{u"app.plenwick.mac.focusSearch -"_s, 0}};
        QTest::newRow("Toggle Panel") << u"toggleTaskPanel"_s << QStringList{} << 0
                                      << Posts{{u"app.plenwick.mac.toggleTaskPanel -"_s, 0}};
        QTest::newRow("Today's Tasks") << u"todaysTasks"_s << QStringList{u"showToday"_s} << 0 << Posts{};
        QTest::newRow("Event Details") << u"eventDetails"_s << QStringList{u"showInspector 1"_s} << 0 << Posts{};
        // Changing the mode or the date also posts this at once, without opening the main window.
        const Posts calendar{{u"app.plenwick.mac.showCalendarPage -"_s, 0}};
        QTest::newRow("Day") << u"day"_s << QStringList{u"setMode day"_s} << 0 << calendar;
        QTest::newRow("Week") << u"week"_s << QStringList{u"setMode week"_s} << 0 << calendar;
        QTest::newRow("Month") << u"month"_s << QStringList{u"setMode month"_s} << 0 << calendar;
        QTest::newRow("Today") << u"today"_s << QStringList{u"goToToday"_s} << 0 << calendar;
        QTest::newRow("Previous") << u"previous"_s << QStringList{u"step -1"_s} << 0 << calendar;
        QTest::newRow("Next") << u"next"_s << QStringList{u"step 1"_s} << 0 << calendar;
        QTest::newRow("Refresh") << u"refresh"_s << QStringList{u"refreshAll 1 0"_s} << 0 << Posts{};
        QTest::newRow("Sign Out") << u"signOut"_s << QStringList{u"signOut"_s} << 0 << Posts{};
        QTest::newRow("Settings") << u"settings"_s << QStringList{u"settings"_s} << 0 << Posts{};
        QTest::newRow("Menu-bar panel") << u"showPanel"_s << QStringList{u"panel"_s} << 0 << Posts{};
        QTest::newRow("Quit") << u"quit"_s << QStringList{u"quit"_s} << 0 << Posts{};
    }

    void actions() {
        QFETCH(QString, key);
        QFETCH(QStringList, log);
        QFETCH(int, mainOpened);
        using Posts = QList<QPair<QString, qint64>>;
        // The alias is needed because the comma inside QPair's template arguments would split the
        // macro's arguments.
        QFETCH(Posts, posts);

        Fixture f(*this);
        f.store.setSession(ann());
        f.commands.setOperations(allOperations());
        // "eventDetails" flips this value, and its row expects "showInspector 1", which holds only
        // from a hidden inspector.
        m_inspector = false;

        QVERIFY(f.commands.command(key)->trigger());
        // Posts made at once are there at once; the others come 0.25 s later, not before.
        Posts early;
        // Keeps the posts expected without delay. For "newEvent" that leaves none, for
        // "toggleSidebar" its single post.
        for (const auto& post : posts)
            if (post.second == 0) early << post;
        QCOMPARE(m_posts, early);
        // One millisecond short of the 250 ms delay, so a post that came too early would show
        // here.
        f.clock.advance(249ms);
        QCOMPARE(m_posts, early);
        // Takes the clock to 1249 ms in all, yet the post must be stamped 250: it has to run at
        // its due time, not at the end of the advance. The rest of the second would reveal an
        // extra post.
        f.clock.advance(1s);
        QCOMPARE(m_log, log);
        QCOMPARE(m_mainOpened, mainOpened);
        QCOMPARE(m_posts, posts);
    }

    void signInOpensTheMainWindow() {
        Fixture f(*this);
        // No session and no operations are set: signing in starts from the main window alone.
        QVERIFY(f["signIn"].trigger());
        QCOMPARE(m_mainOpened, 1);
    }

    void feedbackAndTourFlagsAreWrittenOnce() {
        Fixture f(*this);
        f.store.setSession(ann());
        Selection& selection = *f.store.selectionPart();
        QSignalSpy feedback(&selection, &Selection::showFeedbackChanged);
        QSignalSpy tour(&selection, &Selection::confirmReplayTourChanged);
        // The second round sets flags that are already true, so each signal must fire once. The
        // main window opens on each trigger, 2 rounds of 2 commands, hence 4 below.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(f["sendFeedback"].trigger());
            QVERIFY(f["replayTour"].trigger());
        }
        QVERIFY(selection.showFeedback());
        QVERIFY(selection.confirmReplayTour());
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(tour.count(), 1);
        QCOMPARE(m_mainOpened, 4);
    }

    void monthItemTitleFollowsTheSetting() {
        Fixture f(*this);
        // Held across the settings change, so the title has to change on the same object, with one
        // changed signal for QML or a menu to follow.
        AppCommand& month = f["toggleMiniMonth"];
        QSignalSpy changes(&month, &AppCommand::changed);
        QCOMPARE(month.title(), u"Hide Month in Sidebar"_s);
        AppSettings settings = f.store.settings();
        settings.miniMonthCollapsed = true;
        f.store.setSettings(settings);
        QCOMPARE(month.title(), u"Show Month in Sidebar"_s);
        QCOMPARE(changes.count(), 1);
    }

    void eventDetailsNeedsASelectedEventAndNoComposer_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("composing");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("selected") << true << false << true;
        QTest::newRow("nothing selected") << false << false << false;
        QTest::newRow("composer open") << true << true << false;
    }

    void eventDetailsNeedsASelectedEventAndNoComposer() {
        QFETCH(bool, selected);
        QFETCH(bool, composing);
        QFETCH(bool, enabled);
        Fixture f(*this);
        f.store.setSession(ann());
        // The two answers are captured by value, so they stay fixed for the test and must be
        // chosen before wiring.
        f.commands.setOperations(allOperations(selected, composing));
        QCOMPARE(f["eventDetails"].isEnabled(), enabled);
    }

    void eventDetailsFlipsTheInspector() {
        Fixture f(*this);
        f.store.setSession(ann());
        f.commands.setOperations(allOperations());
        m_inspector = false;
        // The first trigger finds false and sets true; the second finds true and sets false. A
        // command that always showed the inspector would log 1 twice.
        QVERIFY(f["eventDetails"].trigger());
        QVERIFY(f["eventDetails"].trigger());
        QCOMPARE(m_log, (QStringList{u"showInspector 1"_s, u"showInspector 0"_s}));
    }

    void checkForUpdatesFollowsTheUpdater() {
        {
            // The inner scope ends this Fixture before the next one is built. With an empty
            // appcast address there is nothing to check, so the command stays disabled even though
            // it needs no session.
            Fixture unconfigured(*this);
            QVERIFY(!unconfigured["checkForUpdates"].isEnabled());
        }
        // Nothing listens on port 9 of the loopback host, so the check fails at once.
        Fixture f(*this, QUrl(u"http://127.0.0.1:9/appcast.xml"_s));
        AppCommand& check = f["checkForUpdates"];
        QVERIFY(check.isEnabled());
        QVERIFY(check.trigger());
        // Must hold right after the trigger, before the event loop runs, so that a second choice
        // can't start another check.
        QVERIFY(!check.isEnabled());
        // The request is a real one, so this waits in real time with the event loop running. The
        // manual clock stands still meanwhile, and the cooldown doesn't shorten.
        QTRY_VERIFY(f.updater.canCheckForUpdates());
        // Still cooling down after a manual check.
        QVERIFY(!check.isEnabled());
        QVERIFY(!check.trigger());
        // Advances by exactly the cooldown, so the command must be enabled again at the limit
        // itself and without another event.
        f.clock.advance(Updater::kCooldown);
        QVERIFY(check.isEnabled());
    }

    void helpPagesOpenOnTheWebSite() {
        Fixture f(*this);
        // Always enabled; without a web site address nothing opens.
        QVERIFY(f["help"].isEnabled());
        m_browser.opened.clear();
        // The trigger counts as handled although no page opens; only the list of opened addresses
        // shows the difference.
        QVERIFY(f["help"].trigger());
        QVERIFY(m_browser.opened.isEmpty());
        f.commands.setWebsite(QUrl(u"https://plenwick.app/"_s));
        m_browser.opened.clear();
        QVERIFY(f["help"].trigger());
        QVERIFY(f["contact"].trigger());
        // The website was given with a trailing slash, and the pages must still come out as "/faq"
        // and "/contact", without a doubled slash.
        QCOMPARE(m_browser.opened,
                 (QList<QUrl>{QUrl(u"https://plenwick.app/faq"_s), QUrl(u"https://plenwick.app/contact"_s)}));

        // Only web pages are opened.
        f.commands.setWebsite(QUrl(u"file:///etc"_s));
        m_browser.opened.clear();
        QVERIFY(f["contact"].trigger());
        QVERIFY(m_browser.opened.isEmpty());
    }
};

// Registers the suite as "tst_AppCommands", after this source file, instead of defining main().
// The class needs no qualification because the macro is used inside its namespace.
QTEST_MAIN(TestAppCommands)
}  // namespace tst_AppCommands
#include "tst_AppCommands.moc"
