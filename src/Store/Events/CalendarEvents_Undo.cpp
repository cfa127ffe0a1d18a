// The three undo slots: the general one (moves, resizes and the task
// operations), a just-created event, and a cancel held back from sending for
// its window. Each has one timer on the store's clock, and a timer empties its
// slot only while the slot still holds the offer it was started for.

#include "Store/Events/CalendarEvents.h"

#include "Store/AppStore.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Support/NotifyingField.h"
#include "Support/ServiceError.h"

using namespace Qt::StringLiterals;

namespace {

// What the assistant hears when the user takes its cancel back before it was sent.
class CancelUndone : public ServiceError {
public:
    CancelUndone() { setWhatFromMessage(); }
    QString message() const override { return u"The event was put back before it was deleted."_s; }
};

}  // namespace

void CalendarEvents::setUndoableCreate(std::optional<UndoableCreate> offer) {
    notifying::assign(*this, m_undoableCreate, std::move(offer), &CalendarEvents::undoableCreateChanged);
}

void CalendarEvents::setUndoableEdit(std::optional<UndoableEdit> offer) {
    notifying::assign(*this, m_undoableEdit, std::move(offer), &CalendarEvents::undoableEditChanged);
}

void CalendarEvents::setUndoableCancel(std::optional<UndoableCancel> offer) {
    notifying::assign(*this, m_undoableCancel, std::move(offer), &CalendarEvents::undoableCancelChanged);
}

template <typename Offer>
void CalendarEvents::startUndoWindow(async::Clock::TimerId& timer, std::chrono::seconds window,
                                     std::optional<Offer> CalendarEvents::*slot, QUuid id,
                                     void (*close)(CalendarEvents&)) {
    async::Clock& clock = m_store.clock();
    clock.stopTimer(timer);
    timer = clock.startTimer(window, [self = QPointer(this), slot, id, close] {
        if (self && (self->*slot) && (self->*slot)->id == id) close(*self);
    });
}

// ---- the general slot ------------------------------------------------------------------------------

void CalendarEvents::offerUndoEdit(const QString& message, std::function<void()> undo) {
    const UndoableEdit offer{QUuid::createUuid(), message, m_store.nextUndoTurn()};
    m_undoEditAction = std::move(undo);
    setUndoableEdit(offer);
    startUndoWindow(m_undoEditExpiry, kUndoEditWindow, &CalendarEvents::m_undoableEdit, offer.id,
                    [](CalendarEvents& self) { self.dismissUndoEdit(); });
}

void CalendarEvents::dismissUndoEdit() {
    m_store.clock().stopTimer(m_undoEditExpiry);
    m_undoEditAction = nullptr;
    setUndoableEdit(std::nullopt);
}

void CalendarEvents::undoEdit() {
    if (!m_undoableEdit || !m_undoEditAction) return;
    const std::function<void()> action = m_undoEditAction;
    dismissUndoEdit();
    action();
}

void CalendarEvents::offerUndoMove(const CalendarEvent& event, const QString& verb, const QUuid& change) {
    // Guests were told of the move (or are being asked): no quiet way back.
    if (!event.otherGuests().isEmpty()) return;
    offerUndoEdit(verb + u" \u201C"_s + event.title + u"\u201D"_s, [self = QPointer(this), id = event.id,
                                                                    start = event.start, end = event.end, change] {
        if (!self) return;
        const std::optional<qsizetype> index = self->indexOfEvent(id);
        if (!index) return;
        const CalendarEvent current = self->m_store.events().at(*index);
        // Already back where it was by a later change of the user's (the event's card, the
        // assistant): nothing to take back. Shown back by the feed alone, the calendar may
        // hold the move still (a read that lags behind the writes, or came from before
        // them), so the way back is sent all the same.
        if (current.start == start && current.end == end) {
            const auto edit = self->m_pendingEdits.constFind(id);
            if (edit != self->m_pendingEdits.cend() && edit->change != change) return;
        }
        self->apply({QUuid::createUuid(), current, PendingEventChange::Move{start, end}}, GuestNotice::none);
    });
}

// ---- the create slot ---------------------------------------------------------------------------------

void CalendarEvents::offerUndoCreate(const QString& eventKey, const QString& message, bool invitedGuests) {
    const UndoableCreate offer{QUuid::createUuid(), eventKey, message, invitedGuests, m_store.nextUndoTurn()};
    setUndoableCreate(offer);
    startUndoWindow(m_undoCreateExpiry, kUndoCreateWindow, &CalendarEvents::m_undoableCreate, offer.id,
                    [](CalendarEvents& self) { self.setUndoableCreate(std::nullopt); });
}

