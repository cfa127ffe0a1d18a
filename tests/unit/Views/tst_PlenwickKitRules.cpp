// The assistant kit's rules: its duration, clock and range texts, the palette's
// brand tints, the source marks, the sparkle and check outlines, how far a
// self-drawing check has got, the shimmer's band, a card read's texts and
// message ages, and the rail's status line.

#include "TimeZoneScope.h"

#include "Views/Main/Plenwick/PlenwickCardReads/CardReadRules.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"
#include "Views/Main/Shell/IconRailModel.h"

#include <QTest>

namespace tst_PlenwickKitRules {
using namespace Qt::StringLiterals;

namespace {

// Both are handed to the formatters explicitly, so the expected texts depend neither on the zone
// nor on the language of the machine the tests run on. The US locale gives the am and pm of the
// time column and puts the month before the day in "Fri, Jan 10".
const QTimeZone kBerlin("Europe/Berlin");
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Tuesday 14 January 2025 in Berlin.
QDateTime berlin(int day, int h, int m = 0, int s = 0) {
    // Berlin is an hour ahead of UTC in January, so berlin(14, 0) returns 2025-01-13T23:00Z, whose
    // UTC date is the day before. A formatter that did not convert to the zone it is given would
    // show the wrong hour and, near midnight, the wrong day.
    return QDateTime(QDate(2025, 1, day), QTime(h, m, s), kBerlin).toUTC();
}

QString points(const QList<QPointF>& list) {
    QStringList out;
    // Four significant digits hide the rounding of computed coordinates: a value a hair off 32.5
    // still prints as "32.5", so the trimmed check can be compared as text.
    for (const QPointF& p : list) out << u"%1,%2"_s.arg(p.x(), 0, 'g', 4).arg(p.y(), 0, 'g', 4);
    return out.join(u' ');
}

}  // namespace

class TestPlenwickKitRules : public QObject {
    Q_OBJECT

private slots:
    void duration_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0m";
        QTest::newRow("45") << 45 << "45m";
        QTest::newRow("59") << 59 << "59m";
        QTest::newRow("60") << 60 << "1h";
        QTest::newRow("90") << 90 << "1h 30m";
        QTest::newRow("125") << 125 << "2h 5m";
        QTest::newRow("a day") << 1440 << "24h";
        // The expected parts are the quotient and remainder by 60, both rounded toward zero, so
        // each carries its own sign: -90 gives -1 and -30, hence "-1h -30m". A zero part is left
        // out unless both are zero, and a day stays 24h, as hours are the largest unit in these
        // rows.
        QTest::newRow("-30") << -30 << "-30m";
        QTest::newRow("-60") << -60 << "-1h";
        QTest::newRow("-90") << -90 << "-1h -30m";
    }
    void duration() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(pk::plenwickDuration(minutes), text);
    }

    void times_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("clock");
        QTest::newRow("midnight") << berlin(14, 0) << "12:00 am"
                                  << "12:00";
        QTest::newRow("noon") << berlin(14, 12) << "12:00 pm"
                              << "12:00";
        QTest::newRow("five past nine") << berlin(14, 9, 5) << "9:05 am"
                                        << "9:05";
        QTest::newRow("afternoon") << berlin(14, 15, 7) << "3:07 pm"
                                   << "3:07";
        // The clock column from here on is read against Tuesday 14 January at 18:00. The calendar
        // day decides, not the hours passed: 23:59:59 on the 13th is about 18 hours back and the
        // midnight that began it is 42, yet both are "Yesterday". The 12th and the 15th get their
        // weekday.
        QTest::newRow("yesterday's first moment") << berlin(13, 0) << "12:00 am"
                                                  << "Yesterday";
        QTest::newRow("yesterday's last second") << berlin(13, 23, 59, 59) << "11:59 pm"
                                                 << "Yesterday";
        QTest::newRow("two days ago") << berlin(12, 10) << "10:00 am"
                                      << "Sun";
        QTest::newRow("tomorrow") << berlin(15, 10) << "10:00 am"
                                  << "Wed";
    }
    void times() {
        QFETCH(QDateTime, date);
        QFETCH(QString, time);
        QFETCH(QString, clock);
        QCOMPARE(pk::plenwickTime(date, kBerlin, kEnglish), time);
        QCOMPARE(pk::plenwickClock(date, berlin(14, 18), kBerlin, kEnglish), clock);
    }

    void clockOfNoDateIsEmpty() {
        QCOMPARE(pk::plenwickClock(std::nullopt, berlin(14, 9), kBerlin, kEnglish), QString());
    }

    void range_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << berlin(14, 9) << berlin(14, 10, 30) << "9:00 \u2013 10:30";
        // A range carries neither am and pm nor a date, so an end on the next day looks like an
        // earlier hour: 23:00 to 1:00 reads as 11:00 to 1:00.
        QTest::newRow("over midnight") << berlin(14, 23) << berlin(15, 1) << "11:00 \u2013 1:00";
        QTest::newRow("empty") << berlin(14, 14) << berlin(14, 14) << "2:00 \u2013 2:00";
    }
    void range() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        QCOMPARE(pk::plenwickRange(start, end, kBerlin, kEnglish), text);
    }

    void brandTints() {
        QCOMPARE(pk::linear().light, QColor(u"#5E6AD2"_s));
        QCOMPARE(pk::linear().dark, QColor(u"#8B93F0"_s));
        QCOMPARE(pk::github().light, QColor(u"#18181B"_s));
        QCOMPARE(pk::github().dark, QColor(u"#F0F0F0"_s));
        QCOMPARE(pk::invite().light, QColor(u"#E14B6E"_s));
    }

    void sourceMarks_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        using K = pk::SourceMark::Kind;
        using S = PlenwickTriageSource;
        QTest::newRow("slack") << int(S::slack) << int(K::slackLogo) << "brand-slack-color"
                               << "Slack";
        QTest::newRow("linear") << int(S::linear) << int(K::brand) << "brand-linear"
                                << "Linear";
        QTest::newRow("github") << int(S::github) << int(K::brand) << "brand-github"
                                << "Github";
        QTest::newRow("fireflies") << int(S::fireflies) << int(K::brand) << "brand-fireflies"
                                   << "Fireflies";
        QTest::newRow("invite") << int(S::invite) << int(K::icon) << "calendar-plus"
                                << "Invite";
        QTest::newRow("conflict") << int(S::conflict) << int(K::icon) << "calendar"
                                  << "Conflict";
        QTest::newRow("calendar") << int(S::calendar) << int(K::icon) << "calendar-clock"
                                  << "Calendar";
        QTest::newRow("other") << int(S::other) << int(K::icon) << "inbox"
                               << "Other";
    }
    void sourceMarks() {
        QFETCH(int, source);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, label);
        const pk::SourceMark mark = pk::sourceMark(PlenwickTriageSource(source));
        QCOMPARE(int(mark.kind), kind);
        QCOMPARE(mark.name, name);
        QCOMPARE(pk::sourceLabel(PlenwickTriageSource(source)), label);
    }

    void sparkleOutline() {
        // The second argument is the share of the half side by which the curves' control points
        // stand off the centre: 0.2 of 0.5 is 0.1, so they lie at 0.4 and 0.6. In the 40 by 20
        // rectangle the star takes the shorter side, 20, around the centre (20, 10); the offset is
        // 0.2 of 10, giving 18 and 22 across, 8 and 12 down.
        QCOMPARE(pk::sparklePath(QRectF(0, 0, 1, 1), 0.2),
                 u"M 0.5 0 Q 0.6 0.4 1 0.5 Q 0.6 0.6 0.5 1 Q 0.4 0.6 0 0.5 Q 0.4 0.4 0.5 0 Z"_s);
        // A wide rectangle gives a square star centred in it.
        QCOMPARE(pk::sparklePath(QRectF(0, 0, 40, 20), 0.2),
                 u"M 20 0 Q 22 8 30 10 Q 22 12 20 20 Q 18 12 10 10 Q 18 8 20 0 Z"_s);
        const QList<pk::GlyphSparkle> glyph = pk::glyphSparkles(100);
        QCOMPARE(glyph.size(), 2);
        // Both frames keep 4 from the edges of the square of 100: the large one ends at 96 at the
        // bottom, the small one at 96 on the right. They overlap between (62, 22) and (78, 38).
        QCOMPARE(glyph[0].frame, QRectF(4, 22, 74, 74));
        QCOMPARE(glyph[1].frame, QRectF(62, 4, 34, 34));
        QCOMPARE(glyph[1].lineWidth, 6.0);
    }

    void checkOutline() {
        const QList<QPointF> check = pk::checkPoints(QRectF(0, 0, 100, 50));
        QCOMPARE(points(check), u"18,27 42,38 84,14"_s);
        QCOMPARE(pk::trimPolyline(check, 0), QList<QPointF>());
        QCOMPARE(pk::trimPolyline(check, 1), check);
        // The short stroke first: a fraction inside it ends on it.
        const double first = QLineF(check[0], check[1]).length();
        const double total = first + QLineF(check[1], check[2]).length();
        // The strokes are about 26.4 and 48.4 long, so this fraction is about 0.18 of the whole
        // and cuts the first stroke at its middle, (30, 32.5). A fraction of 0.9 lies on the
        // second stroke, which makes three points: start, corner and cut end.
        QCOMPARE(points(pk::trimPolyline(check, first / total / 2)), u"18,27 30,32.5"_s);
        QCOMPARE(pk::trimPolyline(check, 0.9).size(), 3);
        QCOMPARE(pk::polylinePath(check), u"M 18 27 L 42 38 L 84 14"_s);
    }

    void checkDrawOn_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("disc");
        QTest::addColumn<double>("ring");
        QTest::addColumn<double>("check");
        QTest::newRow("0") << 0.0 << 0.0 << 0.0 << 0.0;
        // The ring is done at 0.625, so 0.5 gives 0.5 / 0.625 = 0.8. The check's values fit
        // (progress - 0.35) / 0.65: it starts at 0.35, while the ring is still being drawn, and
        // takes the rest of the way. Progress outside 0 to 1 is expected to give the same as the
        // nearer end.
        QTest::newRow("0.5") << 0.5 << 0.12 << 0.8 << 0.15 / 0.65;
        QTest::newRow("0.625") << 0.625 << 0.12 << 1.0 << 0.275 / 0.65;
        QTest::newRow("1") << 1.0 << 0.12 << 1.0 << 1.0;
        QTest::newRow("above 1") << 1.4 << 0.12 << 1.0 << 1.0;
        QTest::newRow("below 0") << -0.3 << 0.0 << 0.0 << 0.0;
    }
    void checkDrawOn() {
        QFETCH(double, progress);
        QFETCH(double, disc);
        QFETCH(double, ring);
        QFETCH(double, check);
        const pk::CheckDraw d = pk::checkDrawOn(progress);
        QCOMPARE(d.discOpacity, disc);
        QCOMPARE(d.ring, ring);
        QVERIFY(qAbs(d.check - check) < 1e-9);
    }

    void shimmerBand() {
        const pk::ShimmerBand shortText = pk::shimmerBand(60, 0);
        // Of a width of 200 the band takes 45 percent, 90; the same share of 60 would be 27, but
        // 40 is expected, so a short text gets a broader band than its share.
        QCOMPARE(shortText.width, 40.0);
        QCOMPARE(shortText.from, -40.0);
        const pk::ShimmerBand wide = pk::shimmerBand(200, 0);
        QCOMPARE(wide.width, 90.0);
        QCOMPARE(wide.to, 220.0);
        // The second argument pushes the end of the run outward: 0 ends it at 1.1 text widths, 1
        // at 4.1.
        QCOMPARE(pk::shimmerBand(200, 1).to, 200 * 4.1);
        // At the start of each period the band stands just before the text.
        QCOMPARE(pk::shimmerOffset(wide, 0, 1.3), -90.0);
        // The sweep is linear from -90 to 220, so half a period covers 155 of the 310 and lands on
        // 65. A whole period wraps to the start and does not show the end position.
        QCOMPARE(pk::shimmerOffset(wide, 0.65, 1.3), 65.0);
        QCOMPARE(pk::shimmerOffset(wide, 1.3, 1.3), -90.0);
    }

    void readTexts() {
        using cardreads::Read;
        using S = PlenwickTriageSource;
        QCOMPARE(cardreads::buttonHelp(Read::summary, true), u"Hide the summary"_s);
        QCOMPARE(cardreads::buttonHelp(Read::full, false), u"Read the whole conversation"_s);
        QCOMPARE(cardreads::loadingText(Read::summary, S::slack), u"Summarizing\u2026"_s);
        QCOMPARE(cardreads::loadingText(Read::full, S::slack), u"Reading the conversation\u2026"_s);
        QCOMPARE(cardreads::loadingText(Read::full, S::linear), u"Reading it\u2026"_s);
        // The second source counts where the first is other: other with github opens GitHub, slack
        // with github stays with Slack, and with both other the label names no place.
        QCOMPARE(openLabel(cardreads::linkSource(S::other, S::github)), u"Open on GitHub"_s);
        QCOMPARE(openLabel(cardreads::linkSource(S::other, S::other)), u"Open"_s);
        QCOMPARE(openLabel(S::invite), u"Open in Calendar"_s);
        QCOMPARE(openLabel(S::conflict), u"Open in Calendar"_s);
        QCOMPARE(openLabel(cardreads::linkSource(S::slack, S::github)), u"Open in Slack"_s);
        QCOMPARE(cardreads::authorName(u"Maya"_s, true), u"You"_s);
        QCOMPARE(cardreads::authorName(QString(), false), u"Someone"_s);
    }

    void messageAges_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("age");
        // This must stay the moment that messageAges passes as now, since most rows are offsets
        // from it.
        const QDateTime now = berlin(14, 18);
        QTest::newRow("ahead") << now.addSecs(120) << "now";
        QTest::newRow("59 s") << now.addSecs(-59) << "now";
        QTest::newRow("60 s") << now.addSecs(-60) << "1m ago";
        QTest::newRow("3599 s") << now.addSecs(-3599) << "59m ago";
        QTest::newRow("3600 s") << now.addSecs(-3600) << "1h ago";
        // Relative ages end at twelve hours: 43199 seconds are still 11 full hours, and one second
        // more gives the clock time, 18:00 less twelve hours. Parts are rounded down, so 3599
        // seconds are 59 minutes. Yesterday at 20:00 is 22 hours back and so past the relative
        // range.
        QTest::newRow("43199 s") << now.addSecs(-43199) << "11h ago";
        QTest::newRow("43200 s, still today") << now.addSecs(-43200) << "6:00 am";
        QTest::newRow("yesterday") << berlin(13, 20) << "Yesterday";
        QTest::newRow("earlier") << berlin(10, 9) << "Fri, Jan 10";
    }
    void messageAges() {
        QFETCH(QDateTime, at);
        QFETCH(QString, age);
        QCOMPARE(cardreads::messageAge(at, berlin(14, 18), kBerlin, kEnglish), age);
    }

    void railStatus_data() {
        QTest::addColumn<QString>("availability");
        QTest::addColumn<QString>("text");
        QTest::addColumn<LiveDot::Dot>("dot");
        QTest::newRow("on") << "on"
                            << "Plenwick is listening" << LiveDot::Sage;
        QTest::newRow("unreachable") << "unreachable"
                                     << "Plenwick is out of reach" << LiveDot::Sand;
        // A state of "unknown" reads the same as "off", not as out of reach.
        QTest::newRow("unknown") << "unknown"
                                 << "Plenwick is paused" << LiveDot::Quiet;
        QTest::newRow("off") << "off"
                             << "Plenwick is paused" << LiveDot::Quiet;
    }
    void railStatus() {
        QFETCH(QString, availability);
        QFETCH(QString, text);
        QFETCH(LiveDot::Dot, dot);
        const IconRailModel::Status status = IconRailModel::plenwickStatusOf(availability);
        QCOMPARE(status.text, text);
        QCOMPARE(status.dot, dot);
    }
};

QTEST_MAIN(TestPlenwickKitRules)
}  // namespace tst_PlenwickKitRules
#include "tst_PlenwickKitRules.moc"
