// The Slack merge over a plain task list and a table of names: live, dismissed,
// trashed and new messages, a complete listing against a partial one, notes the
// user wrote, a list that changes while names are looked up; the title rule and
// which reactions mark a message.

#include "AsyncTest.h"

#include "Store/Integrations/SlackMerge.h"

#include <QTest>

#include <functional>

namespace tst_SlackMerge {
using namespace Qt::StringLiterals;
using namespace slackmerge;

namespace {

// Tasks that exist before a merge are created at kThen, while the host's clock reads kNow. The two
// differ so that updatedAt tells whether the merge changed a task: kThen means untouched, kNow
// means written.
const QDateTime kThen = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
const QDateTime kNow = QDateTime(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc());
const QString kConn = u"T1|U1"_s;
// Same team, different user. A key has the form connection|channel|timestamp, so for one message
// the two connections' keys differ only in the user part.
const QString kOther = u"T1|U2"_s;
const QString kTs = u"1700000000.000100"_s;
const QString kKey = kConn + u"|C1|"_s + kTs;

// An in-memory Host. The tests fill the public fields before a merge and read them afterwards, and
// a TableNames callback may change them while the merge is waiting for a name.
class ListHost final : public Host {
public:
    QList<TaskItem> list;
    QSet<QString> dismissedKeys;
    bool wanted = true;
    // Counts calls to setTasks only. A change to the dismissed keys is not counted.
    int writes = 0;

    QList<TaskItem> tasks() const override { return list; }
    void setTasks(const QList<TaskItem>& tasks) override {
        list = tasks;
        ++writes;
    }
    QSet<QString> dismissed() const override { return dismissedKeys; }
    void setDismissed(const QSet<QString>& keys) override { dismissedKeys = keys; }
    QDateTime now() const override { return kNow; }
    qint64 defaultDuration() const override { return 45; }
    bool stillWanted() const override { return wanted; }
};

// Knows one channel, C1, and one user, UMAYA; other ids give an empty name. Each call that has to
// look something up goes through step(), which counts it and gives the test its chance to
// interfere.
class TableNames final : public NameSource {
public:
    int lookups = 0;
    // Runs during the first lookup, as if the user acted while Slack answered.
    std::function<void()> meanwhile;

