// What each system notification says and offers, and where each click and
// button leads: the pure content and routing of the notifier.

#include "ReadModelFixtures.h"
#include "TimeZoneScope.h"

#include "Store/Notify/NotificationContent.h"
#include "Support/Fmt.h"

#include <QTest>

namespace tst_NotificationContent {
using namespace Qt::StringLiterals;
using namespace notify;

namespace {

using UserInfo = QHash<QString, QString>;

// A fixed clock, Monday at 9:00. It is handed to invite() as an argument, so "10 minutes ahead"
// means 9:10 whenever the suite runs.
const QDateTime kNow(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC);

// Everyone made here is an organiser; only isSelf varies, and it decides whether the body names
// the person or explains the buttons.
Attendee person(const QString& name, bool self) {
    Attendee a;
    a.email = name.toLower() + u"@acme.test"_s;
    a.name = name;
    a.isSelf = self;
    a.isOrganizer = true;
    return a;
}

// An hour long, starting minutesAhead from the fixed clock; a negative number gives a meeting
// already under way. An empty organiser leaves the field unset, and "Ann" stands for the user.
CalendarEvent meeting(int minutesAhead, bool link, const QString& organiser = u"Bo Berg"_s) {
    const QDateTime start = kNow.addSecs(minutesAhead * 60);
    CalendarEvent e = readmodel::event(u"ann@acme.test|primary|m1"_s, u"Budget"_s, start, start.addSecs(3600));
    if (link) e.meetingURL = QUrl(u"https://meet.example/abc"_s);
    if (!organiser.isEmpty()) e.organizer = person(organiser, organiser == u"Ann"_s);
    return e;
}

// Without a source the task holds no reference to any tool, which the "without a reference" rows
// rely on.
TaskItem task(const QString& title, TaskSource source = {}) {
    TaskItem t;
    t.title = title;
    t.source = std::move(source);
    return t;
}

// Writes a list of actions as one text, so that a row checks keys, titles, order and foreground
// together, as in "openExternal=Open in Linear+fg". The prefix is cut by its length and not
// checked. No actions give an empty text, which equals the null QString in the rows, since Qt's
// comparison treats the two alike.
QString keys(const QList<Action>& actions) {
    QStringList out;
    for (const Action& a : actions)
        out << a.key.mid(id::kPrefix.size()) + u'=' + a.title + (a.foreground ? u"+fg"_s : QString());
    return out.join(u", "_s);
}

}  // namespace

// The functions under test get all they need as arguments, the clock included, so no store is
// built. The zone is held for the whole suite because Qt Test calls a _data function before
// init(): a zone set for each test would come too late for the texts formatted there.
class TestNotificationContent : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;

private slots:
    // The zone is the suite's, so the data rows' expected texts are made in it too.
    void initTestCase() { m_zone.emplace("UTC"); }
    void cleanupTestCase() { m_zone.reset(); }

