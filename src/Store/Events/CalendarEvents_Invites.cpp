// Invitations waiting for a reply, announcing each once, reminders of the
// unanswered ones, and the alerts a minute before each of the user's meetings.

#include "Store/Events/CalendarEvents.h"

#include "Models/MeetingProvider.h"
#include "Models/Notice.h"
#include "Services/Server/FeedEvents.h"
#include "Services/Server/ServerFeed.h"
#include "Store/AppStore.h"
#include "Store/Ports/NoticeBoard.h"
#include "Store/Ports/NotificationWithdrawals.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Logging.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kInvitePrefix = u"invite."_s;
const QString kReminderPrefix = u"invite.remind."_s;
const QString kStartPrefix = u"start."_s;
const QString kSeriesPrefix = u"series|"_s;

// The start of the local minute that holds `t`.
QDateTime startOfMinute(const QDateTime& t) {
    const QTime wall = Calendar::current().wallTime(t);
    return wall.isValid() ? t.addMSecs(-(wall.second() * 1000 + wall.msec())) : t;
}

bool awaitsAnswer(const CalendarEvent& event) { return !event.myResponse || *event.myResponse == u"needsAction"_s; }

// An invitation to the user, not yet answered, in a calendar shown: one that
// needs a reply while it is still ahead.
bool isOpenInvite(const CalendarEvent& event, const QSet<QString>& enabled) {
    // Only the user's own invitations: the user must be among the guests. Most
    // events have none, which is seen in the record without reading a text.
    if (std::none_of(event.attendees.cbegin(), event.attendees.cend(), [](const Attendee& a) { return a.isSelf; }))
        return false;
    if (event.status == u"cancelled"_s || !awaitsAnswer(event)) return false;
    return enabled.contains(event.calendarKey());
}

// The notice's "when": the day, and the times of a timed event.
QString whenText(const CalendarEvent& event) {
    const QString day = Fmt::fullDay().string(event.start);
    return event.isAllDay ? day : day + u" · "_s + Fmt::range(event.start, event.end);
}

QString fromText(const CalendarEvent& event) {
    if (!event.organizer || event.organizer->isSelf) return QString();
    return u" From "_s + event.organizer->displayName() + u'.';
}

Notice inviteNotice(const QDateTime& now) {
    Notice notice;
    notice.kind = Notice::Kind::invite;
    notice.date = now;
    return notice;
}

QString linkText(const CalendarEvent& event) {
    switch (meetingProviderForURL(event.meetingURL)) {
    case MeetingProvider::googleMeet: return u" · Meet"_s;
    case MeetingProvider::zoom: return u" · Zoom"_s;
    case MeetingProvider::teams: return u" · Teams"_s;
    case MeetingProvider::webex: return u" · Webex"_s;
    case MeetingProvider::other: return u" · Join"_s;
    case MeetingProvider::none: return QString();
    }
    return QString();
}

QString signatureOf(const ports::NotificationPosts::EventStartAlert& alert) {
    return alert.title + u'\n' + alert.body + u'\n' + alert.fireAt.toString(Qt::ISODateWithMs) + u'\n' +
           (alert.canJoin ? u'j' : u'-') + (alert.canRunLate ? u'l' : u'-');
}

}  // namespace

QString CalendarEvents::seriesMarker(const CalendarEvent& event) {
    const std::optional<QString> series = event.recurringSeriesId();
    if (!series) return QString();
    return kSeriesPrefix + event.accountEmail + u'|' + event.calendarId + u'|' + *series;
}

// ---- which invitations need a reply ------------------------------------------------------------

