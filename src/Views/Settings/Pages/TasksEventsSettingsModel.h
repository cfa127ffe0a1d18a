#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

class AppStore;
struct AppSettings;
struct GCalendar;

// The Tasks and events page's rules, without Qt Quick.
namespace tasksEventsRules {

// A minute of the day in the pop-ups: the wall-clock time it names ("9:00 AM"),
// the same on every day of the year; 1440 is "Midnight".
QString minuteLabel(int minute, const QLocale& locale = QLocale());

// The stored working hours as the pop-ups show them: both kept within the day,
// and 9:00 to 18:00 unless the end comes after the start.
struct WorkHours {
    int start = 540;
    int end = 1080;
    bool operator==(const WorkHours&) const = default;
};
WorkHours normalisedHours(qint64 start, qint64 end);

// Every quarter hour from midnight to 23:45.
QList<int> startChoices();
// Every quarter hour after `start`, up to the next midnight.
QList<int> endChoices(int start);

// A start at or after the stored end pushes the end an hour later, at most to midnight.
struct HoursWrite {
    qint64 start;
    qint64 end;
};
HoursWrite withStart(int start, qint64 storedStart, qint64 storedEnd);
// The end is never less than a quarter hour after the (normalised) start.
HoursWrite withEnd(int end, qint64 storedStart, qint64 storedEnd);

// Weekday numbers (1 = Sunday … 7 = Saturday) in the chips' order.
QList<int> chipOrder(bool mondayFirst);
// The days with `day` flipped: removed everywhere when present, else added and sorted.
QList<qint64> toggledDay(const QList<qint64>& days, int day);

// "30m", "1h", "90m", "2h".
QString lengthTitle(int minutes);

// How the "On calendar" pop-up names a calendar: the calendar's name, with the
// account's address before it once two accounts are enabled.
QString calendarTitle(const QString& key, const QList<GCalendar>& writable, int enabledAccounts);
// The "On calendar" row shows when a calendar can take blocks and something may block.
bool showsCalendarRow(bool hasWritable, bool blockForTasks, const QString& acceptOptions);
// The key the pop-up shows: the chosen calendar, else the first writable one.
QString shownCalendarKey(const std::optional<QString>& chosen, const QList<GCalendar>& writable);

}  // namespace tasksEventsRules

// A weekday chip: the day (1 = Sunday), its one-letter and full names, and
// whether it is a working day.
struct WorkDayChip {
    Q_GADGET
    QML_VALUE_TYPE(workDayChip)
    Q_PROPERTY(int day MEMBER day CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)

public:
    int day = 0;
    QString symbol;
    QString name;
    bool on = false;

    bool operator==(const WorkDayChip&) const = default;
};

// What the Tasks and events page shows and changes: working hours and days, the
// task length, blocking time for tasks and where, and the assistant's accept choice.
class TasksEventsSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int workStart READ workStart NOTIFY changed)
    Q_PROPERTY(int workEnd READ workEnd NOTIFY changed)
    // The settingsOption of the two "Hours" pop-ups.
    Q_PROPERTY(QVariantList startOptions READ startOptions CONSTANT)
    Q_PROPERTY(QVariantList endOptions READ endOptions NOTIFY changed)
    // A workDayChip each, in the week's order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString daysDetail READ daysDetail NOTIFY changed)
    Q_PROPERTY(QVariantList lengthOptions READ lengthOptions CONSTANT)
    Q_PROPERTY(bool hasWritableCalendars READ hasWritableCalendars NOTIFY changed)
    Q_PROPERTY(QString tasksFootnote READ tasksFootnote NOTIFY changed)
    Q_PROPERTY(bool showsCalendarRow READ showsCalendarRow NOTIFY changed)
    Q_PROPERTY(QVariantList calendarOptions READ calendarOptions NOTIFY changed)
    Q_PROPERTY(QString calendarKey READ calendarKey NOTIFY changed)

public:
    explicit TasksEventsSettingsModel(QObject* parent = nullptr);

    ~TasksEventsSettingsModel() override;

    AppStore* store() const;
    void setStore(AppStore* store);

    int workStart() const;
    int workEnd() const;
    QVariantList startOptions() const;
    QVariantList endOptions() const;
    QVariantList chips() const;
    QString daysDetail() const;
    QVariantList lengthOptions() const;
    bool hasWritableCalendars() const;
    QString tasksFootnote() const;
    bool showsCalendarRow() const;
    QVariantList calendarOptions() const;
    QString calendarKey() const;

    Q_INVOKABLE void setWorkStart(int minute);
    Q_INVOKABLE void setWorkEnd(int minute);
    Q_INVOKABLE void toggleDay(int day);
    Q_INVOKABLE void setDefaultTaskDuration(int minutes);
    Q_INVOKABLE void setBlockCalendarForTasks(bool on);
    Q_INVOKABLE void setTaskBlockCalendarKey(const QString& key);
    // "both", "accept" or "block"; anything else is ignored.
    Q_INVOKABLE void setAcceptOptions(const QString& options);
    Q_INVOKABLE QString calendarTitle(const QString& key) const;
    // A time of day as the "Hours" pop-ups name it, for a synced one none of them holds.
    Q_INVOKABLE QString minuteTitle(int minute) const { return tasksEventsRules::minuteLabel(minute); }

signals:
    void storeChanged();
    void changed();

private:
    QList<GCalendar> writable() const;
    void write(const AppSettings& settings);

    QPointer<AppStore> m_store;
};
