/*
 * Runs the chat one turn at a time: send() appends a user message and an empty reply, then starts
 * the coroutine runTurn(), which reads the server's events and hands them one by one to
 * handleTurnEvent(). Streamed text grows in m_streamingText and reaches the reply as a whole in
 * finishTurn(), which also frees the chat for the next turn and sends a waiting note. The shared
 * TurnRun ties the coroutine to the chat: once m_turn no longer points to it, or the session epoch
 * has moved on, the coroutine must not touch any state. Message changes go through setMessages(),
 * so the model, the signal and m_canClearChat stay in step.
 */
#include "Store/Assistant/AssistantChat.h"

#include "Models/PlenwickWire.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantRules.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Ports/DateNavigation.h"
#include "Store/Ports/StorePorts.h"
#include "Support/AsyncDetach.h"
#include "Support/Characters.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"
#include "Support/WireKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUuid>

using namespace Qt::StringLiterals;

// One turn's state, shared by the chat (m_turn) and the coroutine. Its address doubles as the
// turn's identity, so it must not be reused for another turn.
struct AssistantChat::TurnRun {
    QString replyID;
    QString userID;
    QString text;
    bool isAuto = false;
    QDateTime selectedDay;
    std::optional<QString> contextEventKey;
    // The session epoch when the turn was sent; compared again after each wait.
    quint64 epoch = 0;
    // Dropping the stream aborts its request.
    std::optional<AssistantTurn> stream;
    // Set together with dropping the stream, because the coroutine may be waiting at that moment
    // and learns of the stop only when it resumes.
    bool cancelled = false;
    // Set by a Done or Failure event. A stream that ends without it, and without a stop, counts as
    // a lost connection.
    bool endedByServer = false;
};

namespace {

const QString kUnavailable = u"Plenwick isn't available right now."_s;

QString trimmed(const QString& text) { return text.trimmed(); }

}  // namespace

AssistantChat::AssistantChat(AppStore& store, AssistantStore& assistant, const AssistantAPI& api)
    : QObject(&assistant),
      m_store(store),
      m_assistant(assistant),
      m_api(api),
      m_messageModel(new AssistantMessages(this)) {}

AssistantChat::~AssistantChat() = default;

bool AssistantChat::isAvailable() const { return m_assistant.isAvailable(); }

// ---- observed fields --------------------------------------------------------------------------------

void AssistantChat::setMessages(QList<PlenwickMessage> messages) {
    if (m_messages != messages) {
        m_messages = std::move(messages);
        m_messageModel->setMessages(m_messages);
        emit messagesChanged();
    }
    updateCanClearChat();
}

void AssistantChat::setIsSending(bool sending) {
    if (assign(m_isSending, sending)) emit isSendingChanged();
    updateCanClearChat();
}

void AssistantChat::setDraft(const QString& draft) {
    if (assign(m_draft, draft)) emit draftChanged();
}

// Derived from the messages and m_isSending, so the setters of both must call it.
void AssistantChat::updateCanClearChat() {
    if (assign(m_canClearChat, !m_messages.isEmpty() && !m_isSending)) emit canClearChatChanged();
}

void AssistantChat::setFocusRequest(int request) {
    m_focusRequest = request;
    emit focusRequestChanged();
}

void AssistantChat::setComposerFocusPending(bool pending) {
    if (m_composerFocusPending == pending) return;
    m_composerFocusPending = pending;
    emit composerFocusPendingChanged();
}

void AssistantChat::requestComposerFocus() {
    // The pending mark goes first, so whoever reacts to the focus request already sees it.
    setComposerFocusPending(true);
    setFocusRequest(m_focusRequest + 1);
}

QVariantMap AssistantChat::qmlRetryTexts() const {
    QVariantMap out;
    for (auto it = m_retryTexts.cbegin(); it != m_retryTexts.cend(); ++it) out.insert(it.key(), it.value());
    return out;
}

// ---- the day's thread and resets ----------------------------------------------------------------------

