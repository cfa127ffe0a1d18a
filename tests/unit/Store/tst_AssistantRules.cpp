// The assistant store's rules without a store: the merge of the server's
// actions, held keys and tasks, the proposals' order, which actions run without
// the user's OK, the capped id lists, and the local brief.

#include "TimeZoneScope.h"

#include "Store/Assistant/ActionTargets.h"
#include "Store/Assistant/AssistantRules.h"
#include "Store/Assistant/LocalBrief.h"

#include <QTest>

namespace tst_AssistantRules {
using namespace Qt::StringLiterals;

namespace {

using Kind = PlenwickAction::Kind;
using Status = PlenwickAction::Status;
using Scope = PlenwickAction::Scope;

// A Monday, which is where the "Mon" and "Tue" of the card texts come from.
const QDate kDay(2025, 1, 6);

// A local time, with days counted from kDay: at(23, 0, -1) is eleven at night on 5 January.
QDateTime at(int h, int m = 0, int days = 0) { return QDateTime(kDay.addDays(days), QTime(h, m)); }

// "id:role:text" with role u(ser), a(ssistant) or e (a failed reply); "|" between messages.
QList<PlenwickMessage> chat(const QString& desc) {
    // Ids and texts are written out by hand, so a test can give the same question different ids on
    // this machine and on the server.
    QList<PlenwickMessage> out;
    for (const QString& one : desc.split(u'|', Qt::SkipEmptyParts)) {
        PlenwickMessage m;
        m.id = one.section(u':', 0, 0);
        const QString role = one.section(u':', 1, 1);
        // "e" is not a third role: it gives an assistant message, which the error flag then marks
        // as failed.
        m.role = role == u"u"_s ? PlenwickMessage::Role::user : PlenwickMessage::Role::assistant;
        m.isError = role == u"e"_s;
        // Takes everything after the second colon, so a text may hold colons itself, and "l2:e:"
        // gives a failed reply with an empty text.
        m.text = one.section(u':', 2);
        out << m;
    }
    return out;
}

// "id:status@hour" with status one of p(ending), r (proposed), a(pplied), d(eclined), f(ailed);
// "@-" means undated, "@y9" created yesterday at 9.
PlenwickAction act(const QString& desc) {
    PlenwickAction a;
    const QString id = desc.section(u':', 0, 0);
    const QString rest = desc.section(u':', 1);
    a.id = id;
    // Reads one letter and needs it to be there. A letter that is not in the list below ends up as
    // failed.
    const QChar s = rest.at(0);
    a.status = s == u'p'   ? Status::pending
               : s == u'r' ? Status::proposed
               : s == u'a' ? Status::applied
               : s == u'd' ? Status::declined
                           : Status::failed;
    const QString when = rest.section(u'@', 1);
    // "y9" becomes nine o'clock the day before. For "-" neither branch runs and the action stays
    // undated, which the merge treats as a case of its own.
    if (when.startsWith(u'y')) a.createdAt = at(when.mid(1).toInt(), 0, -1);
    else if (when != u"-"_s) a.createdAt = at(when.toInt());
    return a;
}

QList<PlenwickAction> acts(const QString& descs) {
    QList<PlenwickAction> out;
    for (const QString& s : descs.split(u' ', Qt::SkipEmptyParts)) out << act(s);
    return out;
}

// Keeps the list's order, so one text comparison checks which actions are there, their order and
// their status.
QString ids(const QList<PlenwickAction>& list) {
    QStringList out;
    for (const PlenwickAction& a : list) out << a.id + u':' + PlenwickAction::wireText(a.status).left(1);
    return out.join(u' ');
}

// Scope own is the default so that the gate tests show the kind and the payload deciding, even
// when the server calls an action the user's own.
PlenwickAction ofKind(Kind kind, PlenwickJSON::Object payload, Scope scope = Scope::own) {
    PlenwickAction a;
    a.id = u"x"_s;
    a.kind = kind;
    a.scope = scope;
    a.payload = std::move(payload);
    return a;
}

// The organiser is kept apart from the guest list: with mine set to false the event belongs to
// someone else even if it has no guests.
CalendarEvent eventOf(const QString& key, const QList<QPair<QString, bool>>& guests, bool mine = true) {
    CalendarEvent e;
    e.id = key;
    e.accountEmail = u"me@example.com"_s;
    Attendee organiser;
    organiser.email = mine ? u"me@example.com"_s : u"boss@example.com"_s;
    organiser.isSelf = mine;
    e.organizer = organiser;
    for (const auto& [email, self] : guests) {
        Attendee g;
        g.email = email;
        g.isSelf = self;
        e.attendees << g;
    }
    // Follows the list here. ownWorld() overrides it for one event to get a count that the list
    // does not explain.
    e.attendeeCount = e.attendees.size();
    return e;
}

// The id "primary" gives the user's own calendar, named "Me"; another id gives "Team". The card
// texts show these names, not the ids.
GCalendar calendarOf(const QString& id, const QString& role) {
    GCalendar c;
    c.id = id;
    c.accountEmail = u"me@example.com"_s;
    c.summary = id == u"primary"_s ? u"Me"_s : u"Team"_s;
    c.accessRole = role;
    c.isPrimary = id == u"primary"_s;
    return c;
}

// Fixed ids, because the data tables write them into payloads as text and findTask below has to
// recognise them.
const QUuid kLinearTask = QUuid::fromString(u"{11111111-1111-1111-1111-111111111111}"_s);
const QUuid kLocalTask = QUuid::fromString(u"{22222222-2222-2222-2222-222222222222}"_s);
// Planned, with its block written on the team calendar.
const QUuid kTeamBlockedTask = QUuid::fromString(u"{33333333-3333-3333-3333-333333333333}"_s);
// Not planned yet; its block is to go on the team calendar.
const QUuid kTeamBlocksTask = QUuid::fromString(u"{44444444-4444-4444-4444-444444444444}"_s);

// The user's own primary calendar, a team calendar they may write to, a few
// events on them, a Linear task whose workspace marks issues done and a local task.
assistant::OwnData ownWorld() {
    // Built on the first call and then shared. Being static, it can be used by the lookups without
    // a capture and outlives the OwnData that holds them.
    static const QHash<QString, CalendarEvent> events = [] {
        QHash<QString, CalendarEvent> e;
        // No guest is listed, yet the count says four. A rule that looks at the list alone would
        // take this event for one without guests.
        CalendarEvent counted = eventOf(u"counted"_s, {});
        counted.attendeeCount = 4;
        e.insert(u"solo"_s, eventOf(u"solo"_s, {{u"me@example.com"_s, true}}));
        e.insert(u"team"_s, eventOf(u"team"_s, {{u"me@example.com"_s, true}, {u"ana@example.com"_s, false}}));
        e.insert(u"theirs"_s, eventOf(u"theirs"_s, {}, false));
        e.insert(u"counted"_s, counted);
        // The user is the only guest, so nothing but the calendar can make this event one that
        // others see.
        CalendarEvent shared = eventOf(u"onTeam"_s, {{u"me@example.com"_s, true}});
        shared.calendarId = u"team"_s;
        e.insert(u"onTeam"_s, shared);
        // Fills in what the entries have in common once they are all in. Only an empty calendar is
        // set to "primary", so "onTeam" keeps its own.
        for (CalendarEvent& x : e) {
            if (x.calendarId.isEmpty()) x.calendarId = u"primary"_s;
            // The title is the key, which is why a card about the event "team" quotes that word.
            x.title = x.id;
            // Fixed in UTC, so a card drawn in that zone reads "Mon 09:00" whatever the machine's
            // own zone is.
            x.start = QDateTime(kDay, QTime(9, 0), Qt::UTC);
            x.end = x.start.addSecs(3600);
        }
        return e;
    }();
    assistant::OwnData own;
    // An unknown key gives no event. The rows for "nope" and "gone" depend on that, and they
    // expect opposite answers for a move and for an undo.
    own.findEvent = [](const QString& key) -> std::optional<CalendarEvent> {
        if (events.contains(key)) return events.value(key);
        return std::nullopt;
    };
    // The item is started before the id is checked, but it is returned only for the four known
    // ids. A random id gives no task.
    own.findTask = [](const QUuid& id) -> std::optional<TaskItem> {
        TaskItem t;
        t.id = id;
        if (id == kLinearTask) {
            LinearRef ref;
            ref.issueId = u"iss_1"_s;
            ref.identifier = u"ENG-7"_s;
            t.title = u"Fix login"_s;
            // The Linear source is what completionReachesTool below looks at, so completing this
            // task also moves its issue.
            t.source = TaskSource::linear(ref);
            return t;
        }
        if (id == kLocalTask) {
            t.title = u"Plan"_s;
            return t;
        }
        if (id == kTeamBlockedTask || id == kTeamBlocksTask) {
            t.title = u"Standup notes"_s;
            t.blockOnCalendar = true;
            t.blockCalendarChoice = u"me@example.com|team"_s;
            // Both team tasks want a block there, but only this one has a block written already.
            // blockCalendarChoice says where a block is to go, blockCalendarKey where the existing
            // one is.
            if (id == kTeamBlockedTask) {
                t.scheduledStart = QDateTime(kDay, QTime(9, 0), Qt::UTC);
                t.blockEventId = u"blk1"_s;
                t.blockCalendarKey = u"me@example.com|team"_s;
            }
            return t;
        }
        return std::nullopt;
    };
    // Looks an issue up by its id without going through a task, for actions that name the issue
    // itself.
    own.linearIssue = [](const QString& issueId) -> std::optional<LinearRef> {
        if (issueId != u"iss_1"_s) return std::nullopt;
        LinearRef ref;
        ref.issueId = issueId;
        ref.identifier = u"ENG-7"_s;
        return ref;
    };
    own.completionReachesTool = [](const TaskItem& t) { return t.source.kind() == TaskSource::Kind::linear; };
    // Keys have the form account|id. The role "writer" on the team calendar means the user can
    // write to it without owning it.
    own.calendar = [](const QString& key) -> std::optional<GCalendar> {
        if (key == u"me@example.com|primary"_s) return calendarOf(u"primary"_s, u"owner"_s);
        if (key == u"me@example.com|team"_s) return calendarOf(u"team"_s, u"writer"_s);
        return std::nullopt;
    };
    // The account is ignored. A missing id is not equal to "team", so an action that names no
    // calendar lands on the primary one.
    own.createsOn = [](const std::optional<QString>&, const std::optional<QString>& id) {
        return id == u"team"_s ? calendarOf(u"team"_s, u"writer"_s) : calendarOf(u"primary"_s, u"owner"_s);
    };
    own.blockCalendar = calendarOf(u"primary"_s, u"owner"_s);
    // A task that does not ask for a block has no target, and planning it touches no calendar. For
    // the others the choice kept on the task decides, not the payload.
    own.taskBlockTarget = [](const TaskItem& t) -> std::optional<GCalendar> {
        if (t.blockOnCalendar != true) return std::nullopt;
        return t.blockCalendarChoice == u"me@example.com|team"_s ? calendarOf(u"team"_s, u"writer"_s)
                                                                 : calendarOf(u"primary"_s, u"owner"_s);
    };
    return own;
}

// The id comes from the start time, so meetings in one list need different starts to have
// different ids. The response is left unset when none is given.
CalendarEvent meeting(const QDateTime& start, const QDateTime& end, const QString& response = {}) {
    CalendarEvent e;
    e.id = u"m"_s + start.toString(u"hhmm"_s);
    e.start = start;
    e.end = end;
    e.status = u"confirmed"_s;
    if (!response.isEmpty()) e.myResponse = response;
    return e;
}

TaskItem taskAt(const QDateTime& start, int minutes) {
    TaskItem t;
    t.scheduledStart = start;
    t.durationMinutes = minutes;
    return t;
}

// Slack's Acme workspace with #general (C1), #eng (C2) and Sam Lee (U1), over ownWorld(), at 08:00 UTC.
assistant::TargetLookups cardLookups() {
    // Names, time, zone and locale are all fixed here, so a card's text depends on the action
    // alone.
    assistant::TargetLookups l;
    l.own = ownWorld();
    SlackConnection acme;
    // The connection's id joins team and user, while teamId holds the team alone. The name lookups
    // below are asked with the first; a payload's teamId is matched with the second.
    acme.id = u"T1|U0"_s;
    acme.teamId = u"T1"_s;
    acme.teamName = u"Acme"_s;
    l.slack = {acme};
    // A channel is known only within its workspace. C9, used by a row below, is missing, so the
    // card cannot name it.
    l.slackChannel = [](const QString& id, const QString& ws) -> std::optional<QString> {
        if (ws != u"T1|U0"_s) return std::nullopt;
        if (id == u"C1"_s) return u"general"_s;
        if (id == u"C2"_s) return u"eng"_s;
        return std::nullopt;
    };
    l.slackUser = [](const QString& id, const QString& ws) -> std::optional<QString> {
        if (ws == u"T1|U0"_s && id == u"U1"_s) return u"Sam Lee"_s;
        return std::nullopt;
    };
    // An hour before the world's events begin, and before the send time in the thread reply row.
    l.now = QDateTime(kDay, QTime(8, 0), Qt::UTC);
    l.zone = QTimeZone::utc();
    l.locale = QLocale::c();
    return l;
}

// Writes the day's strip as one line, such as "09:00-10:00 focus grid", so a row checks the order,
// times, kinds and colours of the segments together.
QString strip(const LocalBrief& b) {
    QStringList out;
    for (const PlenwickBrief::Segment& s : b.segments)
        out << u"%1-%2 %3 %4"_s.arg(s.start.toString(u"hh:mm"_s), s.end.toString(u"hh:mm"_s), s.kind, s.color);
    return out.join(u", "_s);
}

}  // namespace

// Most tests run in Berlin time, set before each row. Those that compare the wording of cards put
// UTC on top of it for the length of the function.
class TestAssistantRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each row and cleanup() after it, also when the row failed, so a
    // zone does not carry over into the next row.
    void init() { m_zone.emplace("Europe/Berlin"); }
    void cleanup() { m_zone.reset(); }

