// A Tasks page row's rules: its due text, completion time, estimate and
// chip, its source caption, its menu for each state and source with the
// links behind it, the Slack card's context line, the suggestions' two lines,
// the drawn marks and the scroll thumb's place.

#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Main/TaskListView/TaskRowRules.h"

#include <QTest>

#include <cmath>

namespace tst_TaskRowRules {
using namespace Qt::StringLiterals;

namespace {

// Feeds fixed task values to the taskrow functions and compares the text, menu entries, links and
// geometry they return, with no store or view built. Most tests come in pairs: a slot ending in
// _data fills a table, and Qt Test runs the slot of the same name once for each row. Expected due
// texts hang on one fixed moment and one calendar in Berlin time, both passed in, so the machine's
// clock does not decide what counts as today. The default locale is shared state, set once before
// the first test. The small builders supply source references and take as arguments the parts that
// rows vary.
const QTimeZone kBerlin("Europe/Berlin");
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// The offsets given to dayAt count from here. Expected labels spell out the weekdays around it,
// such as "Tue 3:30" for offset 0 and "Fri, Jan 17" for offset 3, so another date means rewriting
// those rows.
const QDate kToday(2025, 1, 14);  // a Tuesday
const Calendar kCalendar(kBerlin, Qt::Monday);

// Takes a time on the Berlin clock and returns it in UTC. dayAt(0, 0) is therefore 23:00 UTC on
// January 13, so a rule that reads the date without first converting to the calendar's zone lands
// on the day before and fails.
QDateTime dayAt(int offset, int hour = 10, int minute = 0) {
    return QDateTime(kToday.addDays(offset), QTime(hour, minute), kBerlin).toUTC();
}
// Calls dayAt while the program is still starting. Objects at this level are set up from top to
// bottom, so kToday and kBerlin have to stay above this line.
const QDateTime kNow = dayAt(0, 10, 12);

LinearRef linearRef() {
    LinearRef ref;
    ref.identifier = u"ENG-12"_s;
    ref.stateName = u"In Progress"_s;
    ref.url = QUrl(u"https://linear.example/ENG-12"_s);
    return ref;
}

// An empty repo tests a missing repository. The reason is kept as a code with an underscore, and
// the help text is expected to show it as "review requested".
GitHubRef githubRef(const QString& repo) {
    GitHubRef ref;
    ref.repo = repo;
    ref.number = 42;
    ref.kind = u"pull"_s;
    ref.reasons = {u"review_requested"_s};
    ref.url = QUrl(u"https://github.example/owner/app/pull/42"_s);
    return ref;
}

// Without link the permalink stays unset, which is what removes both Slack entries from the menu.
SlackRef slackRef(const QString& channel, const QString& author, bool link) {
    SlackRef ref;
    ref.connectionID = u"T1|U1"_s;
    ref.channelName = channel;
    ref.authorName = author;
    ref.messageTs = u"1736850000.000100"_s;
    if (link) ref.permalink = QUrl(u"https://acme.slack.example/archives/C1/p1"_s);
    return ref;
}

// The title is set either way, so a call without a link can still name itself in the caption while
// its menu entry is gone.
FirefliesRef call(bool link) {
    FirefliesRef ref;
    ref.transcriptTitle = u"Weekly sync"_s;
    if (link) ref.transcriptUrl = QUrl(u"https://fireflies.example/view/1"_s);
    return ref;
}

// The menu as one line: titles, "-" for a divider, "[Duration]" for the sub-menu, "!" after a destructive one.
QString line(const QList<taskrow::MenuEntry>& entries) {
    QStringList out;
    for (const taskrow::MenuEntry& e : entries) {
        // Dividers and the sub-menu are recognised by kind before any title is read; every other
        // kind is written as its title.
        if (e.kind == taskrow::MenuEntry::Kind::divider) out << u"-"_s;
        else if (e.kind == taskrow::MenuEntry::Kind::durations) out << u"[Duration]"_s;
        else out << e.title + (e.destructive ? u"!"_s : QString());
    }
    // Entries are joined by single spaces, and titles contain spaces too, so a comparison covers
    // wording, order and the destructive mark, but not where one entry ends and the next begins.
    return out.join(u' ');
}

}  // namespace

class TestTaskRowRules : public QObject {
    Q_OBJECT

private slots:
    // The taskrow calls here are given no locale, while the rows expect English names and forms
    // such as "Jan 17" and "11:20 AM". Setting the default keeps the system's own language out of
    // the results.
    void initTestCase() { QLocale::setDefault(kEnglish); }

