/*
 * Turns the store's events and tasks into schedule rows and three header texts, and passes the
 * rows' actions on to the store, the shell and the assistant. setStore connects the signals:
 * changes to the data queue one refresh, while availability and sending only announce canAsk and
 * canPrep again. refresh rebuilds m_entries, maps each entry to a row with rowOf and signals the
 * texts when one of them differs. join and prep look their event up in m_entries, so they act only
 * on what the last refresh listed.
 */
#include "Views/Main/Today/TodayModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Fmt.h"
#include "Support/Logging.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Main/Shell/ShellState.h"
#include "Views/Main/Today/TodayLede.h"

#include <QTimer>

using namespace Qt::StringLiterals;

TodayModel::TodayModel(QObject* parent) : KeyedListModel(parent) {}

void TodayModel::setStore(AppStore* store) {
    if (m_store == store) return;
    // The old store may live on after the change, so its connections are cut here; otherwise its
    // signals would go on refreshing this model.
    for (const auto& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        const auto soon = [this] { refreshSoon(); };
        m_connections << connect(store, &AppStore::nowChanged, this, soon);
        m_connections << connect(store, &AppStore::derivedVersionChanged, this, soon);
        m_connections << connect(store, &AppStore::tasksVersionChanged, this, soon);
        m_connections << connect(store, &AppStore::sessionChanged, this, soon);
        AssistantStore* assistant = store->assistantPart();
        m_connections << connect(assistant, &AssistantStore::heldEventKeysChanged, this, soon);
        m_connections << connect(assistant, &AssistantStore::heldTaskIDsChanged, this, soon);
        m_connections << connect(assistant->entries(), &AssistantEntries::needsYouChanged, this, soon);
        // Availability and sending feed only canAsk and canPrep, which are computed when read, so
        // the signal is passed on without a refresh.
        m_connections << connect(assistant, &AssistantStore::availabilityChanged, this, &TodayModel::assistantChanged);
        m_connections << connect(assistant->chat(), &AssistantChat::isSendingChanged, this,
                                 &TodayModel::assistantChanged);
    }
    emit storeChanged();
    emit assistantChanged();
    refresh();
}

bool TodayModel::canAsk() const {
    if (!m_store) return false;
    const auto availability = m_store->assistantPart()->availability();
    return availability == AssistantStore::Availability::on || availability == AssistantStore::Availability::unknown;
}

bool TodayModel::canPrep() const {
    if (!m_store) return false;
    const AssistantStore& assistant = *m_store->assistantPart();
    return assistant.availability() == AssistantStore::Availability::on && !assistant.chat()->isSending();
}

void TodayModel::classBegin() { m_building = true; }

// QML sets the properties between classBegin and this call, and the refresh in setStore returns
// early meanwhile, so the page is worked out once with all of them in place. A model made in C++
// has m_building false from the start and refreshes straight from setStore.
void TodayModel::componentComplete() {
    m_building = false;
    refresh();
}

void TodayModel::refreshSoon() {
    if (m_refreshQueued) return;
    m_refreshQueued = true;
    // A zero timer fires once control is back in the event loop, so a burst of signals ends in a
    // single refresh. The flag is lowered before refresh runs, so a change raised during it can
    // queue another.
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refresh();
    });
}

void TodayModel::refresh() {
    if (m_building) return;
    // m_store is a QPointer, so it is null after the store is destroyed as well as before one is
    // set.
    if (!m_store) {
        m_entries.clear();
        setRows({});
        return;
    }
    const Calendar calendar = Calendar::current();
    // One reading of the clock serves the entries, the rows and the texts, so they cannot disagree
    // on what has started or ended.
    const QDateTime now = m_store->now();
    const AssistantStore& assistant = *m_store->assistantPart();
    const QList<CalendarEvent> events = m_store->eventsPart()->myTimedEvents(now);
    const QList<TaskItem> tasks = m_store->taskStorePart()->scheduledTasks(now);

    // Replaced before setRows, so that code reacting to the changed rows and calling join or prep
    // finds the events those rows show.
    m_entries = today::entries({now, events, tasks, assistant.heldEventKeys(), assistant.heldTaskIDs()}, calendar);
    QList<Row> rows;
    rows.reserve(m_entries.size());
    for (const today::Entry& entry : std::as_const(m_entries))
        rows.append(Row{entry.id(), QVariant::fromValue(rowOf(entry, now))});
    setRows(std::move(rows));

    const std::optional<UserSession> session = m_store->session();
    const QString dateLine = today::dateLine(now);
    const QString greeting =
        today::greeting(now, session ? std::optional<QString>(session->name) : std::nullopt, calendar);
    const QString lede = TodayLede::sentence(
        {now, events, tasks, assistant.heldEventKeys(), assistant.heldTaskIDs(), assistant.entries()->needsYouCount()});
    // The three texts share one signal and are all stored before it goes out, so a reader never
    // sees a new date beside an old greeting.
    if (dateLine != m_dateLine || greeting != m_greeting || lede != m_lede) {
        m_dateLine = dateLine;
        m_greeting = greeting;
        m_lede = lede;
        emit textsChanged();
    }
}

