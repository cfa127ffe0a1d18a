#include "Support/SafeLinks.h"

#include "LinkCatcher.h"

#include <QTest>

namespace tst_SafeLinks {
class TestSafeLinks : public QObject {
    Q_OBJECT

    LinkCatcher catcher{{"http", "https", "file", "javascript", "mailto", "plenwick", "ftp", "data", "smb"}};

private slots:

    void onlyWebLinksOpen_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://meet.example.com/abc-defg?authuser=a@b.c" << true;
        QTest::newRow("http") << "http://example.com" << true;
        QTest::newRow("capital scheme") << "HTTPS://Example.com/x" << true;
        QTest::newRow("loopback") << "http://127.0.0.1:3000/page" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("mailto") << "mailto:someone@example.com" << false;
        QTest::newRow("own scheme") << "plenwick://integrations" << false;
        QTest::newRow("ftp") << "ftp://example.com/file" << false;
        QTest::newRow("data") << "data:text/html,<b>hi</b>" << false;
        QTest::newRow("smb") << "smb://server/share" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("http without slashes") << "http:example.com" << false;
        QTest::newRow("scheme-relative") << "//example.com/x" << false;
        QTest::newRow("relative path") << "/v1/join" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebLinksOpen() {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        catcher.opened.clear();
        const QUrl u(url);
        QCOMPARE(SafeLinks::isWebLink(u), opens);
        QCOMPARE(SafeLinks::openExternalLink(u), opens);
        QCOMPARE(catcher.opened.size(), opens ? 1 : 0);
        if (opens) QCOMPARE(catcher.opened.first(), u);
    }
};

QTEST_MAIN(TestSafeLinks)
}  // namespace tst_SafeLinks
#include "tst_SafeLinks.moc"