    QCoro::Task<QString> channel(QString channelId) override {
        step();
        co_return channelId == u"C1"_s ? u"#eng"_s : QString();
    }
    QCoro::Task<QString> user(QString userId) override {
        step();
        co_return userId == u"UMAYA"_s ? u"Maya"_s : QString();
    }
    QCoro::Task<std::optional<QUrl>> link(QString channelId, QString ts, std::optional<QUrl> own) override {
        // A message that brings its own link costs no lookup. Otherwise the link is built from the
        // timestamp without its dot: 1700000000.000100 in C1 becomes
        // .../archives/C1/p1700000000000100.
        if (own) co_return own;
        step();
        co_return QUrl(u"https://acme.slack.example/archives/"_s + channelId + u"/p"_s + QString(ts).remove(u'.'));
    }

private:
    void step() {
        ++lookups;
        // The callback is taken out of the member before it is called, so it runs once per test
        // however many lookups follow. It also runs before the lookup returns, so the merge
        // resumes with a list that has already changed.
        if (meanwhile) std::exchange(meanwhile, {})();
    }
};

SlackAPI::SavedMessage message(const QString& text, const QString& ts = kTs) {
    SlackAPI::SavedMessage m;
    m.channelId = u"C1"_s;
    m.ts = ts;
    m.text = text;
    m.authorId = u"UMAYA"_s;
    m.emoji = {u"bookmark"_s};
    return m;
}

// The argument written is the text the merge recorded when it last wrote the notes. Notes equal to
// it still belong to the merge, different notes were typed by the user, and nullopt means there is
// no record to compare with.
TaskItem slackTask(const QString& connection, const QString& notes, std::optional<QString> written,
                   const QString& ts = kTs) {
    TaskItem t = TaskItem::created(kThen);
    t.title = u"Earlier title"_s;
    t.notes = notes;
    SlackRef ref;
    ref.connectionID = connection;
    ref.channelId = u"C1"_s;
    ref.messageTs = ts;
    ref.messageText = std::move(written);
    t.source = TaskSource::slack(ref);
    return t;
}

// Keeps the list's order. taskKey gives nothing for a task that is not of this connection, so its
// result serves as the filter.
QList<TaskItem> ofConnection(const QList<TaskItem>& tasks, const QString& connection) {
    QList<TaskItem> out;
    for (const TaskItem& t : tasks)
        if (taskKey(t, connection)) out << t;
    return out;
}

}  // namespace

class tst_SlackMerge : public QObject {
    Q_OBJECT

private slots:
    // One message of the connection against the task the list holds for it.
    void oneMessage_data() {
        // The first four columns are input: the state of the list, whether the message is in the
        // listing, its text, and whether the listing is complete. The others are expected results,
        // which QTEST reads by name in oneMessage().
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("trashed");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("created");
        QTest::addColumn<bool>("stillDismissed");
        QTest::addColumn<int>("lookups");

        // start: none, live (notes the merge wrote), typed (the user's own notes),
        // legacy (no record of what was written), dismissed, trashed, completed, scheduled.
        QTest::newRow("new message") << "none" << true << "Fix *the* deploy" << true << 1 << false << "Fix *the* deploy"
                                     << 1 << false << 3;
        QTest::newRow("live, same text") << "live" << true << "old" << true << 1 << false << "old" << 0 << false << 0;
        // Notes "old" equal the recorded text "old", so they are still the merge's own and follow
        // the message to "new". No names are looked up for a task that exists.
        QTest::newRow("live, edited message")
            << "live" << true << "new" << true << 1 << false << "new" << 0 << false << 0;
        // An empty message text does not wipe the notes written earlier.
        QTest::newRow("live, empty text") << "live" << true << "" << true << 1 << false << "old" << 0 << false << 0;
        // Here the notes are "mine" and the recorded text is "old". The difference marks them as
        // the user's, so the new text does not replace them.
        QTest::newRow("user's notes kept")
            << "typed" << true << "new" << true << 1 << false << "mine" << 0 << false << 0;
        // The notes are "old" but nothing was recorded, so the merge cannot tell who wrote them
        // and leaves them alone.
        QTest::newRow("older task keeps notes")
            << "legacy" << true << "new" << true << 1 << false << "old" << 0 << false << 0;
        QTest::newRow("dismissed, full") << "dismissed" << true << "new" << true << 0 << false << "" << 0 << true << 0;
        QTest::newRow("dismissed, light")
            << "dismissed" << true << "new" << false << 0 << false << "" << 0 << true << 0;
        // A message that is still marked brings its trashed task back: the same task with its id,
        // no longer deleted and with fresh notes. It is therefore not reported as created.
        QTest::newRow("trashed comes back")
            << "trashed" << true << "new" << true << 1 << false << "new" << 0 << false << 0;
        // Only a complete listing proves that a message is no longer marked. The open task then
        // leaves the list altogether instead of going to the trash.
        QTest::newRow("unmarked open, full") << "live" << false << "" << true << 0 << false << "" << 0 << false << 0;
        // A partial listing says nothing about the messages it lacks, so the task stays.
        QTest::newRow("unmarked open, light")
            << "live" << false << "" << false << 1 << false << "old" << 0 << false << 0;
        // Completed and scheduled tasks hold something the user did with them, and they stay even
        // when a complete listing lacks their message.
        QTest::newRow("unmarked completed, full")
            << "completed" << false << "" << true << 1 << false << "old" << 0 << false << 0;
        QTest::newRow("unmarked scheduled, full")
            << "scheduled" << false << "" << true << 1 << false << "old" << 0 << false << 0;
        QTest::newRow("unmarked trashed, full")
            << "trashed" << false << "" << true << 1 << true << "old" << 0 << false << 0;
        // Once a complete listing shows the mark is gone, the dismissal is dropped as well. If the
        // message is marked again later, it counts as new and gets a task.
        QTest::newRow("unmarked dismissed, full forgets")
            << "dismissed" << false << "" << true << 0 << false << "" << 0 << false << 0;
        QTest::newRow("unmarked dismissed, light keeps")
            << "dismissed" << false << "" << false << 0 << false << "" << 0 << true << 0;
    }
    void oneMessage() {
        QFETCH(QString, start);
        QFETCH(bool, marked);
        QFETCH(QString, text);
        QFETCH(bool, complete);

        ListHost host;
        // Another connection's task and dismissal are never touched.
        const TaskItem other = slackTask(kOther, u"theirs"_s, u"theirs"_s);
        // This task and its dismissal name the same channel and timestamp as the message under
        // test. Only the connection part of the key separates them, so a comparison by message
        // alone would show up here.
        host.list << other;
        host.dismissedKeys << kOther + u"|C1|"_s + kTs;
        // Stays null for "none" and "dismissed". It is compared only for rows that put a task in
        // the list beforehand.
        QUuid id;
        if (start != u"none"_s && start != u"dismissed"_s) {
            TaskItem t = slackTask(kConn, start == u"typed"_s ? u"mine"_s : u"old"_s,
                                   start == u"legacy"_s ? std::nullopt : std::optional(u"old"_s));
            if (start == u"trashed"_s) t.deletedAt = kThen;
            if (start == u"completed"_s) t.isCompleted = true;
            if (start == u"scheduled"_s) t.scheduledStart = kNow.addDays(1);
            id = t.id;
            host.list << t;
        }
        if (start == u"dismissed"_s) host.dismissedKeys << kKey;

        TableNames names;
        QList<SlackAPI::SavedMessage> messages;
        if (marked) messages << message(text);
        const QList<TaskItem> created = asynctest::run(merge(host, names, messages, kConn, complete));

        const QList<TaskItem> mine = ofConnection(host.list, kConn);
        // QTEST needs the value's type to match the column's exactly, hence the casts from the
        // container's size type to int.
        QTEST(int(mine.size()), "tasks");
        QTEST(int(created.size()), "created");
        QTEST(host.dismissedKeys.contains(kKey), "stillDismissed");
        QTEST(names.lookups, "lookups");
        QCOMPARE(ofConnection(host.list, kOther), QList<TaskItem>{other});
        QVERIFY(host.dismissedKeys.contains(kOther + u"|C1|"_s + kTs));
        // Rows that expect no task end here, so their "trashed" and "notes" columns are
        // placeholders that are not compared.
        if (mine.isEmpty()) return;
        QTEST(mine[0].deletedAt.has_value(), "trashed");
        QTEST(mine[0].notes, "notes");
        if (start == u"none"_s) {
            QCOMPARE(created[0], mine[0]);
            // The title is cleaned of the stars, while the notes keep the raw text "Fix *the*
            // deploy", as the row's notes column says.
            QCOMPARE(mine[0].title, u"Fix the deploy"_s);
            QCOMPARE(mine[0].durationMinutes, 45);
            QCOMPARE(mine[0].createdAt, kNow);
            const SlackRef& ref = *mine[0].source.slackRef();
            QCOMPARE(ref.channelName, u"#eng"_s);
            QCOMPARE(ref.authorName, u"Maya"_s);
            QCOMPARE(ref.permalink, QUrl(u"https://acme.slack.example/archives/C1/p1700000000000100"_s));
        } else {
            QCOMPARE(mine[0].id, id);
            QCOMPARE(mine[0].title, u"Earlier title"_s);
            // Starts from the notes the task had before the merge. "old" turned into "new" is a
            // change, "mine" left as "mine" is not. A restored task counts as changed through its
            // deletion date, whatever its notes say.
            const bool changed =
                mine[0].notes != (start == u"typed"_s ? u"mine"_s : u"old"_s) || (start == u"trashed"_s && marked);
            QCOMPARE(mine[0].updatedAt, changed ? kNow : kThen);
        }
    }

