#pragma once

// The store's part for the desktop's notifications (`Store.notifier`): it fills
// the notification ports with the desktop's notification service. Each request
// has an identifier ("invite.<event>", "reauth.<id>" …); posting an identifier
// again replaces its notification, removing it closes it. A click or a button
// comes back through the installed notification actions.
//
// The service cannot hold a notification for later. The store times the start
// alerts and reminders itself; the digests' standby copies wait in a small
// queue kept in the data folder and are shown when due while the program runs.
// One that fell due while it was not running (or asleep) stays queued, unshown:
// the digest schedule decides what to do with it.

#include "Models/JsonCodec.h"
#include "Store/Notify/NotificationContent.h"
#include "Store/Ports/DigestNotifications.h"
#include "Store/Ports/NotificationControl.h"
#include "Store/Ports/NotificationPosts.h"
#include "Store/Ports/NotificationWithdrawals.h"
#include "Store/Ports/ReauthNotifications.h"
#include "Support/AsyncClock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AppStore;
class DesktopNotifications;

class Notifier : public QObject,
                 public ports::NotificationPosts,
                 public ports::NotificationWithdrawals,
                 public ports::ReauthNotifications,
                 public ports::NotificationControl,
                 public ports::DigestNotifications {
    Q_OBJECT
    QML_ANONYMOUS
    // "notDetermined", "authorized" or "denied".
    Q_PROPERTY(QString authorization READ authorizationText NOTIFY authorizationChanged)
    // The desktop has a page of notification settings that openSystemSettings() opens.
    Q_PROPERTY(bool canOpenSystemSettings READ canOpenSystemSettings CONSTANT)

public:
    // Authorised while a notification service owns its name on the bus, denied
    // while none does and none can be started; undetermined while one can be
    // started and was not yet.
    enum class Authorization { notDetermined, authorized, denied };

    // One standby request waiting for its time.
    struct Queued {
        QString identifier;
        QString title;
        QString body;
        QDateTime at;

        bool operator==(const Queued&) const = default;
        static Queued decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // The local-store key of the queue.
    static constexpr QLatin1StringView kQueueKey{"notificationQueue"};
    // A queued request is shown only when its time came within this much; later, it stays queued.
    static constexpr std::chrono::seconds kLateLimit{60};
    // What the service is told about us.
    static const QString kAppName;
    static const QString kDesktopEntry;
    static const QString kSoundName;

    // Uses the session bus unless `service` is given (which must outlive the notifier).
    explicit Notifier(AppStore& store, DesktopNotifications* service = nullptr);
    ~Notifier() override;

    Authorization authorization() const { return m_authorization; }
    QString authorizationText() const;
    // Reads again whether a service is there.
    Q_INVOKABLE void refreshAuthorization();
    QCoro::Task<> refreshAuthorizationNow();
    // The desktops have no common page of notification settings: GNOME's and
    // Plasma's own panels, where installed (Plasma's first on a Plasma desktop).
    // The program and its argument, or an empty list when none is there;
    // `find` gives a program's path, empty when it is not installed.
    static QStringList systemSettingsCommand(const QString& currentDesktop,
                                             const std::function<QString(const QString&)>& find);
    bool canOpenSystemSettings() const { return !m_settingsCommand.isEmpty(); }
    // Starts the desktop's notification settings; false when there are none or they would not start.
    Q_INVOKABLE bool openSystemSettings();

    // While held (the first-run flow is on screen), what the user's data brings
    // (invitations, their reminders, new tasks, digests) waits; the last release
    // shows it, invitations summarised as when they arrive together. Meeting
    // starts and reconnect requests are not held.
    void hold();
    void release();
    bool isHeld() const { return m_holds > 0; }
    // Invitations that many or more arriving together get one summary.
    static constexpr int kInviteSummaryCount = 4;

    // The request identifiers shown now, by the service's id.
    QHash<QString, quint32> shown() const { return m_shown; }
    const QList<Queued>& queue() const { return m_queue; }

    // ---- ports::NotificationPosts ---------------------------------------------------------------
    QCoro::Task<> notifyInvite(CalendarEvent event) override;
    QCoro::Task<> notifyInvites(int count, CalendarEvent first) override;
    QCoro::Task<> remindInvite(CalendarEvent event) override;
    QCoro::Task<> notifyEventStart(EventStartAlert alert) override;
    QCoro::Task<> notifyNewTasks(QList<TaskItem> tasks, NotifierSource source, QString workspace) override;

    // ---- ports::NotificationWithdrawals ---------------------------------------------------------
    void clearInvite(const QString& eventID) override;
    // The store times the reminders itself and drops its own; shown ones stay.
    void clearInviteReminders() override {}

    // ---- ports::ReauthNotifications -------------------------------------------------------------
    void notifyReauthNeeded(const QString& id, const QString& title, const QString& detail) override;
    void clearReauthNotification(const QString& id) override;

    // ---- ports::NotificationControl -------------------------------------------------------------
    void setActions(ports::NotificationActions actions) override;
    void removeAllNotifications() override;

    // ---- ports::DigestNotifications -------------------------------------------------------------
    QCoro::Task<> postDigest(QString identifier, QString title, QString body) override;
    QCoro::Task<> scheduleDigest(QString identifier, QString title, QString body, QDateTime at) override;
    QSet<QString> pendingRequestIDs() const override;
    void removePendingRequest(const QString& identifier) override;

signals:
    void authorizationChanged();

private:
    struct Posted {
        QString requestID;
        notify::Content content;
    };

    QCoro::Task<bool> ensureAuthorized();
    void setAuthorization(Authorization authorization);
    // Posts `content` under `requestID`, replacing what was shown under it; throws on failure.
    QCoro::Task<> show(QString requestID, notify::Content content);
    // The same, logging a failure as "<failureLine><error>"; whether it was shown.
    QCoro::Task<bool> showLogged(QString requestID, notify::Content content, QString failureLine);
    QCoro::Task<> postReauth(QString id, QString title, QString detail);
    void close(const QString& requestID);

    void onAction(quint32 id, const QString& actionKey);
    void onClosed(quint32 id);
    void carryOut(const notify::Route& route);

    void loadQueue();
    void saveQueue();
    void armQueued(const Queued& entry);
    void queuedDue(const QString& identifier);
    QCoro::Task<> showQueued(Queued entry);

    // What waits while held, in the order it came.
    struct Held {
        QList<CalendarEvent> invites;
        // Invitations the store counted into summaries, beyond `invites`.
        int summarised = 0;
        std::optional<CalendarEvent> summaryFirst;
        QList<CalendarEvent> reminders;
        struct Tasks {
            NotifierSource source;
            QString workspace;
            QList<TaskItem> tasks;
        };
        QList<Tasks> tasks;
        struct Digest {
            QString identifier, title, body;
        };
        QList<Digest> digests;
    };
    void dropHeldInvite(const QString& eventID);

    AppStore& m_store;
    DesktopNotifications* m_service = nullptr;
    int m_holds = 0;
    Held m_held;
    Authorization m_authorization = Authorization::notDetermined;
    QStringList m_settingsCommand;
    // Counts presence reads: only the newest may set the authorization, as an
    // older one can answer last when the service's owner changes twice.
    quint64 m_presenceReads = 0;
    ports::NotificationActions m_actions;
    QHash<QString, quint32> m_shown;
    QHash<quint32, Posted> m_posted;
    // The last activation token each notification was given.
    QHash<quint32, QString> m_tokens;
    QList<Queued> m_queue;
    QHash<QString, async::Clock::TimerId> m_queueTimers;
};
