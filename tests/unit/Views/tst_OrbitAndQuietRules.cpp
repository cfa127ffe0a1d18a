// The assistant's quiet moment: the empty orbit's states, subtitle, last
// check and chips; and the quiet moves (the longest stretch from the next
// quarter hour, the meeting to prepare, the stale tasks) with their texts.

#include "Store/AppStore.h"
#include "Store/AppStoreSetup.h"
#include "Support/AsyncClock.h"
#include "Support/Kit/Motion.h"
#include "Views/Main/Plenwick/PlenwickEmptyOrbit/OrbitRules.h"
#include "Views/Main/Plenwick/PlenwickEmptyOrbit/PlenwickOrbitModel.h"
#include "Views/Main/Plenwick/PlenwickQuietState/QuietRules.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <numbers>

namespace tst_OrbitAndQuietRules {
using namespace Qt::StringLiterals;

namespace {

using orbit::Source;
// The zone and locale are fixed so that the expected texts don't depend on the machine running the
// tests. In January Berlin is one hour ahead of UTC.
const QTimeZone kBerlin("Europe/Berlin");
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Takes Berlin wall-clock time in January 2025 but returns UTC, so at(10) holds 09:00 UTC. Code
// that formats the value without converting it to the zone shows up as an hour off. The day comes
// last: at(0, 0, 0, 15) is the midnight that ends the 14th.
QDateTime at(int h, int m = 0, int s = 0, int day = 14) {
    return QDateTime(QDate(2025, 1, day), QTime(h, m, s), kBerlin).toUTC();
}

// "10:15-11:30 focus" …
QList<PlenwickBrief::Segment> segments(const QStringList& descs) {
    QList<PlenwickBrief::Segment> out;
    for (const QString& desc : descs) {
        const QStringList f = desc.split(u' ');
        const QStringList ends = f[0].split(u'-');
        // Hours need two digits to match "HH:mm", so write "08:00". Both ends fall on the 14th, so
        // a segment described this way can't run past midnight.
        const QTime s = QTime::fromString(ends[0], u"HH:mm"_s), e = QTime::fromString(ends[1], u"HH:mm"_s);
        PlenwickBrief::Segment seg;
        seg.start = at(s.hour(), s.minute());
        seg.end = at(e.hour(), e.minute());
        // The kind is required; a description without a second word has nothing at this index.
        seg.kind = f[1];
        out << seg;
    }
    return out;
}

// The three combinations in use: (true, false) is the user, (false, true) a room, and (false,
// false) another person.
Attendee guest(bool self, bool resource) {
    Attendee a;
    a.isSelf = self;
    a.isResource = resource;
    return a;
}

CalendarEvent meetingAt(const QString& id, const QDateTime& start, const QList<Attendee>& people) {
    CalendarEvent e;
    e.id = id;
    e.title = id;
    e.start = start;
    // Meetings last 30 minutes, so one that began a minute before "now" is still running.
    e.end = start.addSecs(1800);
    e.attendees = people;
    return e;
}

TaskItem taskOf(const QString& title, const QDateTime& updated, TaskSource source = TaskSource::local()) {
    TaskItem t;
    // The id is computed from the title, so it is the same on each run. Two tasks with the same
    // title get the same id, which means tasks meant to be distinct need different titles.
    t.id = QUuid::createUuidV5(QUuid(), title);
    t.title = title;
    t.updatedAt = updated;
    t.source = std::move(source);
    return t;
}

// Writes the result in the form the segment descriptions use, so expected values can be read
// straight against the input. "none" stands for no stretch and gives a readable failure message.
QString stretch(const std::optional<std::pair<QDateTime, QDateTime>>& s) {
    if (!s) return u"none"_s;
    return s->first.toTimeZone(kBerlin).toString(u"HH:mm"_s) + u'-' +
           s->second.toTimeZone(kBerlin).toString(u"HH:mm"_s);
}

}  // namespace

// A slot ending in _data supplies the rows for the slot of the same name without the ending.
// Store, model and clock are built inside the test that needs them, so nothing carries over
// between tests.
class TestOrbitAndQuietRules : public QObject {
    Q_OBJECT

private slots:
    // ---- the orbit -----------------------------------------------------------------------------------