    // While the names came, the task was made by another pass, or trashed and
    // dismissed by the user: the merge makes no second task.
    void listChangesWhileWaiting_data() {
        // Expected totals: "made" leaves the earlier task and the one added elsewhere, 2;
        // "dismissed" leaves only the earlier one, 1; "removed" empties the list, and the new task
        // is then the only one, 1.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<QString>("notes");
        QTest::newRow("made elsewhere") << "made" << 2 << "text";
        QTest::newRow("dismissed meanwhile") << "dismissed" << 1 << "";
        QTest::newRow("earlier task removed meanwhile") << "removed" << 1 << "text";
    }
    void listChangesWhileWaiting() {
        QFETCH(QString, meanwhile);
        ListHost host;
        // A task of an earlier message sits before the new one's place.
        host.list << slackTask(kConn, u"first"_s, u"first"_s, u"1600000000.000100"_s);
        TableNames names;
        names.meanwhile = [&] {
            if (meanwhile == u"made"_s) host.list << slackTask(kConn, u"text"_s, u"text"_s);
            if (meanwhile == u"dismissed"_s) host.dismissedKeys << kKey;
            // Leaves the list shorter than it was before the wait. A position remembered from then
            // would no longer be valid when the merge goes on.
            if (meanwhile == u"removed"_s) host.list.clear();
        };
        const QList<SlackAPI::SavedMessage> messages{message(u"first"_s, u"1600000000.000100"_s), message(u"text"_s)};
        asynctest::run(merge(host, names, messages, kConn, false));
        int withKey = 0;
        for (const TaskItem& t : host.list)
            if (taskKey(t, kConn) == kKey) {
                ++withKey;
                // Reached only when a task with the key exists, so the empty notes of the
                // "dismissed" row are not compared.
                QTEST(t.notes, "notes");
            }
        QCOMPARE(withKey, meanwhile == u"dismissed"_s ? 0 : 1);
        QTEST(int(host.list.size()), "tasks");
    }

