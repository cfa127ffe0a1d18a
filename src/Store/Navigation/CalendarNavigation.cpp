/*
 * Holds the calendar's mode, selected day, first day of the week grid and a sideways offset per
 * mode, and moves them on steps, jumps, scrolls and user switches. Steps, jumps and scrolls select
 * days through setSelectedDate, which pulls the week anchor along when the grid does not show the
 * new day. Methods that want a particular anchor therefore set it first. The strips are computed
 * from these fields on request, and stripsChanged tells when to ask again.
 */
#include "Store/Navigation/CalendarNavigation.h"

#include "Store/AppStore.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Support/Calendar.h"
#include "Support/NotifyingField.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Today becoming the selected day asks the assistant for a fresh look this much later.
constexpr std::chrono::milliseconds kTodayAssistantDelay{350};
// A week has at most seven weekend days to step over.
constexpr int kDaysInWeek = 7;
// A sideways scroll this far (in columns) is not a scroll the views can make.
constexpr double kScrollLimit = 100000;

// Counts calendar dates, not hours, so a day of 23 or 25 hours at a clock change still leads to
// the start of the next date.
QDateTime dayAfter(const Calendar& calendar, const QDateTime& t, int n) {
    return calendar.startOfDay(calendar.day(t).addDays(n));
}

QDateTime monthsAfter(const Calendar& calendar, const QDateTime& monthStart, int n) {
    const QDate day = calendar.day(monthStart);
    return calendar.startOfDay(QDate(day.year(), day.month(), 1).addMonths(n));
}

}  // namespace

CalendarNavigation::CalendarNavigation(AppStore& store) : QObject(&store), m_store(store) {
    const Place opening = launchPlace();
    m_selectedDate = opening.selectedDate;
    m_weekAnchor = opening.weekAnchor;
    m_modeChangedAt = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);

    for (auto signal : {&CalendarNavigation::selectedDateChanged, &CalendarNavigation::weekAnchorChanged,
                        &CalendarNavigation::weekScrollChanged, &CalendarNavigation::dayScrollChanged,
                        &CalendarNavigation::monthScrollChanged, &CalendarNavigation::calendarModeChanged})
        connect(this, signal, this, &CalendarNavigation::stripsChanged);
    // Hiding weekends changes the strips.
    connect(&store, &AppStore::settingsChanged, this, &CalendarNavigation::stripsChanged);
}

bool CalendarNavigation::hidesWeekends() const { return m_store.settings().hideWeekends; }

CalendarNavigation::Place CalendarNavigation::launchPlace() const {
    const Calendar calendar = Calendar::current();
    const QDateTime now = m_store.clock().now();
    return {CalendarMode::week, calendar.startOfDay(now), calendar.startOfWeek(now)};
}

void CalendarNavigation::restorePlace(const std::optional<Place>& place) {
    const Place target = place.value_or(launchPlace());
    setDayScroll(0);
    setMonthScroll(0);
    setWeekScroll(0);
    setMode(target.mode);
    // The anchor goes in before the selected day: setSelectedDate then finds the day in the grid
    // and leaves the anchor alone, where the reverse order could first shift the grid to another
    // week.
    setWeekAnchor(target.weekAnchor);
    setSelectedDate(target.selectedDate);
    advanceNavGeneration();
}

void CalendarNavigation::switchUser(const QString& leaving, const QString& arriving) {
    // The leaving user's place must be saved before restorePlace overwrites the fields. The
    // arriving user's entry is dropped once the live fields hold it; without an entry, launchPlace
    // applies.
    m_places.insert(leaving, place());
    const auto kept = m_places.constFind(arriving);
    restorePlace(kept == m_places.cend() ? std::nullopt : std::optional(*kept));
    m_places.remove(arriving);
}

// ---- the selected day -------------------------------------------------------------------------

void CalendarNavigation::setSelectedDate(const QDateTime& date) {
    // The old value is needed below: a new time on the same day signals the change but moves no
    // week.
    const QDateTime previous = std::exchange(m_selectedDate, date);
    if (!(previous == m_selectedDate)) emit selectedDateChanged();

    const Calendar calendar = Calendar::current();
    const QDateTime clock = m_store.clock().now();
    if (calendar.isSameDay(date, clock) && !calendar.isSameDay(previous, clock))
        if (ports::AssistantRefresh* assistant = m_store.ports().assistantRefresh)
            assistant->refreshSoon(kTodayAssistantDelay);
    if (calendar.isSameDay(date, previous)) return;

    // The week grid keeps its place while it shows the new day.
    const QList<QDateTime> shown = weekGridDays();
    const bool inView =
        std::any_of(shown.cbegin(), shown.cend(), [&](const QDateTime& d) { return calendar.isSameDay(d, date); });
    if (inView) return;
    setWeekAnchor(calendar.startOfWeek(date));
    setWeekScroll(0);
}

