// The work-tool merges, the Fireflies owner rule, the settings signatures and
// the new-work notices, without a store.

#include "Store/Integrations/WorkMerges.h"

#include <QTest>

namespace tst_WorkMerges {
using namespace Qt::StringLiterals;
using namespace workmerge;

namespace {

// Two fixed UTC times two days apart. Tasks start out stamped with kThen and merges run at kNow,
// so a stamp tells whether the merge set it or left it alone. Being fixed, they depend on neither
// the machine's clock nor its zone.
const QDateTime kThen = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
const QDateTime kNow = QDateTime(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc());
const QString kConn = u"conn-a"_s;
// A second connection that can hold a task with the same item id, which shows that tasks are
// matched by connection and item together.
const QString kOther = u"conn-b"_s;
const QString kItem = u"item-1"_s;

// One tool's task and item for the shared table.
struct Tool {
    // Picks the branch in task() and merge(): "linear", "github", and any other name is handled as
    // Fireflies.
    QString name;
    // What completing a Linear task does at Linear.
    LinearCompleteAction onComplete = LinearCompleteAction::done;

    TaskItem task(const QString& connection, const QString& title) const {
        TaskItem t = TaskItem::created(kThen);
        t.title = title;
        if (name == u"linear"_s)
            t.source = TaskSource::linear(
                LinearRef{kItem, u"ENG-1"_s, QUrl(u"https://l/1"_s), u"t1"_s, u"Todo"_s, {}, 0, connection});
        else if (name == u"github"_s)
            t.source = TaskSource::github(GitHubRef{kItem,
                                                    1,
                                                    u"o/r"_s,
                                                    u"issue"_s,
                                                    QUrl(u"https://g/1"_s),
                                                    u"open"_s,
                                                    {u"assigned"_s},
                                                    connection});
        else t.fireflies = FirefliesRef{connection, kItem, u"call"_s, u"Call"_s, kThen, std::nullopt, std::nullopt};
        return t;
    }

