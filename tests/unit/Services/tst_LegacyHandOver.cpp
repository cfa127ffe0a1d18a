// Handing a kept refresh token to the server, for the Google and the Linear
// sign-in alike: what each answer leaves kept, forgotten or thrown.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Providers/LegacyHandOver.h"
#include "Support/AppPaths.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace tst_LegacyHandOver {
using namespace Qt::StringLiterals;
using Kind = ProviderClientError::Kind;

namespace {

// What the hand-over came to, as the caller sees it.
enum class Outcome { kept, dead, later, refused };

// Made only by this test's deadError callback, so catching it shows that the hand-over threw the
// caller's own error and not one of its own.
class DeadToken : public std::runtime_error {
public:
    DeadToken() : std::runtime_error("dead") {}
};

// Client aimed at the test server, with token callbacks that return fixed strings. The lambdas
// capture nothing on purpose: captures of a coroutine lambda live in the lambda object, not in the
// coroutine's frame, and could be gone when it resumes.
ProviderClient clientOf(const QString& base) {
    return ProviderClient(
        QUrl(base), []() -> QCoro::Task<QString> { co_return u"product"_s; },
        [](QString) -> QCoro::Task<QString> { co_return u"renewed"_s; });
}

// The address has capitals that the hand-over's "who" lacks, so the test can see that the server's
// spelling is what gets kept. The linear rows use this same body although it names google.
constexpr auto kAdopted =
    "{\"connection\":{\"id\":\"c1\",\"provider\":\"google\",\"externalId\":\"Ana@Example.com\",\"status\":\"active\"},"
    "\"token\":{\"accessToken\":\"a1\"}}";

}  // namespace

class TestLegacyHandOver : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    HttpResponder m_server;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }
    // Runs before every data row, so the request count checked in answers() covers that row alone.
    void init() { m_server.clearRequests(); }

    // Six answers for each of two providers, twelve rows. The refusal column is compared only when
    // the outcome is refused; in the other rows its value has no effect. Status 500 and 400 share
    // Kind::http yet differ in outcome: the first ends quietly for a later try, the second is
    // thrown.
    void answers_data() {
        QTest::addColumn<ProviderKind>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<Kind>("refusal");
        for (const ProviderKind kind : {ProviderKind::google, ProviderKind::linear}) {
            const QByteArray name = providerKind::rawValue(kind).toUtf8();
            QTest::newRow(name + " taken") << kind << 200 << QByteArray(kAdopted) << Outcome::kept << Kind::http;
            QTest::newRow(name + " dead") << kind << 409 << QByteArray("{\"error\":\"reauth_required\"}")
                                          << Outcome::dead << Kind::reauthRequired;
            QTest::newRow(name + " unavailable")
                << kind << 503 << QByteArray() << Outcome::later << Kind::providerUnavailable;
            QTest::newRow(name + " 500") << kind << 500 << QByteArray("{}") << Outcome::later << Kind::http;
            QTest::newRow(name + " 400") << kind << 400 << QByteArray("{}") << Outcome::refused << Kind::http;
            QTest::newRow(name + " 404") << kind << 404 << QByteArray() << Outcome::refused << Kind::notFound;
        }
    }

    void answers() {
        QFETCH(ProviderKind, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QFETCH(Kind, refusal);
        m_server.setReplies({HttpResponder::json(status, body)});

        std::optional<ProviderConnectResult> kept;
        int forgotten = 0;
        // The callbacks write to this function's locals by reference, so the task must have
        // finished before those locals are read or go away.
        LegacyHandOver handOver{
            .kind = kind,
            .logName = u"test"_s,
            .who = u"ana@example.com"_s,
            .refreshToken = u"r1"_s,
            .scope = u"calendar"_s,
            .keep = [&](const ProviderConnectResult& adopted) { kept = adopted; },
            .forget = [&] { ++forgotten; },
            .deadError = [] { return std::make_exception_ptr(DeadToken()); },
        };
        // Stays "later" when the hand-over returns normally without calling keep, as expected for
        // 503 and 500.
        Outcome seen = Outcome::later;
        std::optional<Kind> seenRefusal;
        try {
            asynctest::run(handOverLegacyToken(clientOf(m_server.baseUrl()), std::move(handOver)));
            if (kept) seen = Outcome::kept;
        } catch (const DeadToken&) {
            seen = Outcome::dead;
        } catch (const ProviderClientError& e) {
            seen = Outcome::refused;
            seenRefusal = e.kind();
        }

        QCOMPARE(seen, outcome);
        // Exactly one request, so a failing answer is not retried within the same call.
        QCOMPARE(m_server.requests().size(), 1);
        const HttpResponder::Request& sent = m_server.requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.target, "/v1/providers/" + providerKind::rawValue(kind).toUtf8() + "/adopt");
        QCOMPARE(sent.body, QByteArray("{\"refreshToken\":\"r1\",\"scope\":\"calendar\"}"));
        QCOMPARE(kept.has_value(), outcome == Outcome::kept);
        if (kept) QCOMPARE(kept->connection.externalId, u"Ana@Example.com"_s);
        // Only a dead token is forgotten. After a refusal or a temporary failure the callback must
        // not run, or the user would lose a token that may still work.
        QCOMPARE(forgotten, outcome == Outcome::dead ? 1 : 0);
        if (outcome == Outcome::refused) QCOMPARE(seenRefusal, std::optional(refusal));
    }
};

QTEST_GUILESS_MAIN(TestLegacyHandOver)
}  // namespace tst_LegacyHandOver

#include "tst_LegacyHandOver.moc"
