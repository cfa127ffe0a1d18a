#pragma once

// What the user can change about an action before it runs, as rules without a
// store: the calendar it goes on, whether a picker or a confirmation is asked
// for, the accept-and-block label and modes, a Slack reply's text and send
// time, and the copy handed to the executor with those edits merged in. Also
// the texts the store shows for a failed action, a failed card read and a new
// connection.

#include "Models/GCalendar.h"
#include "Models/GitHubConnection.h"
#include "Models/PlenwickAction.h"
#include "Models/PlenwickConnectCard.h"
#include "Models/SlackConnection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace assistant {

// The edited send time that means "send now".
QDateTime sendNow();

// The writable calendars, primary ones first, each group in its order.
QList<GCalendar> eventCalendars(const QList<GCalendar>& writable);

// The calendar an action goes on: the user's pick while it is a candidate,
// else the payload's "accountEmail" and "calendarId", else (a work hold) the
// task-block calendar, else the first candidate.
std::optional<GCalendar> chosenCalendar(const PlenwickAction& action, const QList<GCalendar>& candidates,
                                        const std::optional<QString>& pick,
                                        const std::optional<GCalendar>& taskBlockCalendar);

// A new event, or a hold for neither a work item nor a task, while it waits,
// with more than one calendar to choose from.
bool offersCalendarPick(const PlenwickAction& action, qsizetype candidateCount);
// Such an action of the user's own, pending and not yet confirmed: it waits for the user.
bool needsCalendarPick(const PlenwickAction& action, bool confirmed, qsizetype candidateCount);

// The accept buttons of a work item from the setting: false plain, true accept and block.
QList<bool> workAcceptModes(const QString& acceptOptions);
// A proposed work hold whose block may go on one of several calendars.
bool offersBlockCalendarPick(const PlenwickAction& action, const QList<bool>& modes, qsizetype candidateCount);
// "Accept & block", naming the chosen calendar's domain (or address) when accounts differ.
QString blockLabel(const QList<GCalendar>& candidates, const std::optional<GCalendar>& chosen);

// The reply's text: the edit as stored, else the payload's "text".
QString slackText(const PlenwickAction& action, const std::optional<QString>& edit);
// When the reply goes out (none: now): once sent, the result's "scheduledFor";
// before, the edit, else the payload's "sendAt".
std::optional<QDateTime> slackSendAt(const PlenwickAction& action, const std::optional<QDateTime>& edit);
// What to keep as the edit when the user sets the send time to `date` (none:
// send now): none when it equals the proposal, else the date or sendNow().
std::optional<QDateTime> sendAtEdit(const PlenwickAction& action, const std::optional<QDateTime>& date);

// The user's choices for one action, as the store holds them.
struct Edits {
    std::optional<bool> blockPick;
    // The setting "plenwickAcceptOptions".
    QString acceptOptions;
    bool calendarPicked = false;
    std::optional<GCalendar> chosen;
    std::optional<QString> draft;
    std::optional<QDateTime> sendAt;
};
// The copy the executor gets; the stored action keeps the server's payload.
PlenwickAction withEdits(const PlenwickAction& action, const Edits& edits);

// The error line of a retry or an accept that did not go through.
QString failureLine(const PlenwickAction& action);
// The text a card shows when reading its summary or thread failed.
QString cardReadError(const std::exception& error);
QString cardReadError(std::exception_ptr error);

// The note telling the assistant of a connected Slack workspace or GitHub account.
QString connectedNote(PlenwickConnectCard::Service service, const QString& id, bool isNew,
                      const QList<SlackConnection>& slack, const QList<GitHubConnection>& github);

}  // namespace assistant
