// Where the program calls the outside services: the information file's value,
// else the stand-in's mount while the server is local, else the published root;
// and paths joined to a root as encoded text.
#include "Support/AppInfo.h"
#include "Support/ProviderRoots.h"

#include <QTest>

namespace tst_ProviderRoots {
using namespace Qt::StringLiterals;
using Service = ProviderRoots::Service;

namespace {

const char* infoKey(Service s) {
    // With no default case, compilers that check switches over enums can warn when a new service
    // has no key here. The return after the switch covers values outside the enum.
    switch (s) {
    case Service::googleCalendar: return AppInfo::kGoogleCalendarAPIBaseURL;
    case Service::googlePeople: return AppInfo::kGooglePeopleAPIBaseURL;
    case Service::graph: return AppInfo::kGraphAPIBaseURL;
    case Service::slack: return AppInfo::kSlackAPIBaseURL;
    case Service::github: return AppInfo::kGitHubAPIBaseURL;
    case Service::githubWeb: return AppInfo::kGitHubWebURL;
    case Service::linear: return AppInfo::kLinearAPIURL;
    }
    return "";
}

}  // namespace

class TestProviderRoots : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test, data rows included. Overrides outlive the slot that sets
    // them, so a configured graph root left in place would replace the expected root in later
    // graph rows. A new service has to be added to this list by hand.
    void cleanup() {
        for (Service s : {Service::googleCalendar, Service::googlePeople, Service::graph, Service::slack,
                          Service::github, Service::githubWeb, Service::linear})
            AppInfo::overrideForTesting(infoKey(s), std::nullopt);
    }

    void roots_data() {
        QTest::addColumn<Service>("service");
        QTest::addColumn<QString>("configured");  // empty: not set
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("root");
        const QString local = u"http://localhost:3000"_s;
        const QString remote = u"https://api.plenwick.app"_s;
        // Whether a root ends in a slash differs by service: the calendar and people roots do, the
        // graph root does not. The rows pin this, and join copes with both forms.
        QTest::newRow("calendar, local") << Service::googleCalendar << QString() << local
                                         << u"http://localhost:3000/_sim/google/calendar/v3/"_s;
        QTest::newRow("calendar, remote")
            << Service::googleCalendar << QString() << remote << u"https://www.googleapis.com/calendar/v3/"_s;
        // The loopback address counts as local just like the name localhost, the port is kept, and
        // the server's own final slash is not doubled.
        QTest::newRow("people, local by address") << Service::googlePeople << QString() << u"http://127.0.0.1:4100/"_s
                                                  << u"http://127.0.0.1:4100/_sim/google/people/v1/"_s;
        QTest::newRow("people, remote") << Service::googlePeople << QString() << remote
                                        << u"https://people.googleapis.com/v1/"_s;
        QTest::newRow("graph, local") << Service::graph << QString() << local
                                      << u"http://localhost:3000/_sim/graph/v1.0"_s;
        QTest::newRow("graph, remote") << Service::graph << QString() << remote
                                       << u"https://graph.microsoft.com/v1.0"_s;
        QTest::newRow("slack, local") << Service::slack << QString() << local
                                      << u"http://localhost:3000/_sim/slack/api/"_s;
        QTest::newRow("github, remote") << Service::github << QString() << remote << u"https://api.github.com"_s;
        QTest::newRow("github web, local")
            << Service::githubWeb << QString() << local << u"http://localhost:3000/_sim/github-web"_s;
        QTest::newRow("github web, remote") << Service::githubWeb << QString() << remote << u"https://github.com"_s;
        QTest::newRow("linear, local") << Service::linear << QString() << local
                                       << u"http://localhost:3000/_sim/linear/graphql"_s;
        QTest::newRow("linear, remote") << Service::linear << QString() << remote
                                        << u"https://api.linear.app/graphql"_s;
        // The configured value is trimmed before use and takes precedence even though the server
        // is local.
        QTest::newRow("configured wins over local")
            << Service::graph << u" https://graph.example.org/beta "_s << local << u"https://graph.example.org/beta"_s;
        // Parsed as a URL, "calendar" is only a relative path with no host. Using it would give
        // requests no destination, so the choice moves on to the published root.
        QTest::newRow("configured without a host is ignored")
            << Service::googleCalendar << u"calendar"_s << remote << u"https://www.googleapis.com/calendar/v3/"_s;
        QTest::newRow("a look-alike of localhost is not local")
            << Service::graph << QString() << u"http://localhost.example.com"_s
            << u"https://graph.microsoft.com/v1.0"_s;
    }
    void roots() {
        QFETCH(Service, service);
        QFETCH(QString, configured);
        QFETCH(QString, server);
        QFETCH(QString, root);
        // An empty cell becomes nullopt, which means no setting at all rather than a setting with
        // empty text.
        AppInfo::overrideForTesting(infoKey(service), configured.isEmpty() ? std::nullopt : std::optional(configured));
        // The root is compared in encoded form, so a missing or extra final slash fails the row.
        QCOMPARE(ProviderRoots::root(service, QUrl(server)).toString(QUrl::FullyEncoded), root);
    }

    void join_data() {
        QTest::addColumn<QString>("root");
        // The path is bytes because it arrives already percent-encoded and must not be encoded or
        // decoded again.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("url");
        // Exactly one slash must stand between root and path, whichever side brings it; this row
        // and the next two cover the root's, the path's and both.
        QTest::newRow("root with slash, path without")
            << u"https://www.googleapis.com/calendar/v3/"_s << QByteArray("freeBusy")
            << u"https://www.googleapis.com/calendar/v3/freeBusy"_s;
        QTest::newRow("root without, path with")
            << u"https://graph.microsoft.com/v1.0"_s << QByteArray("/me/events/a%2Fb%3D")
            << u"https://graph.microsoft.com/v1.0/me/events/a%2Fb%3D"_s;
        // Ordinary URL resolution would not do here: a path with a leading slash replaces the
        // root's whole path, and without that slash "people:" would be read as a scheme.
        QTest::newRow("both, one slash kept")
            << u"http://localhost:3000/_sim/google/people/v1/"_s << QByteArray("/people:searchContacts?query=a%20b")
            << u"http://localhost:3000/_sim/google/people/v1/people:searchContacts?query=a%20b"_s;
        // Decoded, the id a%2F..%2Fb would become a/../b, and resolving the dots would lead to
        // another resource. The escapes must therefore survive the join.
        QTest::newRow("escaped slash stays in its segment")
            << u"https://x.example/v3"_s << QByteArray("calendars/a%2F..%2Fb/events")
            << u"https://x.example/v3/calendars/a%2F..%2Fb/events"_s;
    }
    void join() {
        QFETCH(QString, root);
        QFETCH(QByteArray, path);
        QFETCH(QString, url);
        const QUrl joined = ProviderRoots::join(QUrl(root), path);
        // Checked first, because an invalid QUrl turns into an empty string and the comparison
        // below would then not show the cause.
        QVERIFY(joined.isValid());
        // The default text form can show %20 as a space, so only the fully encoded form proves
        // that the escapes were kept.
        QCOMPARE(joined.toString(QUrl::FullyEncoded), url);
    }
};

QTEST_GUILESS_MAIN(TestProviderRoots)
}  // namespace tst_ProviderRoots
#include "tst_ProviderRoots.moc"