    // The rows tell two questions apart: whose copy wins when both sides have an action, and
    // whether a local action the server did not list stays.
    void merge_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("performing");
        QTest::addColumn<QString>("expected");
        // a takes the server's status, c is new, and b stays as a proposal made today. Sorted by
        // 11, 10 and 9 o'clock this gives c, b, a.
        QTest::newRow("server replaces and adds, newest first") << "a:p@9 b:r@10"
                                                                << "a:a@9 c:r@11"
                                                                << ""
                                                                << "c:p b:p a:a";
        // The server's answer may be older than what is going on here, so its "failed" must not
        // replace an action this machine is carrying out.
        QTest::newRow("a copy being performed here wins") << "a:p@9"
                                                          << "a:f@9"
                                                          << "a"
                                                          << "a:p";
        // Without the entry in the performing set this proposal would go, as the one from
        // yesterday does two rows below.
        QTest::newRow("performing keeps an unlisted old proposal") << "a:r@y9"
                                                                   << ""
                                                                   << "a"
                                                                   << "a:p";
        // An undated proposal cannot be shown to be from an earlier day, so it gets the benefit of
        // the doubt.
        QTest::newRow("unlisted proposal of today or undated stays") << "a:r@8 b:r@-"
                                                                     << ""
                                                                     << ""
                                                                     << "a:p b:p";
        // The cut is at midnight: nine o'clock yesterday lies before it, nine o'clock today after
        // it.
        QTest::newRow("unlisted proposal of yesterday goes") << "a:r@y9 b:r@9"
                                                             << ""
                                                             << ""
                                                             << "b:p";
        // Only open proposals grow stale. Something done, failed or declined is a record and
        // stays, here from the hours 9, 8 and 7 of the day before.
        QTest::newRow("unlisted non-proposals stay whatever their age") << "a:a@y9 b:f@y8 c:d@y7"
                                                                        << ""
                                                                        << ""
                                                                        << "a:a b:f c:d";
        QTest::newRow("undated last") << ""
                                      << "u:p@- a:p@9 b:p@12"
                                      << ""
                                      << "b:p a:p u:p";
        // Duplicates already in the local list are reduced to one, and the earlier entry in the
        // list decides the status.
        QTest::newRow("first of duplicate local ids kept") << "a:a@9 a:f@9"
                                                           << ""
                                                           << ""
                                                           << "a:a";
    }
    void merge() {
        QFETCH(QString, current);
        QFETCH(QString, incoming);
        QFETCH(QString, performing);
        QFETCH(QString, expected);
        QSet<QString> busy;
        for (const QString& id : performing.split(u' ', Qt::SkipEmptyParts)) busy.insert(id);
        // Midnight, passed last, is the limit that old proposals are measured against in the rows
        // above.
        const auto merged = assistant::mergeActions(acts(current), acts(incoming), busy, at(13), at(0));
        // Statuses by their first letter: p(ending|roposed) both read "p".
        QCOMPARE(ids(merged), expected);
    }

    void proposalsAndHeld() {
        // Only c is no proposal. The ids are out of time order, so the next check shows both the
        // filter and the sorting.
        QList<PlenwickAction> list = acts(u"a:r@10 b:r@- c:a@9 d:r@8"_s);
        // Oldest first with the undated one in front: b, d at 8, a at 10. This is the reverse of
        // mergeActions, which puts the newest first and undated actions last.
        QCOMPARE(ids(assistant::proposals(list)), u"b:p d:p a:p"_s);

        // The task id is no UUID. It has to be skipped by heldTaskIDs, not turned into a null id
        // in the set.
        PlenwickAction hold = ofKind(Kind::holdTime, {{u"eventKey"_s, u"k1"_s}, {u"taskId"_s, u"not-a-uuid"_s}});
        hold.id = u"hold"_s;
        hold.status = Status::applied;
        PlenwickAction created = ofKind(Kind::createEvent, {});
        created.id = u"created"_s;
        // Accepted counts as held, like applied: this action's k2 is expected in the set once its
        // event has been recorded.
        created.status = Status::accepted;
        // Has an event key and is applied, but moving an event holds no time for the user, so k3
        // is in neither expected set.
        PlenwickAction moved = ofKind(Kind::moveEvent, {{u"eventKey"_s, u"k3"_s}});
        moved.id = u"moved"_s;
        moved.status = Status::applied;
        const QUuid task = QUuid::createUuid();
        // Written without braces, the form in which payloads carry task ids throughout these
        // tests.
        PlenwickAction scheduled = ofKind(Kind::scheduleTask, {{u"taskId"_s, task.toString(QUuid::WithoutBraces)}});
        scheduled.id = u"sched"_s;
        scheduled.status = Status::applied;
        PlenwickAction proposed = ofKind(Kind::holdTime, {{u"eventKey"_s, u"k4"_s}});
        proposed.id = u"prop"_s;
        // Nothing has been put on the calendar for a proposal yet, so k4 must not appear.
        proposed.status = Status::proposed;
        const QList<PlenwickAction> all{hold, created, moved, scheduled, proposed};
        // The recorded key wins over the payload's; a new event without one in its payload needs the record.
        QCOMPARE(assistant::heldEventKeys(all, {{u"created"_s, u"k2"_s}, {u"hold"_s, u"k1b"_s}}),
                 (QSet<QString>{u"k1b"_s, u"k2"_s}));
        // Without records the hold falls back to k1 from its payload. The new event drops out, as
        // its key is known only once it has been made.
        QCOMPARE(assistant::heldEventKeys(all, {}), (QSet<QString>{u"k1"_s}));
        // Only the scheduled task is left: the hold's id cannot be read and the other actions name
        // no task.
        QCOMPARE(assistant::heldTaskIDs(all), (QSet<QUuid>{task}));
    }

    // Time held for the user, not a meeting the assistant set up with others.
    void meetingsAreNotHeld_data() {
        // An event made by the assistant counts as held time as long as nobody else is invited.
        QTest::addColumn<PlenwickAction>("action");
        QTest::addColumn<bool>("held");
        using O = PlenwickJSON::Object;
        using A = PlenwickJSON::Array;
        QTest::newRow("new event for the user alone") << ofKind(Kind::createEvent, {}) << true;
        // An empty list must read like a missing one. A check for the key alone would take this
        // for a meeting.
        QTest::newRow("new event, empty guest list") << ofKind(Kind::createEvent, O{{u"attendees"_s, A{}}}) << true;
        QTest::newRow("new event inviting a guest")
            << ofKind(Kind::createEvent, O{{u"attendees"_s, A{u"sam@example.com"_s}}}) << false;
        QTest::newRow("hold") << ofKind(Kind::holdTime, {}) << true;
    }

    void meetingsAreNotHeld() {
        QFETCH(PlenwickAction, action);
        QFETCH(bool, held);
        // The status has to be one that holds time, or each row would come out as not held
        // whatever its guests.
        action.status = Status::applied;
        // Every row gets a recorded key, so a false result can only come from the guests and not
        // from a missing key.
        const QSet<QString> keys = assistant::heldEventKeys({action}, {{action.id, u"made"_s}});
        QCOMPARE(keys.contains(u"made"_s), held);
    }

    // A day's read replaces the thread with the server's, but keeps the failed turns only this
    // machine knows of, with their Retry.
    void failedTurnsOutlastARead_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("expected");
        // The server stored the question as s3, so l1 must not appear a second time. The two are
        // matched by text, as their ids differ, and the failed reply l2 is placed after s3.
        QTest::newRow("the server kept the question")
            << "s1:u:Plan|s2:a:Sure|l1:u:Hi|l2:e:"
            << "s1:u:Plan|s2:a:Sure|s3:u:Hi" << QStringList{"s1", "s2", "s3", "l2"};
        // The question never reached the server, so it is kept along with its failed reply; the
        // reply alone would have nothing to retry.
        QTest::newRow("the server has neither") << "s1:u:Plan|s2:a:Sure|l1:u:Hi|l2:e:"
                                                << "s1:u:Plan|s2:a:Sure" << QStringList{"s1", "s2", "l1", "l2"};
        // The failed reply stays beside its own question. Put at the end, it would look like the
        // answer to "Again", which did succeed.
        QTest::newRow("a later turn went through")
            << "l1:u:Hi|l2:e:"
            << "s3:u:Hi|s4:u:Again|s5:a:Done" << QStringList{"s3", "l2", "s4", "s5"};
        // The failed reply has the same id on both sides and must be shown once.
        QTest::newRow("the server has the failed reply") << "s1:u:Hi|s2:e:"
                                                         << "s1:u:Hi|s2:e:" << QStringList{"s1", "s2"};
        // A local question without a failed reply is not kept: here the server's thread is taken
        // as it is and l1 goes.
        QTest::newRow("nothing failed") << "s1:u:Plan|l1:u:Hi"
                                        << "s1:u:Plan" << QStringList{"s1"};
        QTest::newRow("an empty thread on the server") << "l1:u:Hi|l2:e:"
                                                       << "" << QStringList{"l1", "l2"};
    }
    void failedTurnsOutlastARead() {
        QFETCH(QString, local);
        QFETCH(QString, server);
        QFETCH(QStringList, expected);
        QStringList ids;
        // Collects the ids in the order of the thread, so a reply in the wrong place fails as much
        // as a missing one.
        for (const PlenwickMessage& m : assistant::keepFailedTurns(chat(local), chat(server))) ids << m.id;
        QCOMPARE(ids, expected);
    }

    // Each row has scope own, so a false is always due to what the action would touch: other
    // people, another tool or a calendar that others see.
    void ownDataGate_data() {
        QTest::addColumn<PlenwickAction>("action");
        QTest::addColumn<bool>("runsAlone");
        using O = PlenwickJSON::Object;
        using A = PlenwickJSON::Array;
        // The base for the payloads below. It names no calendar, which puts a hold or a new event
        // on the user's primary one.
        const O at9{{u"start"_s, u"2025-01-06T09:00:00Z"_s}, {u"durationMinutes"_s, 60}};
        QTest::newRow("task created") << ofKind(Kind::createTask, {{u"title"_s, u"T"_s}}) << true;
        // "t" matches no task, so no Linear issue and no block are known that completing it could
        // reach.
        QTest::newRow("task completed") << ofKind(Kind::completeTask, {{u"taskId"_s, u"t"_s}}) << true;
        const QString linear = kLinearTask.toString(QUuid::WithoutBraces);
        const QString local = kLocalTask.toString(QUuid::WithoutBraces);
        QTest::newRow("local task completed") << ofKind(Kind::completeTask, {{u"taskId"_s, local}}) << true;
        // Its issue moves in Linear: that reaches the team, whatever the kind says.
        QTest::newRow("Linear task completed") << ofKind(Kind::completeTask, {{u"taskId"_s, linear}}) << false;
        // A copy, so that at9 still names no calendar for the plain holds further down.
        O onTeam = at9;
        onTeam.insert(u"accountEmail"_s, u"me@example.com"_s);
        onTeam.insert(u"calendarId"_s, u"team"_s);
        QTest::newRow("hold on a team calendar") << ofKind(Kind::holdTime, onTeam) << false;
        QTest::newRow("event on a team calendar") << ofKind(Kind::createEvent, onTeam) << false;
        O workOnTeam = onTeam;
        workOnTeam.insert(u"work"_s, O{{u"source"_s, u"linear"_s}, {u"id"_s, u"L-1"_s}});
        workOnTeam.insert(u"block"_s, true);
        QTest::newRow("work block on a team calendar") << ofKind(Kind::holdTime, workOnTeam) << false;
        // The row above already holds its own copy, so the change affects only what follows.
        // Without a block the hold writes nothing to a calendar, and the team calendar it names no
        // longer matters.
        workOnTeam.insert(u"block"_s, false);
        QTest::newRow("work hold without a block") << ofKind(Kind::holdTime, workOnTeam) << true;
        // The event is the user's own and has no other guest. The calendar alone makes the move
        // visible to others.
        QTest::newRow("move own solo event on a team calendar")
            << ofKind(Kind::moveEvent, {{u"eventKey"_s, u"onTeam"_s}}) << false;
        // A task's block on a calendar others see moves, changes or goes with the task.
        const QString teamBlocked = kTeamBlockedTask.toString(QUuid::WithoutBraces);
        const QString teamBlocks = kTeamBlocksTask.toString(QUuid::WithoutBraces);
        O planned = at9;
        // The payload names no calendar. The gate has to look the task up and ask where its block
        // would go to find the team calendar.
        planned.insert(u"taskId"_s, teamBlocks);
        QTest::newRow("planning a task whose block goes on a team calendar")
            << ofKind(Kind::scheduleTask, planned) << false;
        QTest::newRow("a hold for a task whose block goes on a team calendar")
            << ofKind(Kind::holdTime, planned) << false;
        // Replaces the task id, so the same time and length now belong to a task without a block.
        planned.insert(u"taskId"_s, local);
        QTest::newRow("planning a task without a block") << ofKind(Kind::scheduleTask, planned) << true;
        QTest::newRow("a hold for a task without a block") << ofKind(Kind::holdTime, planned) << true;
        // This task's block already exists, and a new title would change an event on the team
        // calendar.
        QTest::newRow("changing a task whose block is on a team calendar")
            << ofKind(Kind::updateTask, {{u"taskId"_s, teamBlocked}, {u"title"_s, u"Notes"_s}}) << false;
        QTest::newRow("trashing a task whose block is on a team calendar")
            << ofKind(Kind::deleteTask, {{u"taskId"_s, teamBlocked}}) << false;
        // The same kind of change on a task that has yet to be planned: there is no event to
        // alter, although its block is meant for the team calendar.
        QTest::newRow("changing an unplanned task, no block written yet")
            << ofKind(Kind::updateTask, {{u"taskId"_s, teamBlocks}, {u"title"_s, u"Notes"_s}}) << true;
        QTest::newRow("hold") << ofKind(Kind::holdTime, at9) << true;
        // A guest in the payload is enough to ask the user, even though the card test below shows
        // that a calendar hold invites nobody.
        QTest::newRow("hold with a guest") << ofKind(Kind::holdTime, O{{u"attendees"_s, A{u"a@b.c"_s}}}) << false;
        QTest::newRow("event with empty guest list") << ofKind(Kind::createEvent, O{{u"attendees"_s, A{}}}) << true;
        // Guests are recognised under this key too, not only under "attendees".
        QTest::newRow("event with guests") << ofKind(Kind::createEvent, O{{u"guests"_s, A{u"a@b.c"_s}}}) << false;
        // A text where a list belongs still names someone, so it must not be taken for an empty
        // list.
        QTest::newRow("event with a guest text") << ofKind(Kind::createEvent, O{{u"attendees"_s, u"a@b.c"_s}}) << false;
        // The one guest listed is the user, who does not count as somebody else.
        QTest::newRow("move own solo event") << ofKind(Kind::moveEvent, {{u"eventKey"_s, u"solo"_s}}) << true;
        QTest::newRow("move own event with guests") << ofKind(Kind::moveEvent, {{u"eventKey"_s, u"team"_s}}) << false;
        QTest::newRow("move someone else's event") << ofKind(Kind::moveEvent, {{u"eventKey"_s, u"theirs"_s}}) << false;
        // An event that cannot be found cannot be shown to be the user's alone, so the move waits
        // for an OK. A missing key below is treated the same way.
        QTest::newRow("move an unknown event") << ofKind(Kind::moveEvent, {{u"eventKey"_s, u"nope"_s}}) << false;
        QTest::newRow("move without a key") << ofKind(Kind::moveEvent, {}) << false;
        // The event as it stands has no other guest. The edit has to be judged by whom it would
        // add, not only by who is there now.
        QTest::newRow("edit adding guests")
            << ofKind(Kind::updateEvent, {{u"eventKey"_s, u"solo"_s}, {u"addAttendees"_s, A{u"x@y.z"_s}}}) << false;
        QTest::newRow("delete own solo event") << ofKind(Kind::deleteEvent, {{u"eventKey"_s, u"solo"_s}}) << true;
        // The guest list is empty but the count is four. The count has to be believed, or deleting
        // the event could tell people without asking.
        QTest::newRow("summary counts guests") << ofKind(Kind::deleteEvent, {{u"eventKey"_s, u"counted"_s}}) << false;
        // Whatever scope the server gives them.
        QTest::newRow("reply in Slack, scope own") << ofKind(Kind::replySlack, {{u"text"_s, u"hi"_s}}) << false;
        QTest::newRow("rsvp, scope own") << ofKind(Kind::rsvp, {{u"eventKey"_s, u"solo"_s}}) << false;
        QTest::newRow("Linear issue") << ofKind(Kind::createLinearIssue, {}) << false;
        QTest::newRow("GitHub review") << ofKind(Kind::reviewGitHubPR, {}) << false;
        QTest::newRow("unknown kind") << ofKind(Kind::unknown, {}) << false;
        // A task of this kind would run alone, so the refusal comes from the payload: fields that
        // cannot be read leave nothing to judge by.
        PlenwickAction notObject = ofKind(Kind::createTask, {});
        notObject.payload = PlenwickJSON(u"text"_s);
        QTest::newRow("payload not an object") << notObject << false;
    }
    void ownDataGate() {
        QFETCH(PlenwickAction, action);
        QFETCH(bool, runsAlone);
        QCOMPARE(assistant::reachesOnlyOwnData(action, ownWorld()), runsAlone);
    }

    // An undo the server asks for runs by itself only when it reaches nobody else.
    void undoGate_data() {
        using Inv = PlenwickInverse;
        QTest::addColumn<PlenwickInverse>("recipe");
        QTest::addColumn<bool>("runsAlone");
        // A random id that ownWorld() does not know, so no block on a calendar is tied to it.
        const QUuid task = QUuid::createUuid();
        QTest::newRow("task recipes") << Inv(Inv::DeleteTask{task}) << true;
        QTest::newRow("a task's schedule") << Inv(Inv::RestoreSchedule{task, std::nullopt, 30}) << true;
        // The guest list is empty and the calendar is the user's primary one, so nobody gets an
        // invitation when the event comes back.
        QTest::newRow("an event made again, without guests")
            << Inv(Inv::RecreateEvent{u"T"_s, at(9), at(10), u"me@example.com"_s, u"primary"_s, {}, {}}) << true;
        QTest::newRow("delete the own solo event") << Inv(Inv::DeleteEvent{u"solo"_s}) << true;
        // An event that is gone has nobody left to tell, so this passes, whereas moving an unknown
        // event in the gate above does not.
        QTest::newRow("delete an event gone from the calendar") << Inv(Inv::DeleteEvent{u"gone"_s}) << true;
        QTest::newRow("move back an event with guests") << Inv(Inv::MoveEvent{u"team"_s, at(9), at(10)}) << false;
        QTest::newRow("restore someone else's event")
            << Inv(Inv::RestoreEvent{u"theirs"_s, u"T"_s, {}, {}, at(9), at(10)}) << false;
        // The event is the user's own, but an answer to an invitation is addressed to its
        // organiser, so the kind alone decides.
        QTest::newRow("an answer to an invitation") << Inv(Inv::Respond{u"solo"_s, u"accepted"_s}) << false;
        QTest::newRow("a Linear issue") << Inv(Inv::ReopenLinear{u"iss"_s, std::nullopt}) << false;
        QTest::newRow("a scheduled Slack message")
            << Inv(Inv::DeleteScheduledSlack{u"T1"_s, u"C1"_s, u"Q1"_s, std::nullopt}) << false;
        // A recipe without a step has nothing to run by itself, so the answer is false and not
        // true by default.
        QTest::newRow("nothing") << Inv(Inv::None{}) << false;
        QTest::newRow("reopening a local task") << Inv(Inv::ToggleComplete{kLocalTask}) << true;
        // The server's undo of a completion would move the issue in Linear again.
        QTest::newRow("reopening a Linear task") << Inv(Inv::ToggleComplete{kLinearTask}) << false;
        QTest::newRow("an event made again on a team calendar")
            << Inv(Inv::RecreateEvent{u"T"_s, at(9), at(10), u"me@example.com"_s, u"team"_s, {}, {}}) << false;
        QTest::newRow("delete the own solo event on a team calendar") << Inv(Inv::DeleteEvent{u"onTeam"_s}) << false;
        // A task's block on a calendar others see goes, moves or comes back with it.
        QTest::newRow("a schedule whose block is on a team calendar")
            << Inv(Inv::RestoreSchedule{kTeamBlockedTask, std::nullopt, 30}) << false;
        QTest::newRow("a made task whose block is on a team calendar")
            << Inv(Inv::DeleteTask{kTeamBlockedTask}) << false;
        // Judged by where the block would be written when the task comes back, since a task in the
        // trash comes back with it.
        QTest::newRow("a trashed task back, its block to a team calendar")
            << Inv(Inv::RestoreTask{kTeamBlockedTask}) << false;
        // The local task has no block of its own. The flag and calendar kept in the recipe say
        // what would be written, so they decide here.
        QTest::newRow("work time back to a block on a team calendar")
            << Inv(Inv::RestoreWork{kLocalTask, at(9), 60, true, u"me@example.com|team"_s}) << false;
        // The same task and time with the flag off: nothing goes on a calendar.
        QTest::newRow("work time back to no block") << Inv(Inv::RestoreWork{kLocalTask, at(9), 60, false, {}}) << true;
    }
    void undoGate() {
        QFETCH(PlenwickInverse, recipe);
        QFETCH(bool, runsAlone);
        QCOMPARE(assistant::undoReachesOnlyOwnData(recipe, ownWorld()), runsAlone);
    }

    // What a card says and its button come from the fields the executor reads,
    // never the server's summary: channel and people through the name cache,
    // the pull request's repository and number, the event's guests.
    void cardTargets_data() {
        QTest::addColumn<PlenwickAction>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("resolved");
        using A = PlenwickJSON::Array;
        // Puts in a summary that says something other than the payload. A card that trusted it
        // would name the wrong person, pull request or time.
        const auto titled = [](PlenwickAction a, const QString& summary) {
            a.summary = summary;
            return a;
        };
        QTest::newRow("Slack: the channel that runs, not the summary's person")
            << titled(ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"channel"_s, u"C1"_s}}),
                      u"Reply to Sam on Slack"_s)
            << u"Sends on Slack in #general (Acme)"_s << u"Send in #general"_s << true;
        // Only an id is given; the name comes from the slackUser lookup. Without a channel the
        // text says "to" a person, not "in" a channel.
        QTest::newRow("Slack: a person by id")
            << ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"userId"_s, u"U1"_s}})
            << u"Sends on Slack to Sam Lee (Acme)"_s << u"Send to Sam Lee"_s << true;
        QTest::newRow("Slack: a reply into a thread says so")
            << ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"channel"_s, u"C1"_s}, {u"threadTs"_s, u"17.1"_s}})
            << u"Replies on Slack in a thread in #general (Acme)"_s << u"Reply in #general"_s << true;
        // The day and time come from sendAt in the lookups' zone. The button leaves the time out
        // but still says that it schedules a reply.
        QTest::newRow("Slack: a thread reply sent later says so")
            << ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s},
                                         {u"channel"_s, u"C1"_s},
                                         {u"threadTs"_s, u"17.1"_s},
                                         {u"sendAt"_s, u"2025-01-06T09:30:00Z"_s}})
            << u"Schedules for Mon 09:30 on Slack, a reply in a thread in #general (Acme)"_s
            << u"Schedule reply in #general"_s << true;
        QTest::newRow("Slack: a person's message takes no thread, as the executor sends it")
            << ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"userId"_s, u"U1"_s}, {u"threadTs"_s, u"17.1"_s}})
            << u"Sends on Slack to Sam Lee (Acme)"_s << u"Send to Sam Lee"_s << true;
        // The card does not fall back to the raw id "C9". It offers no button, so a message cannot
        // be sent to a place the user was not told about.
        QTest::newRow("Slack: a channel the cache does not know")
            << ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"channel"_s, u"C9"_s}})
            << u"Plenwick can't tell which Slack conversation this goes to."_s << QString() << false;
        // T9 matches no connection, though C1 is known in T1. The channel must not be looked up in
        // a workspace the action does not name.
        QTest::newRow("Slack: another workspace")
            << ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"channel"_s, u"C1"_s}, {u"teamId"_s, u"T9"_s}})
            << u"Slack isn't connected, so Plenwick can't tell where this would go."_s << QString() << false;
        // The fields say acme/web-app#42 and the summary acme/docs#7. The card must follow the
        // fields, as they are what runs.
        QTest::newRow("GitHub: the repository and number that run")
            << titled(ofKind(Kind::reviewGitHubPR,
                             {{u"repo"_s, u"acme/web-app"_s}, {u"number"_s, 42}, {u"event"_s, u"comment"_s}}),
                      u"Comment on acme/docs#7"_s)
            << u"Comments on acme/web-app#42 on GitHub"_s << u"Comment on acme/web-app#42"_s << true;
        QTest::newRow("GitHub: an event it cannot do")
            << ofKind(Kind::reviewGitHubPR, {{u"repo"_s, u"a/b"_s}, {u"number"_s, 1}, {u"event"_s, u"merge"_s}})
            << u"Plenwick can't tell what this review would do."_s << QString() << false;
        // No calendar is named, so the event goes to the primary one, shown as "Me". Both guests
        // are named in full in the text and on the button.
        QTest::newRow("an event with guests names them")
            << titled(ofKind(Kind::createEvent, {{u"title"_s, u"Sync"_s},
                                                 {u"start"_s, u"2025-01-07T10:00:00Z"_s},
                                                 {u"end"_s, u"2025-01-07T10:30:00Z"_s},
                                                 {u"attendees"_s, A{u"sam@example.com"_s, u"lee@outside.example"_s}}}),
                      u"Meet at Tue 10:00"_s)
            << u"Adds \u201CSync\u201D Tue 10:00\u201310:30 to Me and invites sam@example.com and lee@outside.example"_s
            << u"Add & invite sam@example.com and lee@outside.example"_s << true;
        // The card warns that others see the calendar, the same reason for which the gate does not
        // let a hold on it run alone.
        QTest::newRow("a hold on the team calendar says so")
            << ofKind(Kind::holdTime, {{u"title"_s, u"Focus"_s},
                                       {u"start"_s, u"2025-01-07T10:00:00Z"_s},
                                       {u"durationMinutes"_s, 60},
                                       {u"calendarId"_s, u"team"_s}})
            << u"Holds \u201CFocus\u201D Tue 10:00\u201311:00 to Team (others see it)"_s << u"Hold"_s << true;
        // A calendar hold goes on with nobody invited, whoever its payload lists.
        QTest::newRow("a hold listing guests invites nobody")
            << ofKind(Kind::holdTime, {{u"title"_s, u"Focus"_s},
                                       {u"start"_s, u"2025-01-07T10:00:00Z"_s},
                                       {u"durationMinutes"_s, 60},
                                       {u"guests"_s, A{u"sam@example.com"_s}}})
            << u"Holds \u201CFocus\u201D Tue 10:00\u201311:00 to Me"_s << u"Hold"_s << true;
        QTest::newRow("completing a Linear task moves its issue")
            << ofKind(Kind::completeTask, {{u"taskId"_s, kLinearTask.toString(QUuid::WithoutBraces)}})
            << u"Completes \u201CFix login\u201D and moves ENG-7 in Linear"_s << u"Complete"_s << true;
        // The calendar comes from the task's own block choice, as the payload gives only the task
        // and the start.
        QTest::newRow("planning a task whose block goes on a team calendar says so")
            << ofKind(Kind::scheduleTask, {{u"taskId"_s, kTeamBlocksTask.toString(QUuid::WithoutBraces)},
                                           {u"start"_s, u"2025-01-07T10:00:00Z"_s}})
            << u"Plans \u201CStandup notes\u201D for Tue 10:00 and blocks it on Team (others see it)"_s << u"Accept"_s
            << true;
        QTest::newRow("a Linear state change names the issue")
            << ofKind(Kind::updateLinearIssue, {{u"issueId"_s, u"iss_1"_s}, {u"state"_s, u"completed"_s}})
            << u"Moves ENG-7 to Done in Linear"_s << u"Move ENG-7 to Done"_s << true;
        // The old time is the event's 09:00, and the new end is 11:00 plus 30 minutes. The user is
        // on the guest list too but is left out of those told.
        QTest::newRow("a move of an event with guests tells them")
            << ofKind(Kind::moveEvent,
                      {{u"eventKey"_s, u"team"_s}, {u"start"_s, u"2025-01-07T11:00:00Z"_s}, {u"durationMinutes"_s, 30}})
            << u"Moves \u201Cteam\u201D from Mon 09:00 to Tue 11:00\u201311:30; ana@example.com are told"_s
            << u"Move & tell guests"_s << true;
        // An action it does not know gets no button at all, so it cannot be accepted from the
        // card.
        QTest::newRow("an unknown kind") << ofKind(Kind::unknown, {}) << u"Plenwick can't do this here yet."_s
                                         << QString() << false;
    }
    void cardTargets() {
        QFETCH(PlenwickAction, action);
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(bool, resolved);
        // Replaces the Berlin zone from init() until the function returns, so the times in the
        // texts are those written in the payloads.
        const TimeZoneScope utc("UTC");
        const assistant::Target t = assistant::target(action, cardLookups());
        QCOMPARE(t.text, text);
        QCOMPARE(t.resolved, resolved);
        // Without a target there is no button to compare: the row's column is empty, and the
        // choice gets its fixed text below.
        if (resolved) QCOMPARE(t.button, button);
        // A choice that accepts the action reads as the button does.
        QCOMPARE(assistant::acceptChoiceLabel(t), resolved ? button : u"Can't tell where this goes"_s);
    }

    // An OK is for what its card drew: the key moves with whatever decides what a
    // tap does (the kind, any field the executor reads, who the target's words
    // name, an event's guests included) and with nothing else.
    void shownKeys_data() {
        QTest::addColumn<PlenwickAction>("drawn");
        QTest::addColumn<PlenwickAction>("current");
        // The event "solo" has gained a guest since the card was drawn.
        QTest::addColumn<bool>("guestJoined");
        QTest::addColumn<bool>("same");
        using A = PlenwickJSON::Array;
        // The base actions: each row changes one of them in a single respect, so a wrong result
        // points to the field that was missed.
        const PlenwickAction review =
            ofKind(Kind::reviewGitHubPR, {{u"repo"_s, u"acme/docs"_s}, {u"number"_s, 7}, {u"event"_s, u"comment"_s}},
                   Scope::shared);
        const PlenwickAction reply =
            ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"channel"_s, u"C2"_s}}, Scope::shared);
        const PlenwickAction cancel = ofKind(Kind::deleteEvent, {{u"eventKey"_s, u"solo"_s}});
        const PlenwickAction meeting = ofKind(Kind::createEvent, {{u"title"_s, u"Sync"_s},
                                                                  {u"start"_s, u"2025-01-07T10:00:00Z"_s},
                                                                  {u"durationMinutes"_s, 30},
                                                                  {u"attendees"_s, A{u"sam@example.com"_s}}});
        // Takes the action by value, so the base stays as it was for later rows. The payload must
        // be an object, since the pointer is followed without a check.
        const auto with = [](PlenwickAction a, const QString& key, const PlenwickJSON& value) {
            PlenwickJSON::Object payload = *a.payload.getIf<PlenwickJSON::Object>();
            payload.insert(key, value);
            a.payload = payload;
            return a;
        };
        const auto without = [](PlenwickAction a, const QString& key) {
            PlenwickJSON::Object payload = *a.payload.getIf<PlenwickJSON::Object>();
            payload.remove(key);
            a.payload = payload;
            return a;
        };
        // Two calls are nested to change the repository and the number together.
        QTest::newRow("a review of another pull request")
            << review << with(with(review, u"repo"_s, u"acme/web-app"_s), u"number"_s, 42) << false << false;
        QTest::newRow("a comment become an approval")
            << review << with(review, u"event"_s, u"approve"_s) << false << false;
        QTest::newRow("a review's words") << review << with(review, u"body"_s, u"LGTM"_s) << false << false;
        QTest::newRow("a Slack reply to another channel")
            << reply << with(reply, u"channel"_s, u"C1"_s) << false << false;
        QTest::newRow("a Slack reply's words") << reply << with(reply, u"text"_s, u"Ship it"_s) << false << false;
        QTest::newRow("a Slack reply gone into a thread")
            << reply << with(reply, u"threadTs"_s, u"17.1"_s) << false << false;
        QTest::newRow("a Slack reply sent later")
            << reply << with(reply, u"sendAt"_s, u"2025-01-06T12:00:00Z"_s) << false << false;
        QTest::newRow("an invitation to one more")
            << meeting << with(meeting, u"attendees"_s, A{u"sam@example.com"_s, u"lee@outside.example"_s}) << false
            << false;
        QTest::newRow("a meeting's notes") << meeting << with(meeting, u"notes"_s, u"Agenda"_s) << false << false;
        // The event has no other guest now, but the flag changes what the executor would do, so
        // the old OK no longer covers it.
        QTest::newRow("a cancel that would tell guests")
            << cancel << with(cancel, u"notifyGuests"_s, true) << false << false;
        // Both actions are the same. The difference comes from the guestJoined column, which gives
        // the second card a calendar where "solo" has one guest more.
        QTest::newRow("the event gained a guest") << cancel << cancel << true << false;
        // The lambda is called on the spot to make a changed copy inside the row. The payload
        // stays equal, so the kind itself has to be part of the key.
        QTest::newRow("another kind on the same payload") << cancel << [&] {
            PlenwickAction a = cancel;
            a.kind = Kind::updateEvent;
            return a;
        }() << false << false;
        // Built by hand, since with() needs an object to insert into.
        QTest::newRow("a payload that is no object any more") << reply << [&] {
            PlenwickAction a = reply;
            a.payload = PlenwickJSON(u"On it"_s);
            return a;
        }() << false << false;
        // Changes five fields that the executor does not act on. If one of them moved the key, a
        // mere refresh from the server would make an OK void.
        QTest::newRow("the server's words, status and times are not what runs") << reply << [&] {
            PlenwickAction a = reply;
            a.summary = u"Reply to Ann"_s;
            a.detail = u"She asked twice"_s;
            a.status = Status::pending;
            a.createdAt = at(9);
            a.handle = u"r1"_s;
            return a;
        }() << false << true;
        // The title is taken out and put back, so it may sit elsewhere in the object. The key must
        // not depend on the order of insertion.
        QTest::newRow("the same payload written in another order")
            << meeting << with(without(meeting, u"title"_s), u"title"_s, u"Sync"_s) << false << true;
        // Goes through the bytes and back, as an action does between the server and this machine.
        // A key that changed on the way would refuse an OK for the very card that was shown.
        QTest::newRow("read back from its wire form") << meeting << [&] {
            return json::fromBytes<PlenwickAction>(json::toBytes(meeting), json::DateForm::Iso8601Lenient);
        }() << false << true;
    }
    void shownKeys() {
        QFETCH(PlenwickAction, drawn);
        QFETCH(PlenwickAction, current);
        QFETCH(bool, guestJoined);
        QFETCH(bool, same);
        const TimeZoneScope utc("UTC");
        // Two sets of lookups, one for when the card was drawn and one for when it is tapped. They
        // are the same unless the row lets a guest join.
        const assistant::TargetLookups then = cardLookups();
        assistant::TargetLookups now = then;
        // The new lookup keeps the old one as its own copy and calls it, so the other events are
        // found as before and only "solo" gains a guest.
        if (guestJoined)
            now.own.findEvent = [find = then.own.findEvent](const QString& key) {
                std::optional<CalendarEvent> e = find(key);
                if (e && key == u"solo"_s) {
                    Attendee guest;
                    guest.email = u"ana@example.com"_s;
                    e->attendees << guest;
                    // The count has to follow the list, since the rules also read guests from the
                    // count.
                    e->attendeeCount = e->attendees.size();
                }
                return e;
            };
        // The key is made from the action and its resolved target together. That is how a change
        // in the event can move it while the payload stays the same.
        const QString shown = assistant::shownKey(drawn, assistant::target(drawn, then));
        QCOMPARE(shown.size(), 64);
        QCOMPARE(assistant::shownKey(current, assistant::target(current, now)) == shown, same);
    }

    // Only a missing Slack connection asks for one: a channel the names do not
    // know, or a message without text, is no reason to connect.
    void slackAsksToBeConnectedOnlyWhenItIsNot() {
        // Starts without a Slack connection, but with a lookup that knows every channel, so the
        // missing connection is the one thing in the way.
        assistant::TargetLookups l;
        l.slackChannel = [](const QString&, const QString&) { return std::optional<QString>(u"general"_s); };
        const PlenwickAction reply = ofKind(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"channel"_s, u"C1"_s}});
        QCOMPARE(assistant::target(reply, l).connect, u"slack"_s);
        SlackConnection acme;
        acme.id = u"T1|U0"_s;
        acme.teamId = u"T1"_s;
        // A connection that is switched off counts as none, so the card still asks for Slack.
        acme.isEnabled = false;
        l.slack = {acme};
        QCOMPARE(assistant::target(reply, l).connect, u"slack"_s);
        // Nothing else changes, and the target resolves at once: the switch alone was in the way.
        l.slack.first().isEnabled = true;
        QVERIFY(assistant::target(reply, l).resolved);
        QVERIFY(assistant::target(reply, l).connect.isEmpty());
        // The connection is back but the channel has no name. Connecting again would not help, so
        // the target stays unresolved without asking for it.
        l.slackChannel = [](const QString&, const QString&) { return std::optional<QString>(); };
        QVERIFY(!assistant::target(reply, l).resolved);
        QVERIFY(assistant::target(reply, l).connect.isEmpty());
        // There is no connection now, but the reply has no text either. Connecting Slack would not
        // make it sendable, so that is not what the card asks for.
        l.slack.clear();
        QVERIFY(assistant::target(ofKind(Kind::replySlack, {{u"channel"_s, u"C1"_s}}), l).connect.isEmpty());
    }

    void recentIdsKeepTheNewest() {
        assistant::RecentIds ids;
        // More ids than the 400 asked for below, so the oldest have to be left out.
        for (int i = 0; i < 450; ++i) ids.insert(u"id%1"_s.arg(i));
        // Adding again makes an id the newest.
        ids.insert(u"id0"_s);
        // After id0 is added again the order is id1 to id449, then id0: still 450 ids. Dropping
        // the 50 oldest, id1 to id50, leaves id51 first and id0 last.
        const QStringList kept = ids.newest(400);
        QCOMPARE(kept.size(), 400);
        QCOMPARE(kept.first(), u"id51"_s);
        QCOMPARE(kept.last(), u"id0"_s);
        QVERIFY(!kept.contains(u"id50"_s));
        // Once the newest is removed, the one before it takes its place at the end.
        ids.remove(u"id0"_s);
        QCOMPARE(ids.newest(400).last(), u"id449"_s);
        // The same rule holds for a list read in at once: the second "a" moves it behind "b" and
        // leaves no double.
        QCOMPARE(assistant::RecentIds(QStringList{u"a"_s, u"b"_s, u"a"_s}).ordered(), (QStringList{u"b"_s, u"a"_s}));
    }

    // The strip covers the working hours, 9:00 to 17:00, while the figures are counted apart from
    // it. A row can therefore show a segment that adds no minutes, or count minutes that are not
    // drawn.
    void localBrief_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<CalendarEvent>>("meetings");
        QTest::addColumn<QList<TaskItem>>("scheduled");
        QTest::addColumn<QString>("segments");
        QTest::addColumn<QList<qint64>>("figures");  // meeting minutes, focus minutes, meeting count
        // A moment on the day before, so the whole of the tested day still lies ahead and its gaps
        // count in full.
        const QDateTime earlier = at(8, 0, -1);
        // The gaps are 60 minutes before the meeting and 360 after it, which gives 420 minutes of
        // focus beside 60 of meeting.
        QTest::newRow("future day, one meeting")
            << earlier << QList<CalendarEvent>{meeting(at(10), at(11))} << QList<TaskItem>{}
            << u"09:00-10:00 focus grid, 10:00-11:00 meeting teal, 11:00-17:00 focus grid"_s
            << QList<qint64>{60, 420, 1};
        // The first gap, 9:00 to 9:44, is a minute short of focus; the second, 10:00 to 10:45,
        // just reaches it. Only the second counts, so focus is 45. The meetings take 16 and 375
        // minutes, 391 together.
        QTest::newRow("44 minutes is free, 45 is focus")
            << earlier << QList<CalendarEvent>{meeting(at(9, 44), at(10)), meeting(at(10, 45), at(17))}
            << QList<TaskItem>{}
            << u"09:00-09:44 free grid, 09:44-10:00 meeting teal, 10:00-10:45 focus grid, 10:45-17:00 meeting blue"_s
            << QList<qint64>{391, 45, 2};
        // The strip is the same as for a future day, but the focus figure is 0, since none of that
        // time is left.
        QTest::newRow("past day counts no focus")
            << at(8, 0, 1) << QList<CalendarEvent>{meeting(at(10), at(11))} << QList<TaskItem>{}
            << u"09:00-10:00 focus grid, 10:00-11:00 meeting teal, 11:00-17:00 focus grid"_s << QList<qint64>{60, 0, 1};
        // The gap is 120 minutes long and is drawn that way. At 15:30 there are 90 of them left,
        // and that is the figure.
        QTest::newRow("today at 15:30: the closing gap shows whole, counts its rest")
            << at(15, 30) << QList<CalendarEvent>{meeting(at(9), at(15))} << QList<TaskItem>{}
            << u"09:00-15:00 meeting teal, 15:00-17:00 focus grid"_s << QList<qint64>{360, 90, 1};
        // The task ended at 10:20 and it is noon, so no focus is left. The meetings still count in
        // full, 60 and 400 minutes, as they do not depend on the time of day.
        QTest::newRow("a task in the past part of today adds nothing")
            << at(12) << QList<CalendarEvent>{meeting(at(9), at(10)), meeting(at(10, 20), at(17))}
            << QList<TaskItem>{taskAt(at(10), 20)}
            << u"09:00-10:00 meeting teal, 10:00-10:20 task accent, 10:20-17:00 meeting blue"_s
            << QList<qint64>{460, 0, 2};
        // The same day seen from the day before: the task's 20 minutes count as focus although a
        // free gap of that length would not.
        QTest::newRow("a 20-minute task ahead adds 20")
            << earlier << QList<CalendarEvent>{meeting(at(9), at(10)), meeting(at(10, 20), at(17))}
            << QList<TaskItem>{taskAt(at(10), 20)}
            << u"09:00-10:00 meeting teal, 10:00-10:20 task accent, 10:20-17:00 meeting blue"_s
            << QList<qint64>{460, 20, 2};
        // The drawing shows an overlap once; the figure adds each meeting in full: 60, 60, 30 and
        // 60 make 210. The third meeting is covered and takes no colour, so the noon one gets
        // pink, the next after blue. The free half hour is too short, leaving 60 and 240 minutes
        // of focus.
        QTest::newRow("overlaps: later parts only, covered adds no segment or colour")
            << earlier
            << QList<CalendarEvent>{meeting(at(10), at(11)), meeting(at(10, 30), at(11, 30)),
                                    meeting(at(10, 15), at(10, 45)), meeting(at(12), at(13))}
            << QList<TaskItem>{}
            << u"09:00-10:00 focus grid, 10:00-11:00 meeting teal, 11:00-11:30 meeting blue, "
               u"11:30-12:00 free grid, 12:00-13:00 meeting pink, 13:00-17:00 focus grid"_s
            << QList<qint64>{210, 300, 4};
        // Of the two hours, only the one after midnight belongs to this day, so 60 minutes count.
        // The meeting lies outside the working hours, so all 480 minutes of them are focus.
        QTest::newRow("night meeting from the day before counts its part of the day")
            << earlier << QList<CalendarEvent>{meeting(at(23, 0, -1), at(1))} << QList<TaskItem>{}
            << u"09:00-17:00 focus grid"_s << QList<qint64>{60, 480, 1};
        // A declined meeting is known by the user's response and a cancelled one by the event's
        // status. Both leave the time free, so the whole working day is one focus segment.
        QTest::newRow("declined and cancelled count nowhere")
            << earlier
            << QList<CalendarEvent>{meeting(at(10), at(11), u"declined"_s),
                                    [] {
                                        CalendarEvent e = meeting(at(12), at(13));
                                        e.status = u"cancelled"_s;
                                        return e;
                                    }()}
            << QList<TaskItem>{} << u"09:00-17:00 focus grid"_s << QList<qint64>{0, 480, 0};
        // The hour from 18:00 to 19:00 adds to the meeting figures but takes nothing from the
        // focus, which is measured within the working hours.
        QTest::newRow("outside the working hours: counted, not drawn")
            << earlier << QList<CalendarEvent>{meeting(at(18), at(19))} << QList<TaskItem>{}
            << u"09:00-17:00 focus grid"_s << QList<qint64>{60, 480, 1};
    }
    void localBrief() {
        QFETCH(QDateTime, now);
        QFETCH(QList<CalendarEvent>, meetings);
        QFETCH(QList<TaskItem>, scheduled);
        QFETCH(QString, segments);
        QFETCH(QList<qint64>, figures);
        LocalBrief::Inputs in;
        // The day and the working hours are given separately: the first limits what is counted as
        // meetings, the second what is drawn.
        in.dayStart = at(0);
        in.nextDayStart = at(0, 0, 1);
        in.workStart = at(9);
        in.workEnd = at(17);
        in.now = now;
        in.meetings = meetings;
        in.scheduled = scheduled;
        const LocalBrief b = LocalBrief::compute(in);
        QCOMPARE(strip(b), segments);
        // The inner parentheses keep the commas of the list from being read as further macro
        // arguments.
        QCOMPARE((QList<qint64>{b.meetingMinutes, b.focusMinutes, b.meetingCount}), figures);
    }

    // The count takes the full task list, apart from the scheduled tasks that the strip is drawn
    // from.
    void localBriefTaskCount() {
        TaskItem dueToday;
        // Due today but planned two days later. The due date alone is enough to count it.
        dueToday.dueDate = at(12);
        dueToday.scheduledStart = at(12, 0, 2);
        // The other way round: no due date, but planned within the day.
        TaskItem plannedToday = taskAt(at(15), 30);
        TaskItem completed = taskAt(at(15), 30);
        completed.isCompleted = true;
        TaskItem trashed = taskAt(at(15), 30);
        // Has the same time as the task that counts, like the completed one above, so the trash
        // mark alone must leave it out.
        trashed.deletedAt = at(7);
        TaskItem otherDay = taskAt(at(15, 0, 1), 30);
        LocalBrief::Inputs in;
        in.dayStart = at(0);
        in.nextDayStart = at(0, 0, 1);
        in.workStart = at(9);
        in.workEnd = at(17);
        in.now = at(8);
        in.tasks = {dueToday, plannedToday, completed, trashed, otherDay};
        // The task due today and the one planned today make two. The completed one, the trashed
        // one and the one planned for tomorrow are left out.
        QCOMPARE(LocalBrief::compute(in).taskCount, 2);
    }

private:
    // Optional, so the zone can be set and undone around each row instead of lasting as long as
    // the test object.
    std::optional<TimeZoneScope> m_zone;
};

QTEST_GUILESS_MAIN(TestAssistantRules)
}  // namespace tst_AssistantRules
#include "tst_AssistantRules.moc"
