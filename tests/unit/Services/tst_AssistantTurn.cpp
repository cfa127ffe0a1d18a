// The assistant's chat turn over real loopback HTTP against a small local
// server: the stream reader as a table of bodies cut into chunks, the request
// it sends, renewal, refusals and their texts, and dropping a turn.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Server/AssistantAPI.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace tst_AssistantTurn {
using namespace Qt::StringLiterals;

namespace {

// Shared between a test and the renewal callback: the test sets fails before the turn starts and
// reads count afterwards. The callback holds its own shared pointer, so the record lives as long
// as the API object can call it.
struct Renewals {
    int count = 0;
    bool fails = false;
};

struct RenewalFailed : std::runtime_error {
    RenewalFailed() : std::runtime_error("renewal failed") {}
};

// Builds an API whose first token is "old" and whose renewed token is "new", so the authorization
// header tells which one a request used. The count goes up before the throw, so a failed renewal
// is counted too.
AssistantAPI apiOf(const QString& base, std::shared_ptr<Renewals> renewals = std::make_shared<Renewals>()) {
    return AssistantAPI(
        QUrl(base), []() -> QCoro::Task<QString> { co_return u"old"_s; },
        [renewals](QString) -> QCoro::Task<QString> {
            ++renewals->count;
            if (renewals->fails) throw RenewalFailed();
            co_return u"new"_s;
        });
}

// Flattens an event into one string so that a whole turn can be compared as a string list. Absent
// ids show as "-", so a done event without ids reads "done:-/-"; choices show only how many there
// are.
QString describe(const PlenwickTurnEvent& e) {
    using E = PlenwickTurnEvent;
    if (auto* x = e.getIf<E::Thread>()) return u"thread:"_s + x->id;
    if (auto* x = e.getIf<E::Status>()) return u"status:"_s + x->text;
    if (auto* x = e.getIf<E::Text>()) return u"text:"_s + x->delta;
    if (auto* x = e.getIf<E::Action>()) return u"action:"_s + x->action.id;
    if (auto* x = e.getIf<E::Choices>()) return u"choices:"_s + QString::number(x->choices.size());
    if (auto* x = e.getIf<E::Connect>()) return u"connect:"_s + x->card.id();
    if (auto* x = e.getIf<E::Done>())
        return u"done:"_s + x->messageId.value_or(u"-"_s) + u'/' + x->userMessageId.value_or(u"-"_s);
    if (auto* x = e.getIf<E::Failure>()) return u"failure:"_s + x->code + u'/' + x->message;
    return u"?"_s;
}

// A reply that begins with status 200 and stays open without a body. The test then supplies the
// body through writeStreams and ends it with closeStreams, which gives it control over where the
// chunks are cut.
HttpResponder::Reply streamReply() {
    HttpResponder::Reply r;
    r.status = 200;
    r.stream = true;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/event-stream")));
    return r;
}

// Reads a whole turn; the events described, then "end" or "error:<message>".
struct Collected {
    QStringList events;
    bool finished = false;
};

// Takes the turn by value, so the coroutine keeps it alive while reading, and shares the result
// with the test that polls it. Events read before an exception stay in the list, followed by the
// error. The finished flag is set last on both paths, so once it is true the list no longer
// changes.
QCoro::Task<> collect(AssistantTurn turn, std::shared_ptr<Collected> out) {
    try {
        while (auto e = co_await turn.next()) out->events << describe(*e);
        out->events << u"end"_s;
        // Ends once: asking again gives nothing more.
        if (co_await turn.next()) out->events << u"again"_s;
    } catch (const std::exception& e) {
        out->events << u"error:"_s + QString::fromUtf8(e.what());
    }
    out->finished = true;
}

}  // namespace