void AssistantChat::takeThread(const std::optional<PlenwickThread>& thread) {
    // The running turn finds its messages by local id; replacing the list now would leave its
    // reply with nowhere to go.
    if (m_isSending) return;
    // A failed turn stays only within its own thread: another day's thread starts clean.
    const bool sameThread = !m_threadID || (thread && thread->id == *m_threadID);
    // Overwrites the id that sameThread was compared with, so that comparison has to come first.
    // Having no id yet counts as the same thread, which keeps a first turn that failed before the
    // server named its thread.
    if (assign(m_threadID, thread ? std::optional<QString>(thread->id) : std::nullopt)) emit threadIDChanged();
    // Turns m_serverIDs around, so messages from the server get back the ids the chat already
    // shows them under. With "A" → "S1" stored, a payload message "S1" becomes "A", and retry
    // texts keyed by local id still match.
    QHash<QString, QString> localOf;
    for (auto it = m_serverIDs.cbegin(); it != m_serverIDs.cend(); ++it)
        if (!localOf.contains(it.value())) localOf.insert(it.value(), it.key());
    QList<PlenwickMessage> messages = thread ? thread->messages : QList<PlenwickMessage>();
    if (!localOf.isEmpty())
        for (PlenwickMessage& m : messages)
            if (const auto it = localOf.constFind(m.id); it != localOf.cend()) m.id = *it;
    setMessages(sameThread ? assistant::keepFailedTurns(m_messages, std::move(messages)) : std::move(messages));
}

void AssistantChat::reset() {
    // Goes first: a dropped turn never reaches finishTurn(), so the lines below must clear the
    // sending flag, the status and the streamed text themselves.
    dropTurn();
    if (assign(m_threadID, std::optional<QString>())) emit threadIDChanged();
    setMessages({});
    if (assign(m_status, std::optional<QString>())) emit statusChanged();
    setIsSending(false);
    setDraft({});
    clearStreamingText();
    m_pendingNotes.clear();
    m_cancelledTurns.clear();
    if (!m_retryTexts.isEmpty()) {
        m_retryTexts.clear();
        emit retryTextsChanged();
    }
    m_serverIDs.clear();
}

// ---- turns --------------------------------------------------------------------------------------------

QString AssistantChat::turnFailureText(const QString& code, const QString& message) {
    if (code == "assistant_unavailable"_L1) return kUnavailable;
    if (code == "daily_limit"_L1 || code == "plenwick_blocked"_L1 || code == "turn_in_progress"_L1) {
        // The client's refusal texts are the ones for these codes.
        const AssistantAPIError refusal = AssistantAPIError::http(
            409, QString::fromUtf8(QJsonDocument(QJsonObject{{wirekeys::error, code}}).toJson(QJsonDocument::Compact)));
        if (const std::optional<QString> text = refusal.turnRefusal()) return *text;
    }
    // Any other code, or one without a refusal text, shows the server's own message.
    return message;
}

// Refuses silently while a turn runs or when the text is over the limit, so callers that clear
// their input must check both beforehand.
void AssistantChat::send(const QString& text, const std::optional<QString>& about, bool autoSent) {
    if (m_isSending || Characters::count(text) > kMaxTurnText) return;
    // One instant serves for the whole turn: it closes the open windows of stopped turns, starts
    // this turn and stamps both messages. Actions created from now on no longer count as a stopped
    // turn's.
    const QDateTime at = m_store.clock().now();
    for (CancelledTurn& turn : m_cancelledTurns)
        if (!turn.to) turn.to = at;
    m_turnStartedAt = at;

    PlenwickMessage user;
    // Canonical upper-case UUIDs, as the server writes its own.
    user.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    user.role = PlenwickMessage::Role::user;
    user.text = text;
    user.isAuto = autoSent;
    user.at = at;
    PlenwickMessage reply;
    reply.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    reply.role = PlenwickMessage::Role::assistant;
    reply.at = at;
    reply.isStreaming = true;
    QList<PlenwickMessage> messages = m_messages;
    // The reply directly follows its user message; retryTurn() relies on this to remove the pair.
    messages << user << reply;
    setMessages(std::move(messages));

    clearStreamingText();
    setIsSending(true);
    if (assign(m_status, std::optional<QString>(u"Thinking\u2026"_s))) emit statusChanged();

    auto run = std::make_shared<TurnRun>();
    run->replyID = reply.id;
    run->userID = user.id;
    run->text = text;
    run->isAuto = autoSent;
    run->contextEventKey = about;
    run->epoch = m_store.sessionEpoch();
    // The navigation port may be null; the turn then uses the current time as its day.
    const ports::DateNavigation* navigation = m_store.ports().dateNavigation;
    run->selectedDay = navigation ? navigation->selectedDay() : at;
    // Must be set before runTurn() is called: the coroutine runs at once up to its first wait, and
    // gone() compares its run with m_turn.
    m_turn = run;
    async::detach(runTurn(run), lcStore, u"Assistant turn"_s);
}

