#pragma once

// The find-time card's rules that need no store: what a failed plan request
// says, the proposal's times and the day on show, the timeline's window, hour
// ticks, rows, tracks and the places of bars and blocks, people's initials and
// tints, the texts of the header, the skeleton, the slot rows, the calendar
// menu and the invitation, the keys, and the drafts the card hands on.

#include "Models/EventDraft.h"
#include "Models/FindTimePlan.h"
#include "Models/GCalendar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class Calendar;

namespace findtime {

// ---- the model -----------------------------------------------------------------------------------

// The line for a failed plan request (a 422 never comes here).
QString describe(std::exception_ptr failure);
// The prompt for a blank request.
QString blankPrompt();
// The text as planned: white space and line breaks trimmed.
QString query(const QString& text);
// The first slot marked best, else 0.
int bestSlot(const FindTimePlan& plan);
std::optional<FindTimePlan::Slot> selectedSlot(const std::optional<FindTimePlan>& plan, int selected);
std::optional<QDateTime> draftStart(const std::optional<FindTimePlan>& plan, int selected);
// The start plus the proposal's own length, never under five minutes.
std::optional<QDateTime> draftEnd(const std::optional<FindTimePlan>& plan, int selected);
// The selected slot's day, else the plan's day, else today's start.
QDateTime shownDay(const std::optional<FindTimePlan>& plan, int selected, const QDateTime& now,
                   const Calendar& calendar);
// The edited title when it holds more than white space, else the plan's own.
QString draftTitle(const std::optional<QString>& title, const std::optional<FindTimePlan>& plan);

// ---- the timeline ----------------------------------------------------------------------------------

struct Window {
    QDateTime from;
    QDateTime to;
    bool operator==(const Window&) const = default;
};
// The working hours on `day`, nine hours long when they end before they start,
// widened to whole hours around a selected slot on that day.
Window window(const FindTimePlan& plan, const QDateTime& day, const std::optional<FindTimePlan::Slot>& selected,
              const Calendar& calendar);
// From `from` an hour apart, while not past `to` by more than a second.
QList<QDateTime> hours(const QDateTime& from, const QDateTime& to);
// "1" for 13:00 and 1:00, "12" for midnight and noon.
QString axisLabel(const QDateTime& tick, const Calendar& calendar);
// The user first, then everyone else, each in the plan's order.
QList<FindTimePlan::Person> orderedPeople(const FindTimePlan& plan);

struct Suggestion {
    QDateTime start;
    QDateTime end;
    bool chosen = false;
    bool operator==(const Suggestion&) const = default;
};
// The first three slots that lie on the shown day; the chosen one ends at the draft's end.
QList<Suggestion> suggestions(const FindTimePlan& plan, const QDateTime& shownDay, int selected,
                              const std::optional<QDateTime>& draftEnd, const Calendar& calendar);

struct Track {
    QList<FindTimePlan::Range> ranges;
    bool unknown = false;
    bool failed = false;
    bool loading = false;
    bool operator==(const Track&) const = default;
};
// A person's track on a day whose busy list is `day` (absent: not loaded).
Track track(const FindTimePlan::Person& person, const std::optional<QList<FindTimePlan::Busy>>& day, bool failed);

// Where an instant lies in the window, from 0 to 1.
double fraction(const QDateTime& t, const QDateTime& from, const QDateTime& to);
struct Span {
    double x = 0;
    double width = 0;
    bool operator==(const Span&) const = default;
};
// A busy bar on a track `width` wide; none when narrower than half a point.
std::optional<Span> barSpan(const QDateTime& start, const QDateTime& end, const Window& window, double width);
// A suggested block: at least six points wide.
Span blockSpan(const QDateTime& start, const QDateTime& end, const Window& window, double width);
// Where a track's line ("Calendar not shared") goes among its suggested
// `blocks` on a track `width` wide, so that no block covers it: 10 in from the
// track's start when it fits there, else in the first stretch between blocks
// that holds it, else in the widest stretch, cut to its room.
Span textSpan(QList<Span> blocks, double width, double textWidth);
// The leading edge of a tick's label `labelWidth` wide on an axis `width` wide.
double labelX(const QDateTime& tick, const Window& window, double width, double labelWidth);

// Index into the four person hues, from the lower-cased address.
int tintIndex(const QString& email);
QString initials(const FindTimePlan::Person& person);
// "9", "1:30", "12:15": a working hour in short.
QString hourWord(const QString& text);
// The name line and the detail line of a person's row.
QString nameLine(const FindTimePlan::Person& person);
QString detailLine(const FindTimePlan::Person& person);
// The skeleton's status line, with its ellipsis.
QString skeletonStep(int step, const std::optional<QString>& name);
// The name the skeleton checks: a guess from the first address in the request.
std::optional<QString> skeletonName(const QString& text);

// ---- the header --------------------------------------------------------------------------------

// "Tue, Oct 14 · working hours 9 – 5 · both calendars".
QString scope(const FindTimePlan& plan, const QDateTime& shownDay);
QString scopeHelp(const FindTimePlan& plan);
QStringList samplePrompts();

// ---- slots, calendars and the invitation ---------------------------------------------------------

// "EEE, MMM d".
QString shortDay(const QDateTime& day);
// "9:30 – 10:00 am", "11:30 am – 12:15 pm".
QString timeRange(const QDateTime& start, const QDateTime& end, const Calendar& calendar);
// The slot rows' key hint: "1", "2", "3".
QString slotKey(int index);

// The calendar a user's pick names among the writable ones, if any.
std::optional<GCalendar> pickedCalendar(const std::optional<QString>& key, const QList<GCalendar>& writable);
// The menu's calendars: the writable ones not switched off.
QList<GCalendar> offeredCalendars(const QList<GCalendar>& writable, const QSet<QString>& disabled);
// Their accounts, in plain text order.
QStringList menuAccounts(const QList<GCalendar>& offered);
QString calendarLabel(const FindTimePlan::Draft& draft, const std::optional<GCalendar>& calendar);
// The label with " · " and the account when the menu spans accounts.
QString menuLabel(const FindTimePlan::Draft& draft, const std::optional<GCalendar>& calendar,
                  const QList<GCalendar>& offered);

// The first name of a guest: from the plan's people, else guessed from the address.
QString firstName(const std::optional<FindTimePlan>& plan, const QString& email);
// A proposal gets a video meeting only with guests.
bool meets(const FindTimePlan::Draft& draft);
// "Add to calendar", "Send invite", "Send invites".
QString sendLabel(qsizetype guests);
// The undo capsule's message after a send.
QString sentMessage(const std::optional<FindTimePlan>& plan, const QString& title);
// The whole minutes from start to end, at least 5.
qint64 minutes(const QDateTime& start, const QDateTime& end);
// The event a send creates.
EventDraft inviteDraft(const FindTimePlan::Draft& draft, const QString& title, const GCalendar& calendar,
                       const QDateTime& start, const QDateTime& end);
// The composer's draft with the proposal in it (its start, id and place kept).
EventDraft editedDraft(EventDraft base, const FindTimePlan& plan, const QString& title,
                       const std::optional<GCalendar>& calendar, const QDateTime& start, const QDateTime& end);
// What the assistant's composer gets on a follow-up.
QString followUpPrompt(const QString& text, const QDateTime& start, const QDateTime& end, const Calendar& calendar);

// ---- keys ----------------------------------------------------------------------------------------

enum class Key { escape, tab, edit, submit };
enum class Phase { empty, loading, ready, failed };
enum class Action { none, close, followUp, edit, blurTitle, run, send };
struct KeyState {
    bool sending = false;  // a send is under way or done
    bool titleFocused = false;
    Phase phase = Phase::empty;
    bool hasPlan = false;
    bool dirty = false;
};
struct KeyResult {
    Action action = Action::none;
    bool used = false;
    bool operator==(const KeyResult&) const = default;
};
KeyResult handle(Key key, const KeyState& state);

}  // namespace findtime
