/*
 * Turns an undo recipe into JSON and back, and hashes it. Everything hangs on one order: the
 * variant's alternatives, the Kind enum and kCaseNames run in parallel, so an index into one is an
 * index into the others. decode finds the single case name, opens its object and lets readCase
 * build the struct; encode visits the value and writes the fields under the same names. A new case
 * needs an entry in each of those lists, a branch in readCase and an overload in both visitors.
 */
#include "Models/PlenwickInverse.h"
#include "Models/CaseKeys.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

namespace {

using Inv = PlenwickInverse;

// Indexed by Kind and by the variant's index, so position carries the meaning: "moveEvent" stands
// at 1, like Kind::moveEvent and the MoveEvent alternative. Swapping two names would make stored
// recipes read as another case.
constexpr std::array kCaseNames{
    "deleteEvent"_L1,    "moveEvent"_L1,     "restoreSchedule"_L1,   "restoreWork"_L1,          "deleteTask"_L1,
    "toggleComplete"_L1, "restoreTask"_L1,   "respond"_L1,           "reopenLinear"_L1,         "trashLinear"_L1,
    "restoreEvent"_L1,   "recreateEvent"_L1, "restoreTaskFields"_L1, "deleteScheduledSlack"_L1, "none"_L1,
};
// Catches a case added to the variant without a name, or the reverse. It compares only the counts,
// so the order has to be kept by hand.
static_assert(kCaseNames.size() == std::variant_size_v<Inv::Value>);

// Builds the payload from the case's inner object. A required field that does not read fails the
// whole decode. Each braced list sets the struct's members by position, so it has to follow their
// order in the header; braced lists are evaluated left to right, so the first bad field is the one
// reported.
Inv::Value readCase(Inv::Kind kind, json::ObjectReader& r) {
    switch (kind) {
    case Inv::Kind::deleteEvent: return Inv::DeleteEvent{r.required<QString>("key"_L1)};
    case Inv::Kind::moveEvent:
        return Inv::MoveEvent{r.required<QString>("key"_L1), r.required<QDateTime>("start"_L1),
                              r.required<QDateTime>("end"_L1)};
    case Inv::Kind::restoreSchedule:
        return Inv::RestoreSchedule{r.required<QUuid>("taskID"_L1), r.optional<QDateTime>("start"_L1),
                                    r.required<qint64>("duration"_L1)};
    case Inv::Kind::restoreWork:
        return Inv::RestoreWork{r.required<QUuid>("taskID"_L1), r.optional<QDateTime>("start"_L1),
                                r.required<qint64>("duration"_L1), r.optional<bool>("blockOnCalendar"_L1),
                                r.optional<QString>("blockCalendarChoice"_L1)};
    case Inv::Kind::deleteTask: return Inv::DeleteTask{r.required<QUuid>("taskID"_L1)};
    case Inv::Kind::toggleComplete:
        return Inv::ToggleComplete{r.required<QUuid>("taskID"_L1), r.optional<QString>("linearState"_L1)};
    case Inv::Kind::restoreTask: return Inv::RestoreTask{r.required<QUuid>("taskID"_L1)};
    case Inv::Kind::respond: return Inv::Respond{r.required<QString>("key"_L1), r.required<QString>("status"_L1)};
    case Inv::Kind::reopenLinear:
        return Inv::ReopenLinear{r.required<QString>("issueId"_L1), r.optional<QUuid>("taskID"_L1),
                                 r.optional<QString>("stateName"_L1)};
    case Inv::Kind::trashLinear:
        return Inv::TrashLinear{r.required<QString>("issueId"_L1), r.required<QString>("connectionID"_L1)};
    case Inv::Kind::restoreEvent:
        return Inv::RestoreEvent{r.required<QString>("key"_L1),      r.required<QString>("title"_L1),
                                 r.required<QString>("location"_L1), r.required<QString>("notes"_L1),
                                 r.required<QDateTime>("start"_L1),  r.required<QDateTime>("end"_L1)};
    case Inv::Kind::recreateEvent:
        return Inv::RecreateEvent{r.required<QString>("title"_L1),      r.required<QDateTime>("start"_L1),
                                  r.required<QDateTime>("end"_L1),      r.required<QString>("accountEmail"_L1),
                                  r.required<QString>("calendarId"_L1), r.optional<QString>("location"_L1),
                                  r.optional<QString>("notes"_L1)};
    // The task sits one level deeper than other cases' fields: {"restoreTaskFields": {"_0": {…}}}.
    case Inv::Kind::restoreTaskFields: return Inv::RestoreTaskFields{r.required<TaskItem>("_0"_L1)};
    case Inv::Kind::deleteScheduledSlack:
        return Inv::DeleteScheduledSlack{r.required<QString>("teamId"_L1), r.required<QString>("channel"_L1),
                                         r.required<QString>("scheduledMessageId"_L1),
                                         r.optional<QString>("connectionID"_L1)};
    case Inv::Kind::none: return Inv::None{};
    }
    // Each enumerator returns above, and there is no default label, so a compiler that warns about
    // unhandled enumerators can point at a new one. Getting here is undefined behaviour, so kind
    // has to come from a valid index.
    Q_UNREACHABLE();
}

// Writes the fields of the active alternative into an object that encode has already opened. There
// is no catch-all overload, so std::visit does not compile until a new case gets its own. The
// names have to match those in readCase, or a recipe written here will not read back.
struct CaseWriter {
    json::ObjectWriter& w;

