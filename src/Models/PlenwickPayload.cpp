#include "Models/PlenwickPayload.h"

#include "Support/WireKeys.h"

using namespace Qt::StringLiterals;

namespace payload {

namespace {

// Reads one kind's payload. The first required field that is missing or of
// another type (or a payload that is no object) becomes the read's error.
class Reader {
public:
    Reader(const PlenwickJSON& payload, QStringView kind) : m_payload(payload), m_kind(kind) {
        if (!payload.getIf<PlenwickJSON::Object>())
            m_error = Error{QString(), u"%1: the payload is no object"_s.arg(kind)};
    }

    const PlenwickJSON* member(QAnyStringView field) const { return pjson::member(m_payload, field); }

    QString text(QAnyStringView field) {
        return required(field, u"a text", [](const PlenwickJSON* v) { return pjson::string(v); });
    }
    qint64 integer(QAnyStringView field) {
        return required(field, u"a number", [](const PlenwickJSON* v) { return pjson::integer(v); });
    }
    // "taskId" as a UUID.
    QUuid task() {
        const QString written = text(wirekeys::taskId);
        if (m_error) return {};
        if (const std::optional<QUuid> id = uuid(written)) return *id;
        fail(wirekeys::taskId, u"a task id");
        return {};
    }

    template <class T>
    Result<T> result(T value) const {
        if (m_error) return *m_error;
        return value;
    }

private:
    template <class Read>
    auto required(QAnyStringView field, QStringView what, Read read) -> typename decltype(read(nullptr))::value_type {
        const PlenwickJSON* value = member(field);
        if (!value) {
            if (!m_error) m_error = Error{field.toString(), u"%1: \"%2\" is missing"_s.arg(m_kind, field.toString())};
            return {};
        }
        if (auto out = read(value)) return *out;
        fail(field, what);
        return {};
    }
    void fail(QAnyStringView field, QStringView what) {
        if (!m_error) m_error = Error{field.toString(), u"%1: \"%2\" is not %3"_s.arg(m_kind, field.toString(), what)};
    }

