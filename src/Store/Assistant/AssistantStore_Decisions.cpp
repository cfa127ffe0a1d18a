// The user's decisions on actions: accept (also from a card, and with a block
// of time), decline, skip, another time, the calendar review, and undo with
// its short-lived offer.

#include "Store/Assistant/AssistantStore.h"

#include "Store/AppStore.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDetach.h"
#include "Support/LaunchArguments.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <QPointer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Status = PlenwickAction::Status;

}  // namespace

QCoro::Task<bool> AssistantStore::acceptNow(PlenwickAction given, std::optional<QString> shown) {
    QPointer<AssistantStore> self(this);
    const QString seen = shown.value_or(shownKey(given));
    const PlenwickAction current = action(given.id).value_or(given);
    const QString id = current.id;
    if (current.status != Status::proposed || m_performing.contains(id) || m_performed.contains(id) ||
        m_retiming.contains(id))
        co_return false;
    // The OK goes to what the card showed, and only while the current copy is that;
    // where it goes cannot be told, nothing runs either.
    setAskedAgain(id, false);
    if (!stillAsShown(current, seen)) co_return false;
    if (!runsWithoutAsking(current))
        if (const assistant::Target t = target(current); !t.resolved) {
            setLastError(t.text);
            co_return false;
        }
    const Ticket started = ticket();
    PlenwickAction pending = current;
    pending.status = Status::pending;
    upsert(pending);
    noteEventStarts();
    if (!LaunchArguments::fixturesMode()) reportStatus(id, Status::accepted);
    const Performed outcome = co_await perform(pending, Status::accepted, false, seen);
    if (!self || !isCurrent(started)) co_return false;
    if (outcome.done) co_return true;
    const std::optional<PlenwickAction> after = action(id);
    if (after && after->status == Status::pending && !m_performed.contains(id)) {
        PlenwickAction back = *after;
        back.status = Status::proposed;
        upsert(back);
        noteEventStarts();
    }
    if (outcome.changed) {
        // The server heard "accepted" for what the user saw; it waits for the OK again.
        keep(id, Kept{Status::proposed, std::nullopt, {}, false});
        persist();
        reportStatus(id, Status::proposed);
        setLastError(kChangedText);
        co_return false;
    }
    reportFailure(action(id).value_or(current), outcome.failure);
    co_return false;
}

void AssistantStore::accept(const PlenwickAction& action, std::optional<QString> shown) {
    async::detach(acceptNow(action, std::move(shown)), lcStore, u"Assistant accept"_s);
}

void AssistantStore::accept(const PlenwickAction& action, bool block, std::optional<QString> shown) {
    m_edits->pickBlock(action.id, block);
    accept(action, std::move(shown));
}

QCoro::Task<bool> AssistantStore::acceptFromCard(PlenwickAction action, std::function<void()> succeeded,
                                                 std::optional<QString> shown) {
    QPointer<AssistantStore> self(this);
    const Ticket started = ticket();
    const QString id = action.id;
    insertInto(m_lingering, id, &AssistantStore::lingeringChanged);
    bool ok = false;
    if (action.status == Status::failed) ok = co_await retryNow(action, std::move(shown));
    else ok = co_await acceptNow(action, std::move(shown));
    if (self && ok && isCurrent(started)) {
        if (succeeded) succeeded();
        try {
            co_await async::sleep(kLingerTime, {}, m_store.clock());
        } catch (const async::Cancelled&) {
        }
    }
    if (self && isCurrent(started)) removeFrom(m_lingering, id, &AssistantStore::lingeringChanged);
    co_return ok;
}

std::optional<PlenwickAction::Status> AssistantStore::declineHere(const PlenwickAction& given, bool hold) {
    if (m_performing.contains(given.id)) return std::nullopt;
    PlenwickAction current = action(given.id).value_or(given);
    const Status before = current.status;
    if (before != Status::proposed && before != Status::failed) return std::nullopt;
    setAskedAgain(current.id, false);
    current.status = Status::declined;
    upsert(current);
    noteEventStarts();
    if (m_failedHere.contains(current.id)) removeFrom(m_failedHere, current.id, &AssistantStore::failedHereChanged);
    if (!hold) reportStatus(current.id, Status::declined);
    return before;
}

void AssistantStore::decline(const PlenwickAction& given) {
    // A copy: the action may be one of the list the decline changes.
    const PlenwickAction action = given;
    const bool proposal = this->action(action.id).value_or(action).status == Status::proposed;
    if (!declineHere(action, proposal)) return;
    if (proposal) holdSkip(this->action(action.id).value_or(action), std::nullopt, 0);
}