    // Builds a feed of one item, or an empty feed when itemState is nullopt, and runs it through
    // the tool's merge as connection kConn. The Linear and GitHub branches turn "done" into the
    // tool's closed state and take anything else as open. The Fireflies branch only asks whether
    // there is a state, since its item has no field for one.
    MergeResult merge(const QList<TaskItem>& tasks, std::optional<QString> itemState, const QString& title,
                      const MergeContext& context) const {
        if (name == u"linear"_s) {
            QList<LinearIssue> issues;
            if (itemState) {
                LinearIssue i;
                i.id = kItem;
                i.identifier = u"ENG-1"_s;
                i.title = title;
                i.url = QUrl(u"https://l/1"_s);
                i.teamId = u"t1"_s;
                i.stateName = *itemState == u"done"_s ? u"Done"_s : u"Todo"_s;
                i.stateType = *itemState == u"done"_s ? u"completed"_s : u"unstarted"_s;
                issues << i;
            }
            LinearConnection c;
            c.id = kConn;
            c.onComplete = onComplete;
            // kConn is passed a second time as the first connection. That argument decides who
            // adopts Linear tasks without a connection, see
            // linearLegacyTaskGoesToTheFirstConnection().
            return mergeLinear(tasks, issues, c, kConn, context);
        }
        if (name == u"github"_s) {
            QList<GitHubItem> items;
            if (itemState) {
                GitHubItem i;
                i.id = kItem;
                i.number = 1;
                i.title = title;
                i.url = QUrl(u"https://g/1"_s);
                i.repo = u"o/r"_s;
                i.state = *itemState == u"done"_s ? u"closed"_s : u"open"_s;
                i.reasons = {u"assigned"_s};
                items << i;
            }
            GitHubConnection c;
            c.id = kConn;
            return mergeGitHub(tasks, items, c, context);
        }
        QList<FirefliesItem> items;
        // The list stays empty without a state. The title is the seventh member of the item, after
        // the call's id, name and date and two empty optionals.
        if (itemState) items << FirefliesItem{kItem, u"call"_s, u"Call"_s, kThen, std::nullopt, std::nullopt, title, 0};
        FirefliesConnection c;
        c.id = kConn;
        return mergeFireflies(tasks, items, c, context);
    }
};

}  // namespace

class tst_WorkMerges : public QObject {
    Q_OBJECT

private slots:
    void merges_data();
    void merges();
    void secondMergeChangesNothing_data();
    void secondMergeChangesNothing();
    void linearLegacyTaskGoesToTheFirstConnection();
    void mine_data();
    void mine();
    void notes();
    void signatures();
    void gitHubSelection();
    void linearSelection();
    void notices_data();
    void notices();
    void gitHubMentions();
};

// The rows are built per tool: ten shared cases, one more for Fireflies, five for Linear and
// GitHub, and a last three for Linear alone. That makes 11, 15 and 18 rows.
void tst_WorkMerges::merges_data() {
    // task: none, open, completed, trashed, scheduled, other (open, same item id, other connection)
    // item: none, open, done
    // expect: the task of this connection afterwards (gone, open, completed, trashed) and the number created
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("item");
    // Puts the item's key into the context's dismissed set, which keeps the merge from creating or
    // restoring a task for it.
    QTest::addColumn<bool>("dismissed");
    // Becomes itemsComplete. When it is false, an item missing from the feed is no proof that it
    // is gone, so its task must stay.
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("expect");
    QTest::addColumn<int>("created");
    // With false, merges() also demands that the task list comes back equal to the one passed in.
    QTest::addColumn<bool>("changed");

    for (const QString& tool : {u"linear"_s, u"github"_s, u"fireflies"_s}) {
        const bool fireflies = tool == u"fireflies"_s;
        // The tool goes in front of the row name because the tools share names. The lambda returns
        // a pointer because its deduced return type would drop the reference that newRow() gives,
        // and the values have to be streamed into that very row.
        const auto row = [&](const char* name) {
            return &QTest::newRow(qPrintable(tool + u": "_s + QLatin1String(name)));
        };
        *row("new") << tool << u"none"_s << u"open"_s << false << true << u"open"_s << 1 << true;
        *row("changed title") << tool << u"open"_s << u"open"_s << false << true << u"open"_s << 0 << true;
        *row("gone") << tool << u"open"_s << u"none"_s << false << true << u"gone"_s << 0 << true;
        *row("gone but scheduled") << tool << u"scheduled"_s << u"none"_s << false << true << u"open"_s << 0 << false;
        *row("gone but completed") << tool << u"completed"_s << u"none"_s << false << true << u"completed"_s << 0
                                   << false;
        *row("gone but trashed") << tool << u"trashed"_s << u"none"_s << false << true << u"trashed"_s << 0 << false;
        *row("gone while the feed is incomplete")
            << tool << u"open"_s << u"none"_s << false << false << u"open"_s << 0 << false;
        *row("dismissed") << tool << u"none"_s << u"open"_s << true << true << u"none"_s << 0 << false;
        *row("trashed and dismissed") << tool << u"trashed"_s << u"open"_s << true << true << u"trashed"_s << 0
                                      << false;
        *row("shared item id") << tool << u"other"_s << u"open"_s << false << true << u"open"_s << 1 << true;
        // A Fireflies item has no done state, so the rows about closing and reopening do not
        // apply. A trashed task also stays in the trash while its item is still in the feed, where
        // Linear and GitHub restore it.
        if (fireflies) {
            *row("trashed stays trashed")
                << tool << u"trashed"_s << u"open"_s << false << true << u"trashed"_s << 0 << false;
            continue;
        }
        *row("trashed comes back") << tool << u"trashed"_s << u"open"_s << false << true << u"open"_s << 0 << true;
        *row("closed") << tool << u"open"_s << u"done"_s << false << true << u"completed"_s << 0 << true;
        *row("reopened") << tool << u"completed"_s << u"open"_s << false << true << u"open"_s << 0 << true;
        *row("done, no task") << tool << u"none"_s << u"done"_s << false << true << u"none"_s << 0 << false;
        *row("done stays trashed") << tool << u"trashed"_s << u"done"_s << false << true << u"trashed"_s << 0 << false;
        // The rows below depend on the state name kept in the Linear link. If the feed still shows
        // that state, the difference was made here and the task wins; with
        // LinearCompleteAction::nothing the issue's state wins instead.
        if (tool != u"linear"_s) continue;
        // Changed here and sent to Linear, while the feed still holds the state the task last saw.
        *row("completed here, the issue not moved yet")
            << tool << u"completed here"_s << u"open"_s << false << true << u"completed"_s << 0 << false;
        *row("reopened here, the issue not moved yet")
            << tool << u"reopened here"_s << u"done"_s << false << true << u"open"_s << 0 << false;
        // Completing here leaves the issue alone: its open state wins at once.
        *row("completed here, Linear left alone")
            << tool << u"completed only here"_s << u"open"_s << false << true << u"open"_s << 0 << true;
    }
}

// Runs one row: build the tasks, merge, check the result as a whole, then check the one task that
// belongs to kConn.
void tst_WorkMerges::merges() {
    QFETCH(QString, tool);
    QFETCH(QString, task);
    QFETCH(QString, item);
    QFETCH(bool, dismissed);
    QFETCH(bool, complete);
    QFETCH(QString, expect);
    QFETCH(int, created);
    QFETCH(bool, changed);

    const Tool t{tool, task == u"completed only here"_s ? LinearCompleteAction::nothing : LinearCompleteAction::done};
    QList<TaskItem> tasks;
    // A task with no link to any tool. It goes in first and has to come out first and equal,
    // whatever the merge does with the others.
    TaskItem unrelated = TaskItem::created(kThen);
    unrelated.title = u"Mine"_s;
    tasks << unrelated;
    if (task != u"none"_s) {
        TaskItem own = t.task(task == u"other"_s ? kOther : kConn, u"Old title"_s);
        // The trailing space in the prefix catches "completed here" and "completed only here",
        // while the plain value is compared on its own.
        if (task == u"completed"_s || task.startsWith(u"completed "_s)) {
            own.isCompleted = true;
            own.completedAt = kThen;
        }
        // The state a Linear task last saw of its issue: Done when it was completed there.
        if (const LinearRef* ref = own.source.linearRef();
            ref && (task == u"completed"_s || task == u"reopened here"_s)) {
            LinearRef seen = *ref;
            seen.stateName = u"Done"_s;
            own.source = TaskSource::linear(seen);
        }
        if (task == u"trashed"_s) own.deletedAt = kThen;
        // A scheduled start is what keeps an open task when its item leaves the feed; compare the
        // rows "gone" and "gone but scheduled".
        if (task == u"scheduled"_s) own.scheduledStart = kThen;
        tasks << own;
    }
    MergeContext context;
    context.now = kNow;
    context.defaultDuration = 45;
    context.itemsComplete = complete;
    // The key is connection id, a bar and item id, here "conn-a|item-1". A dismissal therefore
    // counts for one connection.
    if (dismissed) context.dismissed.insert(kConn + u"|"_s + kItem);

    // An empty optional stands for a feed without the item, which is not the same as an item that
    // is done.
    const std::optional<QString> itemState = item == u"none"_s ? std::nullopt : std::optional(item);
    // Rows with an "open" task get "Old title 2" against the task's "Old title". The others get
    // the same title, so `changed` there reflects the state or the creation and not a new title.
    const MergeResult result =
        t.merge(tasks, itemState, u"Old title"_s + (task == u"open"_s ? u" 2"_s : u""_s), context);

    QCOMPARE(result.created.size(), created);
    QCOMPARE(result.changed, changed);
    QCOMPARE(result.tasks.first(), unrelated);
    // The other connection's task keeps its place and content although the item id is the same.
    // The new task comes on top of it.
    if (task == u"other"_s) QCOMPARE(result.tasks.at(1), tasks.at(1));

    QList<TaskItem> own;
    for (const TaskItem& x : result.tasks) {
        // Checks all three kinds of link, because the row's tool decides which one is set.
        const bool ours = (x.source.linearRef() && x.source.linearRef()->connectionID == kConn) ||
                          (x.source.githubRef() && x.source.githubRef()->connectionID == kConn) ||
                          (x.fireflies && x.fireflies->connectionID == kConn);
        if (ours) own << x;
    }
    // "none" never had a task and "gone" lost it; both must end without one. The checks further
    // down need a task to look at, so these rows stop here.
    if (expect == u"none"_s || expect == u"gone"_s) {
        QVERIFY(own.isEmpty());
        return;
    }
    // Exactly one, so an update or a restore must not leave a second task for the same item.
    QCOMPARE(own.size(), 1);
    const TaskItem& got = own.first();
    // Compared in both directions: a restored task must have lost its deletion time, and a trashed
    // one must have kept it.
    QCOMPARE(got.deletedAt.has_value(), expect == u"trashed"_s);
    QCOMPARE(got.isCompleted, expect == u"completed"_s);
    // A task that the merge completes is stamped with the merge's time. Tasks that were completed
    // before keep kThen, which the comparison of the whole list covers.
    if (expect == u"completed"_s && !task.startsWith(u"completed"_s)) QCOMPARE(got.completedAt, kNow);
    // Reopening has to clear the completion time too, not just the flag.
    if (expect == u"open"_s) QVERIFY(!got.completedAt);
    // The entry in `created` is equal to the task in the list. Its duration comes from the
    // context's default and its creation time from context.now.
    if (created) {
        QCOMPARE(result.created.first(), got);
        QCOMPARE(got.durationMinutes, 45);
        QCOMPARE(got.createdAt, kNow);
    }
    if (changed && !created) QCOMPARE(got.updatedAt, kNow);
    if (!changed) QCOMPARE(result.tasks, tasks);
}

void tst_WorkMerges::secondMergeChangesNothing_data() {
    QTest::addColumn<QString>("tool");
    QTest::newRow("linear") << u"linear"_s;
    QTest::newRow("github") << u"github"_s;
    QTest::newRow("fireflies") << u"fireflies"_s;
}

// Feeds the result of one merge into the next with the same item. Were the second merge to report
// a change, every repeat with an unchanged feed would count as one.
void tst_WorkMerges::secondMergeChangesNothing() {
    QFETCH(QString, tool);
    const Tool t{tool};
    MergeContext context;
    context.now = kNow;
    const MergeResult first = t.merge({}, u"open"_s, u"Write it"_s, context);
    QCOMPARE(first.created.size(), 1);
    // A later time makes any needless new stamp visible in the comparison of the lists.
    context.now = kNow.addSecs(60);
    const MergeResult second = t.merge(first.tasks, u"open"_s, u"Write it"_s, context);
    QVERIFY(!second.changed);
    QVERIFY(second.created.isEmpty());
    QCOMPARE(second.tasks, first.tasks);
}

// Covers a Linear task whose link names no connection. It belongs to the connection passed as the
// first one, and to nobody else.
void tst_WorkMerges::linearLegacyTaskGoesToTheFirstConnection() {
    TaskItem legacy = Tool{u"linear"_s}.task(kConn, u"Old"_s);
    LinearRef ref = *legacy.source.linearRef();
    ref.connectionID.reset();
    legacy.source = TaskSource::linear(ref);
    // Just id and title are set. The titles differ and the identifier is empty, so the id is what
    // ties the issue to the task.
    LinearIssue issue;
    issue.id = kItem;
    issue.title = u"New"_s;
    LinearConnection c;
    c.id = kConn;
    MergeContext context;
    context.now = kNow;

    // Adopted by the first connection…
    MergeResult adopted = mergeLinear({legacy}, {issue}, c, kConn, context);
    // Still one task: the old one was taken over and given the connection id, with no new one
    // created next to it.
    QCOMPARE(adopted.tasks.size(), 1);
    QCOMPARE(adopted.tasks.first().source.linearRef()->connectionID, kConn);
    // …never touched by another one, nor without connections.
    QCOMPARE(mergeLinear({legacy}, {}, c, kOther, context).tasks, QList<TaskItem>{legacy});
    // The feed is empty, so a task that the connection took for its own could be dropped. With no
    // first connection the task has no owner and comes back as it was.
    QCOMPARE(mergeLinear({legacy}, {}, c, std::nullopt, context).tasks, QList<TaskItem>{legacy});
    // One issue came in and one task was updated; taking over a task counts as an update, not as
    // new.
    QCOMPARE(adopted.logLine,
             u"Linear merge : 1 in → 0 new, 1 updated, 0 restored, 0 already done, 0 dismissed earlier"_s);
}

void tst_WorkMerges::mine_data() {
    QTest::addColumn<QStringList>("names");
    // "call:owner" per item; an empty owner is written "call:".
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("kept");

    // A full name, an e-mail address and a blank entry. The blank one must match nothing, least of
    // all an item without an owner.
    const QStringList names{u"Ada Lovelace"_s, u"ada@example.com"_s, u"  "_s};
    QTest::newRow("full name, any case and spaces") << names << QStringList{u"c1: ADA lovelace  "_s, u"c1:Ada"_s}
                                                    << QStringList{u"c1: ADA lovelace  "_s, u"c1:Ada"_s};
    // The first word fits but the second does not. "Ada" alone is accepted, while a different full
    // name means a different person.
    QTest::newRow("another second word") << names << QStringList{u"c1:Ada Byron"_s} << QStringList{};
    // An owner written as an e-mail address is not matched, even though the same address is among
    // the names.
    QTest::newRow("e-mail owner") << names << QStringList{u"c1:ada@example.com"_s} << QStringList{};
    QTest::newRow("someone else") << names << QStringList{u"c1:Grace"_s} << QStringList{};
    QTest::newRow("unowned in a call without owners")
        << names << QStringList{u"c1:"_s, u"c2:Grace"_s} << QStringList{u"c1:"_s};
    // Grace owns an item in c1, so the call does name owners and its unowned item is not taken as
    // mine. In the row above, Grace's item is in c2 and the unowned one in c1 is kept.
    QTest::newRow("unowned in a call with owners") << names << QStringList{u"c1:"_s, u"c1:Grace"_s} << QStringList{};
    QTest::newRow("an e-mail as the only name")
        << QStringList{u"ada@example.com"_s} << QStringList{u"c1:ada"_s, u"c2:"_s} << QStringList{u"c2:"_s};
}

void tst_WorkMerges::mine() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, items);
    QFETCH(QStringList, kept);
    QList<FirefliesItem> list;
    for (const QString& desc : items) {
        FirefliesItem i;
        // The whole description serves as the item id, so the result can be compared directly with
        // the `kept` column.
        i.itemId = desc;
        i.transcriptId = desc.section(u':', 0, 0);
        // Everything after the first colon, spaces included: "c1: ADA lovelace  " gives the call
        // "c1" and the owner " ADA lovelace  ". Trimming is left to the function under test.
        const QString owner = desc.section(u':', 1);
        // "c1:" leaves the owner unset rather than set to an empty string.
        if (!owner.isEmpty()) i.owner = owner;
        list << i;
    }
    QStringList got;
    // The qualifier is needed because the test method of the same name hides the function here.
    for (const FirefliesItem& i : workmerge::mine(list, names)) got << i.itemId;
    QCOMPARE(got, kept);
}

