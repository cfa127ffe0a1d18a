/*
 * Plays the notification service over D-Bus: calls arrive at the exported slots, are recorded in
 * public lists, and signals go back to the bus. serve() must have succeeded before invoke() or
 * closeByUser(), since both send on the connection it opens. The ids held in m_open decide whether
 * a notification can be replaced, is reported as shown, or is announced as closed by
 * CloseNotification. The stranger methods open their own connection on first use, and stop() takes
 * down both.
 */
#include "FakeNotificationService.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// connectToBus() returns the existing connection for a name it knows, so the two names keep owner
// and stranger apart from each other and from the process's default session connection.
const QString kOwnerConnection = QStringLiteral("fake-notification-service");
const QString kStrangerConnection = QStringLiteral("fake-notification-stranger");

// Returns once the bus has routed what `bus` sent before.
void settle(QDBusConnection bus) {
    // The bus handles one connection's messages in order, so the reply to this blocking call
    // proves that earlier signals were routed. The receiver may still have to process its events.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

}  // namespace

FakeNotificationService::FakeNotificationService() = default;

FakeNotificationService::~FakeNotificationService() { stop(); }

bool FakeNotificationService::serve() {
    m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kOwnerConnection);
    if (!m_bus->isConnected()) return false;
    // The object is exported before the name is claimed, so whoever sees the name appear also
    // finds the object.
    if (!m_bus->registerObject(kPath, this, QDBusConnection::ExportAllSlots)) return false;
    // Suites run side by side on one bus: the name may be another suite's for a while.
    m_serving = QTest::qWaitFor([this] { return m_bus->registerService(kService); }, 120000);
    return m_serving;
}

void FakeNotificationService::stop() {
    if (m_bus) {
        if (m_serving) m_bus->unregisterService(kService);
        m_bus->unregisterObject(kPath);
        // Calls already queued for the object are answered before its connection goes.
        QCoreApplication::sendPostedEvents();
        // The handle is dropped first because Qt closes a connection only once no QDBusConnection
        // refers to it.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(kOwnerConnection);
    }
    if (m_stranger) {
        m_stranger.reset();
        QDBusConnection::disconnectFromBus(kStrangerConnection);
    }
    m_serving = false;
}

std::optional<FakeNotificationService::Notified> FakeNotificationService::shown(quint32 id) const {
    if (!m_open.contains(id)) return std::nullopt;
    // Searched from the end because a replacement adds a second record with the same id, and the
    // newest one is what is on screen.
    for (qsizetype i = notified.size() - 1; i >= 0; --i)
        if (notified[i].id == id) return notified[i];
    return std::nullopt;
}

std::optional<FakeNotificationService::Notified> FakeNotificationService::lastWithSummary(
    const QString& summary) const {
    for (qsizetype i = notified.size() - 1; i >= 0; --i)
        if (notified[i].summary == summary) return notified[i];
    return std::nullopt;
}

bool FakeNotificationService::fromThisProcess() const {
    // Compares the sender's unique bus name with that of the default session connection, so only
    // calls made over that connection count.
    return calledFromDBus() && message().service() == QDBusConnection::sessionBus().baseService();
}

quint32 FakeNotificationService::Notify(const QString& appName, quint32 replacesId, const QString&,
                                        const QString& summary, const QString& body, const QStringList& actions,
                                        const QVariantMap& hints, int) {
    // Checked before failWith and before an id is used up, so calls from other processes neither
    // see the set error nor shift the ids a test expects.
    if (!fromThisProcess()) return 0x7fffffff;
    if (!failWith.isEmpty()) {
        sendErrorReply(failWith, QStringLiteral("refused by the test"));
        return 0;
    }
    // An id is reused only while its notification is open. Replacing 1 while it is shown returns
    // 1; after it was closed the same call gets the next new id.
    quint32 id = replacesId && m_open.contains(replacesId) ? replacesId : m_nextId++;
    if (!m_open.contains(id)) m_open.append(id);
    notified.append(Notified{id, appName, replacesId, summary, body, actions, hints});
    return id;
}

void FakeNotificationService::CloseNotification(quint32 id) {
    if (!fromThisProcess()) return;
    closed.append(id);
    // A repeated close is recorded in `closed` but sends no signal. Reason 3 means closed by a
    // call, while closeByUser() sends 2, dismissed by the user.
    if (m_open.removeAll(id) > 0) sendSignal(*m_bus, QStringLiteral("NotificationClosed"), {id, 3u});
}

QStringList FakeNotificationService::GetCapabilities() { return capabilities; }

QString FakeNotificationService::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

void FakeNotificationService::invoke(quint32 id, const QString& actionKey, const QString& token) {
    // The token goes first, so the receiver already has it when the action arrives.
    if (!token.isEmpty()) sendSignal(*m_bus, QStringLiteral("ActivationToken"), {id, token});
    sendSignal(*m_bus, QStringLiteral("ActionInvoked"), {id, actionKey});
}

void FakeNotificationService::closeByUser(quint32 id) {
    m_open.removeAll(id);
    sendSignal(*m_bus, QStringLiteral("NotificationClosed"), {id, 2u});
}

void FakeNotificationService::invokeAsStranger(quint32 id, const QString& actionKey) {
    if (!m_stranger) m_stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kStrangerConnection);
    sendSignal(*m_stranger, QStringLiteral("ActionInvoked"), {id, actionKey});
    settle(*m_stranger);
}

void FakeNotificationService::closeAsStranger(quint32 id) {
    if (!m_stranger) m_stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kStrangerConnection);
    sendSignal(*m_stranger, QStringLiteral("NotificationClosed"), {id, 2u});
    settle(*m_stranger);
}

void FakeNotificationService::sendSignal(QDBusConnection bus, const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, name);
    QVariantList typed;
    // The interface declares ids and reasons as unsigned; a plain int would go out with type "i"
    // and change the signal's signature.
    for (const QVariant& a : arguments)
        typed << (a.typeId() == QMetaType::Int ? QVariant::fromValue(quint32(a.toInt())) : a);
    signal.setArguments(typed);
    bus.send(signal);
}