    void operator()(const Inv::DeleteEvent& c) const { w.put("key"_L1, c.key); }
    void operator()(const Inv::MoveEvent& c) const {
        w.put("key"_L1, c.key);
        w.put("start"_L1, c.start);
        w.put("end"_L1, c.end);
    }
    void operator()(const Inv::RestoreSchedule& c) const {
        w.put("taskID"_L1, c.taskID);
        w.put("start"_L1, c.start);
        w.put("duration"_L1, c.duration);
    }
    void operator()(const Inv::RestoreWork& c) const {
        w.put("taskID"_L1, c.taskID);
        w.put("start"_L1, c.start);
        w.put("duration"_L1, c.duration);
        w.put("blockOnCalendar"_L1, c.blockOnCalendar);
        w.put("blockCalendarChoice"_L1, c.blockCalendarChoice);
    }
    void operator()(const Inv::DeleteTask& c) const { w.put("taskID"_L1, c.taskID); }
    void operator()(const Inv::ToggleComplete& c) const {
        w.put("taskID"_L1, c.taskID);
        w.put("linearState"_L1, c.linearState);
    }
    void operator()(const Inv::RestoreTask& c) const { w.put("taskID"_L1, c.taskID); }
    void operator()(const Inv::Respond& c) const {
        w.put("key"_L1, c.key);
        w.put("status"_L1, c.status);
    }
    void operator()(const Inv::ReopenLinear& c) const {
        w.put("issueId"_L1, c.issueId);
        w.put("taskID"_L1, c.taskID);
        w.put("stateName"_L1, c.stateName);
    }
    void operator()(const Inv::TrashLinear& c) const {
        w.put("issueId"_L1, c.issueId);
        w.put("connectionID"_L1, c.connectionID);
    }
    void operator()(const Inv::RestoreEvent& c) const {
        w.put("key"_L1, c.key);
        w.put("title"_L1, c.title);
        w.put("location"_L1, c.location);
        w.put("notes"_L1, c.notes);
        w.put("start"_L1, c.start);
        w.put("end"_L1, c.end);
    }
    void operator()(const Inv::RecreateEvent& c) const {
        w.put("title"_L1, c.title);
        w.put("start"_L1, c.start);
        w.put("end"_L1, c.end);
        w.put("accountEmail"_L1, c.accountEmail);
        w.put("calendarId"_L1, c.calendarId);
        w.put("location"_L1, c.location);
        w.put("notes"_L1, c.notes);
    }
    void operator()(const Inv::RestoreTaskFields& c) const { w.put("_0"_L1, c.task); }
    void operator()(const Inv::DeleteScheduledSlack& c) const {
        w.put("teamId"_L1, c.teamId);
        w.put("channel"_L1, c.channel);
        w.put("scheduledMessageId"_L1, c.scheduledMessageId);
        w.put("connectionID"_L1, c.connectionID);
    }
    // Adds no member, which leaves the empty object of {"none": {}}.
    void operator()(const Inv::None&) const {}
};

// Folds in the same fields that the defaulted equality compares, so that equal recipes hash alike.
// A field added to a case but not here keeps that rule and only brings more collisions.
struct CaseHash {
    // Already mixed with the kind by qHash, which sets apart cases that carry the same fields,
    // such as DeleteTask and RestoreTask for one task.
    size_t seed;