void tst_WorkMerges::notes() {
    // Local time at noon, so the calendar day is March 4 in the machine's own zone.
    FirefliesItem item{u"i"_s,       u"c"_s,       u"Weekly sync"_s,   QDateTime(QDate(2026, 3, 4), QTime(12, 0)),
                       std::nullopt, std::nullopt, u"Send the deck"_s, 0};
    // Formatted with the default locale, so the expected day and month names follow the machine's
    // language.
    const QString day = QLocale().toString(QDate(2026, 3, 4), u"ddd MMM d"_s);
    QCOMPARE(firefliesNotes(item), u"From Weekly sync, "_s + day);
    item.owner = u"Ada"_s;
    item.transcriptUrl = QUrl(u"https://ff.example/t/c"_s);
    // The owner joins the first line and the link gets a line of its own. Without them, as above,
    // neither the separator nor a line break is left over.
    QCOMPARE(firefliesNotes(item), u"From Weekly sync, "_s + day + u" · for Ada\nhttps://ff.example/t/c"_s);
}

void tst_WorkMerges::signatures() {
    // An unset filter is written as "*", an empty list as nothing. The two must differ, because
    // one lets everything through and the other selects nothing. Names are sorted, so b,a and a,b
    // give the same signature.
    QCOMPARE(linearSettingsSignature(true, std::nullopt, std::nullopt), u"true|*|*"_s);
    QCOMPARE(linearSettingsSignature(false, QStringList{}, QStringList{u"b"_s, u"a"_s}), u"false||a,b"_s);
    GitHubConnection c;
    c.subscribedRepos = {u"z/z"_s, u"a/a"_s};
    QCOMPARE(gitHubSettingsSignature(c), u"true|true|false|false|a/a,z/z"_s);
    c.subscribedRepos.clear();
    // An empty repository list leaves the last field empty; there is no "*" here. The four flags
    // are those of a default connection.
    QCOMPARE(gitHubSettingsSignature(c), u"true|true|false|false|"_s);
    // The connection id ends the key, so connections do not overwrite each other's entry.
    QCOMPARE(linearSettingsKey(u"x"_s), u"linear.sentSettings.x"_s);
    QCOMPARE(gitHubSettingsKey(u"x"_s), u"github.sentSettings.x"_s);
}

