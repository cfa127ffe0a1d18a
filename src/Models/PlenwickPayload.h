#pragma once

// An action's payload read once for its kind, so the executor reads fields
// instead of looking keys up in free-form JSON. A field the kind cannot do
// without makes the read fail with an error naming it; every other field is
// taken when it has the right JSON type and left absent otherwise, as the
// assistant's server may leave out or add what it likes.

#include "Models/PlenwickWire.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <variant>

namespace payload {

// Why a payload cannot be read for its kind.
struct Error {
    // The key at fault; empty when the payload is no object.
    QString field;
    // "create_task: \"title\" is missing"
    QString text;
    bool operator==(const Error&) const = default;
};

template <class T>
using Result = std::variant<T, Error>;

// complete_task, delete_task: the task by its id.
struct TaskRef {
    QUuid taskId;
    bool operator==(const TaskRef&) const = default;
};

struct CreateTask {
    QString title;
    std::optional<QString> notes;
    // "dueDate" as a date-time, else as the text of a day.
    std::optional<QDateTime> dueAt;
    std::optional<QString> dueDay;
    std::optional<qint64> durationMinutes;
    bool operator==(const CreateTask&) const = default;
};

struct ScheduleTask {
    QUuid taskId;
    // Absent when missing or unreadable: the executor says so once it has the task.
    std::optional<QDateTime> start;
    std::optional<qint64> durationMinutes;
    bool operator==(const ScheduleTask&) const = default;
};

struct UpdateTask {
    // What "dueDate" asks of the due date.
    enum class Due { keep, clear, set };

    QUuid taskId;
    std::optional<QString> title;
    std::optional<QString> notes;
    Due due = Due::keep;
    // The day's text when `due` is set.
    QString dueDay;
    std::optional<qint64> durationMinutes;
    std::optional<bool> someday;
    bool reopen = false;
    bool operator==(const UpdateTask&) const = default;
};

// move_event, rsvp, update_event, delete_event: the event by its key. The
// time a move or an edit gives is the action's span (PlenwickAction::span()).
struct MoveEvent {
    QString eventKey;
    // Where the event started when the move was proposed.
    std::optional<QDateTime> fromStart;
    bool operator==(const MoveEvent&) const = default;
};

struct Rsvp {
    QString eventKey;
    // Checked against the answers a calendar takes by the executor, once it has the event.
    std::optional<QString> response;
    bool operator==(const Rsvp&) const = default;
};

struct UpdateEvent {
    QString eventKey;
    std::optional<QString> title;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<bool> notifyGuests;
    bool operator==(const UpdateEvent&) const = default;
};

struct DeleteEvent {
    QString eventKey;
    std::optional<bool> notifyGuests;
    bool operator==(const DeleteEvent&) const = default;
};

struct ReplySlack {
    // May be empty: the executor turns an empty message down.
    QString text;
    // Where it goes: a channel (in a thread when threadTs is given), one person, or a group.
    std::optional<QString> channel;
    std::optional<QString> threadTs;
    std::optional<QString> userId;
    QStringList userIds;
    std::optional<QString> teamId;
    std::optional<QDateTime> sendAt;
    // Who gets it, as the server names them; entries without an id and a name skipped.
    struct Recipient {
        QString userId;
        QString name;
        // An IANA zone id as given; the reader checks it is one it knows.
        std::optional<QString> timeZone;
        bool operator==(const Recipient&) const = default;
    };
    QList<Recipient> recipients;
    bool operator==(const ReplySlack&) const = default;
};

struct UpdateLinearIssue {
    QString issueId;
    // The state to move the issue to; the only change carried out.
    std::optional<QString> state;
    bool operator==(const UpdateLinearIssue&) const = default;
};

struct CreateLinearIssue {
    QString teamId;
    QString title;
    std::optional<QString> connectionId;
    std::optional<QString> description;
    std::optional<qint64> priority;
    std::optional<qint64> estimate;
    std::optional<QString> dueDate;
    // Absent or true: the issue goes to the user.
    bool assignToMe = true;
    bool operator==(const CreateLinearIssue&) const = default;
};

struct ReviewGitHubPR {
    QString repo;
    qint64 number = 0;
    // "approve", "request_changes" or "comment"; the executor turns others down.
    QString event;
    std::optional<QString> connectionId;
    std::optional<QString> body;
    bool operator==(const ReviewGitHubPR&) const = default;
};

// hold_time and create_event: their time is the action's span, their title
// its block title (PlenwickAction::span(), blockTitle()).
struct HoldTime {
    // The work item the time is for, when "work" names its source and id.
    struct Work {
        QString source;
        QString id;
        // Other keys of the same item, and items linked to it ("source:id").
        QStringList also;
        QStringList linked;
        std::optional<QString> title;
        std::optional<QString> url;
        bool operator==(const Work&) const = default;
    };

