// Waiting work and performing: which actions run by themselves after a
// refresh, the claim, execute, record and report of one action, its expiry,
// cancelling and skipping, and the retry of a failed one.

#include "Store/Assistant/AssistantStore.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantOptions.h"
#include "Store/Ports/AssistantCalendar.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/LaunchArguments.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using Status = PlenwickAction::Status;

}  // namespace

QList<PlenwickAction> AssistantStore::waitingActions() const {
    QList<PlenwickAction> out;
    for (const PlenwickAction& a : m_actions)
        if (a.scope == PlenwickAction::Scope::own && a.status == Status::pending && !m_performed.contains(a.id))
            out.append(a);
    assistant::sortOldestFirst(out);
    return out;
}

void AssistantStore::takeTurnAction(const PlenwickAction& action) {
    upsert(action);
    noteEventStarts();
}

QCoro::Task<> AssistantStore::carryOutTurnAction(PlenwickAction action) {
    if (action.scope != PlenwickAction::Scope::own || action.status != Status::pending) co_return;
    // Only what reaches nobody else runs without the user's OK: perform holds the rest.
    co_await perform(std::move(action), Status::applied, false, std::nullopt);
}

QCoro::Task<> AssistantStore::carryOutWaitingWork(Ticket ticket) {
    QPointer<AssistantStore> self(this);
    expireStalePending(now());
    for (const PlenwickAction& waiting : waitingActions()) {
        if (!self || !isCurrent(ticket)) co_return;
        const std::optional<PlenwickAction> current = action(waiting.id);
        if (!current || current->status != Status::pending) continue;
        if (m_chat->fromCancelledTurn(*current)) {
            skipCancelled(*current);
            continue;
        }
        // The server's scope is its word: what reaches other people waits for
        // the user, before any calendar pick (a pick is no OK to invite).
        if (!runsWithoutAsking(*current)) {
            holdAsProposal(*current);
            continue;
        }
        if (m_edits->needsCalendarPick(*current)) continue;
        co_await perform(*current, Status::applied, true, std::nullopt);
    }
    if (!self || !isCurrent(ticket)) co_return;

    // Undos the server asks for, of what this machine did.
    QList<PlenwickAction> undos;
    for (const PlenwickAction& a : m_actions)
        if (a.pendingUndo.value_or(false) && a.isLive() && hasLocalInverse(a)) undos.append(a);
    for (const PlenwickAction& a : undos) {
        if (!self || !isCurrent(ticket)) co_return;
        const PlenwickInverse recipe = m_inverses.value(a.id);
        if (!assistant::undoReachesOnlyOwnData(recipe, ownData())) {
            DebugLog::log(u"Plenwick: left the undo of "_s + a.id + u" to the user"_s);
            continue;
        }
        co_await undoNow(a);
    }
}

void AssistantStore::holdAsProposal(const PlenwickAction& action) {
    PlenwickAction held = action;
    held.status = Status::proposed;
    upsert(held);
    noteEventStarts();
    // Kept and told, so a later read of the day, a restart or the expiry leaves it waiting for the OK.
    keep(action.id, Kept{Status::proposed, std::nullopt, {}, false});
    persist();
    reportStatus(action.id, Status::proposed);
    DebugLog::log(u"Plenwick: held "_s + action.id + u" for the user's OK"_s);
}

void AssistantStore::keep(const QString& id, Kept kept) {
    m_kept.insert(id, std::move(kept));
    m_keptOrder.insert(id);
    while (m_keptOrder.size() > kPersistCap) {
        const QString oldest = m_keptOrder.ordered().first();
        m_keptOrder.remove(oldest);
        m_kept.remove(oldest);
    }
}

