#pragma once

// What the menu-bar panel shows about today, as plain values: the meeting that
// matters now, the ones that clash with it, what comes after with the free gaps
// between, the tasks due today, and the texts and geometry of the panel's
// cards, rows, ribbon and assistant strip. Every function reads only its
// arguments, so the panel recomputes them whenever the store moves.

#include "Models/CalendarEvent.h"
#include "Models/PlenwickTriageSource.h"
#include "Models/TaskItem.h"
#include "Support/Kit/Motion.h"

#include <QDateTime>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace menubar {

// Today as the panel reads it from the store.
struct Day {
    QDateTime now;
    QList<CalendarEvent> agenda;  // today's own timed events, by start
    QList<TaskItem> scheduled;    // tasks scheduled today, in the store's order
    QList<TaskItem> dueToday;     // the store's due-today list
};

// One entry of the "Later" list: an event or a scheduled task.
struct UpItem {
    std::variant<CalendarEvent, TaskItem> payload;

    const CalendarEvent* event() const { return std::get_if<CalendarEvent>(&payload); }
    const TaskItem* task() const { return std::get_if<TaskItem>(&payload); }
    QDateTime start() const;
    QDateTime end() const;
    QString id() const;  // "e:<event id>" or "t:<TASK UUID>"
};

// A row of the "Later" section: an item, or a free gap before the item with key `id`.
struct UpLine {
    std::optional<UpItem> item;  // absent for a free gap
    int minutes = 0;
    QDateTime until;
    QString id;  // the item's id, or "free:<next item's id>"
};

// The task's key in the panel's lists: "t:" and its id in upper case with hyphens.
QString taskKey(const TaskItem& task);

bool isInProgress(const CalendarEvent& event, const QDateTime& now);
std::optional<CalendarEvent> hero(const Day& day);
// The hero is the first event in progress.
bool heroIsNow(const Day& day);
QList<CalendarEvent> collisions(const Day& day);
QList<UpItem> nextUp(const Day& day);
QList<UpLine> nextUpRows(const Day& day);
QList<TaskItem> dueToday(const Day& day);
QString subtitle(const Day& day);
QStringList daySummaries(const Day& day);
QString dayTitle(const QDateTime& now);
// The new-event button's start: the clock snapped to the nearest half hour, plus 30 minutes.
QDateTime newEventStart(const QDateTime& clock);

// "9:00 – 10:30 AM", or "11:30 AM – 12:15 PM" across noon or midnight.
QString menuRange(const QDateTime& start, const QDateTime& end);
// "1 hour", "2 hours", else "45m", "1h 30m".
QString menuFreeLength(int minutes);
// Seconds before the entrance of the panel's `order`-th piece begins.
double entranceDelay(int order);

// The panel's own curves.
namespace curves {
const kit::MotionCurve& rise();        // a piece rising into place as the panel opens
const kit::MotionCurve& settle();      // the whole panel settling from its zoom
const kit::MotionCurve& sweep();       // the ribbon's wipe from the leading edge
const kit::MotionCurve& revealFade();  // a piece fading in under reduce motion
const kit::MotionCurve& sweepFade();   // the ribbon fading in
const kit::MotionCurve& ring();        // the hero's ring moving to its progress
const kit::MotionCurve& drawIn();      // the overlap track's lanes growing
const kit::MotionCurve& ping();        // one ping of the clash dot
const kit::MotionCurve& shake();       // the clash card's shake, linear
}  // namespace curves

// The clash card's sideways shake at `phase`: two swings each way per whole
// step, at most `amount` points, at rest on whole numbers.
double shakeOffset(double amount, double phase);
// The drawn check's tick in a square of `size`, inset by 0.27 of it, as the
// polyline's points once `progress` (0…1) of its length is drawn.
QList<QPointF> tick(double size, double progress);

