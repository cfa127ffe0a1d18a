#include "Support/Fmt.h"

#include "TimeZoneScope.h"

#include <QTest>

namespace {

QDateTime at(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t;
}

const Fmt::DateFormatter& formatter(const QString& name) {
    if (name == u"time") return Fmt::time();
    if (name == u"shortTime") return Fmt::shortTime();
    if (name == u"monthYearFull") return Fmt::monthYearFull();
    if (name == u"weekday") return Fmt::weekday();
    if (name == u"dayNumber") return Fmt::dayNumber();
    if (name == u"fullDay") return Fmt::fullDay();
    if (name == u"messageStamp") return Fmt::messageStamp();
    return Fmt::hourOnly();
}

}  // namespace

class TestFmt : public QObject {
    Q_OBJECT

    const QLocale m_english{QLocale::English, QLocale::UnitedStates};
    const QLocale m_german{QLocale::German, QLocale::Germany};

private slots:
    void initTestCase() { QLocale::setDefault(m_english); }

    void sharedFormatters_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("expected");
        const QDateTime morning = at("2026-03-03T09:05:00+01:00");
        const QDateTime afternoon = at("2026-03-03T13:05:00+01:00");
        const QDateTime afterMidnight = at("2026-03-03T00:30:00+01:00");
        QTest::newRow("time") << m_english << "time" << morning << "9:05 AM";
        QTest::newRow("time pm") << m_english << "time" << afternoon << "1:05 PM";
        QTest::newRow("time after midnight") << m_english << "time" << afterMidnight << "12:30 AM";
        QTest::newRow("shortTime 12-hour") << m_english << "shortTime" << afternoon << "1:05";
        QTest::newRow("monthYearFull") << m_english << "monthYearFull" << morning << "March 2026";
        QTest::newRow("weekday") << m_english << "weekday" << morning << "Tue";
        QTest::newRow("dayNumber") << m_english << "dayNumber" << morning << "3";
        QTest::newRow("fullDay") << m_english << "fullDay" << morning << "Tuesday, March 3";
        QTest::newRow("messageStamp") << m_english << "messageStamp" << morning << "Mar 3 at 9:05 AM";
        QTest::newRow("hourOnly") << m_english << "hourOnly" << afternoon << "1";
        // Names follow the locale, the clock stays 12-hour.
        QTest::newRow("german fullDay") << m_german << "fullDay" << morning << "Dienstag, März 3";
        QTest::newRow("german time") << m_german << "time" << afternoon << "1:05 PM";
        QTest::newRow("german monthYearFull") << m_german << "monthYearFull" << morning << "März 2026";
    }
    void sharedFormatters() {
        QFETCH(QLocale, locale);
        QFETCH(QString, name);
        QFETCH(QDateTime, t);
        QFETCH(QString, expected);
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope scope(locale);
        QCOMPARE(formatter(name).string(t), expected);
    }

    void textsUseTheCurrentTimeZone() {
        const QDateTime t = at("2024-03-10T14:30:00Z");
        {
            TimeZoneScope tz("Europe/Berlin");
            QCOMPARE(Fmt::time().string(t), QStringLiteral("3:30 PM"));
            QCOMPARE(Fmt::hourish(t), QStringLiteral("3:30 pm"));
        }
        {
            // Eastern daylight time began at 2:00 that morning.
            TimeZoneScope tz("America/New_York");
            QCOMPARE(Fmt::time().string(t), QStringLiteral("10:30 AM"));
            QCOMPARE(Fmt::fullDay().string(at("2024-03-10T03:30:00Z")), QStringLiteral("Saturday, March 9"));
        }
    }

    void quotedText() {
        TimeZoneScope tz("UTC");
        const QDateTime t = at("2026-03-03T09:05:00Z");
        QCOMPARE(Fmt::DateFormatter(u"h 'o''clock', ''yy").string(t), QStringLiteral("9 o'clock, '26"));
        QCOMPARE(Fmt::DateFormatter(u"HH:mm:ss dd/MM").string(t), QStringLiteral("09:05:00 03/03"));
    }

    void range() {
        TimeZoneScope tz("Europe/Berlin");
        QCOMPARE(Fmt::range(at("2026-03-03T09:00:00+01:00"), at("2026-03-03T10:30:00+01:00")),
                 QStringLiteral("9:00 am \u2013 10:30 am"));
        QCOMPARE(Fmt::range(at("2026-03-03T11:30:00+01:00"), at("2026-03-03T12:15:00+01:00")),
                 QStringLiteral("11:30 am \u2013 12:15 pm"));
    }

    void hourish_data() {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("expected");
        QTest::newRow("noon") << at("2026-03-03T12:00:00+01:00") << "12 pm";
        QTest::newRow("past noon") << at("2026-03-03T12:01:00+01:00") << "12:01 pm";
        QTest::newRow("morning hour") << at("2026-03-03T09:00:00+01:00") << "9 am";
        QTest::newRow("half past") << at("2026-03-03T09:30:00+01:00") << "9:30 am";
    }
    void hourish() {
        QFETCH(QDateTime, t);
        TimeZoneScope tz("Europe/Berlin");
        QTEST(Fmt::hourish(t), "expected");
    }

    void relative_data() {
        QTest::addColumn<qint64>("seconds");  // date minus now
        QTest::addColumn<QString>("expected");
        QTest::newRow("same instant") << qint64(0) << "now";
        QTest::newRow("30 s ago") << qint64(-30) << "now";
        QTest::newRow("30 s ahead") << qint64(30) << "in 1m";
        QTest::newRow("5 min ahead") << qint64(300) << "in 5m";
        QTest::newRow("59 min 10 s ahead") << qint64(59 * 60 + 10) << "in 1h";
        QTest::newRow("90 min ahead") << qint64(90 * 60) << "in 1h 30m";
        QTest::newRow("2 h ahead") << qint64(7200) << "in 2h";
        QTest::newRow("5 min ago") << qint64(-300) << "5m ago";
        QTest::newRow("59 min 59 s ago") << qint64(-(59 * 60 + 59)) << "59m ago";
        QTest::newRow("119 min ago") << qint64(-119 * 60) << "1h ago";
        QTest::newRow("26 h ago") << qint64(-26 * 3600) << "26h ago";
    }
    void relative() {
        QFETCH(qint64, seconds);
        const QDateTime now = at("2026-03-03T09:00:00Z");
        QTEST(Fmt::relative(now.addSecs(seconds), now), "expected");
    }

    void duration_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << "0 min";
        QTest::newRow("59") << 59 << "59 min";
        QTest::newRow("60") << 60 << "1 hr";
        QTest::newRow("61") << 61 << "1 hr 1 min";
        QTest::newRow("90") << 90 << "1 hr 30 min";
        QTest::newRow("120") << 120 << "2 hr";
        QTest::newRow("1500") << 1500 << "25 hr";
    }
    void duration() {
        QFETCH(int, minutes);
        QTEST(Fmt::duration(minutes), "expected");
    }
};

QTEST_GUILESS_MAIN(TestFmt)
#include "tst_Fmt.moc"
