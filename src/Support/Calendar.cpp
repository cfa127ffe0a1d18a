#include "Support/Calendar.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include <langinfo.h>
#include <locale.h>

namespace {

constexpr qint64 kDayMs = 86'400'000;

QDateTime utc(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }

qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

qint64 offsetMs(const QTimeZone& zone, qint64 atMs) { return qint64(zone.offsetFromUtc(utc(atMs))) * 1000; }

}  // namespace

Calendar::Calendar(QTimeZone timeZone, Qt::DayOfWeek firstWeekday, const QList<Qt::DayOfWeek>& weekdays)
    : m_zone(timeZone.isValid() ? std::move(timeZone) : QTimeZone::utc()), m_firstWeekday(firstWeekday) {
    for (const Qt::DayOfWeek d : weekdays) m_weekdays |= quint8(1u << int(d));
    if (!m_weekdays)
        for (int d = Qt::Monday; d <= Qt::Friday; ++d) m_weekdays |= quint8(1u << d);
}

std::optional<QDate> Calendar::parseDay(QStringView text) {
    const auto parts = text.split(u'-');
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].isEmpty() || parts[1].size() > 2 || parts[2].isEmpty() ||
        parts[2].size() > 2)
        return std::nullopt;
    for (QStringView part : parts)
        for (QChar c : part)
            if (c < u'0' || c > u'9') return std::nullopt;
    const QDate day(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    return day.isValid() ? std::optional(day) : std::nullopt;
}

std::optional<Qt::DayOfWeek> Calendar::firstWeekday(int week1stDay, int firstWeekday) {
    const QDate first(week1stDay / 10000, week1stDay / 100 % 100, week1stDay % 100);
    if (!first.isValid() || firstWeekday < 1 || firstWeekday > 7) return std::nullopt;
    return Qt::DayOfWeek((first.dayOfWeek() - 1 + firstWeekday - 1) % 7 + 1);
}

std::optional<Qt::DayOfWeek> Calendar::localeFirstWeekday(const char* localeName) {
#if defined(__GLIBC__)
    locale_t time = newlocale(LC_TIME_MASK, localeName, locale_t(nullptr));
    if (!time) return std::nullopt;
    // week-1stday is a number handed back in the pointer's place.
    union {
        unsigned int word;
        const char* string;
    } week1st{};
    week1st.string = nl_langinfo_l(_NL_TIME_WEEK_1STDAY, time);
    const char* first = nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, time);
    const auto day = firstWeekday(int(week1st.word), first ? int(first[0]) : 0);
    freelocale(time);
    return day;
#else
    Q_UNUSED(localeName);
    return std::nullopt;
#endif
}

namespace {

// The environment's LC_TIME first weekday, read again only when the variables
// that choose the locale change.
std::optional<Qt::DayOfWeek> desktopFirstWeekday() {
    QByteArray names;
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        names += qgetenv(variable);
        names += '\0';
    }
    struct Read {
        QByteArray names;
        std::optional<Qt::DayOfWeek> day;
    };
    thread_local std::optional<Read> last;
    if (!last || last->names != names) last.emplace(Read{names, Calendar::localeFirstWeekday("")});
    return last->day;
}

std::atomic<int> zoneChanges{0};

// The system zone's id. Finding it stats the zone files, and a frame or a
// keystroke asks for it many times, so it is read again only when TZ changes,
// the system says its zone changed, or a second has passed.
QByteArray systemZoneId() {
    struct Read {
        QByteArray tz;
        int changes;
        std::chrono::steady_clock::time_point at;
        QByteArray id;
    };
    thread_local std::optional<Read> last;
    const QByteArray tz = qgetenv("TZ");
    const int changes = zoneChanges.load(std::memory_order_acquire);
    const auto now = std::chrono::steady_clock::now();
    if (!last || last->tz != tz || last->changes != changes || now - last->at >= std::chrono::seconds(1))
        last.emplace(Read{tz, changes, now, QTimeZone::systemTimeZoneId()});
    return last->id;
}

}  // namespace

void Calendar::systemZoneChanged() { zoneChanges.fetch_add(1, std::memory_order_release); }

Calendar Calendar::current() {
    // The zone's id and the locale are looked at on every call; the calendar
    // made for them is kept, as making a zone from its id reads its rules again.
    const QByteArray zoneId = systemZoneId();
    const QLocale locale;
    // Qt's data for the locale's name need not agree with the desktop's regional
    // settings (C.UTF-8 starts weeks on Monday in Qt, on Sunday in LC_TIME).
    Qt::DayOfWeek first = locale.firstDayOfWeek();
    if (locale == QLocale::system())
        if (const auto desktop = desktopFirstWeekday()) first = *desktop;
    struct Made {
        QByteArray zoneId;
        QLocale locale;
        Qt::DayOfWeek first;
        Calendar calendar;
    };
    thread_local std::optional<Made> last;
    if (last && last->zoneId == zoneId && last->locale == locale && last->first == first) return last->calendar;
    Calendar made(QTimeZone(zoneId), first, locale.weekdays());
    last.emplace(Made{zoneId, locale, first, made});
    return made;
}

