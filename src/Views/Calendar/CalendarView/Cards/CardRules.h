#pragma once

// The texts and decisions of the calendar's event and task cards and of the
// task detail card. Pure functions of their inputs; the QML cards bind to them
// through the `Cards` singleton.

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/TaskItem.h"
#include "Views/Calendar/CalendarKit/CardKit.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>
#include <span>
#include <vector>

namespace cards {

// ---- both cards --------------------------------------------------------------------------------

// A card at most 32 points high (times the text scale) shows one centred row.
bool isCompact(double height, double textScale);
// Stacking order among a column's cards: 100 a nesting level, 10 more while raised
// (hovered, resized, selected or just landed).
int stackingOrder(int depth, bool raised);
// The z of a card in its column: its stacking order, and among cards of equal
// order the later one in the layout (shorter, or nested) above.
double columnZ(int stackingOrder, int layoutIndex);
// What a grid card is doing. A card that does nothing is drawn by its plain
// at-rest face; anything else needs the full card with its motion and behaviour.
struct CardActivity {
    // The face can draw the card's look (a look it lacks is always the full card's).
    bool faceDraws = true;
    bool hovered = false;
    bool pressed = false;
    bool selected = false;
    bool dragSource = false;
    bool resizing = false;
    bool landing = false;
    // The full card is still busy: a menu, popover or rename open, focus held, or
    // a motion not yet finished.
    bool liveBusy = false;
};
bool needsLiveCard(const CardActivity& activity);
// The band along a card's bottom edge that stretches the card: 7 points tall,
// on a card that can be resized.
constexpr double kResizeZoneHeight = 7;
bool inResizeZone(double y, double height, bool canResize);
// Whether the at-rest face draws a card with this look: not an outlined
// (declined) or held card, not an event with the assistant's note in the day
// view (the note is the full card's), and for a task no tall day-view card (its
// header, source line and duration chip are the full card's).
bool restFaceDraws(bool isEvent, bool declined, bool held, bool compact, bool dayView, bool noted = false);
// How a row (or column) layout puts its cells on whole pixels: each cell starts
// at its place rounded to the nearest pixel, halves up, and runs to the next
// cell's start less the spacing (the last to the row's end), rounded, never
// under its minimum. A row narrower than its cells' minimums overflows.
struct LayoutCell {
    double size = 0;
    double minimum = 0;
};
struct PlacedCell {
    double position = 0;
    double size = 0;
};
std::vector<PlacedCell> snapToPixels(std::span<const LayoutCell> cells, double spacing, double rowWidth);
// Both times on the 12-hour clock without a day period, "h" on the hour and
// "h:mm" otherwise, joined by " – ".
QString compactRange(const QDateTime& start, const QDateTime& end);

// ---- event cards -------------------------------------------------------------------------------

bool isDeclined(const CalendarEvent& event);
// Declined: normal; held: held; cancelled, or without the user among its
// guests: normal; unanswered: waiting; else normal.
CardEmphasis emphasis(const CalendarEvent& event, bool isHeld);
// "Held by Plenwick", "Waiting on you", or nothing.
std::optional<QString> emphasisLabel(CardEmphasis emphasis);
// How many title lines a week card has room for: 1 to 4.
int weekTitleLines(double height, double textScale);
// Whether a week card also has room for its time line under one title line.
bool weekShowsTime(double height, double textScale);
// The user organises the event and its calendar is unknown or one the user
// owns or writes.
bool mayChange(const CalendarEvent& event, const std::optional<GCalendar>& calendar);
// The card's tooltip: title, time range, account, and the drag hint for
// timed events the user may change.
QString helpText(const CalendarEvent& event, const std::optional<GCalendar>& calendar);
// "block-" and the column's day as seconds since 2001-01-01 UTC, shortest
// exact decimal with a point ("block-0.0" without a day).
QString anchorId(const std::optional<QDateTime>& day);
// A note short enough (under 35 characters) for the header chip of an event
// that is neither declined nor held.
bool noteAsChip(const std::optional<QString>& note, bool declined, bool isHeld);
// The link the join button and menu open: the event's meeting link when the
// host-anchored meeting-link detection accepts it, with the account chosen for
// Google pages; nothing otherwise.
std::optional<QUrl> joinLink(const CalendarEvent& event);
// The join button shows while the pointer rests on a card of a meeting that
// has a join link and has not ended.
bool showsJoin(const CalendarEvent& event, bool hover, const QDateTime& now);
// Where the join button sits in a card's top trailing corner: its height and
// its insets from the top and trailing edges. It stays inside the selection
// ring (1.5 points) with a gap; on a compact card it is centred and no taller
// than the card leaves (18 points at most, 10 at least); on a tall day card it
// carries its label (24 points).
struct JoinPlace {
    double height = 0;
    double top = 0;
    double trailing = 0;
    bool operator==(const JoinPlace&) const = default;
};
JoinPlace joinPlace(double cardHeight, bool compact, bool dayView);
// The join button's text on a tall day card: "Join Meet", "Join Zoom",
// "Join Teams", "Join Webex", "Join" for another service.
QString joinText(const CalendarEvent& event);
// "Open in Outlook" for Microsoft calendars, else "Open in Google Calendar".
QString openInText(const CalendarEvent& event);
// The week card's time line and the compact day card's: the label, else the range.
QString eventTimeText(const CalendarEvent& event, CardEmphasis emphasis);
// The tall day card's: the range, and " · " and the label when there is one.
QString eventDayTimeText(const CalendarEvent& event, CardEmphasis emphasis);
// What a card of the column of `day` says of its event's time: the tall day
// card's text for an event within that day; for one that began on an earlier
// day or ends on a later one, both times in full, each with its weekday when
// it lies on another day ("from Mon 10:00 PM until 2:00 AM").
QString eventSpokenTime(const CalendarEvent& event, CardEmphasis emphasis, const std::optional<QDateTime>& day);
// A card's accessible name: its title, then its time when it shows one.
QString spokenName(const QString& title, const std::optional<QString>& time);
// An all-day chip's: its title, then "All day" and its label ("Team offsite,
// All day · Waiting on you").
QString allDaySpokenName(const QString& title, CardEmphasis emphasis);
// Some assistant proposal (start, when it left) matches the event's start within
// 60 s and left less than 2.5 s before now.
bool solidified(const QDateTime& start, const QList<std::pair<QDateTime, QDateTime>>& left, const QDateTime& now);

// ---- task cards --------------------------------------------------------------------------------

// The time of a scheduled task: the start alone ("h:mm") on a compact week
// card, else the range; nothing without a start.
std::optional<QString> taskTimeText(const TaskItem& task, bool compact, bool dayView);
// "Linear · ENG-4", "GitHub · web#12", "From Slack", "From <transcript>" or nothing.
std::optional<QString> taskSourceLine(const TaskItem& task);
// The title a rename commits: the draft without horizontal blanks at its ends,
// when that is not empty and differs from the title; nothing otherwise.
std::optional<QString> renamedTitle(const QString& draft, const QString& title);

// ---- task detail card --------------------------------------------------------------------------

// The notes shown: trimmed, and neither empty nor the title itself.
std::optional<QString> detailNotes(const TaskItem& task);
// Where the open button goes: the Linear issue, the GitHub item, the Slack
// message's permalink, else the Fireflies transcript.
std::optional<QUrl> sourceURL(const TaskItem& task);
// "Open in Linear", "Open on GitHub", "Open in Fireflies", else "Open in Slack".
QString sourceVerb(const TaskItem& task);

// A GitHub state as its chip shows it: every word's first letter upper case.
QString capitalizedState(const QString& state);

// The chip of a Linear priority: 1 Urgent, 2 High, 3 Medium, 4 Low.
struct PriorityLabel {
    QString name;
    QString symbol;
    bool danger = false;  // drawn in the danger colour, else the secondary text colour
    bool operator==(const PriorityLabel&) const = default;
};
std::optional<PriorityLabel> priority(qint64 number);

// Whether an image of a note is sent the Linear workspace's token: an https
// address on the upload host (or a subdomain of it), with a connection to take
// the token from. Every other image is fetched without credentials.
bool sendsLinearToken(const QUrl& url, const std::optional<QString>& connectionID, QStringView uploadHost);

// The interface icon standing for a system symbol name of the cards.
QString iconForSymbol(QStringView symbol);

// One fact row of the detail card.
struct TaskFact {
    QString symbol;
    QString text;
    std::optional<QString> detail;
    bool alarm = false;
    bool isLabels = false;  // the Linear labels row: drawn as chips, no text
    bool operator==(const TaskFact&) const = default;
};
// Planned, due, labels and done, each when it applies, in that order.
QList<TaskFact> taskFacts(const TaskItem& task, const QDateTime& now, const QDateTime& today);

}  // namespace cards