void AssistantStore::skip(const PlenwickAction& given) {
    const PlenwickAction action = given;
    if (m_performing.contains(action.id)) return;
    std::optional<PlenwickTriageItem> offering;
    qsizetype at = 0;
    for (qsizetype i = 0; i < m_triage.needsYou.size() && !offering; ++i)
        for (const PlenwickTriageItem::Choice& c : m_triage.needsYou.at(i).choices)
            if (c.actionId == action.id) {
                offering = m_triage.needsYou.at(i);
                at = i;
                break;
            }
    const bool proposal = this->action(action.id).value_or(action).status == Status::proposed;
    const bool declined = declineHere(action, proposal).has_value();
    const std::optional<PlenwickAction> after = this->action(action.id);
    const bool dismissing = offering && (!after || after->status != Status::proposed);
    if (!(declined && proposal)) {
        if (dismissing) dismiss(*offering);
        return;
    }
    // The item goes from the list now; the server hears of it with the skip.
    if (dismissing) removeItems([&](const PlenwickTriageItem& i) { return i.id == offering->id; });
    holdSkip(after.value_or(action), dismissing ? offering : std::nullopt, at);
}

void AssistantStore::holdSkip(const PlenwickAction& declined, std::optional<PlenwickTriageItem> item,
                              qsizetype itemIndex) {
    // An earlier skip still held goes out: only the newest can be taken back.
    sendHeldSkip();
    m_heldSkip = HeldSkip{declined.id, Status::proposed, std::move(item), itemIndex};
    present(declined);
}

void AssistantStore::sendHeldSkip() {
    if (!m_heldSkip) return;
    const HeldSkip held = *std::exchange(m_heldSkip, std::nullopt);
    reportStatus(held.id, Status::declined);
    if (held.item) tellDismissed(held.item->id);
}

void AssistantStore::undoSkip() {
    if (!m_heldSkip) return;
    const HeldSkip held = *std::exchange(m_heldSkip, std::nullopt);
    if (m_undoOfferTimer) m_undoOfferTimer->cancel();
    setUndoOffer(std::nullopt);
    // Nothing reached the server: the proposal and its card are simply back.
    if (std::optional<PlenwickAction> current = action(held.id); current && current->status == Status::declined) {
        current->status = held.before;
        upsert(*current);
        noteEventStarts();
    }
    if (held.item) {
        m_changedAt.remove({LocalChange::Of::item, held.item->id});
        PlenwickTriage triage = m_triage;
        const bool shown = std::any_of(triage.needsYou.cbegin(), triage.needsYou.cend(),
                                       [&](const PlenwickTriageItem& i) { return i.id == held.item->id; });
        if (!shown)
            triage.needsYou.insert(std::clamp<qsizetype>(held.itemIndex, 0, triage.needsYou.size()), *held.item);
        setTriage(triage);
    }
}

void AssistantStore::finishBeforeQuit(std::chrono::milliseconds limit) {
    if (!m_heldSkip) return;
    const HeldSkip held = *std::exchange(m_heldSkip, std::nullopt);
    // Otherwise the proposal and its card come back after the restart.
    const auto send = [](AssistantAPI api, HeldSkip held) -> QCoro::Task<> {
        try {
            co_await api.updateAction(held.id, Status::declined, std::nullopt, std::nullopt);
            if (held.item) co_await api.dismissTriage(held.item->id);
        } catch (const std::exception&) {
            // Nothing more can be done on the way out.
        }
    };
    if (!async::detachAndWait(send(m_api, held), m_store.clock(), limit, lcStore, u"Sending a held skip at quit"_s))
        qCWarning(lcStore, "Quit before the skip of %s was sent", qUtf8Printable(held.id));
}

void AssistantStore::suggestAnotherTime(const PlenwickAction& given) {
    const PlenwickAction action = this->action(given.id).value_or(given);
    const QString id = action.id;
    if (!action.isWorkTime() || action.status != Status::proposed) return;
    if (m_retiming.contains(id) || m_performing.contains(id) || m_performed.contains(id)) return;
    insertInto(m_retiming, id, &AssistantStore::retimingChanged);
    async::detach(askAnotherTime(action, ticket()), lcStore, u"Assistant another time"_s);
}

