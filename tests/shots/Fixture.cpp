/*
 * Builds the same accounts, calendars, events and tasks on every run, set around a fixed Tuesday
 * morning. Times are written as a day offset from that week's Monday plus a local hour, then
 * stored in UTC, so the screen shows the same hours in whatever zone the machine is in. The
 * helpers fill in the common fields, and build() adds what sets a single record apart.
 */
#include "Fixture.h"

#include <QTimeZone>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kEmail = u"ana@example.com"_s;

// A stable id from a label, so every run builds the same records.
QUuid stableId(const QString& label) { return QUuid::createUuidV5(QUuid(), label); }

// The record's id joins calendar and event, as in "family-home|dentist", so equal event ids in two
// calendars would stay distinct. The end is counted in elapsed seconds: 16:00 with 45 minutes ends
// 2700 seconds later, at 16:45.
CalendarEvent event(const QString& id, const QString& calendarId, const QString& colour, const QString& title,
                    const QDateTime& start, int minutes) {
    CalendarEvent e;
    e.id = calendarId + u'|' + id;
    e.eventId = id;
    e.accountEmail = kEmail;
    e.calendarId = calendarId;
    e.title = title;
    e.start = start.toUTC();
    e.end = start.addSecs(minutes * 60).toUTC();
    e.colorHex = colour;
    e.status = u"confirmed"_s;
    e.calendarProvider = u"google"_s;
    return e;
}

// The id comes from the title alone, so two tasks with the same title would share an id. sortOrder
// is the creation time in seconds, which makes a later task's value larger.
TaskItem task(const QString& title, const QDateTime& created, TaskSource source) {
    TaskItem t;
    t.id = stableId(title);
    t.title = title;
    t.createdAt = created.toUTC();
    t.updatedAt = t.createdAt;
    t.sortOrder = double(t.createdAt.toMSecsSinceEpoch()) / 1000.0;
    t.source = std::move(source);
    return t;
}

}  // namespace

