// What the sign-in objects make of the server's connections, and where their
// redirects go; no network.
#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Slack/SlackAuth.h"
#include "Support/AppInfo.h"

#include <QTest>

namespace tst_SignInRecords {
using namespace Qt::StringLiterals;

namespace {

// Fixed instant handed to the conversions below, so that no result depends on the real time of
// day.
const QDateTime kNow(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC);

// Builds a server record in which only the external id, the profile and the label vary. The
// record's own id stays "c1", so a check such as gh.id being "gh-1" shows that the external id,
// not the record id, becomes the identity of the result.
ProviderConnection connectionWith(const QString& externalId, std::optional<ProviderProfile> profile,
                                  std::optional<QString> label = std::nullopt) {
    ProviderConnection c;
    c.id = u"c1"_s;
    c.externalId = externalId;
    c.status = u"active"_s;
    c.profile = std::move(profile);
    c.label = std::move(label);
    return c;
}

// Runs f and returns the text of the ServiceError it throws. The catch is by reference, so errors
// derived from ServiceError match too, while other exceptions pass through and fail the test. When
// nothing is thrown the result is a null string, which can't equal the non-empty text a caller
// expects, so a missing error shows up as a failed comparison.
template <class F>
QString failureOf(F f) {
    try {
        f();
    } catch (const ServiceError& e) {
        return e.message();
    }
    return {};
}

}  // namespace

class TestSignInRecords : public QObject {
    Q_OBJECT

private slots:
    void redirectAddresses_data() {
        QTest::addColumn<QString>("linearOverride");
        QTest::addColumn<QString>("githubOverride");
        QTest::addColumn<QString>("linearURI");
        QTest::addColumn<int>("linearPort");
        QTest::addColumn<QString>("githubURI");
        QTest::addColumn<int>("githubPort");
        // The null QString in both override columns means that no override is set at all; the test
        // turns it into std::nullopt.
        QTest::newRow("defaults") << QString() << QString() << "http://localhost:8412/oauth/linear" << 8412
                                  << "http://localhost:8414/oauth/github" << 8414;
        // An empty override counts as none.
        QTest::newRow("empty overrides") << ""
                                         << ""
                                         << "http://localhost:8412/oauth/linear" << 8412
                                         << "http://localhost:8414/oauth/github" << 8414;
        // A port written in the override is also the port to listen on: the address with 9001 must
        // give redirectPort() 9001.
        QTest::newRow("overrides with ports")
            << "http://localhost:9001/cb"
            << "http://127.0.0.1:9002/gh"
            << "http://localhost:9001/cb" << 9001 << "http://127.0.0.1:9002/gh" << 9002;
        QTest::newRow("override without a port") << "http://localhost/cb"
                                                 << "http://localhost/gh"
                                                 << "http://localhost/cb" << 8412 << "http://localhost/gh" << 8414;
    }
    void redirectAddresses() {
        QFETCH(QString, linearOverride);
        QFETCH(QString, githubOverride);
        QFETCH(QString, linearURI);
        QFETCH(int, linearPort);
        QFETCH(QString, githubURI);
        QFETCH(int, githubPort);
        // The overrides are set in AppInfo, not on an object, so they must be in place before the
        // static redirect functions are asked.
        AppInfo::overrideForTesting(AppInfo::kLinearRedirectURI,
                                    linearOverride.isNull() ? std::nullopt : std::optional(linearOverride));
        AppInfo::overrideForTesting(AppInfo::kGitHubRedirectURI,
                                    githubOverride.isNull() ? std::nullopt : std::optional(githubOverride));
        QCOMPARE(LinearAuth::redirectURI(), linearURI);
        // QCOMPARE needs one type on both sides and the column holds int, hence the cast.
        QCOMPARE(int(LinearAuth::redirectPort()), linearPort);
        QCOMPARE(GitHubAuth::redirectURI(), githubURI);
        QCOMPARE(int(GitHubAuth::redirectPort()), githubPort);
        // Checked again on each row: overriding the Linear and GitHub addresses must leave Slack
        // and Microsoft alone. Microsoft shares port 8414 with the GitHub default, and the two
        // callbacks differ only in their path.
        QCOMPARE(SlackAuth::redirectURI(), u"http://localhost:8413/oauth/slack"_s);
        QCOMPARE(MicrosoftAuth::redirectURI(), u"http://localhost:8414/oauth/microsoft"_s);
        // Only the port is exchanged, 8413 for 5000; host and path stay.
        QCOMPARE(signin::withPort(SlackAuth::redirectURI(), quint16(5000)), u"http://localhost:5000/oauth/slack"_s);
        // Takes both overrides away again, so that later tests in this process see the defaults.
        AppInfo::overrideForTesting(AppInfo::kLinearRedirectURI, std::nullopt);
        AppInfo::overrideForTesting(AppInfo::kGitHubRedirectURI, std::nullopt);
    }

