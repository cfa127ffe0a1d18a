// The actions' payloads read into their fields: what each kind needs fails
// the read with an error naming the key, every other field is taken when it
// has the right type and left out otherwise.

#include "Models/PlenwickPayload.h"

#include <QTest>

namespace tst_PlenwickPayload {
using namespace Qt::StringLiterals;

namespace {

const QString kTask = u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s;

template <class T>
QString opt(const std::optional<T>& v) {
    if (!v) return u"-"_s;
    if constexpr (std::is_same_v<T, QDateTime>) return v->toUTC().toString(Qt::ISODate);
    else if constexpr (std::is_same_v<T, bool>) return *v ? u"yes"_s : u"no"_s;
    else if constexpr (std::is_same_v<T, qint64>) return QString::number(*v);
    else return *v;
}

QString task(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

// The read as one line: its fields in order, or the error with the key at fault.
template <class T, class Describe>
QString lineOf(const payload::Result<T>& read, Describe describe) {
    if (const payload::Error* error = std::get_if<payload::Error>(&read))
        return u"error ["_s + error->field + u"] "_s + error->text;
    return describe(std::get<T>(read));
}

QString read(const QString& kind, const QByteArray& text) {
    const PlenwickJSON value = json::fromBytes<PlenwickJSON>(text);
    if (kind == u"create_task") {
        return lineOf(payload::createTask(value), [](const payload::CreateTask& p) {
            return QStringList{p.title, opt(p.notes), opt(p.dueAt), opt(p.dueDay), opt(p.durationMinutes)}.join(u" | ");
        });
    }
    if (kind == u"schedule_task") {
        return lineOf(payload::scheduleTask(value), [](const payload::ScheduleTask& p) {
            return QStringList{task(p.taskId), opt(p.start), opt(p.durationMinutes)}.join(u" | ");
        });
    }
    if (kind == u"update_task") {
        return lineOf(payload::updateTask(value), [](const payload::UpdateTask& p) {
            using Due = payload::UpdateTask::Due;
            const QString due = p.due == Due::keep    ? u"keep"_s
                                : p.due == Due::clear ? u"clear"_s
                                                      : u"set "_s + p.dueDay;
            return QStringList{task(p.taskId),
                               opt(p.title),
                               opt(p.notes),
                               due,
                               opt(p.durationMinutes),
                               opt(p.someday),
                               p.reopen ? u"reopen"_s : u"-"_s}
                .join(u" | ");
        });
    }
    if (kind == u"move_event") {
        return lineOf(payload::moveEvent(value),
                      [](const payload::MoveEvent& p) { return p.eventKey + u" | "_s + opt(p.fromStart); });
    }
    if (kind == u"rsvp") {
        return lineOf(payload::rsvp(value),
                      [](const payload::Rsvp& p) { return p.eventKey + u" | "_s + opt(p.response); });
    }
    if (kind == u"update_event") {
        return lineOf(payload::updateEvent(value), [](const payload::UpdateEvent& p) {
            return QStringList{p.eventKey,   opt(p.title), opt(p.location),    opt(p.notes),
                               opt(p.start), opt(p.end),   opt(p.notifyGuests)}
                .join(u" | ");
        });
    }
    if (kind == u"delete_event") {
        return lineOf(payload::deleteEvent(value),
                      [](const payload::DeleteEvent& p) { return p.eventKey + u" | "_s + opt(p.notifyGuests); });
    }
    if (kind == u"hold_time") {
        return lineOf(payload::holdTime(value), [](const payload::HoldTime& p) {
            const QString work = !p.work ? u"-"_s
                                         : QStringList{p.work->source + u':' + p.work->id, p.work->also.join(u','),
                                                       p.work->linked.join(u','), opt(p.work->title), opt(p.work->url)}
                                               .join(u" / ");
            return QStringList{work,
                               p.block ? u"block"_s : u"-"_s,
                               opt(p.accountEmail),
                               opt(p.calendarId),
                               p.taskId ? task(*p.taskId) : u"-"_s,
                               p.purpose}
                .join(u" | ");
        });
    }
    if (kind == u"create_event") {
        return lineOf(payload::createEvent(value), [](const payload::CreateEvent& p) {
            return QStringList{p.attendees.join(u','), opt(p.accountEmail), opt(p.calendarId),
                               opt(p.location),        opt(p.notes),        p.addMeet ? u"meet"_s : u"-"_s}
                .join(u" | ");
        });
    }
    if (kind == u"reply_slack") {
        return lineOf(payload::replySlack(value), [](const payload::ReplySlack& p) {
            return QStringList{p.text,        opt(p.channel), opt(p.threadTs), opt(p.userId), p.userIds.join(u','),
                               opt(p.teamId), opt(p.sendAt)}
                .join(u" | ");
        });
    }
    if (kind == u"update_linear_issue") {
        return lineOf(payload::updateLinearIssue(value),
                      [](const payload::UpdateLinearIssue& p) { return p.issueId + u" | "_s + opt(p.state); });
    }
    if (kind == u"create_linear_issue") {
        return lineOf(payload::createLinearIssue(value), [](const payload::CreateLinearIssue& p) {
            return QStringList{p.teamId,        p.title,         opt(p.connectionId), opt(p.description),
                               opt(p.priority), opt(p.estimate), opt(p.dueDate),      p.assignToMe ? u"mine"_s : u"-"_s}
                .join(u" | ");
        });
    }
    if (kind == u"review_github_pr") {
        return lineOf(payload::reviewGitHubPR(value), [](const payload::ReviewGitHubPR& p) {
            return QStringList{p.repo, QString::number(p.number), p.event, opt(p.connectionId), opt(p.body)}.join(
                u" | ");
        });
    }
    return lineOf(payload::taskRef(value, kind), [](const payload::TaskRef& p) { return task(p.taskId); });
}

}  // namespace

class TestPlenwickPayload : public QObject {
    Q_OBJECT

private slots:
    void reads_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("line");
        const QByteArray id = kTask.toUtf8();

