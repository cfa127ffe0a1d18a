// A markdown image of a task's notes against a small local server: it shows
// the image, or fails into the fallback with one line in the debug log, and an
// image already in memory shows without a request.

#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Store/Avatars/ImageLoader.h"
#include "Support/DebugLog.h"
#include "Views/Calendar/CalendarView/Markdown/MarkdownImageState.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace tst_MarkdownImageState {
using namespace Qt::StringLiterals;

namespace {

QByteArray png() {
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class TestMarkdownImageState : public QObject {
    Q_OBJECT

    HttpResponder m_responder;

    QUrl url(const QString& path) const { return QUrl(m_responder.baseUrl() + path); }

    bool logged(const QString& text) const {
        const QStringList lines = DebugLog::shared().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
    }

private slots:
    void initTestCase() {
        // The debug log's file goes to the test folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_responder.start());
        // The test server stands in for a host on the web.
        ImageLoader::treatAsPublicForTesting(QUrl(m_responder.baseUrl()));
        m_responder.setHandler([](const HttpResponder::Request& r) {
            if (r.target.startsWith("/img"))
                return HttpResponder::Reply{200, png(), {{"Content-Type", "image/png"}}, false, false};
            if (r.target == "/page") return HttpResponder::Reply{200, "<html>sign in</html>", {}, false, false};
            return HttpResponder::Reply{404, "gone", {}, false, false};
        });
    }
    void init() { m_responder.clearRequests(); }

    void loads() {
        MarkdownImageState state;
        state.setUrl(url(u"/img/one.png"_s));
        state.setLinearConnectionID(u"lin-1"_s);
        state.componentComplete();
        QVERIFY(!state.ready() && !state.failed());
        QTRY_VERIFY(state.ready());
        QCOMPARE(state.imageWidth(), 12);
        QCOMPARE(state.imageHeight(), 7);
        QVERIFY(state.source().toString().startsWith(u"image://plenwickremote/"_s));
        // Not the upload host: no token, whatever the connection.
        QVERIFY(!m_responder.requests().first().headers.contains("authorization"));

        // Another view of the same address asks nobody.
        MarkdownImageState again;
        again.setUrl(url(u"/img/one.png"_s));
        again.componentComplete();
        QVERIFY(again.ready());
        QCOMPARE(m_responder.requests().size(), 1);
    }

    // An image in a note on this machine is never asked for, even when the same
    // address is already in memory from the program's own pictures.
    void imagesOnThisMachineAreNotFetched() {
        QUrl local = url(u"/img/local.png"_s);
        local.setHost(u"localhost"_s);
        MarkdownImageState state;
        state.setUrl(local);
        state.componentComplete();
        QTRY_VERIFY(state.failed());
        QVERIFY(m_responder.requests().isEmpty());
        QTRY_VERIFY(logged(u"Description image failed: -1 localhost"_s));

        QVERIFY(!asynctest::run(ImageLoader::shared().load(local)).isNull());
        QCOMPARE(m_responder.requests().size(), 1);
        MarkdownImageState again;
        again.setUrl(local);
        again.componentComplete();
        QVERIFY(!again.ready());
        QTRY_VERIFY(again.failed());
        QCOMPARE(m_responder.requests().size(), 1);
    }

    void failures_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("line");
        QTest::newRow("404") << url(u"/missing.png"_s).toString() << u"Description image failed: 404 127.0.0.1"_s;
        QTest::newRow("not an image") << url(u"/page"_s).toString() << u"Description image failed: 200 127.0.0.1"_s;
        QTest::newRow("relative address") << u"notes/retry.png"_s << u"Description image failed: -1 "_s;
        QTest::newRow("plain http elsewhere")
            << u"http://example.com/a.png"_s << u"Description image failed: -1 example.com"_s;
    }

    void failures() {
        QFETCH(QString, address);
        QFETCH(QString, line);
        MarkdownImageState state;
        QSignalSpy changes(&state, &MarkdownImageState::stateChanged);
        state.setUrl(QUrl(address));
        state.componentComplete();
        QTRY_VERIFY(state.failed());
        QVERIFY(!state.ready());
        QTRY_VERIFY2(logged(line), qPrintable(DebugLog::shared().lines().join(u'\n')));
        // Failures are not remembered: a new view tries again.
        const qsizetype asked = m_responder.requests().size();
        MarkdownImageState again;
        again.setUrl(QUrl(address));
        again.componentComplete();
        QTRY_VERIFY(again.failed());
        if (asked > 0) QCOMPARE(m_responder.requests().size(), asked * 2);
    }
};

QTEST_MAIN(TestMarkdownImageState)
}  // namespace tst_MarkdownImageState
#include "tst_MarkdownImageState.moc"
