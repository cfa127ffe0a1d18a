/*
 * Backs the Tasks and events settings page: it turns stored settings into display values and page
 * input into stored settings. The free functions do the arithmetic and choose the wording, while
 * the model reads the store, calls them and returns option lists for QML. Setters copy the current
 * settings, change what they must and pass the whole copy to write(). The page's properties are
 * refreshed through the store's own signals, which are forwarded as changed(), so the setters emit
 * nothing themselves.
 */
#include "Views/Settings/Pages/TasksEventsSettingsModel.h"

#include "Models/GCalendar.h"
#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Fmt.h"

#include "Views/Settings/Chrome/SettingsKit.h"
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tasksEventsRules {

QString minuteLabel(int minute, const QLocale& locale) {
    // QTime has no 24:00, so the end of the day gets its own word before a time is built. Minute 0
    // is formatted as an ordinary time.
    if (minute >= 1440) return u"Midnight"_s;
    // A fixed day without clock changes: the label names the time, not an elapsed span.
    const QDateTime at(QDate(2001, 1, 1), QTime(0, 0).addSecs(qBound(0, minute, 1439) * 60), QTimeZone::utc());
    // The formatter gets the same zone the date was built in, so minute 540 stays nine o'clock
    // whatever the machine's time zone.
    return Fmt::time().string(at, locale, QTimeZone::utc());
}

WorkHours normalisedHours(qint64 start, qint64 end) {
    // Clamping happens in 64 bits before the narrowing to int, so a huge stored value becomes 1440
    // instead of wrapping round.
    const int s = int(std::clamp<qint64>(start, 0, 1440));
    const int e = int(std::clamp<qint64>(end, 0, 1440));
    // A pair in the wrong order is dropped as a whole, not swapped: 1080 to 540 gives the default
    // 540 to 1080, while -30 to 480 is clamped to 0 to 480 and kept.
    if (e >= 1 && s < e) return {s, e};
    return {};
}

QList<int> startChoices() {
    QList<int> out;
    // Stops at 1425 (23:45), since a working day cannot start at the midnight that ends it.
    for (int m = 0; m < 1440; m += 15) out << m;
    return out;
}

QList<int> endChoices(int start) {
    QList<int> out;
    // For a start of 540 the list runs from 555 to 1440. A normalised start is at most 1439, so at
    // least midnight remains to choose.
    for (int m = 15; m <= 1440; m += 15)
        if (m > start) out << m;
    return out;
}

HoursWrite withStart(int start, qint64, qint64 storedEnd) {
    // With a stored end of 1080, a start of 600 leaves it alone and a start of 1080 moves it to
    // 1140. A start of 1425 would give 1485, which is capped at 1440.
    return {start, start >= storedEnd ? std::min<qint64>(start + 60, 1440) : storedEnd};
}

HoursWrite withEnd(int end, qint64 storedStart, qint64 storedEnd) {
    // With stored hours of 540 to 1080, an end of 500 is raised to 555. The start is handed back
    // as stored, not normalised.
    return {storedStart, std::max(end, normalisedHours(storedStart, storedEnd).start + 15)};
}

QList<int> chipOrder(bool mondayFirst) {
    return mondayFirst ? QList<int>{2, 3, 4, 5, 6, 7, 1} : QList<int>{1, 2, 3, 4, 5, 6, 7};
}

QList<qint64> toggledDay(const QList<qint64>& days, int day) {
    QList<qint64> out = days;
    // Toggling 3 in {2, 3, 4} leaves {2, 4}; toggling 1 in {2, 3, 4} gives {1, 2, 3, 4}. Repeated
    // entries go together, so one toggle is enough to clear a day.
    if (out.contains(day)) {
        out.removeAll(day);
    } else {
        out << day;
        std::sort(out.begin(), out.end());
    }
    return out;
}

QString lengthTitle(int minutes) {
    // Hours are used for whole hours alone: 120 gives "2h", but 90 leaves a remainder of 30 and
    // stays "90m".
    if (minutes < 60 || minutes % 60 != 0) return QString::number(minutes) + u'm';
    return QString::number(minutes / 60) + u'h';
}

QString calendarTitle(const QString& key, const QList<GCalendar>& writable, int enabledAccounts) {
    const auto it = std::find_if(writable.begin(), writable.end(), [&](const GCalendar& c) { return c.key() == key; });
    // A key that matches no writable calendar, such as one whose calendar has since gone, shows as
    // a prompt to choose.
    if (it == writable.end()) return u"Choose a calendar"_s;
    if (enabledAccounts < 2) return it->summary;
    return it->accountEmail + u" · "_s + it->summary;
}

bool showsCalendarRow(bool hasWritable, bool blockForTasks, const QString& acceptOptions) {
    // Either condition is enough once a calendar is writable: blocking for tasks, or an accept
    // choice other than "accept".
    return hasWritable && (blockForTasks || acceptOptions != u"accept"_s);
}

QString shownCalendarKey(const std::optional<QString>& chosen, const QList<GCalendar>& writable) {
    // A chosen key counts while its calendar is still writable. Otherwise the first one is shown,
    // or an empty key when there are none; the stored choice is not changed here.
    if (chosen)
        for (const GCalendar& c : writable)
            if (c.key() == *chosen) return *chosen;
    return writable.isEmpty() ? QString() : writable.first().key();
}

}  // namespace tasksEventsRules

