/*
 * Talks to the desktop's notification service over D-Bus without blocking: requests go out as
 * asynchronous calls, and the coroutines resume when the reply arrives. notify() records the id it
 * receives in m_posted, and that set decides which incoming signals are passed on and which ids
 * close() accepts. When the service changes owner, the ids and the kept capabilities are dropped
 * and m_generation moves on, so that a reply still under way cannot bring an old id back. The
 * object may be destroyed while a coroutine waits, so members are touched again only after a check
 * of self.
 */
#include "Services/Desktop/DesktopNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <qcorodbuspendingcall.h>

using namespace Qt::StringLiterals;

namespace {

const QString kBusService = u"org.freedesktop.DBus"_s;
const QString kBusPath = u"/org/freedesktop/DBus"_s;

// The bus itself uses one name for both its service and its interface, so kBusService is passed
// twice.
QDBusMessage busCall(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, method);
    call.setArguments(arguments);
    return call;
}

QDBusMessage serviceCall(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(DesktopNotifications::kService),
                                                       QString::fromLatin1(DesktopNotifications::kPath),
                                                       QString::fromLatin1(DesktopNotifications::kInterface), method);
    call.setArguments(arguments);
    return call;
}

// Gives the error name alone when there is no message text, otherwise "name: message".
QString errorText(const QDBusMessage& reply) {
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorName() + u": "_s + reply.errorMessage();
}

}  // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : DesktopNotifications(QDBusConnection::sessionBus(), parent) {}

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {
    // Without a bus the object still exists but hears no signals; the coroutines test the
    // connection again and answer absent, false or an empty list, while notify() throws.
    if (!m_bus.isConnected()) return;
    const QString service = QString::fromLatin1(kService);
    const QString path = QString::fromLatin1(kPath);
    const QString interface = QString::fromLatin1(kInterface);
    // Naming the service makes the connection take these only from the name's current owner.
    m_bus.connect(service, path, interface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(quint32, QString)));
    m_bus.connect(service, path, interface, u"NotificationClosed"_s, this,
                  SLOT(onNotificationClosed(quint32, quint32)));
    m_bus.connect(service, path, interface, u"ActivationToken"_s, this, SLOT(onActivationToken(quint32, QString)));
    auto* watcher = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DesktopNotifications::onOwnerChanged);
}

DesktopNotifications::~DesktopNotifications() = default;

// Asks first whether the name has an owner, and only if not, whether the bus could start it. An
// error reply counts as a no, so a failing bus ends in absent.
QCoro::Task<DesktopNotifications::Presence> DesktopNotifications::presence() {
    if (!m_bus.isConnected()) co_return Presence::absent;
    // Turns null if the object is destroyed during a co_await; m_bus must not be used after that.
    QPointer<DesktopNotifications> self(this);
    const QString service = QString::fromLatin1(kService);
    const QDBusPendingCall owned = m_bus.asyncCall(busCall(u"NameHasOwner"_s, {service}));
    const QDBusMessage ownedReply = co_await owned;
    if (!self) co_return Presence::absent;
    if (ownedReply.type() == QDBusMessage::ReplyMessage && ownedReply.arguments().value(0).toBool())
        co_return Presence::running;
    const QDBusPendingCall startable = m_bus.asyncCall(busCall(u"ListActivatableNames"_s));
    const QDBusMessage names = co_await startable;
    if (!self) co_return Presence::absent;
    if (names.type() == QDBusMessage::ReplyMessage && names.arguments().value(0).toStringList().contains(service))
        co_return Presence::startable;
    co_return Presence::absent;
}

QCoro::Task<bool> DesktopNotifications::start() {
    if (!m_bus.isConnected()) co_return false;
    QPointer<DesktopNotifications> self(this);
    // The flags argument has to be unsigned, since D-Bus matches argument types exactly; a plain 0
    // would go out as a signed integer.
    const QDBusPendingCall started =
        m_bus.asyncCall(busCall(u"StartServiceByName"_s, {QString::fromLatin1(kService), 0u}));
    co_await started;
    if (!self) co_return false;
    // The start reply is not examined. Asking for the owner afterwards covers a fresh start, a
    // service that was already running and a failed start alike.
    co_return co_await presence() == Presence::running;
}

