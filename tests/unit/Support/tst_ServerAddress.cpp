#include "Support/AppInfo.h"
#include "Support/ServerAddress.h"

#include <QTest>

namespace tst_ServerAddress {
class TestServerAddress : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { AppInfo::overrideForTesting(AppInfo::kApiBaseURL, std::nullopt); }

    void configuredBaseURL_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("request");
        const QString dev = QStringLiteral("http://localhost:3000/v1/me");
        QTest::newRow("spaces and slashes") << true << " https://api.example.com// \n"
                                            << "v1/me"
                                            << "https://api.example.com/v1/me";
        QTest::newRow("base with a path") << true << "https://example.com/api/"
                                          << "/v1/auth/login"
                                          << "https://example.com/api/v1/auth/login";
        QTest::newRow("query kept") << true << "https://example.com"
                                    << "/v1/sync/changes?since=0&limit=500&collections=events,tasks"
                                    << "https://example.com/v1/sync/changes?since=0&limit=500&collections=events,tasks";
        QTest::newRow("unexpanded") << true << "$(PLENWICK_API_BASE_URL)"
                                    << "/v1/me" << dev;
        QTest::newRow("unexpanded after spaces") << true << "  $(PLENWICK_API_BASE_URL)"
                                                 << "/v1/me" << dev;
        QTest::newRow("empty") << true << ""
                               << "/v1/me" << dev;
        QTest::newRow("missing") << false << ""
                                 << "/v1/me" << dev;
        QTest::newRow("not a URL") << true << "not a url"
                                   << "/v1/me" << dev;
        QTest::newRow("no host") << true << "https://"
                                 << "/v1/me" << dev;
    }

    void configuredBaseURL() {
        QFETCH(bool, present);
        QFETCH(QString, value);
        QFETCH(QString, path);
        QFETCH(QString, request);
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, present ? std::optional(value) : std::nullopt);
        const QUrl url = ServerAddress::join(ServerAddress::configuredBaseURL(), path);
        QVERIFY(url.isValid());
        QCOMPARE(url.toString(QUrl::FullyEncoded), request);
    }

    void isLocal_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("local");
        QTest::newRow("development default") << "http://localhost:3000" << true;
        QTest::newRow("capitals") << "http://LOCALHOST:3000/api" << true;
        QTest::newRow("loopback address, path") << "https://127.0.0.1:8443/v1/" << true;
        QTest::newRow("no port") << "http://localhost" << true;
        QTest::newRow("user info") << "http://dev@localhost:3000/" << true;
        QTest::newRow("IPv6 loopback") << "http://[::1]:3000" << false;
        QTest::newRow("all zeros") << "http://0.0.0.0:3000" << false;
        QTest::newRow("other loopback address") << "http://127.0.0.2:3000" << false;
        QTest::newRow("suffix") << "http://localhost.example.com" << false;
        QTest::newRow("prefix") << "http://mylocalhost:3000" << false;
        QTest::newRow("trailing dot") << "http://localhost.:3000" << false;
        QTest::newRow("real server") << "https://api.plenwick.app" << false;
        QTest::newRow("no scheme") << "localhost:3000" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isLocal() {
        QFETCH(QString, url);
        QFETCH(bool, local);
        QCOMPARE(ServerAddress::isLocal(QUrl(url)), local);
    }

    void carriesSecretsSafely_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https") << "https://api.example.com" << true;
        QTest::newRow("loopback name") << "http://localhost:3000" << true;
        QTest::newRow("loopback name, capitals") << "HTTP://LocalHost:3000" << true;
        QTest::newRow("loopback v4") << "http://127.0.0.1:3000" << true;
        QTest::newRow("loopback v4 network") << "http://127.0.0.2" << true;
        QTest::newRow("loopback v6") << "http://[::1]:3000" << true;
        QTest::newRow("remote name") << "http://api.example.com" << false;
        QTest::newRow("local network") << "http://192.168.1.5:3000" << false;
        QTest::newRow("look-alike") << "http://localhost.example.com" << false;
        QTest::newRow("any address") << "http://0.0.0.0:3000" << false;
    }

    void carriesSecretsSafely() {
        QFETCH(QString, url);
        QFETCH(bool, safe);
        QCOMPARE(ServerAddress::carriesSecretsSafely(QUrl(url)), safe);
    }
};

QTEST_GUILESS_MAIN(TestServerAddress)
}  // namespace tst_ServerAddress
#include "tst_ServerAddress.moc"
