/*
 * Takes the loosely typed values QML passes in, turns them into typed records, runs a calendar
 * rule on them and hands back plain values. The object has no fields: the store comes in as an
 * argument on each call that needs one and is cast on entry. Where a guard finds the store, a
 * record or a date unusable, the call ends with an empty, false or default result instead of an
 * error. A drop goes from payload to task, then to the task store for scheduling, and the shared
 * drag state is cleared last. Settings are changed by copying them, setting one field and writing
 * the whole back.
 */
#include "Views/Calendar/CalendarView/CalendarShell.h"

#include "Models/AllDayRowMode.h"
#include "Models/CalendarEvent.h"
#include "Models/EventDays.h"
#include "Models/MeetingProvider.h"
#include "Models/QmlValue.h"
#include "Models/TaskItem.h"
#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Ports/FreeSlots.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Kit/Fonts.h"
#include "Support/Logging.h"
#include "Views/Calendar/CalendarView/AllDay/AllDayPlan.h"
#include "Views/Calendar/CalendarView/Cards/CardRules.h"
#include "Views/Calendar/CalendarView/Month/MonthMatrix.h"
#include "Views/Calendar/CalendarView/Month/PopoverPlacement.h"
#include "Views/Calendar/CalendarView/SwipeScroll.h"

#include <QLocale>

#include <algorithm>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

// Null for a null object and for an object of another class alike, so callers need only one test.
AppStore* storeFrom(QObject* object) { return qobject_cast<AppStore*>(object); }

template <class T>
std::optional<T> recordFrom(const QVariant& value) {
    // The conversion is checked first because value<T>() on a variant that cannot convert returns
    // a default-built T, which callers would take for a real record.
    if (!value.isValid() || value.isNull() || !value.canConvert<T>()) return std::nullopt;
    return value.value<T>();
}

// Folds a missing value and one that does not parse as a date into the same nullopt, so the anchor
// is built as for no day at all.
std::optional<QDateTime> dateFrom(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    const QDateTime date = value.toDateTime();
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Tasks not in the trash whose scheduled start falls on the day, in list order.
QList<TaskItem> scheduledTasks(const AppStore& store, const QDateTime& day, const Calendar& calendar) {
    QList<TaskItem> out;
    // Both sides are compared as dates of the same calendar, and only the start counts: a task
    // from 23:30 to 00:30 belongs to the first day alone.
    const QDate date = calendar.day(day);
    const QList<TaskItem> allTasks = store.tasks();
    for (const TaskItem& task : allTasks)
        if (!task.deletedAt && task.scheduledStart && calendar.day(*task.scheduledStart) == date) out.append(task);
    return out;
}

// A month row's accessible name, as the week's card of the same item says it:
// the title, then the time (an all-day event has none); an event that crosses
// the row's day is said from its start to its end, with the weekday of an end
// on another day, though the row shows less.
QString spokenRow(AppStore& store, const month::Item& item, const QDateTime& day) {
    if (item.event) {
        const CalendarEvent& event = *item.event;
        const QString title = store.eventsPart()->displayTitle(event);
        if (event.isAllDay) return cards::spokenName(title, std::nullopt);
        return cards::spokenName(title, cards::eventSpokenTime(event, cards::emphasis(event, false), day));
    }
    if (item.task) return cards::spokenName(item.task->title, cards::taskTimeText(*item.task, false, false));
    return {};
}

// What a drop carries: an in-window drag carries no data, only the store's dragged task.
std::optional<TaskItem> droppedTask(const AppStore& store, const QString& payload) {
    // The store may have no dragged task either; the result is then empty and the caller refuses
    // the drop.
    if (payload.isEmpty()) return store.selectionPart()->draggingTask();
    try {
        return TaskItem::fromDragPayload(payload.toUtf8());
    } catch (const std::exception& error) {
        // Parsing reports bad text by throwing. It is caught here because the callers are invoked
        // from QML, and an exception must not travel through the engine.
        qCWarning(lcStore, "A drop on the calendar that is not a task was refused: %s", error.what());
        return std::nullopt;
    }
}

// Ends a drag once its task is scheduled. A task left in draggingTask would be picked up again by
// the next drop that has an empty payload.
void clearDrag(AppStore& store) {
    store.selectionPart()->setDraggingTask(std::nullopt);
    store.selectionPart()->setDropPreview(std::nullopt);
}

// QRectF's right and bottom are exactly left plus width and top plus height, without the one-pixel
// difference QRect has, so the edges need no correction.
popover::Edges edgesOf(const QRectF& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }

}  // namespace

