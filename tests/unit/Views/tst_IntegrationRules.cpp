// The integration settings' rules: the integrations page's rows, the card kit,
// the scope counts, the Linear card's values and selection changes, the setup
// steps and toast, the celebration's pieces, the Slack and GitHub texts, the
// repository lists and the key form's checks.
#include "Views/Settings/Integrations/IntegrationRules.h"

#include <QMetaProperty>
#include <QTest>
#include <QUuid>

namespace tst_IntegrationRules {
using namespace Qt::StringLiterals;
namespace rules = integrationRules;

namespace {

// Passed to the rules as the present moment, so no expectation here depends on the clock of the
// machine.
const QDateTime kNow(QDate(2025, 3, 4), QTime(10, 12), Qt::UTC);

// The age counts back from kNow, so a larger number is an older task. The ids are random because
// the tests that use these tasks count them and never look one up.
TaskItem slackTask(const QString& connectionID, qint64 ageSecs) {
    TaskItem t;
    t.id = QUuid::createUuid();
    t.createdAt = kNow.addSecs(-ageSecs);
    SlackRef ref;
    ref.connectionID = connectionID;
    t.source = TaskSource::slack(ref);
    return t;
}

// The states default to all, so a test about teams need not mention columns. The fixed id "lin" is
// the one setupStepsAndToast() looks for.
LinearConnection linear(LinearSelection teams, LinearSelection states = LinearSelection::all()) {
    LinearConnection c;
    c.id = u"lin"_s;
    c.organizationName = u"Acme"_s;
    c.teamFilter = std::move(teams);
    c.stateFilter = std::move(states);
    return c;
}

// The id "a" becomes the name "Team a", which differs from the id so that setTeam() can tell a
// looked-up name from the bare id it falls back to.
QList<LinearAPI::TeamInfo> teams(const QStringList& ids) {
    QList<LinearAPI::TeamInfo> out;
    for (const QString& id : ids) out << LinearAPI::TeamInfo{id, id.toUpper(), u"Team "_s + id};
    return out;
}

LinearAPI::StateInfo state(const QString& team, const QString& name, const QString& type, double position) {
    return {team + name, name, type, position, team};
}

// The order of the flags is assigned, reviews, authored, mentions; githubDetail() expects its
// words in another order.
GitHubConnection github(bool assigned, bool reviews, bool authored, bool mentions) {
    GitHubConnection c;
    c.id = u"gh"_s;
    c.login = u"ana"_s;
    c.includeAssigned = assigned;
    c.includeReviewRequests = reviews;
    c.includeAuthored = authored;
    c.includeMentions = mentions;
    return c;
}

}  // namespace

// Qt Test runs a slot once per row of the slot with the same name and "_data" at its end, and once
// if there is none. Rows are filled by position, so the values after newRow must follow the order
// and exact types of the columns, hence casts such as qint64(-1).
class TestIntegrationRules : public QObject {
    Q_OBJECT

private slots:
    void syncedText_data() {
        QTest::addColumn<qint64>("ageSecs");  // -1: never synced; below -1: stamped ahead of now
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << qint64(-1) << u"Syncing…"_s;
        QTest::newRow("under a minute") << qint64(59) << u"Synced just now"_s;
        QTest::newRow("5 minutes") << qint64(300) << u"Synced 5m ago"_s;
        // 5400 seconds are 90 minutes, and the half hour is dropped, not rounded up to 2h.
        QTest::newRow("90 minutes, whole hours") << qint64(5400) << u"Synced 1h ago"_s;
        // A sync stamped a little after the page's minute clock is the last sync, never "in 1m".
        QTest::newRow("stamped after now") << qint64(-20) << u"Synced just now"_s;
        QTest::newRow("stamped minutes after now") << qint64(-300) << u"Synced just now"_s;
    }
    void syncedText() {
        QFETCH(qint64, ageSecs);
        QFETCH(QString, text);
        // -1 is taken as the mark for "never synced", so a stamp exactly one second ahead cannot
        // be written in this table. Other negative ages land after kNow: -20 gives kNow plus 20
        // seconds.
        const auto at = ageSecs == -1 ? std::nullopt : std::optional(kNow.addSecs(-ageSecs));
        QCOMPARE(rules::syncedText(at, kNow), text);
    }

    // The tool rule's order: a lapsed sign-in, then an error (even when paused), then on or paused.
    void toolState_data() {
        QTest::addColumn<bool>("reauth");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("kind");
        using K = rules::RowState::Kind;
        // Both are set here, and the lapsed sign-in decides the kind. The error is not lost, as it
        // travels along as the state's text.
        QTest::newRow("reauth with error") << true << u"401"_s << true << int(K::reconnect);
        // The error must show although syncing is off; testing `enabled` first would hide it
        // behind "paused".
        QTest::newRow("error while paused") << false << u"boom"_s << false << int(K::error);
        QTest::newRow("paused") << false << QString() << false << int(K::paused);
        QTest::newRow("on") << false << QString() << true << int(K::synced);
    }
    void toolState() {
        QFETCH(bool, reauth);
        QFETCH(QString, error);
        QFETCH(bool, enabled);
        QFETCH(int, kind);
        const rules::RowState s =
            rules::toolState(reauth, error.isEmpty() ? std::nullopt : std::optional(error), enabled, kNow);
        QCOMPARE(int(s.kind), kind);
        // Checked for the lapsed sign-in alone; the other rows compare just the kind.
        if (reauth) QCOMPARE(s.text, std::optional(error));
    }

