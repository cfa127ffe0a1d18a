// The account client when the Keychain refuses to store: the test brings its
// own private session bus and keyring daemon, locks the keyring and unlocks it
// again with its password.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Server/AuthClient.h"
#include "Support/AppPaths.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace tst_AuthClientKeychain {
namespace {

// The bus name under which the keyring daemon offers the Secret Service. Its appearance on the bus
// also tells initTestCase() that the daemon is ready.
const auto kSecrets = QStringLiteral("org.freedesktop.secrets");
const auto kLogin = QStringLiteral("/org/freedesktop/secrets/collection/login");
// Given to the daemon at its start and again in unlock(). Both have to use the same bytes, or the
// keyring stays locked.
const QByteArray kPassword = "plenwick-test";

// The Secret Service's secret record: (session, parameters, value, content type).
struct Secret {
    // The order of the fields gives the D-Bus signature (oayays), which both operators below have
    // to follow.
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument& operator<<(QDBusArgument& arg, const Secret& s) {
    arg.beginStructure();
    arg << s.session << s.parameters << s.value << s.contentType;
    arg.endStructure();
    return arg;
}

// The tests only send this record, but qDBusRegisterMetaType() needs both directions.
const QDBusArgument& operator>>(const QDBusArgument& arg, Secret& s) {
    arg.beginStructure();
    arg >> s.session >> s.parameters >> s.value >> s.contentType;
    arg.endStructure();
    return arg;
}

QJsonObject authAnswer(const QString& id, const QString& access, const QString& refresh, double expiresIn) {
    return {{"user", QJsonObject{{"id", id}, {"email", id + "@example.com"}}},
            {"accessToken", access},
            {"refreshToken", refresh},
            {"expiresIn", expiresIn}};
}

HttpResponder::Reply jsonReply(const QJsonObject& body) {
    return HttpResponder::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

}  // namespace

// Both tests work on the same private keyring, which they lock and unlock while a client is in
// use. Since the keyring is private, the clients use the plain item names without a test prefix.
// The clock is never advanced, so a token's lifetime stays what its answer said.
class TestAuthClientKeychain : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The bus has to start before the keyring daemon and stop after it, because the daemon is
    // reached through it.
    QProcess m_bus;
    QProcess m_keyring;
    HttpResponder m_server;
    async::ManualClock m_clock;

    // Looks up the connection that initTestCase() opened under this name; before that it would be
    // an unconnected one.
    QDBusConnection probe() { return QDBusConnection(QStringLiteral("probe")); }

    // Asks the process to end and kills it after five seconds. One that never started, as after a
    // skip, is left alone.
    static void stopProcess(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

    // Blocks until the service answers. An error reply gives false and a warning with its text;
    // `reply`, if given, is filled in either case.
    bool call(const QString& interface, const QString& method, const QVariantList& args,
              QDBusMessage* reply = nullptr) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(kSecrets, QStringLiteral("/org/freedesktop/secrets"), interface, method);
        m.setArguments(args);
        const QDBusMessage r = probe().call(m);
        if (reply) *reply = r;
        if (r.type() != QDBusMessage::ReplyMessage)
            qWarning("%s: %s", qPrintable(method), qPrintable(r.errorMessage()));
        return r.type() == QDBusMessage::ReplyMessage;
    }

    bool lock() {
        return call(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
                    {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kLogin)})});
    }

    // Unlocks with the password through the daemon's own interface, because the standard Unlock
    // call may ask the user in a prompt, which nobody would answer here. The "plain" session means
    // that the password is passed unencrypted over the private bus.
    bool unlock() {
        QDBusMessage opened;
        if (!call(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"),
                  {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))}, &opened))
            return false;
        // OpenSession returns two values, an output and the session's path, so the path is at
        // index 1. A plain session needs no parameters.
        const Secret master{opened.arguments().value(1).value<QDBusObjectPath>(),
                            {},
                            kPassword,
                            QStringLiteral("text/plain")};
        return call(QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                    QStringLiteral("UnlockWithMasterPassword"),
                    {QVariant::fromValue(QDBusObjectPath(kLogin)), QVariant::fromValue(master)});
    }

    std::optional<AuthTokens> storedTokens() {
        return Keychain::getCodable<AuthTokens>(QStringLiteral("plenwick.tokens"));
    }
    std::optional<UserSession> storedSession() {
        return Keychain::getCodable<UserSession>(QStringLiteral("plenwick.session"));
    }