    void states_data() {
        QTest::addColumn<AssistantAvailability::Value>("availability");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::newRow("on") << AssistantAvailability::On << "Nothing needs you."
                            << "Checked 2 min ago";
        // An unknown availability is presented just like a working assistant, so the view doesn't
        // announce a problem before there is an answer.
        QTest::newRow("unknown") << AssistantAvailability::Unknown << "Nothing needs you."
                                 << "Checked 2 min ago";
        QTest::newRow("off") << AssistantAvailability::Off << "Plenwick is paused."
                             << "Paused";
        QTest::newRow("unreachable") << AssistantAvailability::Unreachable << "Plenwick is out of reach."
                                     << "Can't reach the server";
    }
    void states() {
        QFETCH(AssistantAvailability::Value, availability);
        QFETCH(QString, title);
        QFETCH(QString, status);
        const orbit::State state = orbit::stateOf(availability);
        QCOMPARE(orbit::title(state), title);
        // The last check was 150 s ago, which is rounded down to 2 minutes. Only the listening
        // state mentions it; the paused and unreachable texts ignore the time they are given.
        QCOMPARE(orbit::statusText(state, at(10, 0), at(10, 2, 30)), status);
    }

    // The orbit at rest tells its view nothing: the minute passing leaves its
    // words and chips as they were (a new chip list makes the ring's chips
    // again, and with motion flies them in again); a new state changes its
    // words and keeps the chips.
    void notifiesOnlyWhatChanged() {
        // The clock is declared before the store, which gets a pointer to it, and the store before
        // the model. Locals are destroyed in reverse, so whatever is pointed at outlives its user.
        async::ManualClock clock(at(10));
        AppStore store(AppStore::Setup{.clock = &clock});
        store.setNow(at(10));
        PlenwickOrbitModel model;
        model.setStore(&store);
        model.setAvailability(AssistantAvailability::On);
        // The spies are attached after the store and availability are set. Attached earlier, they
        // would also count the signals of the setup, and the zero counts below would mean nothing.
        QSignalSpy changed(&model, &PlenwickOrbitModel::changed);
        QSignalSpy status(&model, &PlenwickOrbitModel::statusTextChanged);
        QSignalSpy chips(&model, &PlenwickOrbitModel::chipsChanged);
        const QVariantList ring = model.chips();
        // Two empty lists would compare equal further down, so the ring must have chips for that
        // comparison to prove anything.
        QVERIFY(!ring.isEmpty());

        store.setNow(at(10, 1));
        store.setNow(at(10, 2));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(status.count(), 0);
        QCOMPARE(chips.count(), 0);
        // The text has no "min ago" in it because this store has no last check yet. That is why
        // the passing minutes leave it unchanged here.
        QCOMPARE(model.statusText(), u"Listening"_s);

        model.setAvailability(AssistantAvailability::Off);
        // The counts run from the creation of the spies, and they were zero just above, so these
        // are exactly the signals of the switch to Off.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(status.count(), 1);
        QCOMPARE(model.statusText(), u"Paused"_s);
        QCOMPARE(chips.count(), 0);
        QCOMPARE(model.chips(), ring);
    }

    void listeningBeforeTheFirstCheck() {
        // With no last check there is nothing to measure from, so the state's own word replaces
        // "Checked ... ago".
        QCOMPARE(orbit::statusText(orbit::State::listening, std::nullopt, at(10)), u"Listening"_s);
    }

    // Tools come first and the calendar count last, joined by commas with "and" before the final
    // part. Zero calendars are left out rather than counted, one takes the singular, and with
    // nothing to name the text falls back to "your day".
    void subtitles_data() {
        QTest::addColumn<bool>("slack");
        QTest::addColumn<bool>("linear");
        QTest::addColumn<bool>("github");
        QTest::addColumn<int>("calendars");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << false << false << false << 0 << "Watching your day";
        QTest::newRow("one calendar") << false << false << false << 1 << "Watching 1 calendar";
        QTest::newRow("Slack alone") << true << false << false << 0 << "Watching Slack";
        QTest::newRow("two calendars") << false << false << false << 2 << "Watching 2 calendars";
        QTest::newRow("Slack, GitHub and 3 calendars")
            << true << false << true << 3 << "Watching Slack, GitHub and 3 calendars";
    }
    void subtitles() {
        QFETCH(bool, slack);
        QFETCH(bool, linear);
        QFETCH(bool, github);
        QFETCH(int, calendars);
        QFETCH(QString, text);
        QCOMPARE(orbit::watching(orbit::connected(slack, linear, github), calendars), text);
    }