void CalendarEvents::dismissUndoCreate() {
    m_store.clock().stopTimer(m_undoCreateExpiry);
    setUndoableCreate(std::nullopt);
}

void CalendarEvents::undoCreate() {
    if (!m_undoableCreate) return;
    const UndoableCreate offer = *m_undoableCreate;
    dismissUndoCreate();
    const auto deleteAgain = [](QPointer<CalendarEvents> self, UndoableCreate offer) -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            auto deletion =
                self->plenwickDeleteEvent(offer.eventKey, offer.invitedGuests ? GuestNotice::all : GuestNotice::none);
            co_await std::move(deletion);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure)
            self->m_store.setLastError(u"Couldn't undo: "_s + describeFailure(failure).text, AppStore::ErrorKind::undo);
        else self->m_store.clearLastError(AppStore::ErrorKind::undo);
    };
    async::detach(deleteAgain(QPointer(this), offer), lcStore, u"Undoing a create"_s);
}

// ---- the cancel slot -----------------------------------------------------------------------------------

void CalendarEvents::offerUndo(const PendingEventChange& change, const QList<CalendarEvent>& removed) {
    // The cancel held back before goes out now, so only one waits.
    commitUndoableCancel();
    const UndoableCancel offer{QUuid::createUuid(), change, removed, m_store.nextUndoTurn()};
    m_undoCancelEpoch = m_store.sessionEpoch();
    setUndoableCancel(offer);
    startUndoWindow(m_undoCommit, kUndoCancelWindow, &CalendarEvents::m_undoableCancel, offer.id,
                    [](CalendarEvents& self) { self.commitUndoableCancel(); });
}

void CalendarEvents::commitUndoableCancel() {
    if (!m_undoableCancel) return;
    const UndoableCancel offer = *m_undoableCancel;
    m_store.clock().stopTimer(m_undoCommit);
    m_undoCommit = 0;
    setUndoableCancel(std::nullopt);
    // Sent even after a sign-out, but a failure then puts nothing back into another session.
    send(offer.change, GuestNotice::none, m_undoCancelEpoch);
}

void CalendarEvents::undoCancel() {
    if (!m_undoableCancel) return;
    const UndoableCancel offer = *m_undoableCancel;
    m_store.clock().stopTimer(m_undoCommit);
    m_undoCommit = 0;
    setUndoableCancel(std::nullopt);
    settle(offer.change.id, std::make_exception_ptr(CancelUndone()));
    // Another session's calendar is not this cancel's to put back into.
    if (m_store.sessionEpoch() != m_undoCancelEpoch) return;
    m_pendingRemovals.remove(removalKey(offer.change.event));
    QList<CalendarEvent> events = m_store.events();
    QSet<QString> present;
    for (const CalendarEvent& event : std::as_const(events)) present.insert(event.id);
    bool added = false;
    for (const CalendarEvent& event : offer.removed) {
        if (present.contains(event.id)) continue;
        events.append(event);
        present.insert(event.id);
        added = true;
    }
    if (added) m_store.setEvents(events);
}

// ---- another user -------------------------------------------------------------------------------------------

void CalendarEvents::forgetUser() {
    dismissUndoEdit();
    dismissUndoCreate();
    setPendingEventChange(std::nullopt);
    setDeclinePrompt(std::nullopt);
    m_pendingEdits.clear();
    m_pendingCreates.clear();
    m_pendingRemovals.clear();
    m_replyAnswers.clear();
    m_knownPeople.clear();
}

// ---- at quit ------------------------------------------------------------------------------------------------

void CalendarEvents::finishBeforeQuit(std::chrono::milliseconds limit) {
    if (!m_undoableCancel) return;
    const UndoableCancel offer = *m_undoableCancel;
    async::Clock& clock = m_store.clock();
    clock.stopTimer(m_undoCommit);
    m_undoCommit = 0;
    setUndoableCancel(std::nullopt);

    // Otherwise the meeting comes back after the restart and nobody was ever told.
    const auto write = [](QPointer<CalendarEvents> self, quint64 epoch, PendingEventChange change) -> QCoro::Task<> {
        // No re-read: nobody will see it.
        auto send = sendChange(self, epoch, std::move(change), GuestNotice::none, std::nullopt, false);
        co_await std::move(send);
    };
    const bool written = async::detachAndWait(write(QPointer(this), m_undoCancelEpoch, offer.change), clock, limit,
                                              lcStore, u"Sending a held-back cancel at quit"_s);
    if (!written)
        qCWarning(lcStore, "%s",
                  qUtf8Printable(u"Quit before the cancel of "_s + offer.change.event.title + u" was written"_s));
}