    // The expected urgent flag is true for anything overdue and for a Linear deadline today, but
    // false for a booking today.
    void dueText_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<bool>("showsDone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("urgent");
        TaskItem linear;
        linear.source = TaskSource::linear(linearRef());
        TaskItem local;

        // One task is changed step by step. Each row stores its own copy, so later edits leave it
        // alone, but a field set here stays set for the following rows until t is assigned afresh.
        TaskItem t = linear;
        t.dueDate = dayAt(0, 0);
        QTest::newRow("Linear due today") << t << true << u"Due today"_s << true;
        t.dueDate = dayAt(-1, 0);
        t.scheduledStart = dayAt(0);
        QTest::newRow("a passed deadline wins over today's booking") << t << true << u"Overdue"_s << true;
        t = linear;
        t.dueDate = dayAt(3, 0);
        // The booking on Wednesday the 15th comes sooner, yet the deadline on Friday the 17th is
        // what shows: a Linear deadline is preferred whichever date is nearer.
        t.scheduledStart = dayAt(1);
        QTest::newRow("Linear due Friday") << t << true << u"Fri, Jan 17"_s << false;
        t = local;
        t.scheduledStart = dayAt(-1);
        QTest::newRow("booked yesterday") << t << true << u"Overdue"_s << true;
        // Eight o'clock has already passed at kNow, 10:12. The row is still "Today" and not
        // overdue, because a booking is judged by its day and not its hour.
        t.scheduledStart = dayAt(0, 8);
        QTest::newRow("booked today") << t << true << u"Today"_s << false;
        t.scheduledStart = dayAt(1);
        QTest::newRow("booked tomorrow") << t << true << u"Tomorrow"_s << false;
        t.scheduledStart = dayAt(3);
        QTest::newRow("booked Friday") << t << true << u"Fri, Jan 17"_s << false;
        t = local;
        // The same date as in the first row, but on a task without a Linear source: only the
        // source makes the difference between "Due today" and no text.
        t.dueDate = dayAt(0, 0);
        QTest::newRow("a local due date shows nothing") << t << true << u""_s << false;
        t = local;
        t.isCompleted = true;
        // Shown on a twelve-hour clock without AM or PM: 15:05 becomes "3:05".
        t.completedAt = dayAt(0, 15, 5);
        QTest::newRow("done today") << t << true << u"Done 3:05"_s << false;
        QTest::newRow("done today, on Done") << t << false << u"3:05"_s << false;
        // Neither the year nor the weekday is expected for a past completion, although this one
        // lies in the year before kToday.
        t.completedAt = QDateTime(QDate(2024, 3, 7), QTime(18, 0), kBerlin);
        QTest::newRow("done on an earlier day") << t << true << u"Done Mar 7"_s << false;
        QTest::newRow("done on an earlier day, on Done") << t << false << u"Mar 7"_s << false;
        // isCompleted stays true, so this is a finished task whose time is unknown. It gives an
        // empty text, not a bare "Done".
        t.completedAt.reset();
        QTest::newRow("done without a time") << t << true << u""_s << false;
    }
    void dueText() {
        QFETCH(TaskItem, task);
        QFETCH(bool, showsDone);
        QFETCH(QString, text);
        QFETCH(bool, urgent);
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma between text and urgent would otherwise split the macro's arguments.
        QCOMPARE(taskrow::dueText(task, showsDone, kNow, kCalendar), (taskrow::DueText{text, urgent}));
    }

    void estimatesAndChip() {
        QCOMPARE(taskrow::estimate(30), u"30m"_s);
        QCOMPARE(taskrow::estimate(60), u"1h"_s);
        // Only whole hours change unit: 60 and 120 become "1h" and "2h", while 90 stays in
        // minutes. Zero also divides evenly by 60 but has to read "0m".
        QCOMPARE(taskrow::estimate(90), u"90m"_s);
        QCOMPARE(taskrow::estimate(120), u"2h"_s);
        QCOMPARE(taskrow::estimate(0), u"0m"_s);
        QCOMPARE(taskrow::chipText(dayAt(0, 15, 30), kCalendar), u"Tue 3:30"_s);
    }