    // The order of the actions is part of the expected text, so swapping two buttons fails a row.
    void categories_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("actions");
        // The category is a common prefix and the raw name of the source, put together the same
        // way as the one banners() expects from newTaskBanner().
        QTest::newRow("linear") << id::kNewTaskCategory + u"linear"_s
                                << u"openExternal=Open in Linear+fg, markRead=Mark as Read"_s;
        QTest::newRow("slack") << id::kNewTaskCategory + u"slack"_s
                               << u"openExternal=Open in Slack+fg, markRead=Mark as Read"_s;
        QTest::newRow("github") << id::kNewTaskCategory + u"github"_s
                                << u"openExternal=Open on GitHub+fg, markRead=Mark as Read"_s;
        QTest::newRow("fireflies has none") << id::kNewTaskCategory + u"fireflies"_s << QString();
        QTest::newRow("reauth") << id::kReauthCategory << u"reconnect=Reconnect+fg"_s;
        QTest::newRow("digest") << id::kDigestCategory << u"markRead=Mark as Read"_s;
        QTest::newRow("invite")
            << id::kInviteCategory
            << u"invite.accept=Accept, invite.maybe=Maybe, invite.decline=Decline, markRead=Mark as Read"_s;
        // The join action has the same key here as in the start alert, but only here does it bring
        // the app forward. Whether an action does so depends on the category too, which is why
        // isForeground() takes both.
        QTest::newRow("invite with join: join comes forward")
            << id::kInviteJoinCategory
            << u"eventStart.join=Join+fg, invite.accept=Accept, invite.maybe=Maybe, invite.decline=Decline, "
               u"markRead=Mark as Read"_s;
        QTest::newRow("start: join stays behind")
            << id::kStartCategory << u"eventStart.join=Join, eventStart.late=Running 5 min late+fg"_s;
        QTest::newRow("join only") << id::kStartJoinOnlyCategory << u"eventStart.join=Join"_s;
        QTest::newRow("late only") << id::kStartLateOnlyCategory << u"eventStart.late=Running 5 min late+fg"_s;
        // Content without buttons, such as the summaries, has an empty category; it must give no
        // actions.
        QTest::newRow("none") << QString() << QString();
    }
    void categories() {
        QFETCH(QString, category);
        QFETCH(QString, actions);
        QCOMPARE(keys(notify::actions(category)), actions);
        // A click on the notification itself brings the app forward in every row, also where the
        // category is empty or has no buttons.
        QVERIFY(isForeground(category, id::kDefault));
    }

    // Join is offered only when three things hold: the event has a link, it is near or already
    // running, and the notification is not a reminder. The rows change one of them at a time.
    void invitations_data() {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("category");

        const CalendarEvent soon = meeting(10, true);
        // The expected dates and times come from the app's own formatters, so these rows check how
        // the text is put together and not how a date looks.
        const QString day = Fmt::fullDay().string(soon.start);
        const QString range = Fmt::range(soon.start, soon.end);
        QTest::newRow("10 min ahead with a link: Join")
            << soon << false << u"Invitation: Budget"_s << day + u" · "_s + range << u"From Bo Berg."_s
            << id::kInviteJoinCategory;
        // 15 minutes ahead is already too early for Join, while 10 is near enough.
        const CalendarEvent later = meeting(15, true);
        QTest::newRow("15 min ahead: no Join")
            << later << false << u"Invitation: Budget"_s
            << Fmt::fullDay().string(later.start) + u" · "_s + Fmt::range(later.start, later.end) << u"From Bo Berg."_s
            << id::kInviteCategory;
        // Runs from 8:55 to 9:55, so it is under way at 9:00 and can still be joined.
        const CalendarEvent started = meeting(-5, true);
        QTest::newRow("started, with a link: Join")
            << started << false << u"Invitation: Budget"_s
            << Fmt::fullDay().string(started.start) + u" · "_s + Fmt::range(started.start, started.end)
            << u"From Bo Berg."_s << id::kInviteJoinCategory;
        QTest::newRow("soon without a link") << meeting(10, false) << false << u"Invitation: Budget"_s
                                             << day + u" · "_s + range << u"From Bo Berg."_s << id::kInviteCategory;
        // The body does not say "From Ann." to Ann herself; it tells what the buttons do instead.
        QTest::newRow("organised by the user")
            << meeting(10, false, u"Ann"_s) << false << u"Invitation: Budget"_s << day + u" · "_s + range
            << u"Accept, decline or say maybe from here."_s << id::kInviteCategory;
        // The same event as in the first row, which did get Join. In a reminder the fixed phrase
        // is the title and the event's name moves to the subtitle. "Starts in an hour" is fixed as
        // well: it is the same for this meeting, 10 minutes ahead, and for the next one, 120
        // minutes ahead.
        QTest::newRow("reminder: never Join")
            << soon << true << u"Still waiting on your reply"_s << u"Budget"_s
            << u"Starts in an hour, "_s + range + u". From Bo Berg."_s << id::kInviteCategory;
        // Without an organiser the sentence ends after the time range, here 11:00 to 12:00, with a
        // full stop and no "From".
        QTest::newRow("reminder without an organiser")
            << meeting(120, false, QString()) << true << u"Still waiting on your reply"_s << u"Budget"_s
            << u"Starts in an hour, "_s + Fmt::range(kNow.addSecs(7200), kNow.addSecs(10800)) + u'.'
            << id::kInviteCategory;
        // The event still has a start at 19:00 and an end; the flag alone drops the time range
        // from the subtitle.
        CalendarEvent allDay = meeting(600, false);
        allDay.isAllDay = true;
        QTest::newRow("all-day: the day alone")
            << allDay << false << u"Invitation: Budget"_s << Fmt::fullDay().string(allDay.start) << u"From Bo Berg."_s
            << id::kInviteCategory;
    }
    void invitations() {
        QFETCH(CalendarEvent, event);
        QFETCH(bool, reminder);
        const Content c = invite(event, reminder, kNow);
        QTEST(c.title, "title");
        QTEST(c.subtitle, "subtitle");
        QTEST(c.body, "body");
        QTEST(c.category, "category");
        QCOMPARE(c.thread, u"invite"_s);
        // The whole hash is compared, so an extra key fails too. It is wrapped in parentheses
        // because the commas inside it would otherwise split the macro's arguments.
        QCOMPARE(c.userInfo, (QHash<QString, QString>{{key::kEventID, event.id}}));
    }

    // One notification for several invitations has no buttons, as its empty category shows, for a
    // reply would not say which one it meant. It carries the id of the first event, so a click has
    // somewhere to lead.
    void invitationSummary() {
        const CalendarEvent first = meeting(60, true);
        const Content c = invitesSummary(4, first);
        QCOMPARE(c.title, u"4 invitations need a reply"_s);
        QCOMPARE(c.body,
                 u"Starting with Budget, "_s + Fmt::messageStamp().string(first.start) + u". Click to see them."_s);
        QCOMPARE(c.category, QString());
        QCOMPARE(c.userInfo.value(key::kEventID), first.id);
        // An invitation and its reminder get different request ids for the same key, so one is not
        // mistaken for the other.
        QCOMPARE(inviteRequestID(u"k"_s), u"invite.k"_s);
        QCOMPARE(inviteReminderRequestID(u"k"_s), u"invite.remind.k"_s);
    }

    // The category follows from the two flags alone, and each combination has its own, so that
    // only buttons that can work are shown.
    void starts_data() {
        QTest::addColumn<bool>("join");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("category");
        QTest::newRow("both") << true << true << id::kStartCategory;
        QTest::newRow("join only") << true << false << id::kStartJoinOnlyCategory;
        QTest::newRow("late only") << false << true << id::kStartLateOnlyCategory;
        QTest::newRow("neither") << false << false << QString();
    }
    void starts() {
        QFETCH(bool, join);
        QFETCH(bool, late);
        // The start time ends in 750 milliseconds on purpose: cut to seconds it gives 1741000000,
        // while rounding would give 1741000001 and another request id.
        ports::NotificationPosts::EventStartAlert alert{
            u"k|1"_s, u"Standup"_s, u"Starts in a minute"_s, QDateTime::fromMSecsSinceEpoch(1741000000750, Qt::UTC),
            join,     late};
        const Content c = eventStart(alert);
        QTEST(c.category, "category");
        QCOMPARE(c.title, u"Standup"_s);
        // The event goes under a key of its own and not under the one invitations use, so the two
        // kinds can be told apart by their info alone.
        QCOMPARE(c.userInfo, (QHash<QString, QString>{{key::kStartEventID, u"k|1"_s}}));
        // Whole seconds only.
        QCOMPARE(startRequestID(alert), u"start.k|1.1741000000"_s);
    }

    // An empty url in a row means that the banner must carry no link at all, not an empty one.
    // "Acme" in the expected texts is the account name the test passes in.
    void banners_data() {
        QTest::addColumn<TaskItem>("item");
        QTest::addColumn<NotifierSource>("source");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("url");

        LinearRef linear;
        linear.identifier = u"ENG-12"_s;
        linear.url = QUrl(u"https://linear.example/eng-12"_s);
        QTest::newRow("linear") << task(u"Fix login"_s, TaskSource::linear(linear)) << NotifierSource::linear
                                << u"New in Linear · ENG-12"_s << u"Acme"_s << u"Fix login"_s
                                << u"https://linear.example/eng-12"_s;
        // With no reference to read from, the title falls back to a general one and there is no
        // link.
        QTest::newRow("linear without a reference")
            << task(u"Fix login"_s) << NotifierSource::linear << u"New Linear issue"_s << u"Acme"_s << u"Fix login"_s
            << QString();
        SlackRef slack;
        slack.channelName = u"eng"_s;
        slack.authorName = u"Cara"_s;
        slack.permalink = QUrl(u"https://slack.example/p1"_s);
        TaskItem note = task(u"Deploy?"_s, TaskSource::slack(slack));
        // Notes go before the title as the body, and their line break becomes a space.
        note.notes = u"Can you\ndeploy today?"_s;
        QTest::newRow("slack: notes, flattened")
            << note << NotifierSource::slack << u"New from Slack"_s << u"#eng · Cara"_s << u"Can you deploy today?"_s
            << u"https://slack.example/p1"_s;
        // With the author missing, the separator goes as well: "#eng" and not "#eng · ". Empty
        // notes fall back to the title, which is flattened in the same way.
        SlackRef channelOnly;
        channelOnly.channelName = u"eng"_s;
        QTest::newRow("slack: channel only, empty notes give the title")
            << task(u"Line one\nline two"_s, TaskSource::slack(channelOnly)) << NotifierSource::slack
            << u"New from Slack"_s << u"#eng"_s << u"Line one line two"_s << QString();
        // The reference is there but empty, so the subtitle falls back to the account name.
        QTest::newRow("slack: no names give the workspace")
            << task(u"Hi"_s, TaskSource::slack(SlackRef{})) << NotifierSource::slack << u"New from Slack"_s << u"Acme"_s
            << u"Hi"_s << QString();
        // The longest body that is kept whole. The next row is one character longer and is cut.
        const QString exactly160 = QString(160, u'a');
        QTest::newRow("slack: 160 characters whole")
            << task(exactly160, TaskSource::slack(SlackRef{})) << NotifierSource::slack << u"New from Slack"_s
            << u"Acme"_s << exactly160 << QString();
        // 158 letters, a space and two more letters make 161. The first 159 are kept, which end in
        // the space; that space is trimmed before the ellipsis is added, so the result is 158
        // letters and the ellipsis.
        QTest::newRow("slack: 161 cut to 159 and an ellipsis")
            << task(QString(158, u'b') + u" cc"_s, TaskSource::slack(SlackRef{})) << NotifierSource::slack
            << u"New from Slack"_s << u"Acme"_s << QString(158, u'b') + u'…' << QString();
        // The title shows only the part of the repository after the slash, with the number:
        // "acme/api" and 7 give "api#7". The underscore in the reason becomes a space, and the
        // account name follows it.
        GitHubRef github;
        github.repo = u"acme/api"_s;
        github.number = 7;
        github.kind = u"pull"_s;
        github.reasons = {u"review_requested"_s};
        github.url = QUrl(u"https://github.example/acme/api/pull/7"_s);
        QTest::newRow("github") << task(u"Add cache"_s, TaskSource::github(github)) << NotifierSource::github
                                << u"New on GitHub · api#7"_s << u"review requested · Acme"_s << u"Add cache"_s
                                << u"https://github.example/acme/api/pull/7"_s;
        QTest::newRow("github without a reference") << task(u"Add cache"_s) << NotifierSource::github
                                                    << u"New GitHub item"_s << u"Acme"_s << u"Add cache"_s << QString();
        // A Fireflies reference sits in a field of its own on the task and not in its source, so
        // the source is left at its default here.
        TaskItem action = task(u"Send notes"_s);
        FirefliesRef ff;
        ff.transcriptTitle = u"Weekly"_s;
        ff.owner = u"Dee"_s;
        ff.transcriptUrl = QUrl(u"https://fireflies.example/t/1"_s);
        action.fireflies = ff;
        QTest::newRow("fireflies") << action << NotifierSource::fireflies << u"From Weekly"_s << u"Action item · Dee"_s
                                   << u"Send notes"_s << u"https://fireflies.example/t/1"_s;
        // The owner is set, but to an empty text: the separator stays, with nothing after it.
        // Without any reference, as in the next row, the subtitle is "Action item" alone.
        TaskItem emptyOwner = task(u"Send notes"_s);
        FirefliesRef ff2;
        ff2.transcriptTitle = u"Weekly"_s;
        ff2.owner = QString();
        emptyOwner.fireflies = ff2;
        QTest::newRow("fireflies: an empty owner") << emptyOwner << NotifierSource::fireflies << u"From Weekly"_s
                                                   << u"Action item · "_s << u"Send notes"_s << QString();
        QTest::newRow("fireflies without a reference")
            << task(u"Send notes"_s) << NotifierSource::fireflies << u"New action item"_s << u"Action item"_s
            << u"Send notes"_s << QString();
    }
    void banners() {
        QFETCH(TaskItem, item);
        QFETCH(NotifierSource, source);
        QFETCH(QString, url);
        const Content c = newTaskBanner(item, source, u"Acme"_s);
        QTEST(c.title, "title");
        QTEST(c.subtitle, "subtitle");
        QTEST(c.body, "body");
        QCOMPARE(c.category, id::kNewTaskCategory + json::rawValue(source));
        // The thread adds the account to the category, so banners from two accounts of the same
        // tool are grouped apart.
        QCOMPARE(c.thread, id::kNewTaskCategory + json::rawValue(source) + u".Acme"_s);
        // The id travels as upper-case text without braces, the form that the routing rows below
        // feed back in; QUuid::fromString() reads it as it stands.
        QCOMPARE(c.userInfo.value(key::kTaskID), item.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(c.userInfo.value(key::kURL), url);
        // value() returns an empty text for a missing key as well, so the check above cannot tell
        // an empty link from none. This one makes sure that the key is absent.
        QCOMPARE(c.userInfo.contains(key::kURL), !url.isEmpty());
    }

    // The body lists the first three titles, one to a line, and counts the rest: 5 titles leave "2
    // more", 7 leave "4 more".
    void summaries_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("five: three lines and the rest") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}
                                                        << u"5 new Linear issues"_s << u"A\nB\nC\n…and 2 more"_s;
        // Each title has its own limit of 60 characters. The second has 58 letters, a space and
        // two letters, 61 in all: 59 are kept, the space at the end is trimmed and the ellipsis
        // follows.
        QTest::newRow("61 characters cut, 60 whole")
            << QStringList{QString(60, u'x'), QString(58, u'y') + u" zz"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s}
            << u"7 new Linear issues"_s << QString(60, u'x') + u'\n' + QString(58, u'y') + u"…\nC\n…and 4 more"_s;
    }
    void summaries() {
        QFETCH(QStringList, titles);
        QList<TaskItem> tasks;
        for (const QString& t : titles) tasks << task(t);
        const Content c = newTasksSummary(tasks, NotifierSource::linear, u"Acme"_s);
        QTEST(c.title, "title");
        QTEST(c.body, "body");
        QCOMPARE(c.subtitle, u"Acme"_s);
        QCOMPARE(c.category, QString());
        // A summary of many tasks carries only the id of the first, so a click opens that one.
        QCOMPARE(c.userInfo.value(key::kTaskID), tasks.first().id.toString(QUuid::WithoutBraces).toUpper());
    }

    void reauthAndDigest() {
        // The same account key goes into the info and the request id. Routing takes its reconnect
        // target from the info, so the key must arrive there unchanged.
        const Content r = reauth(u"slack|T1"_s, u"Slack"_s, u"Acme workspace"_s);
        QCOMPARE(r.title, u"Slack needs reconnecting"_s);
        QCOMPARE(r.subtitle, u"Acme workspace"_s);
        QCOMPARE(r.body, u"Plenwick can't sync until you sign in again. Click to reconnect."_s);
        QCOMPARE(r.category, id::kReauthCategory);
        QCOMPARE(r.userInfo, (QHash<QString, QString>{{key::kReauthID, u"slack|T1"_s}}));
        QCOMPARE(reauthRequestID(u"slack|T1"_s), u"reauth.slack|T1"_s);

        const Content d = notify::digest(u"Done today"_s, u"A quiet one."_s);
        QCOMPARE(d.subtitle, QString());
        QCOMPARE(d.category, id::kDigestCategory);
        // Only the key is checked here, not its value. The digest's own name is not in the info,
        // which is why routing has to take it from the request id.
        QCOMPARE(d.userInfo.keys(), QList<QString>{key::kOpenToday});
        QCOMPARE(liveDigestRequestID(u"digest.eod"_s), u"digest.eod.live"_s);
    }

    // A route is worked out from the action, the request id and the info, and from whether a
    // report can be opened. The rows give several actions the same info, and the same action
    // different info, to show which of them decides.
    void routing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("request");
        QTest::addColumn<UserInfo>("info");
        QTest::addColumn<bool>("canOpenDigest");
        QTest::addColumn<Route>("expected");

        const QString taskText = u"6F2B5A6C-1D2E-4F00-9A8B-0C1D2E3F4A5B"_s;
        const QUuid taskID = QUuid::fromString(taskText);
        const QHash<QString, QString> invite{{key::kEventID, u"e1"_s}};
        const QHash<QString, QString> start{{key::kStartEventID, u"e1"_s}};
        const QHash<QString, QString> banner{{key::kTaskID, taskText}, {key::kURL, u"https://linear.example/1"_s}};
        const QHash<QString, QString> digestInfo{{key::kOpenToday, u"true"_s}};
        // Fills in only the kind, the target and the response; rows that need an event, digest or
        // task id or a link set it themselves. All other fields keep their defaults, and as whole
        // routes are compared, a field filled in by mistake fails the row.
        const auto r = [](Route::Kind kind, const QString& target = {}, const QString& response = {}) {
            Route route;
            route.kind = kind;
            route.target = target;
            route.response = response;
            return route;
        };
        // Marking as read names its item in a field for that kind of item and leaves the target
        // empty, unlike the other event routes, which put the event into the target.
        Route readInvite = r(Route::Kind::markRead);
        readInvite.eventID = u"e1"_s;
        QTest::newRow("mark read: invitation") << id::kMarkRead << u"invite.e1"_s << invite << true << readInvite;
        // The info of a digest only says to open today, so the digest is known by its request id,
        // with the ".live" ending kept.
        Route readDigest = r(Route::Kind::markRead);
        readDigest.digestID = u"digest.morning.live"_s;
        QTest::newRow("mark read: digest")
            << id::kMarkRead << u"digest.morning.live"_s << digestInfo << true << readDigest;
        Route readTask = r(Route::Kind::markRead);
        readTask.taskID = taskID;
        QTest::newRow("mark read: banner") << id::kMarkRead << u"X"_s << banner << true << readTask;
        QTest::newRow("reconnect button")
            << id::kReconnect << u"reauth.s"_s << QHash<QString, QString>{{key::kReauthID, u"s"_s}} << true
            << r(Route::Kind::reconnect, u"s"_s);
        // A click leads to the same place as the button, so the user can reconnect either way.
        QTest::newRow("reconnect click") << id::kDefault << u"reauth.s"_s
                                         << QHash<QString, QString>{{key::kReauthID, u"s"_s}} << true
                                         << r(Route::Kind::reconnect, u"s"_s);
        QTest::newRow("digest click") << id::kDefault << u"digest.eod"_s << digestInfo << true
                                      << r(Route::Kind::openDigest, u"digest.eod"_s);
        // With no report to open, the same click falls back to the Today view and has no target.
        QTest::newRow("digest click without a report")
            << id::kDefault << u"digest.eod"_s << digestInfo << false << r(Route::Kind::openToday);
        QTest::newRow("start: join") << id::kJoin << u"start.e1.1"_s << start << true
                                     << r(Route::Kind::joinEvent, u"e1"_s);
        QTest::newRow("start: late") << id::kLate << u"start.e1.1"_s << start << true
                                     << r(Route::Kind::runningLate, u"e1"_s);
        QTest::newRow("start: click") << id::kDefault << u"start.e1.1"_s << start << true
                                      << r(Route::Kind::openEvent, u"e1"_s);
        QTest::newRow("invite: accept") << id::kAccept << u"invite.e1"_s << invite << true
                                        << r(Route::Kind::respond, u"e1"_s, u"accepted"_s);
        // The buttons are translated into the words for a calendar response: Maybe becomes
        // "tentative", not "maybe".
        QTest::newRow("invite: maybe") << id::kMaybe << u"invite.e1"_s << invite << true
                                       << r(Route::Kind::respond, u"e1"_s, u"tentative"_s);
        QTest::newRow("invite: decline") << id::kDecline << u"invite.e1"_s << invite << true
                                         << r(Route::Kind::respond, u"e1"_s, u"declined"_s);
        QTest::newRow("invite: join") << id::kJoin << u"invite.e1"_s << invite << true
                                      << r(Route::Kind::joinEvent, u"e1"_s);
        QTest::newRow("invite: click") << id::kDefault << u"invite.e1"_s << invite << true
                                       << r(Route::Kind::openEvent, u"e1"_s);
        // Info with both an event and a task: the event has to be looked at first, or this click
        // would open the task.
        QHash<QString, QString> both = banner;
        both.insert(key::kEventID, u"e1"_s);
        QTest::newRow("an event wins over a task")
            << id::kDefault << u"X"_s << both << true << r(Route::Kind::openEvent, u"e1"_s);
        // This route carries the link alone; the task id that is also in the info is left out.
        Route link = r(Route::Kind::openLink);
        link.link = QUrl(u"https://linear.example/1"_s);
        QTest::newRow("open in the tool") << id::kOpenExternal << u"X"_s << banner << true << link;
        Route openTask = r(Route::Kind::openTask);
        openTask.taskID = taskID;
        // The info holds a link here too, but only the button for it may leave the app.
        QTest::newRow("banner click opens the task, never the browser")
            << id::kDefault << u"X"_s << banner << true << openTask;
        QTest::newRow("open without a link opens the task")
            << id::kOpenExternal << u"X"_s << QHash<QString, QString>{{key::kTaskID, taskText}} << true << openTask;
        // A file address parses as a URL, so checking that it is valid would not be enough; the
        // scheme decides, and the click falls back to the task.
        QTest::newRow("a link that is no web link opens the task")
            << id::kOpenExternal << u"X"_s
            << QHash<QString, QString>{{key::kTaskID, taskText}, {key::kURL, u"file:///etc/passwd"_s}} << true
            << openTask;
        // QUuid::fromString() gives a null id for text it cannot read. Such an id names no task,
        // so the route does nothing.
        QTest::newRow("a task id that is no UUID: nothing")
            << id::kDefault << u"X"_s << QHash<QString, QString>{{key::kTaskID, u"nope"_s}} << true
            << r(Route::Kind::nothing);
    }
    void routing() {
        QFETCH(QString, action);
        QFETCH(QString, request);
        // The alias is needed here: the comma in QHash<QString, QString> would split the macro's
        // arguments.
        QFETCH(UserInfo, info);
        QFETCH(bool, canOpenDigest);
        QFETCH(Route, expected);
        const Route got = route(action, request, info, canOpenDigest);
        // Compared first, as a number, so that a wrong kind shows both values in the failure
        // message before the whole routes are compared.
        QCOMPARE(int(got.kind), int(expected.kind));
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestNotificationContent)
}  // namespace tst_NotificationContent
#include "tst_NotificationContent.moc"