QDateTime Calendar::wall(const QDateTime& t) const {
    const qint64 ms = t.toMSecsSinceEpoch();
    return utc(ms + offsetMs(m_zone, ms));
}

QDate Calendar::day(const QDateTime& t) const { return t.isValid() ? wall(t).date() : QDate(); }

QTime Calendar::wallTime(const QDateTime& t) const { return t.isValid() ? wall(t).time() : QTime(); }

bool Calendar::isSameDay(const QDateTime& a, const QDateTime& b) const {
    return a.isValid() && b.isValid() && day(a) == day(b);
}

bool Calendar::isWeekend(QDate d) const { return d.isValid() && !(m_weekdays & (1u << d.dayOfWeek())); }

QDateTime Calendar::date(QDate day, QTime wallTime) const {
    if (!day.isValid() || !wallTime.isValid()) return {};
    // The wall clock read as if it were UTC; subtracting the right offset gives the instant.
    const qint64 naive = QDateTime(day, wallTime, Qt::UTC).toMSecsSinceEpoch();
    const qint64 before = offsetMs(m_zone, naive - kDayMs);
    const qint64 after = offsetMs(m_zone, naive + kDayMs);
    const qint64 early = naive - std::max(before, after);
    const qint64 late = naive - std::min(before, after);
    // Of the candidates whose offset agrees with itself, the earlier one wins (first occurrence).
    for (const qint64 candidate : {early, late}) {
        if (naive - offsetMs(m_zone, candidate) == candidate) return utc(candidate);
    }
    // A gap: the wall time is skipped. The next existing time is the transition
    // itself, somewhere in (early, late]; find it to the whole second.
    qint64 lo = floorDiv(early, 1000);
    qint64 hi = floorDiv(late, 1000) + 1;
    const qint64 loOffset = offsetMs(m_zone, lo * 1000);
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (offsetMs(m_zone, mid * 1000) == loOffset) lo = mid;
        else hi = mid;
    }
    return utc(hi * 1000);
}

QDateTime Calendar::startOfDay(QDate d) const { return date(d, QTime(0, 0)); }

QDateTime Calendar::startOfDay(const QDateTime& t) const { return startOfDay(day(t)); }

QDateTime Calendar::addingDays(int n, const QDateTime& t) const {
    if (!t.isValid()) return {};
    const QDateTime w = wall(t);
    return date(w.date().addDays(n), w.time());
}

QDateTime Calendar::startOfWeek(const QDateTime& t) const {
    const QDate d = day(t);
    if (!d.isValid()) return startOfDay(t);
    const int back = (d.dayOfWeek() - int(m_firstWeekday) + 7) % 7;
    const QDateTime start = startOfDay(d.addDays(-back));
    return start.isValid() ? start : startOfDay(t);
}

QDateTime Calendar::startOfMonth(const QDateTime& t) const {
    const QDate d = day(t);
    if (!d.isValid()) return startOfDay(t);
    const QDateTime start = startOfDay(QDate(d.year(), d.month(), 1));
    return start.isValid() ? start : startOfDay(t);
}

QDateTime Calendar::endOfDay(const QDateTime& t) const {
    const QDate d = day(t);
    const QDateTime end = d.isValid() ? startOfDay(d.addDays(1)) : QDateTime();
    return end.isValid() ? end : t;
}

QDateTime Calendar::dateAtMinute(int minute, const QDateTime& dayDate) const {
    const QDate d = day(dayDate);
    if (minute >= 1440) return startOfDay(d.addDays(1));
    const int k = std::max(minute, 0);
    return date(d, QTime(k / 60, k % 60));
}

QDateTime Calendar::dateAtMinuteNear(int minute, const QDateTime& t) const {
    if (!t.isValid()) return dateAtMinute(minute, t);
    const QTime w = wallTime(t);
    const qint64 shift = qint64(minute - (w.hour() * 60 + w.minute())) * 60'000 - (w.second() * 1000 + w.msec());
    const QDateTime near = t.addMSecs(shift);
    if (minute >= 0 && minute < 1440 && day(near) == day(t) && minutesSinceMidnight(near) == minute)
        return near.toUTC();
    return dateAtMinute(minute, t);
}

int Calendar::minutesSinceMidnight(const QDateTime& t) const {
    if (!t.isValid()) return 0;
    const QTime w = wallTime(t);
    return w.hour() * 60 + w.minute();
}

double Calendar::wallMinutes(const QDateTime& t, const QDateTime& dayDate) const {
    const QDateTime s = startOfDay(dayDate);
    if (!t.isValid() || !s.isValid() || t <= s) return 0.0;
    if (!isSameDay(t, s)) return 1440.0;
    const QTime w = wallTime(t);
    return w.hour() * 60 + w.minute() + w.second() / 60.0;
}