void AssistantStore::laySaved(QList<PlenwickAction>& incoming) const {
    if (m_kept.isEmpty()) return;
    for (PlenwickAction& a : incoming) {
        const auto it = m_kept.constFind(a.id);
        if (it == m_kept.cend()) continue;
        const Kept& k = *it;
        const bool before = a.status == Status::pending || a.status == Status::proposed || a.status == Status::failed ||
                            a.status == Status::unknown;
        if (k.status == Status::proposed) {
            if (a.status == Status::pending || a.status == Status::unknown) a.status = Status::proposed;
        } else if (k.status == Status::applied || k.status == Status::accepted) {
            // Done here: the server has not heard it yet.
            if (!before) continue;
            a.status = k.status;
            a.error.reset();
            if (!k.result.isEmpty()) {
                PlenwickJSON::Object object;
                for (auto r = k.result.cbegin(); r != k.result.cend(); ++r) object.insert(r.key(), r.value());
                a.result = PlenwickJSON(object);
            }
        } else if (k.status == Status::failed) {
            if (a.status == Status::pending || a.status == Status::proposed || a.status == Status::unknown) {
                a.status = Status::failed;
                a.error = k.error;
            }
        }
    }
}

void AssistantStore::resendReports() {
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it)
        if (!it->reported && !m_reporting.contains(it.key()))
            reportStatus(it.key(), it->status, it->error,
                         it->result.isEmpty() ? std::nullopt : std::optional(it->result));
}

QCoro::Task<AssistantStore::Performed> AssistantStore::perform(PlenwickAction action, PlenwickAction::Status report,
                                                               bool offerUndo, std::optional<QString> ok) {
    QPointer<AssistantStore> self(this);
    const QString id = action.id;
    if (m_performing.contains(id) || m_performed.contains(id)) co_return Performed{};
    // The gate judges what the executor will do, the user's edits merged, whoever asks.
    bool reachesOthers = !runsWithoutAsking(action);
    if (reachesOthers && !ok) {
        holdAsProposal(action);
        co_return Performed{};
    }
    const Ticket started = ticket();
    insertInto(m_performing, id, &AssistantStore::performingChanged);
    // Every way out takes the id out again, unless a reset has emptied the set meanwhile.
    const auto leave = [&](Performed outcome) {
        if (self && isCurrent(started)) removeFrom(m_performing, id, &AssistantStore::performingChanged);
        if (self) emit performFinished(id, outcome.done);
        return outcome;
    };

    const bool fixtures = LaunchArguments::fixturesMode();
    std::optional<AssistantAPI::ClaimResult> claim;
    // A failed action of the user's own goes again unclaimed; what reaches others never does.
    if ((action.status != Status::failed || reachesOthers) && !fixtures) {
        AssistantAPI::ClaimResult answer = co_await m_api.claim(id);
        if (!self || !isCurrent(started)) co_return leave({});
        if (answer.claim == AssistantAPI::Claim::claimedElsewhere) {
            m_performed.insert(id);
            persist();
            DebugLog::log(u"Plenwick: "_s + id + u" claimed_elsewhere"_s);
            co_return leave({});
        }
        if (answer.claim == AssistantAPI::Claim::conflict) co_return leave({});
        claim = std::move(answer);
    }

    // The event it acts on is read afresh: a guest invited from another device
    // while the claim was out is judged with the rest below.
    if (!fixtures)
        if (const std::optional<QString> key = assistant::payloadEventKey(action))
            if (ports::AssistantCalendar* calendar = m_store.ports().assistantCalendar) {
                co_await calendar->plenwickReread(*key);
                if (!self || !isCurrent(started)) co_return leave({});
            }

    // The claim's round trip may have changed the server's copy, this machine's,
    // or what they touch (an event's guests, a channel's name): judged again on
    // what is known now, and from here the executor starts without a wait.
    const QString runs = shownKey(action);
    std::optional<PlenwickAction> fresh;
    for (const std::optional<PlenwickAction>& copy : {claim ? claim->action : std::nullopt, this->action(id)})
        if (!fresh && copy && shownKey(*copy) != runs) fresh = copy;
    if (ok && (fresh || runs != *ok)) {
        // The card is drawn again from the newer copy and asks again.
        PlenwickAction redrawn = fresh.value_or(this->action(id).value_or(action));
        redrawn.status = action.status;
        redrawn.error = action.error;
        upsert(redrawn);
        noteEventStarts();
        setAskedAgain(id, true);
        DebugLog::log(u"Plenwick: "_s + id + u" changed under the user's OK"_s);
        co_return leave({false, kChangedText, true});
    }
    if (!ok && (fresh || !runsWithoutAsking(this->action(id).value_or(action)))) {
        holdAsProposal(fresh.value_or(this->action(id).value_or(action)));
        co_return leave({});
    }
    reachesOthers = !runsWithoutAsking(action);
    // What reaches other people goes only after the server has said this machine may.
    if (claim && !claim->confirmed && reachesOthers)
        co_return leave({false, claim->error.value_or(u"Couldn't reach Plenwick to check this."_s)});

    const PlenwickAction edited = m_edits->withEdits(action);
    const std::optional<QDateTime> seenStart =
        m_seenEventStarts.contains(id) ? std::optional(m_seenEventStarts.value(id)) : std::nullopt;
    std::optional<ActionExecutor::Outcome> outcome;
    QString failure;
    try {
        outcome = co_await executor().perform(edited, seenStart, ok.has_value());
    } catch (...) {
        failure = describeFailure(std::current_exception()).text;
    }
    if (!self || !isCurrent(started)) co_return leave({});

    if (!outcome) {
        m_performed.insert(id);
        insertInto(m_failedHere, id, &AssistantStore::failedHereChanged);
        keep(id, Kept{Status::failed, failure, {}, false});
        persist();
        PlenwickAction failed = action;
        failed.status = Status::failed;
        failed.error = failure;
        upsert(failed);
        noteEventStarts();
        reportStatus(id, Status::failed, failure);
        co_return leave({false, failure});
    }

    m_performed.insert(id);
    if (m_failedHere.contains(id)) removeFrom(m_failedHere, id, &AssistantStore::failedHereChanged);
    m_inverses.insert(id, outcome->inverse);
    emit inversesChanged();
    if (outcome->eventKey) {
        m_eventKeys.insert(id, *outcome->eventKey);
        emit eventKeysChanged();
        updateHeldEventKeys();
    }
    QMap<QString, QString> result = outcome->result.value_or(QMap<QString, QString>());
    if (outcome->eventKey) result.insert(u"eventKey"_s, *outcome->eventKey);
    // Remembered before it is told: a lost report must not make it look undone, nor run it again.
    keep(id, Kept{report, std::nullopt, result, false});
    persist();
    PlenwickAction done = action;
    done.status = report;
    done.error.reset();
    if (!result.isEmpty()) {
        PlenwickJSON::Object object;
        for (auto it = result.cbegin(); it != result.cend(); ++it) object.insert(it.key(), it.value());
        done.result = PlenwickJSON(object);
    }
    upsert(done);
    noteEventStarts();
    if (offerUndo && done.isUndoable(now()) && hasLocalInverse(done)) offer(done);
    reportStatus(id, report, std::nullopt, result.isEmpty() ? std::nullopt : std::optional(result));
    co_return leave({true, std::nullopt});
}

