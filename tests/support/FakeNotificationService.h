#pragma once

// A desktop notification service (org.freedesktop.Notifications) on the test's
// session bus, on a connection of its own. It records the Notify and
// CloseNotification calls this process makes (calls from other processes on
// the bus are answered and not recorded), answers GetCapabilities with
// `capabilities`, and sends ActionInvoked, ActivationToken and
// NotificationClosed as the service would, or from a second connection that
// does not own the name.

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class FakeNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notified {
        quint32 id = 0;
        QString appName;
        quint32 replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    QList<Notified> notified;
    QList<quint32> closed;
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    // Notify fails with this D-Bus error name while set.
    QString failWith;

    FakeNotificationService();
    ~FakeNotificationService() override;

    // Takes the service's name (waiting while another test holds it) and serves it.
    bool serve();
    // Leaves the bus; the name is free again.
    void stop();
    bool isServing() const { return m_serving; }

    // The notification shown under this id now (not closed).
    std::optional<Notified> shown(quint32 id) const;
    // The last notification whose summary is `summary`.
    std::optional<Notified> lastWithSummary(const QString& summary) const;

    // Signals as the service sends them.
    void invoke(quint32 id, const QString& actionKey, const QString& token = {});
    void closeByUser(quint32 id);
    // The same signal from a connection that does not own the name.
    void invokeAsStranger(quint32 id, const QString& actionKey);
    void closeAsStranger(quint32 id);

public slots:
    quint32 Notify(const QString& appName, quint32 replacesId, const QString& appIcon, const QString& summary,
                   const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(quint32 id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    bool fromThisProcess() const;
    void sendSignal(QDBusConnection bus, const QString& name, const QVariantList& arguments);

    std::optional<QDBusConnection> m_bus;
    std::optional<QDBusConnection> m_stranger;
    bool m_serving = false;
    quint32 m_nextId = 1;
    QList<quint32> m_open;
};
