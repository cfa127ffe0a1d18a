#include "Models/PlenwickPayload.h"

using namespace Qt::StringLiterals;

namespace payload {

namespace {

Error notObject(QStringView kind) { return {QString(), u"%1: the payload is no object"_s.arg(kind)}; }

Error missing(QStringView kind, QStringView field) {
    return {field.toString(), u"%1: \"%2\" is missing"_s.arg(kind, field)};
}

Error wrong(QStringView kind, QStringView field, QStringView what) {
    return {field.toString(), u"%1: \"%2\" is not %3"_s.arg(kind, field, what)};
}

// The required text `field`: missing, or of another JSON type.
std::variant<QString, Error> requiredText(const PlenwickJSON& payload, QStringView kind, QStringView field) {
    const PlenwickJSON* value = pjson::member(payload, field);
    if (!value) return missing(kind, field);
    if (const std::optional<QString> text = pjson::string(value)) return *text;
    return wrong(kind, field, u"a text");
}

std::variant<qint64, Error> requiredInteger(const PlenwickJSON& payload, QStringView kind, QStringView field) {
    const PlenwickJSON* value = pjson::member(payload, field);
    if (!value) return missing(kind, field);
    if (const std::optional<qint64> number = pjson::integer(value)) return *number;
    return wrong(kind, field, u"a number");
}

std::variant<QUuid, Error> requiredTask(const PlenwickJSON& payload, QStringView kind) {
    std::variant<QString, Error> text = requiredText(payload, kind, u"taskId");
    if (Error* error = std::get_if<Error>(&text)) return *error;
    if (const std::optional<QUuid> id = uuid(std::get<QString>(text))) return *id;
    return wrong(kind, u"taskId", u"a task id");
}

}  // namespace

std::optional<QUuid> uuid(const std::optional<QString>& text) {
    if (!text || text->size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(*text);
    if (id.isNull()) return std::nullopt;
    return id;
}

Result<CreateTask> createTask(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"create_task";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> title = requiredText(payload, kind, u"title");
    if (Error* error = std::get_if<Error>(&title)) return *error;
    CreateTask out;
    out.title = std::get<QString>(title);
    out.notes = pjson::string(pjson::member(payload, u"notes"));
    const PlenwickJSON* due = pjson::member(payload, u"dueDate");
    out.dueAt = pjson::date(due);
    if (!out.dueAt) out.dueDay = pjson::string(due);
    out.durationMinutes = pjson::integer(pjson::member(payload, u"durationMinutes"));
    return out;
}

Result<ScheduleTask> scheduleTask(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"schedule_task";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QUuid, Error> task = requiredTask(payload, kind);
    if (Error* error = std::get_if<Error>(&task)) return *error;
    return ScheduleTask{std::get<QUuid>(task), pjson::date(pjson::member(payload, u"start")),
                        pjson::integer(pjson::member(payload, u"durationMinutes"))};
}

Result<TaskRef> taskRef(const PlenwickJSON& payload, QStringView kind) {
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QUuid, Error> task = requiredTask(payload, kind);
    if (Error* error = std::get_if<Error>(&task)) return *error;
    return TaskRef{std::get<QUuid>(task)};
}

Result<UpdateTask> updateTask(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"update_task";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QUuid, Error> task = requiredTask(payload, kind);
    if (Error* error = std::get_if<Error>(&task)) return *error;
    UpdateTask out;
    out.taskId = std::get<QUuid>(task);
    out.title = pjson::string(pjson::member(payload, u"title"));
    out.notes = pjson::string(pjson::member(payload, u"notes"));
    if (const PlenwickJSON* due = pjson::member(payload, u"dueDate")) {
        if (due->isNull()) {
            out.due = UpdateTask::Due::clear;
        } else if (const std::optional<QString> day = pjson::string(due)) {
            out.due = UpdateTask::Due::set;
            out.dueDay = *day;
        }
    }
    out.durationMinutes = pjson::integer(pjson::member(payload, u"durationMinutes"));
    out.someday = pjson::boolean(pjson::member(payload, u"someday"));
    out.reopen = pjson::boolean(pjson::member(payload, u"reopen")) == true;
    return out;
}

Result<MoveEvent> moveEvent(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"move_event";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> key = requiredText(payload, kind, u"eventKey");
    if (Error* error = std::get_if<Error>(&key)) return *error;
    return MoveEvent{std::get<QString>(key), pjson::date(pjson::member(payload, u"fromStart"))};
}

Result<Rsvp> rsvp(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"rsvp";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> key = requiredText(payload, kind, u"eventKey");
    if (Error* error = std::get_if<Error>(&key)) return *error;
    return Rsvp{std::get<QString>(key), pjson::string(pjson::member(payload, u"response"))};
}

Result<UpdateEvent> updateEvent(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"update_event";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> key = requiredText(payload, kind, u"eventKey");
    if (Error* error = std::get_if<Error>(&key)) return *error;
    UpdateEvent out;
    out.eventKey = std::get<QString>(key);
    out.title = pjson::string(pjson::member(payload, u"title"));
    out.location = pjson::string(pjson::member(payload, u"location"));
    out.notes = pjson::string(pjson::member(payload, u"notes"));
    out.start = pjson::date(pjson::member(payload, u"start"));
    out.end = pjson::date(pjson::member(payload, u"end"));
    out.notifyGuests = pjson::boolean(pjson::member(payload, u"notifyGuests"));
    return out;
}

Result<DeleteEvent> deleteEvent(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"delete_event";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> key = requiredText(payload, kind, u"eventKey");
    if (Error* error = std::get_if<Error>(&key)) return *error;
    return DeleteEvent{std::get<QString>(key), pjson::boolean(pjson::member(payload, u"notifyGuests"))};
}

Result<ReplySlack> replySlack(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"reply_slack";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> text = requiredText(payload, kind, u"text");
    if (Error* error = std::get_if<Error>(&text)) return *error;
    ReplySlack out;
    out.text = std::get<QString>(text);
    out.channel = pjson::string(pjson::member(payload, u"channel"));
    out.threadTs = pjson::string(pjson::member(payload, u"threadTs"));
    out.userId = pjson::string(pjson::member(payload, u"userId"));
    out.userIds = pjson::strings(pjson::member(payload, u"userIds"));
    out.teamId = pjson::string(pjson::member(payload, u"teamId"));
    out.sendAt = pjson::date(pjson::member(payload, u"sendAt"));
    return out;
}

Result<UpdateLinearIssue> updateLinearIssue(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"update_linear_issue";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> issue = requiredText(payload, kind, u"issueId");
    if (Error* error = std::get_if<Error>(&issue)) return *error;
    return UpdateLinearIssue{std::get<QString>(issue), pjson::string(pjson::member(payload, u"state"))};
}

Result<CreateLinearIssue> createLinearIssue(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"create_linear_issue";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> team = requiredText(payload, kind, u"teamId");
    if (Error* error = std::get_if<Error>(&team)) return *error;
    std::variant<QString, Error> title = requiredText(payload, kind, u"title");
    if (Error* error = std::get_if<Error>(&title)) return *error;
    CreateLinearIssue out;
    out.teamId = std::get<QString>(team);
    out.title = std::get<QString>(title);
    out.connectionId = pjson::string(pjson::member(payload, u"connectionId"));
    out.description = pjson::string(pjson::member(payload, u"description"));
    out.priority = pjson::integer(pjson::member(payload, u"priority"));
    out.estimate = pjson::integer(pjson::member(payload, u"estimate"));
    out.dueDate = pjson::string(pjson::member(payload, u"dueDate"));
    out.assignToMe = pjson::boolean(pjson::member(payload, u"assignToMe")) != false;
    return out;
}

Result<ReviewGitHubPR> reviewGitHubPR(const PlenwickJSON& payload) {
    constexpr QStringView kind = u"review_github_pr";
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(kind);
    std::variant<QString, Error> repo = requiredText(payload, kind, u"repo");
    if (Error* error = std::get_if<Error>(&repo)) return *error;
    std::variant<qint64, Error> number = requiredInteger(payload, kind, u"number");
    if (Error* error = std::get_if<Error>(&number)) return *error;
    std::variant<QString, Error> event = requiredText(payload, kind, u"event");
    if (Error* error = std::get_if<Error>(&event)) return *error;
    return ReviewGitHubPR{std::get<QString>(repo), std::get<qint64>(number), std::get<QString>(event),
                          pjson::string(pjson::member(payload, u"connectionId")),
                          pjson::string(pjson::member(payload, u"body"))};
}

Result<HoldTime> holdTime(const PlenwickJSON& payload) {
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(u"hold_time");
    HoldTime out;
    const PlenwickJSON* work = pjson::member(payload, u"work");
    const std::optional<QString> source = pjson::string(pjson::member(work, u"source"));
    const std::optional<QString> id = pjson::string(pjson::member(work, u"id"));
    if (source && id) {
        out.work = HoldTime::Work{*source,
                                  *id,
                                  pjson::strings(pjson::member(work, u"also")),
                                  pjson::strings(pjson::member(work, u"linked")),
                                  pjson::string(pjson::member(work, u"title")),
                                  pjson::string(pjson::member(work, u"url"))};
    }
    out.block = pjson::boolean(pjson::member(payload, u"block")) == true;
    out.accountEmail = pjson::string(pjson::member(payload, u"accountEmail"));
    out.calendarId = pjson::string(pjson::member(payload, u"calendarId"));
    out.taskId = uuid(pjson::string(pjson::member(payload, u"taskId")));
    out.purpose = pjson::string(pjson::member(payload, u"purpose")).value_or(u"focus"_s);
    return out;
}

Result<CreateEvent> createEvent(const PlenwickJSON& payload) {
    if (!payload.getIf<PlenwickJSON::Object>()) return notObject(u"create_event");
    CreateEvent out;
    out.attendees = pjson::strings(pjson::member(payload, u"attendees"));
    out.accountEmail = pjson::string(pjson::member(payload, u"accountEmail"));
    out.calendarId = pjson::string(pjson::member(payload, u"calendarId"));
    out.location = pjson::string(pjson::member(payload, u"location"));
    out.notes = pjson::string(pjson::member(payload, u"notes"));
    out.addMeet = pjson::boolean(pjson::member(payload, u"addMeet")).value_or(true);
    return out;
}

}  // namespace payload