    void sourceLabel_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("help");
        TaskItem t;
        // A task whose source was never set counts as the user's own.
        QTest::newRow("yours") << t << u"circle"_s << u"Yours"_s << u"A task you wrote"_s;
        t.source = TaskSource::linear(linearRef());
        QTest::newRow("Linear") << t << u"square-kanban"_s << u"Linear"_s << u"ENG-12 \u00B7 In Progress"_s;
        t.source = TaskSource::github(githubRef(u"owner/app"_s));
        QTest::newRow("GitHub") << t << u"git-pull-request"_s << u"GitHub \u00B7 app"_s
                                << u"app#42 \u00B7 review requested"_s;
        // Without a repository both places drop the name: the caption loses its dot and "app", and
        // the help text starts at "#42".
        t.source = TaskSource::github(githubRef(u""_s));
        QTest::newRow("GitHub without a repository")
            << t << u"git-pull-request"_s << u"GitHub"_s << u"#42 \u00B7 review requested"_s;
        // A bare channel name gains its "#" in the caption.
        t.source = TaskSource::slack(slackRef(u"general"_s, u"Sam"_s, false));
        QTest::newRow("Slack channel") << t << u"message-square"_s << u"Slack \u00B7 #general"_s
                                       << u"From Sam in Slack"_s;
        // The names Slack's lookup keeps already start with "#".
        t.source = TaskSource::slack(slackRef(u"#eng-team"_s, u"Sam"_s, false));
        QTest::newRow("Slack channel as looked up")
            << t << u"message-square"_s << u"Slack \u00B7 #eng-team"_s << u"From Sam in Slack"_s;
        // With no channel the author's name takes its place in the caption, without a "#".
        t.source = TaskSource::slack(slackRef(u""_s, u"Sam"_s, false));
        QTest::newRow("Slack, no channel")
            << t << u"message-square"_s << u"Slack \u00B7 Sam"_s << u"From Sam in Slack"_s;
        t.source = TaskSource::slack(slackRef(u""_s, u""_s, false));
        QTest::newRow("Slack, nothing known") << t << u"message-square"_s << u"Slack"_s << u"Slack"_s;
        // The call is attached while the source is still Slack, and the source wins.
        t.fireflies = call(false);
        QTest::newRow("Slack with a call: Slack") << t << u"message-square"_s << u"Slack"_s << u"Slack"_s;
        // The call from the row above is still set. Changing only the source to local is what
        // brings the call into the caption.
        t.source = TaskSource::local();
        QTest::newRow("a call's action item") << t << u"file-text"_s << u"Fireflies"_s << u"Weekly sync"_s;
    }
    void sourceLabel() {
        QFETCH(TaskItem, task);
        QFETCH(QString, icon);
        QFETCH(QString, text);
        QFETCH(QString, help);
        QCOMPARE(taskrow::sourceLabel(task), (taskrow::SourceLabel{icon, text, help}));
    }