void tst_WorkMerges::gitHubSelection() {
    GitHubConnection c;  // assigned and review requests wanted
    c.subscribedRepos = {u"o/sub"_s};
    // Sets just the fields that the selection rows vary: id, repository, state and reasons.
    const auto item = [](QString id, QString repo, QString state, QStringList reasons) {
        GitHubItem i;
        i.id = id;
        i.repo = repo;
        i.state = state;
        i.reasons = reasons;
        return i;
    };
    const QList<GitHubItem> items{
        item(u"1"_s, u"o/x"_s, u"open"_s, {u"authored"_s}), item(u"2"_s, u"o/x"_s, u"closed"_s, {u"authored"_s}),
        item(u"3"_s, u"o/sub"_s, u"open"_s, {u"subscribed"_s}), item(u"4"_s, u"o/x"_s, u"open"_s, {u"subscribed"_s}),
        item(u"5"_s, u"o/x"_s, u"open"_s, {u"authored"_s, u"review_requested"_s})};
    QStringList ids;
    for (const GitHubItem& i : wantedGitHubItems(items, c)) ids << i.id;
    // 1 is open and merely authored, which is not wanted. 2 has the same reason but is closed, and
    // closed items pass. 3 is in a subscribed repository and 4 is not. 5 passes because one wanted
    // reason is enough.
    QCOMPARE(ids, (QStringList{u"2"_s, u"3"_s, u"5"_s}));
}