QCoro::Task<> AssistantChat::runTurn(std::shared_ptr<TurnRun> run) {
    // The chat can be destroyed during a wait. gone() tests this pointer before it reads any
    // member, so it has to be the first check after each co_await.
    QPointer<AssistantChat> self(this);
    // Work of a turn whose session ended, or that a reset dropped, changes nothing.
    const auto gone = [&] { return !self || m_store.sessionEpoch() != run->epoch || m_turn != run; };
    run->stream.emplace(m_api.turn(m_threadID, run->text, run->selectedDay, run->contextEventKey, run->isAuto));
    std::optional<std::exception_ptr> failure;
    for (;;) {
        // A stop may have emptied the stream while the last event was being handled, so this is
        // checked before the stream is used again.
        if (run->cancelled || !run->stream) break;
        std::optional<PlenwickTurnEvent> event;
        try {
            event = co_await run->stream->next();
        } catch (...) {
            // Only stored here: whether the turn still counts has to be settled before the failure
            // may change the chat.
            failure = std::current_exception();
        }
        if (gone()) co_return;
        if (failure || !event) break;
        co_await handleTurnEvent(run, *event);
        // Carrying out an action can wait too, and the session may end or the chat be reset
        // meanwhile.
        if (gone()) co_return;
    }

    // A stopped reply keeps what had arrived, and says it was stopped.
    const auto stoppedText = [&] {
        // The message itself holds no more than the first piece of the stream; finishTurn() fills
        // in the rest, as a stopped reply is not an error.
        const bool streamed = !m_streamingText.isEmpty();
        editMessage(run->replyID, [&](PlenwickMessage& m) {
            if (!streamed && m.text.isEmpty()) m.text = u"Stopped."_s;
            m.isStopped = true;
        });
    };
    if (!failure) {
        if (run->cancelled) {
            stoppedText();
        } else if (!run->endedByServer) {
            editMessage(run->replyID, [&](PlenwickMessage& m) {
                // Copied here because finishTurn() leaves the text of error replies alone.
                if (!m_streamingText.isEmpty()) m.text = m_streamingText;
                if (m.text.isEmpty()) m.text = u"I lost the connection before I could finish. Try again?"_s;
                m.isError = true;
            });
        }
    } else {
        std::optional<AssistantAPIError> error;
        try {
            // Rethrown to recover its type. Anything but an AssistantAPIError leaves `error` empty
            // and ends as a lost connection, or as stopped if the user stopped the turn.
            std::rethrow_exception(*failure);
        } catch (const AssistantAPIError& e) {
            error = e;
        } catch (...) {
        }
        using K = AssistantAPIError::Kind;
        // The order of cases matters. An unavailable assistant is noted even when the turn was
        // stopped; a stop comes before the rest, so an error caused by aborting the request
        // doesn't show as a lost connection.
        if (error && (error->kind() == K::unavailable || (error->kind() == K::http && error->status() == 404))) {
            m_assistant.setAvailability(AssistantStore::Availability::off);
            editMessage(run->replyID, [](PlenwickMessage& m) {
                m.text = kUnavailable;
                m.isError = true;
            });
        } else if (run->cancelled) {
            stoppedText();
        } else if (const std::optional<QString> refusal = error ? error->turnRefusal() : std::nullopt) {
            editMessage(run->replyID, [&](PlenwickMessage& m) {
                m.text = *refusal;
                m.isError = true;
            });
        } else {
            editMessage(run->replyID, [&](PlenwickMessage& m) {
                if (!m_streamingText.isEmpty()) m.text = m_streamingText;
                else if (m.text.isEmpty()) m.text = u"I lost the connection before I could answer. Try again?"_s;
                m.isError = true;
            });
        }
    }
    finishTurn(*run);
}

