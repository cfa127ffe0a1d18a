#pragma once

// The texts and decisions of an invitation's card and of the rail's
// notifications bell. Pure functions of their inputs.

#include "Models/CalendarEvent.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Calendar;

namespace invites {

// ---- the invitation card -------------------------------------------------------------------------

// One answer button: its label, symbol, the status it sends and whether it is the primary one.
struct Answer {
    QString label;
    QString symbol;
    QString status;
    bool primary = false;
    bool operator==(const Answer&) const = default;
};
// "Yes", "Maybe", "No", in that order.
const QList<Answer>& answers();

// "Today", "Tomorrow" or "Thursday, March 6"; a timed invitation adds " · "
// and its range in lower case ("9:00 am – 10:00 am").
QString when(const CalendarEvent& event, const QDateTime& now, const Calendar& calendar);
// The organiser's name, with " · repeats" for a series; nothing when the
// invitation has no organiser or the user organises it.
std::optional<QString> organizerLine(const CalendarEvent& event);
// "Reply yes", "Reply maybe", "Reply no".
QString answerHelp(const Answer& answer);

// ---- the bell ------------------------------------------------------------------------------------

// What needs the user in the notices centre: the invitations awaiting an
// answer and the unread notices of every other kind.
int bellCount(qsizetype invitations, int unreadOthers);
// The badge: nothing under 1, the number under 100, else "99+".
std::optional<QString> badgeText(int count);
// "2 invitations awaiting your reply · 3 new notifications", or "Notifications".
QString bellHelp(qsizetype invitations, int unreadOthers);
// The bell swings when the count rises, unless motion is reduced.
bool bellSwings(int before, int after, bool reduceMotion);

}  // namespace invites
