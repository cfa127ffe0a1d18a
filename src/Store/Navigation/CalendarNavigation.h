#pragma once

// The store's part for calendar navigation (`Store.navigation`): the selected
// day, the first day of the week grid, how far each grid is scrolled sideways,
// the calendar mode, and the counters and directions the views use for their
// slide and zoom transitions; and the operations that move them (step, jump,
// today, mode, open a day, sideways scrolling, text zoom). The day and week
// grids and the month view lay out the strips it computes.
//
// Days are the user's calendar's days (time zone, first weekday, weekend days
// of the locale): moving by a day or a month moves the calendar date, never a
// fixed number of seconds. The store changes the state; the views animate it.

#include "Models/CalendarMode.h"
#include "Models/DayStripSpec.h"
#include "Store/Ports/DateNavigation.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class Calendar;

class CalendarNavigation : public QObject, public ports::DateNavigation {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QDateTime weekAnchor READ weekAnchor NOTIFY weekAnchorChanged)
    Q_PROPERTY(double weekScroll READ weekScroll NOTIFY weekScrollChanged)
    Q_PROPERTY(double dayScroll READ dayScroll NOTIFY dayScrollChanged)
    Q_PROPERTY(double monthScroll READ monthScroll NOTIFY monthScrollChanged)
    Q_PROPERTY(CalendarModes::Mode calendarMode READ qmlCalendarMode NOTIFY calendarModeChanged)
    Q_PROPERTY(QDateTime modeChangedAt READ modeChangedAt NOTIFY modeChangedAtChanged)
    Q_PROPERTY(int navDirection READ navDirection NOTIFY navDirectionChanged)
    Q_PROPERTY(int navGeneration READ navGeneration NOTIFY navGenerationChanged)
    Q_PROPERTY(int eventTextZoomPulse READ eventTextZoomPulse NOTIFY eventTextZoomPulseChanged)
    Q_PROPERTY(DayStripSpec gridStrip READ gridStrip NOTIFY stripsChanged)
    Q_PROPERTY(DayStripSpec monthStrip READ monthStrip NOTIFY stripsChanged)

public:
    // Where a user left the calendar: its mode, day and week. Kept for her
    // while someone else uses the computer.
    struct Place {
        CalendarMode mode = CalendarMode::week;
        QDateTime selectedDate;
        QDateTime weekAnchor;
        bool operator==(const Place&) const = default;
    };

    // Made by the store it belongs to: today selected, in week mode, on this week.
    explicit CalendarNavigation(AppStore& store);

    Place place() const { return {m_calendarMode, m_selectedDate, m_weekAnchor}; }
    // Puts the calendar back at `place`, not scrolled; with none, where a
    // launch opens it: today, in week mode, on this week.
    void restorePlace(const std::optional<Place>& place);
    // Another user takes the computer: the place of the one `leaving` is kept
    // for her return, and the one `arriving` finds hers, or today's week.
    void switchUser(const QString& leaving, const QString& arriving);

    const QDateTime& selectedDate() const { return m_selectedDate; }
    // Runs the selection's observer on every call: asks the assistant to
    // refresh when today became selected, and moves the week grid to the new
    // day when it does not show it.
    void setSelectedDate(const QDateTime& date);
    const QDateTime& weekAnchor() const { return m_weekAnchor; }
    double weekScroll() const { return m_weekScroll; }
    double dayScroll() const { return m_dayScroll; }
    double monthScroll() const { return m_monthScroll; }
    CalendarMode calendarMode() const { return m_calendarMode; }
    const QDateTime& modeChangedAt() const { return m_modeChangedAt; }
    int navDirection() const { return m_navDirection; }
    int navGeneration() const { return m_navGeneration; }
    int eventTextZoomPulse() const { return m_eventTextZoomPulse; }

    // `before` + `count` consecutive grid days, `before` of them ahead of the
    // day of `from`; weekend days are skipped (and not counted) while hidden.
    QList<QDateTime> gridDays(const QDateTime& from, int before, int count) const;
    // The day or week time grid's columns.
    DayStripSpec gridStrip() const;
    // The month view's pages: the selected month with one on either side.
    DayStripSpec monthStrip() const;

    // Scrolls the current mode's grid sideways; positive towards later days.
    Q_INVOKABLE void scrollCalendar(double columns);
    // n days, weeks or months forward (backward when negative).
    Q_INVOKABLE void step(int n);
    Q_INVOKABLE void goToToday();
    void setMode(CalendarMode mode);
    Q_INVOKABLE void setMode(CalendarModes::Mode mode);
    // Shows that one day in day mode.
    Q_INVOKABLE void open(const QDateTime& day);
    // +1 larger, −1 smaller, 0 back to normal size.
    Q_INVOKABLE void zoomEventText(int steps);
    // The machine's zone changed from `from`'s to `to`'s: the selected day and
    // the week shown stay the same days, now at `to`'s midnights.
    void followZone(const Calendar& from, const Calendar& to);

    // ports::DateNavigation
    Q_INVOKABLE void jump(const QDateTime& date) override;
    void bringIntoView(const QDateTime& time) override;
    QDateTime selectedDay() const override { return m_selectedDate; }
    void selectDay(const QDateTime& date) override { setSelectedDate(date); }
    void leaveMonthMode() override;

signals:
    void selectedDateChanged();
    void weekAnchorChanged();
    void weekScrollChanged();
    void dayScrollChanged();
    void monthScrollChanged();
    void calendarModeChanged();
    void modeChangedAtChanged();
    void navDirectionChanged();
    void navGenerationChanged();
    void eventTextZoomPulseChanged();
    // The day or month strip may have changed.
    void stripsChanged();

private:
    bool hidesWeekends() const;
    Place launchPlace() const;
    // The next (n = +1) or previous (n = −1) day, past hidden weekend days.
    QDateTime gridStep(const Calendar& calendar, const QDateTime& day, int n) const;
    // The week grid's days from its anchor.
    QList<QDateTime> weekGridDays() const;
    void scrollWeek(double columns);

    void setWeekAnchor(const QDateTime& anchor);
    void setWeekScroll(double scroll);
    void setDayScroll(double scroll);
    void setMonthScroll(double scroll);
    void setNavDirection(int direction);
    void advanceNavGeneration();
    CalendarModes::Mode qmlCalendarMode() const { return CalendarModes::Mode(m_calendarMode); }

    AppStore& m_store;
    QDateTime m_selectedDate;
    QDateTime m_weekAnchor;
    double m_weekScroll = 0;
    double m_dayScroll = 0;
    double m_monthScroll = 0;
    CalendarMode m_calendarMode = CalendarMode::week;
    QDateTime m_modeChangedAt;
    int m_navDirection = 1;
    int m_navGeneration = 0;
    int m_eventTextZoomPulse = 0;
    QHash<QString, Place> m_places;  // by user id
};
