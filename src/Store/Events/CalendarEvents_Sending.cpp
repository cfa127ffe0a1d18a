// Writing a change to the event's calendar service, taking it back when the
// write fails, and having the server read the calendars again when it succeeds.

#include "Store/Events/CalendarEvents.h"

#include "Services/Server/ServerFeed.h"
#include "Store/AppStore.h"
#include "Store/Ports/CalendarWriters.h"
#include "Store/Ports/ProviderPoller.h"
#include "Support/AsyncDetach.h"
#include "Support/AsyncSignal.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

using namespace Qt::StringLiterals;

namespace {

// No writer for the account's service is installed in this program.
class NoCalendarWriter : public ServiceError {
public:
    explicit NoCalendarWriter(QString email) : m_email(std::move(email)) { setWhatFromMessage(); }
    QString message() const override { return u"Writing to the calendars of "_s + m_email + u" isn't available."_s; }

private:
    QString m_email;
};

bool isMicrosoft(const std::optional<GoogleAccount>& account) {
    return account && account->provider == CalendarProvider::microsoft;
}

}  // namespace

// ---- writers ------------------------------------------------------------------------------------

std::unique_ptr<CalendarWriter> CalendarEvents::calendarAPI(const QString& email) const {
    ports::CalendarWriters* writers = m_store.ports().calendarWriters;
    if (!writers) return nullptr;
    // An account the store does not know is written as a Google one.
    const CalendarProvider provider =
        isMicrosoft(account(email)) ? CalendarProvider::microsoft : CalendarProvider::google;
    return writers->calendarAPI(email, provider);
}

std::unique_ptr<CalendarWriter> CalendarEvents::writer(const QString& email) const {
    std::unique_ptr<CalendarWriter> writer = calendarAPI(email);
    if (!writer) throw NoCalendarWriter(email);
    return writer;
}

// ---- sending a change --------------------------------------------------------------------------

void CalendarEvents::send(const PendingEventChange& change, GuestNotice notify, std::optional<quint64> epoch) {
    // The pending edit as this change left it: a failure takes back only its own.
    std::optional<PendingEdit> stamp;
    if (const auto it = m_pendingEdits.constFind(change.event.id); it != m_pendingEdits.cend()) stamp = *it;
    async::detach(sendChange(QPointer(this), epoch.value_or(m_store.sessionEpoch()), change, notify, stamp, true),
                  lcStore, u"Sending a change of "_s + change.event.title);
}

