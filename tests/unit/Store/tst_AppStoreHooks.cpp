/*
 * Drives an AppStore with fake neighbours and checks what a write sets off: the change signal, the
 * version counters, the dock badge, the calls into the ports and the file on disk. One recorder
 * serves as the ports and also listens to the store's signals, so a single ordered list of strings
 * holds both. A shared set-up brings the store to a settled state; the table-driven test then
 * applies one mutation and compares the results. Later tests cover bursts, queued work and a store
 * destroyed while work is waiting. Time moves by two hand-advanced clocks, one for the store and
 * one for Persistence, and queued work runs when a test calls processEvents.
 */
#include "DecodeChecks.h"
#include "Models/FindTimePlan.h"
#include "Services/Desktop/DockBadge.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Integrations/Integrations.h"
#include "Store/Ports/Digests.h"
#include "Store/Ports/EventOperations.h"
#include "Store/Ports/NotificationWithdrawals.h"
#include "Store/Ports/TaskBlocks.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace tst_AppStoreHooks {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Mutation = std::function<void(AppStore&)>;

// Records every call the store makes into the parts around it, and what the
// parts that follow its signals would do: register the Slack watches, tell the
// assistant of connect flows, apply the appearance.
class Recorder final : public ports::EventOperations,
                       public ports::TaskBlocks,
                       public ports::NotificationWithdrawals,
                       public ports::Digests {
public:
    // Tests compare this list as a whole, so the order of calls and any repeats count too.
    QStringList calls;
    // What the store gets as the unanswered invitations. Tests alter it without telling the store,
    // which has to ask again to see the difference.
    QList<CalendarEvent> invites;
    // Counted apart from `calls`, so recomputing the invitations does not show up in the lists the
    // rows compare.
    int computes = 0;
    bool writingBlocks = false;
    // The last appearance seen. settingsChanged does not say which setting changed, so this is
    // what tells a change of appearance from the others.
    std::optional<Appearance> applied;

    // The pointers are to this object, so it has to outlive the store that uses them.
    StorePorts ports() { return {.events = this, .taskBlocks = this, .notifications = this, .digests = this}; }

    // The connections below have no context object, so they last until the store or its
    // integrations part is destroyed. The lambdas use this recorder, and three of them the store,
    // by address; neither may move while connected.
    void follow(AppStore& store) {
        // As launch left it: the settings' appearance in effect.
        applied = store.settings().appearance;
        QObject::connect(store.integrationsPart(), &Integrations::slackWatchesDue,
                         [this] { calls << u"registerSlackWatches"_s; });
        // A flow that ends also emits this signal, with an empty value. It adds no entry, which is
        // why the row "the flow ends" expects a signal but no calls.
        QObject::connect(&store, &AppStore::connectingChanged, [this, &store] {
            if (store.connecting()) calls << u"connectStarted:"_s + json::rawValue(*store.connecting());
        });
        // Flow and text are joined by colons: a failed GitHub flow with the text "Bad gateway"
        // becomes "connectLanded:github:Bad gateway".
        QObject::connect(&store, &AppStore::connectOutcomeChanged, [this, &store] {
            const auto& outcome = *store.connectOutcome();
            calls << u"connectLanded:"_s + json::rawValue(outcome.flow) + u':' + outcome.result.text();
        });
        // A new hour height stops at the comparison and logs nothing; a switch to dark passes it,
        // updates `applied` and logs "apply:dark".
        QObject::connect(&store, &AppStore::settingsChanged, [this, &store] {
            if (applied == store.settings().appearance) return;
            applied = store.settings().appearance;
            calls << u"apply:"_s + json::rawValue(*applied);
        });
    }

    QList<CalendarEvent> computeInvitesNeedingReply() override {
        ++computes;
        return invites;
    }
    void announceInvites() override { calls << u"announceInvites"_s; }
    void scheduleEventStartAlertsSoon() override { calls << u"scheduleEventStartAlertsSoon"_s; }
    void retimeAlerts() override { calls << u"retimeAlerts"_s; }
    void reconcileTaskBlocksSoon() override { calls << u"reconcileTaskBlocksSoon"_s; }
    bool isWritingBlocks() const override { return writingBlocks; }
    void clearInvite(const QString& id) override { calls << u"clearInvite "_s + id; }
    void clearInviteReminders() override { calls << u"clearInviteReminders"_s; }
    void refresh() override { calls << u"digests.refresh"_s; }
    // The returned notice has its kind set and is otherwise as default-constructed.
    Notice notice(Notice::Kind kind) override {
        calls << u"digests.notice:"_s + json::rawValue(kind);
        Notice n;
        n.kind = kind;
        return n;
    }
};

Notice dated(const QString& title) {
    Notice n;
    n.title = title;
    n.date = QDateTime(QDate(2025, 1, 2), QTime(8, 0), Qt::UTC);
    return n;
}

