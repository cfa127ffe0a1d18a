/*
 * Holds what is selected, open, typed and dragged, and announces each change through a signal.
 * Plain setters go through notifying::assign; the operations further down combine them, so that
 * picking an event clears the task and the reverse. Events and tasks are kept by id and looked up
 * in the store when needed, which means a lookup can come back empty. Work outside this class goes
 * through the store's ports, which are tested for null before use. The QML accessors at the end
 * turn QVariant values into optionals and then call the same setters.
 */
#include "Store/Selection/Selection.h"

#include "Models/URLHelpers.h"
#include "Store/AppStore.h"
#include "Store/Ports/DateNavigation.h"
#include "Store/Ports/EventChanges.h"
#include "Store/Ports/FreeSlots.h"
#include "Store/Ports/Reconnects.h"
#include "Store/Ports/TaskLists.h"
#include "Support/AppActions.h"
#include "Support/Calendar.h"
#include "Support/NotificationCenter.h"
#include "Support/NotifyingField.h"

using namespace Qt::StringLiterals;

namespace {

// Text that is no valid UUID parses to a null QUuid, so it ends up as absent, just like undefined
// or null.
std::optional<QUuid> uuidFrom(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    const QUuid id(value.toString());
    return id.isNull() ? std::nullopt : std::optional(id);
}

// A value of another type counts as absent too. Through the QML setters this means that writing
// undefined, null or an unrelated object clears the field.
template <class T>
std::optional<T> recordFrom(const QVariant& value) {
    if (!value.isValid() || value.isNull() || !value.canConvert<T>()) return std::nullopt;
    return value.value<T>();
}

}  // namespace

Selection::Selection(AppStore& store) : QObject(&store), m_store(store) {
    // The saved panel state wins once the store has loaded it.
    connect(&store, &AppStore::hasLoadedChanged, this, [this] {
        // The signal can also fire while the store is not loaded; the settings are read only once
        // it is.
        if (m_store.hasLoaded()) setShowTaskPanel(m_store.settings().taskPanelOpen);
    });
    // The selected event is looked up by id on each read, so a new event list can change it while
    // the id stays the same. Without this, bindings on selectedEvent would show the old copy.
    connect(&store, &AppStore::eventsChanged, this, [this] {
        if (m_selectedEventID) emit selectedEventChanged();
    });
}

// ---- fields -------------------------------------------------------------------------------------

void Selection::setSelectedEventID(std::optional<QString> id) {
    // The comparison has to come first, because the next line moves from `id` and overwrites the
    // member.
    const bool changed = m_selectedEventID != id;
    notifying::assign(*this, m_selectedEventID, std::move(id), &Selection::selectedEventIDChanged);
    if (changed) emit selectedEventChanged();
}

void Selection::setSelectedTaskID(std::optional<QUuid> id) {
    notifying::assign(*this, m_selectedTaskID, id, &Selection::selectedTaskIDChanged);
}

std::optional<CalendarEvent> Selection::selectedEvent() const {
    if (!m_selectedEventID) return std::nullopt;
    // Returns a copy of the current event. When the id is no longer in the list the result is
    // absent, although m_selectedEventID still holds it.
    for (const CalendarEvent& event : m_store.events())
        if (event.id == *m_selectedEventID) return event;
    return std::nullopt;
}

void Selection::setSelectionOnCalendar(bool onCalendar) {
    notifying::assign(*this, m_selectionOnCalendar, onCalendar, &Selection::selectionOnCalendarChanged);
}

void Selection::setEventPopover(std::optional<EventPopoverAnchor> popover) {
    notifying::assign(*this, m_eventPopover, std::move(popover), &Selection::eventPopoverChanged);
}

void Selection::setShowInspector(bool show) {
    notifying::assign(*this, m_showInspector, show, &Selection::showInspectorChanged);
}

void Selection::setShowTaskPanel(bool show) {
    notifying::assign(*this, m_showTaskPanel, show, &Selection::showTaskPanelChanged, [this](bool) {
        // The settings keep the panel's state, saved and synchronised with them.
        AppSettings settings = m_store.settings();
        // Stops a needless write when the settings already agree. On load, for example, a saved
        // value of false sets the panel to false, finds taskPanelOpen equal, and saves nothing
        // back.
        if (settings.taskPanelOpen == m_showTaskPanel) return;
        settings.taskPanelOpen = m_showTaskPanel;
        m_store.setSettings(settings);
    });
}

