#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>
#include <QtGlobal>

// Whether the session bus has a Secret Service for the Keychain. Inside
// scripts/test-session.sh the keyring daemon may still be registering its name
// when a test starts, so there it is given a few seconds, and never answering
// ends the test.
inline bool secretServiceAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const auto registered = [&bus] {
        return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    };
    if (registered()) return true;
    if (qEnvironmentVariableIsEmpty("GNOME_KEYRING_CONTROL")) return false;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QThread::msleep(50);
        if (registered()) return true;
    }
    // The test command started a keyring: its absence is a failure, not a reason to skip.
    qFatal("the keyring started for the tests never offered a Secret Service");
}
