#pragma once

// The composer's guests field's rules that need no store: the rows its
// drop-down lists, the typed text matched against known people and merged
// with the contact search, what Return and Tab add, the arrow keys, the
// addresses whose free/busy is asked, the availability summary and the
// suggested times' labels and search key. People are told apart by their
// lower-cased address.

#include "Models/GuestPick.h"
#include "Services/Providers/CalendarWriter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Calendar;

namespace guestfield {

using Availability = calendarwriter::Availability;
using Availabilities = QHash<QString, Availability>;  // by lower-cased address

// Rows shown at most (unless the colleagues are all shown).
inline constexpr int kRowLimit = 6;
// Addresses in one free/busy request at most.
inline constexpr int kFreeBusyLimit = 25;
// Suggested starts at most.
inline constexpr int kSlotLimit = 4;

// The text without spaces and tabs at either end.
QString trimmed(const QString& text);
bool isGuest(const QList<GuestPick>& guests, const QString& email);

// The drop-down's rows: the search's results for a typed text, else the
// colleagues who are not guests yet; at most six unless all colleagues are shown.
QList<GuestPick> visible(const QString& query, const QList<GuestPick>& suggestions, const QList<GuestPick>& colleagues,
                         const QList<GuestPick>& guests, bool showAllColleagues);
// Colleagues who are not guests yet (the header's "Show all" counts them).
qsizetype colleaguesLeft(const QList<GuestPick>& colleagues, const QList<GuestPick>& guests);
// "Show all 7", or "Show fewer" while all are shown; empty when there is no button.
QString showAllLabel(qsizetype left, bool showAll);

// The known people matching the typed text `q` (already trimmed) who are not
// guests, at most six, then the typed address as a row of its own when it has
// an at sign and a full stop and names none of them.
QList<GuestPick> localMatches(const QString& q, const QList<GuestPick>& known, const QList<GuestPick>& guests);
// The local rows (without empty addresses), then the contact search's people
// who are neither guests nor listed already.
QList<GuestPick> merged(const QList<GuestPick>& local, const QList<GuestPick>& remote, const QList<GuestPick>& guests);

// Return and Tab: the highlighted row's person, else the typed text (trimmed)
// as an address when it holds an at sign; none otherwise.
std::optional<GuestPick> commit(int highlighted, const QList<GuestPick>& visible, const QString& query);
// The arrow keys: Down stops at the last row, Up at the first.
int movedHighlight(int highlighted, int delta, qsizetype rows);
// Every guest with the address of `guest`, in any letter case, removed.
QList<GuestPick> without(const QList<GuestPick>& guests, const QString& email);

QString placeholder(qsizetype guests);

// ---- availability --------------------------------------------------------------------------------

// The addresses whose free/busy is asked: the guests', then the rows', each
// exact address once, at most 25 (the guests first).
QStringList freeBusyAddresses(const QList<GuestPick>& guests, const QList<GuestPick>& rows);

struct Counts {
    int busy = 0;
    int open = 0;  // unknown, or not answered yet
    bool operator==(const Counts&) const = default;
};
Counts counts(const QList<GuestPick>& guests, const Availabilities& availability);

enum class SummaryTone { everyone, checking, busy };
struct Summary {
    SummaryTone tone = SummaryTone::checking;
    QString text;
    QString unknownText;  // "· 1 unknown" after the busy text, else empty
    QString guestCount;   // "3 guests"
    bool operator==(const Summary&) const = default;
};
Summary summary(const QList<GuestPick>& guests, const Availabilities& availability, const QDateTime& start,
                qint64 durationMinutes);

// ---- suggested times -----------------------------------------------------------------------------

// The search's key: the account, the guests' addresses sorted, the length and the day.
QString slotQuery(const QString& account, const QList<GuestPick>& guests, qint64 durationMinutes,
                  const QDateTime& dayStart);
// A slot's chip: its time on the draft's day, else "Today", "Tomorrow" or the
// weekday before it.
QString slotLabel(const QDateTime& slot, const QDateTime& reference, const QDateTime& now, const Calendar& calendar);
// "Move to Tuesday, March 3, 2:00 pm – 2:30 pm".
QString slotHelp(const QDateTime& slot, qint64 durationMinutes);
QString slotsTitle(bool empty, bool finding);
// "2 calendars not shared"; empty for none.
QString notSharedText(int count);
// The addresses of a search: the account first, then the guests, as given.
QStringList slotAddresses(const QString& account, const QList<GuestPick>& guests);
// The entries without an answer, the account's own not counted.
int unanswered(const calendarwriter::BusyMap& answer, const QString& account);

}  // namespace guestfield
