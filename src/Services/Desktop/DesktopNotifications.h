#pragma once

// A client of the desktop's notification service (org.freedesktop.Notifications)
// on a D-Bus connection: posting, closing, the service's capabilities, and the
// service's answers for the notifications this client posted.
//
// Signals count only when they come from the current owner of the service's
// name, and only for ids this client posted while that owner held the name: a
// new owner (the service restarted) starts with none. Main thread only.

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <exception>
#include <optional>

class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";
    static constexpr auto kInterface = "org.freedesktop.Notifications";

    // Why a call failed, in words for the debug log.
    class Error : public std::exception {
    public:
        explicit Error(QString message) : m_message(std::move(message)), m_bytes(m_message.toUtf8()) {}
        const QString& message() const { return m_message; }
        const char* what() const noexcept override { return m_bytes.constData(); }

    private:
        QString m_message;
        QByteArray m_bytes;
    };

    // One Notify call.
    struct Request {
        QString appName;
        // The id of a notification this one replaces, 0 for none.
        quint32 replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        // Pairs of action key and its label; "default" is the click on the notification.
        QStringList actions;
        QVariantMap hints;
        // Milliseconds; -1 lets the service decide.
        int expireTimeout = -1;
    };

    // Who answers on the bus.
    enum class Presence {
        // A service owns the name.
        running,
        // None owns it, but the bus would start one when called.
        startable,
        // None owns it and none can be started.
        absent,
    };

    explicit DesktopNotifications(QObject* parent = nullptr);
    DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // Asks the bus whether a service owns the name or could be started.
    QCoro::Task<Presence> presence();
    // Starts the service when the bus can; true when one owns the name afterwards.
    QCoro::Task<bool> start();
    // The current owner's capabilities ("actions", "body-markup", "sound" …),
    // asked once per owner; empty when the service cannot be reached.
    QCoro::Task<QStringList> capabilities();
    // Posts the notification; its id. Throws Error.
    QCoro::Task<quint32> notify(Request request);
    // Withdraws a notification this client posted; unknown ids are ignored.
    void close(quint32 id);

    // Ids posted under the current owner and not yet closed.
    bool isPosted(quint32 id) const { return m_posted.contains(id); }

signals:
    void actionInvoked(quint32 id, const QString& actionKey);
    // The reason: 1 expired, 2 dismissed, 3 closed by a call, 4 other.
    void notificationClosed(quint32 id, quint32 reason);
    // Sent before actionInvoked: a token to bring a window forward with.
    void activationToken(quint32 id, const QString& token);
    // The owner of the name changed; `owner` is empty while none holds it.
    void ownerChanged(const QString& owner);

private slots:
    void onActionInvoked(quint32 id, const QString& actionKey);
    void onNotificationClosed(quint32 id, quint32 reason);
    void onActivationToken(quint32 id, const QString& token);
    void onOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    QDBusConnection m_bus;
    QSet<quint32> m_posted;
    std::optional<QStringList> m_capabilities;
    // Moves with every change of owner.
    quint64 m_generation = 0;
};
