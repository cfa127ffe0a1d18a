/*
 * Takes a dragged event or task from pick-up to its drop on a day column or the trash. The dragged
 * item, its preview and the grab offset live in the store's Selection, so each step reads there
 * what the earlier one left. A begin method fills it, dragOver keeps the preview current, and drop
 * or dropOnTrash applies the result, while release clears a drag that nothing took. Dropped events
 * are also remembered for a short time, measured on the store's clock, so that views can show them
 * landing.
 */
#include "DragController.h"

#include "DragTrashLook.h"
#include "GridDrop.h"
#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Calendar.h"
#include "Views/Calendar/CalendarView/Grid/DayAxis.h"
#include "Views/Calendar/CalendarView/Haptics.h"

#include <QJSEngine>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Asks for the exact type, as QVariant::value would hand back a default-constructed record for an
// unrelated value, and that would pass for a real item.
template <class T>
std::optional<T> record(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<T>()) return value.value<T>();
    return std::nullopt;
}

}  // namespace

DragController::DragController(AppStore& store, QObject* parent) : QObject(parent), m_store(store) {}

// The controller holds the store by reference, so without a store none is made.
DragController* DragController::create(QQmlEngine* engine, QJSEngine* script) {
    AppStore* store = AppStore::create(engine, script);
    if (!store) return nullptr;
    return new DragController(*store);
}

// A first value that is not an event refuses the drag, but a second that is not a calendar only
// counts as an unknown calendar.
bool DragController::canDrag(const QVariant& event, const QVariant& calendar) const {
    const auto e = record<CalendarEvent>(event);
    return e && canDrag(*e, record<GCalendar>(calendar));
}

bool DragController::canDrag(const CalendarEvent& event) const {
    return canDrag(event, m_store.eventsPart()->calendar(event));
}

// An unknown calendar does not refuse the drag. A timed event the user organizes can be dragged
// when no calendar is found, but not when its calendar's role is "reader".
bool DragController::canDrag(const CalendarEvent& event, const std::optional<GCalendar>& calendar) {
    if (!event.isOrganizedByMe() || event.isAllDay) return false;
    return !calendar || calendar->accessRole == u"owner" || calendar->accessRole == u"writer";
}

// The grab offset must be emptied here: dragOver measures it only while it is unset, so one left
// from the last drag would shift this item.
void DragController::beginEventDrag(const QVariant& event) {
    const auto e = record<CalendarEvent>(event);
    if (!e || !canDrag(*e)) return;
    Selection& selection = *m_store.selectionPart();
    selection.setDraggingEvent(*e);
    selection.setDropPreview(std::nullopt);
    selection.setDragGrabMinutes(std::nullopt);
}

void DragController::beginTaskDrag(const QVariant& task) {
    const auto t = record<TaskItem>(task);
    if (!t) return;
    Selection& selection = *m_store.selectionPart();
    selection.setDraggingTask(*t);
    selection.setDropPreview(std::nullopt);
    selection.setDragGrabMinutes(std::nullopt);
}

void DragController::dragOver(const QDateTime& day, double y, double hourHeight) {
    // Written as a negation so that NaN is turned away along with zero and negative heights; the
    // height is a divisor below.
    if (!(hourHeight > 0)) return;
    Selection& selection = *m_store.selectionPart();
    const Calendar cal = Calendar::current();
    const auto& task = selection.draggingTask();
    const auto& event = selection.draggingEvent();

    // The grab offset is taken once, over the column of the item's own day.
    const std::optional<QDateTime> anchor = griddrop::draggedAnchor(task, event);
    // Until the pointer has been over the item's own day the offset stays unset, and startDate
    // works without one.
    if (!selection.dragGrabMinutes() && anchor && cal.isSameDay(*anchor, day)) {
        // Pixels to minutes down the column: y = 120 at 48 pixels an hour gives 120 / 48 * 60 =
        // 150.
        const double pointer = y / hourHeight * 60;
        const gridgeo::DayAxis axis(cal, day, hourHeight);
        selection.setDragGrabMinutes(
            griddrop::grabMinutes(pointer, axis.minutes(*anchor), griddrop::draggedDuration(task, event)));
    }
    const QDateTime start = griddrop::startDate(y, hourHeight, selection.dragGrabMinutes(), day, cal);
    const std::optional<DropPreview> preview = griddrop::preview(day, start, task, event);
    const std::optional<DropPreview>& current = selection.dropPreview();
    if (!preview) {
        if (current) selection.setDropPreview(std::nullopt);
        return;
    }
    if (current == preview) return;
    // The haptic marks a new start time only, so a preview that differs in some other way is
    // replaced without one. It is compared before the old preview is overwritten.
    if (!current || current->start != preview->start) Haptics::shared().perform(u"alignment"_s);
    selection.setDropPreview(preview);
}

void DragController::dragExit(const QDateTime& day) {
    Selection& selection = *m_store.selectionPart();
    const auto& current = selection.dropPreview();
    // The next column may already have set its own preview by the time this exit arrives; the day
    // check leaves that one alone.
    if (current && Calendar::current().isSameDay(current->day, day)) selection.setDropPreview(std::nullopt);
}

