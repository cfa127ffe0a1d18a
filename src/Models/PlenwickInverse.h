#pragma once

// How to put back what one assistant action did on this machine: which event,
// task, Linear issue or Slack message to touch and the values it had before.
// Only identifiers and earlier values, never a credential.
//
// JSON: one object with exactly one member named after the case, holding the
// case's fields ({"deleteTask": {"taskID": "…"}}, {"none": {}}); absent
// optionals are left out. The assistant store keeps recipes with dates as
// seconds since 2001 (json::DateForm::ReferenceSeconds).

#include "Models/JsonCodec.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

struct PlenwickInverse {
    // An event the action created.
    struct DeleteEvent {
        QString key;
        bool operator==(const DeleteEvent&) const = default;
    };
    // An event the action moved; its times before.
    struct MoveEvent {
        QString key;
        QDateTime start;
        QDateTime end;
        bool operator==(const MoveEvent&) const = default;
    };
    // A task the action scheduled; no start: it had no time before.
    struct RestoreSchedule {
        QUuid taskID;
        std::optional<QDateTime> start;
        qint64 duration = 0;
        bool operator==(const RestoreSchedule&) const = default;
    };
    // A task the action placed on the calendar as work time, with its block settings before.
    struct RestoreWork {
        QUuid taskID;
        std::optional<QDateTime> start;
        qint64 duration = 0;
        std::optional<bool> blockOnCalendar;
        std::optional<QString> blockCalendarChoice;
        bool operator==(const RestoreWork&) const = default;
    };
    struct DeleteTask {
        QUuid taskID;
        bool operator==(const DeleteTask&) const = default;
    };
    struct ToggleComplete {
        QUuid taskID;
        // A Linear task's issue state before the action, to go back to.
        std::optional<QString> linearState;
        bool operator==(const ToggleComplete&) const = default;
    };
    struct RestoreTask {
        QUuid taskID;
        bool operator==(const RestoreTask&) const = default;
    };
    // An invitation the action answered; `status` is the reply to send instead.
    struct Respond {
        QString key;
        QString status;
        bool operator==(const Respond&) const = default;
    };
    // A Linear issue whose state the action set, and its local task when known.
    struct ReopenLinear {
        QString issueId;
        std::optional<QUuid> taskID;
        // The state the issue had before, by name, when known.
        std::optional<QString> stateName;
        bool operator==(const ReopenLinear&) const = default;
    };
    // A Linear issue the action created through that connection.
    struct TrashLinear {
        QString issueId;
        QString connectionID;
        bool operator==(const TrashLinear&) const = default;
    };
    // An event the action edited; its fields before.
    struct RestoreEvent {
        QString key;
        QString title;
        QString location;
        QString notes;
        QDateTime start;
        QDateTime end;
        bool operator==(const RestoreEvent&) const = default;
    };
    // An event the action deleted: enough to create it again in the same calendar.
    struct RecreateEvent {
        QString title;
        QDateTime start;
        QDateTime end;
        QString accountEmail;
        QString calendarId;
        std::optional<QString> location;
        std::optional<QString> notes;
        bool operator==(const RecreateEvent&) const = default;
    };
    // A task the action edited, whole as it was before (JSON member "_0").
    struct RestoreTaskFields {
        TaskItem task;
        bool operator==(const RestoreTaskFields&) const = default;
    };
    // A Slack message the action scheduled. `connectionID` names the connection
    // that scheduled it; recipes written without one fall back to the team.
    struct DeleteScheduledSlack {
        QString teamId;
        QString channel;
        QString scheduledMessageId;
        std::optional<QString> connectionID;
        bool operator==(const DeleteScheduledSlack&) const = default;
    };
    // Nothing to undo on this machine.
    struct None {
        bool operator==(const None&) const = default;
    };

    // In the order of `Value`'s alternatives.
    enum class Kind {
        deleteEvent,
        moveEvent,
        restoreSchedule,
        restoreWork,
        deleteTask,
        toggleComplete,
        restoreTask,
        respond,
        reopenLinear,
        trashLinear,
        restoreEvent,
        recreateEvent,
        restoreTaskFields,
        deleteScheduledSlack,
        none,
    };

    using Value = std::variant<DeleteEvent, MoveEvent, RestoreSchedule, RestoreWork, DeleteTask, ToggleComplete,
                               RestoreTask, Respond, ReopenLinear, TrashLinear, RestoreEvent, RecreateEvent,
                               RestoreTaskFields, DeleteScheduledSlack, None>;

    Value value = None{};

    PlenwickInverse() = default;
    template <class Case>
    requires std::is_constructible_v<Value, Case&&> PlenwickInverse(Case&& c)
        : value(std::forward<Case>(c)) {}  // NOLINT: a case is a recipe

    Kind kind() const { return Kind(value.index()); }
    // The case's payload when it is that case, else null.
    template <class Case>
    const Case* as() const {
        return std::get_if<Case>(&value);
    }

    // Same case and equal fields.
    bool operator==(const PlenwickInverse&) const = default;

    // The member name of a case ("deleteEvent" … "none").
    static QLatin1StringView caseName(Kind kind);

    // Fails with a DecodeError, never with a default case: "Invalid number of
    // keys found, expected one." unless exactly one member names a case.
    static PlenwickInverse decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const PlenwickInverse& inverse, size_t seed = 0);
