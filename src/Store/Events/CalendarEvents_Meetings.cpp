// Around the user's meetings of today: a note to the guests when running late,
// follow-ups of meetings that just ended, and a task that fits a free gap.

#include "Store/Events/CalendarEvents.h"

#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Store/Ports/AssistantTurns.h"
#include "Store/Ports/TaskLists.h"
#include "Store/Ports/TaskSelection.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Spaces and tabs only: a line break inside an address is left for the "@" test to judge.
QString trimmedBlanks(const QString& text) {
    // The text kept is the half-open range from first to last. Two spaces, "a b" and a tab give
    // first 2 and last 5, so three characters remain. With blanks only, the two meet and the
    // result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text.at(first))) ++first;
    while (last > first && blank(text.at(last - 1))) --last;
    return text.mid(first, last - first);
}

}  // namespace

// ---- running late ----------------------------------------------------------------------------------

QStringList CalendarEvents::runningLateRecipients(const CalendarEvent& event) const {
    // One address per guest in the guests' order, compared without case but kept as first written.
    // An empty list means there is nobody to tell, which canRunLate and runningLateURL both rely
    // on.
    QStringList out;
    QSet<QString> seen;
    for (const Attendee& guest : event.otherGuests()) {
        const QString address = trimmedBlanks(guest.email);
        if (!address.contains(u'@')) continue;
        const QString lower = address.toLower();
        if (seen.contains(lower)) continue;
        seen.insert(lower);
        out << address;
    }
    return out;
}

bool CalendarEvents::canRunLate(const CalendarEvent& event, const std::optional<QDateTime>& at) {
    const QDateTime t = at.value_or(m_store.now());
    // Positive before the start and negative after it: -60 means the meeting began a minute ago.
    const qint64 untilStart = t.secsTo(event.start);
    // The early limit is included and the late one is not. A short meeting drops out at its end
    // even if the late limit is not reached, and the guests are gone through only when the times
    // fit.
    return untilStart <= kRunningLateBeforeSeconds && untilStart > -kRunningLateAfterSeconds && event.end > t &&
           !runningLateRecipients(event).isEmpty();
}

bool CalendarEvents::canRunLate(const CalendarEvent& event, const QVariant& at) {
    std::optional<QDateTime> moment;
    // An invalid or null value from the caller means now.
    if (at.isValid() && !at.isNull()) moment = at.toDateTime();
    return canRunLate(event, moment);
}

std::optional<QUrl> CalendarEvents::runningLateURL(const CalendarEvent& event) const {
    const QStringList recipients = runningLateRecipients(event);
    if (recipients.isEmpty()) return std::nullopt;
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(recipients.join(u','));
    QUrlQuery query;
    // Encoded in full, so "&", "+" and "=" in a title stay text.
    const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    // A title of Q&A is added as Q%26A; a bare "&" would end the subject and begin another query
    // item.
    query.addQueryItem(u"subject"_s, encoded(u"Running a few minutes late \u2014 "_s + event.title));
    query.addQueryItem(u"body"_s, encoded(u"Running about 5 minutes late, be right there."_s));
    url.setQuery(query);
    if (!url.isValid()) return std::nullopt;
    return url;
}

// Does nothing when no guest has a usable address, as there is no URL then.
void CalendarEvents::openRunningLate(const CalendarEvent& event) {
    if (const std::optional<QUrl> url = runningLateURL(event)) m_store.openMailLink(*url);
}

// ---- follow-ups --------------------------------------------------------------------------------------

QString CalendarEvents::followUpKey(const CalendarEvent& event) const {
    // The day is part of the key, so a dismissal holds while the event moves within its day, but
    // the same event moved to another day can be offered again.
    const QDateTime day = Calendar::current().startOfDay(event.start);
    return event.id + u'|' + QString::number(day.toSecsSinceEpoch());
}