    // A connection removed (or a user signed out) while the names came: nothing
    // more is made, and the complete step does not run.
    void stopsWhenNoLongerWanted() {
        ListHost host;
        // This open task's message is not in the listing below. A complete merge would remove it,
        // as "unmarked open, full" shows, so its survival proves that the complete step did not
        // run.
        host.list << slackTask(kConn, u"old"_s, u"old"_s, u"1500000000.000100"_s);
        TableNames names;
        names.meanwhile = [&] { host.wanted = false; };
        const QList<TaskItem> created = asynctest::run(merge(host, names, {message(u"new"_s)}, kConn, true));
        QVERIFY(created.isEmpty());
        QCOMPARE(host.list.size(), 1);
    }

    // Each change is its own write; a pass over unchanged messages writes nothing.
    void unchangedMessagesWriteNothing() {
        ListHost host;
        TableNames names;
        QList<SlackAPI::SavedMessage> messages;
        // Five timestamps that differ in one digit give five separate keys, and so five tasks.
        for (int i = 0; i < 5; ++i) messages << message(u"m%1"_s.arg(i), u"17000000%1.000100"_s.arg(i));
        asynctest::run(merge(host, names, messages, kConn, true));
        QCOMPARE(host.writes, 5);
        host.writes = 0;
        names.lookups = 0;
        // The second pass is complete too. It finds every task by its key, with matching notes and
        // no message missing, so it neither writes nor looks up a name.
        asynctest::run(merge(host, names, messages, kConn, true));
        QCOMPARE(host.writes, 0);
        QCOMPARE(names.lookups, 0);
        QCOMPARE(host.list.size(), 5);
    }