ActionExecutor AssistantStore::executor() const {
    return m_executorClients ? ActionExecutor(m_store, *m_executorClients) : ActionExecutor(m_store);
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
        if (m_performing.contains(a.id) || m_edits->needsCalendarPick(a) || !a.createdAt) continue;
        if (a.createdAt->secsTo(at) <= kPendingLifetime.count()) continue;
        m_performed.insert(a.id);
        insertInto(m_failedHere, a.id, &AssistantStore::failedHereChanged);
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

void AssistantStore::cancelPending(const PlenwickAction& action) {
    const QString id = action.id;
    if (m_performing.contains(id)) return;
    const std::optional<PlenwickAction> current = this->action(id);
    if (!current || current->status != Status::pending) return;
    m_performed.insert(id);
    persist();
    PlenwickAction declined = *current;
    declined.status = Status::declined;
    upsert(declined);
    noteEventStarts();
    reportStatus(id, Status::declined);
}

void AssistantStore::retry(const PlenwickAction& action, std::optional<QString> shown) {
    async::detach(retryNow(action, std::move(shown)), lcStore, u"Assistant retry"_s);
}

QCoro::Task<bool> AssistantStore::retryNow(PlenwickAction given, std::optional<QString> shown) {
    QPointer<AssistantStore> self(this);
    const QString seen = shown.value_or(shownKey(given));
    const std::optional<PlenwickAction> found = action(given.id);
    if (!found || found->status != Status::failed || m_performing.contains(given.id)) co_return false;
    // A retry is an OK as much as an accept: for what the card showed, and only where it can tell.
    setAskedAgain(given.id, false);
    if (!stillAsShown(*found, seen)) co_return false;
    if (!runsWithoutAsking(*found))
        if (const assistant::Target t = target(*found); !t.resolved) {
            setLastError(t.text);
            co_return false;
        }
    const Ticket started = ticket();
    m_performed.remove(given.id);
    PlenwickAction again = *found;
    again.status = Status::pending;
    again.error.reset();
    upsert(again);
    noteEventStarts();
    const Status report = again.scope == PlenwickAction::Scope::own ? Status::applied : Status::accepted;
    const Performed outcome = co_await perform(again, report, false, seen);
    if (!self || !isCurrent(started)) co_return false;
    if (outcome.done) co_return true;
    const std::optional<PlenwickAction> after = action(given.id);
    // A retry the claim turned away stays a failed action that can be tried again.
    if (after && after->status == Status::pending && !m_performed.contains(given.id)) {
        PlenwickAction failed = *after;
        failed.status = Status::failed;
        failed.error = outcome.failure ? outcome.failure : found->error;
        upsert(failed);
        noteEventStarts();
    }
    if (outcome.changed) setLastError(kChangedText);
    else reportFailure(after.value_or(*found), outcome.failure);
    co_return false;
}

bool AssistantStore::stillAsShown(const PlenwickAction& fresh, const QString& shown) {
    if (shownKey(fresh) == shown) return true;
    // Nothing ran: the card is drawn from the current copy and says so.
    setAskedAgain(fresh.id, true);
    setLastError(kChangedText);
    DebugLog::log(u"Plenwick: "_s + fresh.id + u" changed before the user's OK reached it"_s);
    return false;
}

void AssistantStore::reportFailure(const PlenwickAction& action, const std::optional<QString>& failure) {
    PlenwickAction told = action;
    if (!told.error && failure) told.error = failure;
    setLastError(assistant::failureLine(told));
}

bool AssistantStore::hasLocalInverse(const PlenwickAction& action) const {
    const auto it = m_inverses.constFind(action.id);
    return it != m_inverses.cend() && it->kind() != PlenwickInverse::Kind::none;
}

QList<bool> AssistantStore::workAcceptModes() const {
    return assistant::workAcceptModes(m_store.settings().plenwickAcceptOptions);
}

void AssistantStore::reportStatus(const QString& id, PlenwickAction::Status status, std::optional<QString> error,
                                  std::optional<QMap<QString, QString>> result) {
    // Once the server has the report, a read started before it still brings the older status.
    const auto run = [](QPointer<AssistantStore> self, Ticket started, QCoro::Task<bool> report, QString id,
                        PlenwickAction::Status status) -> QCoro::Task<> {
        const bool told = co_await std::move(report);
        if (!self || !self->isCurrent(started)) co_return;
        self->m_reporting.remove(id);
        self->noteLocalChange(LocalChange::Of::action, id);
        // What was kept is told now; one that failed goes again after the next read of the day.
        if (const auto it = self->m_kept.find(id);
            told && it != self->m_kept.end() && it->status == status && !it->reported) {
            it->reported = true;
            self->persist();
        }
    };
    if (m_kept.contains(id) && m_kept.value(id).status == status) m_reporting.insert(id);
    async::detach(run(this, ticket(), sendReport(m_api, id, status, std::move(error), std::move(result)), id, status),
                  lcStore, u"Assistant status report"_s);
}

QCoro::Task<bool> AssistantStore::sendReport(AssistantAPI api, QString id, PlenwickAction::Status status,
                                             std::optional<QString> error,
                                             std::optional<QMap<QString, QString>> result) {
    // The local state is final already; the server's answer changes nothing.
    try {
        co_await api.updateAction(id, status, error, result);
        co_return true;
    } catch (const std::exception&) {
    }
    co_return false;
}