QList<CalendarEvent> CalendarEvents::computeInvitesNeedingReply() {
    const Calendar calendar = Calendar::current();
    const QDateTime now = m_store.now();
    QDateTime horizon = calendar.addingDays(kInviteHorizonDays, now);
    if (!horizon.isValid()) horizon = now;

    QList<CalendarEvent> kept;
    for (const CalendarEvent& event : inviteCandidates(enabledCalendarKeys()))
        if (event.end > now && event.start < horizon) kept.append(event);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });

    QSet<QString> groups;
    QList<CalendarEvent> out;
    for (const CalendarEvent& event : std::as_const(kept)) {
        QString group;
        if (const std::optional<QString> series = event.recurringSeriesId()) {
            group = event.calendarKey() + u'|' + *series;
        } else {
            const QString organiser = event.organizer ? event.organizer->email : QString();
            group = u"once|"_s + event.title + u'|' + organiser + u'|' +
                    QString::number(calendar.minutesSinceMidnight(event.start));
        }
        if (groups.contains(group)) continue;
        groups.insert(group);
        out.append(event);
    }
    return out;
}

const QList<CalendarEvent>& CalendarEvents::inviteCandidates(const QSet<QString>& enabled) {
    InviteCandidates& c = m_inviteCandidates;
    const quint64 revision = m_store.eventsChange().revision;
    if (c.valid && c.enabled == enabled && c.eventsRevision == revision) return c.events;
    const std::optional<PublishedOrder::Moves>& moves = m_store.eventsChange().moves;
    if (c.valid && c.enabled == enabled && c.eventsRevision + 1 == revision && moves) {
        // Only some events hidden or shown again since: those alone are looked at.
        if (!moves->hidden.isEmpty())
            c.events.removeIf([&](const CalendarEvent& e) { return moves->hidden.contains(e.id); });
        const auto idLess = [](const CalendarEvent& e, const QString& id) { return FeedEvents::keyLess(e.id, id); };
        for (const CalendarEvent& event : moves->shown) {
            if (!isOpenInvite(event, enabled)) continue;
            const auto at = std::lower_bound(c.events.cbegin(), c.events.cend(), event.id, idLess);
            if (at != c.events.cend() && at->id == event.id) continue;
            c.events.insert(at - c.events.cbegin(), event);
        }
        c.eventsRevision = revision;
        return c.events;
    }
    QList<CalendarEvent> events;
    for (const CalendarEvent& event : m_store.events())
        if (isOpenInvite(event, enabled)) events.append(event);
    c = {true, revision, enabled, std::move(events)};
    return c.events;
}

// ---- announcing ------------------------------------------------------------------------------

void CalendarEvents::announceInvites() {
    // Accounts known but their calendars not yet: nothing can be told apart.
    if (m_store.calendars().isEmpty() && !m_store.accounts().isEmpty()) return;

    const QList<CalendarEvent> invites = m_store.refreshInvites();
    QSet<QString> inviteIDs;
    for (const CalendarEvent& e : invites) inviteIDs.insert(e.id);

    // What no longer needs a reply loses its notification and its reminder.
    ports::NotificationWithdrawals* notifications = m_store.ports().notifications;
    const QSet<QString> notified = m_store.invitesNotified();
    for (const QString& entry : notified) {
        if (entry.startsWith(kSeriesPrefix) || inviteIDs.contains(entry)) continue;
        m_alerts.cancel(kReminderPrefix + entry);
        if (notifications) notifications->clearInvite(entry);
    }

    forgetWhatIsOver(inviteIDs);

    QList<CalendarEvent> fresh;
    for (const CalendarEvent& e : invites) {
        const QSet<QString>& known = m_store.invitesNotified();
        if (known.contains(e.id)) continue;
        if (const QString marker = seriesMarker(e); !marker.isEmpty() && known.contains(marker)) continue;
        fresh.append(e);
    }
    // Recorded whatever the settings say: switching announcements on later
    // does not announce what arrived meanwhile.
    for (const CalendarEvent& e : std::as_const(fresh)) {
        QSet<QString> known = m_store.invitesNotified();
        known.insert(e.id);
        if (const QString marker = seriesMarker(e); !marker.isEmpty()) known.insert(marker);
        m_store.setInvitesNotified(known);
    }
    // What was announced did not read at launch: the invitations there are were
    // told of before, most likely. None is told again; the bell still lists them.
    if (m_store.invitesNotifiedLost()) {
        if (m_store.feed().isComplete()) m_store.setInvitesNotifiedLost(false);
        fresh.clear();
    }

    if (m_store.settings().remindUnansweredInvites) timeInviteReminders(invites);
    else m_alerts.cancelWithPrefix(kReminderPrefix);

    if (!fresh.isEmpty() && m_store.settings().notifyInvites) {
        postInviteNotices(fresh);
        async::detach(handOverInvites(QPointer(this), fresh), lcStore, u"Announcing invitations"_s);
    }
}