CalendarShell::CalendarShell(QObject* parent) : QObject(parent) {}

// ---- the all-day lane ----

AllDayPlan CalendarShell::allDayDay(QObject* object, const QDateTime& day) const {
    AppStore* store = storeFrom(object);
    if (!store || !day.isValid()) return {};
    // The full lists and the compact plan come from one split, so the expanded and compact forms
    // of a day cannot disagree about its events.
    const allday::Split split = allday::split(store->eventsPart()->events(day));
    const allday::CompactPlan plan = allday::compactPlan(split);
    return {qmlvalue::list(split.normal), qmlvalue::list(split.ooo), qmlvalue::list(plan.chips), plan.showsOut,
            plan.more};
}

AllDayCounts CalendarShell::allDayCounts(QObject* object, const QVariantList& days) const {
    AppStore* store = storeFrom(object);
    int total = 0;
    int hidden = 0;
    if (store) {
        for (const QVariant& value : days) {
            const QDateTime day = value.toDateTime();
            if (!day.isValid()) continue;
            // Counting is per day: an event the store lists on three of the days adds 3 to the
            // total, not 1. The hidden count adds up only what each day's pill stands for. Invalid
            // days are skipped, and without a store both counts stay 0.
            const allday::Split split = allday::split(store->eventsPart()->events(day));
            total += int(split.normal.size() + split.ooo.size());
            hidden += allday::compactPlan(split).more;
        }
    }
    return {total, hidden};
}

double CalendarShell::laneHeight(AllDayMode::Mode mode, double contentHeight) const {
    // A mode that maps to no row mode is measured as compact, so the lane still gets a usable
    // height of 60.
    return allday::laneHeight(allDayRowMode(mode).value_or(AllDayRowMode::compact), contentHeight);
}

QString CalendarShell::moreLabel(int more) const { return allday::moreLabel(more); }
QString CalendarShell::showTooltip(int total) const { return allday::showTooltip(total); }

QString CalendarShell::anchor(const QString& prefix, const QVariant& day) const {
    // The day is a QVariant so that QML can pass undefined for an appearance without one; the
    // anchor then uses 0.0.
    return allday::anchor(prefix, dateFrom(day));
}

QString CalendarShell::outOfOfficeName(const QVariant& event) const {
    const auto e = recordFrom<CalendarEvent>(event);
    return e ? e->outOfOfficeName() : QString();
}

QString CalendarShell::outOfOfficePerson(const QVariant& event) const {
    const auto e = recordFrom<CalendarEvent>(event);
    return e ? e->outOfOfficePerson() : QString();
}

bool CalendarShell::needsMyReply(const QVariant& event) const {
    const auto e = recordFrom<CalendarEvent>(event);
    return e && e->needsMyReply();
}

// The caller supplies the title because the display title comes from the store, which this method
// is not given; spokenRow, which has the store, asks for it itself.
QString CalendarShell::allDaySpoken(const QString& title, const QVariant& event) const {
    const auto e = recordFrom<CalendarEvent>(event);
    if (!e) return QString();
    return cards::allDaySpokenName(title, cards::emphasis(*e, false));
}

bool CalendarShell::isDeclined(const QVariant& event) const {
    const auto e = recordFrom<CalendarEvent>(event);
    // An exact, case-sensitive match; any other response counts as not declined.
    return e && e->myResponse == u"declined"_s;
}

// ---- strips of columns ----