// Carries dates, not instants, into the new zone: midnight on 10 March stays midnight on 10 March.
// `from` must be the calendar the stored times were made with, or the date read can be a day off.
// The selection bypasses setSelectedDate, so no assistant refresh is asked for.
void CalendarNavigation::followZone(const Calendar& from, const Calendar& to) {
    const auto same = [&](const QDateTime& t) {
        const QDateTime moved = to.startOfDay(from.day(t));
        return moved.isValid() ? moved : t;
    };
    const QDateTime selected = same(m_selectedDate);
    if (!(selected == m_selectedDate)) {
        m_selectedDate = selected;
        emit selectedDateChanged();
    }
    setWeekAnchor(same(m_weekAnchor));
}

// ---- grid days and strips ----------------------------------------------------------------------

QDateTime CalendarNavigation::gridStep(const Calendar& calendar, const QDateTime& day, int n) const {
    QDateTime d = dayAfter(calendar, day, n);
    // Weekend days are passed in the direction of n, which is 1 or -1 here: Friday plus one tries
    // Saturday and Sunday, then returns Monday. The count bounds the search.
    if (hidesWeekends())
        for (int i = 0; i < kDaysInWeek && calendar.isWeekend(d); ++i) d = dayAfter(calendar, d, n);
    return d;
}

// Returns `before` grid days ahead of the start, then `count` days from it on. With weekends
// hidden, a weekend start first slides forward, so a Sunday anchor shows Monday first.
QList<QDateTime> CalendarNavigation::gridDays(const QDateTime& from, int before, int count) const {
    const Calendar calendar = Calendar::current();
    before = std::max(before, 0);
    QDateTime d = calendar.startOfDay(from);
    if (hidesWeekends())
        for (int i = 0; i < kDaysInWeek && calendar.isWeekend(d); ++i) d = dayAfter(calendar, d, 1);
    for (int i = 0; i < before; ++i) d = gridStep(calendar, d, -1);
    QList<QDateTime> days;
    const int total = before + count;
    days.reserve(std::max(total, 0));
    for (int i = 0; i < total; ++i) {
        days.append(d);
        d = gridStep(calendar, d, 1);
    }
    return days;
}

QList<QDateTime> CalendarNavigation::weekGridDays() const { return gridDays(m_weekAnchor, 0, hidesWeekends() ? 5 : 7); }

DayStripSpec CalendarNavigation::gridStrip() const {
    const bool hidden = hidesWeekends();
    DayStripSpec strip;
    // One day before the anchor, the visible days and four more: 1 + 7 + 4 = 12, or 1 + 5 + 4 = 10
    // with weekends hidden. The extra days cover the edges during a scroll.
    strip.days = gridDays(m_weekAnchor, 1, hidden ? 9 : 11);
    if (m_calendarMode == CalendarMode::week) {
        strip.lead = 1;
        strip.visible = hidden ? 5 : 7;
        strip.offset = m_weekScroll;
        return strip;
    }
    const Calendar calendar = Calendar::current();
    strip.visible = 1;
    strip.offset = m_dayScroll;
    for (qsizetype i = 0; i < strip.days.size(); ++i) {
        if (calendar.isSameDay(strip.days.at(i), m_selectedDate)) {
            strip.lead = int(i);
            return strip;
        }
    }
    // The selection lies away from the week: the days around it, weekends included.
    const QDateTime s = calendar.startOfDay(m_selectedDate);
    // This also serves a weekend day selected while weekends are hidden, which the grid days leave
    // out.
    strip.days = {dayAfter(calendar, s, -1), s, dayAfter(calendar, s, 1), dayAfter(calendar, s, 2)};
    strip.lead = 1;
    return strip;
}

DayStripSpec CalendarNavigation::monthStrip() const {
    const Calendar calendar = Calendar::current();
    const QDateTime month = calendar.startOfMonth(m_selectedDate);
    DayStripSpec strip;
    strip.days = {monthsAfter(calendar, month, -1), month, monthsAfter(calendar, month, 1)};
    strip.lead = 1;
    strip.visible = 1;
    strip.offset = m_monthScroll;
    return strip;
}

// ---- sideways scrolling ----------------------------------------------------------------------------

