// The meeting the menu-bar item counts down to, as one line of text and as the
// parts its label draws from.

#include "Store/Events/CalendarEvents.h"

#include "Store/AppStore.h"
#include "Support/Fmt.h"
#include "Support/MenuBarShort.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Whole minutes in `ms`, a started minute counting whole.
int ceilMinutes(qint64 ms) { return int(std::ceil(double(ms) / 60000.0)); }

// Below 60 the minutes stand alone, as "45m". From 60 on the hours split off and the rest is
// padded to two digits, so 65 gives "1h 05m" and 120 gives "2h 00m".
QString timeLeft(int minutes) {
    if (minutes < 60) return QString::number(minutes) + u'm';
    return QString::number(minutes / 60) + u"h "_s + QString::asprintf("%02d", minutes % 60) + u'm';
}

// The start counts and the end does not: a meeting ending at 14:00 no longer runs at 14:00, when
// the one after it does.
bool isRunning(const CalendarEvent& event, const QDateTime& now) { return event.start <= now && event.end > now; }

}  // namespace

// Both searches take the first match, so the order of todaysAgenda() decides which meeting wins. A
// running one comes before any that is still ahead.
std::optional<CalendarEvents::MenuBarMeeting> CalendarEvents::menuBarMeeting() {
    if (!m_store.session() || !m_store.settings().menuBarShowsNextMeeting) return std::nullopt;
    const QDateTime now = m_store.now();
    const QList<CalendarEvent> agenda = todaysAgenda();

    const auto running =
        std::find_if(agenda.cbegin(), agenda.cend(), [&](const CalendarEvent& e) { return isRunning(e, now); });
    if (running != agenda.cend()) {
        const auto others = std::count_if(agenda.cbegin(), agenda.cend(), [&](const CalendarEvent& e) {
            return e.id != running->id && isRunning(e, now);
        });
        return MenuBarMeeting{*running, true, int(others)};
    }
    // Nothing runs at this point, so an event that has not ended must start after `now`. Only this
    // first one is held against the horizon; a start exactly on it still counts.
    const auto next = std::find_if(agenda.cbegin(), agenda.cend(), [&](const CalendarEvent& e) { return e.end > now; });
    if (next == agenda.cend() || now.secsTo(next->start) > kNextMeetingHorizonSeconds) return std::nullopt;
    return MenuBarMeeting{*next, false, 0};
}

std::optional<QString> CalendarEvents::menuBarTitle() {
    const std::optional<MenuBarMeeting> meeting = menuBarMeeting();
    if (!meeting) return std::nullopt;
    const QDateTime now = m_store.now();
    // Shortened before the "+1" is added, so the limit cuts only the title and never the count.
    const QString title = menuBarShort(displayTitle(meeting->event), kMenuBarTitleLimit);
    if (!meeting->isNow) return title + u" \u00B7 "_s + Fmt::relative(meeting->event.start, now);
    const QString others = meeting->othersRunning > 0 ? u" +"_s + QString::number(meeting->othersRunning) : QString();
    return title + others + u" \u00B7 "_s + timeLeft(ceilMinutes(now.msecsTo(meeting->event.end))) + u" left"_s;
}

std::optional<MenuBarCountdown> CalendarEvents::menuBarCountdown() {
    const std::optional<MenuBarMeeting> meeting = menuBarMeeting();
    if (!meeting) return std::nullopt;
    const QDateTime now = m_store.now();
    const CalendarEvent& event = meeting->event;
    MenuBarCountdown countdown;
    countdown.title = menuBarShort(displayTitle(event), kMenuBarTitleLimit);
    countdown.isNow = meeting->isNow;
    if (meeting->isNow) {
        if (meeting->othersRunning > 0) countdown.title += u" +"_s + QString::number(meeting->othersRunning);
        // With 11 min 20 s left this is 680000 ms, which gives 12 minutes.
        countdown.minutes = ceilMinutes(now.msecsTo(event.end));
        // A meeting of a minute or less counts as a minute long.
        const qint64 length = std::max<qint64>(event.start.msecsTo(event.end), 60000);
        countdown.progress = std::clamp(double(event.start.msecsTo(now)) / double(length), 0.0, 1.0);
    } else {
        // At 10 minutes before the start, `until` is 600000, so minutes is 10 and progress about
        // 0.67. More than half an hour ahead, the clamp holds progress at 0.
        const qint64 until = now.msecsTo(event.start);
        countdown.minutes = ceilMinutes(until);
        // Rises from 0 half an hour before the start to 1 at the start.
        countdown.progress = std::clamp(1.0 - double(until) / 1800000.0, 0.0, 1.0);
    }
    return countdown;
}