double CalendarShell::stripColumnWidth(double width, double cover, double visible) const {
    // With a width of 1000, a cover of 300 and 7 visible columns, each is 100 wide. The two floors
    // keep the result positive and the division away from zero while a layout still has no size or
    // the cover is wider than the strip.
    return std::max(width - cover, 1.0) / std::max(visible, 0.01);
}

double CalendarShell::stripColumnX(double width, double cover, double visible, int index, double lead,
                                   double offset) const {
    // With columns 100 wide, index 3, a lead of 1 and an offset of 0.5 give 100 × 1.5 = 150. A
    // growing offset moves the columns left, and the cover only narrows them: it is not added to
    // the position.
    return stripColumnWidth(width, cover, visible) * (index - lead - offset);
}

// Works on a copy, so the strip passed in keeps its own cover.
DayStripSpec CalendarShell::stripWithCover(const DayStripSpec& strip, double cover) const {
    DayStripSpec out = strip;
    out.cover = cover;
    return out;
}

double CalendarShell::headerCover(double panelCover) const { return swipe::headerCover(panelCover); }

int CalendarShell::swipeColumns(CalendarModes::Mode mode, bool hideWeekends) const {
    // An unknown mode counts as week here and in swipeGutter; the two fallbacks must stay the
    // same, or the column count and the gutter would describe different layouts.
    return swipe::fluidColumns(calendarModeOf(mode).value_or(CalendarMode::week), hideWeekends);
}

double CalendarShell::swipeGutter(CalendarModes::Mode mode, double headerCover) const {
    return swipe::gutter(calendarModeOf(mode).value_or(CalendarMode::week), headerCover);
}

// ---- the month pages ----

QVariantList CalendarShell::monthDays(const QDateTime& anchor, bool hideWeekends) const {
    if (!anchor.isValid()) return {};
    return qmlvalue::list(month::gridDays(anchor, Calendar::current(), hideWeekends));
}

QStringList CalendarShell::weekdaySymbols(bool hideWeekends) const {
    return month::weekdaySymbols(Calendar::current(), Fmt::locale(), hideWeekends);
}

int CalendarShell::monthColumns(bool hideWeekends) const { return month::columnCount(hideWeekends); }

MonthCellContent CalendarShell::monthCell(QObject* object, const QDateTime& day, qreal cellHeight) const {
    AppStore* store = storeFrom(object);
    if (!store || !day.isValid()) return {};
    // One calendar serves the whole cell, so the choice of tasks and the row times agree on where
    // the day begins and ends.
    const Calendar calendar = Calendar::current();
    const QList<month::Item> items =
        month::cellItems(store->eventsPart()->events(day), scheduledTasks(*store, day, calendar));
    QVariantList rows;
    rows.reserve(items.size());
    for (const month::Item& item : items) {
        // A timed event gets both time texts, an all-day event is asked only for its popover line,
        // and a task has neither.
        const bool timed = item.event && !item.event->isAllDay;
        rows.append(QVariant::fromValue(MonthCellItem{
            item.id(), spokenRow(*store, item, day), item.event.has_value(), qmlvalue::optional(item.event),
            qmlvalue::optional(item.task), timed ? month::rowTime(*item.event, day, calendar) : QString(),
            item.event ? month::popoverTime(*item.event, day, calendar) : QString()}));
    }
    // The cut only says how many rows to show; the rows list keeps all the items, so those past
    // the cut stay available to the view. A height of zero or less means unknown and allows four
    // rows.
    const month::Cut cut = month::cut(items.size(), cellHeight > 0 ? month::rowsFitting(cellHeight) : 4);
    // The same title heads the cell's data and its spoken text. The spoken text is built from all
    // the items, including those the cut leaves out.
    const QString title = Fmt::fullDay().string(day);
    return {rows, cut.shown, cut.overflow, month::itemCount(items.size()), title, month::spokenCell(title, items)};
}

QString CalendarShell::dayLabel(const QDateTime& day) const {
    return month::dayLabel(day, Calendar::current(), Fmt::locale());
}

