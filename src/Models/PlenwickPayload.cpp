/*
 * Turns the loose JSON payloads of assistant actions into typed structs, and writes edited structs
 * back. A checked read makes a Reader, asks it for the fields and ends in result, which hands out
 * either the struct or the first error; optional fields never raise one. The as-given reads return
 * the struct whatever the error. The written overloads read the old payload again and let a Writer
 * change only the keys whose value differs, so the rest of the payload passes through. block and
 * guests need no Reader and cannot fail.
 */
#include "Models/PlenwickPayload.h"

#include "Support/WireKeys.h"

using namespace Qt::StringLiterals;

namespace payload {

namespace {

// Reads one kind's payload. The first required field that is missing or of
// another type (or a payload that is no object) becomes the read's error.
class Reader {
public:
    // Holds the payload by reference and the kind as a view, so both have to outlive the Reader.
    // Each Reader here lives within one call on its caller's arguments.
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
        // The error may stem from this field or an earlier one. Either way it stands, and the null
        // id returned here never gets past result.
        if (m_error) return {};
        if (const std::optional<QUuid> id = uuid(written)) return *id;
        fail(wirekeys::taskId, u"a task id");
        return {};
    }

    template <class T>
    Result<T> result(T value) const {
        // This is where an error wins over the struct; a caller that skips this step gets the
        // fields as far as they could be read.
        if (m_error) return *m_error;
        return value;
    }

private:
    // Runs read on the member and turns an empty optional into an error. The return type is the
    // value inside that optional, taken from read(nullptr), which is only examined for its type
    // and not run. On failure it returns that type's default, an empty text or 0, so the caller
    // can go on to its next field without a check.
    template <class Read>
    auto required(QAnyStringView field, QStringView what, Read read) -> typename decltype(read(nullptr))::value_type {
        const PlenwickJSON* value = member(field);
        if (!value) {
            // A Slack reply without its text gives: reply_slack: "text" is missing.
            if (!m_error) m_error = Error{field.toString(), u"%1: \"%2\" is missing"_s.arg(m_kind, field.toString())};
            return {};
        }
        if (auto out = read(value)) return *out;
        fail(field, what);
        return {};
    }
    void fail(QAnyStringView field, QStringView what) {
        // The first error is kept, so it names the earliest field, in the order the calling
        // function asks, that could not be read.
        if (!m_error) m_error = Error{field.toString(), u"%1: \"%2\" is not %3"_s.arg(m_kind, field.toString(), what)};
    }

    const PlenwickJSON& m_payload;
    QStringView m_kind;
    std::optional<Error> m_error;
};

}  // namespace