// Both parameters are taken by value, so they live in the coroutine's frame and stay valid across
// the wait for an action.
QCoro::Task<> AssistantChat::handleTurnEvent(std::shared_ptr<TurnRun> running, PlenwickTurnEvent event) {
    using E = PlenwickTurnEvent;
    TurnRun& run = *running;
    if (const auto* e = event.getIf<E::Thread>()) {
        if (assign(m_threadID, std::optional<QString>(e->id))) emit threadIDChanged();
    } else if (const auto* e = event.getIf<E::Status>()) {
        if (assign(m_status, std::optional<QString>(e->text))) emit statusChanged();
    } else if (const auto* e = event.getIf<E::Text>()) {
        if (assign(m_status, std::optional<QString>())) emit statusChanged();
        appendStreamed(e->delta, run.replyID);
    } else if (const auto* e = event.getIf<E::Action>()) {
        const PlenwickAction action = e->action;
        // The assistant takes the action before its id appears on the message, so a view that
        // reacts to the message can find it.
        m_assistant.takeTurnAction(action);
        editMessage(run.replyID, [&](PlenwickMessage& m) {
            if (!m.actionIDs.contains(action.id)) m.actionIDs.append(action.id);
        });
        // The next event waits for it.
        co_await m_assistant.carryOutTurnAction(action);
    } else if (const auto* e = event.getIf<E::Choices>()) {
        editMessage(run.replyID, [&](PlenwickMessage& m) { m.choices = e->choices; });
    } else if (const auto* e = event.getIf<E::Connect>()) {
        editMessage(run.replyID, [&](PlenwickMessage& m) {
            // One card per service: a repeated one is ignored and the first stays.
            for (const PlenwickConnectCard& c : m.connect)
                if (c.service == e->card.service) return;
            m.connect.append(e->card);
        });
    } else if (const auto* e = event.getIf<E::Done>()) {
        m_assistant.setAvailability(AssistantStore::Availability::on);
        if (e->messageId) adopt(*e->messageId, run.replyID);
        if (e->userMessageId) adopt(*e->userMessageId, run.userID);
        run.endedByServer = true;
    } else if (const auto* e = event.getIf<E::Failure>()) {
        if (e->code == "assistant_unavailable"_L1) m_assistant.setAvailability(AssistantStore::Availability::off);
        const QString text = turnFailureText(e->code, e->message);
        // The failure's text replaces whatever had streamed, and finishTurn() keeps it because the
        // reply is now an error.
        editMessage(run.replyID, [&](PlenwickMessage& m) {
            m.text = text;
            m.isError = true;
        });
        run.endedByServer = true;
    }
}

// The common end of each turn that was not dropped: completed, stopped or failed.
void AssistantChat::finishTurn(TurnRun& run) {
    // Copied into the message before the streamed text is cleared, so the reply's text is never
    // missing from both.
    const QString streamed = m_streamingText;
    editMessage(run.replyID, [&](PlenwickMessage& m) {
        if (!streamed.isEmpty() && streamed != m.text && !m.isError) m.text = streamed;
        m.isStreaming = false;
    });
    clearStreamingText();
    // Must come before sendPendingNote() below, as send() refuses while the flag is set.
    setIsSending(false);
    if (assign(m_status, std::optional<QString>())) emit statusChanged();
    m_turnStartedAt.reset();
    run.stream.reset();
    if (m_turn.get() == &run) m_turn.reset();
    bool failed = false;
    for (const PlenwickMessage& m : m_messages)
        if (m.id == run.replyID) failed = m.isError;
    // Automatic notes get no retry. The user's text returns to the composer only if that is empty,
    // so anything typed during the turn is kept.
    if (!run.isAuto && failed) {
        m_retryTexts.insert(run.replyID, run.text);
        emit retryTextsChanged();
        if (m_draft.isEmpty()) setDraft(run.text);
    }
    // A listener may start a turn of its own here; sendPendingNote() then does nothing and the
    // note waits for that turn's end.
    emit turnFinished();
    if (!m_pendingNotes.isEmpty()) sendPendingNote();
}