void Selection::setShowFeedback(bool show) {
    notifying::assign(*this, m_showFeedback, show, &Selection::showFeedbackChanged);
}

void Selection::setConfirmReplayTour(bool confirm) {
    notifying::assign(*this, m_confirmReplayTour, confirm, &Selection::confirmReplayTourChanged);
}

void Selection::setShowTaskSearch(bool show) {
    notifying::assign(*this, m_showTaskSearch, show, &Selection::showTaskSearchChanged);
}

void Selection::setSidebarSelection(std::optional<SidebarItem> item) {
    notifying::assign(*this, m_sidebarSelection, item, &Selection::sidebarSelectionChanged);
}

void Selection::setTaskDetailsToShow(std::optional<QUuid> id) {
    notifying::assign(*this, m_taskDetailsToShow, id, &Selection::taskDetailsToShowChanged);
}

void Selection::setDismissedFollowUps(const QSet<QString>& keys) {
    notifying::assign(*this, m_dismissedFollowUps, keys, &Selection::dismissedFollowUpsChanged);
}

void Selection::setRevealDate(std::optional<QDateTime> date) {
    notifying::assign(*this, m_revealDate, std::move(date), &Selection::revealDateChanged);
}

void Selection::setEditingTaskID(std::optional<QUuid> id) {
    notifying::assign(*this, m_editingTaskID, id, &Selection::editingTaskIDChanged);
}

void Selection::setComposer(std::optional<EventDraft> draft) {
    notifying::assign(*this, m_composer, std::move(draft), &Selection::composerChanged);
}

void Selection::setComposerSlot(std::optional<SlotPrompt> slot) {
    notifying::assign(*this, m_composerSlot, std::move(slot), &Selection::composerSlotChanged);
}

// ---- the slot prompt ---------------------------------------------------------------------------------

void Selection::setSlotPrompt(std::optional<SlotPrompt> prompt) {
    notifying::assign(*this, m_slotPrompt, std::move(prompt), &Selection::slotPromptChanged);
}

void Selection::setPromptDuration(qint64 minutes) {
    if (!m_slotPrompt) return;
    // The change is made on a copy and handed to the setter, so that slotPromptChanged goes out;
    // editing the member in place would tell nobody.
    SlotPrompt stretched = *m_slotPrompt;
    stretched.duration = minutes;
    setSlotPrompt(stretched);
}

void Selection::setQuickCreateLook(std::optional<QuickCreateLook> look) {
    notifying::assign(*this, m_quickCreateLook, std::move(look), &Selection::quickCreateLookChanged);
}

bool Selection::hasTypedQuickCreate() const {
    // A prompt that schedules an existing task carries a taskID and never counts, nor does a title
    // made only of spaces.
    return m_slotPrompt && !m_slotPrompt->taskID && m_quickCreateLook && !m_quickCreateLook->title.trimmed().isEmpty();
}

void Selection::promptForSlot(const QDateTime& day, const QDateTime& start) {
    // Typed text follows the new click rather than being lost to a new prompt.
    if (hasTypedQuickCreate()) {
        movePrompt(day, start);
        return;
    }
    const Calendar calendar = Calendar::current();
    const QDateTime dayStart = calendar.startOfDay(day);
    QDateTime dayEnd = calendar.endOfDay(dayStart);
    // Falls back to a plain 24 hours when the calendar gives no usable end, so the length below is
    // never computed from an invalid or reversed range.
    if (!dayEnd.isValid() || !(dayEnd > dayStart)) dayEnd = dayStart.addSecs(86400);
    const qint64 minutes = start.isValid() ? start.secsTo(dayEnd) / 60 : 0;
    // With a default of 60 minutes, a start at 20:00 gets 60, one with 30 minutes left in the day
    // gets 30, and one with 10 left is raised to 15. An invalid start counts as 0 minutes left and
    // also gets 15.
    const qint64 duration = std::max<qint64>(15, std::min(minutes, m_store.settings().defaultTaskDuration));
    // The old text is dropped and the session renewed before the prompt appears, so whoever reacts
    // to slotPromptChanged already finds an empty look and a new session.
    setQuickCreateLook(std::nullopt);
    notifying::assign(*this, m_quickCreateSession, QUuid::createUuid(), &Selection::quickCreateSessionChanged);
    setSlotPrompt(SlotPrompt{day, start, duration, std::nullopt, false});
}