QList<QDateTime> Calendar::days(const QDateTime& first, int count) const {
    QList<QDateTime> out;
    if (count <= 0) return out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDateTime d = addingDays(i, first);
        if (d.isValid()) out.push_back(d);
    }
    return out;
}

std::optional<QDateTime> Calendar::twin(const QDateTime& t) const {
    if (!t.isValid() || !m_zone.hasTransitions()) return std::nullopt;
    const qint64 ms = t.toMSecsSinceEpoch();
    const qint64 own = offsetMs(m_zone, ms);
    // Offsets on either side, far enough for a change of the clocks to lie
    // between; the same wall time read at the other one is t's twin.
    constexpr qint64 reach = 6 * 3'600'000;
    for (const qint64 probe : {ms - reach, ms + reach}) {
        const qint64 other = offsetMs(m_zone, probe);
        if (other == own) continue;
        const qint64 twin = ms + own - other;
        if (twin != ms && offsetMs(m_zone, twin) == other) return utc(twin);
    }
    return std::nullopt;
}

CalendarDay::CalendarDay(const Calendar& calendar, const QDateTime& day)
    : m_calendar(calendar), m_start(calendar.startOfDay(day)) {
    if (!m_start.isValid()) return;
    m_end = calendar.startOfDay(calendar.day(m_start).addDays(1));
    if (!m_end.isValid()) return;
    m_startMs = m_start.toMSecsSinceEpoch();
    m_endMs = m_end.toMSecsSinceEpoch();
    m_lengthMinutes = double(m_endMs - m_startMs) / 60'000.0;
    const QTimeZone& zone = calendar.timeZone();
    if (calendar.wallTime(m_start) != QTime(0, 0)) return;
    if (!zone.hasTransitions()) {
        m_even = true;
        return;
    }
    // A transition at the start itself counts: midnight was skipped then.
    const QDateTime next = zone.nextTransition(utc(m_startMs - 1)).atUtc;
    m_even = !next.isValid() || next.toMSecsSinceEpoch() >= m_endMs;
}

bool CalendarDay::contains(const QDateTime& t) const {
    if (!t.isValid() || !m_start.isValid()) return false;
    if (!m_end.isValid()) return m_calendar.isSameDay(t, m_start);
    const qint64 ms = t.toMSecsSinceEpoch();
    return ms >= m_startMs && ms < m_endMs;
}

double CalendarDay::wallMinutes(const QDateTime& t) const {
    if (!m_even) return m_calendar.wallMinutes(t, m_start);
    if (!t.isValid()) return 0.0;
    const qint64 ms = t.toMSecsSinceEpoch();
    if (ms <= m_startMs) return 0.0;
    if (ms >= m_endMs) return 1440.0;
    // Seconds are kept and milliseconds dropped, as on the wall clock.
    const qint64 seconds = (ms - m_startMs) / 1000;
    return int(seconds / 60) + int(seconds % 60) / 60.0;
}

double CalendarDay::elapsedMinutes(const QDateTime& t) const {
    if (!t.isValid() || !m_start.isValid()) return 0.0;
    const qint64 startMs = m_start.toMSecsSinceEpoch();
    const qint64 ms = t.toMSecsSinceEpoch();
    if (ms <= startMs) return 0.0;
    if (m_end.isValid() && ms >= m_endMs) return m_lengthMinutes;
    const qint64 seconds = (ms - startMs) / 1000;
    const double minutes = double(seconds / 60) + double(seconds % 60) / 60.0;
    return std::min(minutes, m_lengthMinutes);
}

QDateTime CalendarDay::afterMinutes(double minutes) const {
    if (!m_start.isValid()) return {};
    if (!(minutes > 0)) return m_start;
    if (minutes >= m_lengthMinutes) return m_end.isValid() ? m_end : m_start.addSecs(qint64(m_lengthMinutes) * 60);
    return m_start.addMSecs(qint64(std::llround(minutes * 60'000.0)));
}

QDateTime snapped(const QDateTime& t, int toMinutes) {
    const Calendar cal = Calendar::current();
    const int step = std::max(toMinutes, 1);
    const double q = std::round(double(cal.minutesSinceMidnight(t)) / step);
    // Built from the minute of the day, not by adding seconds to midnight, so a
    // daylight-saving day keeps the wall time.
    const QDateTime wall = cal.dateAtMinute(int(q) * step, t);
    // A wall time that comes twice is read as its first pass: for a t in the
    // second pass (or just before it) that lies an hour away. There the
    // multiple is counted in the minutes that have passed since midnight.
    const qint64 near = qint64(step) * 30 + 59;
    if (!t.isValid() || !wall.isValid() || std::abs(t.secsTo(wall)) <= near) return wall;
    const QDateTime midnight = cal.startOfDay(t);
    const qint64 elapsed = midnight.secsTo(t) / 60;
    return midnight.addSecs(qint64(std::llround(double(elapsed) / step)) * step * 60);
}
