#pragma once

// The store's part for the assistant (`Store.assistant`): what the server's
// assistant has for the current day (brief, needs-you items, actions, chat),
// kept from the server's day payload and cached under "plenwickToday", the
// user's decisions on actions (accept, decline, another time, undo) with the
// options they take, and the bookkeeping that makes every action run at most
// once on this machine and lets it be undone from here, after a restart too.
// Pieces it owns hold the rest: the chat and its turns (`chat`,
// AssistantChat.h), what the user sets on an action before it runs (`edits`,
// ActionEdits.h), the needs-you cards' reads (`reads`, NeedsYouReads.h) and the
// chat's connect cards (`connects`, AssistantConnectCards.h); their changes
// move `revision` too.
//
// Observed fields notify only on a real change (an equal value is stored
// silently); `revealRequest` notifies on every write; every
// change also moves `revision` (revisionChanged), which the views' readers of
// derived values follow. Its
// waits run on the store's clock. Work that waits on the network or the
// executor compares the hub's session epoch and the store's own resets
// afterwards and changes nothing for a user who has gone.

#include "Models/GCalendar.h"
#include "Models/PlenwickAction.h"
#include "Models/PlenwickBrief.h"
#include "Models/PlenwickInverse.h"
#include "Models/PlenwickMessage.h"
#include "Models/PlenwickTriage.h"
#include "Services/Server/AssistantAPI.h"
#include "Store/Assistant/ActionEdits.h"
#include "Store/Assistant/ActionExecutor.h"
#include "Store/Assistant/ActionTargets.h"
#include "Store/Assistant/AssistantAvailability.h"
#include "Store/Assistant/AssistantChat.h"
#include "Store/Assistant/AssistantConnectCards.h"
#include "Store/Assistant/AssistantRules.h"
#include "Store/Assistant/LocalBrief.h"
#include "Store/Assistant/NeedsYouReads.h"
#include "Store/Assistant/ShownTarget.h"
#include "Store/Ports/Assistant.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Store/Ports/AssistantTriage.h"
#include "Store/Ports/MeetingPlanner.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class AppStore;
class AssistantEntries;
class QSettings;
Q_MOC_INCLUDE("Store/Assistant/AssistantEntries.h")

