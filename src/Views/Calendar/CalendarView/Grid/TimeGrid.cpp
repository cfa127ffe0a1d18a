/*
 * Gives the time grid's views one object to ask for texts, positions, scroll hours and looks. Most
 * methods read the current calendar, build a day axis where one is needed, and pass the work to
 * the geometry, key, text or trash helpers, turning optional results into plain values. The only
 * state changed here is the kept scroll hour, which keepHour sets, openingHour reads and a switch
 * to the month view clears. The store supplies the present time, the events, the tasks and the
 * calendar mode.
 */
#include "TimeGrid.h"

#include "DayAxis.h"
#include "GridGeometry.h"
#include "GridKeys.h"
#include "Models/DropPreview.h"
#include "Models/SlotPrompt.h"
#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/GridTexts.h"
#include "Views/Calendar/CalendarView/Drag/DragTrashLook.h"

#include <QJSEngine>

#include <algorithm>
#include <cmath>
#include <limits>

TimeGrid::TimeGrid(AppStore& store, QObject* parent) : QObject(parent), m_store(store) {
    // A grid that comes back from a month starts over at the hour before now.
    connect(store.navigationPart(), &CalendarNavigation::calendarModeChanged, this, [this] {
        // -1 means no hour is kept, and openingHour then falls back to startHour.
        if (m_store.navigationPart()->calendarMode() == CalendarMode::month) m_keptHour = -1;
    });
}

int TimeGrid::openingHour() const { return m_keptHour >= 0 ? m_keptHour : startHour(); }

void TimeGrid::keepHour(int hour) {
    // A call that arrives while the month is shown is ignored, or it would undo the reset made on
    // entering it.
    if (m_store.navigationPart()->calendarMode() == CalendarMode::month) return;
    // Up to the last row of a day of 25 hours.
    m_keptHour = std::clamp(hour, 0, 24);
}

// Without a store there is no grid, and the result is null.
TimeGrid* TimeGrid::create(QQmlEngine* engine, QJSEngine* script) {
    AppStore* store = AppStore::create(engine, script);
    return store ? new TimeGrid(*store) : nullptr;
}

QString TimeGrid::gridRange(const QDateTime& s, const QDateTime& e) const { return gridtext::gridRange(s, e); }
QString TimeGrid::compactGridRange(const QDateTime& s, const QDateTime& e) const {
    return gridtext::compactGridRange(s, e);
}
QString TimeGrid::gutterHourLabel(int hour) const { return gridtext::gutterHourLabel(hour); }
bool TimeGrid::labelCovered(double labelY, double pillY) const { return gridtext::labelCovered(labelY, pillY); }
QString TimeGrid::shortTime(const QDateTime& t) const { return Fmt::shortTime().string(t); }
QString TimeGrid::duration(int minutes) const { return Fmt::duration(minutes); }
QString TimeGrid::dayNumber(const QDateTime& day) const { return Fmt::dayNumber().string(day); }
QString TimeGrid::weekday(const QDateTime& day) const { return Fmt::weekday().string(day); }
bool TimeGrid::isWeekend(const QDateTime& day) const { return Calendar::current().isWeekend(day); }
// Two invalid times do not count as the same day; the check comes before the calendar is asked.
bool TimeGrid::isSameDay(const QDateTime& a, const QDateTime& b) const {
    return a.isValid() && b.isValid() && Calendar::current().isSameDay(a, b);
}
int TimeGrid::minutesSinceMidnight(const QDateTime& t) const { return Calendar::current().minutesSinceMidnight(t); }
double TimeGrid::dayY(const QDateTime& t, const QDateTime& day, double hourHeight) const {
    return gridgeo::DayAxis(Calendar::current(), day, hourHeight).y(t);
}
// The time serves as its own day, so this is its height within the day it falls on.
double TimeGrid::timeY(const QDateTime& t, double hourHeight) const { return dayY(t, t, hourHeight); }

// An empty rectangle means no preview for this column: the variant holds none, a day is invalid,
// or the preview belongs to another day. Otherwise x is the column's 4 point margin and the width
// stays 0, as the column's width is not known here.
QRectF TimeGrid::dropBox(const QVariant& preview, const QDateTime& day, double hourHeight) const {
    if (!preview.canConvert<DropPreview>() || !day.isValid()) return {};
    const DropPreview p = preview.value<DropPreview>();
    const Calendar cal = Calendar::current();
    if (!p.day.isValid() || !cal.isSameDay(p.day, day)) return {};
    const gridgeo::DayAxis axis(cal, day, hourHeight);
    // The end is reckoned in elapsed seconds, and both ends are then read off the same axis, so a
    // change of the clocks in between is handled by the axis.
    const QDateTime end = p.start.addSecs(p.durationMinutes * 60);
    const gridgeo::Box box = gridgeo::dropPreviewBox(axis.minutes(p.start), axis.minutes(end), hourHeight);
    return {4, box.y, 0, box.height};
}

