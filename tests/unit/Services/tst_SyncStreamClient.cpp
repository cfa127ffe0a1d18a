// The event stream against a small local HTTP server over real loopback HTTP.
// Back-off waits and the idle limit run on a manual clock, so no test waits
// for real time.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/SyncAPIError.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <deque>

namespace tst_SyncStreamClient {
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Reply = HttpResponder::Reply;
using State = SyncStream::State;

namespace {

// Held through a shared_ptr by the fixture, the stream's token source and each running
// issueToken(), so a token request that outlives its test still has valid memory. `calls` counts
// failed requests too, because it is raised before the throw.
struct Tokens {
    int calls = 0;
    std::optional<AuthError> failure;
};

// Takes the pointer by value so that the coroutine's own frame keeps the counter alive. `failure`
// is looked at on each call, so a test may set it after the stream was built. The first successful
// call gives "tok-1", the text the authorization check expects.
QCoro::Task<QString> issueToken(std::shared_ptr<Tokens> tokens) {
    ++tokens->calls;
    if (tokens->failure) throw *tokens->failure;
    co_return u"tok-"_s + QString::number(tokens->calls);
}

// The `stream` flag keeps the body open after `body` has gone out: more can follow through
// writeStreams(), and the body ends only with closeStreams(). The caller's headers go before the
// content type, which lets one test promise a Content-Length that the body never reaches.
Reply streaming(const QByteArray& body = {}, QList<QPair<QByteArray, QByteArray>> headers = {}) {
    Reply r;
    r.status = 200;
    r.body = body;
    r.headers = std::move(headers);
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/event-stream")));
    r.stream = true;
    return r;
}

// Unlike streaming(), this body ends by itself, so the client sees a finished 200 answer without
// any call to closeStreams().
Reply complete(const QByteArray& body) {
    Reply r;
    r.status = 200;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/event-stream")));
    return r;
}

// No body is set, which is why the expected log text has nothing after the colon in "Sync server
// error 401: ".
Reply status(int code) {
    Reply r;
    r.status = code;
    return r;
}

// The request is taken but gets no answer, which holds a stream in `connecting` for as long as a
// test needs.
Reply never() {
    Reply r;
    r.hang = true;
    return r;
}

// The empty line at the end is what dispatches the event, so kHello + kHello is two complete
// events and text appended after one kHello starts a new event.
const QByteArray kHello = "event: hello\ndata: {\"cursor\":\"7\"}\n\n";

// Reads every line, counting them; `outcome` becomes "ended" at the end of the
// body, or the failure's message.
QCoro::Task<> drain(std::shared_ptr<SyncStream::Lines> lines, std::shared_ptr<int> seen,
                    std::shared_ptr<QString> outcome) {
    // An empty `outcome` means that reading still goes on, and the flood test relies on that. Only
    // SyncAPIError is turned into text; any other exception leaves `outcome` empty and stays in
    // the task.
    try {
        while (co_await lines->next()) ++*seen;
        *outcome = u"ended"_s;
    } catch (const SyncAPIError& e) {
        *outcome = e.message();
    }
}

}  // namespace

// Two kinds of time meet in these tests. Network steps take real time and are awaited with QTRY_
// macros, while back-off and idle waits move only when a test calls m_clock->advance(). A test
// therefore first waits until the stream has reached the expected state, log line or callback, and
// only then advances the clock; otherwise the time could pass before the timer in question was
// set.
class TestSyncStreamClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<HttpResponder> m_server;
    std::unique_ptr<async::ManualClock> m_clock;
    std::shared_ptr<Tokens> m_tokens;
    // Declared after m_clock and so destroyed before it, because the stream is given a reference
    // to that clock.
    std::unique_ptr<SyncStream> m_stream;
    // What the callbacks saw: "hello <cursor|-> first|again", "changes <cursor> [a,b] <device|->".
    QStringList m_calls;
    // Gets one line per failed attempt, so its size serves as the failure count, and an empty list
    // shows that nothing was treated as a failure.
    QStringList m_log;

    // Replaces the current stream, since the base address is fixed at construction. The token
    // source captures its own copy of the shared pointer instead of `this`, but the log sink and
    // callbacks write into the fixture. Tests that want another handler set it after this call and
    // before start().
    void makeStream(const QString& base) {
        auto tokens = m_tokens;
        m_stream = std::make_unique<SyncStream>(
            QUrl(base), [tokens] { return issueToken(tokens); }, *m_clock);
        m_stream->setLogSinkForTesting([this](const QString& line) { m_log << line; });
        m_stream->onHello = [this](const std::optional<QString>& cursor, bool first) {
            m_calls << u"hello %1 %2"_s.arg(cursor.value_or(u"-"_s), first ? u"first"_s : u"again"_s);
        };
        m_stream->onChange = [this](const SyncStream::Change& change) {
            m_calls << u"changes %1 [%2] %3"_s.arg(change.cursor, change.collections.join(u','),
                                                   change.deviceId.value_or(u"-"_s));
        };
    }