    void calendarAccounts() {
        ProviderProfile p;
        p.email = u"Ann@Corp.Example"_s;
        p.picture = u"https://photos.example/ann.png"_s;
        // The external id is in lower case and the profile's address in mixed case, so the two can
        // be told apart in the result: the Google account must carry the profile's spelling.
        const GoogleAccount google = GoogleAuth::account(connectionWith(u"ann@corp.example"_s, p), kNow);
        QCOMPARE(google.email, u"Ann@Corp.Example"_s);
        // No label was given, so the address is expected to serve as the name.
        QCOMPARE(google.name, u"Ann@Corp.Example"_s);
        QVERIFY(google.pictureURL.has_value());
        QCOMPARE(google.provider, CalendarProvider::google);

        // The same profile gives a different record here: the address is lower-cased, the label
        // "Ann" wins as the name, and the picture is left out although the profile has one. The
        // external id "x" plays no part in the address.
        const GoogleAccount outlook = MicrosoftAuth::account(connectionWith(u"x"_s, p, u"Ann"_s), kNow);
        QCOMPARE(outlook.email, u"ann@corp.example"_s);
        QCOMPARE(outlook.name, u"Ann"_s);
        QCOMPARE(outlook.pictureURL, std::nullopt);
        QCOMPARE(outlook.provider, CalendarProvider::microsoft);
        // The external id is not taken as a substitute for a missing address; the conversion
        // throws instead of returning an account without one.
        QCOMPARE(failureOf([] { MicrosoftAuth::account(connectionWith(u"no-address"_s, std::nullopt), kNow); }),
                 u"Microsoft sign-in failed: the server returned a connection with no address"_s);

        // The two spaces between b and c must not produce an empty scope: "a b  c" gives exactly
        // three entries.
        QCOMPARE(GoogleAuth::scopeSet(u"a b  c"_s), (QSet<QString>{u"a"_s, u"b"_s, u"c"_s}));
        // No text gives no scopes, not a set holding one empty string.
        QVERIFY(GoogleAuth::scopeSet(QString()).isEmpty());
    }

    void workTools() {
        ProviderProfile github;
        github.login = u"ann"_s;
        const GitHubConnection gh = GitHubAuth::connection(connectionWith(u"gh-1"_s, github), kNow);
        QCOMPARE(gh.id, u"gh-1"_s);
        QCOMPARE(gh.name, QString());
        // What a new connection includes from the start: assigned items and review requests, but
        // neither authored items nor mentions.
        QVERIFY(gh.includeAssigned && gh.includeReviewRequests && !gh.includeAuthored && !gh.includeMentions);
        // An empty login counts as no identity, even though the external id is still there.
        github.login = QString();
        // The lambda captures by reference, so it sees the login that was just cleared.
        QCOMPARE(failureOf([&] { GitHubAuth::connection(connectionWith(u"gh-1"_s, github), kNow); }),
                 u"GitHub authorisation failed: the server returned a connection with no GitHub identity"_s);

        ProviderProfile linear;
        linear.viewerId = u""_s;
        linear.organizationId = u"org"_s;
        const LinearConnection lin = LinearAuth::connection(connectionWith(u"lin-1"_s, linear), kNow);
        QCOMPARE(lin.id, u"lin-1"_s);
        // A new Linear connection starts without a team restriction and, as the next check shows,
        // limited to the user's own issues.
        QCOMPARE(lin.teamFilter, LinearSelection::all());
        QVERIFY(lin.usesOAuth && lin.onlyAssignedToMe);
        // Taking away the organization id alone turns the record that was just accepted into a
        // failure.
        linear.organizationId = std::nullopt;
        QCOMPARE(failureOf([&] { LinearAuth::connection(connectionWith(u"lin-1"_s, linear), kNow); }),
                 u"Linear authorisation failed: the server returned a connection with no Linear identity"_s);
    }

    // Compares whole sentences, so a change of wording in any of these errors has to be made here
    // as well.
    void errorTexts() {
        QCOMPARE(
            GitHubAuthError::portInUse(8414).message(),
            u"Port 8414 is busy, so the GitHub callback can't be received. Close whatever is using it and try again."_s);
        QCOMPARE(LinearAuthError::reauthRequired(u"l"_s).message(),
                 u"Linear sign-in for l has expired and couldn't be renewed. Reconnect the workspace."_s);
        // The workspace key goes into the text as it is, separator included.
        QCOMPARE(SlackAuthError::notConnected(u"T|U"_s).message(),
                 u"No stored Slack credentials for T|U. Reconnect the workspace."_s);
        QCOMPARE(
            MicrosoftAuthError::alreadyConnectedWithGoogle(u"a@b.c"_s).message(),
            u"a@b.c is already connected as a Google account. Remove it there first to connect it through Outlook."_s);
        // A code without a text of its own is shown in brackets so that it can be reported; a
        // known one such as token_expired gets a full sentence and the code is not shown.
        QCOMPARE(SlackError::api(u"weird"_s).message(), u"Slack said no (weird)."_s);
        QCOMPARE(SlackError::api(u"token_expired"_s).message(),
                 u"Slack rejected the sign-in. Reconnect Slack in Settings."_s);
    }
};

QTEST_GUILESS_MAIN(TestSignInRecords)
}  // namespace tst_SignInRecords
#include "tst_SignInRecords.moc"