bool CalendarShell::isToday(const QDateTime& day, const QDateTime& now) const {
    // Since the present moment is an argument, a QML binding that passes a changing clock is
    // evaluated again when it moves.
    return day.isValid() && now.isValid() && Calendar::current().isSameDay(day, now);
}

bool CalendarShell::sameMonth(const QDateTime& a, const QDateTime& b) const {
    if (!a.isValid() || !b.isValid()) return false;
    const Calendar calendar = Calendar::current();
    // The year is compared as well, so March of one year does not match March of the next. Both
    // instants are first turned into calendar dates, which decides the month of a time close to
    // midnight.
    const QDate x = calendar.day(a);
    const QDate y = calendar.day(b);
    return x.year() == y.year() && x.month() == y.month();
}

bool CalendarShell::modeJustChanged(QObject* object, const QDateTime& changedAt) const {
    AppStore* store = storeFrom(object);
    if (!store) return false;
    // At 799 ms the mode still counts as just changed, at 800 ms no longer. An invalid time, as
    // before any change, gives false.
    return changedAt.isValid() && changedAt.msecsTo(store->clock().now()) < 800;
}

QColor CalendarShell::outOfMonthWash(bool dark) const {
    // fromRgbF takes fractions from 0 to 1, hence the divisions by 255. The wash is white at 1.5%
    // on dark and nearly black at 1.8% on light.
    return dark ? QColor::fromRgbF(1, 1, 1, 0.015f) : QColor::fromRgbF(15 / 255.f, 17 / 255.f, 21 / 255.f, 0.018f);
}

// ---- texts ----

QString CalendarShell::shortTime(const QDateTime& time) const { return Fmt::shortTime().string(time); }
QString CalendarShell::timeRange(const QDateTime& start, const QDateTime& end) const {
    return Fmt::clockRange(start, end);
}
QString CalendarShell::fullDay(const QDateTime& day) const { return Fmt::fullDay().string(day); }

QString CalendarShell::joinWord(const QVariant& event) const {
    const auto e = recordFrom<CalendarEvent>(event);
    return e ? month::joinWord(meetingProviderForURL(e->meetingURL)) : QString();
}

bool CalendarShell::canJoin(const QVariant& event, const QDateTime& now) const {
    const auto e = recordFrom<CalendarEvent>(event);
    // The start is not looked at, so a meeting can be joined early. The end is strict: one that
    // ends at 10:00 loses its button at 10:00 exactly.
    return e && e->meetingURL && e->end > now;
}

QString CalendarShell::sourceReference(const QVariant& task) const {
    const auto t = recordFrom<TaskItem>(task);
    return t ? month::sourceReference(*t) : QString();
}

QDateTime CalendarShell::taskEnd(const QVariant& task) const {
    const auto t = recordFrom<TaskItem>(task);
    // A task without a start has no end, and the result is an invalid date. Otherwise the minutes
    // become seconds: 9:00 with 45 minutes adds 2700 and gives 9:45.
    if (!t || !t->scheduledStart) return {};
    return t->scheduledStart->addSecs(t->durationMinutes * 60);
}

QString CalendarShell::taskDragPayload(const QVariant& task) const {
    const auto t = recordFrom<TaskItem>(task);
    // The counterpart of droppedTask: the payload's bytes travel as UTF-8 text and are turned back
    // into the same encoding before parsing.
    return t ? QString::fromUtf8(t->dragPayload()) : QString();
}

PopoverPlacement CalendarShell::popoverPlacement(const QRectF& anchor, const QRectF& page, double width,
                                                 double wanted) const {
    const popover::Placement p = popover::place(edgesOf(anchor), edgesOf(page), width, wanted);
    return {p.below, p.height, p.x};
}

QPointF CalendarShell::popoverBeside(const QRectF& anchor, const QRectF& page, double width, double height) const {
    const popover::Beside b = popover::beside(edgesOf(anchor), edgesOf(page), width, height);
    return {b.x, b.y};
}

