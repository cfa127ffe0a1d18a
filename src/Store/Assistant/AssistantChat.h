#pragma once

// The chat with the assistant (`Store.assistant.chat`), a piece of the
// assistant's part: the day's thread as its messages, the composer's draft and
// keyboard focus, and the turns: one sent and streamed at a time, stopped by
// the user (what the server still makes for it is skipped), a failed one's
// text kept for a retry, automatic notes waiting for the running turn's end,
// and clearing the chat. The actions a turn makes go to the assistant, which
// keeps and carries them out. Its fields notify only on a real change, but
// `focusRequest` on every write; the thread's, the turn's and the draft's
// changes move the assistant's `revision` too.

#include "Models/PlenwickAction.h"
#include "Models/PlenwickMessage.h"
#include "Services/Server/AssistantAPI.h"
#include "Store/Assistant/AssistantMessages.h"
#include "Store/Ports/AssistantTurns.h"
#include "Store/Ports/ComposerFocus.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class AppStore;
class AssistantStore;

class AssistantChat : public QObject, public ports::AssistantTurns, public ports::ComposerFocus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString threadID READ qmlThreadID NOTIFY threadIDChanged)
    Q_PROPERTY(AssistantMessages* messages READ messageModel CONSTANT)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(QString status READ qmlStatus NOTIFY statusChanged)
    Q_PROPERTY(QString streamingText READ streamingText NOTIFY streamingTextChanged)
    Q_PROPERTY(int streamScrollTick READ streamScrollTick NOTIFY streamScrollTickChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool canClearChat READ canClearChat NOTIFY canClearChatChanged)
    // Failed reply id → the text a retry sends.
    Q_PROPERTY(QVariantMap retryTexts READ qmlRetryTexts NOTIFY retryTextsChanged)
    // Bumped (any write notifies) to move the keyboard focus into the composer.
    Q_PROPERTY(int focusRequest READ focusRequest WRITE setFocusRequest NOTIFY focusRequestChanged)
    // The composer takes the keyboard focus when it next comes on screen (and clears this).
    Q_PROPERTY(bool composerFocusPending READ composerFocusPending WRITE setComposerFocusPending NOTIFY
                   composerFocusPendingChanged)

public:
    static constexpr int kMaxTurnText = 8000;
    static constexpr std::chrono::seconds kStoppedTurnLead{5};

    AssistantChat(AppStore& store, AssistantStore& assistant, const AssistantAPI& api);
    ~AssistantChat() override;

    // ---- ports ---------------------------------------------------------------------------------

    bool isAvailable() const override;
    bool isSending() const override { return m_isSending; }
    void send(const QString& message, const std::optional<QString>& about, bool autoSent) override;
    // Marks the composer to take the focus when next shown and raises the focus request.
    void requestComposerFocus() override;

    // ---- state ---------------------------------------------------------------------------------

    const std::optional<QString>& threadID() const { return m_threadID; }
    const QList<PlenwickMessage>& messages() const { return m_messages; }
    AssistantMessages* messageModel() const { return m_messageModel; }
    QString qmlStatus() const { return m_status.value_or(QString()); }
    const QString& streamingText() const { return m_streamingText; }
    // Changes whenever the running reply is replaced rather than grown: while
    // it stays, each new streamingText starts with the one before.
    quint64 streamingTextGeneration() const { return m_streamingTextGeneration; }
    int streamScrollTick() const { return m_streamScrollTick; }
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool canClearChat() const { return m_canClearChat; }
    const QHash<QString, QString>& retryTexts() const { return m_retryTexts; }
    // Local message id → the id the server gave it.
    const QHash<QString, QString>& serverIDs() const { return m_serverIDs; }
    int focusRequest() const { return m_focusRequest; }
    void setFocusRequest(int request);
    bool composerFocusPending() const { return m_composerFocusPending; }
    void setComposerFocusPending(bool pending);

    // ---- turns ---------------------------------------------------------------------------------

    // Sends the composer's text; nothing while a turn runs, the assistant is off, or the text is empty or too long.
    Q_INVOKABLE void sendDraft();
    // An automatic note; while a turn runs it waits for the turn's end.
    Q_INVOKABLE void sendNote(const QString& text);
    // Stops the running turn; actions the server still makes for it are skipped.
    Q_INVOKABLE void cancelTurn();
    // Sends a failed turn's text again.
    Q_INVOKABLE void retryTurn(const QString& messageID);
    Q_INVOKABLE void send(const QString& text, const QVariant& about, bool autoSent);
    Q_INVOKABLE void clearChat();
    static QString turnFailureText(const QString& code, const QString& message);

    // Benchmarks drive the thread through these: the thread as `messages`, text
    // arriving for the streaming reply `id` as a turn hands it over, and the
    // streamed text dropped again.
    void setMessagesForTesting(QList<PlenwickMessage> messages) { setMessages(std::move(messages)); }
    void streamForTesting(const QString& delta, const QString& id) { appendStreamed(delta, id); }
    void endStreamForTesting();

    // ---- cancelled turns -------------------------------------------------------------------------

    struct CancelledTurn {
        std::optional<QString> threadID;
        QDateTime from;
        std::optional<QDateTime> to;
    };
    // Whether the action was created during a turn the user stopped.
    bool fromCancelledTurn(const PlenwickAction& action) const;
    void noteCancelledTurn(CancelledTurn turn);

    // ---- the assistant's ---------------------------------------------------------------------------

    // The thread of a day's payload; while a turn runs the chat keeps its own.
    void takeThread(const std::optional<PlenwickThread>& thread);
    // Forgets the thread, the running turn and what waits; the assistant's reset calls it.
    void reset();