// One row above the present one, so row 9 gives 8, and row 0 stays 0. The axis gets an hour height
// of 1 because only the row matters, not a position in points.
int TimeGrid::startHour() const {
    const QDateTime now = m_store.now();
    return std::max(0, gridgeo::rowOf(gridgeo::DayAxis(Calendar::current(), now, 1), now) - 1);
}

// Leaves three rows above the date's own: row 10 gives 7, and rows 0 to 3 give 0. An invalid date
// gives 0 as well.
int TimeGrid::revealHour(const QDateTime& date) const {
    if (!date.isValid()) return 0;
    return std::max(0, gridgeo::rowOf(gridgeo::DayAxis(Calendar::current(), date, 1), date) - 3);
}

// The start of the single visible day in milliseconds since the epoch, or -1 when several days
// show or the leading index lies outside the strip. gutterHours takes this value. A double holds
// such whole milliseconds exactly.
double TimeGrid::gutterDay(const DayStripSpec& strip) const {
    if (strip.visible > 1 || strip.lead < 0 || strip.lead >= strip.days.size()) return -1;
    const QDateTime day = Calendar::current().startOfDay(strip.days.at(strip.lead));
    return day.isValid() ? double(day.toMSecsSinceEpoch()) : -1;
}

// With a day, the labels follow that day's axis, including any change of the clocks. With -1 they
// are the ordinary ones, since several days side by side share one gutter.
QVariantList TimeGrid::gutterHours(double gutterDay, double hourHeight) const {
    QList<gridgeo::GutterLabel> labels;
    if (gutterDay >= 0) {
        // The UTC time only carries the instant; the calendar given to the axis decides which day
        // it belongs to.
        const QDateTime day = QDateTime::fromMSecsSinceEpoch(qint64(gutterDay), QTimeZone::utc());
        labels = gridgeo::gutterLabels(gridgeo::DayAxis(Calendar::current(), day, hourHeight));
    } else {
        labels = gridgeo::ordinaryGutterLabels(hourHeight);
    }
    QVariantList out;
    out.reserve(labels.size());
    for (const gridgeo::GutterLabel& l : std::as_const(labels))
        out.append(QVariant::fromValue(GutterHour{l.y, l.hour, l.text, l.zone}));
    return out;
}

// The tallest visible day sets the height, so a day of 25 hours is not cut off: at an hour height
// of 56 it needs 1400 points against 1344 for an ordinary one. With no visible days, 24 hours are
// assumed.
double TimeGrid::contentHeight(const DayStripSpec& strip, double hourHeight) const {
    const Calendar cal = Calendar::current();
    double height = 0;
    for (const QDateTime& day : strip.visibleDays())
        height = std::max(height, gridgeo::DayAxis(cal, day, hourHeight).height());
    return height > 0 ? height : 24 * hourHeight;
}

bool TimeGrid::showsToday(const DayStripSpec& strip) const {
    const QList<QDateTime> visibleDays = strip.visibleDays();
    const Calendar cal = Calendar::current();
    return std::any_of(visibleDays.cbegin(), visibleDays.cend(),
                       [&](const QDateTime& d) { return cal.isSameDay(d, m_store.today()); });
}

// One event or one scheduled, undeleted task on a visible day is enough for false, so a refresh
// does not cover content that is already there. Only when all the days are empty do the refresh,
// the sync state and the first load decide.
bool TimeGrid::showLoading(const AppStore& store, const QList<QDateTime>& visibleDays) {
    const Calendar cal = Calendar::current();
    // Fetched once before the loop, as each visible day walks the same list.
    const QList<TaskItem> tasks = store.tasks();
    for (const QDateTime& day : visibleDays) {
        if (!store.eventsPart()->events(day).isEmpty()) return false;
        for (const TaskItem& t : tasks)
            if (!t.deletedAt && t.scheduledStart && cal.isSameDay(*t.scheduledStart, day)) return false;
    }
    return store.isRefreshing() || store.syncStatus().kind() == SyncStatus::Case::syncing || !store.hasLoaded();
}

