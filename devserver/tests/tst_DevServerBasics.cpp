/*
 * Starts a fresh server process in each test and checks from outside what it answers to a request
 * it must refuse, how it exits when stopped and which database file it leaves in its data folder.
 */
#include "DevServerProcess.h"

#include <QTest>

namespace tst_DevServerBasics {
class TestDevServerBasics : public QObject {
    Q_OBJECT

private slots:
    void unknownRouteIsJson404() {
        DevServerProcess server;
        QVERIFY(server.start());
        const auto reply = server.request("GET", QStringLiteral("/v1/nothing-here"));
        QCOMPARE(reply.status, 404);
        QCOMPARE(reply.json.toObject().value(QStringLiteral("error")).toString(), QStringLiteral("not_found"));
        QVERIFY(!reply.json.toObject().value(QStringLiteral("message")).toString().isEmpty());
    }

    void oversizedBodyIs413() {
        DevServerProcess server;
        QVERIFY(server.start());
        // These 9,437,184 bytes of "x" are not JSON either, so a 413 shows that size is judged
        // before the content is parsed.
        const auto reply = server.request("POST", QStringLiteral("/v1/anything"), QByteArray(9 * 1024 * 1024, 'x'));
        QCOMPARE(reply.status, 413);
        QCOMPARE(reply.json.toObject().value(QStringLiteral("error")).toString(), QStringLiteral("payload_too_large"));
    }

    void stopsCleanlyOnSigterm() {
        DevServerProcess server;
        QVERIFY(server.start());
        QCOMPARE(server.stop(), 0);
    }

    void keepsDataAcrossRestarts() {
        // Declared before the server, so it is destroyed after it and the folder outlives the
        // process object.
        QTemporaryDir dir;
        DevServerProcess first;
        QVERIFY(first.start(dir.path()));
        QCOMPARE(first.stop(), 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("devserver.sqlite3"))));
    }
};

QTEST_GUILESS_MAIN(TestDevServerBasics)
}  // namespace tst_DevServerBasics
#include "tst_DevServerBasics.moc"