QCoro::Task<> AssistantStore::askAnotherTime(PlenwickAction action, Ticket started) {
    QPointer<AssistantStore> self(this);
    const QString id = action.id;
    std::optional<AssistantAPI::AnotherTime> answer;
    std::exception_ptr failure;
    try {
        answer = co_await m_api.anotherTime(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(started)) co_return;
    if (answer) {
        const std::optional<PlenwickAction> current = this->action(id);
        // A late answer for an action decided on meanwhile is dropped.
        if (!m_performing.contains(id) && !m_performed.contains(id) && current && current->status == Status::proposed) {
            upsert(answer->action);
            noteEventStarts();
            PlenwickTriage triage = m_triage;
            for (PlenwickTriageItem& item : triage.needsYou)
                for (const PlenwickTriageItem::Choice& c : item.choices)
                    if (c.actionId == id) {
                        item.suggestion = answer->suggestion;
                        break;
                    }
            setTriage(triage);
        }
    } else {
        std::optional<QString> code;
        try {
            std::rethrow_exception(failure);
        } catch (const AssistantAPIError& e) {
            code = e.serverCode();
        } catch (...) {
        }
        setLastError(code == u"no_other_time"_s ? u"No other free time for it before the day after tomorrow."_s
                                                : u"Couldn't find another time. "_s + describeFailure(failure).text);
    }
    removeFrom(m_retiming, id, &AssistantStore::retimingChanged);
}

void AssistantStore::review() {
    const QList<PlenwickAction> shown = proposals();
    QSet<QString> ids;
    for (const PlenwickAction& a : shown) ids.insert(a.id);
    if (assign(m_highlighted, ids)) emit highlightedChanged();
    if (!shown.isEmpty())
        if (const std::optional<PlenwickAction::Span> span = shown.first().span())
            setRevealRequest(RevealRequest{shown.first().id, span->start});
    async::detach(endReview(), lcStore, u"Assistant review"_s);
}

QCoro::Task<> AssistantStore::endReview() {
    QPointer<AssistantStore> self(this);
    try {
        co_await async::sleep(kReviewTime, {}, m_store.clock());
    } catch (const async::Cancelled&) {
    }
    // Each review ends its highlight, also one a later review set.
    if (self && assign(m_highlighted, QSet<QString>())) emit highlightedChanged();
}

void AssistantStore::noteAcceptMode(const PlenwickTriageItem::Choice& choice) {
    if (choice.kind != u"accept"_s || !choice.actionId || !choice.mode) return;
    m_edits->pickBlock(*choice.actionId, *choice.mode == u"block"_s);
}

QCoro::Task<> AssistantStore::undoNow(PlenwickAction action) {
    QPointer<AssistantStore> self(this);
    const QString id = action.id;
    if (skipHeld(id)) {
        undoSkip();
        co_return;
    }
    if (m_undoing.contains(id)) co_return;
    const auto recipe = m_inverses.constFind(id);
    if (recipe == m_inverses.cend() || recipe->kind() == PlenwickInverse::Kind::none) {
        setLastError(u"That can't be undone from this computer."_s);
        co_return;
    }
    const PlenwickInverse inverse = *recipe;
    const Ticket started = ticket();
    insertInto(m_undoing, id, &AssistantStore::undoingChanged);
    std::exception_ptr failure;
    try {
        co_await executor().undo(inverse);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(started)) co_return;
    if (!failure) {
        PlenwickAction undone = action;
        undone.status = Status::undone;
        undone.pendingUndo = false;
        upsert(undone);
        noteEventStarts();
        m_inverses.remove(id);
        emit inversesChanged();
        if (m_eventKeys.remove(id)) {
            emit eventKeysChanged();
            updateHeldEventKeys();
        }
        persist();
        if (m_undoOffer && m_undoOffer->id == id) setUndoOffer(std::nullopt);
        reportStatus(id, Status::undone);
    } else {
        setLastError(u"Couldn't undo: "_s + describeFailure(failure).text);
    }
    removeFrom(m_undoing, id, &AssistantStore::undoingChanged);
}

void AssistantStore::undoLatest() {
    if (m_undoOffer) async::detach(undoNow(*m_undoOffer), lcStore, u"Assistant undo"_s);
}

QString AssistantStore::undoOfferMessage() const {
    if (!m_undoOffer) return {};
    return skipHeld(m_undoOffer->id) ? u"Skipped "_s + m_undoOffer->summary : m_undoOffer->summary;
}

void AssistantStore::offer(const PlenwickAction& action) {
    sendHeldSkip();
    present(action);
}

void AssistantStore::present(const PlenwickAction& action) {
    if (m_undoOfferTimer) m_undoOfferTimer->cancel();
    m_undoOfferTurn = m_store.nextUndoTurn();
    // The same action offered again is a newer offer all the same: told either way.
    m_undoOffer = action;
    emit undoOfferChanged();
    m_undoOfferTimer = async::CancelToken();
    async::detach(withdrawOffer(*m_undoOfferTimer, action.id), lcStore, u"Assistant undo offer"_s);
}

QCoro::Task<> AssistantStore::withdrawOffer(async::CancelToken token, QString id) {
    QPointer<AssistantStore> self(this);
    try {
        co_await async::sleep(kUndoOfferTime, token, m_store.clock());
    } catch (const async::Cancelled&) {
        co_return;
    }
    if (!self || token.isCancelled()) co_return;
    if (m_undoOffer && m_undoOffer->id == id) {
        sendHeldSkip();
        setUndoOffer(std::nullopt);
    }
}

void AssistantStore::dismissUndoOffer() {
    if (m_undoOfferTimer) m_undoOfferTimer->cancel();
    sendHeldSkip();
    setUndoOffer(std::nullopt);
}