class AssistantStore : public QObject,
                       public ports::Assistant,
                       public ports::AssistantRefresh,
                       public ports::AssistantTriage,
                       public ports::MeetingPlanner {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AssistantAvailability::Value availability READ qmlAvailability NOTIFY availabilityChanged)
    // Why the assistant cannot be reached; empty otherwise.
    Q_PROPERTY(QString unreachableText READ unreachableText NOTIFY availabilityChanged)
    // The server's brief as its wire object, or undefined.
    Q_PROPERTY(QVariant brief READ qmlBrief NOTIFY briefChanged)
    // {needsYou: [item…], handledCount, scannedCount}; an item as its wire object.
    Q_PROPERTY(QVariantMap triage READ qmlTriage NOTIFY triageChanged)
    // The day's actions as plenwickAction values, newest first.
    Q_PROPERTY(QVariantList actions READ qmlActions NOTIFY actionsChanged)
    Q_PROPERTY(QVariantList proposals READ qmlProposals NOTIFY actionsChanged)
    Q_PROPERTY(QVariantList doneActions READ qmlDoneActions NOTIFY actionsChanged)
    // Moves with every change of the day's actions.
    Q_PROPERTY(int actionsVersion READ actionsVersion NOTIFY actionsChanged)
    Q_PROPERTY(QStringList heldEventKeys READ qmlHeldEventKeys NOTIFY heldEventKeysChanged)
    // Upper-case task ids, as the calendar's task cards name them.
    Q_PROPERTY(QStringList heldTaskIDs READ qmlHeldTaskIDs NOTIFY heldTaskIDsChanged)
    Q_PROPERTY(QVariant lastRefresh READ qmlLastRefresh NOTIFY lastRefreshChanged)
    Q_PROPERTY(QVariantList handled READ qmlHandled NOTIFY handledChanged)
    Q_PROPERTY(bool handledLoaded READ handledLoaded NOTIFY handledChanged)
    Q_PROPERTY(bool handledLoadFailed READ handledLoadFailed NOTIFY handledChanged)
    Q_PROPERTY(QStringList performing READ qmlPerforming NOTIFY performingChanged)
    Q_PROPERTY(QStringList undoing READ qmlUndoing NOTIFY undoingChanged)
    Q_PROPERTY(QStringList failedHere READ qmlFailedHere NOTIFY failedHereChanged)
    Q_PROPERTY(QStringList lingering READ qmlLingering NOTIFY lingeringChanged)
    Q_PROPERTY(QStringList retiming READ qmlRetiming NOTIFY retimingChanged)
    Q_PROPERTY(QStringList highlighted READ qmlHighlighted NOTIFY highlightedChanged)
    // {id, at}, or undefined; every write notifies.
    Q_PROPERTY(QVariant revealRequest READ qmlRevealRequest NOTIFY revealRequestChanged)
    // The action whose undo toast shows, or undefined.
    Q_PROPERTY(QString calendarHover READ qmlCalendarHover NOTIFY calendarHoverChanged)
    // The writable calendars an event or hold can go on, primary ones first.
    Q_PROPERTY(QVariantList eventCalendars READ qmlEventCalendars NOTIFY revisionChanged)
    // The accept buttons of a work item: false plain, true accept and block.
    Q_PROPERTY(QVariantList workAcceptModes READ qmlWorkAcceptModes NOTIFY revisionChanged)
    // The needs-you entries, the done actions and the done count.
    Q_PROPERTY(AssistantEntries* entries READ entries CONSTANT)
    Q_PROPERTY(AssistantChat* chat READ chat CONSTANT)
    Q_PROPERTY(AssistantConnectCards* connects READ connects CONSTANT)
    Q_PROPERTY(ActionEdits* edits READ edits CONSTANT)
    Q_PROPERTY(NeedsYouReads* reads READ reads CONSTANT)