    const PlenwickJSON& m_payload;
    QStringView m_kind;
    std::optional<Error> m_error;
};

}  // namespace

std::optional<QUuid> uuid(const std::optional<QString>& text) {
    if (!text || text->size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(*text);
    if (id.isNull()) return std::nullopt;
    return id;
}

Result<CreateTask> createTask(const PlenwickJSON& payload) {
    Reader r(payload, u"create_task");
    CreateTask out;
    out.title = r.text(wirekeys::title);
    out.notes = pjson::string(r.member(u"notes"));
    out.dueAt = pjson::date(r.member(wirekeys::dueDate));
    if (!out.dueAt) out.dueDay = pjson::string(r.member(wirekeys::dueDate));
    out.durationMinutes = pjson::integer(r.member(wirekeys::durationMinutes));
    return r.result(std::move(out));
}

Result<ScheduleTask> scheduleTask(const PlenwickJSON& payload) {
    Reader r(payload, u"schedule_task");
    ScheduleTask out;
    out.taskId = r.task();
    out.start = pjson::date(r.member(wirekeys::start));
    out.durationMinutes = pjson::integer(r.member(wirekeys::durationMinutes));
    return r.result(std::move(out));
}

Result<TaskRef> taskRef(const PlenwickJSON& payload, QStringView kind) {
    Reader r(payload, kind);
    TaskRef out;
    out.taskId = r.task();
    return r.result(std::move(out));
}

Result<UpdateTask> updateTask(const PlenwickJSON& payload) {
    Reader r(payload, u"update_task");
    UpdateTask out;
    out.taskId = r.task();
    out.title = pjson::string(r.member(wirekeys::title));
    out.notes = pjson::string(r.member(u"notes"));
    if (const PlenwickJSON* due = r.member(wirekeys::dueDate)) {
        if (due->isNull()) {
            out.due = UpdateTask::Due::clear;
        } else if (const std::optional<QString> day = pjson::string(due)) {
            out.due = UpdateTask::Due::set;
            out.dueDay = *day;
        }
    }
    out.durationMinutes = pjson::integer(r.member(wirekeys::durationMinutes));
    out.someday = pjson::boolean(r.member(u"someday"));
    out.reopen = pjson::boolean(r.member(u"reopen")) == true;
    return r.result(std::move(out));
}

Result<MoveEvent> moveEvent(const PlenwickJSON& payload) {
    Reader r(payload, u"move_event");
    MoveEvent out;
    out.eventKey = r.text(wirekeys::eventKey);
    out.fromStart = pjson::date(r.member(u"fromStart"));
    return r.result(std::move(out));
}

Result<Rsvp> rsvp(const PlenwickJSON& payload) {
    Reader r(payload, u"rsvp");
    Rsvp out;
    out.eventKey = r.text(wirekeys::eventKey);
    out.response = pjson::string(r.member(wirekeys::response));
    return r.result(std::move(out));
}

Result<UpdateEvent> updateEvent(const PlenwickJSON& payload) {
    Reader r(payload, u"update_event");
    UpdateEvent out;
    out.eventKey = r.text(wirekeys::eventKey);
    out.title = pjson::string(r.member(wirekeys::title));
    out.location = pjson::string(r.member(u"location"));
    out.notes = pjson::string(r.member(u"notes"));
    out.start = pjson::date(r.member(wirekeys::start));
    out.end = pjson::date(r.member(wirekeys::end));
    out.notifyGuests = pjson::boolean(r.member(u"notifyGuests"));
    return r.result(std::move(out));
}

Result<DeleteEvent> deleteEvent(const PlenwickJSON& payload) {
    Reader r(payload, u"delete_event");
    DeleteEvent out;
    out.eventKey = r.text(wirekeys::eventKey);
    out.notifyGuests = pjson::boolean(r.member(u"notifyGuests"));
    return r.result(std::move(out));
}

Result<HoldTime> holdTime(const PlenwickJSON& payload) {
    Reader r(payload, u"hold_time");
    HoldTime out;
    const PlenwickJSON* work = r.member(wirekeys::work);
    const std::optional<QString> source = pjson::string(pjson::member(work, wirekeys::source));
    const std::optional<QString> id = pjson::string(pjson::member(work, wirekeys::id));
    if (source && id) {
        out.work = HoldTime::Work{*source,
                                  *id,
                                  pjson::strings(pjson::member(work, u"also")),
                                  pjson::strings(pjson::member(work, u"linked")),
                                  pjson::string(pjson::member(work, wirekeys::title)),
                                  pjson::string(pjson::member(work, wirekeys::url))};
    }
    out.block = pjson::boolean(r.member(u"block")) == true;
    out.accountEmail = pjson::string(r.member(wirekeys::accountEmail));
    out.calendarId = pjson::string(r.member(wirekeys::calendarId));
    out.taskId = uuid(pjson::string(r.member(wirekeys::taskId)));
    out.purpose = pjson::string(r.member(u"purpose")).value_or(u"focus"_s);
    return r.result(std::move(out));
}

Result<CreateEvent> createEvent(const PlenwickJSON& payload) {
    Reader r(payload, u"create_event");
    CreateEvent out;
    out.attendees = pjson::strings(r.member(wirekeys::attendees));
    out.accountEmail = pjson::string(r.member(wirekeys::accountEmail));
    out.calendarId = pjson::string(r.member(wirekeys::calendarId));
    out.location = pjson::string(r.member(u"location"));
    out.notes = pjson::string(r.member(u"notes"));
    out.addMeet = pjson::boolean(r.member(wirekeys::addMeet)).value_or(true);
    return r.result(std::move(out));
}

Result<ReplySlack> replySlack(const PlenwickJSON& payload) {
    Reader r(payload, u"reply_slack");
    ReplySlack out;
    out.text = r.text(u"text");
    out.channel = pjson::string(r.member(u"channel"));
    out.threadTs = pjson::string(r.member(u"threadTs"));
    out.userId = pjson::string(r.member(u"userId"));
    out.userIds = pjson::strings(r.member(u"userIds"));
    out.teamId = pjson::string(r.member(u"teamId"));
    out.sendAt = pjson::date(r.member(u"sendAt"));
    return r.result(std::move(out));
}

Result<UpdateLinearIssue> updateLinearIssue(const PlenwickJSON& payload) {
    Reader r(payload, u"update_linear_issue");
    UpdateLinearIssue out;
    out.issueId = r.text(u"issueId");
    out.state = pjson::string(r.member(u"state"));
    return r.result(std::move(out));
}

Result<CreateLinearIssue> createLinearIssue(const PlenwickJSON& payload) {
    Reader r(payload, u"create_linear_issue");
    CreateLinearIssue out;
    out.teamId = r.text(u"teamId");
    out.title = r.text(wirekeys::title);
    out.connectionId = pjson::string(r.member(u"connectionId"));
    out.description = pjson::string(r.member(u"description"));
    out.priority = pjson::integer(r.member(u"priority"));
    out.estimate = pjson::integer(r.member(u"estimate"));
    out.dueDate = pjson::string(r.member(wirekeys::dueDate));
    out.assignToMe = pjson::boolean(r.member(u"assignToMe")) != false;
    return r.result(std::move(out));
}

Result<ReviewGitHubPR> reviewGitHubPR(const PlenwickJSON& payload) {
    Reader r(payload, u"review_github_pr");
    ReviewGitHubPR out;
    out.repo = r.text(u"repo");
    out.number = r.integer(u"number");
    out.event = r.text(u"event");
    out.connectionId = pjson::string(r.member(u"connectionId"));
    out.body = pjson::string(r.member(u"body"));
    return r.result(std::move(out));
}

}  // namespace payload