    void ago_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // A check time slightly ahead of now, as clocks that disagree can produce, must not give a
        // negative age.
        QTest::newRow("ahead") << -30 << "just now";
        QTest::newRow("59 s") << 59 << "just now";
        QTest::newRow("60 s") << 60 << "1 min ago";
        // Units are rounded down: 119 minutes are one whole hour and read "an hour ago", and 179
        // minutes are still 2 hours.
        QTest::newRow("119 min") << 119 * 60 << "an hour ago";
        QTest::newRow("120 min") << 120 * 60 << "2 hours ago";
        QTest::newRow("179 min") << 179 * 60 << "2 hours ago";
        // There is no unit above hours, so two days read as 48 hours.
        QTest::newRow("two days") << 2 * 86400 << "48 hours ago";
    }
    void ago() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        // Subtracting a negative number of seconds moves the time forward: the -30 row asks about
        // 12:00:30 as seen from 12:00.
        QCOMPARE(orbit::ago(at(12).addSecs(-seconds), at(12)), text);
    }

    void chips_data() {
        QTest::addColumn<bool>("slack");
        QTest::addColumn<bool>("linear");
        QTest::addColumn<bool>("github");
        QTest::addColumn<QList<int>>("sources");
        QTest::addColumn<QList<double>>("angles");
        // The first chip sits at -100 degrees and the rest are spread evenly, 360 divided by their
        // count. Three chips are 120 apart: -100, 20, 140. With no tool connected the ring shows
        // the full set of sources instead of shrinking to one.
        QTest::newRow("no tool: all four")
            << false << false << false << QList<int>{0, 1, 2, 3} << QList<double>{-100, -10, 80, 170};
        // The sources are the enum's numeric values, so reordering Source changes these rows.
        // Source 0 is present in all three of them, whichever tools are connected.
        QTest::newRow("Linear only") << false << true << false << QList<int>{0, 2} << QList<double>{-100, 80};
        QTest::newRow("three") << true << false << true << QList<int>{0, 1, 3} << QList<double>{-100, 20, 140};
    }
    void chips() {
        QFETCH(bool, slack);
        QFETCH(bool, linear);
        QFETCH(bool, github);
        QFETCH(QList<int>, sources);
        QFETCH(QList<double>, angles);
        const QList<Source> chips = orbit::chips(orbit::connected(slack, linear, github));
        QList<int> got;
        QList<double> gotAngles;
        for (int i = 0; i < chips.size(); ++i) {
            got << int(chips[i]);
            gotAngles << orbit::chipAngle(i, int(chips.size()));
        }
        QCOMPARE(got, sources);
        QCOMPARE(gotAngles, angles);
        // At -100 degrees on a radius of 74 the offset is about (-12.9, -72.9). With y growing
        // downwards, as on screen, that is almost straight up and a little to the left.
        const QPointF first = orbit::chipOffset(0, 4, 74);
        QVERIFY(qAbs(first.x() - 74 * std::cos(-100 * std::numbers::pi / 180)) < 1e-9);
        QVERIFY(first.y() < -72);
    }

    void motion() {
        // The angle is the start plus 360 times elapsed over period: 45 s of 90 s is half a turn.
        // From 300 that makes 480, which wraps to 120.
        QCOMPARE(orbit::driftAngle(0, 45, 90), 180.0);
        QCOMPARE(orbit::driftAngle(300, 45, 90), 120.0);
        // Stopped: the angle stays where it is.
        QCOMPARE(orbit::driftAngle(37.5, 0, 90), 37.5);
        const orbit::PingLook start = orbit::ping(0, 3.6, 20, 74);
        // The pulse grows from radius 20 to radius 74, and its scale is relative to the larger
        // one, so it starts at about 0.27 and ends at 1.
        QCOMPARE(start.scale, 20.0 / 74);
        QCOMPARE(start.opacity, 1.0);
        const orbit::PingLook later = orbit::ping(1.8, 3.6, 20, 74);
        // Halfway through, an even pace would give a scale of about 0.64 and an opacity of 0.5.
        // The tighter bounds show that the pulse moves fast at first and slows towards its end.
        QVERIFY(later.scale > 0.8 && later.opacity < 0.2);
        // The next pulse starts small again.
        QCOMPARE(orbit::ping(3.6, 3.6, 20, 74).scale, 20.0 / 74);
        QCOMPARE(orbit::timingCurve(0.2, 0.6, 0.3, 1.0, 1), 1.0);
        // With 0, 0, 1, 1 the curve has no easing, so half the time is half the way. The small
        // tolerance leaves room for a result reached by calculation.
        QVERIFY(qAbs(orbit::timingCurve(0, 0, 1, 1, 0.5) - 0.5) < 1e-6);
    }

    // The pulse and drift play a bounded run and then rest: the pulse faded out,
    // the ring held where the run ended.
    void restsAfterItsRun_data() {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<bool>("pulseShown");
        QTest::addColumn<double>("angle");
        // The expected angles are derived from the run's length, so they follow a change to the
        // number of plays. The rows themselves assume a run longer than 4.5 s and no longer than
        // 60 s.
        const double run = orbit::ambientRun(3.6);
        QTest::newRow("start") << 0.0 << true << 0.0;
        // The ring turns 4 degrees a second, so 4.5 s gives 18. With a pulse of 3.6 s this moment
        // lies 0.9 s into the second one.
        QTest::newRow("second pulse") << 4.5 << true << 18.0;
        // The end itself already counts as resting. A plain ping would wrap around at this moment
        // and start again at full opacity, so the end of the run has to be checked before the
        // wrap.
        QTest::newRow("run's end") << run << false << 360 * run / 90;
        QTest::newRow("a minute on") << 60.0 << false << 360 * run / 90;
        QTest::newRow("an hour on") << 3600.0 << false << 360 * run / 90;
    }
    void restsAfterItsRun() {
        QFETCH(double, elapsed);
        QFETCH(bool, pulseShown);
        QFETCH(double, angle);
        QCOMPARE(orbit::restingPing(elapsed, 3.6, 20, 74).opacity > 0, pulseShown);
        // The drift takes the pulse's 3.6 s as well as its own 90 s period, because the length of
        // the run comes from the pulse. Both motions therefore stop at the same moment.
        QVERIFY(qAbs(orbit::restingDrift(0, elapsed, 90, 3.6) - angle) < 1e-9);
    }

    void runIsBounded() {
        QCOMPARE(orbit::ambientRun(3.6), 3.6 * kit::kAmbientPlays);
        // A pulse without duration gives a run of zero.
        QCOMPARE(orbit::ambientRun(0), 0.0);
        // Resting, the pulse shows its end: full size, faded out.
        QCOMPARE(orbit::restingPing(100, 3.6, 20, 74).scale, 1.0);
    }

    // ---- the quiet moves --------------------------------------------------------------------------------

    void span_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("text");
        // When both ends fall in the same half of the day, AM or PM is written once, at the end.
        // Minutes are left out on the full hour, so 9:00 reads "9".
        QTest::newRow("morning") << at(9) << at(10, 30) << "9 \u2013 10:30 AM";
        QTest::newRow("over noon") << at(11, 30) << at(13) << "11:30 AM \u2013 1 PM";
        // Noon belongs to PM, so 12 to 1 shares a single marker, while 11:30 to 1 needs both.
        QTest::newRow("from noon") << at(12) << at(13) << "12 \u2013 1 PM";
        QTest::newRow("to midnight") << at(22) << at(0, 0, 0, 15) << "10 PM \u2013 12 AM";
        QTest::newRow("quarters") << at(8, 45) << at(9, 15) << "8:45 \u2013 9:15 AM";
    }
    void span() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        QCOMPARE(quiet::span(start, end, kBerlin, kEnglish), text);
    }

    void floor_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("floor");
        // Despite its name, floorOf goes up to the next quarter hour: it is the lower bound for
        // where a stretch may begin.
        QTest::newRow("10:07:30") << at(10, 7, 30) << at(10, 15);
        // Seconds are dropped before rounding. If they counted, 10:15:40 would be past the quarter
        // and jump to 10:30.
        QTest::newRow("10:15:40") << at(10, 15, 40) << at(10, 15);
        QTest::newRow("10:00") << at(10) << at(10);
    }
    void floor() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, floor);
        QCOMPARE(quiet::floorOf(now, kBerlin), floor);
    }

    void longestStretch_data() {
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QString>("stretch");
        // The tests ask at 10:07, so the earliest start is 10:15 and the segment loses its first
        // eight minutes.
        QTest::newRow("clipped to the quarter") << QStringList{u"10:07-11:30 focus"_s} << "10:15-11:30";
        // The length is measured after clipping. The segment is 63 minutes long, but from 10:15 to
        // 11:10 just 55 are left, below the minimum of one hour.
        QTest::newRow("55 minutes is too short")
            << QStringList{u"10:07-11:10 focus"_s, u"11:10-12:00 meeting"_s} << "none";
        QTest::newRow("exactly an hour") << QStringList{u"10:07-11:15 free"_s} << "10:15-11:15";
        // Both focus segments last 90 minutes. On a tie the earlier one is kept, so a later one
        // has to be strictly longer to replace it.
        QTest::newRow("two equal gaps: the earlier")
            << QStringList{u"11:00-12:30 focus"_s, u"12:30-13:00 meeting"_s, u"14:00-15:30 focus"_s} << "11:00-12:30";
        // The kind decides before the length does: three hours of meeting lose to nothing at all.
        // Segments of kind "focus" and "free" do count, as the other rows show.
        QTest::newRow("meetings and tasks never count")
            << QStringList{u"11:00-14:00 meeting"_s, u"14:00-16:00 task"_s} << "none";
        QTest::newRow("a past segment drops out") << QStringList{u"08:00-09:30 focus"_s} << "none";
        QTest::newRow("after the working day") << QStringList{} << "none";
    }
    void longestStretch() {
        QFETCH(QStringList, segments);
        QFETCH(QString, stretch);
        // The helpers need their namespace in front because the fetched variables segments and
        // stretch hide them inside this function.
        QCOMPARE(tst_OrbitAndQuietRules::stretch(quiet::longestStretch(tst_OrbitAndQuietRules::segments(segments),
                                                                       quiet::floorOf(at(10, 7), kBerlin))),
                 stretch);
    }

    void meetingToPrepare() {
        const QDateTime now = at(10, 7);
        // Each entry before "review" is ruled out for its own reason: it has begun, it has a room
        // but no other person, the user declined it, or the user is alone in it. The answer is
        // therefore the last entry rather than the next one by time.
        const QList<CalendarEvent> agenda{
            meetingAt(u"running"_s, at(10, 6), {guest(true, false), guest(false, false)}),
            meetingAt(u"room-only"_s, at(11), {guest(true, false), guest(false, true)}),
            [&] {
                // This meeting does have another person in it, so the declined response is what
                // excludes it.
                CalendarEvent e = meetingAt(u"declined"_s, at(11, 30), {guest(false, false)});
                e.myResponse = u"declined"_s;
                return e;
            }(),
            meetingAt(u"alone"_s, at(11, 45), {guest(true, false)}),
            meetingAt(u"review"_s, at(14, 30), {guest(true, false), guest(false, false)}),
        };
        const std::optional<CalendarEvent> next = quiet::nextToPrep(agenda, now);
        QVERIFY(next);
        QCOMPARE(next->id, u"review"_s);
        QCOMPARE(quiet::nextToPrep({agenda[0]}, now), std::nullopt);
        // A meeting that starts exactly now is already too late to prepare for; its start must lie
        // after now.
        QCOMPARE(quiet::nextToPrep({meetingAt(u"now"_s, now, {guest(false, false)})}, now), std::nullopt);
    }

    void staleTasks() {
        const QDateTime now = at(10);
        const QDateTime cutoff = now.addDays(-14);
        // The four exceptions were last touched 44 days ago, well past the limit, so the one field
        // set on each of them is what keeps it out: completed, deleted, put off to someday, or
        // placed in the calendar.
        TaskItem done = taskOf(u"done"_s, cutoff.addDays(-30));
        done.isCompleted = true;
        TaskItem trashed = taskOf(u"trashed"_s, cutoff.addDays(-30));
        trashed.deletedAt = now;
        TaskItem someday = taskOf(u"someday"_s, cutoff.addDays(-30));
        someday.isSomeday = true;
        TaskItem placed = taskOf(u"placed"_s, cutoff.addDays(-30));
        placed.scheduledStart = now;
        const QList<TaskItem> tasks{
            taskOf(u"exactly"_s, cutoff), taskOf(u"older"_s, cutoff.addSecs(-1)), done, trashed, someday, placed};
        const QList<TaskItem> stale = quiet::staleTasks(tasks, now);
        QCOMPARE(stale.size(), 1);
        QCOMPARE(stale[0].title, u"older"_s);
    }

    void sourceLabels() {
        LinearRef ref;
        ref.issueId = u"i"_s;
        const TaskItem linear = taskOf(u"l"_s, at(9), TaskSource::linear(ref));
        const TaskItem local = taskOf(u"x"_s, at(9));
        // The label appears when the tasks share Linear as their source, and a single local task
        // among them removes it. It brings its own separator and trailing space, so an empty label
        // leaves no stray dot behind.
        QCOMPARE(quiet::sourceLabel({linear, linear}), u"Linear \u00B7 "_s);
        QCOMPARE(quiet::sourceLabel({linear, local}), QString());
        QCOMPARE(quiet::sourceLabel({local}), QString());
    }

    void moves() {
        quiet::Inputs in;
        in.now = at(10, 7);
        in.zone = kBerlin;
        in.locale = kEnglish;
        // The focus segment is clipped to 10:15 like in longestStretch and still lasts 75 minutes,
        // enough for a hold.
        in.segments = segments({u"10:07-11:30 focus"_s, u"11:30-12:00 meeting"_s});
        // The event id contains a bar itself. Splitting a move's id at bars would cut it, so
        // "prep|" has to be treated as a prefix.
        CalendarEvent review = meetingAt(u"cal|review"_s, at(14, 30), {guest(false, false)});
        review.title = u"Ana / Sam: review"_s;
        in.agenda = {review};
        in.tasks = {taskOf(u"old"_s, in.now.addDays(-20)), taskOf(u"older"_s, in.now.addDays(-40))};
        // The short title is used for the move's heading, while the question to the assistant
        // keeps the event's full title. The checks on moves[1] below hold both apart.
        in.displayTitle = [](const CalendarEvent&) { return u"Sam"_s; };
        const QList<quiet::Move> moves = quiet::moves(in);
        QCOMPARE(moves.size(), 3);
        // The id comes from the clipped start, not from now, so it stays the same while the
        // minutes pass within one quarter hour.
        QCOMPARE(moves[0].id, u"hold|"_s + QString::number(at(10, 15).toSecsSinceEpoch()));
        QCOMPARE(moves[0].title, u"Hold 10:15 \u2013 11:30 AM for focus"_s);
        QCOMPARE(moves[0].ask, u"Hold 10:15 \u2013 11:30 AM today for focus."_s);
        QCOMPARE(moves[1].id, u"prep|cal|review"_s);
        QCOMPARE(moves[1].title, u"Prep Sam"_s);
        QCOMPARE(moves[1].detail, u"2:30 \u00B7 what to know going in"_s);
        // The time has three forms: no marker in the detail, lower-case "pm" in this question, and
        // capital AM or PM in the hold's range.
        QCOMPARE(moves[1].ask, u"Prep me for Ana / Sam: review at 2:30 pm."_s);
        // The count is part of the id, so the move gets a new identity when the number of stale
        // tasks changes.
        QCOMPARE(moves[2].id, u"stale|2"_s);
        QCOMPARE(moves[2].title, u"Tidy 2 stale tasks"_s);
        QCOMPARE(moves[2].detail, u"Untouched for two weeks"_s);
        // The tidy move carries no question for the assistant, unlike the other two.
        QCOMPARE(moves[2].ask, QString());

        // One task takes the singular. The stale move is the last in the list, after hold and
        // prep, which is why last() finds it.
        in.tasks = {in.tasks.first()};
        QCOMPARE(quiet::moves(in).last().title, u"Tidy 1 stale task"_s);
        in.segments.clear();
        in.agenda.clear();
        in.tasks.clear();
        // Without segments, meetings and tasks the list is empty; no placeholder move is added.
        QVERIFY(quiet::moves(in).isEmpty());
    }
};

// Unlike the appless variant, this creates an application object before the tests run, so the
// store and model here are used with one in place.
QTEST_MAIN(TestOrbitAndQuietRules)
}  // namespace tst_OrbitAndQuietRules
#include "tst_OrbitAndQuietRules.moc"
