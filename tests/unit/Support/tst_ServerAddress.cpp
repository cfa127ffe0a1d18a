#include "Support/AppInfo.h"
#include "Support/ServerAddress.h"

#include <QTest>

namespace tst_ServerAddress {
class TestServerAddress : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, std::nullopt);
        qunsetenv(ServerAddress::kBaseURLVariable);
    }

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

    // The variable names the server at run time, over the information file, and
    // the log line says which address is used and why a value was passed over.
    void environmentVariable_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("logged");
        const QString file = QStringLiteral("https://file.example.com");
        QTest::newRow("a stand-in of its own") << "http://localhost:4100" << file << "http://localhost:4100"
                                               << "Server: http://localhost:4100 (from PLENWICK_API_BASE_URL)";
        QTest::newRow("https, spaces trimmed") << "  https://api.example.com/ "
                                               << ""
                                               << "https://api.example.com/"
                                               << "Server: https://api.example.com/ (from PLENWICK_API_BASE_URL)";
        QTest::newRow("no user name in the log") << "https://me:secret@api.example.com"
                                                 << ""
                                                 << "https://me:secret@api.example.com"
                                                 << "Server: https://api.example.com (from PLENWICK_API_BASE_URL)";
        QTest::newRow("empty: the file's") << "" << file << file
                                           << "Server: https://file.example.com (from the information file); "
                                              "PLENWICK_API_BASE_URL is not used: it is empty";
        QTest::newRow("not a URL: the default")
            << "localhost:4100"
            << ""
            << "http://localhost:3000"
            << "Server: http://localhost:3000 (the local stand-in); PLENWICK_API_BASE_URL is not used: it is not "
               "an http or https address with a host";
        QTest::newRow("other scheme") << "ftp://api.example.com" << file << file
                                      << "Server: https://file.example.com (from the information file); "
                                         "PLENWICK_API_BASE_URL is not used: it is not an http or https address "
                                         "with a host";
        // Taken, like any configured address; carriesSecretsSafely() keeps every secret from it.
        QTest::newRow("plain http elsewhere") << "http://api.example.com" << file << "http://api.example.com"
                                              << "Server: http://api.example.com (from PLENWICK_API_BASE_URL)";
    }
    void environmentVariable() {
        QFETCH(QString, variable);
        QFETCH(QString, file);
        QFETCH(QString, base);
        QFETCH(QString, logged);
        qputenv(ServerAddress::kBaseURLVariable, variable.toUtf8());
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, file.isEmpty() ? std::nullopt : std::optional(file));
        const ServerAddress::ConfiguredBase configured = ServerAddress::configuredBase();
        QCOMPARE(configured.url.toString(), base);
        QCOMPARE(ServerAddress::configuredBaseURL(), configured.url);
        QCOMPARE(ServerAddress::describe(configured), logged);
    }

    void unsetVariableReadsTheFile() {
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, QStringLiteral("https://file.example.com"));
        QCOMPARE(ServerAddress::describe(ServerAddress::configuredBase()),
                 QStringLiteral("Server: https://file.example.com (from the information file)"));
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, std::nullopt);
        QCOMPARE(ServerAddress::describe(ServerAddress::configuredBase()),
                 QStringLiteral("Server: http://localhost:3000 (the local stand-in)"));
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
