// The broker client against a small loopback server that answers what each
// test needs: request shapes, the mapping of refusals, record decoding, the
// deferred removals and the success page's rows.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Server/AuthError.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"

#include <QTemporaryDir>
#include <QTest>

namespace tst_ProviderClient {
using namespace Qt::StringLiterals;
using Kind = ProviderClientError::Kind;

namespace {

// Shared by a test and the renewal callback of its client, so the test can read the count after a
// temporary client is gone and can set signedOut between two calls.
struct Renewals {
    int count = 0;
    bool signedOut = false;
};

// The first callback hands out "old" and the renewal "new", so the authorization header of a
// recorded request tells whether it went out before or after a renewal. The renewal callback holds
// its own share of the counter, which therefore outlives whichever of the test and the client ends
// first.
ProviderClient clientOf(const QString& base, std::shared_ptr<Renewals> renewals = std::make_shared<Renewals>()) {
    return ProviderClient(
        QUrl(base), []() -> QCoro::Task<QString> { co_return u"old"_s; },
        [renewals](QString) -> QCoro::Task<QString> {
            // Counted before the sign-in check, so a renewal that ends in an AuthError counts as
            // well.
            ++renewals->count;
            if (renewals->signedOut) throw AuthError::of(AuthError::Kind::notSignedIn);
            co_return u"new"_s;
        });
}

// Runs the task to its end and returns the ProviderClientError it threw, or nothing when it
// succeeded. An exception of another type is not caught here and reaches the test, so using this
// helper also checks that the client translates its failures.
template <class T>
std::optional<ProviderClientError> refusalOf(QCoro::Task<T> task) {
    try {
        asynctest::run(std::move(task));
    } catch (const ProviderClientError& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace

// Every test queues replies, calls the client and then reads the recorded requests or the decoded
// result. The single server lives as long as the test object.
class TestProviderClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Replies stay queued from one test to the next, since init() clears just the recorded
    // requests. Each test therefore sets its own replies before its first call.
    HttpResponder m_server;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Has to come before the first use of Persistence, whose deferred removals and device id
        // would otherwise be looked up outside the scratch folder.
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }
    // Runs before each test and each data row. The deferred removals belong to Persistence and not
    // to a client, so a new client alone would not get rid of those a former test left.
    void init() {
        m_server.clearRequests();
        Persistence::setDeferredRemovals({});
    }

    void requestsCarryTheirShapes() {
        m_server.setReplies({HttpResponder::json(
            200, "{\"polled\":true,\"calendars\":1,\"events\":2,\"issues\":0,\"durationMs\":1.5}")});
        // A base with a path of its own and trailing slashes.
        const ProviderClient client = clientOf(m_server.baseUrl() + u"/api//"_s);
        const auto polled =
            asynctest::run(client.poll(ProviderKind::microsoft, u"a b/c@d.example"_s, {u"x"_s, u"y"_s}));
        QCOMPARE(polled.events, 2);
        const auto& r = m_server.requests().last();
        QCOMPARE(r.method, QByteArray("POST"));
        // The account id must stay one path segment: its space becomes %20 and its slash %2F,
        // while "@" stays as it is. The two slashes that end the base collapse, so "/api//" and
        // "/v1" meet with a single one.
        QCOMPARE(r.target, QByteArray("/api/v1/providers/microsoft/a%20b%2Fc%40d.example/poll"));
        QCOMPARE(r.headers.value("authorization"), QByteArray("Bearer old"));
        QCOMPARE(r.headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(r.headers.value("x-device-id"), Persistence::cachedDeviceId().toUtf8());
        QCOMPARE(r.body, QByteArray("{\"calendarIds\":[\"x\",\"y\"]}"));

        // One reply for the three calls that follow: the test counts on the responder repeating
        // its last reply.
        m_server.setReplies({HttpResponder::json(204, {})});
        asynctest::run(client.updateLinearSettings(u"lin-1"_s, true, QStringList{}, std::nullopt));
        // An empty team list is a value and is sent as [], which differs from the absent last
        // argument, for which the body has no key at all.
        QCOMPARE(m_server.requests().last().body, QByteArray("{\"onlyAssignedToMe\":true,\"teamIds\":[]}"));
        asynctest::run(client.registerSlackWatches({}));
        QCOMPARE(m_server.requests().last().body, QByteArray("{\"watches\":[]}"));
        asynctest::run(client.remove(ProviderKind::slack, u"T1|U2"_s));
        QCOMPARE(m_server.requests().last().method, QByteArray("DELETE"));
        QCOMPARE(m_server.requests().last().target, QByteArray("/api/v1/providers/slack/T1%7CU2"));
        // The removal goes out without the content type that the poll above carried.
        QVERIFY(!m_server.requests().last().headers.contains("content-type"));

        m_server.setReplies({HttpResponder::json(200, "{\"accessToken\":\"t\"}")});
        asynctest::run(client.accessToken(ProviderKind::github, u"gh-1"_s, true));
        QCOMPARE(m_server.requests().last().body, QByteArray("{\"force\":true}"));
        asynctest::run(client.accessToken(ProviderKind::github, u"gh-1"_s, false));
        // Without force the key is left out instead of being sent as false.
        QCOMPARE(m_server.requests().last().body, QByteArray("{}"));
        m_server.setReplies({HttpResponder::json(200, "{\"authorizeUrl\":\"http://x.example/a\",\"state\":\"s\"}")});
        asynctest::run(client.start(ProviderKind::google, u"http://127.0.0.1:5"_s, u""_s));
        // An empty login hint is treated as none, so its key must not appear in the body.
        QVERIFY(!m_server.requests().last().body.contains("loginHint"));
    }

    // The kind follows from the status together with the provider, and for some statuses from the
    // body too. Rows that share a status differ in just one of these, which shows what decides.
    void refusals_data() {
        QTest::addColumn<std::optional<ProviderKind>>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        const auto linear = std::optional(ProviderKind::linear);
        // With a provider a 404 means a missing connection; the row without one further down turns
        // the same status into a plain http error.
        QTest::newRow("404") << linear << 404 << QByteArray() << Kind::notFound
                             << "The Plenwick server holds no Linear connection for this account.";
        // A 409 asks for a new connection when the body's error is "reauth_required"; the next row
        // has another error and stays a plain http error.
        QTest::newRow("409 reauth") << linear << 409 << QByteArray("{\"error\":\"reauth_required\"}")
                                    << Kind::reauthRequired << "Linear needs to be connected again.";
        QTest::newRow("409 other") << linear << 409 << QByteArray("{\"error\":\"conflict\"}") << Kind::http
                                   << "Plenwick server error 409: {\"error\":\"conflict\"}";
        QTest::newRow("503") << std::optional(ProviderKind::slack) << 503 << QByteArray() << Kind::providerUnavailable
                             << "Slack isn't configured on the Plenwick server yet, or the server couldn't reach it.";
        QTest::newRow("502 empty") << std::optional(ProviderKind::slack) << 502 << QByteArray() << Kind::providerError
                                   << "Slack returned something Plenwick couldn't use.";
        // Here the server's own message is shown, and a list of messages is joined with spaces:
        // ["bad","key"] becomes "bad key". The same status for Linear, in the next row, is
        // reported with its raw body instead.
        QTest::newRow("400 fireflies list")
            << std::optional(ProviderKind::fireflies) << 400 << QByteArray("{\"message\":[\"bad\",\"key\"]}")
            << Kind::providerError << "bad key";
        QTest::newRow("400 linear") << linear << 400 << QByteArray("{\"message\":\"no\"}") << Kind::http
                                    << "Plenwick server error 400: {\"message\":\"no\"}";
        QTest::newRow("404 without a provider") << std::optional<ProviderKind>() << 404 << QByteArray("gone")
                                                << Kind::http << "Plenwick server error 404: gone";
        // The body is cut to 200 characters in the message, so a long error page does not flood
        // it.
        QTest::newRow("500 long") << linear << 500 << QByteArray(1000, 'x') << Kind::http
                                  << "Plenwick server error 500: " + QString(200, u'x');
    }
    void refusals() {
        QFETCH(std::optional<ProviderKind>, provider);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        m_server.setReplies({HttpResponder::json(status, body)});
        const ProviderClient client = clientOf(m_server.baseUrl());
        // The path names no provider, so the name in the expected message can come only from the
        // provider argument.
        const auto error = refusalOf(client.send("POST", u"/v1/x"_s, QJsonObject{}, provider));
        QVERIFY(error);
        QCOMPARE(error->kind(), kind);
        QCOMPARE(error->message(), message);
    }

    void unauthorizedIsRenewedOnce() {
        auto renewals = std::make_shared<Renewals>();
        // The 401 goes to the first request and the 200 to its repetition. Both arrive within one
        // call of connections().
        m_server.setReplies({HttpResponder::json(401, {}), HttpResponder::json(200, "{\"connections\":[]}")});
        QCOMPARE(asynctest::run(clientOf(m_server.baseUrl(), renewals).connections()).size(), 0);
        QCOMPARE(renewals->count, 1);
        QCOMPARE(m_server.requests().size(), 2);
        QCOMPARE(m_server.requests().last().headers.value("authorization"), QByteArray("Bearer new"));

        // Two refusals: two requests, one renewal, unauthorized.
        m_server.clearRequests();
        // This 401 answers both requests. A client that renewed after every refusal would go on
        // without end, hence the exact count of two.
        m_server.setReplies({HttpResponder::json(401, {})});
        const auto twice = refusalOf(clientOf(m_server.baseUrl(), renewals).connections());
        QCOMPARE(twice->kind(), Kind::unauthorized);
        QCOMPARE(m_server.requests().size(), 2);
        // The counter is shared with the first part, so one more renewal makes two.
        QCOMPARE(renewals->count, 2);

        // Nobody signed in any more: one request, unauthorized.
        m_server.clearRequests();
        // From here the renewal throws an AuthError. refusalOf does not catch that type, so the
        // check passes only if the client turns it into its own unauthorized error.
        renewals->signedOut = true;
        QCOMPARE(refusalOf(clientOf(m_server.baseUrl(), renewals).connections())->kind(), Kind::unauthorized);
        QCOMPARE(m_server.requests().size(), 1);
    }

    void recordsDecode() {
        m_server.setReplies(
            {HttpResponder::json(200, "{\"accessToken\":\"t\",\"expiresAt\":\"2025-01-06T10:00:00.250Z\"}")});
        const ProviderClient client = clientOf(m_server.baseUrl());
        const ProviderToken token = asynctest::run(client.accessToken(ProviderKind::google, u"a"_s, false));
        // The fraction .250 has to survive as 250 ms.
        QCOMPARE(token.expiresAt, QDateTime(QDate(2025, 1, 6), QTime(10, 0, 0, 250), Qt::UTC));
        QCOMPARE(token.scope, QString());

        // Without an expiry: 300 s from now.
        m_server.setReplies({HttpResponder::json(200, "{\"accessToken\":\"t\",\"expiresAt\":\"soon\"}")});
        // Taken before the request, so the 300 s count from this moment or slightly later. The
        // range of 299 to 302 s leaves room for rounding and a slow run.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const ProviderToken guessed = asynctest::run(client.accessToken(ProviderKind::google, u"a"_s, false));
        QVERIFY(guessed.expiresAt >= before.addSecs(299) && guessed.expiresAt <= before.addSecs(302));

        // An expiry that is text but no date falls back to the default above; an expiry of another
        // JSON type fails the whole record, just as a body that is not JSON does.
        for (const QByteArray& bad : {QByteArray("{\"accessToken\":\"t\",\"expiresAt\":5}"), QByteArray("not json")}) {
            m_server.setReplies({HttpResponder::json(200, bad)});
            QCOMPARE(refusalOf(client.accessToken(ProviderKind::google, u"a"_s, false))->kind(), Kind::decoding);
        }
        // A connection without "status" fails the list; without the optional parts it decodes.
        m_server.setReplies({HttpResponder::json(
            200,
            "{\"connections\":[{\"id\":\"1\",\"provider\":\"github\",\"externalId\":\"e\",\"status\":\"active\",\"profile\":{\"login\":\"ann\"}}]}")});
        const auto list = asynctest::run(client.connections());
        QCOMPARE(list.first().profile->login, u"ann"_s);
        QCOMPARE(list.first().label, std::nullopt);
        m_server.setReplies({HttpResponder::json(
            200, "{\"connections\":[{\"id\":\"1\",\"provider\":\"github\",\"externalId\":\"e\"}]}")});
        // The only connection lacks its status, and the call fails instead of returning a shorter
        // list.
        QCOMPARE(refusalOf(client.connections())->kind(), Kind::decoding);

        // Raw names are matched with their case, so "GitHub" is not a known provider.
        QCOMPARE(providerKind::fromRawValue(u"GitHub"), std::nullopt);
        QCOMPARE(providerKind::fromRawValue(u"github"), std::optional(ProviderKind::github));
    }

    void deferredRemovals() {
        const ProviderClient client = clientOf(m_server.baseUrl());
        m_server.setReplies({HttpResponder::json(500, "down")});
        // A failed removal does not throw out of forget(); it is kept as "provider|id" for a later
        // try. The second call fails the same way and must not add a second entry.
        asynctest::run(client.forget(ProviderKind::linear, u"a|b"_s));
        asynctest::run(client.forget(ProviderKind::linear, u"a|b"_s));
        QCOMPARE(Persistence::deferredRemovals(), QStringList{u"linear|a|b"_s});

        // Unreadable entries go without a request; the id keeps its "|".
        Persistence::setDeferredRemovals({u"nope|x"_s, u"linear|a|b"_s, u"plain"_s, u"github|"_s, u"|slack|T|U"_s});
        // Drops the failed attempts above, so that the targets collected below come from the retry
        // alone.
        m_server.clearRequests();
        m_server.setReplies({HttpResponder::json(204, {})});
        asynctest::run(client.retryDeferredRemovals());
        QCOMPARE(Persistence::deferredRemovals(), QStringList());
        QStringList targets;
        for (const auto& r : m_server.requests()) targets << QString::fromUtf8(r.target);
        // Of the five entries two are sent. "nope" is no provider, "plain" has no separator and
        // "github|" has no id. In "|slack|T|U" the leading bar is skipped, slack is the provider
        // and the rest, "T|U", is the id.
        QCOMPARE(targets, (QStringList{u"/v1/providers/linear/a%7Cb"_s, u"/v1/providers/slack/T%7CU"_s}));

        // 404 counts as removed.
        m_server.setReplies({HttpResponder::json(404, {})});
        asynctest::run(client.forget(ProviderKind::github, u"g"_s));
        QCOMPARE(Persistence::deferredRemovals(), QStringList());
    }

    void successPageRows() {
        const QByteArray listed =
            "{\"connections\":[{\"id\":\"1\",\"provider\":\"github\",\"externalId\":\"old\",\"status\":\"needs_reauth\","
            "\"profile\":{\"login\":\"old-login\"}},{\"id\":\"2\",\"provider\":\"linear\",\"externalId\":\"l\",\"status\":\"active\"},"
            "{\"id\":\"3\",\"provider\":\"github\",\"externalId\":\"new\",\"status\":\"active\",\"profile\":{\"login\":\"ann\"}}]}";
        m_server.setReplies({HttpResponder::json(200, listed)});
        // Left without an id, so its entry in the list has to be recognised by its other fields,
        // here the provider and the external id.
        ProviderConnection made;
        made.provider = u"github"_s;
        made.externalId = u"new"_s;
        made.status = u"active"_s;
        made.profile = ProviderProfile{};
        made.profile->login = u"ann"_s;
        const auto outcome = asynctest::run(clientOf(m_server.baseUrl()).callbackOutcome(made));
        QCOMPARE(outcome.workspace, u"ann"_s);
        // The list holds three connections, but the Linear one gets no row: the rows cover the
        // provider just connected. The new connection comes first although the server lists it
        // last.
        QCOMPARE(outcome.rows.size(), 2);
        QCOMPARE(outcome.rows[0].name, u"ann"_s);
        QCOMPARE(outcome.rows[0].badge, CallbackPage::Row::Badge::fresh);
        QCOMPARE(outcome.rows[1].badge, CallbackPage::Row::Badge::reconnect);
        QCOMPARE(outcome.rows[1].detail, u"Review requests and assigned issues"_s);

        // Without the list, the new connection alone.
        m_server.setReplies({HttpResponder::json(500, {})});
        // With a creation time long past the badge is synced, where the call above, without any
        // creation time, gave fresh.
        made.createdAt = u"2000-01-01T00:00:00Z"_s;
        const auto alone = asynctest::run(clientOf(m_server.baseUrl()).callbackOutcome(made));
        QCOMPARE(alone.rows.size(), 1);
        QCOMPARE(alone.rows[0].badge, CallbackPage::Row::Badge::synced);
    }
};

// The generated main creates a QCoreApplication, whose event loop the sockets need, and requires
// no display.
QTEST_GUILESS_MAIN(TestProviderClient)
}  // namespace tst_ProviderClient
#include "tst_ProviderClient.moc"