    void menu_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QString>("menu");
        // The shared ending carries its own leading divider. Each row except the trash row adds
        // it.
        const QString tail = u" - Rename Delete!"_s;
        TaskItem t;
        QTest::newRow("open, not booked")
            << t << u"Complete - Schedule\u2026 Schedule today Move to Someday - [Duration]"_s + tail;
        t.scheduledStart = dayAt(1);
        QTest::newRow("booked")
            << t
            << u"Complete - Schedule\u2026 Schedule today Remove from calendar Move to Someday - [Duration]"_s + tail;
        // Cleared so that "Remove from calendar" does not carry over from the booked row.
        t.scheduledStart.reset();
        t.isSomeday = true;
        QTest::newRow("set aside") << t
                                   << u"Complete - Schedule\u2026 Schedule today Back to the list - [Duration]"_s +
                                          tail;
        t.isSomeday = false;
        t.isCompleted = true;
        QTest::newRow("completed")
            << t << u"Mark incomplete - Schedule\u2026 Schedule today Move to Someday - [Duration]"_s + tail;
        t.isCompleted = false;
        t.source = TaskSource::linear(linearRef());
        // The source and the call each get a group with a divider of its own, the source first.
        t.fireflies = call(true);
        QTest::newRow("Linear with a call")
            << t
            << u"Complete - Schedule\u2026 Schedule today Move to Someday - [Duration] - Open in Linear - Open the call in Fireflies"_s +
                   tail;
        // A call without a link adds neither an entry nor a divider, so no empty group is left
        // behind.
        t.fireflies = call(false);
        t.source = TaskSource::github(githubRef(u"owner/app"_s));
        QTest::newRow("GitHub, a call without a link")
            << t << u"Complete - Schedule\u2026 Schedule today Move to Someday - [Duration] - Open on GitHub"_s + tail;
        t.fireflies.reset();
        t.source = TaskSource::slack(slackRef(u"general"_s, u"Sam"_s, false));
        QTest::newRow("Slack without a link")
            << t << u"Complete - Schedule\u2026 Schedule today Move to Someday - [Duration]"_s + tail;
        t.source = TaskSource::slack(slackRef(u"general"_s, u"Sam"_s, true));
        QTest::newRow("Slack")
            << t
            << u"Complete - Schedule\u2026 Schedule today Move to Someday - [Duration] - Open in Slack Copy message link"_s +
                   tail;
        // The task still has its Slack link here, yet no Slack entry is expected: being in the
        // trash replaces the whole menu, the shared ending included.
        t.deletedAt = dayAt(-1);
        QTest::newRow("in the trash") << t << u"Put Back - Delete Permanently!"_s;
    }
    void menu() {
        QFETCH(TaskItem, task);
        QFETCH(QString, menu);
        QCOMPARE(line(taskrow::menu(task)), menu);
    }

    void links() {
        TaskItem t;
        t.source = TaskSource::slack(slackRef(u"general"_s, u"Sam"_s, true));
        t.fireflies = call(true);
        QCOMPARE(taskrow::link(t, u"openSlack"_s), QUrl(u"https://acme.slack.example/archives/C1/p1"_s));
        QCOMPARE(taskrow::link(t, u"copySlackLink"_s), QUrl(u"https://acme.slack.example/archives/C1/p1"_s));
        QCOMPARE(taskrow::link(t, u"openFireflies"_s), QUrl(u"https://fireflies.example/view/1"_s));
        // An action that belongs to another source, or one that opens nothing, must return no link
        // at all.
        QVERIFY(!taskrow::link(t, u"openLinear"_s));
        QVERIFY(!taskrow::link(t, u"rename"_s));
    }

    void slackContext_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("ts");
        QTest::addColumn<QString>("context");
        // 1736850000 is 14 January 2025, 10:20 UTC: 11:20 in Berlin.
        QTest::newRow("all three") << u"design"_s << u"T1|U1"_s << u"1736850000.000100"_s
                                   << u"design \u00B7 Acme \u00B7 Jan 14 at 11:20 AM"_s;
        // A connection id that matches nothing and a time that cannot be read are left out
        // together with their separators.
        QTest::newRow("a channel alone") << u"design"_s << u"gone"_s << u"not a time"_s << u"design"_s;
        // This id matches the second connection below, which has no team name, so its user name
        // "ana" is shown instead.
        QTest::newRow("a workspace without a team name") << u""_s << u"T2|U2"_s << u""_s << u"ana"_s;
        QTest::newRow("nothing") << u""_s << u""_s << u""_s << u""_s;
    }
    void slackContext() {
        QFETCH(QString, channel);
        QFETCH(QString, connection);
        QFETCH(QString, ts);
        QFETCH(QString, context);
        SlackConnection acme;
        acme.id = u"T1|U1"_s;
        acme.teamName = u"Acme"_s;
        acme.userName = u"ana"_s;
        // Copied from acme to keep the user name; only the id and the team name differ.
        SlackConnection unnamed = acme;
        unnamed.id = u"T2|U2"_s;
        unnamed.teamName.clear();
        SlackRef ref;
        ref.channelName = channel;
        ref.connectionID = connection;
        ref.messageTs = ts;
        // slackContext is passed no calendar or zone, so the local zone has to be set before the
        // call. On a machine running in UTC the expected 11:20 would otherwise come out as 10:20.
        TimeZoneScope zone("Europe/Berlin");
        QCOMPARE(taskrow::slackContext(ref, {acme, unnamed}), context);
    }

    void slackSentAt() {
        // The part after the dot is dropped, so both forms give the same whole second.
        QCOMPARE(taskrow::slackSentAt(u"1736850000.000100"_s), QDateTime::fromSecsSinceEpoch(1736850000, Qt::UTC));
        QCOMPARE(taskrow::slackSentAt(u"1736850000"_s), QDateTime::fromSecsSinceEpoch(1736850000, Qt::UTC));
        // Text that is not a number gives no time, rather than the start of 1970.
        QVERIFY(!taskrow::slackSentAt(u"soon"_s));
        QVERIFY(!taskrow::slackSentAt(u""_s));
    }

    // The summary has two roles. It is the title when the payload has none, and the second line
    // when the payload's title differs from it. If it would only repeat the title, the second line
    // stays empty, and a detail with text takes that line.
    void suggestions_data() {
        QTest::addColumn<QString>("payloadTitle");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("origin");
        QTest::newRow("payload title, no detail")
            << u"Review the Q3 deck"_s << u"From #finance"_s << u""_s << u"Review the Q3 deck"_s << u"From #finance"_s;
        QTest::newRow("no payload title") << u""_s << u"Call Jo back"_s << u""_s << u"Call Jo back"_s << u""_s;
        QTest::newRow("the same title, an empty detail")
            << u"Call Jo"_s << u"Call Jo"_s << u""_s << u"Call Jo"_s << u""_s;
        QTest::newRow("a detail") << u"Call Jo"_s << u"Call Jo"_s << u"Jo asked in email"_s << u"Call Jo"_s
                                  << u"Jo asked in email"_s;
    }
    void suggestions() {
        QFETCH(QString, payloadTitle);
        QFETCH(QString, summary);
        QFETCH(QString, detail);
        QFETCH(QString, title);
        QFETCH(QString, origin);
        PlenwickAction action;
        action.kind = PlenwickAction::Kind::createTask;
        action.summary = summary;
        // Tests for null and not for empty, so an empty string that is not null reaches the action
        // as a detail that is present but blank.
        if (!detail.isNull()) action.detail = detail;
        // An empty title leaves the payload unset, instead of adding a title with no text.
        if (!payloadTitle.isEmpty()) action.payload = PlenwickJSON::Object{{u"title"_s, PlenwickJSON(payloadTitle)}};
        QCOMPARE(taskrow::suggestionTitle(action), title);
        QCOMPARE(taskrow::suggestionOrigin(action), origin);
    }

    void thumb_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("visible");
        QTest::addColumn<QRectF>("place");  // an invalid rectangle: nothing drawn
        // A 412-point view: a 400-point track from y = 6.
        QTest::newRow("content that fits") << 412.0 << 0.0 << 413.0 << 412.0 << QRectF();
        // Half of the content is visible, so the thumb is half the track: 400 * 412 / 824 = 200.
        // In a width of 100 it starts at 93 and is 4 wide, which leaves 3 points to the right
        // edge.
        QTest::newRow("top") << 412.0 << 0.0 << 824.0 << 412.0 << QRectF(93, 6, 4, 200);
        // 412 is the furthest offset, 824 - 412. The thumb then ends at the track's end: 6 + 400 -
        // 200 = 206.
        QTest::newRow("bottom") << 412.0 << 412.0 << 824.0 << 412.0 << QRectF(93, 206, 4, 200);
        QTest::newRow("over the top") << 412.0 << -50.0 << 824.0 << 412.0 << QRectF(93, 6, 4, 200);
        // Offsets outside the range, here and in the row above, are held to the nearest end, so
        // the thumb neither leaves the track nor shrinks.
        QTest::newRow("past the end") << 412.0 << 900.0 << 824.0 << 412.0 << QRectF(93, 206, 4, 200);
        // In proportion the thumb would be 400 * 412 / 100000, under 2 points, so the minimum
        // length of 28 applies.
        QTest::newRow("a long list: 28 points") << 412.0 << 0.0 << 100000.0 << 412.0 << QRectF(93, 6, 4, 28);
        // The 6-point margins at top and bottom use up all 12 points, leaving no track to draw on.
        QTest::newRow("a view of 12 points") << 12.0 << 0.0 << 824.0 << 12.0 << QRectF();
        QTest::newRow("not a number") << 412.0 << std::nan("") << 824.0 << 412.0 << QRectF();
    }
    void thumb() {
        QFETCH(double, height);
        QFETCH(double, offset);
        QFETCH(double, content);
        QFETCH(double, visible);
        QFETCH(QRectF, place);
        const std::optional<QRectF> got = taskrow::thumb(100, height, offset, content, visible);
        // A default QRectF has no size and so is not valid, which marks the rows that expect
        // nothing. A mismatch ends the test here, before the optional is read.
        QCOMPARE(got.has_value(), place.isValid());
        if (got) QCOMPARE(*got, place);
    }

    void marks() {
        // On a 24-point square at the origin the points appear unshifted. The next case moves them
        // by its corner, so (4, 12) becomes (14, 32); centring the mark in the 48-point width
        // would have given 26 for x.
        QCOMPARE(taskrow::checkMark(QRectF(0, 0, 24, 24)), (QList<QPointF>{{4, 12}, {9, 17}, {20, 6}}));
        // The smaller side sets the grid; the mark keeps to the top-left corner.
        QCOMPARE(taskrow::checkMark(QRectF(10, 20, 48, 24)), (QList<QPointF>{{14, 32}, {19, 37}, {30, 26}}));
        QCOMPARE(taskrow::illustrationTick(QRectF(0, 0, 100, 100)), (QList<QPointF>{{0, 54}, {38, 90}, {100, 12}}));
    }
};

QTEST_MAIN(TestTaskRowRules)
}  // namespace tst_TaskRowRules
#include "tst_TaskRowRules.moc"
