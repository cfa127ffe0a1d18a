/*
 * Checks that a phrase for a day or a time is found in free text and turned into the right
 * instant. The current time, the locale and a calendar with New York's zone are passed to
 * firstMatch, so the rows do not depend on the machine's own settings. A match gives the phrase's
 * place in the text and its instant in UTC. One table covers the phrases themselves, a second
 * passes a minute for days named without a time, and a last test checks how positions are counted.
 */
#include "Support/Calendar.h"
#include "Support/DateDetector.h"

#include <QTest>
#include <QTimeZone>

namespace tst_DateDetector {
namespace {

QDateTime at(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t;
}

// New York's clocks go forward on Sunday 8 March 2026 (02:00 → 03:00).
const char* const kFriday = "2026-03-06T10:00:00-05:00";

QLocale localeNamed(const QString& name) { return QLocale(name); }

}  // namespace

class TestDateDetector : public QObject {
    Q_OBJECT

private slots:
    // The phrase is compared as cut from the text, so its case and extent count: TMRW stays in
    // capitals, and a leading at or @ belongs to it. A day without a time means noon, while
    // tonight alone means 20:00.
    void phrases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("phrase");  // empty: no match
        QTest::addColumn<QDateTime>("date");
        const QString fri = QString::fromLatin1(kFriday);
        const QString us = QStringLiteral("en_US");
        const QString gb = QStringLiteral("en_GB");
        // date is null in rows without a match. at() needs text that parses, so an invalid
        // QDateTime takes its place there.
        auto row = [&](const char* name, const char* text, const QString& now, const QString& locale,
                       const char* phrase, const char* date) {
            QTest::newRow(name) << QString::fromUtf8(text) << now << locale << QString::fromUtf8(phrase)
                                << (date ? at(date) : QDateTime());
        };
        // Days
        row("today", "Ship it today", fri, us, "today", "2026-03-06T12:00:00-05:00");
        row("tonight is 8pm", "Call mum tonight", fri, us, "tonight", "2026-03-06T20:00:00-05:00");
        row("tomorrow", "Water plants tomorrow", fri, us, "tomorrow", "2026-03-07T12:00:00-05:00");
        row("tmrw", "pay rent TMRW", fri, us, "TMRW", "2026-03-07T12:00:00-05:00");
        row("yesterday with a time", "Call back yesterday 3pm", fri, us, "yesterday 3pm", "2026-03-05T15:00:00-05:00");
        row("weekday on that day is today", "Report friday", fri, us, "friday", "2026-03-06T12:00:00-05:00");
        row("this friday on a friday", "Report this Friday", fri, us, "this Friday", "2026-03-06T12:00:00-05:00");
        // The current day is itself a Friday. A plain friday or this Friday stays on it, next
        // Friday is a week on, and next mon passes over the coming Monday, 9 March, for the 16th.
        row("next friday on a friday", "Report next Friday", fri, us, "next Friday", "2026-03-13T12:00:00-04:00");
        row("next monday", "Plan next mon", fri, us, "next mon", "2026-03-16T12:00:00-04:00");
        row("short weekday after the clock change", "Gym Mon", fri, us, "Mon", "2026-03-09T12:00:00-04:00");
        row("thurs", "Demo thurs", fri, us, "thurs", "2026-03-12T12:00:00-04:00");
        row("month and day", "Trip Mar 31st", fri, us, "Mar 31st", "2026-03-31T12:00:00-04:00");
        row("day of month", "Trip 3rd of April", fri, us, "3rd of April", "2026-04-03T12:00:00-04:00");
        row("day month year", "Trip 3 april 2027", fri, us, "3 april 2027", "2027-04-03T12:00:00-04:00");
        row("month day comma year", "Trip September 30, 2026", fri, us, "September 30, 2026",
            "2026-09-30T12:00:00-04:00");
        // 3 March 2026 has gone by, so a date without a year moves on to 2027. The same happens to
        // 4/1 in the British row below, where the day comes first and it means 4 January.
        row("passed day is next year's", "Trip March 3", fri, us, "March 3", "2027-03-03T12:00:00-05:00");
        row("numbers month first", "Taxes 4/1", fri, us, "4/1", "2026-04-01T12:00:00-04:00");
        row("numbers day first", "Taxes 4/1", fri, gb, "4/1", "2027-01-04T12:00:00-05:00");
        row("numbers with short year", "Party 12/31/26", fri, us, "12/31/26", "2026-12-31T12:00:00-05:00");
        row("iso day", "Launch 2026-04-30", fri, us, "2026-04-30", "2026-04-30T12:00:00-04:00");
        // A date that no year has gives no match at all; it must not run over into March.
        row("no 30 february", "Pay 2/30", fri, us, "", nullptr);
        // The wall time stays at 10:00 although the clocks go forward in between, so only 71 hours
        // pass.
        row("in days keeps the time of day across the change", "Ping in 3 days", fri, us, "in 3 days",
            "2026-03-09T10:00:00-04:00");
        row("in a week", "Review in a week", fri, us, "in a week", "2026-03-13T10:00:00-04:00");
        row("in words", "Review in two days", fri, us, "in two days", "2026-03-08T10:00:00-04:00");
        // Times
        row("pm", "Dentist 4pm", fri, us, "4pm", "2026-03-06T16:00:00-05:00");
        row("spaced dotted", "Call 3:30 p.m.", fri, us, "3:30 p.m.", "2026-03-06T15:30:00-05:00");
        // 12am is 00:00, ten hours gone at the current time, so it moves to the coming midnight.
        // 12pm is noon and still ahead.
        row("12am gone today is tonight's", "Deploy 12am", fri, us, "12am", "2026-03-07T00:00:00-05:00");
        row("12pm", "Lunch 12pm", fri, us, "12pm", "2026-03-06T12:00:00-05:00");
        row("24-hour text", "Sync 15:30", fri, us, "15:30", "2026-03-06T15:30:00-05:00");
        // On a 12-hour clock a bare 1:30 means the afternoon, while 9:15 and 11:15 stay in the
        // morning. On the British 24-hour clock 1:30 is 01:30, which has gone today and so moves
        // to 7 March.
        row("bare afternoon hour, 12-hour clock", "Lunch 1:30", fri, us, "1:30", "2026-03-06T13:30:00-05:00");
        row("bare morning hour, 12-hour clock, gone today", "Standup 9:15", fri, us, "9:15",
            "2026-03-07T09:15:00-05:00");
        row("bare morning hour ahead", "Standup 11:15", fri, us, "11:15", "2026-03-06T11:15:00-05:00");
        row("bare hour, 24-hour clock, gone today", "Lunch 1:30", fri, gb, "1:30", "2026-03-07T01:30:00-05:00");
        row("noon", "Lunch at noon", fri, us, "at noon", "2026-03-06T12:00:00-05:00");
        // Midnight closes the day it goes with: alone it ends today, and sat midnight further down
        // is 00:00 on Sunday.
        row("midnight ends the day", "Deploy midnight", fri, us, "midnight", "2026-03-07T00:00:00-05:00");
        row("at takes the word in", "Coffee at 3pm", fri, us, "at 3pm", "2026-03-06T15:00:00-05:00");
        row("at sign", "Coffee @ 3pm", fri, us, "@ 3pm", "2026-03-06T15:00:00-05:00");
        row("in hours", "Stretch in 2 hours", fri, us, "in 2 hours", "2026-03-06T12:00:00-05:00");
        row("in an hour", "Stretch in an hour", fri, us, "in an hour", "2026-03-06T11:00:00-05:00");
        row("in minutes", "Tea in 20 min", fri, us, "in 20 min", "2026-03-06T10:20:00-05:00");
        // Together
        row("day then time", "Lunch with Maya Fri 1pm at Corner Cafe", fri, us, "Fri 1pm", "2026-03-06T13:00:00-05:00");
        row("day at time", "Call the bank tomorrow at 9am", fri, us, "tomorrow at 9am", "2026-03-07T09:00:00-05:00");
        row("day comma time", "Talk March 20, 2:30pm", fri, us, "March 20, 2:30pm", "2026-03-20T14:30:00-04:00");
        row("tonight then time", "Movie tonight 9pm", fri, us, "tonight 9pm", "2026-03-06T21:00:00-05:00");
        row("time on day", "Gym 9am on Monday", fri, us, "9am on Monday", "2026-03-09T09:00:00-04:00");
        row("time then day", "Gym 3pm tomorrow", fri, us, "3pm tomorrow", "2026-03-07T15:00:00-05:00");
        // Today's weekday once its time has gone is next week's; a day that is
        // not a weekday stays (the caller hears that it has passed).
        row("weekday today, time ahead", "Report friday 4pm", fri, us, "friday 4pm", "2026-03-06T16:00:00-05:00");
        // It is 10:00, so 9am has gone and the weekday moves a week ahead. Two later rows limit
        // this: 9:59am, one minute gone, still counts for today, and the word today does not move.
        row("weekday today, time gone", "Report friday 9am", fri, us, "friday 9am", "2026-03-13T09:00:00-04:00");
        row("this weekday today, time gone", "Report this fri 9am", fri, us, "this fri 9am",
            "2026-03-13T09:00:00-04:00");
        row("time then weekday today, gone", "Report 9am on friday", fri, us, "9am on friday",
            "2026-03-13T09:00:00-04:00");
        row("a minute gone still counts", "Report fri 9:59am", fri, us, "fri 9:59am", "2026-03-06T09:59:00-05:00");
        row("next weekday is a week on whatever the time", "Report next fri 4pm", fri, us, "next fri 4pm",
            "2026-03-13T16:00:00-04:00");
        row("today with a time gone stays today", "Report today 9am", fri, us, "today 9am",
            "2026-03-06T09:00:00-05:00");
        // The small hours belong to the night that starts on 6 March, so the date becomes the 7th,
        // while tonight 9pm stays on the 6th.
        row("tonight's small hours are after midnight", "Party tonight 1am", fri, us, "tonight 1am",
            "2026-03-07T01:00:00-05:00");
        row("tonight at midnight", "Party tonight at 12am", fri, us, "tonight at 12am", "2026-03-07T00:00:00-05:00");
        row("time in the skipped hour is the next existing one", "Ops sunday 2:30am", fri, us, "sunday 2:30am",
            "2026-03-08T03:00:00-04:00");
        row("day then midnight", "Deploy sat midnight", fri, us, "sat midnight", "2026-03-08T00:00:00-05:00");
        // Month ends
        row("tomorrow across the year", "Party tomorrow", "2026-12-31T18:00:00-05:00", us, "tomorrow",
            "2027-01-01T12:00:00-05:00");
        row("in a day across the month", "Pay in 1 day", "2026-01-31T09:00:00-05:00", us, "in 1 day",
            "2026-02-01T09:00:00-05:00");
        // Neither 2026 nor 2027 has a 29 February, so moving on by a year does not help and no
        // match is expected.
        row("leap day next year", "Party Feb 29", fri, us, "", nullptr);
        // Earliest only, whole words only
        row("earliest of two", "friday or monday", fri, us, "friday", "2026-03-06T12:00:00-05:00");
        // These rows guard the edges of words and numbers: mon in Mondays, fri in fried, 3 am in 3
        // amigos and 23:45 in 123:45 must not be picked out.
        row("inside a word", "Mondays are fried", fri, us, "", nullptr);
        row("may as a verb", "I may go", fri, us, "", nullptr);
        row("no hour 13pm", "Meet 13pm", fri, us, "", nullptr);
        row("three digits", "Room 123:45", fri, us, "", nullptr);
        row("am in a word", "Call 3 amigos", fri, us, "", nullptr);
        row("nothing", "Buy milk", fri, us, "", nullptr);
        row("empty", "", fri, us, "", nullptr);
    }
    void phrases() {
        QFETCH(QString, text);
        QFETCH(QString, now);
        QFETCH(QString, locale);
        QFETCH(QString, phrase);
        QFETCH(QDateTime, date);
        const Calendar calendar(QTimeZone("America/New_York"), Qt::Sunday);
        const auto match =
            DateDetector::firstMatch(text, at(now.toLatin1().constData()), calendar, localeNamed(locale));
        // The return keeps the checks below from reading an empty optional. If there is a match
        // after all, the failure message shows the text it took.
        if (phrase.isEmpty()) {
            QVERIFY2(!match, qPrintable(match ? text.mid(match->start, match->length) : QString()));
            return;
        }
        QVERIFY(match.has_value());
        QCOMPARE(text.mid(match->start, match->length), phrase);
        QCOMPARE(match->date, date);
        QCOMPARE(match->date.timeSpec(), Qt::UTC);
    }