    std::optional<Work> work;
    // "work" is there at all, readable or not: the card shows the hold as work time.
    bool workGiven = false;
    // Whether the work's task blocks its time on the calendar; absent when not given.
    std::optional<bool> block;
    std::optional<QString> accountEmail;
    std::optional<QString> calendarId;
    // A task of the user's the time is for.
    std::optional<QUuid> taskId;
    // "taskId" is a text, a UUID or not: the card offers no calendar for a task's time.
    bool taskGiven = false;
    // "focus" unless given; "buffer" holds a buffer.
    QString purpose;
    // The event the hold is on the calendar, when the server names it.
    std::optional<QString> eventKey;
    bool operator==(const HoldTime&) const = default;
};

struct CreateEvent {
    QStringList attendees;
    std::optional<QString> accountEmail;
    std::optional<QString> calendarId;
    std::optional<QString> location;
    std::optional<QString> notes;
    // Absent or true: the event gets a video meeting.
    bool addMeet = true;
    // The event made, when the server names it.
    std::optional<QString> eventKey;
    bool operator==(const CreateEvent&) const = default;
};

// What any kind's payload is read for alike: the time block it describes
// ("start" plus "end" or "durationMinutes") and the title it shows.
struct Block {
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    // Not truncated: a block may last part of a minute.
    std::optional<double> durationMinutes;
    std::optional<QString> title;
    bool operator==(const Block&) const = default;
};

// Whoever a payload lists as guests, under any of the names the assistant uses
// for them ("attendees", "guests", "invitees", "addAttendees").
struct Guests {
    // Their addresses, each once, in the order given.
    QStringList addresses;
    // Some list is not empty, or holds a value of another shape that may still name someone.
    bool anyone = false;
    bool operator==(const Guests&) const = default;
};

Result<CreateTask> createTask(const PlenwickJSON& payload);
Result<ScheduleTask> scheduleTask(const PlenwickJSON& payload);
// `kind`: the wire kind the error names ("complete_task", "delete_task").
Result<TaskRef> taskRef(const PlenwickJSON& payload, QStringView kind);
Result<UpdateTask> updateTask(const PlenwickJSON& payload);
Result<MoveEvent> moveEvent(const PlenwickJSON& payload);
Result<Rsvp> rsvp(const PlenwickJSON& payload);
Result<UpdateEvent> updateEvent(const PlenwickJSON& payload);
Result<DeleteEvent> deleteEvent(const PlenwickJSON& payload);
Result<HoldTime> holdTime(const PlenwickJSON& payload);
Result<CreateEvent> createEvent(const PlenwickJSON& payload);
Result<ReplySlack> replySlack(const PlenwickJSON& payload);
Result<UpdateLinearIssue> updateLinearIssue(const PlenwickJSON& payload);
Result<CreateLinearIssue> createLinearIssue(const PlenwickJSON& payload);
Result<ReviewGitHubPR> reviewGitHubPR(const PlenwickJSON& payload);

// The same fields as far as the payload gives them, a required one left empty
// when missing: what a card shows of a payload the executor may turn down.
ReplySlack replySlackAsGiven(const PlenwickJSON& payload);
ReviewGitHubPR reviewGitHubPRAsGiven(const PlenwickJSON& payload);

// Never fail: a field of another type is left absent.
Block block(const PlenwickJSON& payload);
Guests guests(const PlenwickJSON& payload);

// The payload with `fields` written into it: each field that reads otherwise
// from the payload is set (its key removed when absent), every other key stays
// as it came, those this version does not read among them. A date is written in
// its own offset. HoldTime::workGiven and taskGiven follow "work" and "taskId".
PlenwickJSON written(const PlenwickJSON& payload, const HoldTime& fields);
PlenwickJSON written(const PlenwickJSON& payload, const CreateEvent& fields);
PlenwickJSON written(const PlenwickJSON& payload, const ReplySlack& fields);

// A UUID in its standard 36-character form.
std::optional<QUuid> uuid(const std::optional<QString>& text);

}  // namespace payload