void CalendarEvents::forgetWhatIsOver(const QSet<QString>& inviteIDs) {
    // Only against the whole feed: while it is being read again (a cache that
    // did not read, a new user's first pull) or the published events are
    // cleared (signed out), an invitation missing from it is not over, and
    // forgetting it would announce it again when it comes back.
    const ServerFeed& feed = m_store.feed();
    if (!m_store.session() || !feed.isComplete()) return;
    const QSet<QString> notified = m_store.invitesNotified();
    const QDateTime now = m_store.now();
    QSet<QString> kept;
    QSet<QString> markers;
    for (const QString& entry : notified) {
        if (inviteIDs.contains(entry)) {
            kept.insert(entry);
        } else if (entry.startsWith(kSeriesPrefix)) {
            markers.insert(entry);
        } else if (const CalendarEvent* e = feed.events().find(entry); e && e->end > now) {
            kept.insert(entry);
        }
    }
    // Series markers are few and the events many: one walk, stopped once all are found.
    const QList<CalendarEvent>& events = feed.events().shownValues();
    for (auto e = events.cbegin(); !markers.isEmpty() && e != events.cend(); ++e) {
        if (e->end <= now) continue;
        if (const QString marker = seriesMarker(*e); !marker.isEmpty() && markers.remove(marker)) kept.insert(marker);
    }
    if (kept.size() != notified.size()) m_store.setInvitesNotified(kept);
}

void CalendarEvents::timeInviteReminders(const QList<CalendarEvent>& invites) {
    const QDateTime now = m_store.clock().now();
    for (const CalendarEvent& e : invites) {
        const QString id = kReminderPrefix + e.id;
        const QDateTime lead = e.start.addSecs(-kInviteReminderLeadSeconds);
        // A reminder an hour ahead only while that hour is still to come.
        if (lead <= now) continue;
        // At the start of that minute; a minute already begun is due at once.
        const QDateTime at = std::max(startOfMinute(lead), now);
        m_alerts.schedule(id, at, id, [this, key = e.id] {
            // The invitation as it stands when the reminder is due.
            for (const CalendarEvent& current : m_store.refreshInvites()) {
                if (current.id != key) continue;
                if (ports::NotificationPosts* notifier = m_store.ports().notifier)
                    fire(u"Reminding of an invitation"_s, notifier->remindInvite(current));
                return;
            }
        });
    }
}

void CalendarEvents::postInviteNotices(const QList<CalendarEvent>& fresh) {
    const QDateTime now = m_store.clock().now();
    QList<Notice> posted;
    if (fresh.size() < 4) {
        for (const CalendarEvent& e : fresh) {
            Notice notice = inviteNotice(now);
            notice.title = u"Invitation: "_s + e.title;
            notice.body = whenText(e) + fromText(e);
            notice.eventID = e.id;
            posted.append(notice);
        }
    } else {
        const CalendarEvent& first = fresh.first();
        Notice notice = inviteNotice(now);
        notice.title = QString::number(fresh.size()) + u" invitations need a reply"_s;
        notice.body = u"Starting with "_s + first.title + u", "_s + Fmt::fullDay().string(first.start) + u'.';
        notice.eventID = first.id;
        posted.append(notice);
    }
    // Each is posted in turn, so the latest stands first; posting keeps the list to its cap.
    if (ports::NoticeBoard* board = m_store.ports().noticeBoard)
        for (const Notice& notice : std::as_const(posted)) board->post(notice);
}