        QTest::newRow("create: every field")
            << u"create_task"_s
            << QByteArray(R"({"title": "Write", "notes": "Two pages", "dueDate": "2026-03-02", "durationMinutes": 45})")
            << u"Write | Two pages | - | 2026-03-02 | 45"_s;
        QTest::newRow("create: a due time, minutes as text")
            << u"create_task"_s
            << QByteArray(R"({"title": "Write", "dueDate": "2026-03-02T09:30:00+01:00", "durationMinutes": "30"})")
            << u"Write | - | 2026-03-02T08:30:00Z | - | 30"_s;
        QTest::newRow("create: fields of another type are left out")
            << u"create_task"_s
            << QByteArray(R"({"title": "Write", "notes": 7, "dueDate": true, "durationMinutes": []})")
            << u"Write | - | - | - | -"_s;
        QTest::newRow("create: no title") << u"create_task"_s << QByteArray(R"({"notes": "Two pages"})")
                                          << u"error [title] create_task: \"title\" is missing"_s;
        QTest::newRow("create: a title that is no text") << u"create_task"_s << QByteArray(R"({"title": 12})")
                                                         << u"error [title] create_task: \"title\" is not a text"_s;
        QTest::newRow("create: no object")
            << u"create_task"_s << QByteArray(R"(["Write"])") << u"error [] create_task: the payload is no object"_s;

        QTest::newRow("schedule: every field")
            << u"schedule_task"_s
            << (R"({"taskId": ")" + id + R"(", "start": "2026-03-02T09:00:00Z", "durationMinutes": 25})")
            << kTask + u" | 2026-03-02T09:00:00Z | 25"_s;
        QTest::newRow("schedule: an unreadable start is left to the executor")
            << u"schedule_task"_s << (R"({"taskId": ")" + id + R"(", "start": "at nine"})") << kTask + u" | - | -"_s;
        QTest::newRow("schedule: no task") << u"schedule_task"_s << QByteArray(R"({"start": "2026-03-02T09:00:00Z"})")
                                           << u"error [taskId] schedule_task: \"taskId\" is missing"_s;
        QTest::newRow("schedule: a task id that is no UUID")
            << u"schedule_task"_s << QByteArray(R"({"taskId": "42"})")
            << u"error [taskId] schedule_task: \"taskId\" is not a task id"_s;

        QTest::newRow("complete: the task") << u"complete_task"_s << (R"({"taskId": ")" + id + R"("})") << kTask;
        QTest::newRow("complete: a number for the task") << u"complete_task"_s << QByteArray(R"({"taskId": 42})")
                                                         << u"error [taskId] complete_task: \"taskId\" is not a text"_s;
        QTest::newRow("delete: no task") << u"delete_task"_s << QByteArray("{}")
                                         << u"error [taskId] delete_task: \"taskId\" is missing"_s;
        QTest::newRow("delete: no object")
            << u"delete_task"_s << QByteArray("null") << u"error [] delete_task: the payload is no object"_s;

