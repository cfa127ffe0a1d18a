#include "Support/Calendar.h"
#include "Support/QuickAddParser.h"

#include "TimeZoneScope.h"

#include <QTest>
#include <QTimeZone>

namespace tst_QuickAddParser {
namespace {

QDateTime at(const QString& iso) {
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t;
}

// A Friday in New York, a week before its clocks go forward.
const QString kFriday = QStringLiteral("2026-03-06T10:00:00-05:00");

}  // namespace

class TestQuickAddParser : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("date");  // invalid: none
        QTest::addColumn<bool>("hasTime");
        auto row = [](const char* name, const QString& text, const QString& now, const QString& title, const char* date,
                      bool hasTime) {
            QTest::newRow(name) << text << now << title << (date ? at(QString::fromLatin1(date)) : QDateTime())
                                << hasTime;
        };
        row("timed", u"Call the bank tomorrow at 9am"_qs, kFriday, u"Call the bank"_qs, "2026-03-07T09:00:00-05:00",
            true);
        row("untimed weekday", u"Water the plants monday"_qs, kFriday, u"Water the plants"_qs,
            "2026-03-09T12:00:00-04:00", false);
        row("dangling for", u"Send invoice for friday"_qs, kFriday, u"Send invoice"_qs, "2026-03-06T12:00:00-05:00",
            false);
        row("two danglers", u"Renew passport due by friday"_qs, kFriday, u"Renew passport"_qs,
            "2026-03-06T12:00:00-05:00", false);
        row("dangler in capitals", u"Dentist AT 4pm"_qs, kFriday, u"Dentist"_qs, "2026-03-06T16:00:00-05:00", true);
        row("at sign", u"Coffee @ 3pm"_qs, kFriday, u"Coffee"_qs, "2026-03-06T15:00:00-05:00", true);
        row("full stop stops the danglers", u"Book flights by Monday."_qs, kFriday, u"Book flights by"_qs,
            "2026-03-09T12:00:00-04:00", false);
        row("punctuated dangler stays", u"Tax forms due: monday"_qs, kFriday, u"Tax forms due"_qs,
            "2026-03-09T12:00:00-04:00", false);
        row("timed in the past", u"Standup today 9am"_qs, kFriday, u"Standup today 9am"_qs, nullptr, false);
        row("a time alone gone today is tomorrow's", u"Standup 9am"_qs, kFriday, u"Standup"_qs,
            "2026-03-07T09:00:00-05:00", true);
        row("only a phrase", u"tomorrow"_qs, kFriday, u"tomorrow"_qs, nullptr, false);
        row("only danglers left", u"at noon"_qs, kFriday, u"at noon"_qs, nullptr, false);
        row("empty", QString(), kFriday, QString(), nullptr, false);
        row("spaces kept", u"   "_qs, kFriday, u"   "_qs, nullptr, false);
        row("30 s ago is accepted", u"Ping 10am"_qs, u"2026-03-06T10:00:30-05:00"_qs, u"Ping"_qs,
            "2026-03-06T10:00:00-05:00", true);
        row("60 s ago is accepted", u"Ping 10am"_qs, u"2026-03-06T10:01:00-05:00"_qs, u"Ping"_qs,
            "2026-03-06T10:00:00-05:00", true);
        row("61 s ago is rejected", u"Ping today 10am"_qs, u"2026-03-06T10:01:01-05:00"_qs, u"Ping today 10am"_qs,
            nullptr, false);
        row("earlier today untimed is accepted", u"Report today"_qs, u"2026-03-06T23:00:00-05:00"_qs, u"Report"_qs,
            "2026-03-06T12:00:00-05:00", false);
        row("yesterday's date is rejected", u"Report 3/5/26"_qs, kFriday, u"Report 3/5/26"_qs, nullptr, false);
        row("colon time is timed", u"Lunch 12:30"_qs, kFriday, u"Lunch"_qs, "2026-03-06T12:30:00-05:00", true);
        row("in hours is untimed", u"Stretch in 2 hours"_qs, kFriday, u"Stretch"_qs, "2026-03-06T12:00:00-05:00",
            false);
        row("second phrase stays", u"Move friday to monday"_qs, kFriday, u"Move to monday"_qs,
            "2026-03-06T12:00:00-05:00", false);
        row("whitespace collapses", u"Pack\n  bags\t tomorrow"_qs, kFriday, u"Pack bags"_qs,
            "2026-03-07T12:00:00-05:00", false);
        row("ends trimmed of punctuation", u"— Pack (bags) now — tomorrow!"_qs, kFriday, u"Pack (bags) now"_qs,
            "2026-03-07T12:00:00-05:00", false);
        row("default keeps line breaks", u"Buy\nmilk"_qs, kFriday, u"Buy\nmilk"_qs, nullptr, false);
        row("quick create line", u"Lunch with Maya Fri 1pm at Corner Cafe"_qs, kFriday,
            u"Lunch with Maya at Corner Cafe"_qs, "2026-03-06T13:00:00-05:00", true);
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QString, now);
        QFETCH(QString, title);
        QFETCH(QDateTime, date);
        QFETCH(bool, hasTime);
        const Calendar calendar(QTimeZone("America/New_York"), Qt::Sunday);
        const auto result = QuickAddParser::parse(text, at(now), calendar, QLocale(QStringLiteral("en_US")));
        QCOMPARE(result.title, title);
        QCOMPARE(result.date.has_value(), date.isValid());
        if (date.isValid()) QCOMPARE(*result.date, date);
        QCOMPARE(result.hasTime, hasTime);
    }

    // Why a phrase found in the line gave no date; a day alone read at a time of day.
    void unusedAndDayMinute_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("minute");  // -1: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("date");  // invalid: none
        QTest::addColumn<QString>("phrase");  // the unused one; empty: none
        QTest::addColumn<bool>("passed");     // else alone
        const QString lateFriday = u"2026-03-06T23:59:00-05:00"_qs;
        auto row = [](const char* name, const QString& text, const QString& now, int minute, const QString& title,
                      const char* date, const QString& phrase, bool passed) {
            QTest::newRow(name) << text << now << minute << title
                                << (date ? at(QString::fromLatin1(date)) : QDateTime()) << phrase << passed;
        };
        row("a time gone today", u"Standup today 9am"_qs, kFriday, -1, u"Standup today 9am"_qs, nullptr,
            u"today 9am"_qs, true);
        row("yesterday's date", u"Report 3/5/26"_qs, kFriday, -1, u"Report 3/5/26"_qs, nullptr, u"3/5/26"_qs, true);
        row("yesterday", u"Call back yesterday 3pm"_qs, kFriday, -1, u"Call back yesterday 3pm"_qs, nullptr,
            u"yesterday 3pm"_qs, true);
        row("only a phrase", u"tomorrow"_qs, kFriday, -1, u"tomorrow"_qs, nullptr, u"tomorrow"_qs, false);
        row("only danglers besides", u"at noon"_qs, kFriday, -1, u"at noon"_qs, nullptr, u"at noon"_qs, false);
        row("no phrase", u"Buy milk"_qs, kFriday, -1, u"Buy milk"_qs, nullptr, QString(), false);
        row("taken", u"Report friday"_qs, kFriday, -1, u"Report"_qs, "2026-03-06T12:00:00-05:00", QString(), false);
        row("today at a minute ahead", u"Poll today"_qs, kFriday, 11 * 60, u"Poll"_qs, "2026-03-06T11:00:00-05:00",
            QString(), false);
        row("today at a minute gone", u"Poll today"_qs, lateFriday, 30, u"Poll today"_qs, nullptr, u"today"_qs, true);
        row("tonight at a small hour", u"Poll tonight"_qs, lateFriday, 30, u"Poll"_qs, "2026-03-07T00:30:00-05:00",
            QString(), false);
        row("weekday at a minute gone", u"Poll friday"_qs, kFriday, 9 * 60, u"Poll"_qs, "2026-03-13T09:00:00-04:00",
            QString(), false);
    }
    void unusedAndDayMinute() {
        QFETCH(QString, text);
        QFETCH(QString, now);
        QFETCH(int, minute);
        QFETCH(QDateTime, date);
        QFETCH(QString, phrase);
        QFETCH(bool, passed);
        const Calendar calendar(QTimeZone("America/New_York"), Qt::Sunday);
        const auto result = QuickAddParser::parse(text, at(now), calendar, QLocale(QStringLiteral("en_US")),
                                                  minute < 0 ? std::nullopt : std::optional(minute));
        QTEST(result.title, "title");
        QCOMPARE(result.date.has_value(), date.isValid());
        if (date.isValid()) QCOMPARE(*result.date, date);
        QVERIFY(!result.hasTime);
        QCOMPARE(result.unused.has_value(), !phrase.isEmpty());
        if (!phrase.isEmpty()) {
            QCOMPARE(result.unused->phrase, phrase);
            QCOMPARE(result.unused->why,
                     passed ? QuickAddParser::Unused::Why::passed : QuickAddParser::Unused::Why::alone);
        }
    }

    // The plain entry reads the process's zone and locale.
    void usesCurrentZoneAndLocale() {
        TimeZoneScope tz("Europe/London");
        LocaleScope locale(QLocale(QStringLiteral("en_GB")));
        const auto result = QuickAddParser::parse(u"Taxes 4/1"_qs, at(u"2026-03-06T10:00:00Z"_qs));
        QCOMPARE(result.title, u"Taxes"_qs);
        QCOMPARE(*result.date, at(u"2027-01-04T12:00:00Z"_qs));
    }
};

QTEST_GUILESS_MAIN(TestQuickAddParser)
}  // namespace tst_QuickAddParser
#include "tst_QuickAddParser.moc"
