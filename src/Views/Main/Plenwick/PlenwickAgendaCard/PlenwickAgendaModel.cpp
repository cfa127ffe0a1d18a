/*
 * Rebuilds what the card shows in one pass, update(), which runs when the store, the day or the
 * current time is set, and on signals from the store's events, its tasks and the appearance. Each
 * pass starts from emptied lists and ends in a single changed(), so bound views never see rows of
 * two days mixed. The inbox count stays outside that pass and has its own signal. Clicks go the
 * other way, passing an id to the store's selection.
 */
#include "Views/Main/Plenwick/PlenwickAgendaCard/PlenwickAgendaModel.h"

#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Kit/KitText.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Main/Plenwick/PlenwickAgendaCard/AgendaRules.h"

using namespace Qt::StringLiterals;

PlenwickAgendaModel::PlenwickAgendaModel(QObject* parent) : QObject(parent) {
    // Kept apart from m_connections because setStore() empties that list, while this connection
    // must outlast a change of store.
    m_appearance = connect(&KitAppearance::instance(), &KitAppearance::changed, this, &PlenwickAgendaModel::update);
}

PlenwickAgendaModel::~PlenwickAgendaModel() {
    disconnect(m_appearance);
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

void PlenwickAgendaModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The old store's connections go first; otherwise it would keep calling update() on a model
    // that now reads another store.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store)
        m_connections << connect(store->eventsPart(), &CalendarEvents::derivedVersionChanged, this,
                                 &PlenwickAgendaModel::update)
                      << connect(store, &AppStore::tasksVersionChanged, this, &PlenwickAgendaModel::update);
    emit storeChanged();
    update();
}

void PlenwickAgendaModel::setDay(const QDateTime& day) {
    if (day == m_day) return;
    m_day = day;
    emit dayChanged();
    update();
}

void PlenwickAgendaModel::setNow(const QDateTime& now) {
    if (now == m_now) return;
    m_now = now;
    emit nowChanged();
    update();
}

void PlenwickAgendaModel::setInboxCount(int count) {
    if (count == m_inboxCount) return;
    m_inboxCount = count;
    // No update() here: inboxLine() is worked out on each read, so this signal alone refreshes it.
    emit inboxCountChanged();
}

QString PlenwickAgendaModel::inboxLine() const {
    return m_inboxCount > 0 ? agenda::inboxLine(m_inboxCount) : QString();
}

void PlenwickAgendaModel::update() {
    m_chips.clear();
    m_rows.clear();
    m_moreAllDay = 0;
    // Without a store or a valid day every text is emptied too, and changed() is still emitted so
    // views drop the previous day.
    if (!m_store || !m_day.isValid()) {
        m_dayLabel.clear();
        m_dateText.clear();
        m_countText.clear();
        m_emptyLine.clear();
        emit changed();
        return;
    }
    CalendarEvents* events = m_store->eventsPart();
    const bool dark = KitAppearance::instance().dark();
    const QTimeZone zone = Calendar::current().timeZone();
    const QLocale locale = Fmt::locale();
    const QDateTime now = m_now.isValid() ? m_now : m_store->now();

    const QList<agenda::Row> timed =
        agenda::timed(events->myTimedEvents(m_day), m_store->taskStorePart()->scheduledTasks(m_day));
    const QList<CalendarEvent> allDay = agenda::allDay(events->events(m_day));

    m_dayLabel = agenda::dayLabel(m_day, now, zone, locale);
    m_dateText = agenda::dateText(m_day, zone, locale);
    m_countText = agenda::countText(agenda::meetingCount(timed));
    m_emptyLine = agenda::emptyLine(!allDay.isEmpty());
    // Five all-day events give two chips and a moreAllDay of 3. With one event the subtraction
    // below gives -1, which the signed qsizetype can hold and max() raises to 0.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, allDay.size()); ++i) {
        const CalendarEvent& e = allDay[i];
        m_chips.append(
            QVariant::fromValue(AgendaChip{e.id, events->displayTitle(e), events->palette(e).solid.resolve(dark)}));
    }
    m_moreAllDay = int(std::max<qsizetype>(0, allDay.size() - 2));

    for (const agenda::Row& row : timed) {
        const int minutes = agenda::lineMinutes(row);
        AgendaRow line;
        line.id = row.id;
        line.duration = kit::KitText::shortDuration(minutes);
        if (const CalendarEvent* e = row.event()) {
            line.kind = AgendaRowKind::Event;
            line.itemId = e->id;
            line.color = events->palette(*e).solid.resolve(dark);
            const agenda::EventTimes times = agenda::eventTimes(*e, m_day, zone, locale);
            line.time = times.time;
            // Replaces the length set above; when `below` is absent the event keeps its short
            // duration.
            if (times.below) line.duration = *times.below;
            line.title = events->displayTitle(*e);
            line.detail = agenda::place(*e);
            line.help = u"Show "_s + e->title + u" in the calendar"_s;
        } else {
            // The payload holds either an event or a task, so a null event() means task() can be
            // dereferenced.
            const TaskItem& t = *row.task();
            line.kind = AgendaRowKind::Task;
            line.itemId = qmlvalue::id(t.id);
            // A task without a scheduled start shows the clock time of m_day itself.
            line.time = Fmt::time().string(t.scheduledStart.value_or(m_day), locale, zone);
            line.title = t.title;
            line.detail = u"Task"_s;
        }
        m_rows.append(QVariant::fromValue(line));
    }
    emit changed();
}

void PlenwickAgendaModel::revealEvent(const QString& eventId) {
    // m_store is a QPointer and turns null when the store is destroyed, so a late click does
    // nothing.
    if (m_store) m_store->selectionPart()->revealEvent(eventId);
}

void PlenwickAgendaModel::revealTask(const QString& taskId) {
    if (m_store) m_store->selectionPart()->reveal(taskId);
}