        QTest::newRow("update: every field")
            << u"update_task"_s
            << (R"({"taskId": ")" + id +
                R"(", "title": "Rewrite", "notes": "", "dueDate": "2026-03-02", "durationMinutes": 2,
                    "someday": false, "reopen": true})")
            << kTask + u" | Rewrite |  | set 2026-03-02 | 2 | no | reopen"_s;
        QTest::newRow("update: a null due date clears it")
            << u"update_task"_s << (R"({"taskId": ")" + id + R"(", "dueDate": null})")
            << kTask + u" | - | - | clear | - | - | -"_s;
        QTest::newRow("update: a due date of another type keeps it")
            << u"update_task"_s << (R"({"taskId": ")" + id + R"(", "dueDate": 5, "reopen": "yes"})")
            << kTask + u" | - | - | keep | - | - | -"_s;
        QTest::newRow("move: the event and where it was")
            << u"move_event"_s << QByteArray(R"({"eventKey": "ev-1", "fromStart": "2026-03-02T09:00:00Z"})")
            << u"ev-1 | 2026-03-02T09:00:00Z"_s;
        QTest::newRow("move: no event") << u"move_event"_s << QByteArray(R"({"start": "2026-03-02T09:00:00Z"})")
                                        << u"error [eventKey] move_event: \"eventKey\" is missing"_s;
        QTest::newRow("rsvp: an answer") << u"rsvp"_s << QByteArray(R"({"eventKey": "ev-1", "response": "declined"})")
                                         << u"ev-1 | declined"_s;
        QTest::newRow("rsvp: an answer of another type is left to the executor")
            << u"rsvp"_s << QByteArray(R"({"eventKey": "ev-1", "response": false})") << u"ev-1 | -"_s;
        QTest::newRow("rsvp: an event key that is no text")
            << u"rsvp"_s << QByteArray(R"({"eventKey": 3, "response": "accepted"})")
            << u"error [eventKey] rsvp: \"eventKey\" is not a text"_s;
        QTest::newRow("update event: every field")
            << u"update_event"_s
            << QByteArray(R"({"eventKey": "ev-1", "title": "Review", "location": "Room 2", "notes": "Bring notes",
                              "start": "2026-03-02T10:00:00Z", "end": "2026-03-02T10:30:00Z", "notifyGuests": false})")
            << u"ev-1 | Review | Room 2 | Bring notes | 2026-03-02T10:00:00Z | 2026-03-02T10:30:00Z | no"_s;
        QTest::newRow("update event: only a title")
            << u"update_event"_s << QByteArray(R"({"eventKey": "ev-1", "title": "Review", "start": "soon"})")
            << u"ev-1 | Review | - | - | - | - | -"_s;
        QTest::newRow("delete event: telling no one")
            << u"delete_event"_s << QByteArray(R"({"eventKey": "ev-1", "notifyGuests": false})") << u"ev-1 | no"_s;
        QTest::newRow("delete event: no object")
            << u"delete_event"_s << QByteArray(R"("ev-1")") << u"error [] delete_event: the payload is no object"_s;
        QTest::newRow("hold: work time blocked on a calendar")
            << u"hold_time"_s
            << QByteArray(
                   R"({"work": {"source": "linear", "id": "ENG-1", "also": ["github:7"], "linked": ["slack:C1"], )"
                   R"("title": "Fix login", "url": "https://example.com/ENG-1"}, "block": true, )"
                   R"("accountEmail": "me@example.com", "calendarId": "primary"})")
            << u"linear:ENG-1 / github:7 / slack:C1 / Fix login / https://example.com/ENG-1 | block | me@example.com | "
               u"primary | - | focus"_s;
        QTest::newRow("hold: work without an id is no work")
            << u"hold_time"_s << QByteArray(R"({"work": {"source": "linear"}, "block": "yes", "purpose": "buffer"})")
            << u"- | - | - | - | - | buffer"_s;
        QTest::newRow("hold: time for a task")
            << u"hold_time"_s << (R"({"taskId": ")" + id + R"("})") << u"- | - | - | - | "_s + kTask + u" | focus"_s;
        QTest::newRow("hold: a task id that is no UUID is no task")
            << u"hold_time"_s << QByteArray(R"({"taskId": "T-1"})") << u"- | - | - | - | - | focus"_s;
        QTest::newRow("hold: no object") << u"hold_time"_s << QByteArray("[]")
                                         << u"error [] hold_time: the payload is no object"_s;
        QTest::newRow("create event: every field")
            << u"create_event"_s
            << QByteArray(R"({"attendees": ["a@example.com", 3, "b@example.com"], "accountEmail": "me@example.com",
                              "calendarId": "work", "location": "Room 2", "notes": "Agenda", "addMeet": false})")
            << u"a@example.com,b@example.com | me@example.com | work | Room 2 | Agenda | -"_s;
        QTest::newRow("create event: a meeting link unless told otherwise")
            << u"create_event"_s << QByteArray(R"({"addMeet": "no"})") << u" | - | - | - | - | meet"_s;
        QTest::newRow("slack: a reply in a thread")
            << u"reply_slack"_s << QByteArray(R"({"text": "On it", "channel": "C1", "threadTs": "17.5", "teamId": "T1",
                              "sendAt": "2026-03-02T08:00:00Z"})")
            << u"On it | C1 | 17.5 | - |  | T1 | 2026-03-02T08:00:00Z"_s;
        QTest::newRow("slack: a group, names of another type skipped")
            << u"reply_slack"_s << QByteArray(R"({"text": "Hi", "userIds": ["U1", 2, "U3"], "sendAt": "tomorrow"})")
            << u"Hi | - | - | - | U1,U3 | - | -"_s;
        QTest::newRow("slack: an empty text is left to the executor")
            << u"reply_slack"_s << QByteArray(R"({"text": "", "userId": "U1"})") << u" | - | - | U1 |  | - | -"_s;
        QTest::newRow("slack: no text") << u"reply_slack"_s << QByteArray(R"({"channel": "C1"})")
                                        << u"error [text] reply_slack: \"text\" is missing"_s;
        QTest::newRow("linear update: a state")
            << u"update_linear_issue"_s << QByteArray(R"({"issueId": "I1", "state": "Done", "priority": 2})")
            << u"I1 | Done"_s;
        QTest::newRow("linear update: no issue") << u"update_linear_issue"_s << QByteArray(R"({"state": "Done"})")
                                                 << u"error [issueId] update_linear_issue: \"issueId\" is missing"_s;
        QTest::newRow("linear create: every field")
            << u"create_linear_issue"_s
            << QByteArray(R"({"teamId": "T1", "title": "Fix login", "connectionId": "L1", "description": "Steps",
                              "priority": 2, "estimate": "3", "dueDate": "2026-03-06", "assignToMe": false})")
            << u"T1 | Fix login | L1 | Steps | 2 | 3 | 2026-03-06 | -"_s;
        QTest::newRow("linear create: assigned unless told otherwise")
            << u"create_linear_issue"_s << QByteArray(R"({"teamId": "T1", "title": "Fix login", "assignToMe": "no"})")
            << u"T1 | Fix login | - | - | - | - | - | mine"_s;
        QTest::newRow("linear create: no title") << u"create_linear_issue"_s << QByteArray(R"({"teamId": "T1"})")
                                                 << u"error [title] create_linear_issue: \"title\" is missing"_s;
        QTest::newRow("linear create: no team") << u"create_linear_issue"_s << QByteArray(R"({"title": "Fix login"})")
                                                << u"error [teamId] create_linear_issue: \"teamId\" is missing"_s;
        QTest::newRow("review: a number as text")
            << u"review_github_pr"_s
            << QByteArray(R"({"repo": "acme/app", "number": "42", "event": "approve", "body": "Looks good"})")
            << u"acme/app | 42 | approve | - | Looks good"_s;
        QTest::newRow("review: a number that is no number")
            << u"review_github_pr"_s << QByteArray(R"({"repo": "acme/app", "number": "forty", "event": "approve"})")
            << u"error [number] review_github_pr: \"number\" is not a number"_s;
        QTest::newRow("review: no event")
            << u"review_github_pr"_s << QByteArray(R"({"repo": "acme/app", "number": 42})")
            << u"error [event] review_github_pr: \"event\" is missing"_s;
        QTest::newRow("update: no task") << u"update_task"_s << QByteArray(R"({"title": "Rewrite"})")
                                         << u"error [taskId] update_task: \"taskId\" is missing"_s;
    }
    void reads() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QString, line);
        QCOMPARE(read(kind, payload), line);
    }
};

QTEST_GUILESS_MAIN(TestPlenwickPayload)
}  // namespace tst_PlenwickPayload
#include "tst_PlenwickPayload.moc"
