#pragma once

// The executor's steps, shared by its source files only.

#include "Store/Assistant/ActionExecutor.h"

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"

#include <QUuid>

namespace ports {
class AssistantCalendar;
class AssistantTasks;
}  // namespace ports

struct ActionExecutor::Steps {
    using Outcome = ActionExecutor::Outcome;

    // The store, or a cancellation when it is gone (after an await).
    static AppStore& store(const ActionExecutor& self);
    // The store's operations for the assistant; unsupported when the store has none.
    static ports::AssistantCalendar& calendar(const ActionExecutor& self);
    static ports::AssistantTasks& tasks(const ActionExecutor& self);
    static QDateTime now(const ActionExecutor& self);
    static bool fixtures(const ActionExecutor& self);

    // ---- payload reading ----
    // A UUID in its standard 36-character form.
    static std::optional<QUuid> uuid(const std::optional<QString>& text);
    // The payload's task; notFound("that task") when it names none or one that is gone.
    static TaskItem taskById(const ActionExecutor& self, const std::optional<QUuid>& id);
    // The payload's event among the published ones; badPayload("an event") when it names
    // none, notFound("that event") when it is gone.
    static CalendarEvent event(const ActionExecutor& self, const std::optional<QString>& key);
    // The span, checked to lie (at least partly) ahead; badPayload or timePassed otherwise.
    static PlenwickAction::Span timeChecked(const ActionExecutor& self, const PlenwickAction& action);
    // The span's whole minutes, at least 5.
    static qint64 blockMinutes(const PlenwickAction::Span& span);
    // "yyyy-MM-dd" in the zone that was current when first used.
    static std::optional<QDateTime> fixedZoneDay(QStringView text);

    // ---- the kinds ----
    static QCoro::Task<Outcome> holdTime(ActionExecutor self, PlenwickAction action);
    static QCoro::Task<Outcome> moveEvent(ActionExecutor self, PlenwickAction action,
                                          std::optional<QDateTime> seenStart, bool userOK);
    static QCoro::Task<Outcome> createEvent(ActionExecutor self, PlenwickAction action);
    static QCoro::Task<Outcome> rsvp(ActionExecutor self, PlenwickAction action);
    static QCoro::Task<Outcome> updateEvent(ActionExecutor self, PlenwickAction action, bool userOK);
    static QCoro::Task<Outcome> deleteEvent(ActionExecutor self, PlenwickAction action, bool userOK);

    static Outcome createTask(const ActionExecutor& self, const PlenwickAction& action);
    static Outcome scheduleTask(const ActionExecutor& self, const PlenwickAction& action);
    static Outcome completeTask(const ActionExecutor& self, const PlenwickAction& action);
    static Outcome deleteTask(const ActionExecutor& self, const PlenwickAction& action);
    static Outcome updateTask(const ActionExecutor& self, const PlenwickAction& action);

    static QCoro::Task<Outcome> replySlack(ActionExecutor self, PlenwickAction action);
    static QCoro::Task<Outcome> updateLinearIssue(ActionExecutor self, PlenwickAction action);
    static QCoro::Task<Outcome> createLinearIssue(ActionExecutor self, PlenwickAction action);
    static QCoro::Task<Outcome> reviewGitHubPR(ActionExecutor self, PlenwickAction action);

    static QCoro::Task<Outcome> perform(ActionExecutor self, PlenwickAction action, std::optional<QDateTime> seenStart,
                                        bool userOK);
    static QCoro::Task<> undo(ActionExecutor self, PlenwickInverse inverse);

    // The clients' roots: the given ones, else the configured ones.
    static QUrl slackBase(const ActionExecutor& self);
    static QUrl linearEndpoint(const ActionExecutor& self);

    // ---- undo of the work tools ----
    static QCoro::Task<> reopenLinear(ActionExecutor self, PlenwickInverse::ReopenLinear recipe);
    static QCoro::Task<> trashLinear(ActionExecutor self, PlenwickInverse::TrashLinear recipe);
    static QCoro::Task<> deleteScheduledSlack(ActionExecutor self, PlenwickInverse::DeleteScheduledSlack recipe);

    // The published event with this key; notFound("the event") otherwise.
    static CalendarEvent eventForUndo(const ActionExecutor& self, const QString& key);
    // Starts the tool's sync of one connection (polled) without waiting for it.
    static void syncLinearSoon(const ActionExecutor& self, const QString& connectionID);
    static void syncGitHubSoon(const ActionExecutor& self, const QString& connectionID);
};
