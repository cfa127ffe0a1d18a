#pragma once

// The store's part for the assistant (`Store.assistant`): what the server's
// assistant has for the current day (brief, needs-you items, actions, chat),
// kept from the server's day payload and cached under "plenwickToday", with the
// bookkeeping that makes every action run at most once on this machine.
//
// Observed fields notify only on a real change (an equal value is stored
// silently); `revealRequest` notifies on every write. Its waits run on the
// store's clock. Work that waits on the network compares the hub's session
// epoch afterwards and changes nothing for a user who has gone.

#include "Models/PlenwickAction.h"
#include "Models/PlenwickBrief.h"
#include "Models/PlenwickMessage.h"
#include "Models/PlenwickTriage.h"
#include "Services/AssistantAPI.h"
#include "Store/Assistant/AssistantMessages.h"
#include "Store/Assistant/AssistantRules.h"
#include "Store/Assistant/LocalBrief.h"
#include "Store/Ports/Assistant.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Store/Ports/AssistantTurns.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class AppStore;
class AssistantEntries;
class QSettings;
Q_MOC_INCLUDE("Store/Assistant/AssistantEntries.h")

class AssistantStore : public QObject,
                       public ports::Assistant,
                       public ports::AssistantRefresh,
                       public ports::AssistantTurns {
    Q_OBJECT
    QML_ANONYMOUS
    // "unknown", "on", "off" or "unreachable".
    Q_PROPERTY(QString availability READ availabilityName NOTIFY availabilityChanged)
    // Why the assistant cannot be reached; empty otherwise.
    Q_PROPERTY(QString unreachableText READ unreachableText NOTIFY availabilityChanged)
    Q_PROPERTY(QStringList heldEventKeys READ qmlHeldEventKeys NOTIFY heldEventKeysChanged)
    // Moves with every change of the day's actions.
    Q_PROPERTY(int actionsVersion READ actionsVersion NOTIFY actionsChanged)
    Q_PROPERTY(AssistantMessages* messages READ messageModel CONSTANT)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(QString status READ qmlStatus NOTIFY statusChanged)
    Q_PROPERTY(QString streamingID READ qmlStreamingID NOTIFY streamingIDChanged)
    Q_PROPERTY(QString streamingText READ streamingText NOTIFY streamingTextChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool canClearChat READ canClearChat NOTIFY canClearChatChanged)
    // The needs-you entries, the done actions and the done count.
    Q_PROPERTY(AssistantEntries* entries READ entries CONSTANT)

public:
    enum class Availability { unknown, on, off, unreachable };

    // Today's payload as the server last sent it.
    struct SavedToday {
        QString day;
        std::optional<QString> etag;
        QByteArray raw;

        bool operator==(const SavedToday&) const = default;
        static SavedToday decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // Where a refresh's answer and the performing of actions go. Tests give
    // their own client; the store's is the hub's server with its tokens.
    struct Services {
        std::optional<AssistantAPI> api;
        // The user defaults; absent: QSettings() of the application.
        std::function<std::unique_ptr<QSettings>()> settings;
    };

    // The user-defaults keys.
    struct Key {
        static constexpr QLatin1StringView performed{"plenwick.performed"};
        static constexpr QLatin1StringView eventKeys{"plenwick.eventKeys"};
        static constexpr QLatin1StringView settledChoices{"plenwick.settledChoices"};
        static constexpr QLatin1StringView chosenChoices{"plenwick.chosenChoices"};
        static constexpr QLatin1StringView clearedDonePrefix{"plenwick.clearedDone."};
    };
    // How many entries of each id list and map are kept on disk: the newest.
    static constexpr qsizetype kPersistCap = 400;
    // The delay of a refresh that a trigger asks for.
    static constexpr std::chrono::milliseconds kNudgeDelay{350};

    explicit AssistantStore(AppStore& store, Services services = {});
    ~AssistantStore() override;

    // ---- ports ---------------------------------------------------------------------------------

    void reset() override;
    void refreshSoon(std::chrono::milliseconds delay) override;
    void refreshIfStale(std::chrono::seconds age) override;
    void clearHandledFetched() override { m_handledFetched.reset(); }
    void noteDayChanged() override;
    bool isAvailable() const override { return m_availability == Availability::on; }
    bool isSending() const override { return m_isSending; }
    void send(const QString& message, const std::optional<QString>& about, bool autoSent) override;

    // ---- refresh -------------------------------------------------------------------------------

    // Fetches the day's payload (with the cached tag) and applies a changed one.
    // Of overlapping refreshes only the one started last applies its answer.
    QCoro::Task<> refresh();
    Q_INVOKABLE void refreshNow();
    // Takes one answer of the day's payload for the day string `today`: a
    // changed payload is applied and cached (true); the same bytes again only
    // update the tag; a not-modified answer only the availability.
    bool takeToday(const AssistantAPI::TodayResult& result, const QString& today);

    // ---- state ---------------------------------------------------------------------------------

    Availability availability() const { return m_availability; }
    QString availabilityName() const;
    QString unreachableText() const { return m_unreachableText; }
    const std::optional<PlenwickBrief>& brief() const { return m_brief; }
    const PlenwickTriage& triage() const { return m_triage; }
    // Newest first.
    const QList<PlenwickAction>& actions() const { return m_actions; }
    int actionsVersion() const { return m_actionsVersion; }
    std::optional<PlenwickAction> action(const QString& id) const;
    const std::optional<QString>& threadID() const { return m_threadID; }
    const QList<PlenwickMessage>& messages() const { return m_messages; }
    AssistantMessages* messageModel() const { return m_messageModel; }
    const std::optional<QDateTime>& lastRefresh() const { return m_lastRefresh; }
    const std::optional<SavedToday>& saved() const { return m_saved; }
    const QSet<QString>& heldEventKeys() const { return m_heldEventKeys; }
    QStringList qmlHeldEventKeys() const;
    const QHash<QString, QString>& eventKeys() const { return m_eventKeys; }
    const QSet<QString>& performing() const { return m_performing; }
    const assistant::RecentIds& performed() const { return m_performed; }
    const QSet<QString>& failedHere() const { return m_failedHere; }
    const assistant::RecentIds& settledChoices() const { return m_settledChoices; }
    const QHash<QString, QString>& chosenChoices() const { return m_chosenChoices; }
    const QSet<QString>& clearedDone() const { return m_clearedDone; }
    const QList<PlenwickTriageItem>& handled() const { return m_handled; }
    bool handledLoaded() const { return m_handledLoaded; }
    const QHash<QString, QDateTime>& seenEventStarts() const { return m_seenEventStarts; }
    QString qmlStatus() const { return m_status.value_or(QString()); }
    QString qmlStreamingID() const { return m_streamingID.value_or(QString()); }
    const QString& streamingText() const { return m_streamingText; }
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool canClearChat() const { return m_canClearChat; }
    const std::optional<QString>& calendarHover() const { return m_calendarHover; }
    AssistantEntries* entries() const { return m_entries; }

    // Proposals oldest first; those of the local day of `day` whose block starts that day.
    QList<PlenwickAction> proposals() const { return assistant::proposals(m_actions); }
    QList<PlenwickAction> proposals(const QDateTime& day) const;
    QSet<QUuid> heldTaskIDs() const { return assistant::heldTaskIDs(m_actions); }
    // The event of the hub's list with this key.
    std::optional<CalendarEvent> appEvent(const QString& key) const;
    // Whether this machine may carry the action out without the user's OK.
    bool runsWithoutAsking(const PlenwickAction& action) const;

    // A needs-you card's pointer entering (with its target) or leaving (without) a card.
    void hoverOnCalendar(const std::optional<QString>& target, const QString& card);

    // The day's summary from the events and tasks the store holds.
    LocalBrief localBrief(const QDateTime& day) const;

    // ---- waiting work ----------------------------------------------------------------------------

    // Fails own pending actions older than 90 s.
    void expireStalePending(const QDateTime& now);
    // The user stops a pending own action.
    Q_INVOKABLE void cancelPending(const QString& id);
    // Own pending actions this machine would carry out now, oldest first.
    QList<PlenwickAction> waitingActions() const;

    // ---- chat turns ------------------------------------------------------------------------------

    // Sends the composer's text; nothing while a turn runs, the assistant is off, or the text is empty or too long.
    Q_INVOKABLE void sendDraft();
    // An automatic note; while a turn runs it waits for the turn's end.
    Q_INVOKABLE void sendNote(const QString& text);
    // Stops the running turn; actions the server still makes for it are skipped.
    Q_INVOKABLE void cancelTurn();
    // Sends a failed turn's text again.
    Q_INVOKABLE void retryTurn(const QString& messageID);
    int streamScrollTick() const { return m_streamScrollTick; }
    const QHash<QString, QString>& retryTexts() const { return m_retryTexts; }
    const QHash<QString, QString>& serverIDs() const { return m_serverIDs; }
    static constexpr int kMaxTurnText = 8000;
    static QString turnFailureText(const QString& code, const QString& message);

    // ---- cancelled turns -------------------------------------------------------------------------

    struct CancelledTurn {
        std::optional<QString> threadID;
        QDateTime from;
        std::optional<QDateTime> to;
    };
    // Whether the action was created during a turn the user stopped.
    bool fromCancelledTurn(const PlenwickAction& action) const;
    void noteCancelledTurn(CancelledTurn turn);

    // Replaces or inserts one action, as the operations on one action do.
    void upsert(const PlenwickAction& action);

    // Writes the id lists and maps to the user defaults, the newest kPersistCap of each.
    void persist();

    static constexpr std::chrono::seconds kPendingLifetime{90};
    static constexpr std::chrono::seconds kStoppedTurnLead{5};
    static inline const QString kExpiredText = QStringLiteral("Didn't go through — nothing was changed");

signals:
    void availabilityChanged();
    void briefChanged();
    void triageChanged();
    void actionsChanged();
    void threadIDChanged();
    void messagesChanged();
    void heldEventKeysChanged();
    void isSendingChanged();
    void statusChanged();
    void streamingIDChanged();
    void streamingTextChanged();
    void draftChanged();
    void canClearChatChanged();
    void lastRefreshChanged();
    void performingChanged();
    void failedHereChanged();
    void eventKeysChanged();
    void handledChanged();
    void calendarHoverChanged();
    void choicesChanged();
    // A refresh ended, also one whose answer was dropped (signed out, or a newer refresh started).
    void refreshFinished();
    void streamScrollTickChanged();
    void retryTextsChanged();
    // A chat turn ended, whatever happened.
    void turnFinished();

private:
    // The write rule: stores the value and says whether it differed.
    template <class T>
    static bool assign(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        return true;
    }

    QCoro::Task<> debounced(async::CancelToken token, std::chrono::milliseconds delay);
    // After an applied payload: expires, skips, holds and performs the waiting actions, oldest first.
    QCoro::Task<> carryOutWaitingWork(quint64 epoch);
    void skipCancelled(const PlenwickAction& action);
    struct TurnRun;
    QCoro::Task<> runTurn(std::shared_ptr<TurnRun> run);
    void handleTurnEvent(TurnRun& run, const PlenwickTurnEvent& event);
    void finishTurn(TurnRun& run);
    // Changes the message with this id, when there is one.
    void editMessage(const QString& id, const std::function<void(PlenwickMessage&)>& edit);
    void appendStreamed(const QString& delta, const QString& id);
    void adopt(const QString& serverID, const QString& localID);
    void sendPendingNote();
    void dropTurn();
    // A pending action that would reach other people waits for the user as a proposal.
    void holdAsProposal(const PlenwickAction& action);
    void apply(const PlenwickToday& today);
    void mergeActions(const QList<PlenwickAction>& incoming);
    void noteEventStarts();
    void updateHeldEventKeys();
    void updateCanClearChat();
    void pruneCardReads();
    void restore();
    void setAvailability(Availability availability, const QString& text = {});
    void setActions(QList<PlenwickAction> actions);
    void setMessages(QList<PlenwickMessage> messages);
    void setIsSending(bool sending);
    void reportStatus(const QString& id, PlenwickAction::Status status, std::optional<QString> error = {});
    QCoro::Task<> sendReport(AssistantAPI api, QString id, PlenwickAction::Status status,
                             std::optional<QString> error);
    bool waitsForCalendarChoice(const PlenwickAction& action) const;
    std::unique_ptr<QSettings> defaults() const;
    QDateTime now() const;

    AppStore& m_store;
    AssistantAPI m_api;
    std::function<std::unique_ptr<QSettings>()> m_settings;
    AssistantMessages* m_messageModel = nullptr;
    AssistantEntries* m_entries = nullptr;

    Availability m_availability = Availability::unknown;
    QString m_unreachableText;
    std::optional<PlenwickBrief> m_brief;
    PlenwickTriage m_triage;
    QList<PlenwickAction> m_actions;
    int m_actionsVersion = 0;
    std::optional<QString> m_threadID;
    QList<PlenwickMessage> m_messages;
    std::optional<QString> m_status;
    bool m_isSending = false;
    std::optional<QString> m_streamingID;
    QString m_streamingText;
    QList<PlenwickTriageItem> m_handled;
    QSet<QString> m_clearedDone;
    bool m_handledLoaded = false;
    std::optional<QDateTime> m_lastRefresh;
    std::optional<QString> m_calendarHover;
    std::optional<QString> m_calendarHoverCard;
    QString m_draft;
    QSet<QString> m_calendarConfirmed;
    std::optional<SavedToday> m_saved;
    std::optional<QPair<QString, QDateTime>> m_handledFetched;
    assistant::RecentIds m_performed;
    QSet<QString> m_performing;
    QSet<QString> m_failedHere;
    QHash<QString, QDateTime> m_seenEventStarts;
    QList<CancelledTurn> m_cancelledTurns;
    QHash<QString, QString> m_serverIDs;
    QHash<QString, QString> m_eventKeys;
    assistant::RecentIds m_settledChoices;
    QHash<QString, QString> m_chosenChoices;
    // The order in which chosen choices were made, for the cap on disk.
    assistant::RecentIds m_chosenOrder;
    QSet<QString> m_heldEventKeys;
    bool m_canClearChat = false;

    std::optional<QDateTime> m_turnStartedAt;
    std::shared_ptr<TurnRun> m_turn;
    QHash<QString, QString> m_retryTexts;
    QStringList m_pendingNotes;
    int m_streamScrollTick = 0;
    std::chrono::milliseconds m_lastScrollTick{std::numeric_limits<qint64>::min() / 2};

    // The pending debounced refresh.
    std::optional<async::CancelToken> m_refreshTask;
    // Counts refreshes started; an answer applies only when its refresh is still the newest.
    quint64 m_refreshGeneration = 0;
};
