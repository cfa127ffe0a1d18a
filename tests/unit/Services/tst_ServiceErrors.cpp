/*
 * Checks how failed requests become typed errors and what a user, the log and the session then get
 * from them. Most tests are table driven: a _data slot fills rows, and the slot of the same name
 * runs once per row. The failures come from three sources: error objects built directly, callables
 * that throw when raised() runs them, and real client requests against a closed port or a local
 * HttpResponder. Failures of the last two kinds travel as std::exception_ptr into the global
 * describeFailure, whose FailureDescription is then compared field by field. Texts are mostly
 * compared in full, so a change of wording in an error class has to be made here as well.
 */
#include "AsyncTest.h"
#include "ClosedPort.h"
#include "HttpResponder.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Providers/ProviderClientError.h"
#include "Services/Providers/ProviderHttp.h"
#include "Services/Server/AssistantAPI.h"
#include "Services/Server/AssistantAPIError.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/SyncAPI.h"
#include "Services/Server/SyncAPIError.h"
#include "Services/SignIn/LoopbackServer.h"
#include "Services/Slack/SlackAPI.h"
#include "Services/Sync/SyncEngine.h"
#include "Support/AppPaths.h"
#include "Support/AsyncCancel.h"
#include "Support/DebugLog.h"
#include "Support/ServiceError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace tst_ServiceErrors {
using Kind = AuthError::Kind;
using Raise = std::function<void()>;