void CalendarNavigation::scrollCalendar(double columns) {
    // The loops below take one turn per whole column, so the limit bounds their work; an infinite
    // value would never end them.
    if (!std::isfinite(columns) || columns == 0 || std::fabs(columns) > kScrollLimit) return;
    const Calendar calendar = Calendar::current();
    switch (m_calendarMode) {
    case CalendarMode::day: {
        double s = columns + m_dayScroll;
        QDateTime d = m_selectedDate;
        // Afterwards s lies from 0 up to 1. An offset of 0.25 scrolled by -0.5 gives -0.25, so the
        // day goes one back and s becomes 0.75.
        for (; s >= 1; s -= 1) d = gridStep(calendar, d, 1);
        for (; s < 0; s += 1) d = gridStep(calendar, d, -1);
        if (d != m_selectedDate) {
            setNavDirection(d > m_selectedDate ? 1 : -1);
            setSelectedDate(d);
        }
        setDayScroll(s);
        return;
    }
    case CalendarMode::month: {
        double s = columns + m_monthScroll;
        int n = 0;
        for (; s >= 1; s -= 1) ++n;
        for (; s < 0; s += 1) --n;
        if (n != 0) {
            setNavDirection(n < 1 ? -1 : 1);
            setSelectedDate(monthsAfter(calendar, calendar.startOfMonth(m_selectedDate), n));
        }
        setMonthScroll(s);
        return;
    }
    case CalendarMode::week: scrollWeek(columns); return;
    }
}

void CalendarNavigation::scrollWeek(double columns) {
    if (m_calendarMode != CalendarMode::week || !std::isfinite(columns) || columns == 0) return;
    const Calendar calendar = Calendar::current();
    double s = columns + m_weekScroll;
    QDateTime a = calendar.startOfDay(m_weekAnchor);
    // The anchor first moves to the day gridDays shows in its place; otherwise the first step
    // right from a Sunday anchor would only reach the Monday already in front.
    if (hidesWeekends())
        for (int i = 0; i < kDaysInWeek && calendar.isWeekend(a); ++i) a = dayAfter(calendar, a, 1);
    for (; s >= 1; s -= 1) a = gridStep(calendar, a, 1);
    for (; s < 0; s += 1) a = gridStep(calendar, a, -1);
    if (a != m_weekAnchor) {
        setNavDirection(a > m_weekAnchor ? 1 : -1);
        setWeekAnchor(a);
    }
    setWeekScroll(s);
    // The selection stays in view: the first day shown when it scrolled out.
    const QList<QDateTime> shown = weekGridDays();
    const bool inView = std::any_of(shown.cbegin(), shown.cend(),
                                    [&](const QDateTime& d) { return calendar.isSameDay(d, m_selectedDate); });
    // The anchor has already moved, so this day is in the grid and setSelectedDate keeps anchor
    // and scroll. Scrolling from Monday to Tuesday with Monday selected selects Tuesday.
    if (!inView && !shown.isEmpty()) setSelectedDate(shown.first());
}

// ---- stepping, jumping and modes --------------------------------------------------------------------

void CalendarNavigation::step(int n) {
    const Calendar calendar = Calendar::current();
    setDayScroll(0);
    setMonthScroll(0);
    setNavDirection(n);
    advanceNavGeneration();
    QDateTime target;
    switch (m_calendarMode) {
    case CalendarMode::day: target = calendar.addingDays(n, m_selectedDate); break;
    case CalendarMode::week:
        // Anchor and selection shift by the same whole weeks. Because the anchor goes first,
        // setSelectedDate finds a visible day still in view and does not snap a scrolled grid to
        // its week's start.
        target = calendar.addingDays(7 * n, m_selectedDate);
        // The anchor keeps its weekday.
        setWeekAnchor(calendar.addingDays(7 * n, m_weekAnchor));
        setWeekScroll(0);
        break;
    case CalendarMode::month: {
        const QDate day = calendar.day(m_selectedDate);
        // addMonths cuts the day to the month's length, so 31 January goes to 28 or 29 February;
        // the time of day is carried over.
        target = calendar.date(day.addMonths(n), calendar.wallTime(m_selectedDate));
        break;
    }
    }
    setSelectedDate(target);
}

void CalendarNavigation::jump(const QDateTime& date) {
    setDayScroll(0);
    setMonthScroll(0);
    setNavDirection(date >= m_selectedDate ? 1 : -1);
    advanceNavGeneration();
    setSelectedDate(Calendar::current().startOfDay(date));
}

void CalendarNavigation::goToToday() {
    const Calendar calendar = Calendar::current();
    // The clock's today, not the minute clock's.
    const QDateTime today = calendar.startOfDay(m_store.clock().now());
    setDayScroll(0);
    setMonthScroll(0);
    if (m_calendarMode == CalendarMode::week) {
        const QDateTime anchor = calendar.startOfWeek(today);
        // The grid returns to the start of this week even when today is already selected, for
        // instance after a scroll by two days. If today is not selected, the block below advances
        // the generation again.
        if (!(m_weekAnchor == anchor && m_weekScroll == 0)) {
            setNavDirection(anchor >= m_weekAnchor ? 1 : -1);
            advanceNavGeneration();
            setWeekAnchor(anchor);
            setWeekScroll(0);
        }
    }
    if (!calendar.isSameDay(today, m_selectedDate)) {
        setNavDirection(today >= m_selectedDate ? 1 : -1);
        advanceNavGeneration();
        setSelectedDate(today);
    }
}