QCoro::Task<> CalendarEvents::handOverInvites(QPointer<CalendarEvents> self, QList<CalendarEvent> fresh) {
    if (!self) co_return;
    ports::NotificationPosts* notifier = self->m_store.ports().notifier;
    if (!notifier) co_return;
    if (fresh.size() >= 4) {
        auto post = notifier->notifyInvites(int(fresh.size()), fresh.first());
        co_await std::move(post);
        co_return;
    }
    // One after another, never side by side.
    for (const CalendarEvent& e : std::as_const(fresh)) {
        auto post = notifier->notifyInvite(e);
        co_await std::move(post);
        if (!self) co_return;
    }
}

void CalendarEvents::fire(const QString& what, QCoro::Task<> post) { async::detach(std::move(post), lcStore, what); }

// ---- meeting-start alerts ------------------------------------------------------------------------

void CalendarEvents::scheduleEventStartAlertsSoon() {
    m_startAlertSync.schedule(kStartAlertDebounce, [self = QPointer(this)](async::CancelToken token) -> QCoro::Task<> {
        if (!self || token.isCancelled()) co_return;
        self->syncEventStarts(self->upcomingStartAlerts());
    });
}

QList<CalendarEvents::EventStartAlert> CalendarEvents::upcomingStartAlerts() {
    if (!m_store.session() || !m_store.settings().notifyEventStarts) return {};
    // The running clock, not the minute clock: an alert must never be late.
    const QDateTime now = m_store.clock().now();
    const QDateTime horizon = now.addSecs(kStartAlertHorizonSeconds);
    QSet<QString> seen;
    QList<EventStartAlert> alerts;
    // Walked in place: the user's timed events are not copied out for this.
    forEachMyTimedEvent([&](const CalendarEvent& e) {
        if (e.myResponse == u"declined"_s) return true;
        // A cancelled meeting has nothing to start.
        if (e.status == u"cancelled"_s) return true;
        if (e.start.addSecs(-kStartAlertLeadSeconds) <= now || e.start >= horizon) return true;
        if (seen.contains(e.id)) return true;
        seen.insert(e.id);
        alerts.append(startAlert(e));
        return alerts.size() < kMaxStartAlerts;
    });
    return alerts;
}

CalendarEvents::EventStartAlert CalendarEvents::startAlert(const CalendarEvent& event) {
    EventStartAlert alert;
    alert.eventID = event.id;
    alert.title = displayTitle(event);
    alert.body = u"Starts in a minute · "_s + Fmt::range(event.start, event.end) + linkText(event);
    alert.fireAt = event.start.addSecs(-kStartAlertLeadSeconds);
    alert.canJoin = event.meetingURL.has_value();
    alert.canRunLate = !runningLateRecipients(event).isEmpty();
    return alert;
}

void CalendarEvents::syncEventStarts(const QList<EventStartAlert>& alerts) {
    QSet<QString> wanted;
    for (const EventStartAlert& alert : alerts) wanted.insert(kStartPrefix + alert.eventID);
    for (const QString& id : m_alerts.pendingWithPrefix(kStartPrefix))
        if (!wanted.contains(id)) m_alerts.cancel(id);
    for (const EventStartAlert& alert : alerts) {
        const QString id = kStartPrefix + alert.eventID;
        const QString signature = signatureOf(alert);
        if (!m_alerts.changed(id, signature)) continue;
        m_alerts.schedule(id, alert.fireAt, signature, [this, alert] {
            if (ports::NotificationPosts* notifier = m_store.ports().notifier)
                fire(u"Alerting a meeting's start"_s, notifier->notifyEventStart(alert));
        });
    }
}
