#pragma once

// The store's part for connected calendar accounts and the grants behind every
// connection (`Store.connections`):
//  - the connect task: one cancellable flow at a time; starting one cancels the
//    running flow and begins only once that has wholly ended (its clean-up
//    included); every flow raises isSigningIn and names itself in `connecting`
//    while it runs, and ends in one connect outcome (none when it finds another
//    sign-in running);
//  - the Google and Outlook connect and reconnect flows and the take-in of a
//    Google account a late browser tab connected;
//  - the reconnect needs: derived from the records' needsReauth flags, announced
//    once as a notice and a system notification, withdrawn on success or removal;
//  - the mirror of the server's connection list (flags, scopes, logos, photos)
//    and the photo-scope check;
//  - removing a calendar account.
// Main thread only.

#include "Models/GoogleAccount.h"
#include "Models/NotifierSource.h"
#include "Models/ReauthNeed.h"
#include "Models/TaskItem.h"
#include "Store/Ports/CalendarConnects.h"
#include "Store/Ports/ProviderStatus.h"
#include "Store/Ports/Reconnects.h"
#include "Store/Providers/ConnectOutcome.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppStore;
enum class ProviderKind;

namespace ports {
class CalendarSignIns;
class WorkToolSignIns;
}  // namespace ports

class Connections : public QObject,
                    public ports::CalendarConnects,
                    public ports::Reconnects,
                    public ports::ProviderStatus {
    Q_OBJECT
    QML_ANONYMOUS
    // The running flow's name ("google", "microsoft" …), empty while none runs.
    Q_PROPERTY(QString connecting READ qmlConnecting NOTIFY connectingChanged)
    // {seq, flow, result ("connected", "failed", "cancelled"), text}, or undefined.
    Q_PROPERTY(QVariant connectOutcome READ qmlConnectOutcome NOTIFY connectOutcomeChanged)
    // Each need as {id, service, title, detail}.
    Q_PROPERTY(QVariantList reauthNeeds READ qmlReauthNeeds NOTIFY reauthNeedsChanged)
    Q_PROPERTY(QStringList accountsNeedingPhotoReauth READ qmlAccountsNeedingPhotoReauth NOTIFY
                   accountsNeedingPhotoReauthChanged)
    // How many connected things need the user: the settings sidebar's Integrations badge.
    Q_PROPERTY(int integrationAttentionCount READ integrationAttentionCount NOTIFY integrationAttentionCountChanged)
    // externalId → logo address.
    Q_PROPERTY(QVariantMap workspaceLogos READ qmlWorkspaceLogos NOTIFY workspaceLogosChanged)

public:
    // What a flow runs inside the connect task; `cancel` is the task's token.
    using Operation = std::function<QCoro::Task<>(async::CancelToken cancel)>;

    static constexpr auto kSessionExpiredReason = "Your session expired. Sign in again.";

    // Made by the store it belongs to.
    explicit Connections(AppStore& store);
    ~Connections() override;

    // ---- the connect task ---------------------------------------------------------------

    // Cancels the running task, then runs `operation` once that task has ended.
    void launchConnect(Operation operation);
    // Cancels the running task, if any; launches nothing.
    Q_INVOKABLE void cancelConnect() override;
    // The most recent task has ended (true also before the first).
    bool isConnectIdle() const;
    // The most recent task's cancel handle, kept after it ends; none before the first.
    std::optional<async::CancelToken> connectAttempt() const {
        return m_attempt ? std::optional(m_attempt->cancel) : std::nullopt;
    }

    // ---- start operations (ports::CalendarConnects, ports::Reconnects) ---------------------

    void startGoogleConnect() override;
    void startMicrosoftConnect() override;
    void startGoogleReconnect(const GoogleAccount& account) override;
    QList<ReauthNeed> reauthNeeds() const override;
    void reconnect(const ReauthNeed& need) override;
    // Connect a work tool through the browser: a new workspace or account, or one
    // already here signed in again (its own choices kept).
    Q_INVOKABLE void startLinearConnect();
    Q_INVOKABLE void startSlackConnect();
    Q_INVOKABLE void startGitHubConnect();

    // ---- flow operations, each inside the flow frame ------------------------------------------

    QCoro::Task<> addGoogleAccount(async::CancelToken cancel);
    QCoro::Task<> addMicrosoftAccount(async::CancelToken cancel);
    // An Outlook account goes on to reconnectOutlook.
    QCoro::Task<> reconnectAccount(GoogleAccount account, async::CancelToken cancel);
    QCoro::Task<> reconnectOutlook(GoogleAccount account, async::CancelToken cancel);
    // Puts a reconnect's fresh sign-in over the stored account (or adds it), clears its
    // reconnect flag and notice, and reports the flow connected.
    void acceptReconnect(ConnectFlow flow, const GoogleAccount& fresh);
    // Linear, Slack or GitHub: sign in, keep the connection, report it, sync it.
    QCoro::Task<> addWorkTool(ConnectFlow flow, async::CancelToken cancel);
    // The dispatcher: a calendar account's need reconnects it, a work tool's connects
    // that tool again; Fireflies opens the integrations page at the key entry.
    QCoro::Task<> reconnectNeed(ReauthNeed need, async::CancelToken cancel);

    // ---- provider status (ports::ProviderStatus) -----------------------------------------------

    // Takes in a calendar account that a Google sign-in connected after its flow was
    // left; a Google connect running then yields to it (supersededGoogleConnect).
    QCoro::Task<> adoptLateGoogleAccount(GoogleAccount account);
    bool supersededGoogleConnect() const { return m_supersededGoogleConnect; }

    QCoro::Task<> takeInGoogleAccount(GoogleAccount account) override;
    QCoro::Task<> mirrorProviderStatus() override;
    QCoro::Task<> refreshScopeStatus() override;
    // The scopes the account has granted, sorted; empty when they cannot be learnt.
    QCoro::Task<QStringList> grantedScopes(QString email);

    // ---- accounts ----------------------------------------------------------------------------

    // Removes every entry of the account's address (any letter case), withdraws its
    // reconnect request, drops its feed data and republishes, pushes the account list
    // and signs it out at its provider (the server's removal is retried later when it fails).
    QCoro::Task<> removeAccount(GoogleAccount account) override;

    // ---- reconnect needs ----------------------------------------------------------------------

    // Announces a need whose flag has just been set (once: nothing when its notice
    // is up), or withdraws it when the flag has just cleared.
    void setReauth(const ReauthNeed& need, bool needed, bool wasNeeded) override;
    // Removes every reconnect notice of `id` and its system notification.
    void resolveReauth(const QString& id) override;

    const QSet<QString>& accountsNeedingPhotoReauth() const { return m_accountsNeedingPhotoReauth; }
    void setAccountsNeedingPhotoReauth(const QSet<QString>& emails);
    const QHash<QString, QUrl>& workspaceLogos() const { return m_workspaceLogos; }

    // The calendar accounts to reconnect (flagged, or lacking the photos grant; each
    // counted once), the Linear, Slack and GitHub connections flagged or carrying an
    // error, and the Fireflies connections flagged.
    int integrationAttentionCount() const;
    // The calendar accounts alone, as the Calendars badge counts them.
    int calendarAttentionCount() const;

    // ---- rules -------------------------------------------------------------------------------

    // The failure says the provider grant is gone and the user must connect again.
    static bool isReauthError(const std::exception_ptr& failure);
    // "google|<email>" / "microsoft|<email>", "Google Calendar" / "Outlook", the e-mail.
    static ReauthNeed reauthNeed(const GoogleAccount& account);
    // The title of a new-task notice.
    static QString noticeTitle(const TaskItem& task, NotifierSource source);
    // Whether a flow's failure counts as a cancellation (reported as such, no
    // error shown): the task was cancelled, or the error is the flow's own
    // cancelled case or any other error that was called off (an aborted broker
    // request); the work tools also take the loopback listener's.
    static bool isCancellation(ConnectFlow flow, const std::exception_ptr& failure, bool taskCancelled);
    // For a work tool the user said no to on its permission screen, the words that
    // say it did not connect; empty for any other failure.
    static QString refusalNote(ConnectFlow flow, const std::exception_ptr& failure);

signals:
    void connectingChanged();
    void connectOutcomeChanged();
    void reauthNeedsChanged();
    void accountsNeedingPhotoReauthChanged();
    void integrationAttentionCountChanged();
    void workspaceLogosChanged();

private:
    // One launched connect task: its token and whether it has ended.
    struct Attempt {
        async::CancelToken cancel;
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct Ended;
    static QCoro::Task<> runAttempt(QPointer<Connections> self, std::shared_ptr<Attempt> previous,
                                    std::shared_ptr<Attempt> attempt, Operation operation);

    ports::CalendarSignIns& signIns() const;
    ports::WorkToolSignIns& workToolSignIns() const;
    // Adds or updates the account and reports it; the poll and refresh that follow
    // stop when `cancel` is cancelled.
    QCoro::Task<> takeIn(GoogleAccount account, async::CancelToken cancel);
    // After a connect: asks the server to poll the new account's provider, then
    // reads everything again; nothing of it once `cancel` is cancelled.
    QCoro::Task<> pollThenRefresh(ProviderKind kind, QString email, async::CancelToken cancel);
    void fail(ConnectFlow flow, const std::exception_ptr& failure);
    // After a sign-in the server keeps: fails the flow and asks the server to forget the connection.
    QCoro::Task<> undoConnection(ConnectFlow flow, QString email, QString reason);
    // Why a freshly signed-in account cannot be kept; empty when it can.
    QString refusalOf(const GoogleAccount& fresh, quint64 epoch) const;
    QCoro::Task<std::optional<GoogleAccount>> signedIn(ConnectFlow flow, std::optional<QString> loginHint,
                                                       async::CancelToken cancel, quint64 epoch, bool yieldsToLateTab);

    QString qmlConnecting() const;
    QVariant qmlConnectOutcome() const;
    QVariantList qmlReauthNeeds() const;
    QStringList qmlAccountsNeedingPhotoReauth() const;
    QVariantMap qmlWorkspaceLogos() const;

    AppStore& m_store;
    std::unique_ptr<ports::CalendarSignIns> m_ownSignIns;
    std::unique_ptr<ports::WorkToolSignIns> m_ownWorkToolSignIns;
    std::shared_ptr<Attempt> m_attempt;
    // A late Google account replaced the running Google flow: its cancellation reports nothing.
    bool m_supersededGoogleConnect = false;
    QSet<QString> m_accountsNeedingPhotoReauth;
    QHash<QString, QUrl> m_workspaceLogos;
};
