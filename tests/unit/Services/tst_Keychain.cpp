// Runs against the session's real Secret Service (scripts/test-session.sh starts
// an unlocked keyring on a private bus).
#include "Services/Desktop/Keychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

#include <thread>

namespace tst_Keychain {
namespace {

// Test payload for getCodable: a string, a 64-bit integer and a date, whose JSON form can vary.
// The defaulted equality compares all three members, so a round trip that loses one fails.
struct Pair {
    QString name;
    qint64 count = 0;
    QDateTime at;
    bool operator==(const Pair&) const = default;
    static Pair decode(json::ObjectReader& r) {
        return {r.required<QString>(QLatin1StringView("name")), r.required<qint64>(QLatin1StringView("count")),
                r.required<QDateTime>(QLatin1StringView("at"))};
    }
    void encode(json::ObjectWriter& w) const {
        w.put(QLatin1StringView("name"), name);
        w.put(QLatin1StringView("count"), count);
        w.put(QLatin1StringView("at"), at);
    }
};

}  // namespace

class TestKeychain : public QObject {
    Q_OBJECT

    // Accounts unique to this run, so parallel tests sharing the keyring never meet.
    QString m_prefix = QStringLiteral("tst_Keychain.%1.").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    QStringList m_used;

    // Notes the full name in m_used before the caller can store anything under it, so
    // cleanupTestCase also deletes the items of a test that stopped at a failed check. The list
    // has no lock: call this on the test's own thread, as callableFromManyThreadsAtOnce does
    // before it starts its workers.
    QString account(const QString& name) {
        m_used << m_prefix + name;
        return m_prefix + name;
    }

private slots:
    void initTestCase() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The bus interface is asked only once the connection is known to be up. A skip here skips
        // the test functions too.
        if (!bus.isConnected() || !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
    }

    void cleanupTestCase() {
        for (const QString& a : std::as_const(m_used)) Keychain::deleteItem(a);
    }

    void setCreatesAndReplaces() {
        const QString a = account(QStringLiteral("replace"));
        QCOMPARE(Keychain::get(a), std::nullopt);
        Keychain::set("first", a);
        QCOMPARE(Keychain::get(a), std::optional<QByteArray>("first"));
        Keychain::set("second, longer", a);
        QCOMPARE(Keychain::get(a), std::optional<QByteArray>("second, longer"));
    }

    void bytesRoundTripExactly_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("json") << QByteArray(R"({"accessToken":"a.b.c","expiresAt":1.5})");
        // An empty value is still a stored item; the has_value check tells it from a missing one.
        QTest::newRow("empty") << QByteArray("");
        // The explicit length keeps the bytes from the first zero on, where the plain constructor
        // would stop after one byte. Four escaped bytes and the five of " tail" make nine; the
        // tenth is the literal's own terminating zero.
        QTest::newRow("not utf-8") << QByteArray("\xff\x00\xfe\x80 tail", 10);
        QTest::newRow("unicode") << QStringLiteral("Zoë — ß ✓").toUtf8();
        QTest::newRow("large") << QByteArray(64 * 1024, 'x');
    }
    void bytesRoundTripExactly() {
        QFETCH(QByteArray, bytes);
        // One account per row, so a value left by an earlier row cannot pass for this one.
        const QString a = account(QStringLiteral("bytes.") + QTest::currentDataTag());
        Keychain::set(bytes, a);
        const auto back = Keychain::get(a);
        QVERIFY(back.has_value());
        QCOMPARE(*back, bytes);
    }

    void deleteRemovesAndToleratesMissing() {
        const QString a = account(QStringLiteral("delete"));
        Keychain::set("x", a);
        Keychain::deleteItem(a);
        QCOMPARE(Keychain::get(a), std::nullopt);
        Keychain::deleteItem(a);  // missing: no error
        QCOMPARE(Keychain::get(a), std::nullopt);
    }