QString TimeGrid::zoomLabel(double scale) const { return gridkeys::zoomLabel(scale); }

QList<double> TimeGrid::zoomSteps() const { return gridkeys::zoomSteps(); }

// Joins size and kind for one step and translates the helper's enum into the one ZoomStepLook
// carries. A new StepKind needs a case here, or it is shown as Other.
ZoomStepLook TimeGrid::zoomStep(double step, double scale) const {
    const gridkeys::StepSize size = gridkeys::stepSize(step, scale);
    ZoomStepKind::Kind kind = ZoomStepKind::Other;
    switch (gridkeys::stepKind(step, scale)) {
    case gridkeys::StepKind::current: kind = ZoomStepKind::Current; break;
    case gridkeys::StepKind::normal: kind = ZoomStepKind::Normal; break;
    case gridkeys::StepKind::other: break;
    }
    return {size.width, size.height, kind};
}

// The variants are compared by exact type, so an empty one, or one that merely converts, counts as
// neither event nor task. The event is unpacked only after that check, and only an event can be
// recurring.
TrashLook TimeGrid::trashLook(bool confirmed, bool targeted, const QString& confirmedText,
                              const QVariant& draggingEvent, const QVariant& draggingTask) const {
    const bool isEvent = draggingEvent.metaType() == QMetaType::fromType<CalendarEvent>();
    const bool isTask = draggingTask.metaType() == QMetaType::fromType<TaskItem>();
    const bool recurring = isEvent && draggingEvent.value<CalendarEvent>().recurringSeriesId().has_value();
    const trash::Look look = trash::look(confirmed, targeted, isEvent, isTask, recurring);
    // The bundled icons stand in for the platform's symbols.
    const QString icon = look == trash::Look::confirmed ? QStringLiteral("circle-check") : QStringLiteral("trash");
    return {trash::label(look, confirmedText), icon, trash::filled(look), look == trash::Look::confirmed};
}

QPointF TimeGrid::crumbCentre(int index, double t, double width, double height) const {
    return trash::crumbCentre(index, t, width, height);
}
double TimeGrid::crumbSize(int index) const { return trash::crumb(index).size; }
double TimeGrid::crumbRotation(int index, double t) const { return trash::crumbRotation(index, t); }
double TimeGrid::crumbOpacity(double t) const { return trash::crumbOpacity(t); }

// Packs the measurements into one input and leaves the strip's values to slotCardFor, which fills
// them in. When there is no prompt or no place for it, shown is false and the coordinates are 0,
// so shown has to be read first.
SlotCardPlace TimeGrid::slotCard(const QVariant& prompt, const DayStripSpec& strip, double width, double cardWidth,
                                 double cardHeight, double hourHeight, double scrollY, double viewportHeight,
                                 double topInset) const {
    std::optional<gridgeo::SlotCardPlacement> place;
    if (prompt.canConvert<SlotPrompt>()) {
        gridgeo::SlotCardInput area;
        area.width = width;
        area.cardWidth = cardWidth;
        area.cardHeight = cardHeight;
        area.hourHeight = hourHeight;
        area.scrollY = scrollY;
        area.viewportHeight = viewportHeight;
        area.topInset = topInset;
        place = gridgeo::slotCardFor(prompt.value<SlotPrompt>(), strip, area, Calendar::current());
    }
    return {place.has_value(), place ? place->x : 0.0, place ? place->y : 0.0, place && place->flipped};
}

// NaN stands for "none" in both directions: a NaN pointerY means the pointer is not over the card,
// and a NaN result means the card should be placed by slotCard again.
double TimeGrid::keptSlotCardY(double y, double oldHeight, double newHeight, double pointerY, double minY,
                               double maxBottom) const {
    const std::optional<double> kept = gridgeo::keptSlotCardY(
        y, oldHeight, newHeight, std::isnan(pointerY) ? std::nullopt : std::optional(pointerY), minY, maxBottom);
    return kept ? *kept : std::numeric_limits<double>::quiet_NaN();
}

// Whether a card shows depends only on the prompt, the strip's days and the width, so the sizes
// and scroll values passed here are mere fillers. If slotCardFor ever refuses a card because of
// its height or the scroll, this shortcut no longer holds.
bool TimeGrid::showsSlotCard(const QVariant& prompt, const DayStripSpec& strip, double width) const {
    return slotCard(prompt, strip, width, 0, 0, 1, 0, 0, 0).shown;
}