QCoro::Task<QStringList> DesktopNotifications::capabilities() {
    if (m_capabilities) {
        // A copy: the coroutine's co_return moves from an lvalue operand, and would empty the kept list.
        QStringList kept = *m_capabilities;
        co_return kept;
    }
    if (!m_bus.isConnected()) co_return QStringList();
    QPointer<DesktopNotifications> self(this);
    const QDBusPendingCall asked = m_bus.asyncCall(serviceCall(u"GetCapabilities"_s));
    const QDBusMessage reply = co_await asked;
    // A failed call leaves m_capabilities unset, so the next caller asks again instead of getting
    // a remembered empty list.
    if (!self || reply.type() != QDBusMessage::ReplyMessage) co_return QStringList();
    const QStringList capabilities = reply.arguments().value(0).toStringList();
    // Kept until the owner changes.
    m_capabilities = capabilities;
    co_return capabilities;
}

QCoro::Task<quint32> DesktopNotifications::notify(Request request) {
    if (!m_bus.isConnected()) throw Error(u"no session bus"_s);
    QPointer<DesktopNotifications> self(this);
    QDBusMessage call = serviceCall(u"Notify"_s);
    // Order and types must match the service's Notify signature: the replaced id travels as an
    // unsigned and the timeout as a signed 32-bit integer.
    call << request.appName << QVariant::fromValue(request.replacesId) << request.appIcon << request.summary
         << request.body << request.actions << request.hints << QVariant::fromValue(qint32(request.expireTimeout));
    // Ids said by an owner that has gone meanwhile are not ours to follow.
    const quint64 generation = m_generation;
    const QDBusPendingCall sent = m_bus.asyncCall(call);
    const QDBusMessage reply = co_await sent;
    if (!self) throw Error(u"the notification client has gone"_s);
    if (reply.type() != QDBusMessage::ReplyMessage) throw Error(errorText(reply));
    bool ok = false;
    const quint32 id = reply.arguments().value(0).toUInt(&ok);
    // toUInt gives 0 for a value it cannot convert, and 0 is no valid notification id, so both
    // cases end as an error.
    if (!ok || id == 0) throw Error(u"the notification service answered without an id"_s);
    // If the call left at generation 3 and the owner changed before the reply, m_generation is 4:
    // the caller still gets the id, but its signals are ignored and close() does nothing with it.
    if (generation == m_generation) m_posted.insert(id);
    co_return id;
}

void DesktopNotifications::close(quint32 id) {
    // Removing the id first makes a second close() harmless, and also means the service's later
    // NotificationClosed for it is not emitted.
    if (!m_posted.remove(id)) return;
    m_bus.asyncCall(serviceCall(u"CloseNotification"_s, {QVariant::fromValue(id)}));
}

void DesktopNotifications::onActionInvoked(quint32 id, const QString& actionKey) {
    // The service's signals can concern other programs' notifications, so unknown ids are dropped.
    // The id stays in the set, because its closing is still to come.
    if (m_posted.contains(id)) emit actionInvoked(id, actionKey);
}

void DesktopNotifications::onNotificationClosed(quint32 id, quint32 reason) {
    // Closing ends the tracking: remove() is true only the first time, so an id is reported closed
    // at most once.
    if (m_posted.remove(id)) emit notificationClosed(id, reason);
}

void DesktopNotifications::onActivationToken(quint32 id, const QString& token) {
    if (m_posted.contains(id)) emit activationToken(id, token);
}

void DesktopNotifications::onOwnerChanged(const QString&, const QString&, const QString& newOwner) {
    // A new service knows none of the old one's notifications, and may speak otherwise.
    ++m_generation;
    m_posted.clear();
    m_capabilities.reset();
    // Emitted last, so that a slot which posts or asks for capabilities at once starts from the
    // cleared state. newOwner is empty when the service has left the bus.
    emit ownerChanged(newOwner);
}