    // The chip of each state: the reconnect chip does nothing while a sign-in runs or
    // without a reconnect action; the error chip opens the page.
    void rowChips() {
        rules::Row row;
        row.reconnectTitle = u"New key"_s;
        row.hasReconnect = true;
        // The members are the kind, the time of the last sync and a text. With no text the chip
        // falls back to the general reconnect tooltip expected below.
        row.state = {rules::RowState::Kind::reconnect, std::nullopt, std::nullopt};
        rules::ChipFace chip = rules::rowChip(row, kNow, false);
        QCOMPARE(chip.status, kit::ConnectionStatus::actionNeeded);
        QCOMPARE(chip.text, u"New key"_s);
        QCOMPARE(chip.tooltip, u"Its sign-in stopped working. Reconnect to pick up where it left off."_s);
        QVERIFY(chip.clickable);
        // The last argument says a sign-in is running. It blocks the reconnect chip, while the
        // error chip further down is asked with true as well and stays clickable.
        QVERIFY(!rules::rowChip(row, kNow, true).clickable);
        // The second way to lose the click: no sign-in is running, but there is no reconnect
        // action to call.
        row.hasReconnect = false;
        QVERIFY(!rules::rowChip(row, kNow, false).clickable);

        row.state = {rules::RowState::Kind::error, std::nullopt, u"Slack said no (fatal_error)."_s};
        chip = rules::rowChip(row, kNow, true);
        QCOMPARE(chip.text, u"Sync error"_s);
        QCOMPARE(chip.tooltip, u"Slack said no (fatal_error)."_s);
        QVERIFY(chip.clickable);

        row.name = u"Acme"_s;
        row.integration = u"slack"_s;
        // Synced without a time means the first sync has not finished, so the name ends in
        // "Syncing…". The integration's raw value "slack" is spoken as "Slack".
        row.state = {rules::RowState::Kind::synced, std::nullopt, std::nullopt};
        QCOMPARE(rules::rowAccessibleName(row, kNow), u"Acme, Slack, Syncing…"_s);
    }

    // Google accounts before Outlook ones, each in store order; calendar counts; the
    // photo permission as a reason; a lapsed sign-in outranks it.
    void calendarRows() {
        rules::PageInput in;
        const auto account = [](const QString& email, CalendarProvider provider, bool reauth = false) {
            GoogleAccount a;
            a.email = email;
            a.provider = provider;
            a.needsReauth = reauth;
            return a;
        };
        // The providers alternate on purpose, so the expected order proves the grouping by
        // provider as well as the kept order inside each group.
        in.accounts = {account(u"o1@x"_s, CalendarProvider::microsoft), account(u"g1@x"_s, CalendarProvider::google),
                       account(u"o2@x"_s, CalendarProvider::microsoft, true),
                       account(u"g2@x"_s, CalendarProvider::google)};
        in.calendarCount = [](const QString& email) { return email == u"g1@x"_s ? 1 : 0; };
        // o2 is listed here and has a lapsed sign-in too, which sets up the check that the sign-in
        // wins.
        in.accountsNeedingPhotoReauth = {u"g2@x"_s, u"o2@x"_s};
        in.lastRefresh = kNow;
        in.now = kNow;
        const QList<rules::Row> rows = rules::calendarRows(in);
        QStringList ids;
        for (const rules::Row& r : rows) ids << r.id;
        // The ids of Outlook rows start with "g:" as well, so the prefix does not tell the two
        // providers apart; the row's `integration` does.
        QCOMPARE(ids, (QStringList{u"g:g1@x"_s, u"g:g2@x"_s, u"g:o1@x"_s, u"g:o2@x"_s}));
        QCOMPARE(rows[0].detail, u"1 calendar"_s);
        QCOMPARE(rows[1].detail, u"0 calendars"_s);
        QCOMPARE(rows[1].state.text, std::optional(u"Reconnect to show guest photos"_s));
        // The text must be empty here. A text about guest photos would mean the photo permission
        // had outranked the lapsed sign-in.
        QCOMPARE(rows[3].state, (rules::RowState{rules::RowState::Kind::reconnect, std::nullopt, std::nullopt}));
        // A healthy row takes the page's last refresh as its sync time.
        QCOMPARE(rows[0].state, (rules::RowState{rules::RowState::Kind::synced, kNow, std::nullopt}));
        QCOMPARE(rows[2].integration, u"outlook"_s);
    }