TasksEventsSettingsModel::TasksEventsSettingsModel(QObject* parent) : QObject(parent) {}

TasksEventsSettingsModel::~TasksEventsSettingsModel() = default;

AppStore* TasksEventsSettingsModel::store() const { return m_store; }

void TasksEventsSettingsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The old store and its events part are disconnected before the pointer moves, or their
    // signals would still refresh this page.
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->eventsPart(), nullptr, this, nullptr);
    }
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::settingsChanged, this, &TasksEventsSettingsModel::changed);
        // Calendar data lives in the events part, so its changes must reach the page as well as
        // those of the settings.
        connect(m_store->eventsPart(), &CalendarEvents::derivedVersionChanged, this,
                &TasksEventsSettingsModel::changed);
    }
    emit storeChanged();
    emit changed();
}

QList<GCalendar> TasksEventsSettingsModel::writable() const {
    return m_store ? m_store->eventsPart()->writableCalendars() : QList<GCalendar>{};
}

// Replaces the settings as a whole, so callers must start from a fresh copy of the store's
// settings to keep the other fields.
void TasksEventsSettingsModel::write(const AppSettings& settings) {
    if (m_store) m_store->setSettings(settings);
}

int TasksEventsSettingsModel::workStart() const {
    // Without a store the page shows the struct's defaults, 540 here and 1080 in workEnd().
    if (!m_store) return tasksEventsRules::WorkHours{}.start;
    const AppSettings& s = m_store->settings();
    return tasksEventsRules::normalisedHours(s.workStartMinutes, s.workEndMinutes).start;
}

int TasksEventsSettingsModel::workEnd() const {
    if (!m_store) return tasksEventsRules::WorkHours{}.end;
    const AppSettings& s = m_store->settings();
    return tasksEventsRules::normalisedHours(s.workStartMinutes, s.workEndMinutes).end;
}

static QVariantList minuteOptions(const QList<int>& minutes) {
    QVariantList out;
    for (int m : minutes) out << QVariant::fromValue(SettingsOption{m, tasksEventsRules::minuteLabel(m)});
    return out;
}

QVariantList TasksEventsSettingsModel::startOptions() const { return minuteOptions(tasksEventsRules::startChoices()); }

QVariantList TasksEventsSettingsModel::endOptions() const {
    // The list depends on the current start, so it changes with it: moving the start to 600 makes
    // 615 the first end on offer.
    return minuteOptions(tasksEventsRules::endChoices(workStart()));
}

QVariantList TasksEventsSettingsModel::chips() const {
    const AppSettings settings = m_store ? m_store->settings() : AppSettings{};
    const QLocale locale;
    QVariantList out;
    for (int day : tasksEventsRules::chipOrder(settings.weekStartsOnMonday)) {
        // QLocale counts Monday as 1 and Sunday as 7.
        const int qtDay = day == 1 ? 7 : day - 1;
        // Day 1 (Sunday) becomes 7 for QLocale, day 2 becomes 1 and day 7 becomes 6. The chip
        // itself keeps the stored numbering, which toggleDay() expects back.
        out << QVariant::fromValue(WorkDayChip{day, locale.standaloneDayName(qtDay, QLocale::NarrowFormat),
                                               locale.standaloneDayName(qtDay, QLocale::LongFormat),
                                               settings.workDays.contains(day)});
    }
    return out;
}