QList<CalendarEvent> CalendarEvents::followUpMeetings() {
    const QDateTime now = m_store.now();
    ports::TaskSelection* selection = m_store.ports().taskSelection;
    const QSet<QString> dismissed = selection ? selection->dismissedFollowUps() : QSet<QString>();
    QList<CalendarEvent> out;
    for (const CalendarEvent& e : todaysAgenda()) {
        // Keeps meetings that ended from 0 seconds up to, but not including, the window's length
        // ago. One that ends at exactly this moment is already offered.
        if (e.end > now || e.end.secsTo(now) >= kFollowUpWindowSeconds) continue;
        if (e.otherGuests().isEmpty()) continue;
        if (e.myResponse == u"declined"_s || e.status == u"cancelled"_s) continue;
        if (dismissed.contains(followUpKey(e))) continue;
        out.append(e);
    }
    // The meeting that ended last comes first; those with equal ends keep the agenda's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.end > b.end; });
    return out;
}

void CalendarEvents::dismissFollowUp(const CalendarEvent& event) {
    ports::TaskSelection* selection = m_store.ports().taskSelection;
    if (!selection) return;
    // The whole set is read, extended and written back, so earlier dismissals stay. Dismissing the
    // same meeting twice changes nothing.
    QSet<QString> keys = selection->dismissedFollowUps();
    keys.insert(followUpKey(event));
    selection->setDismissedFollowUps(keys);
}

void CalendarEvents::sendFollowUp(const CalendarEvent& event) {
    ports::AssistantTurns* assistant = m_store.ports().assistantTurns;
    // The offer stays so the user can try again.
    if (!assistant || !assistant->isAvailable() || assistant->isSending()) return;
    const QString message = u"Help me follow up on "_s + displayTitle(event) + u" (ended "_s +
                            Fmt::time().string(event.end) +
                            u"): draft a recap for the attendees and list any tasks for me."_s;
    assistant->send(message, event.id, false);
    // Only reached once the message has been handed over, so the early return above leaves the
    // meeting on offer.
    dismissFollowUp(event);
}

// ---- a task that fits ----------------------------------------------------------------------------------

std::optional<TaskItem> CalendarEvents::taskThatFits(int minutes) {
    ports::TaskLists* lists = m_store.ports().taskLists;
    if (!lists) return std::nullopt;
    const Calendar calendar = Calendar::current();
    const QDateTime now = m_store.now();
    const QDateTime today = calendar.startOfDay(now);

    // A lower tier is more urgent: 0 for overdue, 1 for planned or due today, 2 for not planned at
    // all. The overdue test comes first, so an overdue task planned for today is still 0.
    const auto tier = [&](const TaskItem& t) -> std::optional<int> {
        if (t.isOverdue(now, calendar.timeZone())) return 0;
        const std::optional<QDateTime> deadline = t.deadline();
        if ((t.scheduledStart && calendar.startOfDay(*t.scheduledStart) == today) || (deadline && *deadline == today))
            return 1;
        // No tier is given to a task planned for another day that is neither overdue nor due
        // today, and the loop passes over it.
        if (!t.scheduledStart) return 2;
        return std::nullopt;
    };

    std::optional<TaskItem> best;
    int bestTier = 0;
    qint64 bestLeftover = 0;
    for (const TaskItem& t : lists->tasks(SidebarItem::inbox)) {
        // A task exactly as long as the gap still fits.
        if (t.isCompleted || t.deletedAt || t.durationMinutes > minutes) continue;
        // A task planned for later than now keeps its own time and is not pulled forward, even if
        // it is due today.
        if (t.scheduledStart && *t.scheduledStart > now) continue;
        const std::optional<int> rank = tier(t);
        if (!rank) continue;
        const qint64 leftover = minutes - t.durationMinutes;
        // Urgency goes before fit. In a 30-minute gap, a 25-minute task of tier 1 beats a
        // 30-minute one of tier 2, but loses to a 28-minute one of tier 1, which leaves 2 minutes
        // instead of 5. On a full tie the task listed earlier stays.
        if (!best || *rank < bestTier || (*rank == bestTier && leftover < bestLeftover)) {
            best = t;
            bestTier = *rank;
            bestLeftover = leftover;
        }
    }
    return best;
}

// ---- for QML --------------------------------------------------------------------------------------------

QVariantList CalendarEvents::followUps() { return qmlvalue::list(followUpMeetings()); }

QVariant CalendarEvents::taskThatFitsIn(int minutes) { return qmlvalue::optional(taskThatFits(minutes)); }
