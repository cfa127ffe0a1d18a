// The GitHub client against the stand-in's GitHub: the repository listing
// with its page cap, review verdicts and the texts of refusals, the single
// token renewal after a 401, and repository names from outside checked
// before anything is sent.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "SecretService.h"
#include "Services/GitHub/GitHubAPI.h"
#include "Services/GitHub/GitHubAuth.h"
#include "Support/AppPaths.h"
#include "WorkToolWorld.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace tst_GitHubClient {
using namespace Qt::StringLiterals;

// The server process is shared by the whole class, while the world and the auth object are built
// anew for each test and each data row. Tests compare exact request counts, so they depend on that
// fresh start.
class TestGitHubClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    std::unique_ptr<worktools::World> m_world;
    std::unique_ptr<GitHubAuth> m_auth;
    GitHubConnection m_connection;

    // Valid only between init() and cleanup(), as it dereferences a pointer that is null outside
    // them.
    worktools::World& w() { return *m_world; }
    // The auth object is lent as a raw pointer, so no call made with this setup may outlive the
    // test.
    GitHubAPI::Setup setup() { return {m_auth.get(), w().root(u"/_sim/github"_s)}; }
    // A failed call throws out of here, so this helper suits tests that expect a listing. Those
    // that expect a refusal use worktools::failureOf().
    QList<GitHubAPI::RepoInfo> repos() { return asynctest::run(GitHubAPI::repos(m_connection, setup())); }
    QJsonArray storedReviews() { return w().simList(u"/_dev/sim/github/reviews"_s, u"reviews"_s); }