    void accountsAreCaseSensitive() {
        const QString lower = account(QStringLiteral("plenwick.tokens"));
        const QString upper = account(QStringLiteral("Plenwick.Tokens"));
        Keychain::set("lower", lower);
        Keychain::set("upper", upper);
        QCOMPARE(Keychain::get(lower), std::optional<QByteArray>("lower"));
        QCOMPARE(Keychain::get(upper), std::optional<QByteArray>("upper"));
        // The two names differ only in capitals, so a delete that ignored case would take the
        // lower-case item with it.
        Keychain::deleteItem(upper);
        QCOMPARE(Keychain::get(lower), std::optional<QByteArray>("lower"));
    }

    void itemsLiveUnderTheServiceName() {
        const QString a = account(QStringLiteral("service"));
        Keychain::set("under the service", a);
        // Seen from outside the program: one item carrying the service and the account.
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"),
                    QString::fromLatin1(Keychain::service), QStringLiteral("user"), a});
        if (!tool.waitForStarted(5000)) QSKIP("secret-tool is not installed");
        QVERIFY(tool.waitForFinished(10000));
        // Both streams are joined so that the checks hold whichever one the tool prints attributes
        // to.
        const QByteArray out = tool.readAllStandardOutput() + tool.readAllStandardError();
        QVERIFY2(out.contains("attribute.user = " + a.toUtf8()), out.constData());
        // The name is spelled out instead of taken from Keychain::service: the search above
        // follows that constant, so only this check notices when it changes and items stored under
        // the old name are no longer found.
        QVERIFY2(out.contains("attribute.server = app.plenwick.mac"), out.constData());
        // Nothing went to a plain-text settings file.
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY(!QFile::exists(config + QStringLiteral("/app.plenwick.mac.conf")));
    }

    void getCodableDecodesOrGivesNothing() {
        const QString good = account(QStringLiteral("codable.good"));
        const QString bad = account(QStringLiteral("codable.bad"));
        const Pair value{QStringLiteral("n"), 3, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC)};
        Keychain::set(json::toBytes(value, json::DateForm::ReferenceSeconds), good);
        QCOMPARE(Keychain::getCodable<Pair>(good), std::optional<Pair>(value));
        // An ISO date where the default form expects seconds, and text that is not JSON.
        Keychain::set(R"({"name":"n","count":3,"at":"2025-03-04T05:06:07Z"})", bad);
        // Name and count are valid here, so the date alone makes the whole value come back as
        // nothing, without an exception.
        QCOMPARE(Keychain::getCodable<Pair>(bad), std::nullopt);
        Keychain::set("not json", bad);
        QCOMPARE(Keychain::getCodable<Pair>(bad), std::nullopt);
        QCOMPARE(Keychain::getCodable<Pair>(account(QStringLiteral("codable.missing"))), std::nullopt);
    }

    void callableFromManyThreadsAtOnce() {
        constexpr int threads = 8;
        QStringList accounts;
        for (int i = 0; i < threads; ++i) accounts << account(QStringLiteral("thread.%1").arg(i));
        std::vector<std::thread> workers;
        std::atomic<int> failures{0};
        for (int i = 0; i < threads; ++i) {
            // The index is captured by value because the loop goes on changing it; the account
            // list and the counter are shared by reference and outlive the workers, which are
            // joined below.
            workers.emplace_back([&, i] {
                // An exception leaving a thread's function would end the whole process, so it is
                // counted as a failure instead.
                try {
                    for (int round = 0; round < 3; ++round) {
                        // Thread 3 in round 1 writes "3/1", so a read that returns an older round
                        // or another thread's value does not match.
                        const QByteArray value = QByteArray::number(i) + "/" + QByteArray::number(round);
                        Keychain::set(value, accounts[i]);
                        if (Keychain::get(accounts[i]) != std::optional<QByteArray>(value)) ++failures;
                    }
                } catch (...) {
                    ++failures;
                }
            });
        }
        for (auto& t : workers) t.join();
        QCOMPARE(failures.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
}  // namespace tst_Keychain
#include "tst_Keychain.moc"