// Runs the callable and hands back whatever it threw, of whatever type, so that even a thrown int
// reaches describeFailure. The exception_ptr keeps the exception alive after the catch block ends.
// A null result means nothing was thrown.
std::exception_ptr raised(const Raise& raise) {
    try {
        raise();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// One server client's request to `base`, as a failure it raises.
using Ask = std::function<std::exception_ptr(const QString& base)>;

using asynctest::failureOf;

// Stands in for a signed-in session: the server clients take this function as their token source,
// so a test can send requests without signing in first.
QCoro::Task<QString> aToken() { co_return QStringLiteral("t"); }

// Rows are independent of each other, but the temporary directory and DebugLog::shared() last for
// the whole run. A check on the log therefore has to look at its last line, not at the log as a
// whole.
class TestServiceErrors : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this once before the first test. It points the data directory at a temporary
    // one, so that paths taken from AppPaths don't lead to the real user's data; the directory is
    // removed along with the test object.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
    }

    // Each row gives an HTTP status and body, then the expected kind, carried status and text. The
    // carried status is not always the HTTP one: rows of Kind::server expect a number there, while
    // rows of the other kinds expect 0.
    void authRefusals_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("errorStatus");
        QTest::addColumn<QString>("message");

        const QString invalid = QStringLiteral("Invalid email or password.");
        const QString weak = QStringLiteral("Use a password of at least 15 characters.");
        const QString common = QStringLiteral("That password is too common or easy to guess — try another.");
        const QString tooMany = QStringLiteral("Too many attempts. Try again in a minute.");
        const QString google = QStringLiteral("Google sign-in isn't set up yet.");

        // The "error" code wins over the status.
        QTest::newRow("invalid credentials")
            << 401 << QByteArray("{\"error\":\"invalid_credentials\"}") << Kind::invalidCredentials << 0 << invalid;
        // Without a body only the status is left to go by, and a 401 alone reads as wrong
        // credentials. The "token reused" row is also a 401, but its code turns it into an expired
        // session.
        QTest::newRow("401 empty body") << 401 << QByteArray() << Kind::invalidCredentials << 0 << invalid;
        QTest::newRow("email taken") << 409 << QByteArray("{\"error\":\"email_taken\"}") << Kind::emailTaken << 0
                                     << QStringLiteral("An account with that email already exists. Sign in instead.");
        QTest::newRow("token reused") << 401 << QByteArray("{\"error\":\"token_reused\"}") << Kind::sessionExpired << 0
                                      << QStringLiteral("Your session expired. Sign in again.");
        QTest::newRow("invalid refresh token, other status")
            << 400 << QByteArray("{\"error\":\"invalid_refresh_token\"}") << Kind::sessionExpired << 0
            << QStringLiteral("Your session expired. Sign in again.");
        // The server's message "nope" must not show up: this code has a fixed text of its own.
        QTest::newRow("blocked") << 403 << QByteArray("{\"error\":\"account_blocked\",\"message\":\"nope\"}")
                                 << Kind::accountBlocked << 0
                                 << QStringLiteral("This account has been suspended. Contact support@plenwick.app.");
        QTest::newRow("not implemented code")
            << 404 << QByteArray("{\"error\":\"not_implemented\"}") << Kind::googleNotAvailable << 0 << google;
        // The code also decides the status the error carries: the server answered 500, yet the
        // error reports 503.
        QTest::newRow("idp unavailable") << 500 << QByteArray("{\"error\":\"identity_provider_unavailable\"}")
                                         << Kind::server << 503
                                         << QStringLiteral(
                                                "Sign-in is temporarily unavailable. Try again in a minute.");
        // A message that is present but empty is taken as sent, so the text is empty. Only a
        // missing message, as in the row before, brings in the standard text.
        QTest::newRow("idp unavailable, empty message")
            << 500 << QByteArray("{\"error\":\"identity_provider_unavailable\",\"message\":\"\"}") << Kind::server
            << 503 << QString();
        // When the code says too many requests, the server's own message is kept and the 400
        // becomes 429. The standard text is used only if there is no message, as the next row
        // shows. A bare 429 status behaves differently; see "429 ignores its message".
        QTest::newRow("too many, own message")
            << 400 << QByteArray("{\"error\":\"too_many_requests\",\"message\":\"Slow down.\"}") << Kind::server << 429
            << QStringLiteral("Slow down.");
        QTest::newRow("too many, no message")
            << 400 << QByteArray("{\"error\":\"too_many_requests\"}") << Kind::server << 429 << tooMany;

        // Password policy texts.
        QTest::newRow("password too long")
            << 400
            << QByteArray("{\"error\":\"weak_password\",\"message\":\"Password must be at most 72 characters.\"}")
            << Kind::server << 400 << QStringLiteral("Use at most 72 characters.");
        // A refusal under validation_failed is recognised as a password matter by its message, and
        // is reworded. It stays Kind::server with status 400, unlike a password that is too short,
        // which becomes weakPassword.
        QTest::newRow("password common")
            << 400 << QByteArray("{\"error\":\"validation_failed\",\"message\":\"That password is too common.\"}")
            << Kind::server << 400 << common;
        // There is no error code here at all: the words of the message are enough, and the capital
        // in "Policy" makes no difference.
        QTest::newRow("password policy word")
            << 400 << QByteArray("{\"message\":\"Password fails the Policy.\"}") << Kind::server << 400 << common;
        QTest::newRow("password short")
            << 400
            << QByteArray("{\"error\":\"weak_password\",\"message\":\"Password must be at least 15 characters.\"}")
            << Kind::weakPassword << 0 << weak;
        // The body isn't JSON, has spaces and a line break around it and spells the word in
        // capitals, and must still be read as a weak password.
        QTest::newRow("password in plain text")
            << 400 << QByteArray("  PASSWORD too short\n") << Kind::weakPassword << 0 << weak;
        // A 400 that doesn't speak of a password keeps the server's message, so the password rules
        // above can't swallow other validation errors.
        QTest::newRow("400 about something else")
            << 400 << QByteArray("{\"error\":\"invalid_email\",\"message\":\"Enter a valid email address.\"}")
            << Kind::server << 400 << QStringLiteral("Enter a valid email address.");

        // By status.
        QTest::newRow("429 ignores its message")
            << 429 << QByteArray("{\"message\":\"custom\"}") << Kind::server << 429 << tooMany;
        QTest::newRow("501") << 501 << QByteArray() << Kind::googleNotAvailable << 0 << google;

        // The server's own words only when they are short plain text.
        QTest::newRow("message as sent") << 418 << QByteArray("{\"error\":\"teapot\",\"message\":\"I'm a teapot\"}")
                                         << Kind::server << 418 << QStringLiteral("I'm a teapot");
        // The trailing line break is trimmed before the body is shown.
        QTest::newRow("short plain text") << 502 << QByteArray("Bad gateway upstream\n") << Kind::server << 502
                                          << QStringLiteral("Bad gateway upstream");
        QTest::newRow("html page") << 503 << QByteArray("<html><body>down</body></html>") << Kind::server << 503
                                   << QStringLiteral(
                                          "The Plenwick server is having trouble (503). Try again in a minute.");
        // A JSON body without a message is not shown raw, although it is short; an unknown code
        // such as "boom" adds nothing to the text.
        QTest::newRow("json without message")
            << 500 << QByteArray("{\"error\":\"boom\"}") << Kind::server << 500
            << QStringLiteral("The Plenwick server is having trouble (500). Try again in a minute.");
        // The limit on plain text is exclusive: 200 characters already give the generic text,
        // while the 199 of the next row are shown unchanged.
        QTest::newRow("200 characters") << 500 << QByteArray(200, 'x') << Kind::server << 500
                                        << QStringLiteral(
                                               "The Plenwick server is having trouble (500). Try again in a minute.");
        QTest::newRow("199 characters") << 500 << QByteArray(199, 'x') << Kind::server << 500 << QString(199, u'x');
        // The byte 0xff can't occur in UTF-8, so the body can't be decoded as text and the generic
        // sentence is used.
        QTest::newRow("not UTF-8") << 502 << QByteArray("\xff\xfe oops") << Kind::server << 502
                                   << QStringLiteral(
                                          "The Plenwick server is having trouble (502). Try again in a minute.");
        // A numeric "error" makes the whole body count as unreadable: even the well-formed message
        // "x" is ignored. What remains is the status, and a 409 without the email_taken code is
        // just a server error.
        QTest::newRow("code of the wrong type spoils the body")
            << 409 << QByteArray("{\"error\":5,\"message\":\"x\"}") << Kind::server << 409
            << QStringLiteral("The Plenwick server is having trouble (409). Try again in a minute.");
    }

    void authRefusals() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Kind, kind);
        QFETCH(int, errorStatus);
        QFETCH(QString, message);
        const AuthError error = AuthError::fromRefusal(status, body);
        QCOMPARE(error.kind(), kind);
        QCOMPARE(error.status(), errorStatus);
        QCOMPARE(error.message(), message);
        // The what() text must be the same message in UTF-8, so code that knows only
        // std::exception reports the same words.
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }

    void authTexts() {
        QCOMPARE(AuthError::network(QStringLiteral("Connection refused")).message(),
                 QStringLiteral("Couldn't reach the Plenwick server. Connection refused"));
        QCOMPARE(AuthError::of(Kind::resetEmailUnavailable).message(),
                 QStringLiteral("Couldn't send the reset email right now. Try again in a minute."));
        QCOMPARE(AuthError::of(Kind::notSignedIn).message(), QStringLiteral("Not signed in."));
        // These two look for a fragment only, so the sentence around it may change as long as it
        // still names the setting or the host the reader needs.
        QVERIFY(AuthError::of(Kind::notConfigured).message().contains(QStringLiteral("PLENWICK_API_BASE_URL")));
        QVERIFY(AuthError::insecureServer(QStringLiteral("api.example.com"))
                    .message()
                    .contains(QStringLiteral("api.example.com")));
    }

    void syncTexts() {
        // For a 413 the server's text is dropped, since the user needs to know what to do about
        // the size.
        QCOMPARE(
            SyncAPIError::http(413, QStringLiteral("anything")).message(),
            QStringLiteral(
                "This computer has more data than the sync server accepts (2 MB per collection). Empty the Trash or remove old tasks."));
        // The server's text is cut to 200 characters: 300 go in and 200 come out after the prefix.
        QCOMPARE(SyncAPIError::http(500, QString(300, u'a')).message(),
                 QStringLiteral("Sync server error 500: ") + QString(200, u'a'));
        // Whole characters: an emoji (two UTF-16 units) counts once and is never split.
        const QString emoji = QStringLiteral("\U0001F600");
        QString text;
        // 201 emoji make 402 UTF-16 units. Cutting to 200 whole characters leaves 400 units, hence
        // left(400) below; a limit counted in units would keep only 100 emoji.
        for (int i = 0; i < 201; ++i) text += emoji;
        QCOMPARE(SyncAPIError::http(502, text).message(), QStringLiteral("Sync server error 502: ") + text.left(400));
        QCOMPARE(SyncAPIError::http(500, QStringLiteral("short")).message(),
                 QStringLiteral("Sync server error 500: short"));
        QCOMPARE(SyncAPIError::conflict({}).message(), QStringLiteral("Another computer saved first."));
        QCOMPARE(SyncAPIError::of(SyncAPIError::Kind::unauthorized).message(),
                 QStringLiteral("The sync server rejected this session."));
        QCOMPARE(SyncAPIError::of(SyncAPIError::Kind::cursorExpired).message(),
                 QStringLiteral("This computer is too far behind to catch up; reloading everything."));
        QCOMPARE(SyncAPIError::of(SyncAPIError::Kind::decoding).message(),
                 QStringLiteral("The sync server sent something unreadable."));
        QCOMPARE(SyncAPIError::network(QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused"))
                     .message(),
                 QStringLiteral("Connection refused"));
    }

    // The cases the three server clients' errors have in common, each in its
    // own words: what the user reads, what the log gets, and whether it ends
    // the session or counts as called off.
    void serverClientCases_data() {
        QTest::addColumn<Raise>("raise");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("endsSession");
        QTest::addColumn<bool>("cancelled");
        // The auto parameter takes on the concrete error class, so the throw raises that very
        // type. With a base class parameter the error would be sliced, and handlers for the
        // derived class would no longer match.
        const auto raising = [](auto error) { return Raise([error] { throw error; }); };
        const QString plainHTTP = QStringLiteral(
            "Plenwick won't send your sign-in tokens to api.example.com over plain HTTP. Use an https:// address for "
            "the Plenwick server.");
        const QString host = QStringLiteral("api.example.com");
        const QString why = QStringLiteral("The server sent a redirect to another server.");
        // The code Qt gives a reply that was aborted. The rows that use it expect the failure to
        // count as cancelled, and still to keep its own text.
        const auto aborted = QNetworkReply::OperationCanceledError;
        const QString canceled = QStringLiteral("Operation canceled");

        QTest::newRow("broker: plain HTTP")
            << raising(ProviderClientError::insecureServer(host)) << plainHTTP << false << false;
        QTest::newRow("sync: plain HTTP") << raising(SyncAPIError::insecureServer(host)) << plainHTTP << false << false;
        QTest::newRow("assistant: plain HTTP")
            << raising(AssistantAPIError::insecureServer(host)) << plainHTTP << false << false;
        QTest::newRow("broker: refused") << raising(ProviderClientError::refused(why)) << why << false << false;
        QTest::newRow("sync: refused") << raising(SyncAPIError::refused(why)) << why << false << false;
        QTest::newRow("assistant: refused") << raising(AssistantAPIError::refused(why)) << why << false << false;
        // In the three "session refused" rows the wording differs from client to client, but each
        // has to end the session.
        QTest::newRow("broker: session refused")
            << raising(ProviderClientError::of(ProviderClientError::Kind::unauthorized))
            << QStringLiteral("The Plenwick server rejected this session.") << true << false;
        QTest::newRow("sync: session refused")
            << raising(SyncAPIError::of(SyncAPIError::Kind::unauthorized))
            << QStringLiteral("The sync server rejected this session.") << true << false;
        QTest::newRow("assistant: session refused")
            << raising(AssistantAPIError::of(AssistantAPIError::Kind::unauthorized))
            << QStringLiteral("Your session has expired.") << true << false;
        QTest::newRow("broker: http") << raising(ProviderClientError::http(500, QStringLiteral("busy")))
                                      << QStringLiteral("Plenwick server error 500: busy") << false << false;
        // The assistant's error names only the status and leaves out the body, whereas the
        // broker's error above repeats the server's text.
        QTest::newRow("assistant: http") << raising(AssistantAPIError::http(502, QStringLiteral("{}")))
                                         << QStringLiteral("The server answered 502.") << false << false;
        QTest::newRow("broker: aborted transfer")
            << raising(ProviderClientError::network(aborted, canceled)) << canceled << false << true;
        QTest::newRow("sync: aborted transfer")
            << raising(SyncAPIError::network(aborted, canceled)) << canceled << false << true;
        QTest::newRow("assistant: aborted transfer")
            << raising(AssistantAPIError::network(aborted, canceled)) << canceled << false << true;
    }
    void serverClientCases() {
        QFETCH(Raise, raise);
        QFETCH(QString, text);
        QFETCH(bool, endsSession);
        QFETCH(bool, cancelled);
        const std::exception_ptr failure = raised(raise);
        // The leading :: is needed: this class has a slot called describeFailure, which would
        // otherwise hide the global function.
        const FailureDescription description = ::describeFailure(failure);
        QCOMPARE(description.text, text);
        QCOMPARE(description.sessionEnd.has_value(), endsSession);
        QCOMPARE(description.cancelled, cancelled);
        // Rethrowing gives back the typed error, to check that what() and message() agree. An
        // error not derived from ServiceError would escape this try block, so the row also
        // requires that base class.
        try {
            std::rethrow_exception(failure);
        } catch (const ServiceError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), e.message());
        }
    }

    // A request of each server client that brings no HTTP answer: nothing
    // listens, or an answer over the client's size cap. The first is logged
    // under the client's name.
    void eachClientsRequestWithoutAnswer_data() {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QString>("logged");
        // The client is a temporary that lives until the end of the return expression, so it
        // outlasts the failureOf call that waits for its request.
        const Ask broker = [](const QString& base) {
            return failureOf(ProviderClient(QUrl(base), aToken).connections());
        };
        const Ask sync = [](const QString& base) { return failureOf(SyncAPI(QUrl(base), aToken).me()); };
        const Ask assistant = [](const QString& base) {
            return failureOf(AssistantAPI(QUrl(base), aToken).send("GET", QStringLiteral("/v1/threads")));
        };
        QTest::newRow("broker") << broker << ProviderClient::maxAnswerBytes << QStringLiteral("Broker");
        QTest::newRow("sync") << sync << SyncAPI::maxAnswerBytes << QStringLiteral("Sync");
        QTest::newRow("assistant") << assistant << AssistantAPI::maxAnswerBytes << QStringLiteral("Assistant");
    }
    // Runs the same request twice: first against a port where nothing listens, then against a
    // local server whose answer is too big. The two must read differently, since only the first
    // means the server is out of reach.
    void eachClientsRequestWithoutAnswer() {
        QFETCH(Ask, ask);
        QFETCH(qint64, cap);
        QFETCH(QString, logged);
        const ClosedPort closed;
        const FailureDescription none =
            ::describeFailure(ask(QStringLiteral("http://127.0.0.1:%1").arg(closed.port())));
        QCOMPARE(none.text, QStringLiteral("Plenwick can't reach the server."));
        // The transport's wording depends on Qt and the platform, so it only has to be there.
        QVERIFY2(!none.detail.isEmpty(), qPrintable(none.detail));
        // Lets queued events run before the log is read, because the check below expects this
        // request's line to be the last one.
        QCoreApplication::processEvents();
        const QStringList lines = DebugLog::shared().lines();
        QVERIFY(!lines.isEmpty());
        // The log is shared by all rows and keeps lines from earlier ones; looking at the last
        // line ties the check to this client.
        QVERIFY2(lines.last().contains(logged + QStringLiteral(": no answer from ")), qPrintable(lines.last()));

        HttpResponder server;
        QVERIFY(server.start());
        // The body is a valid JSON string, so its size and not its syntax is what fails. The two
        // quotes take it just past the limit: for a cap of 1000 it would be 1002 bytes.
        server.setReplies({HttpResponder::json(200, "\"" + QByteArray(cap, 'x') + "\"")});
        const FailureDescription large = ::describeFailure(ask(server.baseUrl()));
        // The text has to state the limit in the form async::sizeText gives it, so the user learns
        // that the answer was too large.
        QVERIFY2(large.text.contains(async::sizeText(cap)), qPrintable(large.text));
        QVERIFY(!large.cancelled && !large.sessionEnd);
    }

    // A broker request the server holds while the program aborts it (its
    // network goes away, as at quit) is called off, not a server out of reach.
    void anAbortedBrokerRequestIsCalledOff_data() {
        QTest::addColumn<Ask>("ask");
        QTest::newRow("sign-in start") << Ask([](const QString& base) {
            return failureOf(ProviderClient(QUrl(base), aToken)
                                 .start(ProviderKind::google, QStringLiteral("http://127.0.0.1:1/cb"), std::nullopt));
        });
        QTest::newRow("token fetch") << Ask([](const QString& base) {
            return failureOf(
                ProviderClient(QUrl(base), aToken).accessToken(ProviderKind::google, QStringLiteral("a@b.c"), true));
        });
    }
    // The server receives the request but never answers, and the handler arranges for the client's
    // network manager to be destroyed meanwhile. The failure that comes out has to count as
    // cancelled and leave the session alone.
    void anAbortedBrokerRequestIsCalledOff() {
        QFETCH(Ask, ask);
        HttpResponder server;
        QVERIFY(server.start());
        // The handler runs when the request has arrived, so the abort hits a transfer under way
        // and not one that is still connecting.
        server.setHandler([](const HttpResponder::Request&) {
            // Once the request is here, drop the manager its reply belongs to.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    // Replies are children of their manager, and findChildren searches the whole
                    // tree below the application, so this reaches the client's manager without
                    // access to the client. Deleting the manager takes its unfinished reply along,
                    // which is the abort under test.
                    for (QNetworkReply* reply : QCoreApplication::instance()->findChildren<QNetworkReply*>())
                        if (!reply->isFinished()) delete reply->manager();
                },
                Qt::QueuedConnection);
            HttpResponder::Reply held;
            // No answer will come, so the request can't succeed before the manager is gone.
            held.hang = true;
            return held;
        });
        const FailureDescription description = ::describeFailure(ask(server.baseUrl()));
        // Exactly one request shows that the client didn't send it again after the abort.
        QCOMPARE(server.requests().size(), 1);
        QVERIFY2(description.cancelled, qPrintable(description.text));
        QVERIFY(!description.sessionEnd);
    }

    // ---- one reading of any failure ------------------------------------------------------------

    void describeFailure_data() {
        QTest::addColumn<Raise>("raise");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("sessionEnd");
        QTest::addColumn<bool>("cancelled");
        const auto raising = [](auto error) { return Raise([error] { throw error; }); };
        const std::optional<QString> expired = QStringLiteral("Your session expired. Sign in again.");
        const QString blocked = AuthError::of(Kind::accountBlocked).message();

        // A wrong password is an account error too, but it must not end a session.
        QTest::newRow("wrong password") << raising(AuthError::of(Kind::invalidCredentials))
                                        << QStringLiteral("Invalid email or password.") << std::optional<QString>()
                                        << false;
        // The form shows the error's own words; a session that ends shows why it ended.
        QTest::newRow("not signed in") << raising(AuthError::of(Kind::notSignedIn)) << QStringLiteral("Not signed in.")
                                       << expired << false;
        QTest::newRow("renewal refused") << raising(AuthError::of(Kind::sessionExpired)) << *expired << expired
                                         << false;
        // Here the reason for the end is the suspension text. The general "session expired" text
        // would send the user to sign in again, which a blocked account can't do.
        QTest::newRow("blocked account: its own words")
            << raising(AuthError::of(Kind::accountBlocked)) << blocked << std::optional(blocked) << false;
        // The two texts part ways: the error keeps the sync server's wording, while the session
        // ends with the general request to sign in again.
        QTest::newRow("sync server refuses the session")
            << raising(SyncAPIError::of(SyncAPIError::Kind::unauthorized))
            << QStringLiteral("The sync server rejected this session.") << expired << false;
        QTest::newRow("sync server error")
            << raising(SyncAPIError::http(500, QStringLiteral("busy"))) << QStringLiteral("Sync server error 500: busy")
            << std::optional<QString>() << false;
        QTest::newRow("transfer aborted") << raising(SyncAPIError::network(QNetworkReply::OperationCanceledError,
                                                                           QStringLiteral("Operation canceled")))
                                          << QStringLiteral("Operation canceled") << std::optional<QString>() << true;
        QTest::newRow("Google flow cancelled")
            << raising(GoogleAuthError::of(GoogleAuthError::Kind::cancelled)) << QStringLiteral("Sign-in cancelled.")
            << std::optional<QString>() << true;
        // A timeout is not the user's choice, so unlike the cancelled flow above it must be
        // reported as a failure. The expected text is taken from the error class, so this row
        // checks that it passes through unchanged, not its wording.
        QTest::newRow("Google flow timed out")
            << raising(GoogleAuthError::of(GoogleAuthError::Kind::timedOut))
            << GoogleAuthError::of(GoogleAuthError::Kind::timedOut).message() << std::optional<QString>() << false;
        // This is the cancellation of a task rather than of a network transfer, and it has to be
        // recognised as well.
        QTest::newRow("task cancelled") << raising(async::Cancelled()) << QStringLiteral("the operation was cancelled")
                                        << std::optional<QString>() << true;
        QTest::newRow("listener") << raising(LoopbackServer::ListenerError(QStringLiteral("No port is free.")))
                                  << QStringLiteral("No port is free.") << std::optional<QString>() << false;
        QTest::newRow("unreadable document")
            << raising(SyncEngine::UnreadableDocument(QStringLiteral("tasks")))
            << SyncEngine::UnreadableDocument(QStringLiteral("tasks")).message() << std::optional<QString>() << false;
        // An answer that came but broke a limit is not a server out of reach.
        QTest::newRow("a broken answer: its own words")
            << raising(SyncAPIError::network(QNetworkReply::ProtocolFailure,
                                             QStringLiteral("The server sent a line longer than 1 MB.")))
            << QStringLiteral("The server sent a line longer than 1 MB.") << std::optional<QString>() << false;
        QTest::newRow("another exception: its own words")
            << raising(std::runtime_error("disk full")) << QStringLiteral("disk full") << std::optional<QString>()
            << false;
        // An int carries no message, so the text is the fallback that the test passes to
        // describeFailure.
        QTest::newRow("not an exception: the fallback")
            << Raise([] { throw 42; }) << QStringLiteral("Sign-in failed.") << std::optional<QString>() << false;
    }

    // A request that got no answer, from whichever client: the user reads
    // the same plain words; the transport's own go to the log with them.
    void noAnswerInTheUsersWords_data() {
        QTest::addColumn<Raise>("raise");
        QTest::addColumn<QString>("detail");
        const auto raising = [](auto error) { return Raise([error] { throw error; }); };
        const QString refused = QStringLiteral("Connection refused");
        // The account error puts a sentence of its own before the transport's words, so its detail
        // is longer than that of the other clients, which pass those words on as they are.
        QTest::newRow("account") << raising(AuthError::network(refused))
                                 << QStringLiteral("Couldn't reach the Plenwick server. Connection refused");
        QTest::newRow("sync") << raising(SyncAPIError::network(QNetworkReply::ConnectionRefusedError, refused))
                              << refused;
        QTest::newRow("broker") << raising(ProviderClientError::network(QNetworkReply::HostNotFoundError,
                                                                        QStringLiteral("Host not found")))
                                << QStringLiteral("Host not found");
        // A timeout counts as no answer, and not as a cancelled request.
        QTest::newRow("assistant") << raising(AssistantAPIError::network(QNetworkReply::TimeoutError,
                                                                         QStringLiteral("The request timed out.")))
                                   << QStringLiteral("The request timed out.");
        QTest::newRow("calendar provider")
            << raising(TransportError(QNetworkReply::ConnectionRefusedError, refused)) << refused;
        // This error is built from the words alone, without a Qt error code, and must still be
        // recognised as a request without an answer.
        QTest::newRow("Slack") << raising(SlackError::transport(refused)) << refused;
    }
    void noAnswerInTheUsersWords() {
        QFETCH(Raise, raise);
        QFETCH(QString, detail);
        const FailureDescription description = ::describeFailure(raised(raise));
        QCOMPARE(description.text, QStringLiteral("Plenwick can't reach the server."));
        QVERIFY(!description.cancelled);
        QCOMPARE(description.detail, detail);
        // Where there is a detail, the log gets it in place of the plain sentence, so the actual
        // cause can still be found there.
        QCOMPARE(description.logged(), detail);
    }

    // Reads the rows of describeFailure_data; Qt Test pairs the two by name, so they have to be
    // renamed together. The second argument is the fallback text, which only the row that throws
    // an int is expected to show.
    void describeFailure() {
        QFETCH(Raise, raise);
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, sessionEnd);
        QFETCH(bool, cancelled);
        const FailureDescription description = ::describeFailure(raised(raise), QStringLiteral("Sign-in failed."));
        QCOMPARE(description.text, text);
        QCOMPARE(description.sessionEnd, sessionEnd);
        QCOMPARE(description.cancelled, cancelled);
    }
};

// The guiless variant sets up a QCoreApplication, which is enough for the event loop and network
// the tests use, and is the object the abort test searches for replies. No display is needed.
QTEST_GUILESS_MAIN(TestServiceErrors)
}  // namespace tst_ServiceErrors
#include "tst_ServiceErrors.moc"