class TestAssistantTurn : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    HttpResponder m_server;
    std::optional<QCoro::Task<>> m_reader;

    // Starts reading and returns at once. The list fills only while the event loop runs, so
    // callers must wait with the QTRY macros before they look at it. The task is kept in m_reader,
    // since nothing here awaits it.
    std::shared_ptr<Collected> startTurn(const AssistantAPI& api) {
        auto out = std::make_shared<Collected>();
        m_reader.emplace(
            collect(api.turn(std::nullopt, u"hi"_s, QDateTime::currentDateTime(), std::nullopt, false), out));
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Must come before the first turn, so that data stored through AppPaths goes to the
        // temporary folder and not to the user's own.
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }
    // Runs before each data row as well. The renewal test compares the exact number of requests,
    // so those of an earlier row must not be left over.
    void init() { m_server.clearRequests(); }
    void cleanup() {
        m_server.closeStreams();
        m_reader.reset();
    }

    void streamReader_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("events");
        const QByteArray thread = "event: thread\ndata: {\"threadId\":\"t1\"}\n\n";
        QTest::newRow("LF") << QList<QByteArray>{thread,
                                                 "event: text\ndata: {\"delta\":\"hi\"}\n\nevent: done\ndata: {}\n\n"}
                            << QStringList{u"thread:t1"_s, u"text:hi"_s, u"done:-/-"_s, u"end"_s};
        QTest::newRow("CR") << QList<QByteArray>{"event: text\rdata: {\"delta\":\"a\"}\r\r",
                                                 "event: done\rdata: {}\r\r"}
                            << QStringList{u"text:a"_s, u"done:-/-"_s, u"end"_s};
        // The first chunk ends between CR and LF. If the LF that opens the next chunk counted as a
        // line end of its own, it would make a blank line, close the block before its data arrived
        // and lose "text:a". The same cut falls again in the blank line after the data.
        QTest::newRow("CR LF split across chunks") << QList<QByteArray>{"event: text\r", "\ndata: {\"delta\":\"a\"}\r",
                                                                        "\n\r", "\nevent: done\r\ndata: {}\r\n\r\n"}
                                                   << QStringList{u"text:a"_s, u"done:-/-"_s, u"end"_s};
        // Two CRs in a row are two line ends, hence a blank line. This row also has no done event:
        // a body that simply stops still ends the turn without an error.
        QTest::newRow("two CRs end a block")
            << QList<QByteArray>{"event: status\ndata: {\"text\":\"s\"}\r\r"} << QStringList{u"status:s"_s, u"end"_s};
        // The first block has no space after the colon and the second has two. Neither may upset
        // the reading; a space left before the object is plain JSON white space.
        QTest::newRow("one leading space dropped")
            << QList<QByteArray>{"event: status\ndata:{\"text\":\"a\"}\n\nevent: status\ndata:  {\"text\":\"b\"}\n\n"}
            << QStringList{u"status:a"_s, u"status:b"_s, u"end"_s};
        // Neither data line is valid JSON alone; only together do they form {"delta": "x"}. The
        // chunk boundary between them must not matter.
        QTest::newRow("data lines joined") << QList<QByteArray>{"event: text\ndata: {\"delta\":\n", "data: \"x\"}\n\n"}
                                           << QStringList{u"text:x"_s, u"end"_s};
        QTest::newRow("trimmed name") << QList<QByteArray>{"event:\t text \t\ndata: {\"delta\":\"y\"}\n\n"}
                                      << QStringList{u"text:y"_s, u"end"_s};
        // Four blocks yield one event. The comment line is skipped, the unknown name is ignored,
        // the block without a name makes nothing even though its data would suit a text event, and
        // the block with only an id has no data.
        QTest::newRow("unknown names and comments")
            << QList<QByteArray>{": ping\nevent: mystery\ndata: {}\n\ndata: {\"delta\":\"z\"}\n\nid: 4\n\n",
                                 "event: text\ndata: {\"delta\":\"z\"}\n\n"}
            << QStringList{u"text:z"_s, u"end"_s};
        // The JSON is complete, but no blank line follows it before the body ends, so the block
        // never counts as finished.
        QTest::newRow("unclosed block dropped")
            << QList<QByteArray>{"event: text\ndata: {\"delta\":\"x\"}"} << QStringList{u"end"_s};
        // An error event still has to reach the user when its data can't be read, so code and
        // message fall back to fixed values. It arrives as a failure event, not as an exception,
        // and the turn then ends normally.
        QTest::newRow("error defaults") << QList<QByteArray>{"event: error\ndata: not json\n\n"}
                                        << QStringList{u"failure:failed/Plenwick couldn't finish that."_s, u"end"_s};
        QTest::newRow("empty error fields")
            << QList<QByteArray>{"event: error\ndata: {\"error\":\"\",\"message\":\"\"}\n\n"}
            << QStringList{u"failure:failed/Plenwick couldn't finish that."_s, u"end"_s};
        QTest::newRow("error fields")
            << QList<QByteArray>{"event: error\ndata: {\"error\":\"daily_limit\",\"message\":\"M\"}\n\n"}
            << QStringList{u"failure:daily_limit/M"_s, u"end"_s};
        // Both blocks arrive in one chunk, so the late text is already at hand when done is read,
        // and must still not be delivered.
        QTest::newRow("nothing after done")
            << QList<
                   QByteArray>{"event: done\ndata: {\"messageId\":\"m\",\"userMessageId\":\"u\"}\n\nevent: text\ndata: {\"delta\":\"late\"}\n\n"}
            << QStringList{u"done:m/u"_s, u"end"_s};
        // Each block has a known name but lacks a usable field: a number as delta, no threadId, a
        // numeric label, a service that isn't accepted, an action without an id. One bad choice
        // voids the whole list, even though the first one is well formed.
        QTest::newRow("mistyped fields make nothing")
            << QList<QByteArray>{"event: text\ndata: {\"delta\":4}\n\nevent: thread\ndata: {}\n\n"
                                 "event: choices\ndata: {\"choices\":[{\"label\":\"a\"},{\"label\":1}]}\n\n"
                                 "event: connect\ndata: {\"connect\":{\"service\":\"microsoft\"}}\n\n"
                                 "event: action\ndata: {\"kind\":\"rsvp\"}\n\n"}
            << QStringList{u"end"_s};
        // The first choice has no prompt and is still counted, so a prompt is optional where a
        // label is not.
        QTest::newRow("every kind")
            << QList<QByteArray>{"event: action\ndata: {\"id\":\"a1\",\"kind\":\"hold_time\",\"createdAt\":\"2025-05-01T09:00:00Z\"}\n\n"
                                 "event: choices\ndata: {\"choices\":[{\"label\":\"a\"},{\"label\":\"b\",\"prompt\":\"p\"}]}\n\n"
                                 "event: connect\ndata: {\"connect\":{\"service\":\"linear\"}}\n\n"}
            << QStringList{u"action:a1"_s, u"choices:2"_s, u"connect:linear"_s, u"end"_s};
    }
    void streamReader() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, events);
        m_server.setReplies({streamReply()});
        const auto out = startTurn(apiOf(m_server.baseUrl()));
        // Wait until the request has arrived and its stream is open before writing. Closing the
        // streams afterwards ends the body, which the rows without a done event need in order to
        // finish.
        QTRY_COMPARE(m_server.openStreams(), 1);
        for (const QByteArray& chunk : chunks) {
            m_server.writeStreams(chunk);
            // Give the client a turn to read this chunk on its own; the result must not depend on it.
            QCoreApplication::processEvents();
        }
        m_server.closeStreams();
        QTRY_VERIFY(out->finished);
        QCOMPARE(out->events, events);
    }

    // Letters of two, three and four bytes reach the reply whole wherever the
    // body is cut between two chunks.
    void lettersCutAtEveryByte() {
        // Covers each length of UTF-8 sequence above one byte: the accented letter takes two, the
        // quotes and the dash three, the emoji four.
        const QString reply = u"\u201Cnée\u201D \u2014 \U0001F600"_s;
        const QByteArray body =
            "event: text\ndata: {\"delta\":\"" + reply.toUtf8() + "\"}\n\nevent: done\ndata: {}\n\n";
        // Just past the blank line that closes the text event. Cuts from 1 to firstBlock - 1
        // therefore all fall inside that event, including the middle of each letter and of the
        // final line ends. Each cut needs a fresh turn.
        const qsizetype firstBlock = body.indexOf("\n\n") + 2;
        for (qsizetype cut = 1; cut < firstBlock; ++cut) {
            m_server.setReplies({streamReply()});
            const auto out = startTurn(apiOf(m_server.baseUrl()));
            QTRY_COMPARE(m_server.openStreams(), 1);
            m_server.writeStreams(body.left(cut));
            // Let the client read the first piece by itself; the result must not depend on it.
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            m_server.writeStreams(body.mid(cut));
            m_server.closeStreams();
            QTRY_VERIFY(out->finished);
            QCOMPARE(out->events, (QStringList{u"text:"_s + reply, u"done:-/-"_s, u"end"_s}));
            m_reader.reset();
        }
    }

    void requestCarriesItsShape() {
        m_server.setReplies({streamReply()});
        // The extra slashes must not reach the request: the target checked below still starts with
        // a single one.
        const AssistantAPI api = apiOf(m_server.baseUrl() + u"//"_s);
        auto out = std::make_shared<Collected>();
        m_reader.emplace(collect(
            api.turn(std::nullopt, u"plan it"_s, QDateTime(QDate(2025, 5, 1), QTime(12, 0)), std::nullopt, false),
            out));
        QTRY_COMPARE(m_server.openStreams(), 1);
        const auto& r = m_server.requests().last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/v1/assistant/turn"));
        QCOMPARE(r.headers.value("accept"), QByteArray("text/event-stream"));
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(r.headers.value("authorization"), QByteArray("Bearer old"));
        QCOMPARE(r.headers.value("x-device-id"), Persistence::cachedDeviceId().toUtf8());
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        QCOMPARE(body.value("text"_L1).toString(), u"plan it"_s);
        QCOMPARE(body.value("selectedDate"_L1).toString(), u"2025-05-01"_s);
        // A missing key reads as undefined, for which isNull() is false. These two checks
        // therefore demand an explicit null in the JSON, whereas "auto" must be left out
        // altogether when it is off.
        QVERIFY(body.value("threadId"_L1).isNull());
        QVERIFY(body.value("context"_L1).isNull());
        QVERIFY(!body.contains("auto"_L1));
        QVERIFY(body.value("agendaCards"_L1).toBool() && body.value("linearCreate"_L1).toBool() &&
                body.value("githubReview"_L1).toBool());
        QVERIFY(QDateTime::fromString(body.value("now"_L1).toString(), Qt::ISODate).isValid());
        // A dot would mean fractions of a second; the time is sent in whole seconds.
        QVERIFY(!body.value("now"_L1).toString().contains(u'.'));
        m_server.closeStreams();
        QTRY_VERIFY(out->finished);

        // Calls the body builder directly for the fields the request above leaves empty. The event
        // key is nested under "context" and keeps its "|" unchanged.
        const QJsonObject automatic =
            QJsonDocument::fromJson(AssistantTurn::body(u"th"_s, u"x"_s, QDateTime::currentDateTime(), u"ev|1"_s, true,
                                                        QDateTime::currentDateTime()))
                .object();
        QCOMPARE(automatic.value("threadId"_L1).toString(), u"th"_s);
        QCOMPARE(automatic.value("context"_L1).toObject().value("eventKey"_L1).toString(), u"ev|1"_s);
        QCOMPARE(automatic.value("auto"_L1), QJsonValue(true));
    }

    void renewal_data() {
        QTest::addColumn<bool>("renewalFails");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("renewed") << false << 200 << u"text:ok"_s;
        QTest::newRow("second 401") << false << 401 << u"error:Your session has expired."_s;
        QTest::newRow("renewal fails") << true << 200 << u"error:renewal failed"_s;
    }
    // The first reply is always 401. The turn must renew the token once and repeat the request
    // with the new one; what comes next depends on the row.
    void renewal() {
        QFETCH(bool, renewalFails);
        QFETCH(int, secondStatus);
        QFETCH(QString, outcome);
        HttpResponder::Reply second = streamReply();
        second.status = secondStatus;
        // Only a 200 is streamed; a second 401 is an ordinary complete reply. The stream isn't
        // closed before the wait below, so the done event in the body has to end the turn.
        second.stream = secondStatus == 200;
        second.body = "event: text\ndata: {\"delta\":\"ok\"}\n\nevent: done\ndata: {}\n\n";
        m_server.setReplies({HttpResponder::json(401, "{}"), second});
        auto renewals = std::make_shared<Renewals>();
        renewals->fails = renewalFails;
        const auto out = startTurn(apiOf(m_server.baseUrl(), renewals));
        QTRY_VERIFY(out->finished);
        QCOMPARE(out->events.first(), outcome);
        QCOMPARE(renewals->count, 1);
        // A failed renewal leaves just the refused request. Otherwise there are two, and in the
        // "second 401" row this also proves that a repeated refusal leads to no further renewal or
        // attempt.
        QCOMPARE(m_server.requests().size(), renewalFails ? 1 : 2);
        if (!renewalFails)
            QCOMPARE(m_server.requests().last().headers.value("authorization"), QByteArray("Bearer new"));
    }

    // The refusal column is the text meant for the user, empty where there is none; the message
    // column is the error's general text. A known code in the body goes before the status: 429
    // with daily_limit speaks of tomorrow, 429 with unreadable text only of a few seconds.
    void refusedTurns_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("daily limit on 429")
            << 429 << QByteArray("{\"error\":\"daily_limit\"}")
            << u"You've hit today's Plenwick limit \u2014 it resets tomorrow."_s << u"The server answered 429."_s;
        // Both fields are present and "code" decides; going by "error", which holds "x", would
        // miss the block.
        QTest::newRow("blocked") << 403 << QByteArray("{\"code\":\"plenwick_blocked\",\"error\":\"x\"}")
                                 << u"Plenwick is turned off for this account. Contact help@example.com."_s
                                 << u"The server answered 403."_s;
        QTest::newRow("in progress") << 409 << QByteArray("{\"error\":\"turn_in_progress\"}")
                                     << u"Plenwick is still working on your last message."_s
                                     << u"The server answered 409."_s;
        QTest::newRow("429") << 429 << QByteArray("slow") << u"Slow down a moment \u2014 try again in a few seconds."_s
                             << u"The server answered 429."_s;
        QTest::newRow("400") << 400 << QByteArray() << u"That message is too long (8,000 characters max)."_s
                             << u"The server answered 400."_s;
        QTest::newRow("413") << 413 << QByteArray("{}") << u"That message is too long (8,000 characters max)."_s
                             << u"The server answered 413."_s;
        QTest::newRow("409 without code")
            << 409 << QByteArray("{}") << u"Plenwick is still working on your last message."_s
            << u"The server answered 409."_s;
        QTest::newRow("422") << 422 << QByteArray("{\"error\":\"nope\"}") << QString() << u"The server answered 422."_s;
        // Here the status goes before the code: daily_limit is ignored, no refusal text is given
        // and the message is one of its own.
        QTest::newRow("503") << 503 << QByteArray("{\"error\":\"daily_limit\"}") << QString()
                             << u"Plenwick is off on the server."_s;
    }
    void refusedTurns() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        // The "blocked" text includes the support address, so a fixed value is put in place before
        // the text is built.
        AppInfo::overrideForTesting(AppInfo::kSupportEmail, u"help@example.com"_s);
        m_server.setReplies({HttpResponder::json(status, body)});
        const AssistantAPI api = apiOf(m_server.baseUrl());
        AssistantTurn turn = api.turn(std::nullopt, u"x"_s, QDateTime::currentDateTime(), std::nullopt, false);
        try {
            // The refusal comes out of the first next(), not out of the call that creates the
            // turn.
            asynctest::run(turn.next());
            QFAIL("the turn was not refused");
        } catch (const AssistantAPIError& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.turnRefusal().value_or(QString()), refusal);
            // The body is kept as received, also when it is empty or isn't JSON. The 503 row is
            // left out because it has a message of its own and promises nothing about the text.
            if (status != 503) QCOMPARE(e.text(), QString::fromUtf8(body));
        }
    }

    void refusalTextIsCutAfterTheLineThatPassesTheLimit() {
        const QByteArray longLine(450, 'a');
        QByteArray lines;
        // Forty lines of 30 characters. After 13 lines the text holds 390 characters; the
        // fourteenth brings it to 420, passes the limit and is the last one kept. The single line
        // of 450 is likewise kept whole, and only "more" after it is dropped.
        for (int i = 0; i < 40; ++i) lines += QByteArray(30, char('a' + i % 26)) + "\n";
        m_server.setReplies({HttpResponder::json(500, longLine + "\nmore"), HttpResponder::json(500, lines)});
        const AssistantAPI api = apiOf(m_server.baseUrl());
        // The pairs follow the order of the two replies, as each turn uses up one. An empty
        // expected text means that only the length is checked.
        for (const auto& [expected, count] :
             {std::pair{QString::fromLatin1(longLine), 450}, std::pair{QString(), 420}}) {
            AssistantTurn turn = api.turn(std::nullopt, u"x"_s, QDateTime::currentDateTime(), std::nullopt, false);
            try {
                asynctest::run(turn.next());
                QFAIL("the turn was not refused");
            } catch (const AssistantAPIError& e) {
                QCOMPARE(e.status(), 500);
                QCOMPARE(e.text().size(), count);
                if (!expected.isEmpty()) QCOMPARE(e.text(), expected);
                QVERIFY(!e.text().contains(u'\n'));
            }
        }
    }

    void serverCodeAndMessage_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // A message is passed on with its outer spaces, but one made only of white space, as in
        // the next row, counts as absent. A body that isn't JSON gives neither code nor message.
        QTest::newRow("code wins") << QByteArray(R"({"code":"c","error":"e","message":" two words "})") << u"c"_s
                                   << u" two words "_s;
        QTest::newRow("error") << QByteArray(R"({"error":"e","message":"  \n"})") << u"e"_s << QString();
        QTest::newRow("plain text") << QByteArray("oops") << QString() << QString();
    }
    void serverCodeAndMessage() {
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const AssistantAPIError e = AssistantAPIError::http(500, QString::fromUtf8(body));
        QCOMPARE(e.serverCode().value_or(QString()), code);
        QCOMPARE(e.serverMessage().value_or(QString()), message);
        QVERIFY(!AssistantAPIError::of(AssistantAPIError::Kind::unavailable).serverCode());
    }

    // Nothing reads this turn: creating it is enough to send the request, and leaving the inner
    // scope destroys it. The stream count must then fall to 0 without the server closing anything.
    void droppingATurnAbortsItsRequest() {
        m_server.setReplies({streamReply()});
        {
            // The API object is a temporary that is gone after this statement, so the turn has to
            // carry on without it.
            AssistantTurn turn =
                apiOf(m_server.baseUrl()).turn(std::nullopt, u"x"_s, QDateTime::currentDateTime(), std::nullopt, false);
            QTRY_COMPARE(m_server.openStreams(), 1);
        }
        QTRY_COMPARE(m_server.openStreams(), 0);
    }

    // The data lines of one event count together against the cap: a block
    // that keeps growing ends the turn with a clear error.
    void eventSizeIsCapped_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("outcome");
        // Lines of 1,000 characters: 1,000 of them stay under the cap, 1,100 pass it.
        QTest::newRow("under the cap") << 1000 << u"text:"_s;
        QTest::newRow("past the cap") << 1100 << u"error:The server sent a reply event larger than 1 MB."_s;
    }
    void eventSizeIsCapped() {
        QFETCH(int, lines);
        QFETCH(QString, outcome);
        m_server.setReplies({streamReply()});
        const auto out = startTurn(apiOf(m_server.baseUrl()));
        QTRY_COMPARE(m_server.openStreams(), 1);
        // JSON white space between the members, so a block within the cap still reads.
        QByteArray body = "event: text\ndata: {\"delta\":\"\"\n";
        // Each line adds 999 spaces and the line feed that joins it to the next, so 1,000
        // characters. 1,000 lines come to about 1,000,000 and 1,100 to about 1,100,000, which is
        // also above 1,048,576.
        const QByteArray line = "data: " + QByteArray(999, ' ') + "\n";
        for (int i = 0; i < lines; ++i) body += line;
        body += "data: }\n\n";
        m_server.writeStreams(body);
        // More than the usual wait, as about a megabyte has to pass through the reader. The stream
        // is still open here, so the error past the cap must come from the size alone and not from
        // the end of the body.
        QTRY_VERIFY_WITH_TIMEOUT(out->finished || !out->events.isEmpty(), 20'000);
        QTRY_VERIFY(!out->events.isEmpty());
        QCOMPARE(out->events.first(), outcome);
        m_server.closeStreams();
        QTRY_VERIFY(out->finished);
    }

    // A turn kept open by comments never goes silent, yet ends at its deadline.
    void turnEndsAtItsDeadline() {
        m_server.setReplies({streamReply()});
        async::ManualClock clock;
        AssistantAPI api = apiOf(m_server.baseUrl());
        // Has to be set before the turn starts. Time on this clock moves only through advance(),
        // so the test reaches the deadline without waiting for it.
        api.clock = &clock;
        const auto out = startTurn(api);
        QTRY_COMPARE(m_server.openStreams(), 1);
        m_server.writeStreams("event: text\ndata: {\"delta\":\"a\"}\n\n: ping\n");
        // Make sure the text has been read before the clock moves, so that the final list shows it
        // is kept when the deadline strikes.
        QTRY_COMPARE(out->events, QStringList{u"text:a"_s});
        // One second short of the deadline the turn must still be open; the second advance lands
        // exactly on it and must end the turn.
        clock.advance(AssistantTurn::deadline - std::chrono::seconds(1));
        m_server.writeStreams(": ping\n");
        QCoreApplication::processEvents();
        QVERIFY(!out->finished);
        clock.advance(std::chrono::seconds(1));
        QTRY_VERIFY(out->finished);
        QCOMPARE(out->events, (QStringList{u"text:a"_s, u"error:The reply took longer than 10 minutes."_s}));
        // The test doesn't close the stream, so this shows that passing the deadline also drops
        // the request.
        QTRY_COMPARE(m_server.openStreams(), 0);
    }

    // Ids stay raw in paths unless they could change the path.
    void pathSegments_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("plain") << u"act_12-a.b~"_s << u"act_12-a.b~"_s;
        QTest::newRow("upper-case UUID") << u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s
                                         << u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s;
        // The colon, the at sign and the plus are allowed within a path segment and stay as they
        // are, unlike the slash, "?" and "#" in the rows below, which would end the segment.
        QTest::newRow("path characters stay") << u"slack:C1@t+1"_s << u"slack:C1@t+1"_s;
        QTest::newRow("slash") << u"own/1"_s << u"own%2F1"_s;
        QTest::newRow("query") << u"a?b=1"_s << u"a%3Fb%3D1"_s;
        QTest::newRow("fragment") << u"a#b"_s << u"a%23b"_s;
        // The percent sign itself becomes %25. Left raw, "%2F" would be decoded to a slash at the
        // other end and name a different path.
        QTest::newRow("percent") << u"a%2Fb"_s << u"a%252Fb"_s;
        QTest::newRow("climbing") << u"../admin"_s << u"..%2Fadmin"_s;
        QTest::newRow("space") << u"a b"_s << u"a%20b"_s;
        // Encoded byte by byte from UTF-8: the letter é is C3 A9, hence %C3%A9.
        QTest::newRow("not ASCII") << u"\u00e9t\u00e9"_s << u"%C3%A9t%C3%A9"_s;
        QTest::newRow("empty") << QString() << QString();
        // Dots are never encoded, as "../admin" shows, so an id of only "." or ".." would stay a
        // step within the path. Such ids are refused, and so is an empty one.
        QTest::newRow("dot") << u"."_s << QString();
        QTest::newRow("dot dot") << u".."_s << QString();
    }
    void pathSegments() {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        // An empty expected segment marks the ids that must throw instead of being encoded.
        if (segment.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(AssistantAPIError, AssistantAPI::segment(id));
            return;
        }
        QCOMPARE(AssistantAPI::segment(id), segment);
    }

    // Calls the parser without a server. A done event counts even when its data is an array, since
    // its ids are optional; names must match in case, and an empty name gives nothing. An empty
    // status text is still an event, unlike a missing or mistyped field.
    void parseIsAPureTable() {
        QCOMPARE(describe(*AssistantAPI::parse(u"done"_s, u"{}"_s)), u"done:-/-"_s);
        QCOMPARE(describe(*AssistantAPI::parse(u"done"_s, u"[1]"_s)), u"done:-/-"_s);
        QVERIFY(!AssistantAPI::parse(u"Done"_s, u"{}"_s));
        QVERIFY(!AssistantAPI::parse(QString(), u"{\"delta\":\"x\"}"_s));
        QCOMPARE(describe(*AssistantAPI::parse(u"status"_s, u"{\"text\":\"\"}"_s)), u"status:"_s);
    }
};

QTEST_GUILESS_MAIN(TestAssistantTurn)
}  // namespace tst_AssistantTurn
#include "tst_AssistantTurn.moc"
