#include "Store/Assistant/AssistantStore.h"

#include "Store/AppStore.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using Status = PlenwickAction::Status;

}  // namespace

bool AssistantStore::waitsForCalendarChoice(const PlenwickAction&) const {
    // No action offers a calendar choice yet, so none waits for one.
    return false;
}

QList<PlenwickAction> AssistantStore::waitingActions() const {
    QList<PlenwickAction> out;
    for (const PlenwickAction& a : m_actions)
        if (a.scope == PlenwickAction::Scope::own && a.status == Status::pending && !m_performed.contains(a.id))
            out.append(a);
    assistant::sortOldestFirst(out);
    return out;
}

bool AssistantStore::fromCancelledTurn(const PlenwickAction& action) const {
    if (!action.createdAt) return false;
    for (const CancelledTurn& turn : m_cancelledTurns) {
        if (turn.threadID && action.threadId && *turn.threadID != *action.threadId) continue;
        const QDateTime from = turn.from.addSecs(-kStoppedTurnLead.count());
        if (*action.createdAt >= from && (!turn.to || *action.createdAt < *turn.to)) return true;
    }
    return false;
}

void AssistantStore::noteCancelledTurn(CancelledTurn turn) {
    if (m_cancelledTurns.size() >= 10) m_cancelledTurns.removeFirst();
    m_cancelledTurns.append(std::move(turn));
}

QCoro::Task<> AssistantStore::carryOutWaitingWork(quint64 epoch) {
    QPointer<AssistantStore> self(this);
    expireStalePending(now());
    for (const PlenwickAction& waiting : waitingActions()) {
        if (!self || m_store.sessionEpoch() != epoch) co_return;
        if (waitsForCalendarChoice(waiting)) continue;
        const std::optional<PlenwickAction> current = action(waiting.id);
        if (!current || current->status != Status::pending) continue;
        if (fromCancelledTurn(*current)) {
            skipCancelled(*current);
            continue;
        }
        if (!runsWithoutAsking(*current)) holdAsProposal(*current);
    }
}

void AssistantStore::holdAsProposal(const PlenwickAction& action) {
    PlenwickAction held = action;
    held.status = Status::proposed;
    upsert(held);
    noteEventStarts();
    DebugLog::log(u"Plenwick: held "_s + action.id + u" for the user's OK"_s);
}

void AssistantStore::skipCancelled(const PlenwickAction& action) {
    m_performed.insert(action.id);
    persist();
    PlenwickAction skipped = action;
    skipped.status = Status::declined;
    upsert(skipped);
    noteEventStarts();
    DebugLog::log(u"Plenwick: skipped "_s + action.id + u" from a stopped turn"_s);
    reportStatus(action.id, Status::declined);
}

void AssistantStore::expireStalePending(const QDateTime& at) {
    for (const PlenwickAction& a : QList<PlenwickAction>(m_actions)) {
        if (a.scope != PlenwickAction::Scope::own || a.status != Status::pending) continue;
        if (m_performing.contains(a.id) || waitsForCalendarChoice(a) || !a.createdAt) continue;
        if (a.createdAt->secsTo(at) <= kPendingLifetime.count()) continue;
        m_performed.insert(a.id);
        if (!m_failedHere.contains(a.id)) {
            m_failedHere.insert(a.id);
            emit failedHereChanged();
        }
        PlenwickAction failed = a;
        failed.status = Status::failed;
        failed.error = kExpiredText;
        upsert(failed);
        noteEventStarts();
        DebugLog::log(u"Plenwick: "_s + a.id + u" timed out pending"_s);
        reportStatus(a.id, Status::failed, kExpiredText);
    }
    persist();
}

void AssistantStore::cancelPending(const QString& id) {
    if (m_performing.contains(id)) return;
    const std::optional<PlenwickAction> current = action(id);
    if (!current || current->status != Status::pending) return;
    m_performed.insert(id);
    persist();
    PlenwickAction declined = *current;
    declined.status = Status::declined;
    upsert(declined);
    noteEventStarts();
    reportStatus(id, Status::declined);
}

void AssistantStore::reportStatus(const QString& id, PlenwickAction::Status status, std::optional<QString> error) {
    async::detach(sendReport(m_api, id, status, std::move(error)), lcStore, u"Assistant status report"_s);
}

QCoro::Task<> AssistantStore::sendReport(AssistantAPI api, QString id, PlenwickAction::Status status,
                                         std::optional<QString> error) {
    // The local state is final already; the server's answer changes nothing.
    try {
        co_await api.updateAction(id, status, error);
    } catch (const std::exception&) {
    }
}