void Selection::renewQuickCreateSession() {
    notifying::assign(*this, m_quickCreateSession, QUuid::createUuid(), &Selection::quickCreateSessionChanged);
}

void Selection::movePrompt(const QDateTime& day, const QDateTime& start) {
    if (!m_slotPrompt) return;
    SlotPrompt moved = *m_slotPrompt;
    moved.day = day;
    moved.start = start;
    setSlotPrompt(moved);
}

// ---- drag over the calendar ------------------------------------------------------------------------

void Selection::setDropPreview(std::optional<DropPreview> preview) {
    notifying::assign(*this, m_dropPreview, std::move(preview), &Selection::dropPreviewChanged,
                      [this](const std::optional<DropPreview>&) {
                          std::optional<QDateTime> day;
                          // The day is cut to its start, so moving from 09:00 to 09:15 yields the
                          // same value and no dropPreviewDayChanged. Clearing the preview clears
                          // the day with it.
                          if (m_dropPreview) day = Calendar::current().startOfDay(m_dropPreview->day);
                          // Moving within a column leaves the day, and whoever draws by it, alone.
                          notifying::assign(*this, m_dropPreviewDay, day, &Selection::dropPreviewDayChanged);
                      });
}

void Selection::setDraggingTask(std::optional<TaskItem> task) {
    // Taken before the assignment, since isDraggingItem() reads the member. Going straight from
    // one task to another leaves it true on both sides, so only the task's own signal is sent.
    const bool wasDragging = isDraggingItem();
    notifying::assign(*this, m_draggingTask, std::move(task), &Selection::draggingTaskChanged,
                      [this](const std::optional<TaskItem>& previous) {
                          const auto id = [](const std::optional<TaskItem>& t) {
                              return t ? std::optional(t->id) : std::nullopt;
                          };
                          // Ids are compared rather than whole values: a refreshed copy of the
                          // same task keeps the grab offset, while another task, or none, drops it
                          // because it was measured on the earlier item.
                          if (id(previous) != id(m_draggingTask)) m_dragGrabMinutes.reset();
                      });
    if (wasDragging != isDraggingItem()) emit isDraggingItemChanged();
}

void Selection::setDraggingEvent(std::optional<CalendarEvent> event) {
    const bool wasDragging = isDraggingItem();
    notifying::assign(*this, m_draggingEvent, std::move(event), &Selection::draggingEventChanged,
                      [this](const std::optional<CalendarEvent>& previous) {
                          const auto id = [](const std::optional<CalendarEvent>& e) {
                              return e ? std::optional(e->id) : std::nullopt;
                          };
                          // Works as for tasks. Both kinds share the one grab offset, so a change
                          // of dragged event forgets it whichever kind set it.
                          if (id(previous) != id(m_draggingEvent)) m_dragGrabMinutes.reset();
                      });
    if (wasDragging != isDraggingItem()) emit isDraggingItemChanged();
}

// ---- another user -------------------------------------------------------------------------------------

void Selection::switchUser(const QString& leaving, const QString& arriving) {
    // Must run before the resets below, because the last line overwrites the list on show. An
    // absent selection is stored as such and comes back as absent.
    m_lists.insert(leaving, m_sidebarSelection);
    setDraggingTask(std::nullopt);
    setDraggingEvent(std::nullopt);
    setDropPreview(std::nullopt);
    // Prompt, typed look and session go together: a look left behind could make the next user's
    // prompt count as typed and be moved instead of replaced.
    setSlotPrompt(std::nullopt);
    setQuickCreateLook(std::nullopt);
    renewQuickCreateSession();
    setComposer(std::nullopt);
    setComposerSlot(std::nullopt);
    setEventPopover(std::nullopt);
    setSelectedEventID(std::nullopt);
    setSelectionOnCalendar(false);
    setShowInspector(false);
    setSelectedTaskID(std::nullopt);
    setEditingTaskID(std::nullopt);
    setTaskDetailsToShow(std::nullopt);
    setRevealDate(std::nullopt);
    setShowTaskSearch(false);
    setShowFeedback(false);
    setConfirmReplayTour(false);
    setDismissedFollowUps({});
    notifying::assign(*this, m_sidebarDirection, 1, &Selection::sidebarDirectionChanged);
    // `take` removes the entry, so each remembered list is used once and written again when that
    // user leaves. Someone without an entry starts on the inbox.
    setSidebarSelection(m_lists.contains(arriving) ? m_lists.take(arriving) : SidebarItem::inbox);
}