ShotFixture ShotFixture::build() {
    ShotFixture f;
    // Tuesday 14 January 2025, 10:12 in the local zone.
    const QDate tuesday(2025, 1, 14);
    f.now = QDateTime(tuesday, QTime(10, 12), Qt::LocalTime);
    const QDate monday = tuesday.addDays(-1);
    // Day 0 is Monday 13 January: at(1, 10, 30) is Tuesday at 10:30, and at(-30, 9) is 14 December
    // 2024 at 9:00.
    auto at = [&](int day, int hour, int minute = 0) {
        return QDateTime(monday.addDays(day), QTime(hour, minute), Qt::LocalTime);
    };

    GoogleAccount account;
    account.email = kEmail;
    account.name = u"Ana Lima"_s;
    account.addedAt = at(-30, 9).toUTC();
    f.accounts = {account};

    GCalendar work{u"ana@example.com"_s, kEmail, u"Work"_s, u"#039BE5"_s, true, u"owner"_s, u"google"_s, std::nullopt};
    GCalendar home{u"family-home"_s, kEmail, u"Home"_s, u"#F6BF26"_s, false, u"writer"_s, u"google"_s, std::nullopt};
    f.calendars = {work, home};

    // Captures by reference, so `f` and the calendar must outlive the calls; both are locals of
    // build().
    auto w = [&](const QString& id, const QString& title, const QDateTime& start, int minutes) {
        f.events << event(id, work.id, work.colorHex, title, start, minutes);
    };
    auto h = [&](const QString& id, const QString& title, const QDateTime& start, int minutes) {
        f.events << event(id, home.id, home.colorHex, title, start, minutes);
    };
    w(u"standup-mon"_s, u"Stand-up"_s, at(0, 9, 30), 15);
    w(u"planning"_s, u"Sprint planning"_s, at(0, 11), 90);
    h(u"dentist"_s, u"Dentist"_s, at(0, 16), 45);
    w(u"standup-tue"_s, u"Stand-up"_s, at(1, 9, 30), 15);
    // Tuesday morning: three overlapping meetings around "now".
    w(u"design-review"_s, u"Design review"_s, at(1, 10), 60);
    // At 10:12 only the design review is running. This one starts at 10:30 and the plumber call at
    // 10:45, so all three overlap from 10:45 to 11:00.
    w(u"one-on-one"_s, u"1:1 with Sam"_s, at(1, 10, 30), 30);
    h(u"call-plumber"_s, u"Call the plumber"_s, at(1, 10, 45), 30);
    w(u"lunch"_s, u"Team lunch"_s, at(1, 12, 30), 60);
    w(u"focus-tue"_s, u"Focus block"_s, at(1, 14), 120);
    w(u"standup-wed"_s, u"Stand-up"_s, at(2, 9, 30), 15);
    w(u"interview"_s, u"Candidate interview"_s, at(2, 13), 60);
    // Starts halfway through the interview, giving Wednesday a two-way overlap from 13:30 to
    // 14:00.
    w(u"retro"_s, u"Retrospective"_s, at(2, 13, 30), 60);
    h(u"school-run"_s, u"School pick-up"_s, at(2, 15, 15), 30);
    w(u"standup-thu"_s, u"Stand-up"_s, at(3, 9, 30), 15);
    w(u"roadmap"_s, u"Roadmap sync"_s, at(3, 11), 60);
    w(u"standup-fri"_s, u"Stand-up"_s, at(4, 9, 30), 15);
    w(u"demo"_s, u"Friday demo"_s, at(4, 16), 45);
    h(u"dinner"_s, u"Dinner with Jo"_s, at(4, 19), 120);
    // Spans Thursday's local midnight to Friday's, 1440 minutes. It is built outside the `w`
    // helper because isAllDay has to be set before the event is added.
    CalendarEvent offsite = event(u"offsite"_s, work.id, work.colorHex, u"Team offsite"_s, at(3, 0), 24 * 60);
    offsite.isAllDay = true;
    f.events << offsite;

    LinearRef linear;
    linear.issueId = u"issue-1"_s;
    linear.identifier = u"PLN-142"_s;
    linear.url = QUrl(u"https://linear.example/PLN-142"_s);
    linear.stateName = u"In Progress"_s;
    linear.priority = 2;
    SlackRef slack;
    slack.connectionID = u"slack-1"_s;
    slack.channelId = u"C01"_s;
    slack.channelName = u"design"_s;
    slack.messageTs = u"1736850000.000100"_s;
    slack.authorName = u"Sam"_s;
    GitHubRef github;
    github.itemId = u"pr-88"_s;
    github.number = 88;
    github.repo = u"plenwick/app"_s;
    github.kind = u"pull"_s;
    github.url = QUrl(u"https://github.example/plenwick/app/pull/88"_s);
    github.state = u"open"_s;
    github.reasons = {u"review_requested"_s};
    github.connectionID = u"github-1"_s;

    f.tasks << task(u"Write the release notes"_s, at(0, 8), TaskSource::local());
    f.tasks << task(u"Fix the calendar sync retry"_s, at(0, 9), TaskSource::linear(linear));
    // Created at 9:50, yet listed before a task from 8:30: the list is not in creation order, and
    // sortOrder is what carries it.
    f.tasks << task(u"Reply to Sam about the icons"_s, at(1, 9, 50), TaskSource::slack(slack));
    f.tasks << task(u"Review: new onboarding flow"_s, at(1, 8, 30), TaskSource::github(github));
    TaskItem scheduled = task(u"Prepare the demo"_s, at(0, 10), TaskSource::local());
    // The only task here with a scheduled start, which AssistantScene::holdTask() requires. 15:00
    // falls inside the 14:00 to 16:00 focus block.
    scheduled.scheduledStart = at(1, 15).toUTC();
    f.tasks << scheduled;
    TaskItem done = task(u"Book the venue"_s, at(-2, 10), TaskSource::local());
    // Completion is a flag and a time, set together: created on Saturday 11 January, done on
    // Monday at 12:00.
    done.isCompleted = true;
    done.completedAt = at(0, 12).toUTC();
    f.tasks << done;
    return f;
}
