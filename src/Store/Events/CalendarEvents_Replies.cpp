// Answers to invitations: shown at once on the event and its series, kept as
// a pending reply, written to the calendar service, and followed by the
// occurrences the service left with their old answer.

#include "Store/Events/CalendarEvents.h"

#include "Models/Notice.h"
#include "Services/Server/ServerFeed.h"
#include "Store/AppStore.h"
#include "Store/Ports/NotificationWithdrawals.h"
#include "Support/DebugLog.h"
#include "Support/ServiceError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kDeclined = u"declined"_s;

// Tells whether the user is among the guests; answerStragglers() passes over occurrences where
// they are not.
bool hasSelf(const CalendarEvent& event) {
    return std::any_of(event.attendees.cbegin(), event.attendees.cend(), [](const Attendee& a) { return a.isSelf; });
}

}  // namespace

// A failed write does not reach the caller: it is rolled back and shown through the store's last
// error.
QCoro::Task<> CalendarEvents::respond(CalendarEvent event, QString status) {
    auto answering = answer(std::move(event), std::move(status), false);
    co_await std::move(answering);
}

// Takes the same path as respond(), but the awaiting caller also gets the write's exception, after
// the rollback.
QCoro::Task<> CalendarEvents::plenwickRespond(CalendarEvent event, QString status) {
    auto answering = answer(std::move(event), std::move(status), true);
    co_await std::move(answering);
}

// Shows the answer first and writes it second, so everything up to the first co_await runs in one
// go. The arguments are taken by value because they must outlive the suspensions. An event the
// store does not hold ends the call quietly, even with `rethrow` set.
QCoro::Task<> CalendarEvents::answer(CalendarEvent event, QString status, bool rethrow) {
    const std::optional<qsizetype> found = indexOfEvent(event.id);
    if (!found) co_return;
    // During any co_await this object may go away or the session may change. After each one `self`
    // is tested first, then the epoch, before a member is touched.
    QPointer self(this);
    const quint64 epoch = m_store.sessionEpoch();

    // The answer group: the event, and its series' occurrences in the same calendar.
    const std::optional<QString> series = event.recurringSeriesId();
    const QString calendar = event.calendarKey();
    QList<CalendarEvent> events = m_store.events();
    QList<qsizetype> group;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const CalendarEvent& e = events.at(i);
        if (e.id == event.id || (series && e.calendarKey() == calendar && e.recurringSeriesId() == series))
            group.append(i);
    }
    // The events as they were before the answer, for rollBackReply(). Each copy must be appended
    // before its event is changed.
    QList<CalendarEvent> before;
    ports::NotificationWithdrawals* notifications = m_store.ports().notifications;
    for (qsizetype i : std::as_const(group)) {
        before.append(events.at(i));
        CalendarEvent& e = events[i];
        if (notifications) notifications->clearInvite(e.id);
        e.myResponse = status;
        for (Attendee& attendee : e.attendees)
            if (attendee.isSelf) attendee.responseStatus = status;
    }
    m_store.setEvents(events);
    markInviteNoticesRead(before);
    m_store.updateDockBadge();
    // Carries the new answer, unlike `event`, which stays as it was passed in. The index still
    // fits because nothing has suspended since it was looked up.
    const CalendarEvent answered = events.at(*found);

    if (status == kDeclined) {
        // The prompt is only for an event that would now vanish: declined events are hidden and
        // this one has not ended.
        if (!m_store.settings().showDeclinedEvents && event.end > m_store.now()) setDeclinePrompt(answered);
    } else {
        AppSettings settings = m_store.settings();
        // Any other answer forgets an earlier choice to keep the event, so a later decline asks
        // again.
        settings.keptDeclinedEventIDs.remove(event.id);
        m_store.setSettings(settings);
    }
    m_store.advanceDerivedVersion();

    const QString key = replyKey(event);
    // Marks this one answer. After "accepted" and then a quick "declined", the key holds the
    // second token, so a failure of the first write leaves the second answer alone.
    const QUuid token = QUuid::createUuid();
    // Recorded before the write starts, so a feed published meanwhile with the old answer gets the
    // new one laid over it.
    m_store.pendingReplies().insert(key, {status, overlayNow()});
    m_replyAnswers.insert(key, token);
    savePendingReplies();

    // Declared outside the try because answerStragglers() borrows it later. writer() throws inside
    // the try, so a missing writer is rolled back like a refused write.
    std::unique_ptr<CalendarWriter> api;
    std::exception_ptr failure;
    try {
        api = writer(event.accountEmail);
        auto write = api->setResponse(status, answered);
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    // Nothing is rolled back for an ended session, but a caller that asked for the failure still
    // gets it.
    if (!self || !self->sameSession(epoch)) {
        if (failure && rethrow) std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        self->rollBackReply(event, key, token, before, failure);
        if (rethrow) std::rethrow_exception(failure);
        co_return;
    }
    // A later failure of this key is another answer's business now.
    if (self->m_replyAnswers.value(key) == token) self->m_replyAnswers.remove(key);
    self->m_store.clearLastError(AppStore::ErrorKind::reply);

    {
        // Comes before the stragglers: they are picked from the feed, which has to be read again
        // to show who kept the old answer.
        auto reread = self->pollAndPull(event.accountEmail, QStringList(event.calendarId));
        co_await std::move(reread);
    }
    if (!self || !self->sameSession(epoch)) co_return;
    auto stragglers = self->answerStragglers(event, status, *api);
    co_await std::move(stragglers);
}