    void titles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Ninety characters is the longest title that stays whole; the rows below test both sides
        // of that limit.
        const QString ninety = QString(90, u'a');
        QTest::newRow("plain") << "Ship it"
                               << "Ship it";
        QTest::newRow("blank first line") << "  \t\nSecond line\nthird"
                                          << "Second line";
        QTest::newRow("only white space") << " \n\t\r\n "
                                          << "Slack message";
        QTest::newRow("empty") << ""
                               << "Slack message";
        // Entities are decoded into plain text: the resulting <tag> stays in the title and is not
        // taken for a link in angle brackets.
        QTest::newRow("escapes and stars") << "*Bold* &amp; &lt;tag&gt;"
                                           << "Bold & <tag>";
        QTest::newRow("labelled link") << "See <https://x.example/a|the doc>"
                                       << "See the doc";
        QTest::newRow("labelled channel") << "In <#C123|eng>"
                                          << "In eng";
        QTest::newRow("bare link") << "<https://x.example/a>"
                                   << "https://x.example/a";
        QTest::newRow("bare mention") << "ping <@U123ABC>"
                                      << "ping @U123ABC";
        QTest::newRow("bare channel") << "in <#C9>"
                                      << "in #C9";
        QTest::newRow("special mention stays") << "<!here> now"
                                               << "<!here> now";
        QTest::newRow("ninety stay whole") << ninety << ninety;
        // Ninety-one characters are too many: 89 are kept and the ellipsis makes the ninetieth.
        QTest::newRow("ninety-one are cut") << ninety + u"b"_s << QString(89, u'a') + u"…"_s;
        // Of the 94 characters the first 89 are kept, which are 88 letters and one space. The
        // space is trimmed before the ellipsis is added, so the title ends up 89 long.
        QTest::newRow("cut trims") << QString(88, u'a') + u"  bbbb"_s << QString(88, u'a') + u"…"_s;
        // A flag is two code points and one character.
        QTest::newRow("combined characters count once")
            << QString(89, u'a') + u"\U0001F1EB\U0001F1F7"_s << QString(89, u'a') + u"\U0001F1EB\U0001F1F7"_s;
        QTest::newRow("line separator") << u"one\u2028two"_s << "one";
    }
    void titles() {
        QFETCH(QString, text);
        QTEST(slackTitle(text), "title");
    }

    // The user's own reaction with the emoji marks a message; names compare exactly.
    void marks_data() {
        // The listed users can be fewer than the count. When they are, the own user may be among
        // those left out, so the message counts as marked: 2 counted against 1 listed does, 1
        // against 1 does not.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("marked");
        QTest::newRow("own reaction") << "bookmark" << QStringList{u"U0"_s, u"U1"_s} << qint64(2) << true;
        QTest::newRow("a colleague's") << "bookmark" << QStringList{u"U0"_s} << qint64(1) << false;
        QTest::newRow("a colleague's, no count") << "bookmark" << QStringList{u"U0"_s} << qint64(0) << false;
        QTest::newRow("more counted than listed") << "bookmark" << QStringList{u"U0"_s} << qint64(2) << true;
        QTest::newRow("more counted, another emoji") << "eyes" << QStringList{u"U0"_s} << qint64(5) << false;
        QTest::newRow("no users sent") << "bookmark" << QStringList{} << qint64(3) << true;
        QTest::newRow("another emoji") << "eyes" << QStringList{u"U1"_s} << qint64(1) << false;
        QTest::newRow("case differs") << "Bookmark" << QStringList{u"U1"_s} << qint64(1) << false;
    }
    void marks() {
        QFETCH(QString, name);
        QFETCH(QStringList, users);
        QFETCH(qint64, count);
        SlackConnection c;
        c.id = kConn;
        c.userId = u"U1"_s;
        SlackAPI::SavedMessage m = message(u"x"_s);
        // The user's own "tada" reaction is on each message as a decoy. It must not count as a
        // mark, so the result depends on the row's reaction alone.
        m.emoji = {u"tada"_s, name};
        m.reactions = {{u"tada"_s, {u"U1"_s}, 1}, {name, users, count}};
        QTEST(!slackmerge::marked({m}, c).isEmpty(), "marked");
    }
};

QTEST_GUILESS_MAIN(tst_SlackMerge)
}  // namespace tst_SlackMerge
#include "tst_SlackMerge.moc"