// Takes only the 36-character form, 32 hex digits with 4 hyphens. The length test is needed
// because QUuid::fromString also accepts the 38-character form in braces. Text that does not parse
// and the all-zero id both come out null and are refused.
std::optional<QUuid> uuid(const std::optional<QString>& text) {
    if (!text || text->size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(*text);
    if (id.isNull()) return std::nullopt;
    return id;
}

Result<CreateTask> createTask(const PlenwickJSON& payload) {
    Reader r(payload, u"create_task");
    CreateTask out;
    // A missing title does not stop the reading; the error waits in r until result.
    out.title = r.text(wirekeys::title);
    out.notes = pjson::string(r.member(u"notes"));
    out.dueAt = pjson::date(r.member(wirekeys::dueDate));
    // The same member is tried as a date first and kept as plain text only when that fails, so at
    // most one of dueAt and dueDay is set and a text that is no date is not lost.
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
    // The kind is the caller's and is used just for the error text.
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
    // Absent, null and text mean different things here: absent leaves out.due at its initial
    // value, null clears the date and a text sets it. Anything else, such as a number, counts as
    // absent. The null test needs the member itself, since an empty result from string would not
    // tell null from a number.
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
    // Comparing the optional with true makes an absent value and false both come out false.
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
    // Kept optional, so that no answer stays distinct from a no.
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
    // Tells a work member that was sent from one that could be used: {"work": {"id": "x"}} has no
    // source, so workGiven is true while out.work stays empty.
    out.workGiven = work != nullptr;
    const std::optional<QString> source = pjson::string(pjson::member(work, wirekeys::source));
    const std::optional<QString> id = pjson::string(pjson::member(work, wirekeys::id));
    if (source && id) {
        // Matched to Work's members by position, so the order of these values matters.
        out.work = HoldTime::Work{*source,
                                  *id,
                                  pjson::strings(pjson::member(work, u"also")),
                                  pjson::strings(pjson::member(work, u"linked")),
                                  pjson::string(pjson::member(work, wirekeys::title)),
                                  pjson::string(pjson::member(work, wirekeys::url))};
    }
    out.block = pjson::boolean(r.member(u"block"));
    out.accountEmail = pjson::string(r.member(wirekeys::accountEmail));
    out.calendarId = pjson::string(r.member(wirekeys::calendarId));
    const std::optional<QString> task = pjson::string(r.member(wirekeys::taskId));
    out.taskId = uuid(task);
    // taskGiven with an empty taskId means that a text came but was no acceptable id.
    out.taskGiven = task.has_value();
    // written compares with this value after the default, so saving an unchanged "focus" adds no
    // key to a payload without one.
    out.purpose = pjson::string(r.member(u"purpose")).value_or(u"focus"_s);
    out.eventKey = pjson::string(r.member(wirekeys::eventKey));
    return r.result(std::move(out));
}

Result<CreateEvent> createEvent(const PlenwickJSON& payload) {
    Reader r(payload, u"create_event");
    // No field is required, so the only possible error is a payload that is no object; holdTime
    // works the same way.
    CreateEvent out;
    out.attendees = pjson::strings(r.member(wirekeys::attendees));
    out.accountEmail = pjson::string(r.member(wirekeys::accountEmail));
    out.calendarId = pjson::string(r.member(wirekeys::calendarId));
    out.location = pjson::string(r.member(u"location"));
    out.notes = pjson::string(r.member(u"notes"));
    // Absent means yes; it takes an explicit false to turn this off.
    out.addMeet = pjson::boolean(r.member(wirekeys::addMeet)).value_or(true);
    out.eventKey = pjson::string(r.member(wirekeys::eventKey));
    return r.result(std::move(out));
}

namespace {

// Shared by the checked and the as-given read, so both see the same fields and differ only in what
// becomes of the error held in r.
void fill(Reader& r, ReplySlack& out) {
    out.text = r.text(u"text");
    out.channel = pjson::string(r.member(u"channel"));
    out.threadTs = pjson::string(r.member(u"threadTs"));
    out.userId = pjson::string(r.member(u"userId"));
    out.userIds = pjson::strings(r.member(u"userIds"));
    out.teamId = pjson::string(r.member(u"teamId"));
    out.sendAt = pjson::date(r.member(u"sendAt"));
    const PlenwickJSON* list = r.member(u"recipients");
    // A missing list and a member that is no array both leave recipients empty.
    if (const auto* array = list ? list->getIf<PlenwickJSON::Array>() : nullptr) {
        for (const PlenwickJSON& e : *array) {
            const std::optional<QString> userId = pjson::string(pjson::member(e, u"userId"));
            const std::optional<QString> name = pjson::string(pjson::member(e, u"name"));
            // An entry without an id or a name is passed over alone; a missing time zone does not
            // matter.
            if (!userId || !name) continue;
            out.recipients.push_back({*userId, *name, pjson::string(pjson::member(e, u"timeZone"))});
        }
    }
}

void fill(Reader& r, ReviewGitHubPR& out) {
    // With repo and event both missing, the error names repo, as it is asked for first.
    out.repo = r.text(u"repo");
    out.number = r.integer(u"number");
    out.event = r.text(u"event");
    out.connectionId = pjson::string(r.member(u"connectionId"));
    out.body = pjson::string(r.member(u"body"));
}

template <class T>
Result<T> checked(const PlenwickJSON& payload, QStringView kind) {
    Reader r(payload, kind);
    T out;
    fill(r, out);
    return r.result(std::move(out));
}

// Returns whatever could be read and drops the error: a Slack reply without text still yields its
// channel, with text left empty. A caller cannot see from the result that a required field was
// missing.
template <class T>
T asGiven(const PlenwickJSON& payload, QStringView kind) {
    Reader r(payload, kind);
    T out;
    fill(r, out);
    return out;
}

}  // namespace

Result<ReplySlack> replySlack(const PlenwickJSON& payload) { return checked<ReplySlack>(payload, u"reply_slack"); }
ReplySlack replySlackAsGiven(const PlenwickJSON& payload) { return asGiven<ReplySlack>(payload, u"reply_slack"); }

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
    // The opposite default to reopen: an empty optional is not equal to false, so an absent value
    // counts as yes.
    out.assignToMe = pjson::boolean(r.member(u"assignToMe")) != false;
    return r.result(std::move(out));
}

