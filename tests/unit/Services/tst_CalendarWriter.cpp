/*
 * Checks the parts of the calendar writers that need no network: the texts of APIError, the step
 * from busy intervals to one availability per guest, and the words for the guest notice. Each test
 * calls a function directly with made-up values, and the tests share no state. The distinction
 * that matters most is between an empty list, which means free, and no list, which means unknown.
 */
#include "Services/Providers/CalendarWriter.h"

#include <QTest>
#include <QTimeZone>

namespace tst_CalendarWriter {
using namespace Qt::StringLiterals;
using calendarwriter::Availability;
using calendarwriter::BusyInterval;

class TestCalendarWriter : public QObject {
    Q_OBJECT

private slots:
    void errorTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        // Only the body is cut, to 300 of its 1000 characters; the prefix "HTTP 503: " comes on
        // top.
        QTest::newRow("long body cut at 300") << 503 << QString(1000, u'x') << u"HTTP 503: "_s + QString(300, u'x');
        QTest::newRow("no answer at all") << 0 << QString() << u"HTTP 0: "_s;
        QTest::newRow("short body") << 404 << u"gone"_s << u"HTTP 404: gone"_s;
    }
    void errorTexts() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        const APIError error = APIError::http(status, body);
        QCOMPARE(error.kind(), APIError::Kind::http);
        QCOMPARE(error.status(), status);
        QCOMPARE(error.message(), text);
        // what() must carry the same text as UTF-8 for code that knows only std::exception.
        QCOMPARE(QString::fromUtf8(error.what()), text);
    }

    void decodingText() {
        const APIError error = APIError::decoding(u"created event missing times"_s);
        QCOMPARE(error.message(), u"Decoding failed: created event missing times"_s);
        // No HTTP status belongs to a decoding failure, so it stays 0.
        QCOMPARE(error.status(), 0);
    }

    void availability() {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
        calendarwriter::BusyMap busy;
        busy.insert(u"free@x.test"_s, QList<BusyInterval>{});
        busy.insert(u"busy@x.test"_s, QList<BusyInterval>{{t, t.addSecs(1800)}});
        busy.insert(u"nothing@x.test"_s, std::nullopt);
        const auto map = calendarwriter::availabilityFrom(
            {u"Free@X.test"_s, u"busy@x.test"_s, u"nothing@x.test"_s, u"absent@x.test"_s}, busy);
        QCOMPARE(map.size(), 4);
        QCOMPARE(map.value(u"free@x.test"_s), Availability::free);
        QCOMPARE(map.value(u"busy@x.test"_s), Availability::busy);
        QCOMPARE(map.value(u"nothing@x.test"_s), Availability::unknown);
        QCOMPARE(map.value(u"absent@x.test"_s), Availability::unknown);
        // The result follows the addresses asked for, not the entries in the map.
        QVERIFY(calendarwriter::availabilityFrom({}, busy).isEmpty());
    }

    void sendUpdates() {
        QCOMPARE(calendarwriter::sendUpdatesValue(calendarwriter::GuestNotice::all), u"all"_s);
        QCOMPARE(calendarwriter::sendUpdatesValue(calendarwriter::GuestNotice::externalOnly), u"externalOnly"_s);
        QCOMPARE(calendarwriter::sendUpdatesValue(calendarwriter::GuestNotice::none), u"none"_s);
    }
};

QTEST_MAIN(TestCalendarWriter)
}  // namespace tst_CalendarWriter
#include "tst_CalendarWriter.moc"