// Whole minutes from `from` to `to`, a started minute counting whole, never below 0.
int minutesUntil(const QDateTime& from, const QDateTime& to);
// "45m", "1:05".
QString ringLabel(int minutes);
double ringProgress(const CalendarEvent& event, bool isNow, const QDateTime& now);
// Guests that are people and have not declined.
int people(const CalendarEvent& event);
QString heroSubLine(const CalendarEvent& event);
// "Outlook" for a Microsoft calendar, else "Google Calendar".
QString webCalendarName(const CalendarEvent& event);

int overlapMinutes(const CalendarEvent& primary, const CalendarEvent& other);
// "ALSO STARTED · 10:30": the state, then the other meeting's start; for one
// begun on an earlier day, the time it runs until ("ALSO STARTED · UNTIL 2:00").
QString clashEyebrow(const CalendarEvent& other, bool primaryIsNow, const QDateTime& now);
QString clashSince(const CalendarEvent& other, const QDateTime& now);
QString clashTimeLine(const CalendarEvent& other);

// Both meetings of the collision card on one scale, as fractions of its width.
struct OverlapTrack {
    QDateTime windowStart;
    QDateTime windowEnd;
    double primaryX = 0, primaryW = 0;
    double otherX = 0, otherW = 0;
    bool hasBand = false;
    double bandX = 0, bandW = 0;
    double nowX = 0;  // clamped to 0…1
    bool nowVisible = false;
};
OverlapTrack overlapTrack(const CalendarEvent& primary, const CalendarEvent& other, const QDateTime& now);
// Parallel 45° lines 4 apart covering `rect`, running past its edges.
QList<QLineF> hatch(const QRectF& rect);

// The day ribbon.
struct RibbonBlock {
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    bool isTask = false;
};
struct RibbonSpan {
    QDateTime start;
    QDateTime end;
};
struct RibbonLabel {
    QString text;
    double x = 0;      // the label box's leading edge
    double width = 0;  // 24 for an hour, 40 for the current time
    Qt::Alignment align = Qt::AlignHCenter;
};
// `titles` gives an event's display title.
QList<RibbonBlock> ribbonBlocks(const Day& day, const std::function<QString(const CalendarEvent&)>& titles);
RibbonSpan ribbonSpan(const QList<RibbonBlock>& blocks, const QDateTime& now);
// The fraction of the ribbon's width at `t`, clamped to 0…1.
double ribbonFraction(const RibbonSpan& span, const QDateTime& t);
QString ribbonSummary(const Day& day);
// The hour labels and, while now lies inside the span, the current-time label last.
QList<RibbonLabel> ribbonLabels(const RibbonSpan& span, const QDateTime& now, double width);
// "Title · 10:30"; for a block begun on an earlier day, "Title · until 2:00".
QString ribbonTip(const RibbonBlock& block, const QDateTime& now);

// The "Later" row of an item; `calendarName` is its event's calendar's name.
QString laterMeta(const UpItem& item, const QString& calendarName);
bool laterShowsJoin(const UpItem& item, const QDateTime& now);
QString freeTitle(int minutes);
QString freeMeta(int minutes, const QDateTime& until, const QString& fitTitle);
QDateTime freeStart(int minutes, const QDateTime& until);
QString bookHelp(const QString& fitTitle, int minutes, const QDateTime& until);
QString planHelp(int minutes, const QDateTime& until);
int planMinutes(int minutes, int defaultTaskDuration);

// The "Due today" row; `linearTeam` is the name of a Linear task's team.
QString taskTitle(const TaskItem& task);
QString taskMeta(const TaskItem& task, const QDateTime& now, const QString& linearTeam);
// The lucide icon standing for the task's source.
QString taskGlyph(const TaskItem& task);

// The assistant's strip.
struct StripInput {
    int items = 0;
    QString firstTitle;
    QString firstMeta;
    std::optional<QString> followUpTitle;  // the offered meeting's display title
    bool canDraft = false;
};
QString stripLine(const StripInput& in);
bool stripDrafts(const StripInput& in);
QString stripActionTitle(const StripInput& in);
QString stripHelp(const StripInput& in);
QString stripOpenLabel(PlenwickTriageSource source);

}  // namespace menubar