    // Tasks of this week: created strictly within seven days, not trashed (completed count).
    void weekSuffix() {
        TaskItem trashed = slackTask(u"s1"_s, 60);
        trashed.deletedAt = kNow;
        TaskItem done = slackTask(u"s1"_s, 60);
        done.isCompleted = true;
        // 604800 seconds are exactly seven days and no longer count, while 604799 do. Of the five
        // tasks the second and the completed one remain; the others are too old, trashed or of
        // another connection, which leaves 2.
        const QList<TaskItem> tasks{slackTask(u"s1"_s, 604800), slackTask(u"s1"_s, 604799), trashed, done,
                                    slackTask(u"s2"_s, 10)};
        QCOMPARE(rules::slackTasksThisWeek(u"s1"_s, tasks, kNow), 2);
        QCOMPARE(rules::weekSuffix(2), u" · 2 this week"_s);
        // Zero gives no text at all, so a quiet week adds nothing to the row's detail.
        QCOMPARE(rules::weekSuffix(0), QString());
        SlackConnection c;
        c.id = u"s1"_s;
        c.userName = u"ana"_s;
        QCOMPARE(rules::slackRow(c, tasks, kNow).detail, u"reactions become tasks · 2 this week"_s);
        QCOMPARE(rules::slackRow(c, tasks, kNow).name, u"ana"_s);
        QVERIFY(!rules::slackRow(c, tasks, kNow).hasReconnect);
    }

