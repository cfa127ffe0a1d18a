// The actions' payloads read into their fields: what each kind needs fails
// the read with an error naming the key, every other field is taken when it
// has the right type and left out otherwise. Fields written back change only
// their own keys.

#include "Models/PlenwickPayload.h"

#include <QTest>

namespace tst_PlenwickPayload {
using namespace Qt::StringLiterals;

namespace {

// Written in small letters without braces, which is how QUuid prints it in task(). Rows can
// therefore put this text straight into the expected line.
const QString kTask = u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s;

// Turns an optional field into text, with "-" for an absent one, so an empty text stays visible as
// nothing between two bars. The branches are chosen at compile time because each suits one type
// only, and the last returns the value itself and so fits texts.
template <class T>
QString opt(const std::optional<T>& v) {
    if (!v) return u"-"_s;
    // Times are brought to UTC first, so a row giving 09:30 at +01:00 expects 08:30 with a Z.
    // Qt::ISODate prints whole seconds, so these lines say nothing about milliseconds.
    if constexpr (std::is_same_v<T, QDateTime>) return v->toUTC().toString(Qt::ISODate);
    else if constexpr (std::is_same_v<T, bool>) return *v ? u"yes"_s : u"no"_s;
    else if constexpr (std::is_same_v<T, qint64>) return QString::number(*v);
    else return *v;
}

QString task(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

// The read as one line: its fields in order, or the error with the key at fault.
template <class T, class Describe>
QString lineOf(const payload::Result<T>& read, Describe describe) {
    // The error comes first so that a failed read never reaches describe. When the payload is no
    // object there is no key to blame, the field is empty, and the line starts with "error []".
    if (const payload::Error* error = std::get_if<payload::Error>(&read))
        return u"error ["_s + error->field + u"] "_s + error->text;
    return describe(std::get<T>(read));
}

// Picks the reader for the kind and prints its fields in a fixed order, separated by bars. The
// expected lines in reads_data depend on that order, so a field added or moved in a branch changes
// all the rows of its kind.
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
            // A due date has three outcomes, which a plain optional could not tell apart: a null
            // in the payload clears it, a readable date sets it, and a value such as 5 keeps what
            // the task has.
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
            // The work item has its own separator, a slash, so its parts stay distinct from the
            // fields around it: source and id joined by a colon, then the two lists, then title
            // and address. An absent item shrinks to one "-".
            const QString work = !p.work ? u"-"_s
                                         : QStringList{p.work->source + u':' + p.work->id, p.work->also.join(u','),
                                                       p.work->linked.join(u','), opt(p.work->title), opt(p.work->url)}
                                               .join(u" / ");
            // Comparing the optional with true gives "-" both for false and for absent. The
            // difference between these two is checked in extras, which prints the optional itself.
            return QStringList{work,
                               p.block == true ? u"block"_s : u"-"_s,
                               opt(p.accountEmail),
                               opt(p.calendarId),
                               p.taskId ? task(*p.taskId) : u"-"_s,
                               p.purpose}
                .join(u" | ");
        });
    }
    if (kind == u"create_event") {
        return lineOf(payload::createEvent(value), [](const payload::CreateEvent& p) {
            // An empty list joins to an empty text and not to "-", so a line for an event without
            // attendees begins with a space and a bar.
            return QStringList{p.attendees.join(u','), opt(p.accountEmail), opt(p.calendarId),
                               opt(p.location),        opt(p.notes),        p.addMeet ? u"meet"_s : u"-"_s}
                .join(u" | ");
        });
    }
    if (kind == u"reply_slack") {
        return lineOf(payload::replySlack(value), [](const payload::ReplySlack& p) {
            // The user ids form a list, so a reply without them leaves two spaces between bars,
            // while a missing single userId shows as "-". Both forms appear side by side in the
            // thread row.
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
    // The remaining kinds hold just a task id and share one reader, which takes the kind so that
    // its error can begin with complete_task or delete_task. A kind misspelt in a row would also
    // end up here.
    return lineOf(payload::taskRef(value, kind), [](const payload::TaskRef& p) { return task(p.taskId); });
}

PlenwickJSON parsed(const QByteArray& text) { return json::fromBytes<PlenwickJSON>(text); }

// The fields this version added beside each kind's own, as one line.
QString extras(const QString& kind, const QByteArray& text) {
    const PlenwickJSON value = parsed(text);
    if (kind == u"hold_time") {
        return lineOf(payload::holdTime(value), [](const payload::HoldTime& p) {
            // The given flags are separate from the parsed values. A null work sets workGiven
            // although no work item can be read from it, and the task id "T-1" sets taskGiven
            // although it is no UUID.
            return QStringList{p.workGiven ? u"work given"_s : u"-"_s, p.taskGiven ? u"task given"_s : u"-"_s,
                               opt(p.block), opt(p.eventKey)}
                .join(u" | ");
        });
    }
    if (kind == u"create_event")
        return lineOf(payload::createEvent(value), [](const payload::CreateEvent& p) { return opt(p.eventKey); });
    if (kind == u"reply_slack as given" || kind == u"reply_slack") {
        // Shared by both slack readers, so their results print alike. A recipient becomes
        // id=name@zone, with "-" for a missing zone, as in U3=Cy@-.
        const auto line = [](const payload::ReplySlack& p) {
            QStringList people;
            for (const payload::ReplySlack::Recipient& r : p.recipients)
                people << r.userId + u'=' + r.name + u'@' + opt(r.timeZone);
            return QStringList{p.text, opt(p.sendAt), people.join(u',')}.join(u" | ");
        };
        // The plain reader can fail and goes through lineOf. The one below returns its fields
        // directly, whatever the payload lacks, so there is no error to print.
        if (kind == u"reply_slack") return lineOf(payload::replySlack(value), line);
        return line(payload::replySlackAsGiven(value));
    }
    // Reached for any kind not handled above; the rows use it for the review read as given. There
    // a missing repo prints as an empty text instead of turning the line into an error.
    const payload::ReviewGitHubPR p = payload::reviewGitHubPRAsGiven(value);
    return QStringList{p.repo, QString::number(p.number), p.event}.join(u" | ");
}

// Keeps the offset written, as a user's local time has one.
QDateTime at(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }

// Applies space-separated edits ("key=value"; "key=" clears) to the kind's fields and writes them back.
QString writtenAfter(const QString& kind, const QByteArray& text, const QString& edits) {
    // The parsed payload is kept beside the fields read from it, because written() takes both: the
    // fields carry the edits, and the payload supplies the keys that must stay as they came.
    const PlenwickJSON value = parsed(text);
    const QStringList steps = edits.split(u' ', Qt::SkipEmptyParts);
    // Hands each edit on in two forms: v is the bare text, and the last argument is an optional
    // that is empty for "key=". Fields that can be cleared take the optional, the others take v.
    const auto each = [&](auto apply) {
        for (const QString& step : steps) {
            const QString key = step.section(u'=', 0, 0);
            // Takes everything after the first equals sign, so a value may itself contain one.
            const QString v = step.section(u'=', 1);
            apply(key, v, v.isEmpty() ? std::nullopt : std::optional(v));
        }
    };
    PlenwickJSON out;
    if (kind == u"hold_time") {
        // std::get throws if the read gave an error, so rows of this kind need a payload that
        // holdTime accepts, which means at least an object.
        payload::HoldTime f = std::get<payload::HoldTime>(payload::holdTime(value));
        each([&](const QString& key, const QString& v, const std::optional<QString>& o) {
            // Any value other than "true" sets a plain false, so no edit here can bring block back
            // to absent.
            if (key == u"block") f.block = v == u"true";
            else if (key == u"accountEmail") f.accountEmail = o;
            else if (key == u"calendarId") f.calendarId = o;
            else if (key == u"purpose") f.purpose = v;
            else if (key == u"work.title") f.work->title = o;
            else if (key == u"work") f.work.reset();
            else QFAIL("unknown edit");
        });
        // The edited fields are laid over the original payload. Starting from an empty one would
        // lose keys such as "colour" that have no field here.
        out = payload::written(value, f);
    } else if (kind == u"create_event") {
        payload::CreateEvent f = std::get<payload::CreateEvent>(payload::createEvent(value));
        each([&](const QString& key, const QString& v, const std::optional<QString>& o) {
            if (key == u"calendarId") f.calendarId = o;
            else if (key == u"attendees") f.attendees = v.split(u',', Qt::SkipEmptyParts);
            else if (key == u"addMeet") f.addMeet = v == u"true";
            else QFAIL("unknown edit");
        });
        out = payload::written(value, f);
    } else {
        // Uses the reader that cannot fail, so that a payload without a text can be edited and
        // given one. The strict reader would answer with an error and leave no fields to change.
        payload::ReplySlack f = payload::replySlackAsGiven(value);
        each([&](const QString& key, const QString& v, const std::optional<QString>& o) {
            // For sendAt, an empty edit clears the time and any other goes through at(), which
            // keeps the offset. A recipient takes the one value as both id and name and has no
            // time zone.
            if (key == u"text") f.text = v;
            else if (key == u"sendAt") f.sendAt = o ? std::optional(at(*o)) : std::nullopt;
            else if (key == u"recipient") f.recipients.push_back({v, v, std::nullopt});
            else QFAIL("unknown edit");
        });
        out = payload::written(value, f);
    }
    // The result is compared as text. The rows expect it with sorted keys and no spaces, so they
    // must be written that way whatever the layout of their payloads.
    return QString::fromUtf8(out.canonicalJson());
}
}  // namespace

// The tables hold texts alone or with a flag, and the helpers above do the work: reads go through
// read() and extras(), edits through writtenAfter(). A failed comparison then shows two short
// lines side by side.
class TestPlenwickPayload : public QObject {
    Q_OBJECT

private slots:
    void reads_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("line");
        // Held as bytes because some rows splice it between raw strings: the first piece ends with
        // an opening quote and the next begins with the closing one, so the id lands inside a JSON
        // text.
        const QByteArray id = kTask.toUtf8();

        // A due date that is a bare day goes into the day field and leaves the time field at "-".
        // The next row has a clock time and fills the other one.
        QTest::newRow("create: every field")
            << u"create_task"_s
            << QByteArray(R"({"title": "Write", "notes": "Two pages", "dueDate": "2026-03-02", "durationMinutes": 45})")
            << u"Write | Two pages | - | 2026-03-02 | 45"_s;
        // Minutes given as the text "30" count as the number 30. The time comes out as 08:30 in
        // UTC because the payload's 09:30 is one hour ahead.
        QTest::newRow("create: a due time, minutes as text")
            << u"create_task"_s
            << QByteArray(R"({"title": "Write", "dueDate": "2026-03-02T09:30:00+01:00", "durationMinutes": "30"})")
            << u"Write | - | 2026-03-02T08:30:00Z | - | 30"_s;
        // Only the title is required, so a number for notes, a true for the date and a list for
        // the minutes each leave their field absent without failing the read.
        QTest::newRow("create: fields of another type are left out")
            << u"create_task"_s
            << QByteArray(R"({"title": "Write", "notes": 7, "dueDate": true, "durationMinutes": []})")
            << u"Write | - | - | - | -"_s;
        QTest::newRow("create: no title") << u"create_task"_s << QByteArray(R"({"notes": "Two pages"})")
                                          << u"error [title] create_task: \"title\" is missing"_s;
        // A required key of the wrong type has its own message, distinct from the one for a
        // missing key in the row above.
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
        // The id passes as a text but not as a UUID, which gives a third message. Together with
        // the missing and non-text rows, this covers the three ways a task id can fail.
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

        // The empty notes print as nothing between the bars, where an absent text would be "-".
        // The false for someday prints as "no", so it too differs from a field that was not given.
        QTest::newRow("update: every field")
            << u"update_task"_s
            << (R"({"taskId": ")" + id +
                R"(", "title": "Rewrite", "notes": "", "dueDate": "2026-03-02", "durationMinutes": 2,
                    "someday": false, "reopen": true})")
            << kTask + u" | Rewrite |  | set 2026-03-02 | 2 | no | reopen"_s;
        QTest::newRow("update: a null due date clears it")
            << u"update_task"_s << (R"({"taskId": ")" + id + R"(", "dueDate": null})")
            << kTask + u" | - | - | clear | - | - | -"_s;
        // A number must not be taken for a null, or a malformed date would wipe the one the task
        // has. The text "yes" does not count as true, so reopen stays off.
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
        // The event key decides whether the read succeeds. An answer that cannot be read is left
        // absent, and the row below shows the key itself being refused for the same kind of
        // mistake.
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
        // The "no" matters: notifyGuests is optional, and a payload that does not mention it
        // prints "-" instead.
        QTest::newRow("delete event: telling no one")
            << u"delete_event"_s << QByteArray(R"({"eventKey": "ev-1", "notifyGuests": false})") << u"ev-1 | no"_s;
        QTest::newRow("delete event: no object")
            << u"delete_event"_s << QByteArray(R"("ev-1")") << u"error [] delete_event: the payload is no object"_s;
        // The adjacent raw strings join into a single JSON text. The payload names no purpose, so
        // the "focus" at the end of the line is the default.
        QTest::newRow("hold: work time blocked on a calendar")
            << u"hold_time"_s
            << QByteArray(
                   R"({"work": {"source": "linear", "id": "ENG-1", "also": ["github:7"], "linked": ["slack:C1"], )"
                   R"("title": "Fix login", "url": "https://example.com/ENG-1"}, "block": true, )"
                   R"("accountEmail": "me@example.com", "calendarId": "primary"})")
            << u"linear:ENG-1 / github:7 / slack:C1 / Fix login / https://example.com/ENG-1 | block | me@example.com | "
               u"primary | - | focus"_s;
        // Without an id the whole work item is dropped, not kept in part. The text "yes" for block
        // is no boolean and is left out as well.
        QTest::newRow("hold: work without an id is no work")
            << u"hold_time"_s << QByteArray(R"({"work": {"source": "linear"}, "block": "yes", "purpose": "buffer"})")
            << u"- | - | - | - | - | buffer"_s;
        QTest::newRow("hold: time for a task")
            << u"hold_time"_s << (R"({"taskId": ")" + id + R"("})") << u"- | - | - | - | "_s + kTask + u" | focus"_s;
        QTest::newRow("hold: a task id that is no UUID is no task")
            << u"hold_time"_s << QByteArray(R"({"taskId": "T-1"})") << u"- | - | - | - | - | focus"_s;
        QTest::newRow("hold: no object") << u"hold_time"_s << QByteArray("[]")
                                         << u"error [] hold_time: the payload is no object"_s;
        // The number 3 among the attendees is skipped and the addresses around it keep their
        // order. The last field is "-" because addMeet is a real false.
        QTest::newRow("create event: every field")
            << u"create_event"_s
            << QByteArray(R"({"attendees": ["a@example.com", 3, "b@example.com"], "accountEmail": "me@example.com",
                              "calendarId": "work", "location": "Room 2", "notes": "Agenda", "addMeet": false})")
            << u"a@example.com,b@example.com | me@example.com | work | Room 2 | Agenda | -"_s;
        // Only a boolean can switch the meeting link off, so the text "no" leaves it on. The line
        // starts with an empty field because there are no attendees.
        QTest::newRow("create event: a meeting link unless told otherwise")
            << u"create_event"_s << QByteArray(R"({"addMeet": "no"})") << u" | - | - | - | - | meet"_s;
        QTest::newRow("slack: a reply in a thread")
            << u"reply_slack"_s << QByteArray(R"({"text": "On it", "channel": "C1", "threadTs": "17.5", "teamId": "T1",
                              "sendAt": "2026-03-02T08:00:00Z"})")
            << u"On it | C1 | 17.5 | - |  | T1 | 2026-03-02T08:00:00Z"_s;
        // Unusable parts are dropped one by one: the 2 disappears from between U1 and U3, and
        // "tomorrow" is no time, so sendAt is absent while the text still reads.
        QTest::newRow("slack: a group, names of another type skipped")
            << u"reply_slack"_s << QByteArray(R"({"text": "Hi", "userIds": ["U1", 2, "U3"], "sendAt": "tomorrow"})")
            << u"Hi | - | - | - | U1,U3 | - | -"_s;
        // An empty text counts as present, so the read succeeds. The row with no text key at all
        // gives an error.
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
        // Works like addMeet: assignToMe is on unless the payload holds a real false, so the text
        // "no" still gives "mine".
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
        // Numbers written as text are accepted, as "42" is in the row above, but "forty" cannot be
        // converted. The number is required for a review, so this is an error and not an absent
        // field.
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

    void extraFields_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("line");
        // The key's presence alone sets the flag, even with a null. A caller can then tell work
        // that was given but not understood from no work at all.
        QTest::newRow("hold: work of any shape is given, block absent")
            << u"hold_time"_s << QByteArray(R"({"work": null})") << u"work given | - | - | -"_s;
        QTest::newRow("hold: a task id that is no UUID is still given")
            << u"hold_time"_s << QByteArray(R"({"taskId": "T-1"})") << u"- | task given | - | -"_s;
        // The number 7 does not count as given, whereas the text "T-1" in the row above does, so
        // the flag asks for a text and not for a valid id.
        QTest::newRow("hold: a task id of another type is not")
            << u"hold_time"_s << QByteArray(R"({"taskId": 7})") << u"- | - | - | -"_s;
        QTest::newRow("hold: no work, a plain no to blocking, its event")
            << u"hold_time"_s << QByteArray(R"({"block": false, "eventKey": "ev-9"})") << u"- | - | no | ev-9"_s;
        QTest::newRow("hold: a block and an event key of another type")
            << u"hold_time"_s << QByteArray(R"({"block": "yes", "eventKey": 9})") << u"- | - | - | -"_s;
        QTest::newRow("create event: its event")
            << u"create_event"_s << QByteArray(R"({"eventKey": "ev-2"})") << u"ev-2"_s;
        // U2 has no name, Bo has no id and "U4" is not an object, so these three are skipped. Cy
        // stays, because the unreadable time zone is optional and only that part is lost.
        QTest::newRow("slack: recipients, those without an id or a name skipped")
            << u"reply_slack"_s
            << QByteArray(R"({"text": "Hi", "recipients": [{"userId": "U1", "name": "Ana Li", "timeZone": "Asia/Tokyo"},
                              {"userId": "U2"}, {"name": "Bo"}, {"userId": "U3", "name": "Cy", "timeZone": 4}, "U4"]})")
            << u"Hi | - | U1=Ana Li@Asia/Tokyo,U3=Cy@-"_s;
        QTest::newRow("slack: recipients that are no list")
            << u"reply_slack"_s << QByteArray(R"({"text": "Hi", "recipients": {"userId": "U1"}})") << u"Hi | - | "_s;
        QTest::newRow("slack as given: no text still gives the rest")
            << u"reply_slack as given"_s
            << QByteArray(R"({"sendAt": "2026-03-02T08:00:00Z", "recipients": [{"userId": "U1", "name": "Ana"}]})")
            << u" | 2026-03-02T08:00:00Z | U1=Ana@-"_s;
        // A payload that is a list gives the empty result, not an error: no text, no time and no
        // recipients.
        QTest::newRow("slack as given: no object") << u"reply_slack as given"_s << QByteArray("[]") << u" | - | "_s;
        QTest::newRow("review as given: no repo still gives the event")
            << u"review_github_pr as given"_s << QByteArray(R"({"number": 7, "event": "approve"})")
            << u" | 7 | approve"_s;
    }
    void extraFields() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QString, line);
        QCOMPARE(extras(kind, payload), line);
    }

    void blocks_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("line");  // start | end | minutes | title
        QTest::newRow("start and end")
            << QByteArray(
                   R"({"start": "2026-03-02T09:00:00+01:00", "end": "2026-03-02T09:30:00+01:00", "title": "Focus"})")
            << u"2026-03-02T08:00:00Z | 2026-03-02T08:30:00Z | - | Focus"_s;
        // The fraction must survive: the text "2.5" reads as two and a half minutes and is not cut
        // down to 2.
        QTest::newRow("part of a minute, as text")
            << QByteArray(R"({"start": "2026-03-02T08:00:00Z", "durationMinutes": "2.5"})")
            << u"2026-03-02T08:00:00Z | - | 2.5 | -"_s;
        QTest::newRow("fields of another type") << QByteArray(R"({"start": "soon", "end": 3, "durationMinutes": [],
                                                   "title": {}})")
                                                << u"- | - | - | -"_s;
        // block() has no error result, so a payload that is a bare text gives a block with all
        // four fields absent.
        QTest::newRow("no object") << QByteArray(R"("Focus")") << u"- | - | - | -"_s;
    }
    void blocks() {
        QFETCH(QByteArray, payload);
        QFETCH(QString, line);
        const payload::Block b = payload::block(parsed(payload));
        // Formatted here because opt() has no branch for a fractional number: its numeric branch
        // takes qint64 only, and its last one returns the value as a text.
        const QString minutes = b.durationMinutes ? QString::number(*b.durationMinutes) : u"-"_s;
        QCOMPARE(QStringList({opt(b.start), opt(b.end), minutes, opt(b.title)}).join(u" | "), line);
    }

    void guests_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<bool>("anyone");
        QTest::newRow("every name the assistant uses, each address once")
            << QByteArray(R"({"attendees": ["a@x.com"], "guests": ["b@x.com", "a@x.com"], "invitees": ["c@x.com", 4],
                              "addAttendees": ["d@x.com"]})")
            << u"a@x.com,b@x.com,c@x.com,d@x.com"_s << true;
        QTest::newRow("empty lists and nulls name no one")
            << QByteArray(R"({"attendees": [], "guests": null})") << QString() << false;
        // The two results are separate: "the team" yields no address, yet the flag is set. A
        // caller looking only at the address list would take this payload for one that invites
        // nobody.
        QTest::newRow("a value of another shape may name someone")
            << QByteArray(R"({"invitees": "the team"})") << QString() << true;
        // A list with an entry counts as naming someone even if that entry is an object and not an
        // address text. An empty list, as two rows above, does not.
        QTest::newRow("a list of no addresses still names someone")
            << QByteArray(R"({"addAttendees": [{"email": "a@x.com"}]})") << QString() << true;
        QTest::newRow("no object") << QByteArray("[]") << QString() << false;
    }
    void guests() {
        QFETCH(QByteArray, payload);
        QFETCH(QString, addresses);
        QFETCH(bool, anyone);
        const payload::Guests g = payload::guests(parsed(payload));
        QCOMPARE(g.addresses.join(u','), addresses);
        QCOMPARE(g.anyone, anyone);
    }

    void writes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("written");
        // With no edits the output must hold the values as they came: the 5 that is no address,
        // the "yes" that is no boolean, the time's offset and the capitals of the id. Writing out
        // the parsed fields would alter or drop them.
        QTest::newRow("hold: nothing changed, keys of every kind kept as they came")
            << u"hold_time"_s
            << QByteArray(R"({"accountEmail": 5, "block": "yes", "colour": "teal", "start": "2026-03-02T09:00:00+01:00",
                              "taskId": "6F9619FF-8B86-D011-B42D-00C04FC964FF"})")
            << QString()
            << R"({"accountEmail":5,"block":"yes","colour":"teal","start":"2026-03-02T09:00:00+01:00","taskId":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})";
        QTest::newRow("hold: an edit keeps a key this version does not know")
            << u"hold_time"_s << QByteArray(R"({"colour": "teal", "work": {"source": "linear", "id": "ENG-1"}})")
            << u"block=true accountEmail=a@x.com calendarId=work"_s
            << R"({"accountEmail":"a@x.com","block":true,"calendarId":"work","colour":"teal","work":{"id":"ENG-1","source":"linear"}})";
        // Going from absent to false is a change and has to be written, although both mean no
        // block. The work item has no id and so reads as none, yet it stays because the edit did
        // not touch it.
        QTest::newRow("hold: blocking set to no where none was given")
            << u"hold_time"_s << QByteArray(R"({"work": {"source": "linear"}})") << u"block=false"_s
            << R"({"block":false,"work":{"source":"linear"}})";
        // The change is made inside the nested object, so "team", which has no field of its own,
        // survives next to the new title.
        QTest::newRow("hold: a work item's field, the item's other keys kept")
            << u"hold_time"_s
            << QByteArray(R"({"work": {"source": "linear", "id": "ENG-1", "team": "Core", "title": "Old"}})")
            << u"work.title=New"_s << R"({"work":{"id":"ENG-1","source":"linear","team":"Core","title":"New"}})";
        // Clearing removes the keys and does not write nulls. The purpose is kept in the output
        // even though "focus" is also what an absent purpose reads as.
        QTest::newRow("hold: cleared fields lose their keys")
            << u"hold_time"_s
            << QByteArray(
                   R"({"accountEmail": "a@x.com", "purpose": "buffer", "work": {"source": "linear", "id": "E"}})")
            << u"accountEmail= work= purpose=focus"_s << R"({"purpose":"focus"})";
        // The "no" for addMeet read as the default true and was not edited, so it is left as it
        // came and not replaced by true.
        QTest::newRow("new event: a calendar and guests, the rest as it came")
            << u"create_event"_s << QByteArray(R"({"addMeet": "no", "attendees": ["a@x.com"], "room": 4})")
            << u"calendarId=work attendees=a@x.com,b@x.com"_s
            << R"({"addMeet":"no","attendees":["a@x.com","b@x.com"],"calendarId":"work","room":4})";
        // The empty payload reads as addMeet true, so an edit to false differs from what was read
        // and the key is added.
        QTest::newRow("new event: no meeting where the default was")
            << u"create_event"_s << QByteArray(R"({})") << u"addMeet=false"_s << R"({"addMeet":false})";
        // Only the text was edited, so the time keeps its half second and its offset exactly.
        // Parsing and printing it again could change that spelling.
        QTest::newRow("slack: a new text keeps the time as written and unknown keys")
            << u"reply_slack"_s
            << QByteArray(R"({"text": "On it", "sendAt": "2026-03-02T09:00:00.500+01:00", "blocks": [{"type": "x"}]})")
            << u"text=Sure"_s << R"({"blocks":[{"type":"x"}],"sendAt":"2026-03-02T09:00:00.500+01:00","text":"Sure"})";
        // The new time is 09:00 in UTC, an hour later than the old one, and is written with its
        // own +02:00 offset, not converted to Z.
        QTest::newRow("slack: a time in its own offset, then sent now")
            << u"reply_slack"_s << QByteArray(R"({"text": "Hi", "sendAt": "2026-03-02T08:00:00Z"})")
            << u"sendAt=2026-03-02T11:00:00+02:00"_s << R"({"sendAt":"2026-03-02T11:00:00+02:00","text":"Hi"})";
        QTest::newRow("slack: sent now drops the time")
            << u"reply_slack"_s << QByteArray(R"({"text": "Hi", "sendAt": "2026-03-02T08:00:00Z"})") << u"sendAt="_s
            << R"({"text":"Hi"})";
        // The added recipient has no time zone, and its object has no key for one. The channel was
        // not edited and stays.
        QTest::newRow("slack: a text given where none was, a recipient added")
            << u"reply_slack"_s << QByteArray(R"({"channel": "C1"})") << u"text=Hi recipient=U1"_s
            << R"({"channel":"C1","recipients":[{"name":"U1","userId":"U1"}],"text":"Hi"})";
    }
    void writes() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QString, edits);
        QFETCH(QString, written);
        // Compares the whole written payload, so a key that was lost, added or rewritten without
        // an edit fails the row just as a wrong edit would.
        QCOMPARE(writtenAfter(kind, payload, edits), written);
    }
};

QTEST_GUILESS_MAIN(TestPlenwickPayload)
}  // namespace tst_PlenwickPayload
#include "tst_PlenwickPayload.moc"