signals:
    void threadIDChanged();
    void messagesChanged();
    void isSendingChanged();
    void statusChanged();
    void streamingTextChanged();
    void streamScrollTickChanged();
    void draftChanged();
    void canClearChatChanged();
    void retryTextsChanged();
    void focusRequestChanged();
    void composerFocusPendingChanged();
    // A chat turn ended, whatever happened.
    void turnFinished();

private:
    template <class T>
    static bool assign(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        return true;
    }

    struct TurnRun;
    QCoro::Task<> runTurn(std::shared_ptr<TurnRun> run);
    QCoro::Task<> handleTurnEvent(std::shared_ptr<TurnRun> run, PlenwickTurnEvent event);
    void finishTurn(TurnRun& run);
    // Changes the message with this id, when there is one.
    void editMessage(const QString& id, const std::function<void(PlenwickMessage&)>& edit);
    void appendStreamed(const QString& delta, const QString& id);
    void clearStreamingText();
    void adopt(const QString& serverID, const QString& localID);
    void sendPendingNote();
    void dropTurn();
    QCoro::Task<> runClearChat(std::optional<QString> threadID, QList<PlenwickMessage> messages);
    void setMessages(QList<PlenwickMessage> messages);
    void setIsSending(bool sending);
    void updateCanClearChat();
    QString qmlThreadID() const { return m_threadID.value_or(QString()); }
    QVariantMap qmlRetryTexts() const;

    AppStore& m_store;
    AssistantStore& m_assistant;
    const AssistantAPI& m_api;
    AssistantMessages* m_messageModel = nullptr;

    std::optional<QString> m_threadID;
    QList<PlenwickMessage> m_messages;
    std::optional<QString> m_status;
    bool m_isSending = false;
    QString m_streamingText;
    quint64 m_streamingTextGeneration = 0;
    QString m_draft;
    bool m_canClearChat = false;
    int m_focusRequest = 0;
    bool m_composerFocusPending = false;
    std::optional<QDateTime> m_turnStartedAt;
    std::shared_ptr<TurnRun> m_turn;
    QHash<QString, QString> m_retryTexts;
    QStringList m_pendingNotes;
    int m_streamScrollTick = 0;
    std::chrono::milliseconds m_lastScrollTick{std::numeric_limits<qint64>::min() / 2};
    QList<CancelledTurn> m_cancelledTurns;
    QHash<QString, QString> m_serverIDs;
};