bool DragController::drop(const QDateTime& day, double y, double hourHeight) {
    Selection& selection = *m_store.selectionPart();
    const Calendar cal = Calendar::current();
    const QDateTime start = griddrop::startDate(y, hourHeight, selection.dragGrabMinutes(), day, cal);
    selection.setDropPreview(std::nullopt);
    // Clear the whole drag once this turn is over, whatever the drop did.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, after drop has returned its answer. The timer is bound to this
        // controller and does not fire once it is destroyed.
        Selection& s = *m_store.selectionPart();
        s.setDropPreview(std::nullopt);
        s.setDraggingTask(std::nullopt);
        s.setDraggingEvent(std::nullopt);
    });
    if (const std::optional<TaskItem> task = selection.draggingTask()) {
        m_store.taskStorePart()->schedule(*task, start, std::nullopt, false);
        selection.setDraggingTask(std::nullopt);
        Haptics::shared().perform(u"levelChange"_s);
        return true;
    }
    // A copy, because the selection's event is cleared next while its id and data are still
    // needed.
    if (const std::optional<CalendarEvent> event = selection.draggingEvent()) {
        selection.setDraggingEvent(std::nullopt);
        // Recorded ahead of the move, so whatever moveEvent sets off already finds the event among
        // the landed ones.
        recordLanding(event->id);
        // The store refuses what the user may not move and ignores a move of a second or less.
        m_store.eventsPart()->moveEvent(*event, start);
        Haptics::shared().perform(u"levelChange"_s);
        return true;
    }
    return false;
}

// The ids are taken now and compared after a wait, which leaves a drop arriving after the release
// time to use the item. If a drop has cleared it by then, nothing matches and the timer does
// nothing.
void DragController::release() {
    Selection& selection = *m_store.selectionPart();
    const std::optional<QString> eventId =
        selection.draggingEvent() ? std::optional(selection.draggingEvent()->id) : std::nullopt;
    const std::optional<QUuid> taskId =
        selection.draggingTask() ? std::optional(selection.draggingTask()->id) : std::nullopt;
    if (!eventId && !taskId) return;
    QTimer::singleShot(kAbandonMs, this, [this, eventId, taskId] {
        Selection& s = *m_store.selectionPart();
        // Only the drag this release ended: a newer drag of another item stays.
        if (eventId && s.draggingEvent() && s.draggingEvent()->id == *eventId) {
            s.setDraggingEvent(std::nullopt);
            s.setDropPreview(std::nullopt);
        }
        if (taskId && s.draggingTask() && s.draggingTask()->id == *taskId) {
            s.setDraggingTask(std::nullopt);
            s.setDropPreview(std::nullopt);
        }
    });
}

TrashDrop DragController::dropOnTrash() {
    Selection& selection = *m_store.selectionPart();
    // The item leaves the selection before it is deleted, so a pending release finds nothing to
    // clear.
    if (const std::optional<CalendarEvent> event = selection.draggingEvent()) {
        selection.setDraggingEvent(std::nullopt);
        selection.setDropPreview(std::nullopt);
        CalendarEvents& events = *m_store.eventsPart();
        events.cancelEvent(*event);
        const bool quiet = trash::acknowledgesCancel(*event, events.calendar(*event));
        return {.taken = true, .text = quiet ? u"Event deleted"_s : QString()};
    }
    if (const std::optional<TaskItem> task = selection.draggingTask()) {
        selection.setDraggingTask(std::nullopt);
        selection.setDropPreview(std::nullopt);
        // Deleting with an undo offer is the task list's operation.
        const bool deleted = QMetaObject::invokeMethod(m_store.taskStorePart(), "deleteTask",
                                                       Q_ARG(QVariant, QVariant::fromValue(*task)), Q_ARG(bool, true),
                                                       Q_ARG(QString, u"Deleted"_s));
        // The flag says that a deleteTask accepting these three argument types could be called by
        // name. A changed signature there still compiles here and shows up only as false, with an
        // empty text.
        return {.taken = true, .text = deleted ? u"Moved to Trash"_s : QString()};
    }
    return {};
}

void DragController::setPointer(const QPointF& pointer) {
    if (m_pointer == pointer) return;
    m_pointer = pointer;
    emit pointerChanged();
}

void DragController::setOverTrash(bool over) {
    if (m_overTrash == over) return;
    m_overTrash = over;
    emit overTrashChanged();
}

// The end is exclusive: a landing at 5000 ms counts until just before 5000 + kLandingMs.
bool DragController::justLanded(const QString& eventId) const {
    const auto it = m_landings.constFind(eventId);
    if (it == m_landings.cend()) return false;
    return m_store.clock().elapsed() - *it < std::chrono::milliseconds(kLandingMs);
}

// Checks each time again, so an entry whose timer has yet to fire is already left out. Sorting
// gives the same set the same list, whatever order the container walks in.
QStringList DragController::landedEvents() const {
    QStringList ids;
    for (auto it = m_landings.cbegin(); it != m_landings.cend(); ++it)
        if (justLanded(it.key())) ids << it.key();
    ids.sort();
    return ids;
}

void DragController::recordLanding(const QString& eventId) {
    const std::chrono::milliseconds at = m_store.clock().elapsed();
    // One entry per event: a second drop overwrites the first time, and that time then tells the
    // two timers apart. With drops at 1000 and 1400 ms, the first timer finds 1400 and leaves the
    // entry to the second.
    m_landings.insert(eventId, at);
    emit landed(eventId);
    emit landedEventsChanged();
    // The landing ends a second later, unless a newer drop of the event replaced it.
    m_store.clock().startPreciseTimer(std::chrono::milliseconds(kLandingMs),
                                      [self = QPointer<DragController>(this), eventId, at] {
                                          // The timer belongs to the store's clock, so the
                                          // controller may be gone when it fires.
                                          if (!self) return;
                                          const auto it = self->m_landings.constFind(eventId);
                                          if (it == self->m_landings.cend() || *it != at) return;
                                          self->m_landings.erase(it);
                                          emit self->landedEventsChanged();
                                      });
}