    // Counts for the whole test and not for one stream: a test that builds a second stream sees
    // the requests of both added up.
    qsizetype requestCount() const { return m_server->requests().size(); }

    // Lets the event loop run briefly, so that anything already under way lands.
    static void settle() {
        // About 50 ms in all. It is used before checks that something did not happen, which a
        // QTRY_ macro cannot show because it stops as soon as its condition holds.
        for (int i = 0; i < 5; ++i) QTest::qWait(10);
    }

private slots:
    void initTestCase() {
        // A failure here keeps Qt Test from running any test function, so no test goes on without
        // the temporary data folder.
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
    }

    void init() {
        m_server = std::make_unique<HttpResponder>();
        QVERIFY(m_server->start());
        // This destroys the previous test's clock, which is allowed only because cleanup() has
        // already dropped the stream that referred to it.
        m_clock = std::make_unique<async::ManualClock>();
        m_tokens = std::make_shared<Tokens>();
        m_calls.clear();
        m_log.clear();
        // Comes last because it needs the server's address, the clock and the token counter made
        // above.
        makeStream(m_server->baseUrl());
    }

    void cleanup() {
        // The stream goes first, then the event loop gets time to unwind its connection while the
        // server still exists, and only then does the server go. The clock stays until the next
        // init().
        m_stream.reset();
        settle();
        m_server.reset();
    }

    // ---- line splitting -------------------------------------------------------------