// ---- fonts ----

QFont CalendarShell::struck(const QFont& font, bool struck) const {
    QFont out = font;
    out.setStrikeOut(struck);
    return out;
}

QFont CalendarShell::tracked(const QFont& font, double spacing) const {
    QFont out = font;
    // Absolute spacing adds a fixed amount; percentage spacing would change the gap with the
    // font's size.
    out.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return out;
}

QFont CalendarShell::cardMono(double size, double scale, int weight) const {
    // QML hands the weight over as a plain number on Qt's scale, where 400 is normal and 700 bold.
    // A size of 10 at a scale of 1.2 gives 12.
    return kit::Font::ui(size * scale, QFont::Weight(weight), kit::FontDesign::Monospaced);
}

// ---- actions ----

void CalendarShell::showPopover(QObject* object, const QVariant& event, const QString& anchor) const {
    AppStore* store = storeFrom(object);
    // Nothing happens unless both the store and a real event are there; select and join follow the
    // same rule.
    if (const auto e = recordFrom<CalendarEvent>(event); store && e) store->selectionPart()->showPopover(*e, anchor);
}

void CalendarShell::select(QObject* object, const QVariant& event) const {
    AppStore* store = storeFrom(object);
    if (const auto e = recordFrom<CalendarEvent>(event); store && e) store->selectionPart()->select(*e);
}

void CalendarShell::join(QObject* object, const QVariant& event) const {
    AppStore* store = storeFrom(object);
    if (const auto e = recordFrom<CalendarEvent>(event); store && e) store->join(*e);
}

bool CalendarShell::dropOnMonthDay(QObject* object, const QString& payload, const QDateTime& day) const {
    AppStore* store = storeFrom(object);
    if (!store || !day.isValid()) return false;
    // Must come before clearDrag, since for an empty payload the task is read from the very state
    // that clearDrag empties.
    const std::optional<TaskItem> task = droppedTask(*store, payload);
    if (!task) return false;
    // A task the store no longer holds is left alone by the store; the drop still counts.
    store->taskStorePart()->schedule(*task, month::dropTime(day, task->scheduledStart, Calendar::current()));
    clearDrag(*store);
    return true;
}

bool CalendarShell::dropOnAllDay(QObject* object, const QString& payload, const QDateTime& day) const {
    AppStore* store = storeFrom(object);
    // The slot finder is an optional port. Without it the drop is refused before the payload is
    // read, and both the task's time and the drag state stay as they were.
    if (!store || !day.isValid() || !store->ports().freeSlots) return false;
    const std::optional<TaskItem> task = droppedTask(*store, payload);
    if (!task) return false;
    const QDateTime start = store->ports().freeSlots->nextFreeSlot(day, int(task->durationMinutes), task->id);
    store->taskStorePart()->schedule(*task, start);
    clearDrag(*store);
    return true;
}

// ---- view options ----

void CalendarShell::setHideWeekends(QObject* object, bool hide) const {
    AppStore* store = storeFrom(object);
    if (!store) return;
    // The store takes the settings as a whole, so the change starts from a copy of the current
    // ones; starting from a fresh AppSettings would reset the others.
    AppSettings settings = store->settings();
    settings.hideWeekends = hide;
    store->setSettings(settings);
}

void CalendarShell::setShowDeclinedEvents(QObject* object, bool show) const {
    AppStore* store = storeFrom(object);
    if (!store) return;
    AppSettings settings = store->settings();
    settings.showDeclinedEvents = show;
    store->setSettings(settings);
}

void CalendarShell::setAllDayRow(QObject* object, AllDayMode::Mode mode) const {
    AppStore* store = storeFrom(object);
    const std::optional<AllDayRowMode> known = allDayRowMode(mode);
    // Unlike laneHeight, which falls back to compact, an unknown mode is ignored here, so a bad
    // value never replaces the saved choice.
    if (!store || !known) return;
    AppSettings settings = store->settings();
    settings.allDayRow = *known;
    store->setSettings(settings);
}