    size_t operator()(const Inv::DeleteEvent& c) const { return recordhash::combine(seed, c.key); }
    size_t operator()(const Inv::MoveEvent& c) const { return recordhash::combine(seed, c.key, c.start, c.end); }
    size_t operator()(const Inv::RestoreSchedule& c) const {
        return recordhash::combine(seed, c.taskID, c.start, c.duration);
    }
    size_t operator()(const Inv::RestoreWork& c) const {
        return recordhash::combine(seed, c.taskID, c.start, c.duration, c.blockOnCalendar, c.blockCalendarChoice);
    }
    size_t operator()(const Inv::DeleteTask& c) const { return recordhash::combine(seed, c.taskID); }
    size_t operator()(const Inv::ToggleComplete& c) const { return recordhash::combine(seed, c.taskID, c.linearState); }
    size_t operator()(const Inv::RestoreTask& c) const { return recordhash::combine(seed, c.taskID); }
    size_t operator()(const Inv::Respond& c) const { return recordhash::combine(seed, c.key, c.status); }
    size_t operator()(const Inv::ReopenLinear& c) const {
        return recordhash::combine(seed, c.issueId, c.taskID, c.stateName);
    }
    size_t operator()(const Inv::TrashLinear& c) const { return recordhash::combine(seed, c.issueId, c.connectionID); }
    size_t operator()(const Inv::RestoreEvent& c) const {
        return recordhash::combine(seed, c.key, c.title, c.location, c.notes, c.start, c.end);
    }
    size_t operator()(const Inv::RecreateEvent& c) const {
        return recordhash::combine(seed, c.title, c.start, c.end, c.accountEmail, c.calendarId, c.location, c.notes);
    }
    size_t operator()(const Inv::RestoreTaskFields& c) const { return recordhash::combine(seed, c.task); }
    size_t operator()(const Inv::DeleteScheduledSlack& c) const {
        return recordhash::combine(seed, c.teamId, c.channel, c.scheduledMessageId, c.connectionID);
    }
    size_t operator()(const Inv::None&) const { return seed; }
};

}  // namespace

// The kind is used as an index without a range check, so it has to be one of the enumerators.
QLatin1StringView PlenwickInverse::caseName(Kind kind) { return kCaseNames[size_t(kind)]; }

PlenwickInverse PlenwickInverse::decode(json::ObjectReader& r) {
    // Settles which member names the case and fails unless there is exactly one, so found is a
    // valid index from here on.
    const qsizetype found = json::onlyCase(r, kCaseNames);

    const QLatin1StringView name = kCaseNames[size_t(found)];
    const json::Value value = r.find(name);
    json::Decoder& d = r.decoder();
    // Opened before the inner reader and kept until the return, so that a failure in a field is
    // raised within the case's name.
    json::Decoder::Scope scope(d, name);
    json::ObjectReader inner(value, d);
    PlenwickInverse out;
    // For {"moveEvent": {…}} found is 1, Kind(1) picks moveEvent, and the MoveEvent assigned has
    // index 1 again, so kind() agrees with the name that was read.
    out.value = readCase(Kind(found), inner);
    return out;
}

void PlenwickInverse::encode(json::ObjectWriter& w) const {
    w.key(caseName(kind()));
    json::Writer& out = w.writer();
    out.beginObject();
    // A second object writer on the same stream: nothing may be put through w until endObject has
    // closed the case's object.
    json::ObjectWriter fields(out);
    std::visit(CaseWriter{fields}, value);
    out.endObject();
}

size_t qHash(const PlenwickInverse& inverse, size_t seed) {
    return std::visit(CaseHash{qHash(int(inverse.kind()), seed)}, inverse.value);
}
