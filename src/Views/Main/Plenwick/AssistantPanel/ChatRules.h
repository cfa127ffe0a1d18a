#pragma once

// The rules of the chat's smaller pieces: the quick-reply choices' form and
// states (ChoicesView), the Slack draft's edit and send button (SlackDraft),
// and the calendar pick's sections and label (PlenwickCalendarPick).

#include "Models/GCalendar.h"
#include "Models/PlenwickChoice.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ChoicesRules {

enum class Form { chosen, list, chips };

// The key a pick is kept under: the message id, "|" and the choice's id.
QString chosenKey(const QString& messageID, const PlenwickChoice& choice);
// The label picked for the message, the first choice found in `chosen`.
std::optional<QString> chosenLabel(const QString& messageID, const QList<PlenwickChoice>& choices,
                                   const QHash<QString, QString>& chosen);
Form form(const std::optional<QString>& chosen, const QList<PlenwickChoice>& choices);
// The choices a card still lists: those not settled, in order.
QList<PlenwickChoice> remaining(const QList<PlenwickChoice>& choices,
                                const std::function<bool(const QString&)>& isSettled);
// A choice whose action the store knows and no longer waits for the user.
bool isSpent(const PlenwickChoice& choice, const std::function<std::optional<bool>(const QString&)>& actionIsProposed);
// Only the first chip, and only when it accepts an action, is filled.
bool emphasised(int position, const PlenwickChoice& choice);
// The source a row's tile shows: the wire name read, "other" for anything unknown.
QString tileSource(const std::optional<QString>& source);
// The link button's tooltip for the choice's source.
QString openHelp(const std::optional<QString>& source);

}  // namespace ChoicesRules

namespace SlackDraftRules {

// What an edit leaves in the store: a text to keep, or none (the proposal stands).
std::optional<QString> committed(const QString& typed, const QString& proposed);
// "Schedule" for a time more than 15 s away, else "Send".
QString sendTitle(const std::optional<QDateTime>& sendAt, const QDateTime& now);
bool sendEnabled(bool editing, const QString& typed, bool performing);

}  // namespace SlackDraftRules

namespace CalendarPickRules {

struct Section {
    QString account;
    QList<GCalendar> calendars;
    bool operator==(const Section&) const = default;
};
// The calendars by account, each account where its first calendar stands.
QList<Section> sections(const QList<GCalendar>& calendars);
bool isChosen(const GCalendar& calendar, const std::optional<GCalendar>& chosen);
// The calendar's colour, an older Google colour in its current form.
QString colorHex(const GCalendar& calendar);
QString accessibleName(const std::optional<GCalendar>& chosen);
// The address beside the name, only when it is not the name itself.
bool showsAccount(const GCalendar& calendar);

}  // namespace CalendarPickRules