void AssistantChat::editMessage(const QString& id, const std::function<void(PlenwickMessage&)>& edit) {
    // Edits a copy, so setMessages() can compare it with the current list and stay quiet when the
    // edit changed nothing. An unknown id is ignored.
    QList<PlenwickMessage> next = m_messages;
    for (PlenwickMessage& m : next)
        if (m.id == id) {
            edit(m);
            setMessages(std::move(next));
            return;
        }
}

// Only the first piece goes into the message; later ones grow m_streamingText alone, so the
// message list doesn't change with each piece. After "He" and "llo" the message holds "He" and
// m_streamingText "Hello", which finishTurn() then writes to the message.
void AssistantChat::appendStreamed(const QString& delta, const QString& id) {
    const bool first = m_streamingText.isEmpty();
    m_streamingText += delta;
    emit streamingTextChanged();
    if (first) editMessage(id, [&](PlenwickMessage& m) { m.text = delta; });
    const std::chrono::milliseconds at = m_store.clock().elapsed();
    // Limits scroll ticks to one per 150 ms: after a tick at 1000 ms, text at 1100 ms gives none
    // and text at 1160 ms gives the next. The field starts at half the lowest value, so the first
    // subtraction can't overflow.
    if (at - m_lastScrollTick > std::chrono::milliseconds(150)) {
        m_lastScrollTick = at;
        ++m_streamScrollTick;
        emit streamScrollTickChanged();
    }
}

void AssistantChat::clearStreamingText() {
    // Raised before the text changes, so a listener of streamingTextChanged already sees the new
    // generation. It rises even if the text was empty.
    ++m_streamingTextGeneration;
    if (assign(m_streamingText, QString())) emit streamingTextChanged();
}

void AssistantChat::endStreamForTesting() { clearStreamingText(); }

// The message keeps its local id; only the pairing is recorded, and takeThread() uses it later to
// translate the server's ids.
void AssistantChat::adopt(const QString& serverID, const QString& localID) {
    if (serverID == localID) return;
    m_serverIDs.insert(localID, serverID);
    m_assistant.adoptChoices(serverID, localID);
}

// Unlike cancelTurn(), this also lets go of m_turn, so the coroutine leaves without finishTurn()
// and without turnFinished.
void AssistantChat::dropTurn() {
    if (!m_turn) return;
    // The turn's task sees that it is no longer the store's and changes nothing.
    m_turn->cancelled = true;
    m_turn->stream.reset();
    m_turn.reset();
}

void AssistantChat::cancelTurn() {
    if (!m_isSending || !m_turn) return;
    // The window has no end yet; the next send() sets it. Until then new actions of this thread
    // count as the stopped turn's.
    if (m_turnStartedAt) noteCancelledTurn({m_threadID, *m_turnStartedAt, std::nullopt});
    // m_turn stays, so the coroutine still counts as current, marks the reply as stopped and calls
    // finishTurn(). Until then the chat remains in the sending state.
    m_turn->cancelled = true;
    // Dropping the stream aborts the request; the turn finishes on its own.
    m_turn->stream.reset();
}

void AssistantChat::retryTurn(const QString& messageID) {
    if (m_isSending) return;
    const auto it = m_retryTexts.constFind(messageID);
    if (it == m_retryTexts.cend()) return;
    // Copied first, since erasing the entry invalidates the iterator.
    const QString text = *it;
    m_retryTexts.erase(it);
    emit retryTextsChanged();
    QList<PlenwickMessage> next = m_messages;
    for (qsizetype i = 0; i < next.size(); ++i) {
        if (next.at(i).id != messageID) continue;
        next.removeAt(i);
        // Removes the user message just above as well, because send() appends a new pair. If its
        // text differs it belongs to something else and stays.
        if (i > 0 && next.at(i - 1).role == PlenwickMessage::Role::user && next.at(i - 1).text == text)
            next.removeAt(i - 1);
        break;
    }
    setMessages(std::move(next));
    // finishTurn() may have put this text into the composer; it is cleared so it isn't left there
    // to send twice. A draft the user has changed stays.
    if (trimmed(m_draft) == text) setDraft({});
    send(text, std::nullopt, false);
}