Result<ReviewGitHubPR> reviewGitHubPR(const PlenwickJSON& payload) {
    return checked<ReviewGitHubPR>(payload, u"review_github_pr");
}
ReviewGitHubPR reviewGitHubPRAsGiven(const PlenwickJSON& payload) {
    return asGiven<ReviewGitHubPR>(payload, u"review_github_pr");
}

// Reads straight from the payload, so a missing field just leaves its optional empty and no kind
// of action is assumed.
Block block(const PlenwickJSON& payload) {
    return Block{pjson::date(pjson::member(payload, u"start")), pjson::date(pjson::member(payload, u"end")),
                 pjson::number(pjson::member(payload, u"durationMinutes")),
                 pjson::string(pjson::member(payload, u"title"))};
}

Guests guests(const PlenwickJSON& payload) {
    Guests out;
    // Lists under all four names are merged; a match on one does not end the search.
    for (const QStringView key : {u"attendees", u"guests", u"invitees", u"addAttendees"}) {
        const PlenwickJSON* v = pjson::member(payload, key);
        if (!v || v->isNull()) continue;
        const auto* list = v->getIf<PlenwickJSON::Array>();
        // Decided apart from the addresses: a non-empty list, or a value that is no list at all,
        // counts as someone even if strings finds no address in it. An empty list or null does
        // not.
        if (!list || !list->isEmpty()) out.anyone = true;
        out.addresses << pjson::strings(v);
    }
    // An address under both attendees and guests is kept once, at its first place. The comparison
    // is case-sensitive.
    out.addresses.removeDuplicates();
    return out;
}

namespace {

// Writes into one object the fields that read otherwise from it.
class Writer {
public:
    // Starts from a copy, so keys that are not touched later stay as they came. A null pointer or
    // a value that is no object starts from an empty object.
    explicit Writer(const PlenwickJSON* object) {
        if (const auto* o = object ? object->getIf<PlenwickJSON::Object>() : nullptr) m_out = *o;
    }

    // Compares two read values, not raw JSON, so a member that came in another form but reads the
    // same keeps its original form.
    template <class T>
    void put(const QString& key, const T& was, const T& now) {
        if (was != now) write(key, now);
    }

    // Moves the object out, so it can be called only on an rvalue and has to be the last use of
    // the Writer.
    PlenwickJSON result() && { return PlenwickJSON(std::move(m_out)); }

    // Writes without comparing, for a nested object whose change is already known.
    void set(const QString& key, PlenwickJSON value) { m_out.insert(key, std::move(value)); }
    void remove(const QString& key) { m_out.remove(key); }

private:
    // An emptied optional takes its key out of the object and does not write null; a filled one
    // goes on to the overload for the value inside.
    template <class T>
    void write(const QString& key, const std::optional<T>& value) {
        if (value) write(key, *value);
        else m_out.remove(key);
    }
    void write(const QString& key, const QString& value) { m_out.insert(key, value); }
    void write(const QString& key, bool value) { m_out.insert(key, value); }
    void write(const QString& key, const QDateTime& value) {
        // Converting to a fixed offset makes the text end in that offset, such as +02:00; a local
        // time in Qt::ISODate would carry none and could be read as another moment elsewhere. This
        // format leaves out fractions of a second.
        m_out.insert(key, value.toOffsetFromUtc(value.offsetFromUtc()).toString(Qt::ISODate));
    }
    // Without braces the text has 36 characters, the length that uuid demands when the payload is
    // read again.
    void write(const QString& key, const QUuid& value) { m_out.insert(key, value.toString(QUuid::WithoutBraces)); }
    void write(const QString& key, const QStringList& value) {
        PlenwickJSON::Array array;
        for (const QString& s : value) array.push_back(s);
        m_out.insert(key, array);
    }
    void write(const QString& key, const QList<ReplySlack::Recipient>& value) {
        // The list is rebuilt whole from the structs, so each entry holds just the keys that fill
        // reads.
        PlenwickJSON::Array array;
        for (const ReplySlack::Recipient& r : value) {
            PlenwickJSON::Object e{{u"userId"_s, r.userId}, {u"name"_s, r.name}};
            if (r.timeZone) e.insert(u"timeZone"_s, *r.timeZone);
            array.push_back(e);
        }
        m_out.insert(key, array);
    }