private slots:
    void initTestCase() {
        // A skip in initTestCase() skips every test in the class, not just this function.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        // Set before init() makes the first GitHubAuth, so the test run works in the temporary
        // directory.
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    void init() {
        // The world comes first because the auth object is built from its setup, and the
        // connection takes its id.
        m_world = std::make_unique<worktools::World>(m_server, u"github"_s, u"ann@acme.example"_s);
        m_auth = std::make_unique<GitHubAuth>(w().setup());
        m_connection.id = w().connection.externalId;
        // The refusal texts name the account from this field, which is where "@ann" in the
        // expected strings comes from.
        m_connection.login = u"ann"_s;
    }

    void cleanup() {
        // Released in the reverse order of init(), so the auth object never outlives the world it
        // was set up from. Qt Test runs this after a failed test too.
        m_auth.reset();
        m_world.reset();
    }

    // The new account's repositories without the archived one, with GitHub's headers and query.
    void listsTheRepositories() {
        const QList<GitHubAPI::RepoInfo> got = repos();
        QCOMPARE(got, (QList<GitHubAPI::RepoInfo>{{u"acme/web-app"_s, true, false}}));
        const QList<QJsonObject> calls = w().requests(u"/_sim/github/user/repos"_s);
        QCOMPARE(calls.size(), 1);
        // The query is compared as one string, so the order of its parameters counts. Full
        // decoding keeps the commas readable whichever way they were escaped.
        QCOMPARE(QUrl(calls[0].value("path").toString()).query(QUrl::FullyDecoded),
                 u"affiliation=owner,collaborator,organization_member&sort=pushed&per_page=100&page=1"_s);
        const QJsonObject headers = calls[0].value("headers").toObject();
        QCOMPARE(headers.value("accept").toString(), u"application/vnd.github+json"_s);
        QCOMPARE(headers.value("x-github-api-version").toString(), u"2022-11-28"_s);
        QVERIFY(headers.value("user-agent").toString().startsWith(u"Plenwick ("_s));
        // Only the start is compared: it shows that a bearer token went along, not which one.
        QVERIFY(headers.value("authorization").toString().startsWith(u"Bearer sha256:"_s));
    }

    // Full pages lead to the next one, up to five; archived entries count toward a full page.
    void pagesAtMostFiveTimes_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("listed");
        // 99 entries fall one short of the 100 asked for, so the first page is known to be the
        // last.
        QTest::newRow("99: one page") << 99 << false << 1 << 99;
        // Page 1 holds 100 entries and none is listed. If fullness were judged after dropping the
        // archived ones, the count would be 0 and the second request would never be made.
        QTest::newRow("100 archived: a second page") << 100 << true << 2 << 0;
        // Five pages of 100 give 500; the last 100 repositories are never asked for.
        QTest::newRow("600: five pages") << 600 << false << 5 << 500;
    }
    void pagesAtMostFiveTimes() {
        QFETCH(int, count);
        QFETCH(bool, archived);
        QFETCH(int, requests);
        QFETCH(int, listed);
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(QJsonObject{{"full_name", u"acme/repo-%1"_s.arg(i, 3, 10, QLatin1Char('0'))},
                                    {"private", false},
                                    {"archived", archived}});
        // Replacing the account's list keeps its starting repositories out of the counts, so 99
        // entries give exactly 99.
        QCOMPARE(m_server
                     .postJson(u"/_dev/sim/github/repos"_s,
                               {{"externalId", w().connection.externalId}, {"repos", list}, {"replace", true}})
                     .status,
                 204);
        QCOMPARE(repos().size(), listed);
        const QList<QJsonObject> calls = w().requests(u"/_sim/github/user/repos"_s);
        // Must pass before the loop, which indexes calls up to this number. QCOMPARE returns from
        // the test on failure.
        QCOMPARE(calls.size(), requests);
        for (int i = 0; i < requests; ++i)
            QCOMPARE(QUrlQuery(QUrl(calls[i].value("path").toString()).query()).queryItemValue(u"page"_s),
                     QString::number(i + 1));
    }

    void submitsReviews_data() {
        QTest::addColumn<QString>("repo");
        QTest::addColumn<int>("number");
        QTest::addColumn<GitHubAPI::ReviewEvent>("event");
        QTest::addColumn<int>("failures");     // GitHub's 403 with the rate limit spent
        QTest::addColumn<QString>("outcome");  // "link": a review page
        QTest::newRow("approve") << u"acme/web-app"_s << 42 << GitHubAPI::ReviewEvent::approve << 0 << u"link"_s;
        QTest::newRow("comment on own") << u"acme/web-app"_s << 57 << GitHubAPI::ReviewEvent::comment << 0 << u"link"_s;
        QTest::newRow("approve own")
            << u"acme/web-app"_s << 57 << GitHubAPI::ReviewEvent::approve << 0
            << u"GitHub doesn't let you approve or request changes on your own pull request."_s;
        QTest::newRow("request changes on own")
            << u"acme/web-app"_s << 57 << GitHubAPI::ReviewEvent::requestChanges << 0
            << u"GitHub doesn't let you approve or request changes on your own pull request."_s;
        QTest::newRow("approve a draft")
            << u"acme/web-app"_s << 61 << GitHubAPI::ReviewEvent::approve << 0
            << u"That pull request is a draft. GitHub won't take an approval until it's ready for review."_s;
        QTest::newRow("missing") << u"acme/web-app"_s << 999 << GitHubAPI::ReviewEvent::approve << 0
                                 << u"GitHub can't find that pull request, or @ann can't see acme/web-app."_s;
        QTest::newRow("rate limit spent") << u"acme/web-app"_s << 42 << GitHubAPI::ReviewEvent::approve << 1
                                          << u"GitHub's rate limit is spent for now. Try again in a few minutes."_s;
    }
    void submitsReviews() {
        QFETCH(QString, repo);
        QFETCH(int, number);
        QFETCH(GitHubAPI::ReviewEvent, event);
        QFETCH(int, failures);
        QFETCH(QString, outcome);
        // The knob answers the given number of GitHub requests with 403. One is enough here, as
        // the refused review is not sent again.
        if (failures)
            w().setKnobs(
                {{"workToolFailures", QJsonObject{{"github", QJsonObject{{"status", 403}, {"times", failures}}}}}});
        QString got;
        try {
            const std::optional<QUrl> page =
                asynctest::run(GitHubAPI::submitReview(m_connection, repo, number, event, u"Looks good"_s, setup()));
            // A missing or wrong address gives "no link", which no row expects, so it fails the
            // comparison below instead of being dereferenced.
            got = page && page->path().contains(u"/pull/%1"_s.arg(number)) ? u"link"_s : u"no link"_s;
        } catch (const ServiceError& e) {
            got = e.message();
        }
        QCOMPARE(got, outcome);
        // A refused review must not be stored, even though its request did arrive.
        QCOMPARE(storedReviews().size(), outcome == u"link"_s ? 1 : 0);
        // Every row sends its review, including approvals of an own or draft pull request: the
        // refusal comes from GitHub's answer, not from a check made beforehand.
        const QJsonObject body = worktools::World::bodyOf(w().requests(u"/_sim/github/repos/"_s).last());
        QCOMPARE(body, (QJsonObject{{"event", GitHubAPI::wireValue(event)}, {"body", "Looks good"}}));
    }

    // Names from outside: only owner/name of the safe characters reach GitHub, each as one segment.
    void checksRepositoryNames_data() {
        QTest::addColumn<QString>("repo");
        QTest::addColumn<bool>("sent");
        QTest::newRow("owner/name") << u"acme/web-app"_s << true;
        QTest::newRow("no slash") << u"web-app"_s << false;
        QTest::newRow("two slashes") << u"acme/web/app"_s << false;
        // Put into the path as it stands, this name would give /repos/acme/../pulls/42/reviews,
        // which resolves to /repos/pulls/42/reviews.
        QTest::newRow("dot dot") << u"acme/.."_s << false;
        QTest::newRow("dot owner") << u"./web-app"_s << false;
        // A server that decodes the escape would see acme/web/app, the same three segments as in
        // the row with two slashes.
        QTest::newRow("escaped slash") << u"acme/web%2Fapp"_s << false;
        // The question mark would end the path at /repos/acme/web-app and push the rest of the
        // address into the query.
        QTest::newRow("query") << u"acme/web-app?x=1"_s << false;
        QTest::newRow("empty name") << u"acme/"_s << false;
        QTest::newRow("space") << u"acme/web app"_s << false;
    }
    void checksRepositoryNames() {
        QFETCH(QString, repo);
        QFETCH(bool, sent);
        const QString failure = worktools::failureOf(
            GitHubAPI::submitReview(m_connection, repo, 42, GitHubAPI::ReviewEvent::comment, {}, setup()));
        // An empty failure text means the call succeeded.
        QCOMPARE(failure, sent ? QString() : u"GitHub sent something unreadable."_s);
        QCOMPARE(w().requests(u"/_sim/github/"_s).size(), sent ? 1 : 0);
        // A bad name is refused before a token is even asked for, so the provider endpoint stays
        // untouched as well.
        QCOMPARE(w().requests(u"/v1/providers/"_s).size(), sent ? 1 : 0);
        // An empty review text leaves the "body" member out altogether. The literal "COMMENT" also
        // pins the wire value, which submitsReviews() takes from wireValue().
        if (sent)
            QCOMPARE(worktools::World::bodyOf(w().requests(u"/_sim/github/"_s)[0]),
                     (QJsonObject{{"event", "COMMENT"}}));
    }

    // A GitHub address no request may go to is said in GitHub's words, and nothing is sent.
    void unusableAddresses_data() {
        QTest::addColumn<QUrl>("root");
        QTest::newRow("plain HTTP to another machine") << QUrl(u"http://github.example/api/"_s);
        QTest::newRow("not a web address") << QUrl(u"ftp://github.example/"_s);
        QTest::newRow("no host") << QUrl(u"https:///api/"_s);
    }
    void unusableAddresses() {
        QFETCH(QUrl, root);
        // The auth object is the usual one, so the address is the only thing wrong with this
        // setup.
        const GitHubAPI::Setup s{m_auth.get(), root};
        QCOMPARE(worktools::failureOf(GitHubAPI::repos(m_connection, s)), u"GitHub sent something unreadable."_s);
        QCOMPARE(worktools::failureOf(GitHubAPI::submitReview(m_connection, u"acme/web-app"_s, 42,
                                                              GitHubAPI::ReviewEvent::comment, {}, s)),
                 u"GitHub sent something unreadable."_s);
        QCOMPARE(w().requests(u"/_sim/github/"_s).size(), 0);
    }

    // A 401 renews the token once: a second 401 is "rejected", after exactly two requests.
    void renewsOnceAfterA401_data() {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<QString>("outcome");
        // The first listing gets the 401, the token is renewed, and the second listing succeeds,
        // so there is no failure text.
        QTest::newRow("one 401") << 1 << QString();
        // The second listing is refused as well, and the client gives up there instead of renewing
        // again.
        QTest::newRow("two 401s") << 2 << u"GitHub rejected the token."_s;
    }
    void renewsOnceAfterA401() {
        QFETCH(int, refusals);
        QFETCH(QString, outcome);
        w().setKnobs(
            {{"workToolFailures", QJsonObject{{"github", QJsonObject{{"status", 401}, {"times", refusals}}}}}});
        QCOMPARE(worktools::failureOf(GitHubAPI::repos(m_connection, setup())), outcome);
        // Two in both rows: the row with one 401 needs the repeat, and the row with two must not
        // go on to a third.
        QCOMPARE(w().requests(u"/_sim/github/user/repos"_s).size(), 2);
        // The first token, then a forced one.
        const QList<QJsonObject> tokens = w().requests(u"/v1/providers/github/"_s);
        QCOMPARE(tokens.size(), 2);
        QCOMPARE(worktools::World::bodyOf(tokens[1]).value("force").toBool(), true);
    }

    // Refusal bodies as GitHub sends them, and the texts they give.
    void refusalTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("remaining");
        QTest::addColumn<QString>("text");
        // The generic message adds nothing to the status, so it is left out of the text.
        QTest::newRow("422, only the generic word") << 422 << QByteArray(R"({"message":"Unprocessable Entity"})")
                                                    << QByteArray() << u"GitHub refused the review."_s;
        // The first entry has no message and is passed over; the plain string after it becomes the
        // reason.
        QTest::newRow("422, a reason")
            << 422 << QByteArray(R"({"message":"Unprocessable Entity","errors":[{"code":"x"},"Body is too long"]})")
            << QByteArray() << u"GitHub refused the review: Body is too long"_s;
        // Here the reason sits in an object's "message", and the match on "own pull request"
        // ignores case.
        QTest::newRow("422, own in any case")
            << 422
            << QByteArray(
                   R"({"message":"Unprocessable Entity","errors":[{"message":"Can not approve your OWN PULL REQUEST"}]})")
            << QByteArray() << u"GitHub doesn't let you approve or request changes on your own pull request."_s;
        // With 12 requests remaining, this 403 is about permission. The same status with the limit
        // spent gives the rate limit text in submitsReviews().
        QTest::newRow("403 without the limit")
            << 403 << QByteArray(R"({"message":"Forbidden"})") << QByteArray("12")
            << u"@ann doesn't have permission to review pull requests in acme/web-app."_s;
        // A remaining count of 0 does not bring up the rate limit text here, since that belongs to
        // 403.
        QTest::newRow("429 whatever its headers")
            << 429 << QByteArray("{}") << QByteArray("0") << u"GitHub answered 429."_s;
        // The status decides the text even when the body cannot be parsed.
        QTest::newRow("500, not JSON") << 500 << QByteArray("<html>") << QByteArray() << u"GitHub answered 500."_s;
    }
    void refusalTexts() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, remaining);
        QFETCH(QString, text);
        HttpResponder responder;
        QVERIFY(responder.start());
        HttpResponder::Reply reply{status, body};
        // An empty value means that the header is not sent at all, which differs from sending it
        // with 0.
        if (!remaining.isEmpty()) reply.headers << qMakePair(QByteArray("X-RateLimit-Remaining"), remaining);
        responder.setReplies({reply});
        // Only the GitHub root moves to the responder. Tokens still come through m_auth, so the
        // responder sees nothing but the review.
        GitHubAPI::Setup s{m_auth.get(), QUrl(responder.baseUrl())};
        QCOMPARE(worktools::failureOf(GitHubAPI::submitReview(m_connection, u"acme/web-app"_s, 42,
                                                              GitHubAPI::ReviewEvent::approve, {}, s)),
                 text);
        // None of these statuses may lead to a second try, unlike a 401.
        QCOMPARE(responder.requests().size(), 1);
        QCOMPARE(responder.requests()[0].target, QByteArray("/repos/acme/web-app/pulls/42/reviews"));
    }
};

QTEST_GUILESS_MAIN(TestGitHubClient)
}  // namespace tst_GitHubClient
#include "tst_GitHubClient.moc"