GoogleAccount account(const QString& email, bool enabled = true) {
    GoogleAccount a;
    a.email = email;
    a.name = email.section(u'@', 0, 0);
    a.isEnabled = enabled;
    a.addedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
    return a;
}

TaskItem blockedTask(const QString& eventId) {
    TaskItem t;
    t.title = u"Write the report"_s;
    // Whole seconds, as the store's files keep them.
    t.createdAt = t.updatedAt = QDateTime(QDate(2025, 1, 2), QTime(8, 0), Qt::UTC);
    t.sortOrder = 1;
    t.blockCalendarKey = u"me@acme.com|primary"_s;
    t.blockEventId = eventId;
    return t;
}

// The date is set here because the store fills in a missing one from its own clock, which would
// blur what a row changed.
SlackConnection slack(const QString& id, const QString& emoji = u":wave:"_s) {
    SlackConnection c;
    c.id = id;
    c.teamName = id;
    c.emoji = emoji;
    c.addedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
    return c;
}

CalendarEvent invite(const QString& id) {
    CalendarEvent e;
    e.id = id;
    e.myResponse = u"needsAction"_s;
    return e;
}

// The requires test is made for the T in use, so a type without an addedAt member skips the
// assignment instead of failing to compile.
template <class T>
T withId(const QString& id) {
    T value;
    value.id = id;
    if constexpr (requires { value.addedAt; }) value.addedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
    return value;
}

// Works on a copy, so the store's own value stays as it was until the setter receives the result.
// Callers name T explicitly because it can't be deduced from a lambda through std::function.
template <class T>
T changed(T value, const std::function<void(T&)>& change) {
    change(value);
    return value;
}

