#pragma once

// The fixed orders of every list the store publishes, and the filters of its
// sets of string ids. Each order is a pure "sorts before" test applied with a
// stable sort, so elements that compare equal keep their input order.
//
// Identifiers and keys compare in plain order: by Unicode scalar values of
// the NFC forms, case-sensitive and independent of the locale. Names shown to
// the user compare case-insensitively in the user's locale.

#include "Models/CalendarEvent.h"
#include "Models/FirefliesItem.h"
#include "Models/GCalendar.h"
#include "Models/GuestPick.h"
#include "Models/TaskItem.h"
#include "Support/Calendar.h"

#include <QCollator>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace Orderings {

// ---- primitives -------------------------------------------------------------------

// Negative, zero or positive as a sorts before, equals or sorts after b in plain
// order. Canonically equivalent texts compare equal.
int comparePlain(QStringView a, QStringView b);
inline bool plainLess(QStringView a, QStringView b) { return comparePlain(a, b) < 0; }

// Case-insensitive comparison of names in a locale (the user's by default).
class NameOrder {
public:
    explicit NameOrder(const QLocale& locale = QLocale());
    // a sorts first; equal ignoring case is a tie.
    bool less(const QString& a, const QString& b) const { return m_collator.compare(a, b) < 0; }

private:
    QCollator m_collator;
};

// ---- calendar events ------------------------------------------------------------------

// Ascending id: the order the feed's events are published in.
inline bool eventKeyLess(const CalendarEvent& a, const CalendarEvent& b) { return plainLess(a.id, b.id); }
// Ascending start.
inline bool eventStartLess(const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; }

void sortEventsByKey(QList<CalendarEvent>& events);
void sortEventsByStart(QList<CalendarEvent>& events);

// ---- calendars ----------------------------------------------------------------------------

// Primary calendars first, then by name.
bool calendarLess(const GCalendar& a, const GCalendar& b, const NameOrder& names);
void sortCalendars(QList<GCalendar>& calendars, const NameOrder& names = NameOrder());

// ---- tasks ----------------------------------------------------------------------------------

// Inbox, someday and Linear lists: by scheduled day (the time of day plays no
// part), then deadline, present before absent in both, then sortOrder.
bool openTaskLess(const TaskItem& a, const TaskItem& b, const Calendar& calendar);
// Newest completion first; a task without completedAt last.
bool completionLess(const TaskItem& a, const TaskItem& b);
// Newest deletion first; a task without deletedAt last.
bool trashLess(const TaskItem& a, const TaskItem& b);

void sortOpenTasks(QList<TaskItem>& tasks, const Calendar& calendar = Calendar::current());
void sortCompletedTasks(QList<TaskItem>& tasks);
void sortTrashedTasks(QList<TaskItem>& tasks);

// ---- work-tool items of one connection ----------------------------------------------------------

// Linear issues: ascending identifier as text ("ENG-10" before "ENG-9").
template <class Issue>
bool linearIssueLess(const Issue& a, const Issue& b) {
    return plainLess(a.identifier, b.identifier);
}

// GitHub items: ascending repository, then the smaller number.
template <class Item>
bool githubItemLess(const Item& a, const Item& b) {
    const int byRepo = comparePlain(a.repo, b.repo);
    if (byRepo != 0) return byRepo < 0;
    return a.number < b.number;
}

// Fireflies items: the newest meeting first, then by index within it.
inline bool firefliesItemLess(const FirefliesItem& a, const FirefliesItem& b) {
    if (a.meetingAt != b.meetingAt) return a.meetingAt > b.meetingAt;
    return a.index < b.index;
}

void sortFirefliesItems(QList<FirefliesItem>& items);

// ---- people ------------------------------------------------------------------------------------------

// Guest suggestions: the more shared events (counts keyed by lower-cased
// e-mail; absent counts 0) first, then by display name.
bool colleagueLess(const GuestPick& a, const GuestPick& b, const QHash<QString, int>& counts, const NameOrder& names);
void sortColleagues(QList<GuestPick>& people, const QHash<QString, int>& counts, const NameOrder& names = NameOrder());

// ---- notices --------------------------------------------------------------------------------------------

// Removed notices by the position they had, so earlier positions fill first.
template <class Removed>
void sortForRestore(QList<Removed>& removed) {
    std::stable_sort(removed.begin(), removed.end(),
                     [](const Removed& a, const Removed& b) { return a.index < b.index; });
}

// ---- plain string lists -------------------------------------------------------------------------------

QStringList sortedPlain(const QSet<QString>& strings);

// ---- set filters ---------------------------------------------------------------------------------------

// Every feed key and dismissed id of a work-tool connection begins with this.
inline QString connectionPrefix(const QString& connectionID) { return connectionID + u'|'; }

// The ids that are not the connection's.
QSet<QString> notOfConnection(const QSet<QString>& ids, const QString& connectionID);
// The ids of other connections, and the connection's ids that are in `stillPresent`.
QSet<QString> notOfConnectionOrStillPresent(const QSet<QString>& ids, const QString& connectionID,
                                            const QSet<QString>& stillPresent);
// The connection's ids.
QSet<QString> ofConnection(const QSet<QString>& ids, const QString& connectionID);
// The ids found in at least one of the two sets.
QSet<QString> inEither(const QSet<QString>& ids, const QSet<QString>& first, const QSet<QString>& second);

}  // namespace Orderings