    // A day named alone at a time of day the caller asks for (the slot's).
    void dayAloneAtMinute_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QDateTime>("date");
        const QString fri = QString::fromLatin1(kFriday);
        const QString smallHours = QStringLiteral("2026-03-06T00:15:00-05:00");
        auto row = [&](const char* name, const char* text, const QString& now, int minute, const char* date) {
            QTest::newRow(name) << QString::fromUtf8(text) << now << minute << at(date);
        };
        row("weekday today, minute ahead", "Report friday", fri, 11 * 60, "2026-03-06T11:00:00-05:00");
        // 9 * 60 is 09:00, an hour gone at 10:00, so friday moves to the 13th, as friday 9am does
        // in the other table. today with the same minute stays on the 6th.
        row("weekday today, minute gone", "Report friday", fri, 9 * 60, "2026-03-13T09:00:00-04:00");
        row("other weekday", "Report monday", fri, 9 * 60, "2026-03-09T09:00:00-04:00");
        row("today, minute gone, stays today", "Report today", fri, 9 * 60, "2026-03-06T09:00:00-05:00");
        row("tomorrow", "Report tomorrow", fri, 30, "2026-03-07T00:30:00-05:00");
        // Minute 30 is 00:30, which for tonight lies past midnight and so on the 7th; 21 * 60 in
        // the next row is 21:00 and stays on the 6th.
        row("tonight in the small hours", "Poll tonight", fri, 30, "2026-03-07T00:30:00-05:00");
        row("tonight in the evening", "Poll tonight", fri, 21 * 60, "2026-03-06T21:00:00-05:00");
        // At 00:15 the night has already begun, so 01:00 is 45 minutes ahead on the same date and
        // not a day later.
        row("tonight while the night is under way", "Poll tonight", smallHours, 60, "2026-03-06T01:00:00-05:00");
        row("tonight 1am while the night is under way", "Poll tonight 1am", smallHours, 9 * 60,
            "2026-03-06T01:00:00-05:00");
        // The minute passed in is for days that come without a time: 4pm keeps 16:00, and in 3
        // days keeps the 10:00 of the current time.
        row("a time of its own wins", "Report friday 4pm", fri, 9 * 60, "2026-03-06T16:00:00-05:00");
        row("in days keeps its own instant", "Ping in 3 days", fri, 9 * 60, "2026-03-09T10:00:00-04:00");
    }
    void dayAloneAtMinute() {
        QFETCH(QString, text);
        QFETCH(QString, now);
        QFETCH(int, minute);
        QFETCH(QDateTime, date);
        const Calendar calendar(QTimeZone("America/New_York"), Qt::Sunday);
        const auto match = DateDetector::firstMatch(text, at(now.toLatin1().constData()), calendar,
                                                    QLocale(QStringLiteral("en_US")), minute);
        QVERIFY(match.has_value());
        QCOMPARE(match->date, date);
    }

    void rangeCountsUtf16Units() {
        const Calendar calendar(QTimeZone("America/New_York"), Qt::Sunday);
        const QString text = QStringLiteral("🎉 Party friday");
        const auto match = DateDetector::firstMatch(text, at(kFriday), calendar, QLocale(QStringLiteral("en_US")));
        QVERIFY(match.has_value());
        // QString counts UTF-16 units, and the emoji takes two of them: 2 + 1 for the space + 5
        // for Party + 1 for the space puts friday at 9. Counting whole characters would give 8,
        // and text.mid() would then start one place early.
        QCOMPARE(match->start, 9);
        QCOMPARE(match->length, 6);
    }
};

QTEST_GUILESS_MAIN(TestDateDetector)
}  // namespace tst_DateDetector
#include "tst_DateDetector.moc"