void tst_WorkMerges::linearSelection() {
    const auto issue = [](QString id, QString team, QString state, QString type) {
        LinearIssue i;
        i.id = id;
        i.teamId = team;
        i.stateName = state;
        i.stateType = type;
        return i;
    };
    const QList<LinearIssue> issues{
        issue(u"1"_s, u"t1"_s, u"Todo"_s, u"unstarted"_s), issue(u"2"_s, u"t1"_s, u"Backlog"_s, u"backlog"_s),
        issue(u"3"_s, u"t1"_s, u"Done"_s, u"completed"_s), issue(u"4"_s, u"t2"_s, u"Todo"_s, u"unstarted"_s)};
    LinearConnection c;
    c.teamFilter = LinearSelection::only({u"t1"_s});
    c.stateFilter = LinearSelection::only({u"Todo"_s});
    QStringList ids;
    for (const LinearIssue& i : selectedLinearIssues(issues, c)) ids << i.id;
    // 2 fails the state filter and 4 the team filter. 3 passes although Done is not a selected
    // state, because its type is completed; a merge needs to see it to complete the task.
    QCOMPARE(ids, (QStringList{u"1"_s, u"3"_s}));
}

// The limit lies between 12 and 13: up to twelve tasks get a notice each, from thirteen on a
// single notice gives the number. Its wording depends on the source and its body is the account
// name alone.
void tst_WorkMerges::notices_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("firstBody");

    QTest::newRow("one Slack task") << int(NotifierSource::slack) << 1 << QStringList{u"T0"_s} << u"task 0 · Acme"_s;
    QTest::newRow("twelve stay single") << int(NotifierSource::linear) << 12
                                        << QStringList{u"T0"_s, u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s,  u"T5"_s,
                                                       u"T6"_s, u"T7"_s, u"T8"_s, u"T9"_s, u"T10"_s, u"T11"_s}
                                        << u"task 0 · Acme"_s;
    QTest::newRow("13 Linear") << int(NotifierSource::linear) << 13 << QStringList{u"13 new Linear issues"_s}
                               << u"Acme"_s;
    QTest::newRow("14 Fireflies") << int(NotifierSource::fireflies) << 14 << QStringList{u"14 new action items"_s}
                                  << u"Acme"_s;
    QTest::newRow("15 GitHub") << int(NotifierSource::github) << 15 << QStringList{u"15 new GitHub items"_s}
                               << u"Acme"_s;
    QTest::newRow("20 Slack") << int(NotifierSource::slack) << 20 << QStringList{u"20 new Slack messages"_s}
                              << u"Acme"_s;
    QTest::newRow("none") << int(NotifierSource::slack) << 0 << QStringList{} << QString();
}