public:
    enum class Availability {
        unknown = AssistantAvailability::Unknown,
        on = AssistantAvailability::On,
        off = AssistantAvailability::Off,
        unreachable = AssistantAvailability::Unreachable,
    };

    // Today's payload as the server last sent it.
    struct SavedToday {
        QString day;
        std::optional<QString> etag;
        QByteArray raw;

        bool operator==(const SavedToday&) const = default;
        static SavedToday decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // A request for the calendar to show a time.
    struct RevealRequest {
        QString id;
        QDateTime at;
    };

    // Where a refresh's answer and the performing of actions go. Tests give
    // their own client; the store's is the hub's server with its tokens.
    struct Services {
        std::optional<AssistantAPI> api;
        // The user defaults; absent: QSettings() of the application.
        std::function<std::unique_ptr<QSettings>()> settings;
        // How the executor reaches the work tools; absent: the program's own.
        std::optional<ActionExecutor::Clients> executor;
        // The data-folder key of what this machine keeps of its actions; empty:
        // Persistence::Key::assistantKept.
        QString keptKey;
    };

    // The user-defaults keys. Of these, inverses, eventKeys, chosenChoices and
    // outcomes hold private data (copies of tasks and events, messages' ids,
    // errors): they live in the data folder, under keptKey, and are read from
    // the user defaults only to move them over once.
    struct Key {
        static constexpr QLatin1StringView performed{"plenwick.performed"};
        static constexpr QLatin1StringView inverses{"plenwick.inverses"};
        static constexpr QLatin1StringView eventKeys{"plenwick.eventKeys"};
        static constexpr QLatin1StringView settledChoices{"plenwick.settledChoices"};
        static constexpr QLatin1StringView chosenChoices{"plenwick.chosenChoices"};
        static constexpr QLatin1StringView outcomes{"plenwick.outcomes"};
        static constexpr QLatin1StringView clearedDonePrefix{"plenwick.clearedDone."};
    };
    // How many entries of each id list and map are kept on disk: the newest.
    static constexpr qsizetype kPersistCap = 400;
    // The delay of a refresh that a trigger asks for.
    static constexpr std::chrono::milliseconds kNudgeDelay{350};
    static constexpr std::chrono::seconds kPendingLifetime{90};
    static constexpr std::chrono::seconds kUndoOfferTime{8};
    // The longest the program waits at quit for a held skip to reach the server.
    static constexpr std::chrono::seconds kQuitSendLimit{3};
    static constexpr std::chrono::seconds kReviewTime{4};
    static constexpr std::chrono::milliseconds kLingerTime{650};
    static constexpr std::chrono::seconds kHandledThrottle{120};
    static inline const QString kExpiredText = QStringLiteral("Didn't go through — nothing was changed");
    // The error line when an OK meets a copy that is no longer the one it was given on.
    static inline const QString kChangedText =
        QStringLiteral("That changed after you looked, so Plenwick did nothing. Check it and tap again.");

    explicit AssistantStore(AppStore& store, Services services = {});
    ~AssistantStore() override;

    // ---- ports ---------------------------------------------------------------------------------

    void reset() override;
    void signedOut() override;
    void refreshSoon(std::chrono::milliseconds delay) override;
    void refreshIfStale(std::chrono::seconds age) override;
    void clearHandledFetched() override { m_handledFetched.reset(); }
    void noteDayChanged() override;
    QList<PlenwickTriageItem> needsYou() const override { return m_triage.needsYou; }
    bool canDraft() const override { return isAvailable() && !m_chat->isSending(); }
    void dismiss(const PlenwickTriageItem& item) override;
    void ignore(const PlenwickTriageItem& item) override;

    // ---- refresh -------------------------------------------------------------------------------

    // Fetches the day's payload (with the cached tag) and applies a changed one.
    // Of overlapping refreshes only the one started last applies its answer.
    QCoro::Task<> refresh();
    Q_INVOKABLE void refreshNow();
    // Takes one answer of the day's payload for the day string `today`: a
    // changed payload is applied and cached (true); the same bytes again only
    // update the tag; a not-modified answer only the availability. `changesSeen`
    // is the count of local changes when the read started (none missed by default).
    bool takeToday(const AssistantAPI::TodayResult& result, const QString& today,
                   std::optional<quint64> changesSeen = std::nullopt);

    // ---- state ---------------------------------------------------------------------------------

    int revision() const { return m_revision; }
    Availability availability() const { return m_availability; }
    bool isAvailable() const { return m_availability == Availability::on; }
    // A refresh, and a chat turn's answer, say whether the assistant answers.
    void setAvailability(Availability availability, const QString& text = {});
    QString availabilityName() const;
    QString unreachableText() const { return m_unreachableText; }
    const std::optional<PlenwickBrief>& brief() const { return m_brief; }
    const PlenwickTriage& triage() const { return m_triage; }
    // Newest first.
    const QList<PlenwickAction>& actions() const { return m_actions; }
    int actionsVersion() const { return m_actionsVersion; }
    std::optional<PlenwickAction> action(const QString& id) const;
    const std::optional<QDateTime>& lastRefresh() const { return m_lastRefresh; }
    const std::optional<SavedToday>& saved() const { return m_saved; }
    const QSet<QString>& heldEventKeys() const { return m_heldEventKeys; }
    const QSet<QUuid>& heldTaskIDs() const { return m_heldTaskIDs; }
    const QHash<QString, QString>& eventKeys() const { return m_eventKeys; }
    const QSet<QString>& performing() const { return m_performing; }
    const assistant::RecentIds& performed() const { return m_performed; }
    const QSet<QString>& failedHere() const { return m_failedHere; }
    const QSet<QString>& undoing() const { return m_undoing; }
    const QSet<QString>& lingering() const { return m_lingering; }
    const QSet<QString>& retiming() const { return m_retiming; }
    // Ids whose OK met a changed copy: their cards say so until the next answer.
    const QSet<QString>& askedAgain() const { return m_askedAgain; }
    const QHash<QString, PlenwickInverse>& inverses() const { return m_inverses; }
    const assistant::RecentIds& settledChoices() const { return m_settledChoices; }
    const QHash<QString, QString>& chosenChoices() const { return m_chosenChoices; }
    const QSet<QString>& clearedDone() const { return m_clearedDone; }
    const QList<PlenwickTriageItem>& handled() const { return m_handled; }
    bool handledLoaded() const { return m_handledLoaded; }
    bool handledLoadFailed() const { return m_handledLoadFailed; }
    const QHash<QString, QDateTime>& seenEventStarts() const { return m_seenEventStarts; }
    const QSet<QString>& highlighted() const { return m_highlighted; }
    const std::optional<RevealRequest>& revealRequest() const { return m_revealRequest; }
    const std::optional<PlenwickAction>& undoOffer() const { return m_undoOffer; }
    // When the offer was made among all undo offers (AppStore::nextUndoTurn); 0 without one.
    quint64 undoOfferTurn() const { return m_undoOffer ? m_undoOfferTurn : 0; }
    // What the undo toast says of the offer: the action's summary, or for a
    // skipped proposal "Skipped " and it.
    QString undoOfferMessage() const;
    // The action is a proposal skipped here that the undo offer can still bring back.
    bool skipHeld(const QString& id) const { return m_heldSkip && m_heldSkip->id == id; }
    const std::optional<QString>& calendarHover() const { return m_calendarHover; }
    // The find-time card's plan, from the assistant's client.
    QCoro::Task<FindTimePlan> findTime(QString text, std::optional<QDateTime> day) override;
    AssistantEntries* entries() const { return m_entries; }
    AssistantChat* chat() const { return m_chat; }
    AssistantConnectCards* connects() const { return m_connects; }
    ActionEdits* edits() const { return m_edits; }
    NeedsYouReads* reads() const { return m_reads; }

    // Who the work was started for: a wait's result applies only while both still hold.
    struct Ticket {
        quint64 session = 0;
        quint64 life = 0;
    };
    Ticket ticket() const;
    bool isCurrent(const Ticket& ticket) const;
    // A QML argument: an item by its id or wire object.
    std::optional<PlenwickTriageItem> itemFrom(const QVariant& value) const;

    // Proposals oldest first; those of the local day of `day` whose block starts that day.
    QList<PlenwickAction> proposals() const { return assistant::proposals(m_actions); }
    QList<PlenwickAction> proposals(const QDateTime& day) const;
    // Applied, accepted, undone and failed actions not cleared from today's done list, in list order.
    QList<PlenwickAction> doneActions() const;
    // The event of the hub's list with this key.
    std::optional<CalendarEvent> appEvent(const QString& key) const;
    // Whether this machine may carry the action out without the user's OK,
    // judged by what the executor would do with it (the user's edits merged).
    bool runsWithoutAsking(const PlenwickAction& action) const;
    // What the gate looks up in the hub: events, tasks, calendars, Linear settings.
    assistant::OwnData ownData() const;
    // What the action's card says it does and its button, from the fields the executor will use.
    assistant::Target target(const PlenwickAction& action) const;
    // The key of what a card drawing this copy of the action shows now
    // (assistant::shownKey): an OK given on that card carries it.
    QString shownKey(const PlenwickAction& action) const;

    // A needs-you card's pointer entering (with its target) or leaving (without) a card.
    void hoverOnCalendar(const std::optional<QString>& target, const QString& card);

    // The day's summary from the events and tasks the store holds.
    LocalBrief localBrief(const QDateTime& day) const;

    // ---- waiting work and performing ---------------------------------------------------------------

    // Fails own pending actions older than 90 s.
    void expireStalePending(const QDateTime& now);
    // The user stops a pending own action.
    void cancelPending(const PlenwickAction& action);
    // Own pending actions this machine would carry out now, oldest first.
    QList<PlenwickAction> waitingActions() const;
    // Runs a failed action again; the retry buttons. `shown`: the key of the
    // card tapped (shownKey()); without it, the key of `action` as given.
    Q_INVOKABLE void retry(const PlenwickAction& action) { retry(action, std::nullopt); }
    void retry(const PlenwickAction& action, std::optional<QString> shown);
    // True when the action went through this time.
    QCoro::Task<bool> retryNow(PlenwickAction action, std::optional<QString> shown = std::nullopt);
    // This machine holds an undo recipe (other than none) for the action.
    bool hasLocalInverse(const PlenwickAction& action) const;
    QList<bool> workAcceptModes() const;

    // Marks the calendar of an action that waits for it confirmed, and carries the action out.
    void confirmCalendar(const PlenwickAction& action);

    // ---- decisions: accept, decline, another time, undo ---------------------------------------------

    // True when the proposal was carried out. The OK is for what the card
    // showed: `shown` is its key (shownKey()), and without it the key of
    // `action` as given. When the current copy no longer gives that key, before
    // the claim or after it, nothing runs and the card asks again.
    QCoro::Task<bool> acceptNow(PlenwickAction action, std::optional<QString> shown = std::nullopt);
    Q_INVOKABLE void accept(const PlenwickAction& action) { accept(action, std::nullopt); }
    // `block`: the work item's accept mode (workAcceptModes).
    Q_INVOKABLE void accept(const PlenwickAction& action, bool block) { accept(action, block, std::nullopt); }
    // With the key of what the view drew (targetOf()'s `shown`).
    Q_INVOKABLE void acceptAsShown(const PlenwickAction& action, const QString& shown) { accept(action, shown); }
    Q_INVOKABLE void acceptAsShown(const PlenwickAction& action, const QString& shown, bool block) {
        accept(action, block, shown);
    }
    void accept(const PlenwickAction& action, std::optional<QString> shown);
    void accept(const PlenwickAction& action, bool block, std::optional<QString> shown);
    // Accepts (or retries a failed action) from a needs-you card; `succeeded` runs when it worked.
    QCoro::Task<bool> acceptFromCard(PlenwickAction action, std::function<void()> succeeded,
                                     std::optional<QString> shown = std::nullopt);
    // Declining a proposal (skipping it) offers to bring it back for as long as
    // an undo offer stands; the server hears of it, and of the needs-you item
    // the skip took away, only once that offer has ended.
    Q_INVOKABLE void decline(const PlenwickAction& action);
    Q_INVOKABLE void skip(const PlenwickAction& action);
    // Of the store's copy when it has one.
    Q_INVOKABLE void suggestAnotherTime(const PlenwickAction& action);
    Q_INVOKABLE void review();
    void noteAcceptMode(const PlenwickTriageItem::Choice& choice);
    // Of the store's copy when it has one.
    Q_INVOKABLE void undo(const PlenwickAction& action);
    QCoro::Task<> undoNow(PlenwickAction action);
    Q_INVOKABLE void undoLatest();
    Q_INVOKABLE void dismissUndoOffer();
    // At quit: sends a held skip and waits for it, at most `limit`.
    void finishBeforeQuit(std::chrono::milliseconds limit = kQuitSendLimit);

    // ---- choices, triage and card reads ------------------------------------------------------------

    // `shown`: the key of the accepted action as the chip showed it.
    void choose(const PlenwickChoice& choice, const std::optional<QString>& messageID,
                const std::optional<QString>& shown = std::nullopt);
    std::optional<QString> chosenLabel(const QString& messageID, const QList<PlenwickChoice>& choices) const;
    // The choice row's not-now button.
    void settle(const PlenwickChoice& choice);
    void ignore(const PlenwickChoice& choice);
    void choose(const PlenwickTriageItem::Choice& choice, const PlenwickTriageItem& item);
    QCoro::Task<> loadHandled();
    Q_INVOKABLE void clearDone();
    // "plenwick.clearedDone." and today's date.
    QString clearedKey() const;

    // ---- what the chat's turns hand over ----------------------------------------------------------

    // An action a turn made: kept as the store's copy.
    void takeTurnAction(const PlenwickAction& action);
    // Then carried out when it is own and pending and reaches nobody else (the rest waits for the user's OK).
    QCoro::Task<> carryOutTurnAction(PlenwickAction action);
    // The choices picked on a message the server has named anew are kept under its id too.
    void adoptChoices(const QString& serverID, const QString& localID);

    // Replaces or inserts one action, as the operations on one action do.
    void upsert(const PlenwickAction& action);

    // Writes the id lists and maps to the user defaults, the newest kPersistCap of each.
    void persist();

    // ---- QML -------------------------------------------------------------------------------------
    // Items and choices come as their wire objects; an action as the value a view drew.

    // The store's copy; an action with an empty id when there is none.
    Q_INVOKABLE PlenwickAction actionValue(const QString& id) const;
    // {text, button, resolved, shown} of the action as given (the copy a view
    // draws). `shown` is the key an OK on that drawing carries (acceptAsShown).
    Q_INVOKABLE ShownTarget targetOf(const PlenwickAction& action) const;
    Q_INVOKABLE void loadHandledNow();
    // A pointer on a card with this target; an empty or absent one leaves the card.
    Q_INVOKABLE void hoverOnCalendar(const QString& target, const QString& card);

signals:
    void revisionChanged();
    void availabilityChanged();
    void briefChanged();
    void triageChanged();
    void actionsChanged();
    void heldEventKeysChanged();
    void heldTaskIDsChanged();
    void lastRefreshChanged();
    void performingChanged();
    void failedHereChanged();
    void undoingChanged();
    void lingeringChanged();
    void retimingChanged();
    void inversesChanged();
    void eventKeysChanged();
    void handledChanged();
    void calendarHoverChanged();
    void choicesChanged();
    // The action edits moved (edits()).
    void optionsChanged();
    void highlightedChanged();
    void revealRequestChanged();
    void undoOfferChanged();
    void askedAgainChanged();
    // A refresh ended, also one whose answer was dropped (signed out, or a newer refresh started).
    void refreshFinished();
    // A perform ended (true: carried out here), also one dropped after a reset.
    void performFinished(const QString& id, bool done);

private:
    // The write rule: stores the value and says whether it differed.
    template <class T>
    static bool assign(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        return true;
    }

    struct Performed {
        bool done = false;
        // Why it did not run, when the executor did not get to say.
        std::optional<QString> failure;
        // It did not run because it was no longer what the OK was given on.
        bool changed = false;
    };

    QCoro::Task<> debounced(async::CancelToken token, std::chrono::milliseconds delay);
    // After an applied payload: expires, skips, holds, performs and undoes, oldest first.
    QCoro::Task<> carryOutWaitingWork(Ticket ticket);
    // Claims, merges the edits, executes, records and reports one action.
    // `ok`: the key of the card the user tapped to carry it out; without it,
    // what reaches other people is held for the OK instead. Both are judged
    // again on what is known once the claim is answered.
    QCoro::Task<Performed> perform(PlenwickAction action, PlenwickAction::Status report, bool offerUndo,
                                   std::optional<QString> ok);
    // Whether the copy an OK is for still gives the key it was given on; when it
    // does not, the card is drawn from `fresh` and asks again.
    bool stillAsShown(const PlenwickAction& fresh, const QString& shown);
    void setAskedAgain(const QString& id, bool asked);
    // What this machine did with an action, kept until the server has heard it:
    // a copy from the server that says otherwise (a report that was lost) is
    // read as this, and the report goes again.
    struct Kept {
        PlenwickAction::Status status = PlenwickAction::Status::proposed;
        std::optional<QString> error;
        QMap<QString, QString> result;
        bool reported = false;
    };
    void keep(const QString& id, Kept kept);
    void laySaved(QList<PlenwickAction>& incoming) const;
    void resendReports();
    void reportFailure(const PlenwickAction& action, const std::optional<QString>& failure = std::nullopt);
    void skipCancelled(const PlenwickAction& action);
    void offer(const PlenwickAction& action);
    QCoro::Task<> withdrawOffer(async::CancelToken token, QString id);
    // Shows the offer and starts its timer (offer() sends a held skip first).
    void present(const PlenwickAction& action);
    // Declines the action here, telling the server unless `hold`; the status it
    // had, or none when it could not be declined.
    std::optional<PlenwickAction::Status> declineHere(const PlenwickAction& action, bool hold);
    // Offers to bring the declined proposal back, with the needs-you item the skip took away.
    void holdSkip(const PlenwickAction& declined, std::optional<PlenwickTriageItem> item, qsizetype itemIndex);
    // The held skip goes to the server now.
    void sendHeldSkip();
    // Brings the held skip's proposal and item back; nothing is sent.
    void undoSkip();
    void tellDismissed(const QString& itemID);
    QCoro::Task<> endReview();
    QCoro::Task<> askAnotherTime(PlenwickAction action, Ticket ticket);
    QCoro::Task<> runIgnore(QString ref, std::optional<QString> choiceID, Ticket ticket);
    void removeItems(const std::function<bool(const PlenwickTriageItem&)>& drop);
    void setTriage(const PlenwickTriage& triage);
    // A pending action that would reach other people waits for the user as a proposal.
    void holdAsProposal(const PlenwickAction& action);
    void apply(const PlenwickToday& today, quint64 changesSeen);
    void keepLaterChanges(QList<PlenwickAction>& incoming, PlenwickTriage& triage, quint64 changesSeen);
    // What a local change touched: an action, or a needs-you item taken off the list.
    struct LocalChange {
        enum class Of : quint8 { action, item } of;
        QString id;
        friend bool operator==(const LocalChange&, const LocalChange&) = default;
        friend size_t qHash(const LocalChange& c, size_t seed = 0) { return qHashMulti(seed, quint8(c.of), c.id); }
    };
    void noteLocalChange(LocalChange::Of of, const QString& id);
    void mergeActions(const QList<PlenwickAction>& incoming);
    void noteEventStarts();
    void updateHeldEventKeys();
    void restore();
    void setActions(QList<PlenwickAction> actions);
    void setUndoOffer(const std::optional<PlenwickAction>& offer);
    void setRevealRequest(const std::optional<RevealRequest>& request);
    // In-place changes of a set notify, as the field table has it.
    void insertInto(QSet<QString>& set, const QString& id, void (AssistantStore::*changed)());
    void removeFrom(QSet<QString>& set, const QString& id, void (AssistantStore::*changed)());
    void setLastError(const QString& text);
    void reportStatus(const QString& id, PlenwickAction::Status status, std::optional<QString> error = {},
                      std::optional<QMap<QString, QString>> result = {});
    QCoro::Task<bool> sendReport(AssistantAPI api, QString id, PlenwickAction::Status status,
                                 std::optional<QString> error, std::optional<QMap<QString, QString>> result);
    ActionExecutor executor() const;
    assistant::TargetLookups targetLookups() const;
    std::unique_ptr<QSettings> defaults() const;
    // Writes inverses, eventKeys, outcomes and chosenChoices to the data folder.
    void persistKept();
    // Ends the session's state; `forgetRecords` also drops what this machine keeps of the user's actions.
    void clearSession(bool forgetRecords);
    QDateTime now() const;

    AssistantAvailability::Value qmlAvailability() const { return AssistantAvailability::Value(m_availability); }
    QVariant qmlBrief() const;
    QVariantMap qmlTriage() const;
    QVariantList qmlActions() const;
    QVariantList qmlProposals() const;
    QVariantList qmlDoneActions() const;
    QStringList qmlHeldEventKeys() const;
    QStringList qmlHeldTaskIDs() const;
    QVariant qmlLastRefresh() const { return m_lastRefresh ? QVariant(*m_lastRefresh) : QVariant(); }
    QVariantList qmlHandled() const;
    QStringList qmlPerforming() const;
    QStringList qmlUndoing() const;
    QStringList qmlFailedHere() const;
    QStringList qmlLingering() const;
    QStringList qmlRetiming() const;
    QStringList qmlHighlighted() const;
    QVariant qmlRevealRequest() const;
    QString qmlCalendarHover() const { return m_calendarHover.value_or(QString()); }
    QVariantList qmlEventCalendars() const;
    QVariantList qmlWorkAcceptModes() const;

    AppStore& m_store;
    AssistantAPI m_api;
    std::function<std::unique_ptr<QSettings>()> m_settings;
    std::optional<ActionExecutor::Clients> m_executorClients;
    int m_revision = 0;
    // Moves with every reset.
    quint64 m_life = 0;
    AssistantEntries* m_entries = nullptr;
    AssistantChat* m_chat = nullptr;
    AssistantConnectCards* m_connects = nullptr;
    ActionEdits* m_edits = nullptr;
    NeedsYouReads* m_reads = nullptr;

    Availability m_availability = Availability::unknown;
    QString m_unreachableText;
    std::optional<PlenwickBrief> m_brief;
    PlenwickTriage m_triage;
    QList<PlenwickAction> m_actions;
    int m_actionsVersion = 0;
    QList<PlenwickTriageItem> m_handled;
    QSet<QString> m_clearedDone;
    bool m_handledLoaded = false;
    bool m_handledLoadFailed = false;
    std::optional<QDateTime> m_lastRefresh;
    QSet<QString> m_highlighted;
    std::optional<QString> m_calendarHover;
    std::optional<QString> m_calendarHoverCard;
    std::optional<PlenwickAction> m_undoOffer;
    quint64 m_undoOfferTurn = 0;
    // The proposal skipped last, while its undo is offered: the status it had and
    // the needs-you item taken away with it, at its place in the list.
    struct HeldSkip {
        QString id;
        PlenwickAction::Status before = PlenwickAction::Status::proposed;
        std::optional<PlenwickTriageItem> item;
        qsizetype itemIndex = 0;
    };
    std::optional<HeldSkip> m_heldSkip;
    std::optional<RevealRequest> m_revealRequest;
    std::optional<SavedToday> m_saved;
    std::optional<QPair<QString, QDateTime>> m_handledFetched;
    std::optional<async::CancelToken> m_undoOfferTimer;
    assistant::RecentIds m_performed;
    QSet<QString> m_performing;
    QSet<QString> m_undoing;
    QSet<QString> m_failedHere;
    QSet<QString> m_lingering;
    QHash<QString, PlenwickInverse> m_inverses;
    QHash<QString, QDateTime> m_seenEventStarts;
    QHash<QString, QString> m_eventKeys;
    QHash<QString, Kept> m_kept;
    assistant::RecentIds m_keptOrder;
    // Reports on their way, so a resend does not double them.
    QSet<QString> m_reporting;
    assistant::RecentIds m_settledChoices;
    QHash<QString, QString> m_chosenChoices;
    // The order in which chosen choices were made, for the cap on disk.
    assistant::RecentIds m_chosenOrder;
    QSet<QString> m_heldEventKeys;
    QSet<QUuid> m_heldTaskIDs;
    QSet<QString> m_retiming;
    QSet<QString> m_askedAgain;
    // Local changes counted (of an action: a decision, a move, an outcome, and
    // the server's answer to its report; of a needs-you item: its answer or
    // dismissal), and for each the count at its last: a read of the day that
    // started before it brings back an older copy.
    quint64 m_localChanges = 0;
    QHash<LocalChange, quint64> m_changedAt;

    // The pending debounced refresh.
    std::optional<async::CancelToken> m_refreshTask;
    // Counts refreshes started; an answer applies only when its refresh is still the newest.
    quint64 m_refreshGeneration = 0;
    // Where the private part of what persist() writes lives in the data folder.
    QString m_keptKey;
};