// Fills only the fields of the entry's kind and leaves the others at their defaults, so rows with
// the same content compare equal under TodayLine's operator==.
TodayLine TodayModel::rowOf(const today::Entry& entry, const QDateTime& now) const {
    TodayLine row;
    if (const today::NowMarker* marker = entry.now()) {
        row.kind = TodayRow::Now;
        row.timeText = Fmt::shortTime().string(marker->at);
        row.label = today::nowLabel(marker->at);
        return row;
    }
    if (const today::EveningLine* evening = entry.evening()) {
        row.kind = TodayRow::Evening;
        row.text = today::eveningText(*evening);
        return row;
    }
    if (const CalendarEvent* event = entry.event()) {
        const today::RowState state = today::eventState(*event, now);
        const bool live = state == today::RowState::live;
        // A live event ends after now, so rounding up gives at least 1: with 20 seconds left the
        // chip reads "1 min left".
        const int minutes = live ? today::minutesLeft(event->end, now) : 0;
        const std::optional<QString> joinTip = today::joinTooltip(*event);
        row.kind = TodayRow::Event;
        row.event = *event;
        row.key = event->id;
        row.start = event->start;
        row.end = event->end;
        const today::TimeColumn times = today::timeColumn(*event, now, Calendar::current());
        row.startText = times.start;
        row.endText = times.end;
        row.title = m_store->eventsPart()->displayTitle(*event);
        row.rawTitle = event->title;
        row.meta = today::eventMeta(*event, entry.held);
        row.held = entry.held;
        row.past = state == today::RowState::past;
        row.live = live;
        row.chipMinutes = minutes;
        row.chipText = live ? today::timeLeftText(minutes) : QString();
        row.joinShown = today::showsJoin(*event, now);
        row.joinTip = joinTip.value_or(QString());
        // joinTooltip gives a value exactly when the event has a link, so this can be true for the
        // whole day while joinShown also depends on the time.
        row.hasLink = joinTip.has_value();
        return row;
    }
    // The three other kinds have returned by now, which leaves the task.
    const TaskItem& task = *entry.task();
    const today::TaskSpan span = today::taskSpan(task, now);
    row.kind = TodayRow::Task;
    row.task = task;
    // Lower case, while Entry::id puts the same id in upper case into the row key, so the two do
    // not match as text.
    row.taskId = task.id.toString(QUuid::WithoutBraces);
    row.start = span.start;
    row.end = span.end;
    row.startText = Fmt::shortTime().string(span.start);
    row.endText = Fmt::shortTime().string(span.end);
    row.title = task.title;
    row.meta = today::taskMeta(task, entry.held);
    row.held = entry.held;
    row.past = span.past;
    return row;
}

// Returns a copy, so the result stays valid when a refresh replaces m_entries. A key that is not
// listed, a task's or marker's included, gives nothing.
std::optional<CalendarEvent> TodayModel::listedEvent(const QString& key) const {
    for (const today::Entry& entry : m_entries)
        if (const CalendarEvent* event = entry.event(); event && event->id == key) return *event;
    return std::nullopt;
}

void TodayModel::reveal(ShellState* shell, const QString& eventKey) {
    if (!m_store) return;
    if (shell) shell->setPage(ShellState::Page::Calendar);
    m_store->selectionPart()->revealEvent(eventKey);
}

void TodayModel::revealTask(const QString& taskId) {
    if (m_store) m_store->selectionPart()->reveal(taskId);
}

void TodayModel::join(const QString& eventKey) {
    if (!m_store) return;
    if (const std::optional<CalendarEvent> event = listedEvent(eventKey)) m_store->join(*event);
}

void TodayModel::prep(ShellState* shell, const QString& eventKey) {
    // A chat turn may have started since canPrep was last read, so it is tested again. The event
    // is looked up before the shell is touched, so a key no longer listed leaves the panel as it
    // was.
    if (!m_store || !shell || !canPrep()) return;
    const std::optional<CalendarEvent> event = listedEvent(eventKey);
    if (!event) return;
    shell->setPanelTab(ShellState::PanelTab::Chat);
    shell->setPanelOpen(true);
    m_store->assistantPart()->chat()->send(today::prepMessage(*event), std::optional<QString>(event->id), false);
}

void TodayModel::ask(ShellState* shell) {
    if (!m_store || !shell || !canAsk()) return;
    shell->setPanelTab(ShellState::PanelTab::Chat);
    shell->setPanelOpen(true);
    m_store->assistantPart()->chat()->requestComposerFocus();
}

void TodayModel::openToday(ShellState* shell) {
    if (m_store && shell) shell->openCalendar(m_store->now(), m_store);
}

bool TodayModel::drop(const QList<TaskItem>& tasks) {
    if (!m_store) return false;
    TaskStore& taskStore = *m_store->taskStorePart();
    for (const TaskItem& dropped : tasks) {
        // The store's own copy, as the tasks placed before it left the day.
        const TaskItem task = taskStore.task(dropped.id).value_or(dropped);
        // The slot is asked for only after the task before it has been scheduled, so two tasks
        // dropped together are not both offered the same free half hour.
        const QDateTime start = taskStore.nextFreeSlot(m_store->now(), int(task.durationMinutes), task.id);
        taskStore.schedule(task, start, std::nullopt, false);
    }
    Selection& selection = *m_store->selectionPart();
    // Reached for an empty list too, so a drop that brought no task still ends the drag and
    // removes its preview.
    selection.setDraggingTask(std::nullopt);
    selection.setDropPreview(std::nullopt);
    Haptics::shared().perform(u"levelChange"_s);
    return !tasks.isEmpty();
}

bool TodayModel::drop(const QString& payload) {
    if (!m_store) return false;
    QList<TaskItem> tasks;
    if (!payload.isEmpty()) {
        // A payload that does not parse throws and leaves the list empty. The dragged task is not
        // tried in its place; drop then clears the drag state and returns false.
        try {
            tasks << TaskItem::fromDragPayload(payload.toUtf8());
        } catch (const std::exception& error) {
            qCWarning(lcStore, "A drop on the Today schedule that is not a task was refused: %s", error.what());
        }
    } else if (const std::optional<TaskItem>& dragged = m_store->selectionPart()->draggingTask()) {
        // The task is copied into the list because drop clears draggingTask, the value this
        // reference points to.
        tasks << *dragged;
    }
    return drop(tasks);
}
