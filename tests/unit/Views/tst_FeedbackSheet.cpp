// The feedback form: when it may send, the details line, the body for each kind
// signed in and out, and what the form shows for each answer of a real server
// on loopback (or none at all).

#include "AsyncTest.h"
#include "ClosedPort.h"
#include "HttpResponder.h"
#include "Models/UserSession.h"
#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Support/AppInfo.h"
#include "Views/Main/Feedback/FeedbackSheetModel.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace tst_FeedbackSheet {
using namespace Qt::StringLiterals;
namespace rules = feedbackRules;

namespace {

UserSession session(const QString& email, const QString& name) {
    UserSession s;
    s.email = email;
    s.name = name;
    return s;
}

const QString kSupport = u"help@example.com"_s;

}  // namespace

class TestFeedbackSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppInfo::overrideForTesting(AppInfo::kSupportEmail, kSupport); }

    void canSend_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("can");
        QTest::newRow("nine letters in blanks") << u"  \n abcdefghi \n\t "_s << false;
        QTest::newRow("ten letters") << u"abcdefghij"_s << true;
        QTest::newRow("ten letters in blanks") << u"\n  abcdefghij  \n"_s << true;
        QTest::newRow("only blanks") << u"   \n\n          \t"_s << false;
        QTest::newRow("ten emoji") << u"😀😀😀😀😀👍🏽👍🏽👍🏽👍🏽🇫🇷"_s << true;
        QTest::newRow("nine emoji and a space") << u"😀😀😀😀😀👍🏽👍🏽👍🏽🇫🇷 "_s << false;
        QTest::newRow("combining accents count once")
            << u"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"_s << false;
    }
    void canSend() {
        QFETCH(QString, message);
        QFETCH(bool, can);
        QCOMPARE(rules::canSend(message, false), can);
        QVERIFY(!rules::canSend(message, true));
    }

    void detailsLine() {
        QCOMPARE(rules::details(u"2.4"_s, u"118"_s, u"Debian GNU/Linux 12 (bookworm)"_s, u"x86_64"_s),
                 u"Plenwick 2.4 (118) · Debian GNU/Linux 12 (bookworm) · x86_64"_s);
        QCOMPARE(rules::details(u"2.4"_s, std::nullopt, u"Debian"_s, u"arm64"_s),
                 u"Plenwick 2.4 (?) · Debian · arm64"_s);
        QCOMPARE(rules::details(std::nullopt, u""_s, QString(), QString()), u"Plenwick ? (?) · ? · ?"_s);
    }

    void body_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("details");
        QTest::addColumn<QJsonObject>("expected");
        const QString text = u"  Dragging a task\nloses its colour\n"_s;
        QTest::newRow("bug, signed in, details")
            << u"bug"_s << true << u"Ana Lima"_s << true
            << QJsonObject{
                   {u"name"_s, u"Ana Lima"_s},
                   {u"email"_s, u"ana@example.com"_s},
                   {u"topic"_s, u"support"_s},
                   {u"message"_s, u"[Something’s broken · from the app]\n\nDragging a task\nloses its colour\n\nD"_s}};
        QTest::newRow("idea, signed in without a name")
            << u"idea"_s << true << QString() << false
            << QJsonObject{{u"name"_s, u"ana@example.com"_s},
                           {u"email"_s, u"ana@example.com"_s},
                           {u"topic"_s, u"feedback"_s},
                           {u"message"_s, u"[An idea · from the app]\n\nDragging a task\nloses its colour"_s}};
        QTest::newRow("a name of spaces is kept")
            << u"other"_s << true << u"  "_s << false
            << QJsonObject{{u"name"_s, u"  "_s},
                           {u"email"_s, u"ana@example.com"_s},
                           {u"topic"_s, u"feedback"_s},
                           {u"message"_s, u"[Something else · from the app]\n\nDragging a task\nloses its colour"_s}};
        QTest::newRow("other, signed out")
            << u"other"_s << false << QString() << true
            << QJsonObject{
                   {u"name"_s, u"Plenwick user"_s},
                   {u"email"_s, QString()},
                   {u"topic"_s, u"feedback"_s},
                   {u"message"_s, u"[Something else · from the app]\n\nDragging a task\nloses its colour\n\nD"_s}};
    }
    void body() {
        QFETCH(QString, kind);
        QFETCH(bool, signedIn);
        QFETCH(QString, name);
        QFETCH(bool, details);
        QFETCH(QJsonObject, expected);
        const std::optional<UserSession> s =
            signedIn ? std::optional(session(u"ana@example.com"_s, name)) : std::nullopt;
        QCOMPARE(rules::body(*rules::kindFromId(kind), u"  Dragging a task\nloses its colour\n"_s, details, u"D"_s, s),
                 expected);
    }

    void answers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("204") << 204 << QByteArray() << QString();
        QTest::newRow("201 with a body") << 201 << QByteArray("{\"message\":\"ok\"}") << QString();
        QTest::newRow("429 with a message")
            << 429 << QByteArray("{\"message\":\"Slow down\"}")
            << u"That’s a few in a row — try again in a few minutes, or email help@example.com."_s;
        QTest::newRow("400 with a message")
            << 400 << QByteArray("{\"message\":\"<b>Too long</b>\"}") << u"<b>Too long</b>"_s;
        QTest::newRow("400 with a message that is no string")
            << 400 << QByteArray("{\"message\":7}") << u"That didn’t send. Try again, or email help@example.com."_s;
        QTest::newRow("500 with HTML") << 500 << QByteArray("<html>oops</html>")
                                       << u"That didn’t send. Try again, or email help@example.com."_s;
    }
    void answers() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        HttpResponder server;
        QVERIFY(server.start());
        server.setReplies({HttpResponder::json(status, reply)});

        readmodel::ScratchData data;
        AppStore store(AppStore::Setup{});
        store.setSession(session(u"ana@example.com"_s, u"Ana"_s));
        FeedbackSheetModel model;
        model.setStore(&store);
        model.setBaseURL(QUrl(server.baseUrl()));
        model.setKind(u"bug"_s);
        model.setMessage(u"The week view forgets my zoom"_s);

        asynctest::run(model.sendNow());
        QCOMPARE(model.sending(), false);
        QCOMPARE(model.errorText(), error);
        QCOMPARE(model.sent(), error.isEmpty());
        // What the user typed stays for another try.
        QCOMPARE(model.message(), u"The week view forgets my zoom"_s);

        QCOMPARE(server.requests().size(), 1);
        const HttpResponder::Request& request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/v1/contact"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QVERIFY(!request.headers.contains("authorization"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value(u"topic"_s).toString(), u"support"_s);
        QCOMPARE(body.value(u"email"_s).toString(), u"ana@example.com"_s);
    }

    void noConnection() {
        ClosedPort port;
        FeedbackSheetModel model;
        model.setBaseURL(QUrl(u"http://127.0.0.1:%1"_s.arg(port.port())));
        model.setMessage(u"Ten letters at least"_s);
        asynctest::run(model.sendNow());
        QVERIFY(!model.sending());
        QVERIFY(!model.sent());
        QCOMPARE(model.errorText(), u"Couldn’t reach Plenwick. Check your connection, or email help@example.com."_s);
        QVERIFY(model.canSend());
    }

    void aClosedSheetIgnoresTheAnswer() {
        HttpResponder server;
        QVERIFY(server.start());
        server.setReplies({HttpResponder::json(204, {})});
        FeedbackSheetModel model;
        model.setBaseURL(QUrl(server.baseUrl()));
        model.setMessage(u"Ten letters at least"_s);
        auto task = model.sendNow();
        QVERIFY(model.sending());
        QVERIFY(!model.canSend());
        model.reset();
        asynctest::run(std::move(task));
        QVERIFY(!model.sent());
        QVERIFY(!model.sending());
        QCOMPARE(model.message(), QString());
        QCOMPARE(model.kind(), u"idea"_s);
        QVERIFY(model.includeDetails());
    }

    // The server keeps at most 20,000 characters (code points) of the message as
    // sent: a longer one is refused in the form, with how much to cut, unsent.
    void tooLongSaysSoAndSendsNothing_data() {
        QTest::addColumn<qsizetype>("typed");
        QTest::addColumn<QString>("error");
        // "[An idea · from the app]" and an empty line come first.
        const qsizetype room = feedbackRules::kMaxMessageCharacters - 26;
        QTest::newRow("just fits") << room << QString();
        QTest::newRow("one over") << room + 1 << u"That’s too long to send — shorten the message by 1 character."_s;
        QTest::newRow("five over") << room + 5 << u"That’s too long to send — shorten the message by 5 characters."_s;
    }
    void tooLongSaysSoAndSendsNothing() {
        QFETCH(qsizetype, typed);
        QFETCH(QString, error);
        HttpResponder server;
        QVERIFY(server.start());
        server.setReplies({HttpResponder::json(204, {})});
        FeedbackSheetModel model;
        model.setBaseURL(QUrl(server.baseUrl()));
        model.setIncludeDetails(false);
        // Each emoji is two code units but one character.
        model.setMessage(QString(u"😀"_s).repeated(typed));
        asynctest::run(model.sendNow());
        QVERIFY(!model.sending());
        QCOMPARE(model.errorText(), error);
        QCOMPARE(model.sent(), error.isEmpty());
        QCOMPARE(server.requests().size(), error.isEmpty() ? 1 : 0);
        QVERIFY(model.canSend());
    }

    void tooShortSendsNothing() {
        HttpResponder server;
        QVERIFY(server.start());
        FeedbackSheetModel model;
        model.setBaseURL(QUrl(server.baseUrl()));
        model.setMessage(u"  too short  "_s);
        asynctest::run(model.sendNow());
        QVERIFY(!model.sending());
        QVERIFY(server.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFeedbackSheet)
}  // namespace tst_FeedbackSheet
#include "tst_FeedbackSheet.moc"