QCoro::Task<> CalendarEvents::sendChange(QPointer<CalendarEvents> self, quint64 epoch, PendingEventChange change,
                                         GuestNotice notify, std::optional<PendingEdit> stamp, bool reread) {
    const CalendarEvent prior = change.event;
    std::exception_ptr failure;
    try {
        const std::unique_ptr<CalendarWriter> api = self->writer(prior.accountEmail);
        // Each write is made in a statement of its own: GCC 12 mishandles
        // temporaries inside a co_await expression.
        std::optional<QCoro::Task<>> write;
        if (const auto* move = std::get_if<PendingEventChange::Move>(&change.kind)) {
            write.emplace(api->updateEventTime(prior, move->start, move->end, notify));
        } else if (const auto* edits = std::get_if<EventEdits>(&change.kind)) {
            write.emplace(
                api->updateEvent(prior, edits->title, edits->location, edits->notes, edits->start, edits->end, notify));
        } else {
            write.emplace(api->deleteEvent(prior, notify));
        }
        co_await std::move(*write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    const bool sameSession = self->sameSession(epoch);
    if (failure) {
        // Another session's events are not this write's to touch.
        if (sameSession) self->rollBack(change, stamp, failure);
        self->settle(change.id, failure);
        co_return;
    }
    self->settle(change.id, nullptr);
    if (!sameSession) co_return;
    // Changes go through again: an earlier one's failure or refusal is past.
    self->m_store.clearLastError(AppStore::ErrorKind::eventChange);
    if (!reread) co_return;
    auto reread_ = self->rereadAfterWrite(prior);
    co_await std::move(reread_);
}

void CalendarEvents::rollBack(const PendingEventChange& change, const std::optional<PendingEdit>& stamp,
                              std::exception_ptr failure) {
    const CalendarEvent& prior = change.event;
    if (change.isCancel()) {
        m_pendingRemovals.remove(removalKey(prior));
        // Never twice: the feed may have brought the event back meanwhile.
        if (!indexOfEvent(prior.id)) {
            QList<CalendarEvent> events = m_store.events();
            events.append(prior);
            m_store.setEvents(events);
        }
    } else {
        std::optional<PendingEdit> current;
        if (const auto it = m_pendingEdits.constFind(prior.id); it != m_pendingEdits.cend()) current = *it;
        // A newer change of the same event was made while this write ran: it stays.
        if (current == stamp) {
            m_pendingEdits.remove(prior.id);
            if (const std::optional<qsizetype> index = indexOfEvent(prior.id)) {
                QList<CalendarEvent> events = m_store.events();
                events[*index] = prior;
                m_store.setEvents(events);
            }
        }
    }
    m_store.setLastError(u"Couldn't update "_s + prior.title + u": "_s + describeFailure(failure).text,
                         AppStore::ErrorKind::eventChange);
}

QCoro::Task<> CalendarEvents::rereadAfterWrite(CalendarEvent prior) {
    QPointer self(this);
    const quint64 epoch = m_store.sessionEpoch();
    {
        auto task = pollAndPull(prior.accountEmail, QStringList(prior.calendarId));
        co_await std::move(task);
    }
    if (!self || !self->sameSession(epoch)) co_return;

    // The same meeting in the user's other connected accounts changed too.
    QSet<QString> guests;
    for (const Attendee& attendee : std::as_const(prior.attendees)) guests.insert(attendee.email.toLower());
    const QString owner = prior.accountEmail.toLower();
    const QList<GoogleAccount> accounts = self->m_store.accounts();
    for (const GoogleAccount& account : accounts) {
        const QString email = account.email.toLower();
        if (email == owner || !guests.contains(email)) continue;
        auto task = self->pollAndPull(account.email, QStringList());
        co_await std::move(task);
        if (!self || !self->sameSession(epoch)) co_return;
    }
}

// ---- re-reading ------------------------------------------------------------------------------------

QCoro::Task<> CalendarEvents::pollAndPull(QString email, QStringList calendarIds) {
    QPointer self(this);
    const quint64 epoch = m_store.sessionEpoch();
    const ProviderKind kind = isMicrosoft(account(email)) ? ProviderKind::microsoft : ProviderKind::google;
    ports::ProviderPoller* poller = m_store.ports().providerPoller;
    std::exception_ptr failure;
    try {
        if (poller) {
            auto poll = poller->poll(kind, email, calendarIds);
            co_await std::move(poll);
        }
        if (self && self->sameSession(epoch)) {
            auto pull = self->m_store.feed().pull();
            co_await std::move(pull);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Only logged: the pending overlays keep the screen right until the next refresh.
        qCWarning(
            lcStore, "%s",
            qUtf8Printable(u"Poll after write failed for "_s + email + u": "_s + describeFailure(failure).logged()));
        co_return;
    }
    if (!self || !self->sameSession(epoch)) co_return;
    self->m_store.publishPulledFeed();
}

// ---- what the assistant waits for ----------------------------------------------------------------

void CalendarEvents::settle(const QUuid& change, std::exception_ptr failure) {
    if (!m_awaitedChanges.contains(change)) return;
    m_settledChanges.insert(change, failure);
    emit changeSettled();
}

QCoro::Task<> CalendarEvents::settled(QPointer<CalendarEvents> self, QUuid change) {
    while (true) {
        if (!self) throw async::Cancelled();
        if (const auto it = self->m_settledChanges.constFind(change); it != self->m_settledChanges.cend()) {
            const std::exception_ptr failure = *it;
            self->m_settledChanges.remove(change);
            self->m_awaitedChanges.remove(change);
            if (failure) std::rethrow_exception(failure);
            co_return;
        }
        co_await async::signalled(self.data(), &CalendarEvents::changeSettled);
    }
}