// Sorted by name, so the result can be compared with a fixed list. A folder that does not exist
// gives an empty list.
QStringList filesInStore() {
    return QDir(Persistence::directory()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

void clearStoreFolder() {
    for (const QString& name : filesInStore()) QFile::remove(Persistence::directory() + u'/' + name);
}

}  // namespace

class TestAppStoreHooks : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Qt Test runs init() before each test function and each data row, so this number gives every
    // one of them a data folder of its own.
    int m_counter = 0;

    // A store with two accounts, a blocked task, two Slack connections and
    // loaded data; `setup` varies it. Every file written by the set-up is gone.
    struct Fixture {
        // Members are destroyed in reverse order, so the store goes first, while the clock and the
        // recorder it points to still exist. Keep the store last.
        async::ManualClock clock;
        Recorder recorder;
        std::unique_ptr<AppStore> store;
    };

    // Fills a fixture in place instead of returning one, because the store is given the addresses
    // of the clock and the recorder inside it. A `setup` name not tested for below gives the
    // default state.
    static void build(Fixture& f, const QString& setup) {
        f.store = std::make_unique<AppStore>(AppStore::Setup{.clock = &f.clock, .ports = f.recorder.ports()});
        f.recorder.follow(*f.store);
        AppStore& s = *f.store;
        s.setAccounts({account(u"a@acme.com"_s), account(u"b@acme.com"_s)});
        s.setTasks({blockedTask(u"ev1"_s)});
        s.setSlackConnections({slack(u"T1"_s), slack(u"T2"_s)});
        AppSettings settings;
        // The variations are made before the settings are written, so a row starts from them and
        // its mutation is the first change away from them.
        if (setup == "remindOff"_L1) settings.remindUnansweredInvites = false;
        if (setup == "blockCalendarSet"_L1) {
            settings.blockCalendarForTasks = true;
            settings.taskBlockCalendarKey = u"me@acme.com|primary"_s;
        }
        s.setSettings(settings);
        // This logs "connectStarted:slack", which the clearing at the end removes again.
        if (setup == "connectingSlack"_L1) s.setConnecting(ConnectFlow::slack);
        s.setHasLoaded(setup != "notLoaded"_L1);
        f.recorder.writingBlocks = setup == "writingBlocks"_L1;

        // Let the set-up's queued work and writes finish, then forget them.
        QCoreApplication::processEvents();
        // Longer than the 1 s that setSlackConnections above makes the Slack watches wait. With
        // less, their registration would land in the list of the test itself.
        f.clock.advance(2s);
        // Longer than the 0.4 s a save waits. The folder is cleared after this, since a save still
        // pending would put its file back.
        Persistence::Testing::advanceClock(1s);
        clearStoreFolder();
        f.recorder.calls.clear();
        f.recorder.computes = 0;
        // From now on a synchronous badge refresh would show two invitations.
        f.recorder.invites = {invite(u"i1"_s), invite(u"i2"_s)};
    }

private slots:
    // Qt Test runs none of the tests if this check fails, so they can rely on the folder being
    // there.
    void initTestCase() { QVERIFY(m_root.isValid()); }

    // Persistence keeps its state outside the store, so it is reset here before the manual clock
    // and the new folder are set for the next test.
    void init() {
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path() + u'/' + QString::number(++m_counter));
    }

    void cleanupTestCase() { Persistence::Testing::reset(); }

    // ---- the hooks' effects, one row per kind of write ----------------------------------

    void hooks_data() {
        // Names a variation known to build(); "default" stands for none.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<Mutation>("mutation");
        // The bare signal name. hooks() turns it into the form QSignalSpy takes.
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<bool>("notifies");
        // The file's name without ".json"; empty means that no file may appear.
        QTest::addColumn<QString>("writes");
        // By how much derivedVersion rises, not its value. tasksVersion below is meant in the same
        // way.
        QTest::addColumn<int>("derived");
        QTest::addColumn<int>("tasksVersion");
        // Whether the dock label is brought up to date within the write itself, before the event
        // loop runs.
        QTest::addColumn<bool>("badge");
        QTest::addColumn<QStringList>("calls");

        // Gives every cell the exact type of its column: Qt Test checks the types, and a plain
        // const char* would not match the QByteArray column.
        const auto row = [](const char* name, const QString& setup, Mutation m, const char* signal, bool notifies,
                            const QString& writes, int derived, int tasks, bool badge, QStringList calls) {
            QTest::newRow(name) << setup << m << QByteArray(signal) << notifies << writes << derived << tasks << badge
                                << calls;
        };
        const QString base = u"default"_s;

        // accounts
        row("accounts: the same list", base, [](AppStore& s) { s.setAccounts(s.accounts()); }, "accountsChanged", false,
            u"accounts"_s, 1, 0, false, {});
        // Disabling one account or adding an enabled one refreshes the badge at once; the renaming
        // in the next row raises derivedVersion and saves but leaves the badge alone.
        row("accounts: one of two disabled", base,
            [](AppStore& s) {
                s.setAccounts({account(u"a@acme.com"_s), account(u"b@acme.com"_s, false)});
            },
            "accountsChanged", true, u"accounts"_s, 1, 0, true, {});
        row("accounts: one renamed", base,
            [](AppStore& s) {
                s.setAccounts(changed<QList<GoogleAccount>>(s.accounts(), [](auto& l) { l[0].name = u"Ann"_s; }));
            },
            "accountsChanged", true, u"accounts"_s, 1, 0, false, {});
        row("accounts: one added", base,
            [](AppStore& s) {
                s.setAccounts(
                    changed<QList<GoogleAccount>>(s.accounts(), [](auto& l) { l.append(account(u"c@acme.com"_s)); }));
            },
            "accountsChanged", true, u"accounts"_s, 1, 0, true, {});

        // tasks
        row("tasks: the same list", base, [](AppStore& s) { s.setTasks(s.tasks()); }, "tasksChanged", false, u"tasks"_s,
            0, 1, false, {u"reconcileTaskBlocksSoon"_s});
        row("tasks: a block's event replaced", base, [](AppStore& s) { s.setTasks({blockedTask(u"ev2"_s)}); },
            "tasksChanged", true, u"tasks"_s, 0, 1, false, {u"reconcileTaskBlocksSoon"_s});
        // Before loading is done the write still notifies, saves and raises tasksVersion; what
        // drops out is the reconciling of task blocks.
        row("tasks: before the data is loaded", u"notLoaded"_s,
            [](AppStore& s) { s.setTasks({blockedTask(u"ev2"_s)}); }, "tasksChanged", true, u"tasks"_s, 0, 1, false,
            {});
        // Here the port reports that it is writing blocks, so a task write made meanwhile does not
        // ask for another reconcile.
        row("tasks: while a block is written", u"writingBlocks"_s,
            [](AppStore& s) { s.setTasks({blockedTask(u"ev2"_s)}); }, "tasksChanged", true, u"tasks"_s, 0, 1, false,
            {});

        // Slack connections: watches follow the list of ids, in order
        row("slack: re-ordered", base,
            [](AppStore& s) {
                s.setSlackConnections({slack(u"T2"_s), slack(u"T1"_s)});
            },
            "slackConnectionsChanged", true, u"slackConnections"_s, 0, 0, false, {u"registerSlackWatches"_s});
        row("slack: one removed", base, [](AppStore& s) { s.setSlackConnections({slack(u"T1"_s)}); },
            "slackConnectionsChanged", true, u"slackConnections"_s, 0, 0, false, {u"registerSlackWatches"_s});
        // The ids are still T1, T2 in that order, so the list is saved and announced but no
        // watches are registered.
        row("slack: only an emoji changed", base,
            [](AppStore& s) {
                s.setSlackConnections({slack(u"T1"_s, u":tada:"_s), slack(u"T2"_s)});
            },
            "slackConnectionsChanged", true, u"slackConnections"_s, 0, 0, false, {});

        // the other synchronised collections
        row("linear connections", base,
            [](AppStore& s) { s.setLinearConnections({withId<LinearConnection>(u"L1"_s)}); },
            "linearConnectionsChanged", true, u"linearConnections"_s, 0, 0, false, {});
        row("dismissed Linear issues", base, [](AppStore& s) { s.setDismissedLinearIssues({u"L1|i"_s}); },
            "dismissedLinearIssuesChanged", true, u"dismissedLinearIssues"_s, 0, 0, false, {});
        row("dismissed Slack messages", base, [](AppStore& s) { s.setDismissedSlackMessages({u"T1|m"_s}); },
            "dismissedSlackMessagesChanged", true, u"dismissedSlackMessages"_s, 0, 0, false, {});
        row("GitHub connections", base,
            [](AppStore& s) { s.setGithubConnections({withId<GitHubConnection>(u"G1"_s)}); },
            "githubConnectionsChanged", true, u"githubConnections"_s, 0, 0, false, {});
        row("dismissed GitHub items", base, [](AppStore& s) { s.setDismissedGitHubItems({u"G1|1"_s}); },
            "dismissedGitHubItemsChanged", true, u"dismissedGitHubItems"_s, 0, 0, false, {});

        // kept on this machine only
        row("Fireflies connections", base,
            [](AppStore& s) { s.setFirefliesConnections({withId<FirefliesConnection>(u"F1"_s)}); },
            "firefliesConnectionsChanged", true, u"firefliesConnections"_s, 0, 0, false, {});
        row("dismissed Fireflies items", base, [](AppStore& s) { s.setDismissedFirefliesItems({u"F1|a"_s}); },
            "dismissedFirefliesItemsChanged", true, u"dismissedFirefliesItems"_s, 0, 0, false, {});
        row("notices", base, [](AppStore& s) { s.setNotices(QList<Notice>{dated(u"Standup"_s)}); }, "noticesChanged",
            true, u"notices"_s, 0, 0, false, {});
        row("announced invitations", base, [](AppStore& s) { s.setInvitesNotified({u"ev1"_s}); },
            "invitesNotifiedChanged", true, u"invitesNotified"_s, 0, 0, false, {});

        // settings
        const auto settings = [](std::function<void(AppSettings&)> change) -> Mutation {
            // Reads the settings when the mutation runs, not when the row is made. What the set-up
            // chose therefore stays in place and the row changes just the fields it names.
            return [change](AppStore& s) { s.setSettings(changed<AppSettings>(s.settings(), change)); };
        };
        // An equal value sends no signal, yet it is saved and raises derivedVersion. Those effects
        // must not be moved behind the test for a change.
        row("settings: the same", base, settings([](AppSettings&) {}), "settingsChanged", false, u"settings"_s, 1, 0,
            false, {});
        row("settings: hour height", base, settings([](AppSettings& v) { v.hourHeight = 80; }), "settingsChanged", true,
            u"settings"_s, 1, 0, false, {});
        row("settings: appearance", base, settings([](AppSettings& v) { v.appearance = Appearance::dark; }),
            "settingsChanged", true, u"settings"_s, 1, 0, false, {u"apply:dark"_s});
        row("settings: morning brief time", base, settings([](AppSettings& v) { v.morningBriefMinutes = 450; }),
            "settingsChanged", true, u"settings"_s, 1, 0, false, {u"digests.refresh"_s});
        row("settings: end-of-day summary off", base, settings([](AppSettings& v) { v.eodSummaryEnabled = false; }),
            "settingsChanged", true, u"settings"_s, 1, 0, false, {u"digests.refresh"_s});
        row("settings: start alerts", base, settings([](AppSettings& v) { v.notifyEventStarts = false; }),
            "settingsChanged", true, u"settings"_s, 1, 0, false, {u"scheduleEventStartAlertsSoon"_s});
        row("settings: declined events shown", base, settings([](AppSettings& v) { v.showDeclinedEvents = true; }),
            "settingsChanged", true, u"settings"_s, 1, 0, false, {u"scheduleEventStartAlertsSoon"_s});
        // Hiding a calendar changes both which events get start alerts and which invitations
        // count, hence two calls and a badge refresh. The order of the two calls is part of the
        // check.
        row("settings: a calendar hidden", base,
            settings([](AppSettings& v) { v.disabledCalendarKeys = {u"a@acme.com|primary"_s}; }), "settingsChanged",
            true, u"settings"_s, 1, 0, true, {u"scheduleEventStartAlertsSoon"_s, u"announceInvites"_s});
        // Turning reminders off clears the existing ones before announceInvites is called. Turning
        // them on, in the next row, has nothing to clear.
        row("settings: invitation reminders off", base,
            settings([](AppSettings& v) { v.remindUnansweredInvites = false; }), "settingsChanged", true, u"settings"_s,
            1, 0, true, {u"clearInviteReminders"_s, u"announceInvites"_s});
        // Needs the set-up with reminders off: they are on by default, and an unchanged setting
        // would have no effect to check.
        row("settings: invitation reminders on", u"remindOff"_s,
            settings([](AppSettings& v) { v.remindUnansweredInvites = true; }), "settingsChanged", true, u"settings"_s,
            1, 0, true, {u"announceInvites"_s});
        row("settings: task block calendar chosen", base,
            settings([](AppSettings& v) { v.taskBlockCalendarKey = u"a@acme.com|primary"_s; }), "settingsChanged", true,
            u"settings"_s, 1, 0, false, {u"reconcileTaskBlocksSoon"_s});
        // Starts with a calendar chosen and blocking on, so that clearing the one, or switching
        // off the other in the next row, is a real change. Either asks for a reconcile.
        row("settings: task block calendar cleared", u"blockCalendarSet"_s,
            settings([](AppSettings& v) { v.taskBlockCalendarKey.reset(); }), "settingsChanged", true, u"settings"_s, 1,
            0, false, {u"reconcileTaskBlocksSoon"_s});
        row("settings: blocking turned off", u"blockCalendarSet"_s,
            settings([](AppSettings& v) { v.blockCalendarForTasks = false; }), "settingsChanged", true, u"settings"_s,
            1, 0, false, {u"reconcileTaskBlocksSoon"_s});

        // the published feed: not written by the store
        row("events", base, [](AppStore& s) { s.setEvents({invite(u"e1"_s)}); }, "eventsChanged", true, QString(), 1, 0,
            false, {u"scheduleEventStartAlertsSoon"_s});
        // Setting the same events again sends no signal but still raises derivedVersion and
        // reschedules the start alerts.
        row("events: the same list", base, [](AppStore& s) { s.setEvents(s.events()); }, "eventsChanged", false,
            QString(), 1, 0, false, {u"scheduleEventStartAlertsSoon"_s});
        row("calendars", base, [](AppStore& s) { s.setCalendars({withId<GCalendar>(u"primary"_s)}); },
            "calendarsChanged", true, QString(), 1, 0, false, {});

        // the connect flow in progress
        row("connecting: a flow starts", base, [](AppStore& s) { s.setConnecting(ConnectFlow::slack); },
            "connectingChanged", true, QString(), 0, 0, false, {u"connectStarted:slack"_s});
        // The same flow set twice sends no second signal, so a follower does not take it for a new
        // start.
        row("connecting: the same flow again", u"connectingSlack"_s,
            [](AppStore& s) { s.setConnecting(ConnectFlow::slack); }, "connectingChanged", false, QString(), 0, 0,
            false, {});
        row("connecting: another flow", u"connectingSlack"_s, [](AppStore& s) { s.setConnecting(ConnectFlow::linear); },
            "connectingChanged", true, QString(), 0, 0, false, {u"connectStarted:linear"_s});
        row("connecting: the flow ends", u"connectingSlack"_s, [](AppStore& s) { s.setConnecting(std::nullopt); },
            "connectingChanged", true, QString(), 0, 0, false, {});
    }

    void hooks() {
        QFETCH(QString, setup);
        QFETCH(Mutation, mutation);
        QFETCH(QByteArray, signal);
        QFETCH(bool, notifies);
        QFETCH(QString, writes);
        QFETCH(int, derived);
        QFETCH(int, tasksVersion);
        QFETCH(bool, badge);
        QFETCH(QStringList, calls);

        Fixture f;
        build(f, setup);
        AppStore& s = *f.store;
        // The "2" is the prefix that Qt's SIGNAL() macro puts before a signature, so
        // "tasksChanged" becomes "2tasksChanged()".
        QSignalSpy spy(&s, QByteArray("2" + signal + "()").constData());
        // Without this check a misspelt signal would count zero emissions and pass in the rows
        // that expect none.
        QVERIFY(spy.isValid());
        // The set-up has already made writes that move the counters, so only differences from here
        // mean anything.
        const qint64 derivedBefore = s.derivedVersion();
        const qint64 tasksBefore = s.tasksVersion();

        mutation(s);

        // The event loop has not run since the mutation, so the signal, the counters and the badge
        // are checked as the write itself left them. Work queued for the next turn can't make
        // these checks pass.
        QCOMPARE(spy.count(), notifies ? 1 : 0);
        QCOMPARE(s.derivedVersion() - derivedBefore, derived);
        QCOMPARE(s.tasksVersion() - tasksBefore, tasksVersion);
        // A synchronous badge refresh reads the invitations at once.
        QCOMPARE(s.dockBadge()->label(), badge ? std::optional<QString>(u"2"_s) : std::nullopt);

        // Debounced effects: the Slack watches after 1 s, the file after 0.4 s.
        f.clock.advance(1s);
        QCOMPARE(f.recorder.calls, calls);
        Persistence::Testing::advanceClock(400ms);
        // Compares the whole folder, so a second file fails the row as surely as a missing one.
        // With `writes` set to "tasks" the folder must hold exactly "tasks.json".
        QCOMPARE(filesInStore(), writes.isEmpty() ? QStringList() : QStringList{writes + u".json"_s});
    }

    // ---- what a write puts on disk -----------------------------------------------------------

    void writesTheWholeValue() {
        Fixture f;
        build(f, u"default"_s);
        AppStore& s = *f.store;
        // Two tasks and two ids, so a save that kept just the first or the last element would be
        // noticed.
        const QList<TaskItem> tasks{blockedTask(u"x"_s), blockedTask(u"y"_s)};
        s.setTasks(tasks);
        s.setDismissedSlackMessages({u"T1|1"_s, u"T1|2"_s});
        // Changed in place through the returned reference, with no setter involved, so the save is
        // asked for explicitly on the next line.
        s.pendingReplies().insert(u"ev1"_s, {u"accepted"_s, QDateTime(QDate(2025, 1, 6), QTime(9, 30), Qt::UTC)});
        Persistence::save(s.pendingReplies(), Persistence::Key::pendingReplies);
        Persistence::Testing::advanceClock(400ms);

        QCOMPARE(Persistence::load<QList<TaskItem>>(Persistence::Key::tasks), tasks);
        QCOMPARE(Persistence::load<QSet<QString>>(Persistence::Key::dismissedSlackMessages),
                 (QSet<QString>{u"T1|1"_s, u"T1|2"_s}));
        // Read as raw bytes, not through load(), to pin the format itself: "status" before "at",
        // and the time in UTC with a "Z" and no fraction of a second.
        QFile replies(Persistence::filePath(Persistence::Key::pendingReplies));
        QVERIFY(replies.open(QIODevice::ReadOnly));
        QCOMPARE(replies.readAll(), QByteArray(R"({"ev1":{"status":"accepted","at":"2025-01-06T09:30:00Z"}})"));
    }

    // A connection handed over without its date added is dated by the store's
    // clock, so the list still reaches the disk; a dated one keeps its date.
    void undatedConnectionsAreDated() {
        Fixture f;
        build(f, u"default"_s);
        AppStore& s = *f.store;
        const QDateTime earlier(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
        SlackConnection undated = slack(u"T3"_s);
        // A default-constructed QDateTime is invalid, which is how a missing date looks to the
        // store.
        undated.addedAt = QDateTime();
        SlackConnection kept = slack(u"T4"_s);
        kept.addedAt = earlier;
        LinearConnection linear;
        linear.id = u"lin"_s;
        GitHubConnection github;
        github.id = u"gh"_s;
        s.setSlackConnections({undated, kept});
        s.setLinearConnections({linear});
        s.setGithubConnections({github});
        // The manual clock stands still between the write and this check, so the two times can be
        // compared exactly.
        QCOMPARE(s.slackConnections().first().addedAt, f.clock.now());
        QCOMPARE(s.slackConnections().last().addedAt, earlier);
        Persistence::Testing::advanceClock(400ms);
        for (const QLatin1String key : {Persistence::Key::slackConnections, Persistence::Key::linearConnections,
                                        Persistence::Key::githubConnections})
            QVERIFY2(QFile::exists(Persistence::filePath(key)), key.data());
        const auto slackOnDisk = Persistence::load<QList<SlackConnection>>(Persistence::Key::slackConnections);
        QCOMPARE(slackOnDisk->size(), 2);
        // The date filled in must also be the one saved, not just the one held in memory.
        QCOMPARE(slackOnDisk->first().addedAt, f.clock.now());
        const auto linearOnDisk = Persistence::load<QList<LinearConnection>>(Persistence::Key::linearConnections);
        QCOMPARE(linearOnDisk->first().addedAt, f.clock.now());
        QCOMPARE(Persistence::load<QList<GitHubConnection>>(Persistence::Key::githubConnections)->size(), 1);
    }

    void pendingReplyNeedsBothKeys_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        // The one complete object shows that the failures below come from the key left out. A null
        // time counts as no time at all.
        QTest::newRow("both") << QByteArray(R"({"status":"declined","at":"2025-01-06T09:30:00Z"})") << true;
        QTest::newRow("no status") << QByteArray(R"({"at":"2025-01-06T09:30:00Z"})") << false;
        QTest::newRow("no time") << QByteArray(R"({"status":"declined"})") << false;
        QTest::newRow("null time") << QByteArray(R"({"status":"declined","at":null})") << false;
    }

    void pendingReplyNeedsBothKeys() {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        // decodeFailure gives a value when decoding fails, hence the negation: no failure means
        // the reply was read.
        QCOMPARE(!decodechecks::decodeFailure<PendingReply>(json).has_value(), reads);
    }

    void settingsApplyTheWorkingHoursOnEveryWrite() {
        Fixture f;
        build(f, u"default"_s);
        AppSettings settings = f.store->settings();
        // Minutes since midnight: 600 / 60 gives "10:00". 1440 is the end of the day and has to
        // come out as "24:00", not wrap round to "00:00".
        settings.workStartMinutes = 600;
        settings.workEndMinutes = 1440;
        f.store->setSettings(settings);
        QCOMPARE(FindTimePlan::Request::localWorkStart(), u"10:00"_s);
        QCOMPARE(FindTimePlan::Request::localWorkEnd(), u"24:00"_s);

        // Put back by any write, equal or not.
        FindTimePlan::Request::useWorkHours(AppSettings());
        // The line above replaced the hours with the defaults behind the store's back. Writing
        // equal settings has to bring 10:00 back, so the store can't skip this step when nothing
        // changed.
        f.store->setSettings(f.store->settings());
        QCOMPARE(FindTimePlan::Request::localWorkStart(), u"10:00"_s);
    }

    // ---- invitations and the badge ------------------------------------------------------------

    void invitationsAreRecomputedOncePerTurn() {
        Fixture f;
        build(f, u"default"_s);
        AppStore& s = *f.store;
        QSignalSpy invitesChanged(&s, &AppStore::invitesNeedingReplyChanged);

        // Each write marks the invitations stale, but nothing reads them, so ten writes cost no
        // computation until the event loop turns and then just one.
        for (int i = 0; i < 10; ++i) s.setEvents({invite(QString::number(i))});
        QCOMPARE(f.recorder.computes, 0);
        QCoreApplication::processEvents();
        QCOMPARE(f.recorder.computes, 1);
        // Two, though the last write held a single event: the count comes from the port's answer,
        // not from the store's events.
        QCOMPARE(s.invitesNeedingReply().size(), 2);
        QCOMPARE(invitesChanged.count(), 1);

        // Nothing new: the next turn computes nothing.
        QCoreApplication::processEvents();
        QCOMPARE(f.recorder.computes, 1);
    }

    void badgeNeverShowsAStaleCount() {
        Fixture f;
        build(f, u"default"_s);
        AppStore& s = *f.store;
        s.setCalendars({});   // marks the invitations stale
        // Finds the invitations stale and computes them on the spot. The refresh still queued then
        // has nothing left to do, so the count stays at 1 after processEvents below.
        s.updateDockBadge();  // before the queued refresh
        QCOMPARE(f.recorder.computes, 1);
        QCOMPARE(s.dockBadge()->label(), std::optional<QString>(u"2"_s));
        QCOMPARE(s.dockBadge()->toolTip(), u"Plenwick (2)"_s);
        QCoreApplication::processEvents();
        QCOMPARE(f.recorder.computes, 1);

        // No invitations: no badge at all, not "0".
        f.recorder.invites.clear();
        // The same empty list as before, yet it marks the invitations stale again; otherwise the
        // badge would keep showing "2".
        s.setCalendars({});
        s.updateDockBadge();
        QCOMPARE(s.dockBadge()->label(), std::nullopt);
        QCOMPARE(s.dockBadge()->toolTip(), u"Plenwick"_s);
    }

    void withoutEventOperationsTheBadgeCountsNothing() {
        async::ManualClock clock;
        // No ports are given, so the store must cope without them. The event set below is an
        // unanswered invitation, but with no port to compute the list it is not counted.
        AppStore s(AppStore::Setup{.clock = &clock});
        s.setAccounts({account(u"a@acme.com"_s)});
        s.setEvents({invite(u"e1"_s)});
        s.updateDockBadge();
        QCoreApplication::processEvents();
        QVERIFY(s.invitesNeedingReply().isEmpty());
        QCOMPARE(s.dockBadge()->label(), std::nullopt);
    }

    void aStoreGoneBeforeTheTurnRefreshesNothing() {
        Fixture f;
        build(f, u"default"_s);
        // Queues a refresh for the next turn. Destroying the store must cancel it, or the turn
        // below would run it on a store that is gone.
        f.store->setEvents({});
        f.store.reset();
        QCoreApplication::processEvents();
        QCOMPARE(f.recorder.computes, 0);
    }

    // ---- Slack watches ------------------------------------------------------------------------------

    void slackWatchesRegisterOnceAfterABurst() {
        Fixture f;
        build(f, u"default"_s);
        AppStore& s = *f.store;
        // Each request starts the 1 s wait afresh. With requests at 0, 600 and 1200 ms, the first
        // alone would fire at 1000 ms; instead nothing happens until 2200 ms.
        s.setSlackConnections({slack(u"T2"_s), slack(u"T1"_s)});
        f.clock.advance(600ms);
        s.setSlackConnections({slack(u"T1"_s)});
        f.clock.advance(600ms);
        // A direct request joins the same wait as one caused by a changed list, so the three
        // requests end in one registration.
        s.integrationsPart()->registerSlackWatchesSoon();
        f.clock.advance(999ms);
        QVERIFY(f.recorder.calls.isEmpty());
        f.clock.advance(1ms);
        QCOMPARE(f.recorder.calls, QStringList{u"registerSlackWatches"_s});
    }

    void slackWatchesWaitingDieWithTheStore() {
        Fixture f;
        build(f, u"default"_s);
        f.store->integrationsPart()->registerSlackWatchesSoon();
        // The clock belongs to the fixture and outlives the store. Advancing it past the 1 s wait
        // shows that the pending registration went with the store.
        f.store.reset();
        f.clock.advance(2s);
        QCoreApplication::processEvents();
        QVERIFY(f.recorder.calls.isEmpty());
    }

    // ---- connect outcomes --------------------------------------------------------------------------

    void everyConnectReportIsANewOutcome() {
        Fixture f;
        build(f, u"default"_s);
        AppStore& s = *f.store;
        QSignalSpy outcomes(&s, &AppStore::connectOutcomeChanged);
        using Result = ConnectOutcome::Result;

        s.reportConnect(ConnectFlow::github, Result::failed(u"Bad gateway"_s));
        // A copy, so the second report can't change it and the two outcomes can be compared.
        const auto first = s.connectOutcome();
        s.reportConnect(ConnectFlow::github, Result::failed(u"Bad gateway"_s));
        const auto second = s.connectOutcome();

        QVERIFY(first && second);
        QCOMPARE(first->seq, 1);
        QCOMPARE(second->seq, 2);
        // The same failure twice gives equal results but unequal outcomes, because `seq` differs.
        // That lets a repeated error be announced again instead of passing for no change.
        QCOMPARE(first->result, second->result);
        QVERIFY(!(*first == *second));
        QCOMPARE(outcomes.count(), 2);
        QCOMPARE(f.recorder.calls,
                 (QStringList{u"connectLanded:github:Bad gateway"_s, u"connectLanded:github:Bad gateway"_s}));

        s.reportConnect(ConnectFlow::google, Result::connected(u"ann@acme.com"_s));
        // The numbering runs on across flows: two GitHub reports, then a Google one, give 1, 2, 3.
        QCOMPARE(s.connectOutcome()->seq, 3);
        QCOMPARE(s.connectOutcome()->result.kind(), Result::Case::connected);

        // Results are equal when case and text are.
        QVERIFY(Result::cancelled() == Result::cancelled());
        QVERIFY(!(Result::failed(u"x"_s) == Result::connected(u"x"_s)));
        QVERIFY(!(Result::failed(u"x"_s) == Result::failed(u"y"_s)));
    }

    void plainFieldsNotifyOnlyOnChange() {
        async::ManualClock clock;
        AppStore s(AppStore::Setup{.clock = &clock});
        QSignalSpy refreshing(&s, &AppStore::isRefreshingChanged);
        QSignalSpy error(&s, &AppStore::lastErrorChanged);
        QSignalSpy refreshed(&s, &AppStore::lastRefreshChanged);

        // Equal to the starting value, so it sends nothing, like the first setLastError below.
        s.setIsRefreshing(false);
        s.setIsRefreshing(true);
        s.setIsRefreshing(true);
        s.setLastError(std::nullopt);
        s.setLastError(u"Offline"_s);
        s.setLastError(u"Offline"_s);
        s.setLastError(std::nullopt);
        s.setLastRefresh(clock.now());
        s.setLastRefresh(clock.now());

        QCOMPARE(refreshing.count(), 1);
        // Two real changes out of four calls: from none to "Offline" and back to none.
        QCOMPARE(error.count(), 2);
        QCOMPARE(refreshed.count(), 1);
        QVERIFY(s.isRefreshing());
    }

    void blockedEventKeysNeedBothHalves() {
        async::ManualClock clock;
        AppStore s(AppStore::Setup{.clock = &clock});
        TaskItem onlyCalendar = TaskItem::created(clock.now());
        // A calendar without an event id names no event, so this task adds no key.
        onlyCalendar.blockCalendarKey = u"c"_s;
        TaskItem trashed = blockedTask(u"ev9"_s);
        // A deleted task still counts: its event "ev9" must appear among the keys.
        trashed.deletedAt = clock.now();
        s.setTasks({blockedTask(u"ev1"_s), onlyCalendar, trashed});
        QCOMPARE(s.blockedEventKeys(), (QSet<QString>{u"me@acme.com|primary|ev1"_s, u"me@acme.com|primary|ev9"_s}));
    }
};

QTEST_GUILESS_MAIN(TestAppStoreHooks)
}  // namespace tst_AppStoreHooks
#include "tst_AppStoreHooks.moc"