    void linearDetail_data() {
        QTest::addColumn<LinearConnection>("connection");
        QTest::addColumn<QString>("detail");
        // One variable is changed from row to row. Each row stores its own copy, so later changes
        // do not reach back.
        LinearConnection c = linear(LinearSelection::all());
        QTest::newRow("all") << c << u"all teams · all columns"_s;
        // A list with nothing in it is a choice of nothing and must not be read as all().
        c = linear(LinearSelection::only({}), LinearSelection::only({}));
        QTest::newRow("nothing") << c << u"no teams · no columns"_s;
        // No name is stored for "t9", so the teams fall back to a count instead of showing a bare
        // id. The two columns are few enough to be listed.
        c = linear(LinearSelection::only({u"t9"_s}), LinearSelection::only({u"Todo"_s, u"Doing"_s}));
        QTest::newRow("one unnamed id") << c << u"1 teams · Todo, Doing"_s;
        c = linear(LinearSelection::only({u"a"_s, u"b"_s, u"c"_s}),
                   LinearSelection::only({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        // Three teams with known names are listed, while four columns are already counted.
        c.teamNames = {{u"a"_s, u"Web"_s}, {u"b"_s, u"Mobile"_s}, {u"c"_s, u"Ops"_s}};
        QTest::newRow("three named") << c << u"Web, Mobile, Ops · 4 columns"_s;
        c = linear(LinearSelection::only({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
        // Every id gets a name here, so the count expected below comes from the number of teams
        // and not from a missing name.
        for (const QString& id : c.teamFilter.ids) c.teamNames.insert(id, id);
        QTest::newRow("five named") << c << u"5 teams · all columns"_s;
    }
    void linearDetail() {
        QFETCH(LinearConnection, connection);
        QFETCH(QString, detail);
        QCOMPARE(rules::linearDetail(connection), detail);
    }

    void githubDetail_data() {
        QTest::addColumn<GitHubConnection>("connection");
        QTest::addColumn<QString>("detail");
        QTest::newRow("none") << github(false, false, false, false) << u"nothing switched on"_s;
        QTest::newRow("one") << github(true, false, false, false) << u"assigned issues"_s;
        QTest::newRow("reviews and mentions") << github(false, true, false, true) << u"reviews and mentions"_s;
        // The words follow an order of their own: reviews, assigned issues, your pull requests,
        // mentions. Commas join them, with "and" before the last.
        QTest::newRow("all four") << github(true, true, true, true)
                                  << u"reviews, assigned issues, your pull requests and mentions"_s;
    }
    void githubDetail() {
        QFETCH(GitHubConnection, connection);
        QFETCH(QString, detail);
        QCOMPARE(rules::githubDetail(connection), detail);
    }

    void addControls() {
        QCOMPARE(rules::calendarWaiting(ConnectFlow::google), u"Waiting for Google in your browser…"_s);
        QCOMPARE(rules::calendarWaiting(ConnectFlow::microsoft), u"Waiting for Microsoft in your browser…"_s);
        // A sign-in of another section gives an empty text, so the calendar controls do not claim
        // to wait for Slack.
        QCOMPARE(rules::calendarWaiting(ConnectFlow::slack), QString());
        QCOMPARE(rules::slackWaiting(ConnectFlow::slack), u"Waiting for Slack in your browser…"_s);
        QCOMPARE(rules::linearOrGitHubWaiting(ConnectFlow::github), u"Waiting for GitHub in your browser…"_s);
        QCOMPARE(rules::linearOrGitHubWaiting(std::nullopt), QString());
        QCOMPARE(rules::firefliesAddTitle(false), u"Add Fireflies"_s);
        QCOMPARE(rules::firefliesAddTitle(true), u"Add another Fireflies account"_s);
    }

    // The head: chip, menu and attention row.
    void head_data() {
        QTest::addColumn<rules::HeadInput>("in");
        QTest::addColumn<bool>("signingIn");
        QTest::addColumn<QVariantMap>("expected");
        // The healthy starting point: switched on, signed in, no error, synced 600 seconds ago,
        // not syncing now, with a reconnect action. The rows below change a copy of it.
        rules::HeadInput base{u"Linear"_s, true, false, std::nullopt, kNow.addSecs(-600), false, true};

        rules::HeadInput in = base;
        in.needsReauth = true;
        in.error = u"401 Unauthorized"_s;
        // A row names just the properties it is about; the others are not compared. The error's
        // text becomes the detail of the attention row, while the title speaks of the sign-in.
        QTest::newRow("reauth with an error")
            << in << false
            << QVariantMap{{u"chipStatus"_s, QVariant::fromValue(ConnectionStatuses::ActionNeeded)},
                           {u"chipText"_s, u"Reconnect"_s},
                           {u"chipClickable"_s, true},
                           {u"attentionTitle"_s, u"Linear sign-in stopped working"_s},
                           {u"attentionDetail"_s, u"401 Unauthorized"_s},
                           {u"attentionButton"_s, u"Reconnect"_s},
                           {u"attentionPrimary"_s, true}};
        // A running sign-in switches off all three ways to start another: the chip, the attention
        // button and the menu's reconnect.
        QTest::newRow("reauth while signing in")
            << in << true
            << QVariantMap{{u"chipClickable"_s, false}, {u"attentionEnabled"_s, false}, {u"reconnectEnabled"_s, false}};
        // `in` is not reset here, so the lapsed sign-in and its error still apply. Without a
        // reconnect action the button becomes "Try again" and is no longer the primary one.
        in.hasReconnect = false;
        QTest::newRow("reauth without reconnect") << in << false
                                                  << QVariantMap{{u"chipClickable"_s, false},
                                                                 {u"attentionButton"_s, u"Try again"_s},
                                                                 {u"attentionPrimary"_s, false},
                                                                 {u"hasReconnect"_s, false}};
        in = base;
        // Paused and failing at once: the chip reports the error, while the menu still follows the
        // pause, with "Resume" and no way to sync now.
        in.enabled = false;
        in.error = u"boom"_s;
        QTest::newRow("error while paused")
            << in << false
            << QVariantMap{{u"chipStatus"_s, QVariant::fromValue(ConnectionStatuses::Failed)},
                           {u"chipText"_s, u"Sync error"_s},
                           {u"attentionTitle"_s, u"Linear stopped answering"_s},
                           {u"attentionPrimary"_s, false},
                           {u"pauseTitle"_s, u"Resume"_s},
                           {u"syncNowEnabled"_s, false}};
        in = base;
        // The detail has its fallback text even though no attention row is shown, so the text
        // alone does not tell whether the row is visible.
        in.lastSync.reset();
        QTest::newRow("never synced") << in << false
                                      << QVariantMap{
                                             {u"chipStatus"_s, QVariant::fromValue(ConnectionStatuses::Connected)},
                                             {u"chipText"_s, u"Syncing…"_s},
                                             {u"attention"_s, false},
                                             {u"attentionDetail"_s, u"Reconnect to pick up where it left off."_s}};
        in = base;
        // A running sync hides the last sync's age, so the chip reads "Syncing…" and not "Synced
        // 10m ago". It also blocks a second sync.
        in.syncing = true;
        QTest::newRow("syncing") << in << false
                                 << QVariantMap{{u"chipText"_s, u"Syncing…"_s},
                                                {u"syncNowEnabled"_s, false},
                                                {u"pauseTitle"_s, u"Pause"_s}};
        QTest::newRow("synced") << base << false << QVariantMap{{u"chipText"_s, u"Synced 10m ago"_s}};
    }
    void head() {
        QFETCH(rules::HeadInput, in);
        QFETCH(bool, signingIn);
        QFETCH(QVariantMap, expected);
        const rules::HeadFace head = rules::head(in, kNow, signingIn);
        // The face is read by property name through its meta-object, the way QML sees it, so a row
        // can be a plain map from names to values.
        const QMetaObject& meta = rules::HeadFace::staticMetaObject;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // indexOfProperty() gives -1 for an unknown name. The check below then fails with that
            // name, so a misspelt or renamed property cannot slip through unnoticed.
            const int index = meta.indexOfProperty(it.key().toUtf8().constData());
            QVERIFY2(index >= 0, qPrintable(it.key()));
            QCOMPARE(meta.property(index).readOnGadget(&head), it.value());
        }
    }

    void connectRowAndCounts() {
        using S = rules::ConnectRowFace::Shape;
        // The last two arguments are whether this is the first connection and whether its sign-in
        // is running. The first one keeps its shape while waiting and swaps its detail; a further
        // one changes its shape from a button to a waiting row.
        rules::ConnectRowFace face = rules::connectRow(u"Linear"_s, u"Your issues"_s, u"workspace"_s, true, false);
        QCOMPARE(int(face.shape), int(S::first));
        QCOMPARE(face.title, u"Connect Linear"_s);
        QCOMPARE(face.detail, u"Your issues"_s);
        face = rules::connectRow(u"Linear"_s, u"Your issues"_s, u"workspace"_s, true, true);
        QCOMPARE(face.detail, u"Waiting for Linear in your browser…"_s);
        // The noun is used for a further connection, as in "Add another account"; the first
        // connection uses the service's name.
        face = rules::connectRow(u"GitHub"_s, {}, u"account"_s, false, true);
        QCOMPARE(int(face.shape), int(S::waiting));
        QCOMPARE(face.title, u"Add another account"_s);
        QCOMPARE(int(rules::connectRow(u"GitHub"_s, {}, u"account"_s, false, false).shape), int(S::addButton));

        // Zero selected is tested before "all", or 0 of 0 would read as "all 0".
        QCOMPARE(rules::scopeCountText(0, 0), u"none — nothing syncs"_s);
        QCOMPARE(rules::scopeCountText(0, 4), u"none — nothing syncs"_s);
        QCOMPARE(rules::scopeCountText(4, 4), u"all 4"_s);
        QCOMPARE(rules::scopeCountText(2, 5), u"2 of 5"_s);

        // A key counts when it starts with the connection's id followed by "|". "T1|U1X|C|3"
        // merely shares the first letters, and the bare "T1|U1" has nothing after the id, so 2 of
        // the 4 remain.
        const QSet<QString> dismissed{u"T1|U1|C|1"_s, u"T1|U1|C|2"_s, u"T1|U1X|C|3"_s, u"T1|U1"_s};
        QCOMPARE(rules::hiddenCount(dismissed, u"T1|U1"_s), 2);
        QCOMPARE(rules::hiddenTitle(1, u"message"_s), u"1 hidden message"_s);
        QCOMPARE(rules::hiddenTitle(3, u"issue"_s), u"3 hidden issues"_s);
        QCOMPARE(rules::taskCount(0), u"0 tasks"_s);
        QCOMPARE(rules::taskCount(1), u"1 task"_s);
    }

    void linearCardValues() {
        LinearConnection c = linear(LinearSelection::all());
        c.viewerEmail = u"ana@acme.example"_s;
        QCOMPARE(rules::linearSubtitle(c, 1), u"ana@acme.example · 1 task"_s);
        // The way of signing in is mentioned for a personal key and left out for OAuth, as the
        // line above shows.
        c.usesOAuth = false;
        // With no email the subtitle falls back to the viewer's name.
        c.viewerEmail.clear();
        c.viewerName = u"Ana"_s;
        QCOMPARE(rules::linearSubtitle(c, 0), u"Ana · personal API key · 0 tasks"_s);
        // With no organization name the email stands in for it, in the card's name and in the
        // toast's title alike.
        c.organizationName.clear();
        c.viewerEmail = u"ana@acme.example"_s;
        QCOMPARE(rules::linearName(c), u"ana@acme.example"_s);
        QCOMPARE(rules::toastTitle(c), u"Finish setting up ana@acme.example"_s);

        const QList<LinearAPI::TeamInfo> available = teams({u"a"_s, u"b"_s, u"c"_s});
        QVERIFY(rules::allTeamsSelected(c, available));
        QCOMPARE(rules::selectedTeamIds(c, available), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        // A list that names every team counts as all, whatever its order.
        c.teamFilter = LinearSelection::only({u"c"_s, u"b"_s, u"a"_s});
        QVERIFY(rules::allTeamsSelected(c, available));
        // With no teams loaded, a list cannot be shown to cover all of them, so the answer is no.
        QVERIFY(!rules::allTeamsSelected(c, {}));
        // "z" is selected but not among the available teams, so it is left out: 1 of 3, not 2 of
        // 3.
        const auto count = rules::teamCount(linear(LinearSelection::only({u"a"_s, u"z"_s})), available);
        QCOMPARE(count->selected, 1);
        QCOMPARE(count->total, 3);
        // Until the teams are known there is no count at all, rather than a misleading 0 of 0.
        QVERIFY(!rules::teamCount(c, {}));
    }

    // Several teams' columns: one chip per name (the first met), by type, position, name;
    // only the selected teams' states.
    void visibleStates() {
        const QList<LinearAPI::StateInfo> states{
            state(u"a"_s, u"Done"_s, u"completed"_s, 0),  state(u"a"_s, u"Todo"_s, u"unstarted"_s, 1),
            state(u"a"_s, u"Doing"_s, u"started"_s, 2),   state(u"b"_s, u"Todo"_s, u"unstarted"_s, 0),
            state(u"b"_s, u"Triage"_s, u"triage"_s, 0),   state(u"b"_s, u"Backlog"_s, u"backlog"_s, 5),
            state(u"b"_s, u"Alpha"_s, u"unstarted"_s, 1), state(u"c"_s, u"Only C"_s, u"started"_s, 0),
        };
        QCOMPARE(rules::visibleStates(linear(LinearSelection::only({u"a"_s, u"b"_s})), states),
                 (QStringList{u"Backlog"_s, u"Alpha"_s, u"Todo"_s, u"Doing"_s, u"Done"_s, u"Triage"_s}));
        QCOMPARE(rules::visibleStates(linear(LinearSelection::only({})), states), QStringList());
        QCOMPARE(rules::visibleStates(linear(LinearSelection::all()), states).size(), 7);
    }

    // A team chip: from all, the others become a list; the last one off is an empty
    // list; turning on the last missing one stores all; an included one calls nothing.
    void setTeam() {
        const QList<LinearAPI::TeamInfo> available = teams({u"a"_s, u"b"_s, u"c"_s});
        // `call` tells whether there is anything to store, and `ids` what: a list, or no value for
        // all. Leaving "all" needs the available teams, since the remaining ones have to be
        // spelled out.
        rules::SelectionChange change = rules::setTeam(linear(LinearSelection::all()), available, u"b"_s, false);
        QVERIFY(change.call);
        QCOMPARE(change.ids, std::optional(QStringList{u"a"_s, u"c"_s}));
        change = rules::setTeam(linear(LinearSelection::only({u"a"_s})), available, u"a"_s, false);
        // An empty list here, not a missing value: the missing value would switch every team back
        // on.
        QCOMPARE(change.ids, std::optional(QStringList()));
        change = rules::setTeam(linear(LinearSelection::only({u"a"_s, u"b"_s})), available, u"c"_s, true);
        QVERIFY(change.call);
        // a, b and the added c cover every available team, so the list gives way to "all".
        QVERIFY(!change.ids);
        QVERIFY(!rules::setTeam(linear(LinearSelection::only({u"a"_s})), available, u"a"_s, true).call);

        LinearConnection c = linear(LinearSelection::only({u"a"_s}));
        c.teamNames = {{u"z"_s, u"Stored"_s}};
        // A name is taken from the available teams first, then from those stored with the
        // connection, and last the id itself: "a" is loaded, "z" just stored, "q" neither.
        const QVariantMap names = rules::teamNames(c, available, {u"a"_s, u"z"_s, u"q"_s});
        QCOMPARE(names.value(u"a"_s).toString(), u"Team a"_s);
        QCOMPARE(names.value(u"z"_s).toString(), u"Stored"_s);
        QCOMPARE(names.value(u"q"_s).toString(), u"q"_s);
    }

    // A column chip: names no longer visible stay in the list until it equals the visible set.
    void setState() {
        const QStringList visible{u"Todo"_s, u"Doing"_s};
        rules::SelectionChange change = rules::setState(
            linear(LinearSelection::all(), LinearSelection::only({u"Old"_s})), visible, u"Todo"_s, true);
        // "Old" is not visible but survives the change, and the new name goes behind it. Dropping
        // it would lose a choice the user cannot see on the page.
        QCOMPARE(change.ids, std::optional(QStringList{u"Old"_s, u"Todo"_s}));
        change = rules::setState(linear(LinearSelection::all(), LinearSelection::all()), visible, u"Doing"_s, false);
        // Leaving "all" writes out the visible names without the one switched off.
        QCOMPARE(change.ids, std::optional(QStringList{u"Todo"_s}));
        change = rules::setState(linear(LinearSelection::all(), LinearSelection::only({u"Todo"_s})), visible,
                                 u"Doing"_s, true);
        QVERIFY(change.call && !change.ids);
        QVERIFY(rules::allStatesOn(linear(LinearSelection::all(), LinearSelection::only({u"Doing"_s, u"Todo"_s})),
                                   visible));
        // An empty choice against an empty set of columns would pass a plain comparison of sets,
        // yet it must not read as all on.
        QVERIFY(!rules::allStatesOn(linear(LinearSelection::all(), LinearSelection::only({})), {}));
        // "Old" is selected but not visible, so 1 is counted and not 2.
        QCOMPARE(
            rules::stateCount(linear(LinearSelection::all(), LinearSelection::only({u"Todo"_s, u"Old"_s})), visible)
                ->selected,
            1);
    }

    void setupStepsAndToast() {
        // All columns are chosen here, yet they stay locked with no team, and so does the
        // completion step: a later step does not open on its own values alone.
        rules::SetupSteps s = rules::setupSteps(linear(LinearSelection::only({}), LinearSelection::all()));
        QVERIFY(!s.teamsDone && !s.columnsUnlocked && !s.completionUnlocked);
        // One team opens the columns. With none of them chosen that step is not done, which keeps
        // the completion step closed.
        s = rules::setupSteps(linear(LinearSelection::only({u"a"_s}), LinearSelection::only({})));
        QVERIFY(s.teamsDone && s.columnsUnlocked && !s.columnsDone && !s.completionUnlocked);
        s = rules::setupSteps(linear(LinearSelection::all(), LinearSelection::all()));
        QVERIFY(s.columnsDone && s.completionUnlocked);

        const QList<LinearConnection> list{linear(LinearSelection::all())};
        // The toast needs an id, a flag that is not set, and a connection with that id still in
        // the list. The three lines below take away one of these each.
        QVERIFY(rules::toastConnection(u"lin"_s, false, list));
        QVERIFY(!rules::toastConnection(u"lin"_s, true, list));
        QVERIFY(!rules::toastConnection(u"gone"_s, false, list));
        QVERIFY(!rules::toastConnection(std::nullopt, false, list));
    }

    // Each piece draws jitter, distance, size and spin in that order; 26 pieces spread
    // round the circle, the six colours in turn.
    void celebrationPieces() {
        QList<std::pair<double, double>> asked;
        // Stands in for the random source: it notes each requested range and returns the upper
        // end, which makes every piece predictable.
        const QList<rules::Piece> pieces = rules::celebrationPieces([&](double low, double high) {
            asked << std::pair(low, high);
            return high;
        });
        QCOMPARE(pieces.size(), 26);
        // Four draws for each piece; an extra or missing draw would shift the ranges of all pieces
        // after it.
        QCOMPARE(asked.size(), 26 * 4);
        QCOMPARE(asked.mid(0, 4), (QList<std::pair<double, double>>{{-8, 8}, {70, 150}, {5, 9}, {-200, 200}}));
        // The first piece sits at 0 degrees plus the jitter of 8, followed by distance 150, size
        // 9, colour 0 and spin 200.
        QCOMPARE(pieces[0], (rules::Piece{8, 150, 9, 0, 200}));
        // The pieces are 360/26 degrees apart, so number 13 sits at 180, plus the jitter.
        QCOMPARE(pieces[13].angle, 180.0 + 8);
        // The colours repeat after six: 7 and 25 both leave a remainder of 1.
        QCOMPARE(pieces[7].color, 1);
        QCOMPARE(pieces[25].color, 1);
    }

    void slackAndGitHubTexts() {
        SlackConnection s;
        s.id = u"T|U"_s;
        s.usesOAuth = true;
        // With no user name and an OAuth sign-in, the task count stands alone without a separator
        // before it.
        QCOMPARE(rules::slackSubtitle(s, 1), u"1 task"_s);
        s.userName = u"ana"_s;
        s.usesOAuth = false;
        QCOMPARE(rules::slackSubtitle(s, 3), u"ana · pasted token · 3 tasks"_s);
        QCOMPARE(rules::slackEmojiDetail(u"eyes"_s), u"React to a message with :eyes: and it lands in Tasks"_s);

        GitHubConnection g = github(true, true, false, false);
        QCOMPARE(rules::githubSubtitle(g, 1), u"@ana · 1 task"_s);
        g.email = u"ana@acme.example"_s;
        QCOMPARE(rules::githubSubtitle(g, 3), u"@ana · ana@acme.example · 3 tasks"_s);
        // The display name has no "@", unlike the subtitle, and stays the login even when an email
        // is known.
        QCOMPARE(rules::githubDisplayName(g), u"ana"_s);
    }

    void repositories() {
        QCOMPARE(rules::repoSummary({}), u"None — only what involves you"_s);
        // Up to two repositories are listed by their short names; three are already counted.
        QCOMPARE(rules::repoSummary({u"acme/api"_s, u"acme/web"_s}), u"api, web"_s);
        QCOMPARE(rules::repoSummary({u"a/b"_s, u"c/d"_s, u"e/f"_s}), u"3 repositories"_s);
        QCOMPARE(rules::shortRepoName(u"plain"_s), u"plain"_s);
        // A slash at the end is skipped, so the last part with text in it is used. In the next
        // line no such part exists, and the name comes back as it was.
        QCOMPARE(rules::shortRepoName(u"acme/web/"_s), u"web"_s);
        QCOMPARE(rules::shortRepoName(u"//"_s), u"//"_s);

        const QList<GitHubAPI::RepoInfo> available{{u"acme/web"_s, false, false}, {u"acme/api"_s, true, false}};
        const QStringList all = rules::allRepoNames({u"zed/gone"_s, u"acme/web"_s, u"Zed/Gone"_s}, available);
        // Selected repositories that the account no longer lists come first, sorted, so they can
        // still be switched off. The available ones follow in their own order, web before api.
        // "Zed/Gone" and "zed/gone" differ in case and both stay, while "acme/web" is selected and
        // available but appears once.
        QCOMPARE(all, (QStringList{u"Zed/Gone"_s, u"zed/gone"_s, u"acme/web"_s, u"acme/api"_s}));
        // A filter of blanks alone counts as no filter.
        QCOMPARE(rules::visibleRepoNames(all, u" \t "_s), all);
        // The filter is trimmed and ignores case, so both spellings match.
        QCOMPARE(rules::visibleRepoNames(all, u"  ZED/g "_s), (QStringList{u"Zed/Gone"_s, u"zed/gone"_s}));
        // The text may match in the middle of the full name, across the slash: ac"me/a"pi.
        QCOMPARE(rules::visibleRepoNames(all, u"me/a"_s), QStringList{u"acme/api"_s});
        QVERIFY(rules::visibleRepoNames(all, u"nothing"_s).isEmpty());

        // Switching on a repository that is already on gives no value, meaning there is nothing to
        // store.
        QVERIFY(!rules::toggledRepos({u"a/b"_s}, u"a/b"_s, true));
        QCOMPARE(rules::toggledRepos({u"a/b"_s}, u"c/d"_s, true), std::optional(QStringList{u"a/b"_s, u"c/d"_s}));
        // Switching off removes every copy of the name, and the empty list that remains is a real
        // result to store, not a missing value.
        QCOMPARE(rules::toggledRepos({u"a/b"_s, u"a/b"_s}, u"a/b"_s, false), std::optional(QStringList()));
        // Switching off a name that is not in the list returns the list unchanged, not an empty
        // optional as in the case of switching on.
        QCOMPARE(rules::toggledRepos({u"a/b"_s}, u"x/y"_s, false), std::optional(QStringList{u"a/b"_s}));

        // Loading comes first, whatever the second argument says. After that, the second argument
        // separates a filter without matches from an account without repositories.
        QCOMPARE(rules::repoEmptyText(true, true), u"Loading repositories…"_s);
        QCOMPARE(rules::repoEmptyText(false, false), u"No repositories came back for this account"_s);
        QCOMPARE(rules::repoEmptyText(false, true), u"Nothing matches"_s);
    }

    void firefliesKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("usable");
        // The length is measured after trimming: nine characters remain, one short of the ten
        // needed. The row of ten with a line break passes because the break is trimmed too.
        QTest::newRow("nine and spaces") << u"  123456789 \n"_s << false;
        QTest::newRow("ten") << u"1234567890"_s << true;
        QTest::newRow("ten with a trailing line break") << u"1234567890\n"_s << true;
        // Blanks inside the key are kept and counted: nine digits and one space make ten.
        QTest::newRow("inner spaces count") << u"12345 6789"_s << true;
    }
    void firefliesKey() {
        QFETCH(QString, key);
        QFETCH(bool, usable);
        QCOMPARE(rules::firefliesKeyUsable(key), usable);
    }

    void firefliesKeyPage_data() {
        QTest::addColumn<QUrl>("server");
        QTest::addColumn<QUrl>("page");
        // A server on the local machine gets its page on the same host and port, whether it is
        // given by name or by loopback address; other servers get the hosted page.
        QTest::newRow("stand-in") << QUrl(u"http://localhost:3000"_s)
                                  << QUrl(u"http://localhost:3000/_sim/fireflies/integrations"_s);
        // The server's trailing slash must not lead to a double slash in the page's path.
        QTest::newRow("stand-in by address")
            << QUrl(u"http://127.0.0.1:4100/"_s) << QUrl(u"http://127.0.0.1:4100/_sim/fireflies/integrations"_s);
        QTest::newRow("product server") << QUrl(u"https://api.example.com"_s)
                                        << QUrl(u"https://app.fireflies.ai/integrations/custom/fireflies"_s);
    }
    void firefliesKeyPage() {
        QFETCH(QUrl, server);
        QFETCH(QUrl, page);
        QCOMPARE(rules::firefliesKeyPage(server), page);
    }

    void firefliesTitles() {
        QCOMPARE(rules::firefliesTitle(std::nullopt), u"Connect Fireflies"_s);
        FirefliesConnection c;
        c.name = u"Ana Lima"_s;
        QCOMPARE(rules::firefliesTitle(c), u"Fireflies · Ana Lima"_s);
        // Once an email is known it takes the place of the name, in the title and in the row.
        c.email = u"ana@acme.example"_s;
        QCOMPARE(rules::firefliesTitle(c), u"Fireflies · ana@acme.example"_s);
        QCOMPARE(rules::firefliesRow(c, {}, kNow).name, u"ana@acme.example"_s);
        // A lapsed key changes three things in the row: the reason, the title of the reconnect
        // action, and "sync now", which is withdrawn.
        c.needsReauth = true;
        const rules::Row row = rules::firefliesRow(c, {}, kNow);
        QCOMPARE(row.state.text, std::optional(u"Needs a new API key"_s));
        QVERIFY(!row.hasSyncNow);
        QCOMPARE(row.reconnectTitle, u"New key"_s);
    }
};

QTEST_MAIN(TestIntegrationRules)
}  // namespace tst_IntegrationRules
#include "tst_IntegrationRules.moc"
