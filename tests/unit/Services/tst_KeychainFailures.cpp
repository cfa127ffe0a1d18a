// The keychain when the Secret Service is locked, gone or not answering. The
// test brings its own private session bus (nothing on it can be started on
// demand, so no unlock prompt can appear) and its own keyring daemon, both
// ended by the test.
#include "Services/Desktop/CrashReporter.h"
#include "Services/Desktop/CrashReporting.h"
#include "Services/Desktop/Keychain.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace tst_KeychainFailures {
namespace {

const auto kSecrets = QStringLiteral("org.freedesktop.secrets");

// Owns a well-known name and never answers: a Secret Service that hangs.
class SilentService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        message.setDelayedReply(true);  // and no reply ever comes
        return true;
    }
};

// The messages and tags of the crash reporter's warnings so far.
QList<QJsonObject> warnings() {
    QList<QJsonObject> out;
    const QDir dir(CrashReporter::reportsDirectory());
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject report = QJsonDocument::fromJson(f.readLine()).object();
        if (report.value(QStringLiteral("level")).toString() == QLatin1String("warning")) out << report;
    }
    return out;
}

bool logged(const QString& message) {
    const QStringList lines = DebugLog::shared().lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& l) { return l.endsWith(QLatin1String("  ") + message); });
}

bool warned(const QString& message, const QString& account, qint32 status) {
    const QJsonObject tags{{QStringLiteral("account"), account}, {QStringLiteral("status"), QString::number(status)}};
    const QList<QJsonObject> all = warnings();
    return std::any_of(all.begin(), all.end(), [&](const QJsonObject& w) {
        return w.value(QStringLiteral("message")).toString() == message &&
               w.value(QStringLiteral("tags")).toObject() == tags;
    });
}

qint32 thrownStatus(const QByteArray& data, const QString& account) {
    try {
        Keychain::set(data, account);
    } catch (const Keychain::KeychainError& e) {
        return e.status();
    }
    return Keychain::success;
}

}  // namespace

class TestKeychainFailures : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    SilentService m_silent;

    QDBusConnection probe() { return QDBusConnection(QStringLiteral("probe")); }

    bool serviceRegistered() { return probe().interface()->isServiceRegistered(kSecrets); }

    static void stopProcess(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Failures go to the debug log and, as warnings, to the crash reporter: both under a scratch folder.
        AppPaths::setDataDirectoryForTesting(m_dir.filePath(QStringLiteral("appdata")));
        AppInfo::overrideForTesting(AppInfo::kCrashReporterKey, QStringLiteral("keychain-test-key"));
        CrashReporting::start();
        QVERIFY(CrashReporter::isRunning());

        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile conf(config);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>\n"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>\n"
            "</busconfig>\n");
        conf.close();
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000)) QSKIP("dbus-daemon is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        QVERIFY(!m_address.isEmpty());
        // The program's own connections (and the Secret Service library) use this bus from now on.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("probe")).isConnected());

        // A fresh keyring, created unlocked with a password read from stdin.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = m_dir.filePath(QString::fromLatin1(var));
            QVERIFY(QDir().mkpath(path));
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QString::fromLatin1(var), path);
        }
        m_keyring.setProcessEnvironment(env);
        m_keyring.start(
            QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000)) QSKIP("gnome-keyring-daemon is not installed");
        m_keyring.write("plenwick-test");
        m_keyring.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(serviceRegistered(), 15000);
    }

    void cleanupTestCase() {
        stopProcess(m_keyring);
        // The Secret Service library ends the process with SIGTERM when its
        // session bus goes away (right for a desktop session that ends); here
        // the private bus goes away on purpose.
        std::signal(SIGTERM, SIG_IGN);
        stopProcess(m_bus);
    }

    void lockedKeyringFailsLoudly() {
        const QString account = QStringLiteral("plenwick.tokens");
        Keychain::set("stored while unlocked", account);
        QCOMPARE(Keychain::get(account), std::optional<QByteArray>("stored while unlocked"));
        // A missing item is not a failure: nothing is reported for it.
        QCOMPARE(Keychain::get(QStringLiteral("never.stored")), std::nullopt);

        QDBusMessage lock =
            QDBusMessage::createMethodCall(kSecrets, QStringLiteral("/org/freedesktop/secrets"),
                                           QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
        lock << QVariant::fromValue(
            QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/collection/login")});
        const QDBusMessage reply = probe().call(lock);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));

        // The keyring answers "nothing found" while locked; the read still counts as failed.
        QCOMPARE(Keychain::get(account), std::nullopt);
        QCOMPARE(thrownStatus("written while locked", account), qint32(Keychain::accessDenied));
        Keychain::deleteItem(account);  // reports nothing, throws nothing

        QTRY_VERIFY(logged(QStringLiteral("Keychain: write of plenwick.tokens failed (4)")));
        QVERIFY(logged(QStringLiteral("Keychain: read of plenwick.tokens failed (4)")));
        QVERIFY(warned(QStringLiteral("Keychain read failed"), account, Keychain::accessDenied));
        QVERIFY(warned(QStringLiteral("Keychain write failed"), account, Keychain::accessDenied));
        const QStringList lines = DebugLog::shared().lines();
        QVERIFY(std::none_of(lines.begin(), lines.end(),
                             [](const QString& l) { return l.contains(QLatin1String("never.stored")); }));
        QCOMPARE(warnings().size(), 2);
    }

    void missingServiceFailsLoudly() {
        stopProcess(m_keyring);
        QTRY_VERIFY_WITH_TIMEOUT(!serviceRegistered(), 10000);
        const QString account = QStringLiteral("plenwick.session");
        QCOMPARE(Keychain::get(account), std::nullopt);
        const qint32 status = thrownStatus("no service", account);
        QVERIFY2(status != Keychain::success && status != Keychain::timedOut, QByteArray::number(status));
        QTRY_VERIFY(logged(QStringLiteral("Keychain: write of plenwick.session failed (%1)").arg(status)));
        QVERIFY(warned(QStringLiteral("Keychain write failed"), account, status));
        const QStringList lines = DebugLog::shared().lines();
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.contains(QLatin1String("  Keychain: read of plenwick.session failed ("));
        }));
        Keychain::deleteItem(account);
        // No plain-text settings file stands in for the keychain.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("XDG_CONFIG_HOME/app.plenwick.mac.conf"))));
        QVERIFY(!QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/app.plenwick.mac.conf")));
    }

    void silentServiceTimesOut() {
        QVERIFY(probe().registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &m_silent,
                                              QDBusConnection::SubPath));
        QVERIFY(probe().registerService(kSecrets));
        Keychain::setTimeoutForTesting(std::chrono::milliseconds(300));
        const QString account = QStringLiteral("linear.apiKey");
        QCOMPARE(thrownStatus("never answered", account), qint32(Keychain::timedOut));
        QTRY_VERIFY(logged(QStringLiteral("Keychain: write of linear.apiKey failed (100)")));
        // The worker is still waiting on that request: later calls fail at once
        // instead of queueing behind it.
        QCOMPARE(Keychain::get(account), std::nullopt);
        QCOMPARE(thrownStatus("still stuck", account), qint32(Keychain::timedOut));
    }
};

QTEST_GUILESS_MAIN(TestKeychainFailures)
}  // namespace tst_KeychainFailures
#include "tst_KeychainFailures.moc"