    PlenwickJSON::Object m_out;
};

// A failed read counts as a default struct, so what gets written is each field that differs from
// its default. For the two callers a failure means the payload was no object, and their Writer
// starts empty as well.
template <class T>
T readOr(const Result<T>& read) {
    if (const T* fields = std::get_if<T>(&read)) return *fields;
    return T{};
}

}  // namespace

PlenwickJSON written(const PlenwickJSON& payload, const HoldTime& fields) {
    const HoldTime was = readOr(holdTime(payload));
    Writer w(&payload);
    // Compared as a whole first: an emptied work removes the key, and a changed one is merged
    // below.
    if (was.work != fields.work) {
        if (!fields.work) {
            w.remove(u"work"_s);
        } else {
            // Over the item as it came, so keys this version does not read stay.
            const HoldTime::Work old = was.work.value_or(HoldTime::Work{});
            const HoldTime::Work& now = *fields.work;
            // Changing only the title of {"source": "linear", "id": "7", "x": 1} writes the title
            // and leaves source, id and x as they were. If the old work had no source, old is
            // blank, and every field now set is written.
            Writer item(pjson::member(payload, u"work"));
            item.put(u"source"_s, old.source, now.source);
            item.put(u"id"_s, old.id, now.id);
            item.put(u"also"_s, old.also, now.also);
            item.put(u"linked"_s, old.linked, now.linked);
            item.put(u"title"_s, old.title, now.title);
            item.put(u"url"_s, old.url, now.url);
            w.set(u"work"_s, std::move(item).result());
        }
    }
    w.put(u"block"_s, was.block, fields.block);
    w.put(u"accountEmail"_s, was.accountEmail, fields.accountEmail);
    w.put(u"calendarId"_s, was.calendarId, fields.calendarId);
    // A taskId text that is no acceptable id reads as empty, so it stays in the payload as long as
    // fields.taskId is empty too.
    w.put(u"taskId"_s, was.taskId, fields.taskId);
    w.put(u"purpose"_s, was.purpose, fields.purpose);
    w.put(u"eventKey"_s, was.eventKey, fields.eventKey);
    return std::move(w).result();
}

PlenwickJSON written(const PlenwickJSON& payload, const CreateEvent& fields) {
    const CreateEvent was = readOr(createEvent(payload));
    Writer w(&payload);
    w.put(u"attendees"_s, was.attendees, fields.attendees);
    w.put(u"accountEmail"_s, was.accountEmail, fields.accountEmail);
    w.put(u"calendarId"_s, was.calendarId, fields.calendarId);
    w.put(u"location"_s, was.location, fields.location);
    w.put(u"notes"_s, was.notes, fields.notes);
    // An absent addMeet was read as true, so leaving it true adds no key, while switching it off
    // writes false.
    w.put(u"addMeet"_s, was.addMeet, fields.addMeet);
    w.put(u"eventKey"_s, was.eventKey, fields.eventKey);
    return std::move(w).result();
}

PlenwickJSON written(const PlenwickJSON& payload, const ReplySlack& fields) {
    // The as-given read matters here: for a draft without text, a checked read would fail and
    // readOr would give a blank struct. A channel the user cleared would then equal that blank,
    // and its old key would stay.
    const ReplySlack was = replySlackAsGiven(payload);
    Writer w(&payload);
    w.put(u"text"_s, was.text, fields.text);
    w.put(u"channel"_s, was.channel, fields.channel);
    w.put(u"threadTs"_s, was.threadTs, fields.threadTs);
    w.put(u"userId"_s, was.userId, fields.userId);
    w.put(u"userIds"_s, was.userIds, fields.userIds);
    w.put(u"teamId"_s, was.teamId, fields.teamId);
    w.put(u"sendAt"_s, was.sendAt, fields.sendAt);
    w.put(u"recipients"_s, was.recipients, fields.recipients);
    return std::move(w).result();
}

}  // namespace payload