    void splitsLines_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QList<QByteArray>{"a\nb\n"} << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("CR") << QList<QByteArray>{"a\rb\r"} << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("CR LF") << QList<QByteArray>{"a\r\nb\r\n"} << QStringList{u"a"_s, u"b"_s};
        // The splitter must remember across feed() calls that the last byte was a CR. The LF that
        // opens the second chunk belongs to the CR before it, and so does the lone LF in the
        // third; taken separately they would give four lines, "a", "", "b" and "", in place of
        // two.
        QTest::newRow("CR LF split between chunks")
            << QList<QByteArray>{"a\r", "\nb\r", "\n"} << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("CR CR is an empty line between")
            << QList<QByteArray>{"a\r\rb\n"} << QStringList{u"a"_s, u""_s, u"b"_s};
        QTest::newRow("LF LF likewise") << QList<QByteArray>{"a\n\nb\n"} << QStringList{u"a"_s, u""_s, u"b"_s};
        QTest::newRow("LF CR is two ends") << QList<QByteArray>{"a\n\rb\n"} << QStringList{u"a"_s, u""_s, u"b"_s};
        QTest::newRow("last line without an end") << QList<QByteArray>{"a\nb"} << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("line spread over chunks")
            << QList<QByteArray>{"da", "", "ta: x", "\n"} << QStringList{u"data: x"_s};
        // The bytes C3 and A9 together encode one character. Decoding each chunk by itself would
        // give replacement characters, so bytes have to be kept until the character is whole.
        QTest::newRow("UTF-8 split in the middle of a character")
            << QList<QByteArray>{"caf\xc3", "\xa9\n"} << QStringList{u"caf\u00e9"_s};
        QTest::newRow("bad UTF-8 becomes U+FFFD") << QList<QByteArray>{"a\xff\n"} << QStringList{u"a\ufffd"_s};
        QTest::newRow("nothing") << QList<QByteArray>{} << QStringList{};
    }

    void splitsLines() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, lines);
        SyncStream::LineSplitter splitter;
        std::deque<QString> out;
        for (const QByteArray& chunk : chunks) splitter.feed(chunk, out);
        // finish() must follow the last feed(). It hands over text that had no line end, such as
        // the "b" of "a\nb", and gives no value when nothing is pending, so "a\nb\n" does not gain
        // an empty third line.
        if (auto last = splitter.finish()) out.push_back(*last);
        QCOMPARE(QStringList(out.begin(), out.end()), lines);
    }

    // The line reader over a real reply: lines as they arrive, the end, and a
    // transfer cut short as an error.
    // A line may be as long as the limit, not longer; after that nothing more is split.
    void splitterStopsAtItsLimit() {
        // With a limit of 4, "abcd" just fits because its line end is not counted. The pending
        // "ab" then grows by "cde" to 5, which overflows before any line end is seen. The later
        // "\nx\n" adds nothing, so neither "abcde" nor "x" comes out.
        SyncStream::LineSplitter splitter(4);
        std::deque<QString> out;
        splitter.feed("abcd\nab", out);
        QCOMPARE(out, std::deque<QString>{u"abcd"_s});
        QVERIFY(!splitter.overflowed());
        splitter.feed("cde", out);
        QVERIFY(splitter.overflowed());
        splitter.feed("\nx\n", out);
        QCOMPARE(out, std::deque<QString>{u"abcd"_s});
    }

    void readsLinesOfAReply() {
        // The "tw" has no line end and must be held until "o\n" arrives. The second LF then gives
        // an empty line, and "last" comes out only when the body closes.
        m_server->setReplies({streaming("one\r\ntw")});
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(m_server->baseUrl() + u"/s"_s)));
        auto lines = std::make_shared<SyncStream::Lines>(SyncStream::lines(reply));
        auto seen = std::make_shared<QStringList>();
        auto ended = std::make_shared<bool>(false);
        // The lambda captures nothing and takes shared pointers as parameters, which are copied
        // into the coroutine frame. Captures would live in the lambda object instead, and a
        // coroutine that resumed after that object was gone would read dead memory.
        auto reader = [](std::shared_ptr<SyncStream::Lines> lines, std::shared_ptr<QStringList> seen,
                         std::shared_ptr<bool> ended) -> QCoro::Task<> {
            while (auto line = co_await lines->next()) seen->append(*line);
            *ended = true;
        };
        auto task = reader(lines, seen, ended);
        QTRY_COMPARE(*seen, QStringList{u"one"_s});
        m_server->writeStreams("o\n\nlast");
        QTRY_COMPARE(*seen, (QStringList{u"one"_s, u"two"_s, u""_s}));
        QVERIFY(!*ended);
        m_server->closeStreams();
        QTRY_VERIFY(*ended);
        QCOMPARE(*seen, (QStringList{u"one"_s, u"two"_s, u""_s, u"last"_s}));
        reply->deleteLater();
    }

    // A peer that floods the body with lines that carry nothing: the reader keeps
    // what it holds within its cap throughout, however far ahead the peer is.
    void floodStaysWithinTheCap_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("count");
        // Each line is 2 + 198 + 1 = 201 bytes, about 8 MB in all. The two rows of empty lines
        // carry 4 MB each but yield millions of lines, which tests the cost per line more than the
        // cost per byte.
        QTest::newRow("comment lines") << QByteArray(": " + QByteArray(198, 'x') + "\n") << 40'000;
        QTest::newRow("empty lines") << QByteArray("\n") << 4'000'000;
        QTest::newRow("empty CR LF lines") << QByteArray("\r\n") << 2'000'000;
    }

    void floodStaysWithinTheCap() {
        QFETCH(QByteArray, line);
        QFETCH(int, count);
        m_server->setReplies({streaming(line.repeated(count))});
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(m_server->baseUrl() + u"/s"_s)));
        auto lines = std::make_shared<SyncStream::Lines>(SyncStream::lines(reply));
        auto seen = std::make_shared<int>(0);
        auto outcome = std::make_shared<QString>();
        auto task = drain(lines, seen, outcome);
        // The wait also ends on a failure, so that an error shows at once and not after the full
        // minute. The body is still open at this point, so an empty outcome is the only right one
        // once every line has been counted.
        QTRY_VERIFY_WITH_TIMEOUT(*seen == count || !outcome->isEmpty(), 60'000);
        QCOMPARE(*outcome, QString());
        m_server->closeStreams();
        QTRY_COMPARE(*outcome, u"ended"_s);
        QCOMPARE(*seen, count);
        QVERIFY2(lines->peakHeldBytes() <= SyncStream::maxHeldBytes,
                 qPrintable(QString::number(lines->peakHeldBytes())));
        // A peak of zero would satisfy the cap check as well, so this shows that the reader did
        // measure what it held.
        QVERIFY(lines->peakHeldBytes() > 0);
        reply->deleteLater();
    }

    // A reader that falls behind by more than its cap breaks the connection off.
    void readerFallingBehindBreaksOff() {
        m_server->setReplies({streaming(QByteArray(": " + QByteArray(98, 'x') + "\n").repeated(10'000))});
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(m_server->baseUrl() + u"/s"_s)));
        constexpr qsizetype cap = 16 * 1024;
        auto lines = std::make_shared<SyncStream::Lines>(SyncStream::lines(reply, {}, cap));
        // Nothing calls next() yet, so the reply's own buffer fills up. Waiting until it holds
        // more than the 16,384 byte cap makes the failure certain, where a reader started earlier
        // might keep pace. The body is 10,000 lines of 101 bytes, far more than the cap.
        QTRY_VERIFY(reply->bytesAvailable() > cap);
        auto outcome = std::make_shared<QString>();
        auto task = drain(lines, std::make_shared<int>(0), outcome);
        QTRY_COMPARE(*outcome, u"The server sent more than the stream can hold."_s);
        // The error text alone would not show that the transfer stopped; the server must also see
        // its connection close.
        QTRY_COMPARE(m_server->openStreams(), 0);
        reply->deleteLater();
    }

    // A reader dropped while its next() waits (Stop pressed mid-reply): the
    // wait ends with Cancelled and reads nothing of the reader's old memory,
    // which is overwritten here as a freed block would be.
    void readerGoneWhileNextWaits() {
        m_server->setReplies({streaming("first\n")});
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(m_server->baseUrl() + u"/s"_s)));
        const async::CancelToken cancel;
        // The reader is built inside this buffer so that its destructor can be run by hand and its
        // bytes overwritten while the test still owns the memory. The alignment is needed because
        // a plain byte array does not promise the one the object requires.
        alignas(SyncStream::Lines) unsigned char storage[sizeof(SyncStream::Lines)];
        auto* lines = new (storage) SyncStream::Lines(SyncStream::lines(reply, cancel));
        // Takes the only complete line, so that the next call to next() finds nothing ready and
        // has to wait.
        QCOMPARE(asynctest::run(lines->next()).value_or(QString()), u"first"_s);
        auto outcome = std::make_shared<QString>();
        auto waiting = [](QCoro::Task<std::optional<QString>> next, std::shared_ptr<QString> outcome) -> QCoro::Task<> {
            try {
                const std::optional<QString> line = co_await std::move(next);
                *outcome = line ? u"line:"_s + *line : u"ended"_s;
            } catch (const async::Cancelled&) {
                *outcome = u"cancelled"_s;
            } catch (const std::exception& e) {
                *outcome = u"error:"_s + QString::fromUtf8(e.what());
            }
        }(lines->next(), outcome);
        // Gives the wait a chance to finish wrongly. An outcome that is still empty shows that
        // next() is really suspended before the reader is taken away.
        QCoreApplication::processEvents();
        QCOMPARE(*outcome, QString());
        // The token is cancelled, the reader destroyed and its bytes overwritten with no turn of
        // the event loop in between. Whatever part of the wait resumes later would find 0xA5 bytes
        // if it went back to the reader.
        cancel.cancel();
        lines->~Lines();
        std::memset(storage, 0xA5, sizeof storage);
        QTRY_COMPARE(*outcome, u"cancelled"_s);
        reply->deleteLater();
    }

    // ---- events -----------------------------------------------------------------------

    void dispatchesEvents_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("calls");
        const QStringList hello42{u"hello 42 first"_s};
        QTest::newRow("hello, LF") << QByteArray("event: hello\ndata: {\"cursor\":\"42\"}\n\n") << hello42;
        QTest::newRow("hello, CR LF") << QByteArray("event: hello\r\ndata: {\"cursor\":\"42\"}\r\n\r\n") << hello42;
        QTest::newRow("hello, CR") << QByteArray("event: hello\rdata: {\"cursor\":\"42\"}\r\r") << hello42;
        QTest::newRow("no space after the colons, tabs trimmed")
            << QByteArray("event:\thello \ndata:{\"cursor\":\"42\"}\t\n\n") << hello42;
        QTest::newRow("a number cursor") << QByteArray("event: hello\ndata: {\"cursor\":17}\n\n")
                                         << QStringList{u"hello 17 first"_s};
        QTest::newRow("a true cursor") << QByteArray("event: hello\ndata: {\"cursor\":true}\n\n")
                                       << QStringList{u"hello 1 first"_s};
        QTest::newRow("hello without data") << QByteArray("event: hello\n\n") << QStringList{u"hello - first"_s};
        QTest::newRow("hello whose data is no object")
            << QByteArray("event: hello\ndata: [1]\n\n") << QStringList{u"hello - first"_s};
        // An empty object still counts as a hello, only without a cursor, so it uses up the
        // "first" flag and the next event is reported as "again".
        QTest::newRow("a second hello is not the first")
            << QByteArray("event: hello\ndata: {}\n\nevent: hello\ndata: {\"cursor\":\"8\"}\n\n")
            << QStringList{u"hello - first"_s, u"hello 8 again"_s};
        // Neither data line is valid JSON alone. They must be joined before parsing, and this
        // happens at the empty line, not line by line.
        QTest::newRow("changes split over data lines")
            << QByteArray("event: changes\ndata: {\"cursor\":9,\ndata: \"collections\":[\"tasks\"]}\n\n")
            << QStringList{u"changes 9 [tasks] -"_s};
        QTest::newRow("origin wins over deviceId")
            << QByteArray(
                   "event: changes\ndata: {\"cursor\":\"3\",\"collections\":[\"a\",\"b\"],"
                   "\"origin\":\"mac-1\",\"deviceId\":\"mac-2\"}\n\n")
            << QStringList{u"changes 3 [a,b] mac-1"_s};
        QTest::newRow("a number origin gives way to deviceId")
            << QByteArray("event: changes\ndata: {\"cursor\":\"3\",\"origin\":5,\"deviceId\":\"mac-2\"}\n\n")
            << QStringList{u"changes 3 [] mac-2"_s};
        // One element of the wrong type empties the whole list: ["a",1] gives [] and not [a]. The
        // event itself is still reported with its cursor.
        QTest::newRow("collections with a number read as none")
            << QByteArray("event: changes\ndata: {\"cursor\":\"3\",\"collections\":[\"a\",1]}\n\n")
            << QStringList{u"changes 3 [] -"_s};
        // A cursor is required here, whereas a hello without one is still reported with "-".
        QTest::newRow("changes without a cursor")
            << QByteArray("event: changes\ndata: {\"collections\":[]}\n\n") << QStringList{};
        QTest::newRow("changes that are not JSON") << QByteArray("event: changes\ndata: cursor=4\n\n") << QStringList{};
        QTest::newRow("comments, ids and retry hints change nothing")
            << QByteArray(": ping\n\nid: 5\nretry: 10\nevent: hello\n: between\ndata: {\"cursor\":\"42\"}\n\n")
            << hello42;
        QTest::newRow("two empty lines dispatch an empty event")
            << QByteArray("event: hello\n\n\n\n") << QStringList{u"hello - first"_s};
        // Names are compared by exact case, both for the event ("Hello") and for the field
        // ("Event:"). Data without an event name calls nothing, even when it holds a usable
        // cursor.
        QTest::newRow("unknown events and nameless data are ignored")
            << QByteArray(
                   "event: assistant\ndata: {\"cursor\":\"1\"}\n\ndata: {\"cursor\":\"1\"}\n\n"
                   "event: Hello\ndata: {}\n\nEvent: hello\n\n")
            << QStringList{};
        QTest::newRow("a later event line replaces the name")
            << QByteArray("event: changes\nevent: hello\ndata: {\"cursor\":\"42\"}\n\n") << hello42;
        // Only an empty line dispatches. The end of the body does not stand in for one, although
        // the last data line is complete JSON.
        QTest::newRow("an unfinished event at the end is dropped")
            << QByteArray("event: hello\ndata: {}\n\nevent: changes\ndata: {\"cursor\":\"1\"}")
            << QStringList{u"hello - first"_s};
    }

    void dispatchesEvents() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, calls);
        // One answer; the reconnection that follows is left waiting.
        m_server->setReplies({complete(body), never()});
        m_stream->start();
        // Both ways out mean that the whole body has been handled. After a useful event the stream
        // reconnects at once, and never() then holds the second request; after a body without one
        // it logs a failure and waits on a clock that nobody advances. Only then is it certain
        // that no further call is due.
        QTRY_VERIFY(requestCount() == 2 || !m_log.isEmpty());
        QCOMPARE(m_calls, calls);
    }

    void firstHelloAcrossStopStartAndRestart() {
        // The server goes on giving its last reply when requests outnumber the list, so this
        // single entry also answers the restart and the second start below.
        m_server->setReplies({streaming(kHello)});
        m_stream->start();
        QTRY_COMPARE(m_calls, QStringList{u"hello 7 first"_s});
        QCOMPARE(m_stream->state(), State::connected);

        m_server->writeStreams(kHello);
        QTRY_COMPARE(m_calls.size(), 2);
        QCOMPARE(m_calls.last(), u"hello 7 again"_s);

        // A restart keeps what it knew: a hello had arrived.
        m_stream->restart();
        QTRY_COMPARE(m_calls.size(), 3);
        QCOMPARE(m_calls.last(), u"hello 7 again"_s);

        // A stop and a start begin from rest.
        m_stream->stop();
        m_stream->start();
        QTRY_COMPARE(m_calls.size(), 4);
        QCOMPARE(m_calls.last(), u"hello 7 first"_s);

        // A restart before any hello: the next one is still the first.
        m_stream->stop();
        // Changed while the stream is stopped, so that the next start cannot receive a hello
        // before the restart under test.
        m_server->setReplies({never()});
        m_stream->start();
        QTRY_COMPARE(m_stream->state(), State::connecting);
        m_server->setReplies({streaming(kHello)});
        m_stream->restart();
        QTRY_COMPARE(m_calls.size(), 5);
        QCOMPARE(m_calls.last(), u"hello 7 first"_s);
        // Stopping and restarting on purpose are not failures and must leave no log line.
        QVERIFY(m_log.isEmpty());
    }

    void requestCarriesTokenAndDevice() {
        // The slashes at the end of the base are dropped before the path is added, which gives
        // "/base/v1/sync/stream". The stream made by init() was never started, so replacing it
        // leaves no request behind.
        makeStream(m_server->baseUrl() + u"/base//"_s);
        m_server->setReplies({streaming(kHello)});
        QCOMPARE(m_stream->state(), State::idle);
        m_stream->start();
        // The first attempt begins on the next turn of the event loop.
        QCOMPARE(m_stream->state(), State::idle);
        QTRY_COMPARE(m_stream->state(), State::connected);
        QCOMPARE(requestCount(), 1);
        const auto& request = m_server->requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, QByteArray("/base/v1/sync/stream"));
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(request.headers.value("accept"), QByteArray("text/event-stream"));
        QCOMPARE(request.headers.value("x-device-id"), Persistence::cachedDeviceId().toUtf8());
        QVERIFY(request.body.isEmpty());
        // Starting again while started does nothing.
        m_stream->start();
        settle();
        QCOMPARE(requestCount(), 1);
    }

    // ---- failures and back-off -------------------------------------------------------------

    void failureIsLoggedAndRetried_data() {
        // An empty `base` means the local server from init(). An empty `reason` marks the row
        // whose body is cut short, where the test checks only the start and end of the log line.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QList<Reply>>("replies");
        QTest::addColumn<bool>("tokenFails");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("requests");
        QTest::newRow("401 is not renewed")
            << QString() << QList<Reply>{status(401)} << false << u"Sync server error 401: "_s << 1;
        QTest::newRow("server error") << QString() << QList<Reply>{status(503)} << false << u"Sync server error 503: "_s
                                      << 1;
        // The attempt fails before anything is sent, so the prepared 200 is never used and the
        // request count stays 0.
        QTest::newRow("no token") << QString() << QList<Reply>{status(200)} << true
                                  << AuthError::of(AuthError::Kind::notSignedIn).message() << 0;
        QTest::newRow("plain HTTP to another machine")
            << u"http://sync.example.com"_s << QList<Reply>{} << false
            << u"Plenwick won't send your sign-in tokens to sync.example.com over plain HTTP. "
               u"Use an https:// address for the Plenwick server."_s
            << 0;
        // The body has 13 of the promised 500 bytes, so closing it is a transfer error and not a
        // clean end.
        Reply cutShort = streaming("event: hello\n", {qMakePair(QByteArray("Content-Length"), QByteArray("500"))});
        QTest::newRow("body cut short") << QString() << QList<Reply>{cutShort} << false << QString() << 1;
        QTest::newRow("closed without an event") << QString() << QList<Reply>{complete(": ping\n\n")} << false
                                                 << u"the server closed the stream without an event"_s << 1;
        // A peer that never ends a line or an event cannot fill the memory.
        QTest::newRow("a line over 1 MB")
            << QString() << QList<Reply>{streaming(kHello + "data: " + QByteArray(1024 * 1024, 'x'))} << false
            << u"The server sent a line longer than 1 MB."_s << 1;
        // Five lines of 60 KB make 300 KB, while four would make 240 KB and still fit. Each line
        // is far below the 1 MB line limit, so only the event limit can be what fails.
        QByteArray bigEvent = kHello + "event: changes\n";
        for (int i = 0; i < 5; ++i) bigEvent += "data: " + QByteArray(60 * 1024, 'x') + "\n";
        QTest::newRow("an event over 256 KB") << QString() << QList<Reply>{streaming(bigEvent)} << false
                                              << u"The server sent an event larger than 256 KB."_s << 1;
    }

    void failureIsLoggedAndRetried() {
        QFETCH(QString, base);
        QFETCH(QList<Reply>, replies);
        QFETCH(bool, tokenFails);
        QFETCH(QString, reason);
        QFETCH(int, requests);
        if (!base.isEmpty()) makeStream(base);
        if (tokenFails) m_tokens->failure = AuthError::of(AuthError::Kind::notSignedIn);
        m_server->setReplies(replies);
        const bool cutShort = reason.isEmpty();
        m_stream->start();
        if (cutShort) {
            // closeStreams() needs an open stream to act on, so the test first waits until the
            // client has its answer.
            QTRY_COMPARE(m_stream->state(), State::connected);
            m_server->closeStreams();
        }
        QTRY_COMPARE(m_log.size(), 1);
        QCOMPARE(m_stream->state(), State::waiting);
        if (cutShort) {
            QVERIFY2(m_log.first().startsWith(u"Sync stream: "_s), qPrintable(m_log.first()));
            QVERIFY2(m_log.first().endsWith(u"; retrying in 1s"_s), qPrintable(m_log.first()));
        } else {
            QCOMPARE(m_log.first(), u"Sync stream: "_s + reason + u"; retrying in 1s"_s);
        }
        QCOMPARE(requestCount(), requests);

        // The wait is one second on the stream's clock, then the next attempt asks for a token again.
        const int tokenCalls = m_tokens->calls;
        m_clock->advance(999ms);
        QCOMPARE(m_stream->state(), State::waiting);
        QCOMPARE(m_tokens->calls, tokenCalls);
        m_clock->advance(1ms);
        // Checked straight after advance() with no turn of the event loop: the wait's end itself
        // starts the next attempt, and 999 ms were not enough.
        QCOMPARE(m_tokens->calls, tokenCalls + 1);
        if (cutShort) {
            QTRY_COMPARE(m_stream->state(), State::connected);
            m_server->closeStreams();
        }
        QTRY_COMPARE(m_log.size(), 2);
        // The same failure again (the wait has grown unless a 200 came first).
        const auto reasonOf = [](const QString& line) { return line.section(u"; retrying in "_s, 0, 0); };
        QCOMPARE(reasonOf(m_log.last()), reasonOf(m_log.first()));
    }

    void backOffDoublesUpToAMinute() {
        m_server->setReplies({status(401)});
        m_stream->start();
        // Doubling 32 would give 64, so the wait is held at 60 from there on.
        const QList<int> waits{1, 2, 4, 8, 16, 32, 60, 60, 60};
        for (int i = 0; i < waits.size(); ++i) {
            const int seconds = waits[i];
            QTRY_COMPARE(m_log.size(), i + 1);
            QCOMPARE(m_log.last(), u"Sync stream: Sync server error 401: ; retrying in %1s"_s.arg(seconds));
            QCOMPARE(m_stream->state(), State::waiting);
            QCOMPARE(requestCount(), i + 1);
            // Only the back-off wait may be pending. A timer left over from the finished request
            // would add one more on each round.
            QCOMPARE(m_clock->pendingTimers(), 1);
            m_clock->advance(std::chrono::milliseconds(seconds * 1000 - 1));
            QCOMPARE(m_stream->state(), State::waiting);
            m_clock->advance(1ms);
            QCOMPARE(m_stream->state(), State::connecting);
        }
        QTRY_COMPARE(requestCount(), waits.size() + 1);
        QCOMPARE(m_tokens->calls, waits.size() + 1);
    }

    void answerAndCleanEndResetTheBackOff() {
        // The waits run 1s, 2s, then a 200, then 1s again; without the reset the third failure
        // would wait 4s.
        m_server->setReplies({status(500), status(500), streaming(kHello), status(500)});
        m_stream->start();
        QTRY_COMPARE(m_log.size(), 1);
        m_clock->advance(1s);
        QTRY_COMPARE(m_log.size(), 2);
        QVERIFY(m_log.last().endsWith(u"retrying in 2s"_s));
        m_clock->advance(2s);
        QTRY_COMPARE(m_stream->state(), State::connected);
        // The hello must have arrived before the server closes, since a stream that ends without
        // an event counts as a failure and would wait.
        QTRY_COMPARE(m_calls.size(), 1);

        // The server ends the stream: connect again at once, with no wait.
        m_server->closeStreams();
        QTRY_COMPARE(requestCount(), 4);
        QTRY_COMPARE(m_log.size(), 3);
        QCOMPARE(m_log.last(), u"Sync stream: Sync server error 500: ; retrying in 1s"_s);
    }

    void emptyConnectionsNeverSpin() {
        // A server that accepts and closes at once: one attempt per wait, never more.
        m_server->setReplies({complete({})});
        m_stream->start();
        for (int i = 1; i <= 3; ++i) {
            QTRY_COMPARE(m_log.size(), i);
            settle();
            // The clock stands still during settle(), so a request beyond the i-th would mean that
            // the stream reconnected without waiting. The wait stays at 1s because each attempt
            // did get a 200.
            QCOMPARE(requestCount(), i);
            QCOMPARE(m_stream->state(), State::waiting);
            QCOMPARE(m_log.last(), u"Sync stream: the server closed the stream without an event; retrying in 1s"_s);
            m_clock->advance(1s);
        }
    }

    void idleConnectionTimesOut() {
        m_server->setReplies({streaming(kHello)});
        m_stream->start();
        QTRY_COMPARE(m_calls.size(), 1);
        m_clock->advance(40s);
        // Data restarts the wait.
        m_server->writeStreams(kHello);
        // The second hello must be received before the clock moves, or the 59s would be added to
        // the first 40s and pass the 60s limit. Counted from this hello, 59s is still within it
        // and one more second ends it.
        QTRY_COMPARE(m_calls.size(), 2);
        m_clock->advance(59s);
        settle();
        QCOMPARE(m_stream->state(), State::connected);
        QVERIFY(m_log.isEmpty());
        m_clock->advance(1s);
        QTRY_COMPARE(m_log.size(), 1);
        QCOMPARE(m_log.first(), u"Sync stream: The request timed out.; retrying in 1s"_s);
        QCOMPARE(m_stream->state(), State::waiting);
    }

    void unansweredRequestTimesOut() {
        m_server->setReplies({never()});
        m_stream->start();
        // The idle limit covers the time before any answer too, so the test waits until the
        // request is out and then lets the full 60s pass.
        QTRY_COMPARE(requestCount(), 1);
        QCOMPARE(m_stream->state(), State::connecting);
        m_clock->advance(60s);
        QTRY_COMPARE(m_log.size(), 1);
        QCOMPARE(m_log.first(), u"Sync stream: The request timed out.; retrying in 1s"_s);
    }

    void stopClosesTheConnection() {
        m_server->setReplies({streaming(kHello)});
        m_stream->start();
        QTRY_COMPARE(m_stream->state(), State::connected);
        QCOMPARE(m_server->openStreams(), 1);
        m_stream->stop();
        QCOMPARE(m_stream->state(), State::idle);
        // The state is idle as soon as stop() returns, but the connection closes only as the event
        // loop runs, hence the wait here.
        QTRY_COMPARE(m_server->openStreams(), 0);
        settle();
        QCOMPARE(requestCount(), 1);
        QCOMPARE(m_stream->state(), State::idle);
        QVERIFY(m_log.isEmpty());
        QCOMPARE(m_clock->pendingTimers(), 0);
    }

    void stopWhileWaitingEndsTheWait() {
        m_server->setReplies({status(401)});
        m_stream->start();
        QTRY_COMPARE(m_log.size(), 1);
        m_stream->stop();
        QCOMPARE(m_stream->state(), State::idle);
        QCOMPARE(m_clock->pendingTimers(), 0);
        // Ten seconds is well past the one-second wait, so a retry that had survived stop() would
        // show up as a second request.
        m_clock->advance(10s);
        settle();
        QCOMPARE(requestCount(), 1);
        QCOMPARE(m_stream->state(), State::idle);
    }

    void callbackMayStopTheStream() {
        // Both events come in one body, so the second may already be read when the first callback
        // stops the stream. It must still not be delivered.
        m_server->setReplies({streaming(kHello + kHello)});
        m_stream->onHello = [this](const std::optional<QString>&, bool) {
            m_calls << u"hello"_s;
            m_stream->stop();
        };
        m_stream->start();
        QTRY_COMPARE(m_calls.size(), 1);
        settle();
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_stream->state(), State::idle);
        QTRY_COMPARE(m_server->openStreams(), 0);
    }

    void destroyedWhileConnectedOrWaiting() {
        m_server->setReplies({streaming(kHello)});
        m_stream->start();
        QTRY_COMPARE(m_stream->state(), State::connected);
        m_stream.reset();
        QTRY_COMPARE(m_server->openStreams(), 0);

        makeStream(m_server->baseUrl());
        m_server->setReplies({status(500)});
        m_stream->start();
        QTRY_COMPARE(m_log.size(), 1);
        m_stream.reset();
        // Longer than the one-second wait of the stream just destroyed. The count of 2 below is
        // one request from each stream, so a retry would make it 3.
        m_clock->advance(5s);
        settle();
        QCOMPARE(requestCount(), 2);

        // The clock may go right after the stream, while the connection still unwinds.
        m_server->setReplies({streaming(kHello)});
        {
            // Declared before the stream and so destroyed right after it, with no turn of the
            // event loop in between. The unwinding that follows the block must not use the clock
            // any more.
            async::ManualClock clock;
            SyncStream stream(
                QUrl(m_server->baseUrl()), [tokens = m_tokens] { return issueToken(tokens); }, clock);
            stream.start();
            QTRY_COMPARE(stream.state(), State::connected);
        }
        QTRY_COMPARE(m_server->openStreams(), 0);
        settle();
    }
};

// Runs the tests under QCoreApplication, which gives the event loop that networking and timers
// need without requiring a display.
QTEST_GUILESS_MAIN(TestSyncStreamClient)
}  // namespace tst_SyncStreamClient
#include "tst_SyncStreamClient.moc"