void CalendarNavigation::setMode(CalendarMode mode) {
    if (mode == m_calendarMode) return;
    setNavDirection(int(mode) > int(m_calendarMode) ? 1 : -1);
    // Stamped before the mode itself, so whoever reacts to calendarModeChanged reads the new time.
    notifying::assign(*this, m_modeChangedAt, m_store.clock().now(), &CalendarNavigation::modeChangedAtChanged);
    setDayScroll(0);
    setMonthScroll(0);
    notifying::assign(*this, m_calendarMode, mode, &CalendarNavigation::calendarModeChanged);
}

void CalendarNavigation::setMode(CalendarModes::Mode mode) {
    if (const std::optional<CalendarMode> m = calendarModeOf(mode)) setMode(*m);
}

void CalendarNavigation::open(const QDateTime& day) {
    setSelectedDate(Calendar::current().startOfDay(day));
    setMode(CalendarMode::day);
}

void CalendarNavigation::bringIntoView(const QDateTime& time) {
    const Calendar calendar = Calendar::current();
    bool inView = false;
    switch (m_calendarMode) {
    case CalendarMode::day: inView = calendar.isSameDay(time, m_selectedDate); break;
    case CalendarMode::week: {
        const QList<QDateTime> shown = weekGridDays();
        inView =
            std::any_of(shown.cbegin(), shown.cend(), [&](const QDateTime& d) { return calendar.isSameDay(d, time); });
        break;
    }
    case CalendarMode::month: {
        const QDate a = calendar.day(time);
        const QDate b = calendar.day(m_selectedDate);
        inView = a.year() == b.year() && a.month() == b.month();
        break;
    }
    }
    // A time already visible leaves the selection alone, even when it falls on another day of the
    // shown week or month.
    if (inView) return;
    setNavDirection(time >= m_selectedDate ? 1 : -1);
    advanceNavGeneration();
    setSelectedDate(calendar.startOfDay(time));
}

// ---- text zoom ---------------------------------------------------------------------------------------

void CalendarNavigation::zoomEventText(int steps) {
    AppSettings settings = m_store.settings();
    // Zero steps reset to 1.0. Rounding to tenths keeps repeated steps from piling up
    // floating-point error, and the result is held between 0.8 and 1.6: two steps up from 1.5 give
    // 1.7, stored as 1.6.
    double v = steps == 0 ? 1.0 : settings.eventTextScale + 0.1 * steps;
    v = std::round(v / 0.1) * 0.1;
    if (v <= 0.8) v = 0.8;
    if (v > 1.6) v = 1.6;
    if (std::fabs(v - settings.eventTextScale) > 0.001) {
        settings.eventTextScale = v;
        m_store.setSettings(settings);
    }
    // The pulse fires even when the scale did not change, so a zoom at either limit is still
    // announced.
    ++m_eventTextZoomPulse;
    emit eventTextZoomPulseChanged();
}

// ---- fields ------------------------------------------------------------------------------------------

void CalendarNavigation::setWeekAnchor(const QDateTime& anchor) {
    notifying::assign(*this, m_weekAnchor, anchor, &CalendarNavigation::weekAnchorChanged);
}

void CalendarNavigation::setWeekScroll(double scroll) {
    notifying::assign(*this, m_weekScroll, scroll, &CalendarNavigation::weekScrollChanged);
}

void CalendarNavigation::setDayScroll(double scroll) {
    notifying::assign(*this, m_dayScroll, scroll, &CalendarNavigation::dayScrollChanged);
}

void CalendarNavigation::setMonthScroll(double scroll) {
    notifying::assign(*this, m_monthScroll, scroll, &CalendarNavigation::monthScrollChanged);
}

void CalendarNavigation::setNavDirection(int direction) {
    notifying::assign(*this, m_navDirection, direction, &CalendarNavigation::navDirectionChanged);
}

void CalendarNavigation::advanceNavGeneration() {
    // Grows on every call, so two moves in the same direction can be told apart although
    // navDirection stays equal.
    ++m_navGeneration;
    emit navGenerationChanged();
}

void CalendarNavigation::leaveMonthMode() {
    if (m_calendarMode == CalendarMode::month) setMode(CalendarMode::week);
}
