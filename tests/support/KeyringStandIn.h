#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

class QThread;

// A keyring of the test's own on the session bus: it owns a bus name of its own
// (point the Secret Service library at it with SECRET_SERVICE_BUS_NAME before the
// process first touches the Keychain) and serves the Secret Service there by
// passing every call on to the real keyring (org.freedesktop.secrets) and its
// answer back. It can also hold the calls it gets, unanswered, as a keyring that
// has hung does, or refuse them. The calls are served on a thread of its own, so
// the test's thread may block on the Keychain meanwhile.
class KeyringStandIn {
public:
    enum class Mode { pass, hold, refuse };

    KeyringStandIn();
    ~KeyringStandIn();
    KeyringStandIn(const KeyringStandIn&) = delete;
    KeyringStandIn& operator=(const KeyringStandIn&) = delete;

    // Takes `name` on a connection of its own; false when it cannot.
    bool start(const QString& name);
    // How calls are served from now on. Leaving `hold` serves the held calls in the new way.
    void setMode(Mode mode);
    // Calls waiting for an answer now.
    int heldCalls() const;
    // Every call it has been sent.
    int calls() const;

private:
    class Relay;
    QString m_connectionName;
    QThread* m_thread = nullptr;
    std::unique_ptr<Relay> m_relay;
};
