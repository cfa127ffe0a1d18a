/*
 * Forwards D-Bus calls made to a bus name of the test's choosing to the real keyring and sends the
 * answers back, or holds or refuses them. The Relay lives on its own thread and does the serving
 * there; setMode() and the counters may be called from another thread, so the mode, the held calls
 * and the count are guarded by one mutex. start() must succeed before the other methods are used,
 * and the destructor takes everything down in a fixed order.
 */
#include "KeyringStandIn.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QThread>

namespace {

const QString kKeyring = QStringLiteral("org.freedesktop.secrets");
const QString kRoot = QStringLiteral("/org/freedesktop/secrets");

}  // namespace

// Lives on the stand-in's thread, where the bus hands it every call under kRoot.
class KeyringStandIn::Relay : public QDBusVirtualObject {
public:
    explicit Relay(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        // Tells Qt not to reply by itself when this returns; the answer is sent later from
        // serve().
        message.setDelayedReply(true);
        Mode mode;
        {
            // Reading the mode and adding to the held list happen under one lock. Otherwise
            // setMode() could empty the list in between, and the call would be stranded there.
            QMutexLocker lock(&m_mutex);
            ++m_calls;
            mode = m_mode;
            if (mode == Mode::hold) {
                m_held.append(message);
                return true;
            }
        }
        // Outside the lock, so setMode() and the counters do not wait on bus traffic.
        serve(message, mode);
        return true;
    }

    // Any thread.
    void setMode(Mode mode) {
        QList<QDBusMessage> waiting;
        {
            QMutexLocker lock(&m_mutex);
            m_mode = mode;
            if (mode != Mode::hold) waiting.swap(m_held);
        }
        if (waiting.isEmpty()) return;
        // Queued so that the calls are served on the relay's thread, in the order they came. They
        // use the mode given here, even if it changes again before they run.
        QMetaObject::invokeMethod(
            this,
            [this, waiting, mode] {
                for (const QDBusMessage& message : waiting) serve(message, mode);
            },
            Qt::QueuedConnection);
    }

    int heldCalls() const {
        QMutexLocker lock(&m_mutex);
        return int(m_held.size());
    }

    int calls() const {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    void serve(const QDBusMessage& message, Mode mode) {
        if (mode == Mode::refuse) {
            m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                QStringLiteral("The keyring refuses every call.")));
            return;
        }
        // The same call to the real keyring; its answer (arguments as they came) goes back.
        QDBusMessage call =
            QDBusMessage::createMethodCall(kKeyring, message.path(), message.interface(), message.member());
        call.setArguments(message.arguments());
        // Asynchronous, so a slow answer from the real keyring does not stop the relay from taking
        // further calls.
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, message](QDBusPendingCallWatcher* w) {
            // Deferred, since the watcher is still emitting the signal that runs this code.
            w->deleteLater();
            const QDBusMessage reply = w->reply();
            if (reply.type() == QDBusMessage::ErrorMessage)
                m_bus.send(message.createErrorReply(reply.errorName(), reply.errorMessage()));
            else m_bus.send(message.createReply(reply.arguments()));
        });
    }

    QDBusConnection m_bus;
    mutable QMutex m_mutex;
    Mode m_mode = Mode::pass;
    QList<QDBusMessage> m_held;
    int m_calls = 0;
};

KeyringStandIn::KeyringStandIn() = default;

// Order matters: first the bus stops delivering calls, then the thread is stopped and waited for.
// Only then can the relay be destroyed from this thread, with nothing still running in it.
KeyringStandIn::~KeyringStandIn() {
    // No relay means start() was never called or got no connection, so there is no thread to stop.
    if (!m_relay) return;
    {
        QDBusConnection bus(m_connectionName);
        bus.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread->quit();
    m_thread->wait();
    m_relay.reset();
    delete m_thread;
}

bool KeyringStandIn::start(const QString& name) {
    m_connectionName = QStringLiteral("keyring-stand-in-") + name;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    if (!bus.isConnected()) return false;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("keyring stand-in"));
    m_relay = std::make_unique<Relay>(bus);
    // Registered first, then moved: the bus serves it on whatever thread it lives on.
    const bool registered = bus.registerVirtualObject(kRoot, m_relay.get(), QDBusConnection::SubPath);
    m_relay->moveToThread(m_thread);
    m_thread->start();
    // The name is taken last, and only if the path was registered, so a caller that finds the name
    // also finds the service behind it. On false the relay and thread still exist until the
    // destructor.
    return registered && bus.registerService(name);
}

void KeyringStandIn::setMode(Mode mode) { m_relay->setMode(mode); }

int KeyringStandIn::heldCalls() const { return m_relay->heldCalls(); }

int KeyringStandIn::calls() const { return m_relay->calls(); }