void tst_WorkMerges::notices() {
    QFETCH(int, source);
    QFETCH(int, count);
    QFETCH(QStringList, titles);
    QFETCH(QString, firstBody);
    QList<TaskItem> tasks;
    for (int i = 0; i < count; ++i) {
        TaskItem t = TaskItem::created(kThen);
        t.title = u"task %1"_s.arg(i);
        tasks << t;
    }
    // Names a task by its position in the list, so the expected T0, T1 and so on also prove the
    // order. It differs from the task's own title, which shows up in the body.
    const auto title = [&](const TaskItem& t) { return u"T"_s + QString::number(tasks.indexOf(t)); };
    const QList<Notice> got = newTaskNotices(tasks, NotifierSource(source), u"Acme"_s, kNow, title);
    QStringList gotTitles;
    for (const Notice& n : got) {
        gotTitles << n.title;
        QCOMPARE(n.kind, Notice::Kind::newTask);
        QCOMPARE(n.date, kNow);
        QCOMPARE(n.source, json::rawValue(NotifierSource(source)));
        // isMention is an optional, so this asks for it to be unset, not for false.
        QVERIFY(!n.isMention);
    }
    QCOMPARE(gotTitles, titles);
    if (count) {
        QCOMPARE(got.first().body, firstBody);
        // Holds for the combined notice too: with 13 tasks it points to the first of them.
        QCOMPARE(got.first().taskID, tasks.first().id);
    }
}