// ---- bringing things into view ------------------------------------------------------------------------

void Selection::bringForward() {
    // The store's window opener may be unset; the application is activated either way.
    if (const auto& open = m_store.openMainWindow()) open();
    AppActions::activateApplication();
}

void Selection::open(const Notice& notice) {
    switch (notice.kind) {
    case Notice::Kind::morning:
    case Notice::Kind::eod: showToday(); return;
    case Notice::Kind::invite:
        if (notice.eventID) revealEvent(*notice.eventID);
        return;
    case Notice::Kind::newTask:
        if (notice.taskID) reveal(*notice.taskID);
        return;
    case Notice::Kind::reauth:
        // Reconnects directly only if the port is there, the notice names a need, and that need is
        // still listed. In every other case control falls through to the account settings.
        if (ports::Reconnects* reconnects = m_store.ports().reconnects; reconnects && notice.reauthID) {
            for (const ReauthNeed& need : reconnects->reauthNeeds()) {
                if (need.id != *notice.reauthID) continue;
                reconnects->reconnect(need);
                return;
            }
        }
        // Fixed meanwhile, or nothing to go on: the account page shows what there is.
        m_store.setSettingsSection(SettingsSection::account);
        AppActions::showSettingsWindow();
        return;
    }
}

void Selection::open(const QString& noticeID) {
    const QUuid id(noticeID);
    for (const Notice& notice : m_store.notices()) {
        if (notice.id != id) continue;
        open(notice);
        return;
    }
}

void Selection::revealEvent(const QString& id) {
    // Runs before the lookup, so the window comes to the front even when the event no longer
    // exists.
    bringForward();
    const QList<CalendarEvent>& events = m_store.events();
    const auto event = std::find_if(events.cbegin(), events.cend(), [&](const CalendarEvent& e) { return e.id == id; });
    if (event == events.cend()) return;
    // Copied because the calls below send signals, and a handler that changes the store's events
    // would leave the iterator dangling.
    const CalendarEvent found = *event;
    if (ports::DateNavigation* navigation = m_store.ports().dateNavigation) navigation->jump(found.start);
    setRevealDate(found.start);
    select(found);
}

void Selection::reveal(const QUuid& taskID) {
    bringForward();
    const QList<TaskItem>& tasks = m_store.tasks();
    const auto task = std::find_if(tasks.cbegin(), tasks.cend(), [&](const TaskItem& t) { return t.id == taskID; });
    if (task == tasks.cend()) return;
    const TaskItem found = *task;
    // Comes before the task is selected, since it closes any event's details and makes sure the
    // panel that will show the task is open.
    openTaskList();

    // The list on show keeps its search and filter when it already shows the task.
    ports::TaskLists* lists = m_store.ports().taskLists;
    bool shown = false;
    if (lists) {
        // Asks for exactly what the user sees now: the current list after search and source
        // filter. With no list selected the inbox stands in.
        const QList<TaskItem> visible =
            lists->applyingSourceFilter(lists->searchedTasks(m_sidebarSelection.value_or(SidebarItem::inbox)));
        shown = std::any_of(visible.cbegin(), visible.cend(), [&](const TaskItem& t) { return t.id == taskID; });
    }
    if (!shown) {
        if (lists) {
            // Search and filter are cleared along with the change of list, as either could still
            // hide the task in the list chosen below.
            lists->setSearchQuery(QString());
            lists->setSourceFilter(TaskSourceFilter::all);
        }
        // The inbox holds every open task, Someday ones included.
        setSidebarSelection(found.deletedAt     ? SidebarItem::trashed
                            : found.isCompleted ? SidebarItem::completed
                                                : SidebarItem::inbox);
    }
    // Passing false for fromCalendar marks this as a list selection, so removeCalendarSelection()
    // will not act on it.
    select(found, true, false);
    setTaskDetailsToShow(found.id);
}

