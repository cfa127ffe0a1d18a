#pragma once

// The quick-create card's rules that need no store: where a New request starts
// and how long its slot is, the typed line's place and with-phrase, the
// sentence under the title, the clashes and the conflict sentence, the inbox
// rows' texts and highlight, the guests' summary, whether the event gets a
// video call, the due day's relative text, and the card's keys.

#include "Models/GuestPick.h"
#include "Models/QuickCreateKind.h"
#include "Services/Providers/CalendarWriter.h"
#include "Support/QuickAddParser.h"
#include "Views/Calendar/QuickCreate/QuickCreatePlace.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Calendar;
struct CalendarEvent;
struct GCalendar;
struct TaskItem;

namespace qcrules {

using calendarwriter::Availability;
using Availabilities = QHash<QString, Availability>;  // by lower-cased address

// ---- new requests ----------------------------------------------------------------------------

// An event asked for now starts at now rounded to the half hour, plus 30 minutes:
// 10:14 gives 10:30, 10:15 gives 11:00, 23:20 the next day's 00:00.
QDateTime eventStart(const QDateTime& now);
// A grid prompt's length: `base` cut at the midnight after `start`'s day `day`, 15 at least.
qint64 gridDuration(qint64 base, const QDateTime& start, const QDateTime& day, const Calendar& calendar);

// ---- the typed line --------------------------------------------------------------------------

// The title on one line: every run of line breaks and tabs, with the spaces
// around it, becomes one space (a pasted block of lines reads as one title).
QString oneLine(const QString& text);
// Whether one of the grid's visible days is `date`'s day.
bool onVisibleDay(const QList<QDateTime>& visibleDays, const QDateTime& date, const Calendar& calendar);

struct WithPhrase {
    QString first;                  // group 1
    std::optional<QString> second;  // group 2
    // The name ran straight into an "@": the address typed after "with",
    // without trailing punctuation. It is never looked up as a name.
    std::optional<QString> address;
};
// The first "with Name" or "with Name Word" of the line.
std::optional<WithPhrase> withPhrase(const QString& line);
// Whether a typed address is whole enough to invite: a name, "@", and a full stop after it.
bool completeAddress(const QString& address);
// The guest for a typed address: the person known by that address (any letter
// case), else the bare address; none for the user's own address.
std::optional<GuestPick> personByAddress(const QString& address, const QList<GuestPick>& colleagues,
                                         const QList<GuestPick>& known, const QString& accountEmail);
// The guest the line's with-phrase names, with the token as typed: a typed
// address (once whole) always, never a name found in its first part; else the
// name and second word, else the name alone.
std::optional<std::pair<QString, GuestPick>> withGuest(const QString& line, const QList<GuestPick>& colleagues,
                                                       const QList<GuestPick>& known, const QString& accountEmail);

// The first candidate (colleagues, then known people, first of each address)
// whose name matches `name`: the whole name when it holds a space, else the
// first word; never the user, never a name under 2 characters.
std::optional<GuestPick> person(const QString& name, const QList<GuestPick>& colleagues, const QList<GuestPick>& known,
                                const QString& accountEmail);

// The time of day a day typed alone is read at: the slot's, so a weekday whose
// slot time has passed today is next week's and a passed "today" is said to
// be. None for a slot the user put in the past: a day alone there is taken
// as any line's is, today included.
std::optional<int> keptMinute(const QDateTime& slot, const QDateTime& now, const Calendar& calendar);
// A typed line read for a slot at `origin` (none: no slot to move): the parse,
// a day alone taken at the slot's time of day (keptMinute), and the start
// the line asks for when it names a date (typedTarget).
struct SlotLine {
    QuickAddParser::Result parsed;
    std::optional<QDateTime> target;
};
SlotLine slotLine(const QString& line, const QDateTime& now, const std::optional<QDateTime>& origin,
                  const Calendar& calendar);
// The slot a typed date asks for: `date`'s day at its minute cut to 5 (timed),
// or at `origin`'s minute of the day (untimed).
QDateTime typedTarget(const QDateTime& date, bool hasTime, const QDateTime& origin, const Calendar& calendar);
// `date` at its minute of the day cut down to a multiple of 5, in the same
// pass of an hour the clocks go back over.
QDateTime alignedToFive(const QDateTime& date, const Calendar& calendar);
// The minutes a slot starting at `start` on `day` may last when `minutes` are asked for.
qint64 clampedDuration(qint64 minutes, const QDateTime& start, const QDateTime& day, const Calendar& calendar);

// ---- title line --------------------------------------------------------------------------------

struct HintInput {
    QuickCreateKind kind = QuickCreateKind::event;
    // A day or time phrase the line holds but that gave no date.
    std::optional<QuickAddParser::Unused> unused;
    std::optional<QDateTime> parsedStart;
    std::optional<QDateTime> originDay;
    std::optional<QDateTime> originStart;
    qint64 duration = 30;
    bool blockCalendarForTasks = false;
    std::optional<std::pair<QString, GuestPick>> autoGuest;
    QList<GuestPick> guests;
    Availabilities availability;
    std::optional<QString> place;
};
QString hint(const HintInput& in, const Calendar& calendar);

// Start and end lie in the same half of the day.
bool sameHalf(const QDateTime& start, qint64 duration, const Calendar& calendar);

// ---- clashes -----------------------------------------------------------------------------------

// Titles of the own events and scheduled tasks the slot overlaps.
QStringList clashes(const QList<CalendarEvent>& events, const QList<TaskItem>& tasks, const QDateTime& start,
                    qint64 duration);
// Guests answered busy; none for a task.
QList<GuestPick> busyGuests(QuickCreateKind kind, const QList<GuestPick>& guests, const Availabilities& availability);
// A free-time chip's tooltip: "Move to Wed, Mar 4, 2:30 – 3:00 PM".
QString freeChipTip(const QDateTime& time, qint64 duration);
// "Overlaps Standup and 1 more · Maya Chen is busy".
QString conflictSentence(const QStringList& clashes, const QList<GuestPick>& busy);

// ---- guests ----------------------------------------------------------------------------------

enum class FreeTone { danger, free, quiet };
struct FreeStatus {
    QString text;
    FreeTone tone = FreeTone::quiet;
    bool operator==(const FreeStatus&) const = default;
};
FreeStatus freeStatus(const QList<GuestPick>& guests, const Availabilities& availability);

// A person offered as a guest, as a screen reader says the row: the name shown
// and the address ("Maya Chen, maya@acme.com"), the address alone without a name.
QString spokenPerson(const GuestPick& pick);
// The calendar row to a screen reader: "Calendar: " and the calendar's name, or
// "No calendar you can add to" without one.
QString spokenCalendar(const std::optional<QString>& summary);

// The name of the video call the calendar gives ("Google Meet", "Teams meeting",
// "Skype meeting"); none for a Microsoft calendar that offers none.
std::optional<QString> meetingName(const std::optional<GCalendar>& calendar);
bool meets(const std::optional<QString>& meetingName, bool meetTouched, bool addMeet, qsizetype guestCount);

// The availability task's key: account | sorted guest addresses | start | minutes.
QString availabilityKey(const QString& account, const QList<GuestPick>& guests, const QDateTime& start,
                        qint64 duration);
// The free-times search's key: conflict | event guests | start | minutes.
QString freeTimesKey(bool conflict, QuickCreateKind kind, const QList<GuestPick>& guests, const QDateTime& start,
                     qint64 duration);

// ---- inbox tasks -----------------------------------------------------------------------------

QString planTitle(const TaskItem& task);
// The icon of an inbox task's row: its source's.
QString planIcon(const TaskItem& task);
QString planMeta(const TaskItem& task, const QDateTime& now, const Calendar& calendar);
// The highlighted row: the hovered one, else the cursor's (0 without one).
int litPlan(std::optional<int> hovered, std::optional<int> cursor, qsizetype count);
// The cursor after an arrow key; none when the key is not the list's.
std::optional<int> movedCursor(std::optional<int> cursor, int delta, bool blank, qsizetype count);
// "Or give this hour to something in your Inbox".
QString planHeader(qint64 duration);

// ---- task fields -----------------------------------------------------------------------------

// "today", "tomorrow", "in 3 days", "yesterday", "3 days ago".
QString relative(const QDateTime& date, const QDateTime& now, const Calendar& calendar);

// ---- keys ------------------------------------------------------------------------------------

enum class KeyAction { none, chooseTask, chooseEvent, toggleKind, plan, primary, close };
struct KeyInput {
    QString text;  // the press's characters
    int key = 0;   // Qt::Key
    bool textFieldFocused = false;
    bool commandLike = false;  // Command, Control or Option held
    bool blank = false;
    qsizetype planCount = 0;
    bool invites = false;  // the primary action sends an invite
};
struct KeyResult {
    KeyAction action = KeyAction::none;
    int planIndex = -1;  // for plan
    bool operator==(const KeyResult&) const = default;
};
KeyResult cardKey(const KeyInput& in);

}  // namespace qcrules