void tst_WorkMerges::gitHubMentions() {
    const auto task = [](QStringList reasons) {
        TaskItem t = TaskItem::created(kThen);
        t.source = TaskSource::github(GitHubRef{u"i"_s, 1, u"o/r"_s, u"pull"_s, QUrl(), u"open"_s, reasons, kConn});
        return t;
    };
    const auto title = [](const TaskItem&) { return u"t"_s; };
    const QList<Notice> single =
        newTaskNotices({task({u"review_requested"_s, u"team_mention"_s}), task({u"review_requested"_s})},
                       NotifierSource::github, u"me"_s, kNow, title);
    // A team mention counts as a mention, even when it is not the first reason. Without one the
    // value stays unset instead of becoming false.
    QCOMPARE(single.at(0).isMention, std::optional(true));
    QCOMPARE(single.at(1).isMention, std::nullopt);
    // Thirteen tasks are one over the limit, so they share one notice, and that carries no mention
    // although each task has one.
    QList<TaskItem> many(13, task({u"mention"_s}));
    QCOMPARE(newTaskNotices(many, NotifierSource::github, u"me"_s, kNow, title).first().isMention, std::nullopt);
}

QTEST_GUILESS_MAIN(tst_WorkMerges)
}  // namespace tst_WorkMerges
#include "tst_WorkMerges.moc"