void Selection::reveal(const QString& taskID) {
    if (const std::optional<QUuid> id = uuidFrom(taskID)) reveal(*id);
}

void Selection::showToday() {
    bringForward();
    // Only the search is cleared; the source filter stays as the user set it.
    if (ports::TaskLists* lists = m_store.ports().taskLists) lists->setSearchQuery(QString());
    selectSidebar(SidebarItem::inbox);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NotificationNames::revealToday));
}

// ---- the right-hand panel ------------------------------------------------------------------------

void Selection::closeEventDetails() {
    setSelectedEventID(std::nullopt);
    setShowInspector(false);
    setEventPopover(std::nullopt);
}

void Selection::openTaskList() {
    // A composer with a title survives a switch to the task list; only an untitled one is closed.
    dropUntypedDraft();
    closeEventDetails();
    setShowTaskPanel(true);
}

void Selection::clearPanelForPlenwick() {
    dropUntypedDraft();
    closeEventDetails();
}

void Selection::dropUntypedDraft() {
    // The title alone decides: a draft whose title is empty or all spaces is dropped whatever its
    // other fields hold.
    if (m_composer && m_composer->title.trimmed().isEmpty()) setComposer(std::nullopt);
}

void Selection::closeInspector() {
    // One call closes one thing. With the composer open, a selected event's details stay until a
    // second call.
    if (!m_composer) {
        closeEventDetails();
        return;
    }
    // A failed create's message goes with the composer; any other stays.
    if (const auto& error = m_store.lastError(); error && error->startsWith(u"Couldn't create event"_s))
        m_store.setLastError(std::nullopt);
    setComposer(std::nullopt);
}

bool Selection::removeCalendarSelection() {
    // Keeps a delete from touching something picked in a list, since only selections made on the
    // calendar set this flag.
    if (!m_selectionOnCalendar) return false;
    // An event is cancelled, but a task further down merely loses its scheduled time and stays in
    // its list. If the selected event has gone from the store, the task branch is tried instead.
    if (const std::optional<CalendarEvent> event = selectedEvent()) {
        ports::EventChanges* changes = m_store.ports().eventChanges;
        if (!changes) return false;
        changes->cancelEvent(*event);
        return true;
    }
    if (!m_selectedTaskID) return false;
    const QList<TaskItem>& tasks = m_store.tasks();
    const auto task =
        std::find_if(tasks.cbegin(), tasks.cend(), [&](const TaskItem& t) { return t.id == *m_selectedTaskID; });
    // A task without a scheduled time is not on the calendar, so there is nothing to remove and
    // the caller hears false.
    if (task == tasks.cend() || !task->scheduledStart) return false;
    ports::TaskLists* lists = m_store.ports().taskLists;
    if (!lists) return false;
    lists->unschedule(*task);
    return true;
}

void Selection::openInGoogleCalendar(const CalendarEvent& event) {
    // Events without a page of their own are ignored silently.
    if (!event.htmlLink) return;
    m_store.openLink(addingAuthUser(event.htmlLink->url(), event.accountEmail));
}

void Selection::openInGoogleCalendar(const QVariant& event) {
    if (const std::optional<CalendarEvent> e = recordFrom<CalendarEvent>(event)) openInGoogleCalendar(*e);
}

void Selection::selectSidebar(SidebarItem item) {
    // Compares the enum's positions: a later item gives 1, an earlier one -1. Choosing the same
    // list again, or choosing one when none was selected, keeps the last direction. It is set
    // before the selection so that handlers of that change read the new direction.
    if (m_sidebarSelection && *m_sidebarSelection != item)
        notifying::assign(*this, m_sidebarDirection, int(item) > int(*m_sidebarSelection) ? 1 : -1,
                          &Selection::sidebarDirectionChanged);
    setSidebarSelection(item);
    openTaskList();
}