QString TasksEventsSettingsModel::daysDetail() const {
    // Having no store is not the same as having no days picked, so the note stays blank then.
    const bool empty = m_store ? m_store->settings().workDays.isEmpty() : false;
    return empty ? u"No days picked reads as every day"_s : QString();
}

QVariantList TasksEventsSettingsModel::lengthOptions() const {
    QVariantList out;
    for (int v : {15, 30, 45, 60, 90, 120})
        out << QVariant::fromValue(SettingsOption{v, tasksEventsRules::lengthTitle(v)});
    return out;
}

bool TasksEventsSettingsModel::hasWritableCalendars() const { return !writable().isEmpty(); }

QString TasksEventsSettingsModel::tasksFootnote() const {
    return hasWritableCalendars()
               ? u"Moving or removing a task moves or removes its event; turning blocking off removes them all."_s
               : u"Connect a Google or Outlook account with a calendar you can write to, to block time for tasks."_s;
}

bool TasksEventsSettingsModel::showsCalendarRow() const {
    if (!m_store) return false;
    const AppSettings& s = m_store->settings();
    return tasksEventsRules::showsCalendarRow(hasWritableCalendars(), s.blockCalendarForTasks, s.plenwickAcceptOptions);
}

QVariantList TasksEventsSettingsModel::calendarOptions() const {
    QVariantList out;
    for (const GCalendar& c : writable()) out << QVariant::fromValue(SettingsOption{c.key(), calendarTitle(c.key())});
    return out;
}

QString TasksEventsSettingsModel::calendarKey() const {
    if (!m_store) return {};
    return tasksEventsRules::shownCalendarKey(m_store->settings().taskBlockCalendarKey, writable());
}

QString TasksEventsSettingsModel::calendarTitle(const QString& key) const {
    // Counts enabled accounts rather than writable calendars, so the address can appear even if
    // one account owns all the calendars listed.
    const int accounts = m_store ? int(m_store->eventsPart()->enabledAccounts().size()) : 0;
    return tasksEventsRules::calendarTitle(key, writable(), accounts);
}

void TasksEventsSettingsModel::setWorkStart(int minute) {
    // 1440 is refused as a start because no later end would fit in the day. Both hours are
    // written, since withStart() may have pushed the end.
    if (!m_store || minute < 0 || minute >= 1440) return;
    AppSettings s = m_store->settings();
    const auto hours = tasksEventsRules::withStart(minute, s.workStartMinutes, s.workEndMinutes);
    s.workStartMinutes = hours.start;
    s.workEndMinutes = hours.end;
    write(s);
}

void TasksEventsSettingsModel::setWorkEnd(int minute) {
    // The range differs from that of setWorkStart(): 1440 is a valid end, and 0 is not.
    if (!m_store || minute < 1 || minute > 1440) return;
    AppSettings s = m_store->settings();
    // Only the end is taken from the result, so the stored start stays as it was.
    s.workEndMinutes = tasksEventsRules::withEnd(minute, s.workStartMinutes, s.workEndMinutes).end;
    write(s);
}

void TasksEventsSettingsModel::toggleDay(int day) {
    if (!m_store || day < 1 || day > 7) return;
    AppSettings s = m_store->settings();
    s.workDays = tasksEventsRules::toggledDay(s.workDays, day);
    write(s);
}

void TasksEventsSettingsModel::setDefaultTaskDuration(int minutes) {
    if (!m_store || minutes <= 0) return;
    AppSettings s = m_store->settings();
    s.defaultTaskDuration = minutes;
    write(s);
}

void TasksEventsSettingsModel::setBlockCalendarForTasks(bool on) {
    // With no writable calendar the switch is ignored in both directions, leaving the stored value
    // as it is.
    if (!m_store || !hasWritableCalendars()) return;
    AppSettings s = m_store->settings();
    s.blockCalendarForTasks = on;
    write(s);
}

void TasksEventsSettingsModel::setTaskBlockCalendarKey(const QString& key) {
    if (!m_store || key.isEmpty()) return;
    AppSettings s = m_store->settings();
    s.taskBlockCalendarKey = key;
    write(s);
}

void TasksEventsSettingsModel::setAcceptOptions(const QString& options) {
    if (!m_store || (options != u"both"_s && options != u"accept"_s && options != u"block"_s)) return;
    AppSettings s = m_store->settings();
    s.plenwickAcceptOptions = options;
    write(s);
}