private slots:
    void initTestCase() {
        // Has to come before unlock() first puts a Secret into a message, or Qt could not marshal
        // it.
        qDBusRegisterMetaType<Secret>();
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.filePath(QStringLiteral("data")));
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile conf(config);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // This configuration names no service directories, so the bus starts no services of its
        // own and the keyring daemon launched below is the one that answers.
        conf.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>\n"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>\n"
            "</busconfig>\n");
        conf.close();
        // Without forking, the daemon stays a child that stopProcess() can end. It prints its
        // address on standard output, where it is read below.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000)) QSKIP("dbus-daemon is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // The Keychain wrapper uses this bus from now on.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("probe")).isConnected());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
        // Gives the daemon its own home and XDG folders, so it creates its keyring in the
        // temporary folder and leaves the user's alone. The folders are open to the owner only, as
        // is required of a runtime directory.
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
        m_keyring.write(kPassword);
        // The daemon reads the password up to the end of its input, so the channel has to be
        // closed.
        m_keyring.closeWriteChannel();
        // A started process is not yet a ready service, so this waits until the name is on the
        // bus.
        QTRY_VERIFY_WITH_TIMEOUT(probe().interface()->isServiceRegistered(kSecrets), 15000);
        QVERIFY(m_server.start());
    }

    void cleanupTestCase() {
        stopProcess(m_keyring);
        // The Secret Service library ends the process with SIGTERM when its bus goes away.
        std::signal(SIGTERM, SIG_IGN);
        stopProcess(m_bus);
    }

    void cleanup() {
        m_server.clearRequests();
        // Comes before the deletions, because a test may leave the keyring locked, and items in a
        // locked keyring cannot be removed.
        QVERIFY(unlock());
        Keychain::deleteItem(QStringLiteral("plenwick.session"));
        Keychain::deleteItem(QStringLiteral("plenwick.tokens"));
    }

    void signInThatCannotBeStoredLeavesNoMixedPair() {
        AuthClient client(QUrl(m_server.baseUrl()), m_clock);
        m_server.setReplies(
            {jsonReply(authAnswer(QStringLiteral("ann"), QStringLiteral("a-ann"), QStringLiteral("r-ann"), 3600))});
        asynctest::run(client.signIn(QStringLiteral("ann@example.com"), QStringLiteral("p")));

        // From here on the server still answers well and only the storing fails. The error is
        // therefore a KeychainError and not an AuthError.
        QVERIFY(lock());
        m_server.setReplies(
            {jsonReply(authAnswer(QStringLiteral("bob"), QStringLiteral("a-bob"), QStringLiteral("r-bob"), 3600))});
        QVERIFY_THROWS_EXCEPTION(Keychain::KeychainError,
                                 asynctest::run(client.signIn(QStringLiteral("bob@example.com"), QStringLiteral("p"))));
        // Neither the new tokens nor the previous user's are handed out any more.
        QVERIFY_THROWS_EXCEPTION(AuthError, asynctest::run(client.accessToken()));

        // What stays stored belongs together.
        QVERIFY(unlock());
        const auto session = storedSession();
        const auto tokens = storedTokens();
        // Both items or neither. What must not be left is one user's session beside another user's
        // tokens; if a pair is there, it has to be Ann's.
        QCOMPARE(session.has_value(), tokens.has_value());
        if (session) {
            QCOMPARE(session->sub, QStringLiteral("ann"));
            QCOMPARE(tokens->accessToken, QStringLiteral("a-ann"));
        }
    }

    void tokensTheKeychainRefusedAreUsedAndWrittenLater() {
        AuthClient client(QUrl(m_server.baseUrl()), m_clock);
        m_server.setReplies(
            {jsonReply(authAnswer(QStringLiteral("ann"), QStringLiteral("a1"), QStringLiteral("r1"), 10))});
        asynctest::run(client.signIn(QStringLiteral("ann@example.com"), QStringLiteral("p")));

        // The keyring locks while the renewal is on its way: the new tokens cannot be stored.
        m_server.setHandler([this](const HttpResponder::Request&) {
            lock();
            return jsonReply(authAnswer(QStringLiteral("ann"), QStringLiteral("a2"), QStringLiteral("r2"), 3600));
        });
        QCOMPARE(asynctest::run(client.accessToken()), QStringLiteral("a2"));
        // The second call has to be served from memory. Going by the Keychain, it would find a1
        // with 10 s left and renew again with r1.
        QCOMPARE(asynctest::run(client.accessToken()), QStringLiteral("a2"));
        QCOMPARE(m_server.requests().size(), 2);  // the sign-in and one refresh

        QVERIFY(unlock());
        // Unlocking alone writes nothing: the old pair is still stored until the client is asked
        // again.
        QCOMPARE(storedTokens()->accessToken, QStringLiteral("a1"));
        // This call returns the token from memory and also catches up on the write that failed, so
        // both new tokens are in the Keychain afterwards.
        QCOMPARE(asynctest::run(client.accessToken()), QStringLiteral("a2"));
        QCOMPARE(storedTokens()->accessToken, QStringLiteral("a2"));
        QCOMPARE(storedTokens()->refreshToken, QStringLiteral("r2"));
    }
};

QTEST_GUILESS_MAIN(TestAuthClientKeychain)
}  // namespace tst_AuthClientKeychain
#include "tst_AuthClientKeychain.moc"