void Selection::selectSidebar(const QString& item) {
    // Text that names no known list is ignored and leaves the panel as it is.
    if (const std::optional<SidebarItem> list = json::fromRawValue<SidebarItem>(item)) selectSidebar(*list);
}

// ---- selecting ---------------------------------------------------------------------------------------

void Selection::select(const CalendarEvent& event) {
    // Event and task selections exclude each other, as do popover and inspector. This method ends
    // with the inspector open and the popover closed.
    setSelectedEventID(event.id);
    setSelectedTaskID(std::nullopt);
    setSelectionOnCalendar(true);
    emit textEditingShouldEnd();
    setEventPopover(std::nullopt);
    setShowInspector(true);
}

void Selection::showPopover(const CalendarEvent& event, const QString& anchor) {
    setSelectedEventID(event.id);
    setSelectedTaskID(std::nullopt);
    setSelectionOnCalendar(true);
    emit textEditingShouldEnd();
    // The reverse of select(): the inspector gives way to the popover, which is bound to both the
    // event's id and the anchor.
    setShowInspector(false);
    setEventPopover(EventPopoverAnchor{event.id, anchor});
}

void Selection::closeDetails(const QString& eventID) {
    // A late close for an event that is no longer selected does nothing, so it cannot shut the
    // details of the one selected since.
    if (m_selectedEventID != eventID) return;
    closeEventDetails();
}

void Selection::select(const TaskItem& task, bool reveal, bool fromCalendar) {
    setSelectedTaskID(task.id);
    setSelectedEventID(std::nullopt);
    setShowInspector(false);
    setEventPopover(std::nullopt);
    setSelectionOnCalendar(fromCalendar);
    // Picking a task in a list sends no such signal, so text being edited there is left alone.
    if (fromCalendar) emit textEditingShouldEnd();
    // Without a scheduled time there is no place on the calendar to go to, so the selection itself
    // is all that happens.
    if (!reveal || !task.scheduledStart) return;
    if (ports::DateNavigation* navigation = m_store.ports().dateNavigation)
        navigation->bringIntoView(*task.scheduledStart);
    setRevealDate(*task.scheduledStart);
}

void Selection::promptToSchedule(const TaskItem& task) {
    ports::DateNavigation* navigation = m_store.ports().dateNavigation;
    ports::FreeSlots* freeSlots = m_store.ports().freeSlots;
    // Both ports are checked before anything changes, so a missing one leaves view, selection and
    // prompt untouched.
    if (!navigation || !freeSlots) return;
    // Done before the selected day is read, so the search starts from the day that holds after the
    // change of view.
    navigation->leaveMonthMode();
    const Calendar calendar = Calendar::current();
    const QDateTime selected = navigation->selectedDay();
    const QDateTime slot = freeSlots->nextFreeSlot(selected, int(task.durationMinutes), task.id);
    const QDateTime slotDay = calendar.startOfDay(slot);
    // The calendar moves only if the slot is on another day: with Monday selected and the first
    // free slot on Tuesday at 09:00, Tuesday becomes the selected day.
    if (!calendar.isSameDay(slotDay, selected)) navigation->selectDay(slotDay);
    setSelectedTaskID(task.id);
    setSelectedEventID(std::nullopt);
    setEventPopover(std::nullopt);
    setShowInspector(false);
    // The prompt carries the task's id, which is what confirmPromptSchedule() requires and what
    // keeps it from counting as a typed new item.
    setSlotPrompt(SlotPrompt{slotDay, slot, task.durationMinutes, task.id, false});
    setRevealDate(slot);
}

void Selection::promptToSchedule(const QString& taskID) {
    const std::optional<QUuid> id = uuidFrom(taskID);
    if (!id) return;
    // The loop holds its own QList, so the task reference stays valid even if a handler replaces
    // the store's tasks while the prompt is opened.
    const QList<TaskItem> allTasks = m_store.tasks();
    for (const TaskItem& task : allTasks)
        if (task.id == *id) return promptToSchedule(task);
}