void AssistantChat::sendDraft() {
    if (m_isSending || m_assistant.availability() == AssistantStore::Availability::off) return;
    const QString text = trimmed(m_draft);
    // Checked here although send() checks the length too: send() would refuse silently after the
    // draft was cleared. 8000 characters go out; 8001 stay in the composer.
    if (text.isEmpty() || Characters::count(text) > kMaxTurnText) return;
    setDraft({});
    send(text, std::nullopt, false);
}

void AssistantChat::sendNote(const QString& note) {
    const QString text = trimmed(note);
    if (text.isEmpty()) return;
    if (m_isSending) {
        // Waiting notes go out in order, one per finished turn.
        m_pendingNotes.append(text);
        return;
    }
    send(text, std::nullopt, true);
}

void AssistantChat::sendPendingNote() {
    if (m_isSending || m_pendingNotes.isEmpty()) return;
    send(m_pendingNotes.takeFirst(), std::nullopt, true);
}

void AssistantChat::send(const QString& text, const QVariant& about, bool autoSent) {
    // An undefined, null or empty value from QML means no event.
    const QString key = about.toString();
    send(text, key.isEmpty() ? std::nullopt : std::optional(key), autoSent);
}

// ---- cancelled turns ----------------------------------------------------------------------------------

bool AssistantChat::fromCancelledTurn(const PlenwickAction& action) const {
    // Without a creation time the action can't be placed in a turn, so it isn't held back.
    if (!action.createdAt) return false;
    for (const CancelledTurn& turn : m_cancelledTurns) {
        // Threads rule a turn out only when both are known and differ; a turn stopped before its
        // thread was named is judged by time alone.
        if (turn.threadID && action.threadId && *turn.threadID != *action.threadId) continue;
        // The window opens kStoppedTurnLead early and excludes its end. For a turn from 10:00:00
        // with the next sent at 10:01:00, it covers 09:59:55 up to but not including 10:01:00;
        // without an end it stays open.
        const QDateTime from = turn.from.addSecs(-kStoppedTurnLead.count());
        if (*action.createdAt >= from && (!turn.to || *action.createdAt < *turn.to)) return true;
    }
    return false;
}

void AssistantChat::noteCancelledTurn(CancelledTurn turn) {
    // Keeps the ten latest stopped turns; the oldest is forgotten first.
    if (m_cancelledTurns.size() >= 10) m_cancelledTurns.removeFirst();
    m_cancelledTurns.append(std::move(turn));
}

// ---- clearing -----------------------------------------------------------------------------------------

void AssistantChat::clearChat() {
    if (!m_canClearChat) return;
    // Kept for putting the chat back: it is emptied at once, before the server has answered.
    const std::optional<QString> threadID = m_threadID;
    const QList<PlenwickMessage> messages = m_messages;
    setMessages({});
    if (assign(m_threadID, std::optional<QString>())) emit threadIDChanged();
    if (assign(m_status, std::optional<QString>())) emit statusChanged();
    async::detach(runClearChat(threadID, messages), lcStore, u"Assistant clear chat"_s);
}

QCoro::Task<> AssistantChat::runClearChat(std::optional<QString> threadID, QList<PlenwickMessage> messages) {
    QPointer<AssistantChat> self(this);
    // Taken before the wait; if it is no longer current afterwards, the old chat is not restored
    // and no error is shown.
    const AssistantStore::Ticket started = m_assistant.ticket();
    std::exception_ptr failure;
    try {
        co_await m_api.clearThread(m_store.clock().now());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !m_assistant.isCurrent(started) || !failure) co_return;
    // A conversation begun meanwhile stays: only an empty chat gets the old one back.
    if (m_messages.isEmpty()) {
        if (assign(m_threadID, threadID)) emit threadIDChanged();
        setMessages(messages);
    }
    // The error is shown even when a newer conversation kept the old one from coming back.
    m_store.setLastError(u"Couldn't clear the chat: "_s + describeFailure(failure).text);
}