void CalendarEvents::markInviteNoticesRead(const QList<CalendarEvent>& answered) {
    QSet<QString> ids;
    for (const CalendarEvent& e : answered) ids.insert(e.id);
    QList<Notice> notices = m_store.notices();
    bool changed = false;
    for (Notice& n : notices) {
        if (n.isRead || n.kind != Notice::Kind::invite || !n.eventID || !ids.contains(*n.eventID)) continue;
        n.isRead = true;
        changed = true;
    }
    // Written back only if a notice really changed.
    if (changed) m_store.setNotices(notices);
}

void CalendarEvents::rollBackReply(const CalendarEvent& event, const QString& key, const QUuid& answer,
                                   const QList<CalendarEvent>& before, std::exception_ptr failure) {
    // The failure is reported at the end even when the rollback is skipped, either for a newer
    // answer or because the reply is no longer pending, as when the feed has confirmed it.
    const QString text = describeFailure(failure).text;
    // A newer answer recorded since stays, whether its write is running or done.
    if (m_replyAnswers.value(key) == answer && m_store.pendingReplies().contains(key)) {
        m_replyAnswers.remove(key);
        m_store.pendingReplies().remove(key);
        savePendingReplies();
        QList<CalendarEvent> events = m_store.events();
        bool restored = false;
        // Matched by id, since the list may have been published anew and its positions may have
        // shifted. An event that has left the list is not brought back.
        for (const CalendarEvent& copy : before) {
            const auto it =
                std::find_if(events.begin(), events.end(), [&](const CalendarEvent& e) { return e.id == copy.id; });
            if (it == events.end()) continue;
            *it = copy;
            restored = true;
        }
        if (restored) m_store.setEvents(events);
        m_store.updateDockBadge();
    }
    m_store.setLastError(u"Couldn't update RSVP: "_s + text, AppStore::ErrorKind::reply);
    DebugLog::log(u"RSVP failed for "_s + event.id + u": "_s + text);
}

// `api` is only borrowed, so the caller must keep it alive until this task ends; answer() does so
// by awaiting it.
QCoro::Task<> CalendarEvents::answerStragglers(CalendarEvent event, QString status, CalendarWriter& api) {
    const std::optional<QString> series = event.recurringSeriesId();
    if (!series) co_return;
    QPointer self(this);
    const quint64 epoch = m_store.sessionEpoch();

    // Occurrences changed one by one keep their own answer after a series answer.
    const QString calendar = event.calendarKey();
    const QDateTime now = m_store.now();
    QList<CalendarEvent> stragglers;
    // Read from the feed and not from the store's events, where the pending reply covers the very
    // answers looked for here.
    for (const CalendarEvent& e : m_store.feed().events().values()) {
        if (e.calendarKey() != calendar || e.recurringSeriesId() != series) continue;
        // Left out are occurrences that have ended, already show the answer or do not list the
        // user as a guest.
        if (!(e.end > now) || e.myResponse == status || !hasSelf(e)) continue;
        stragglers.append(e);
    }
    if (stragglers.isEmpty()) co_return;
    // The soonest first, so a long series answers what comes next.
    std::sort(stragglers.begin(), stragglers.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        return a.start != b.start ? a.start < b.start : a.id < b.id;
    });
    DebugLog::log(u"RSVP: answering "_s + QString::number(stragglers.size()) + u" occurrence(s) of "_s + event.title +
                  u" one by one"_s);

    // At most kMaxStragglers are written in one run; those further ahead keep their old answer for
    // now.
    const qsizetype count = std::min<qsizetype>(stragglers.size(), kMaxStragglers);
    for (qsizetype i = 0; i < count; ++i) {
        const CalendarEvent& occurrence = stragglers.at(i);
        std::exception_ptr failure;
        try {
            auto write = api.setOccurrenceResponse(status, occurrence);
            co_await std::move(write);
        } catch (...) {
            failure = std::current_exception();
        }
        // One refusal is logged and the loop goes on, with no rollback and nothing passed to the
        // caller.
        if (failure)
            DebugLog::log(u"RSVP: occurrence "_s + occurrence.eventId + u" refused: "_s +
                          describeFailure(failure).logged());
        if (!self || !self->sameSession(epoch)) co_return;
    }
    // Brings the answers just written into the feed, even if some were refused.
    auto reread = pollAndPull(event.accountEmail, QStringList(event.calendarId));
    co_await std::move(reread);
}

void CalendarEvents::resolveDecline(bool keep) {
    if (!m_declinePrompt) return;
    if (keep) {
        AppSettings settings = m_store.settings();
        // Stored before the prompt is cleared, because the clearing makes the calendar look at the
        // kept ids again.
        settings.keptDeclinedEventIDs.insert(m_declinePrompt->id);
        m_store.setSettings(settings);
    }
    // Clearing it moves the derived version, so the event leaves the calendar unless kept.
    setDeclinePrompt(std::nullopt);
}