bool Selection::confirmPromptSchedule() {
    // A prompt for a new item has no task to schedule and is left open.
    if (!m_slotPrompt || !m_slotPrompt->taskID) return false;
    std::optional<TaskItem> task;
    const QList<TaskItem> allTasks = m_store.tasks();
    for (const TaskItem& t : allTasks)
        if (t.id == *m_slotPrompt->taskID) task = t;
    // The task went away meanwhile: the prompt stays open.
    ports::TaskLists* lists = m_store.ports().taskLists;
    if (!task || !lists) return false;
    // The start is saved first, because the next line empties m_slotPrompt.
    const QDateTime start = m_slotPrompt->start;
    setSlotPrompt(std::nullopt);
    lists->scheduleAt(*task, start);
    // Selected as a calendar item, so a following removeCalendarSelection() can unschedule it. It
    // passes false for reveal, so the view does not move; the copy in hand also predates the new
    // time.
    select(*task, false, true);
    return true;
}

// ---- for QML -----------------------------------------------------------------------------------------

QVariant Selection::qmlSlotPrompt() const { return qmlvalue::optional(m_slotPrompt); }
void Selection::setQmlSlotPrompt(const QVariant& value) { setSlotPrompt(recordFrom<SlotPrompt>(value)); }

QVariant Selection::qmlSelectedEventID() const { return qmlvalue::optional(m_selectedEventID); }

void Selection::setQmlSelectedEventID(const QVariant& value) {
    // Only undefined and null clear the selection; any other value is taken as text without
    // checking that such an event exists.
    setSelectedEventID(value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt);
}

QVariant Selection::qmlSelectedTaskID() const { return qmlvalue::optional(m_selectedTaskID); }
// Text that is not a valid UUID clears the selection rather than keeping the old one.
void Selection::setQmlSelectedTaskID(const QVariant& value) { setSelectedTaskID(uuidFrom(value)); }
QVariant Selection::qmlSelectedEvent() const { return qmlvalue::optional(selectedEvent()); }
QVariant Selection::qmlEventPopover() const { return qmlvalue::optional(m_eventPopover); }
void Selection::setQmlEventPopover(const QVariant& value) { setEventPopover(recordFrom<EventPopoverAnchor>(value)); }

QVariant Selection::qmlSidebarSelection() const {
    // Goes out as the enum's raw text, the same form selectSidebar() accepts as a string.
    return m_sidebarSelection ? QVariant(json::rawValue(*m_sidebarSelection)) : QVariant();
}

QVariant Selection::qmlTaskDetailsToShow() const { return qmlvalue::optional(m_taskDetailsToShow); }
void Selection::setQmlTaskDetailsToShow(const QVariant& value) { setTaskDetailsToShow(uuidFrom(value)); }
QStringList Selection::qmlDismissedFollowUps() const { return qmlvalue::list(m_dismissedFollowUps); }
QVariant Selection::qmlRevealDate() const { return qmlvalue::optional(m_revealDate); }

void Selection::setQmlRevealDate(const QVariant& value) {
    const QDateTime date = value.toDateTime();
    // A value that does not convert to a valid date clears the reveal date, so undefined from QML
    // works as a reset.
    setRevealDate(date.isValid() ? std::optional(date) : std::nullopt);
}

QVariant Selection::qmlEditingTaskID() const { return qmlvalue::optional(m_editingTaskID); }
void Selection::setQmlEditingTaskID(const QVariant& value) { setEditingTaskID(uuidFrom(value)); }
QVariant Selection::qmlDropPreview() const { return qmlvalue::optional(m_dropPreview); }
void Selection::setQmlDropPreview(const QVariant& value) { setDropPreview(recordFrom<DropPreview>(value)); }
QVariant Selection::qmlDropPreviewDay() const { return qmlvalue::optional(m_dropPreviewDay); }
QVariant Selection::qmlDraggingTask() const { return qmlvalue::optional(m_draggingTask); }
// Writing undefined ends the drag, which also forgets the grab offset and, if no event is being
// dragged, lowers isDraggingItem.
void Selection::setQmlDraggingTask(const QVariant& value) { setDraggingTask(recordFrom<TaskItem>(value)); }
QVariant Selection::qmlDraggingEvent() const { return qmlvalue::optional(m_draggingEvent); }
void Selection::setQmlDraggingEvent(const QVariant& value) { setDraggingEvent(recordFrom<CalendarEvent>(value)); }
