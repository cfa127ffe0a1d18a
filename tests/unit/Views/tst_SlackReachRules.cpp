// The Slack send-time control's texts and choices across zones: when a reply
// goes out, the recipients' clocks, tomorrow at nine in each zone, the menu,
// its face, a handled reply's line and the custom picker's range.

#include "Views/Main/Plenwick/PlenwickComponents/SlackReachRules.h"

#include <QTest>

namespace tst_SlackReachRules {
using namespace Qt::StringLiterals;

namespace {

using Recipient = PlenwickAction::SlackRecipient;

// Built from IANA identifiers, the same strings that decide the order of the zone entries in the
// menu.
const QTimeZone kBerlin("Europe/Berlin");
const QTimeZone kLosAngeles("America/Los_Angeles");
const QTimeZone kParis("Europe/Paris");
const QTimeZone kTokyo("Asia/Tokyo");
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Takes a wall time in the given zone, with the year fixed at 2025, and returns that instant in
// UTC. QDateTime equality compares instants, so expected values may be built from whichever zone
// reads best: 18:00 in Berlin and 9:00 in Los Angeles on 14 January are both 17:00 UTC.
QDateTime in(const QTimeZone& zone, int month, int day, int h, int m = 0) {
    return QDateTime(QDate(2025, month, day), QTime(h, m), zone).toUTC();
}

// The user in Berlin on Tuesday 14 January 2025 at the given time.
slackreach::Here here(int h = 10, int m = 12, int day = 14, int month = 1) {
    // The parameters run hour, minute, day, month, while in() wants month and day first, so they
    // are reordered here. The defaults give 09:12 UTC, which is 1:12 AM in Los Angeles and 18:12
    // in Tokyo; the expected texts below depend on that moment.
    return {in(kBerlin, month, day, h, m), kBerlin, kEnglish};
}

// A nullopt zone makes a recipient whose clock is not known, which away() leaves out.
Recipient person(const QString& name, const std::optional<QTimeZone>& zone) { return {name.toLower(), name, zone}; }

QStringList labels(const QList<slackreach::MenuItem>& items) {
    QStringList out;
    for (const slackreach::MenuItem& i : items) out << i.label;
    return out;
}

// An empty scheduledFor leaves the key out instead of storing an empty string, and sentNow is
// stored as the text "true", not as a JSON boolean.
PlenwickJSON resultOf(const QString& scheduledFor, bool sentNow = false) {
    PlenwickJSON::Object o;
    if (!scheduledFor.isEmpty()) o.insert(u"scheduledFor"_s, scheduledFor);
    if (sentNow) o.insert(u"sentNow"_s, u"true"_s);
    return o;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot with a partner named after it plus _data runs
// once per row of that table, and the type given to QFETCH must match the column's type.
class TestSlackReachRules : public QObject {
    Q_OBJECT

private slots:
    void when_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << in(kBerlin, 1, 14, 15) << "Today 3:00 PM";
        QTest::newRow("tomorrow") << in(kBerlin, 1, 15, 9) << "Tomorrow 9:00 AM";
        QTest::newRow("five days ahead") << in(kBerlin, 1, 19, 9) << "Sun 9:00 AM";
        // Eight days ahead the weekday alone could be mistaken for tomorrow's Wednesday, and here
        // the month and day are added.
        QTest::newRow("eight days ahead") << in(kBerlin, 1, 22, 9) << "Wed, Jan 22 9:00 AM";
        // 2 January is twelve days back, yet the text has only the weekday: the date depends on
        // the direction as well as the distance.
        QTest::newRow("long ago") << in(kBerlin, 1, 2, 9) << "Thu 9:00 AM";
    }
    void when() {
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        QCOMPARE(slackreach::slackWhen(date, here()), text);
    }

    void theirTime_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QTimeZone>("zone");
        QTest::addColumn<QString>("text");
        QTest::newRow("same day") << in(kBerlin, 1, 14, 18) << kLosAngeles << "9:00 AM";
        // 18:30 in Berlin is 17:30 UTC, which is 2:30 on the 15th in Tokyo. The weekday is added
        // because the recipient's date differs from the user's at that same instant.
        QTest::newRow("already tomorrow there") << in(kBerlin, 1, 14, 18, 30) << kTokyo << "2:30 AM Wed";
        QTest::newRow("still yesterday there") << in(kBerlin, 1, 14, 8, 30) << kLosAngeles << "11:30 PM Mon";
        // Between the two spring changes (Los Angeles on 9 March, Berlin on 30 March) the gap is 8 hours, not 9.
        QTest::newRow("between the spring changes") << in(kBerlin, 3, 20, 10) << kLosAngeles << "2:00 AM";
        // Berlin is now at UTC+2, so 10:00 is 08:00 UTC and 1:00 AM in Los Angeles, back to nine
        // hours apart. No weekday appears although here() is in January: the two local dates of
        // the send time are compared, not the send date with today.
        QTest::newRow("after both") << in(kBerlin, 3, 30, 10) << kLosAngeles << "1:00 AM";
    }
    void theirTime() {
        QFETCH(QDateTime, date);
        QFETCH(QTimeZone, zone);
        QFETCH(QString, text);
        QCOMPARE(slackreach::slackTheirTime(date, zone, here()), text);
    }

    // Tomorrow is counted from the date in the given zone at the given instant, and weekends are
    // not skipped.
    void tomorrowNine_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QTimeZone>("zone");
        QTest::addColumn<QDateTime>("nine");
        QTest::newRow("early morning still gives tomorrow")
            << in(kBerlin, 1, 14, 7) << kBerlin << in(kBerlin, 1, 15, 9);
        QTest::newRow("Friday evening gives Saturday") << in(kBerlin, 1, 17, 22) << kBerlin << in(kBerlin, 1, 18, 9);
        // 22:00 on Friday in Berlin is already 6:00 on Saturday the 18th in Tokyo, so tomorrow
        // there is Sunday the 19th.
        QTest::newRow("already Saturday there gives Sunday")
            << in(kBerlin, 1, 17, 22) << kTokyo << in(kTokyo, 1, 19, 9);
        // The night is an hour short: from 23:00 at UTC+1 to 9:00 at UTC+2 is nine hours, not ten.
        // Adding a fixed number of hours to the present would miss the mark.
        QTest::newRow("the night the clocks change") << in(kBerlin, 3, 29, 23) << kBerlin << in(kBerlin, 3, 30, 9);
    }
    void tomorrowNine() {
        QFETCH(QDateTime, now);
        QFETCH(QTimeZone, zone);
        QFETCH(QDateTime, nine);
        QCOMPARE(slackreach::slackTomorrowNine(zone, now), nine);
    }

    void awayAndTheMenu() {
        const QList<Recipient> recipients{person(u"Maya Weber"_s, kBerlin), person(u"Sam"_s, kLosAngeles),
                                          person(u"Jo"_s, std::nullopt), person(u"Luc"_s, kParis),
                                          person(u"Ana"_s, kLosAngeles)};
        const slackreach::Here h = here();
        const QList<Recipient> away = slackreach::away(recipients, h.now, kBerlin);
        QStringList names;
        for (const Recipient& r : away) names << r.firstName();
        // Paris shares Berlin's offset; Jo has no zone.
        QCOMPARE(names, (QStringList{u"Sam"_s, u"Ana"_s}));
        // Sam and Ana share a zone and so share one entry. Nine o'clock there on the 15th is 17:00
        // UTC, which gives the 6:00 PM in the user's own time.
        QCOMPARE(labels(slackreach::menuItems(away, h)),
                 (QStringList{u"Now"_s, u"In 1 hour"_s, u"Tomorrow 9:00 AM"_s,
                              u"Tomorrow 9:00 AM Sam, Ana's time (6:00 PM yours)"_s, u"Custom\u2026"_s}));
        QCOMPARE(labels(slackreach::menuItems({}, h)),
                 (QStringList{u"Now"_s, u"In 1 hour"_s, u"Tomorrow 9:00 AM"_s, u"Custom\u2026"_s}));
    }

    void zonesAreListedByIdentifier() {
        const QList<Recipient> away{person(u"Kei"_s, kTokyo), person(u"Sam"_s, kLosAngeles)};
        // Kei is passed first, but America/Los_Angeles sorts before Asia/Tokyo. The order is not
        // that of the send times either, since nine comes earlier in Tokyo. Indexes 3 and 4 follow
        // the three fixed entries Now, In 1 hour and Tomorrow.
        const QStringList items = labels(slackreach::menuItems(away, here()));
        QVERIFY(items[3].contains(u"Sam's time"_s));
        QVERIFY(items[4].contains(u"Kei's time"_s));
    }

    void offsetsAreTakenAtTheSendTime() {
        // Phoenix keeps standard time all year: it shares Denver's offset in winter only.
        const QTimeZone phoenix("America/Phoenix");
        const QTimeZone denver("America/Denver");
        const QList<Recipient> one{person(u"Pat"_s, phoenix)};
        QCOMPARE(slackreach::away(one, in(kBerlin, 1, 14, 10), denver).size(), 0);
        // In July Denver is at UTC-6 and Phoenix stays at UTC-7, so Pat becomes away. The instant
        // handed to away() must therefore be the one the offsets are wanted for.
        QCOMPARE(slackreach::away(one, in(kBerlin, 7, 14, 10), denver).size(), 1);
    }

    void chosenTimes() {
        const slackreach::Here h = here();
        using W = slackreach::MenuItem::What;
        // Now yields no time at all rather than the present instant; menuLabel() and
        // recipientLine() take the same nullopt to mean sending at once.
        QCOMPARE(slackreach::chosenTime({W::now, {}, {}}, h), std::nullopt);
        QCOMPARE(slackreach::chosenTime({W::inAnHour, {}, {}}, h), h.now.addSecs(3600));
        QCOMPARE(slackreach::chosenTime({W::tomorrowHere, {}, {}}, h), in(kBerlin, 1, 15, 9));
        // The entry carries its zone, and nine is taken on that zone's clock: 18:00 in Berlin, as
        // the menu label says.
        QCOMPARE(slackreach::chosenTime({W::tomorrowThere, {}, kLosAngeles}, h), in(kLosAngeles, 1, 15, 9));
    }

    void label_data() {
        QTest::addColumn<int>("ahead");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("text");
        // -1 is the marker for no time, turned into nullopt in label(), so a row cannot use it to
        // mean one second ago.
        QTest::newRow("no time") << -1 << "paperplane"
                                 << "Sends now";
        QTest::newRow("passed") << -600 << "paperplane"
                                << "Sends now \u2014 its time has passed";
        // A time only 10 s ahead already counts as passed, while 20 s ahead is still scheduled, so
        // the limit lies between the two.
        QTest::newRow("10 s ahead") << 10 << "paperplane"
                                    << "Sends now \u2014 its time has passed";
        QTest::newRow("20 s ahead") << 20 << "clock"
                                    << "Sends Today 10:12 AM";
    }
    void label() {
        QFETCH(int, ahead);
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        const slackreach::Here h = here();
        const std::optional<QDateTime> at = ahead == -1 ? std::nullopt : std::optional(h.now.addSecs(ahead));
        const slackreach::Label l = slackreach::menuLabel(at, h);
        QCOMPARE(l.symbol, symbol);
        QCOMPARE(l.text, text);
        // The clock symbol and the scheduled flag must agree; every paperplane row expects the
        // flag to be false.
        QCOMPARE(l.scheduled, symbol == u"clock"_s);
    }

    void handled() {
        const slackreach::Here h = here();
        // 09:30 UTC is 18 minutes after the present moment, yet the text says the reply went out:
        // sentNow outranks the comparison with the clock.
        QCOMPARE(slackreach::doneText(resultOf(u"2025-01-14T09:30:00Z"_s, true), h),
                 u"Sent right away \u2014 its time had passed"_s);
        QCOMPARE(slackreach::doneText(resultOf(u"2025-01-15T08:00:00Z"_s), h), u"Sends Tomorrow 9:00 AM"_s);
        // 08:00 UTC is 9:00 in Berlin, 72 minutes ago, so the wording turns from Sends to Sent.
        QCOMPARE(slackreach::doneText(resultOf(u"2025-01-14T08:00:00Z"_s), h), u"Sent Today 9:00 AM"_s);
        // An unreadable date, or a result that is not an object as in the next check, gives no
        // text instead of a wrong one.
        QCOMPARE(slackreach::doneText(resultOf(u"not a date"_s), h), std::nullopt);
        QCOMPARE(slackreach::doneText(PlenwickJSON(u"text"_s), h), std::nullopt);
        QCOMPARE(slackreach::scheduledFor(resultOf(u"2025-01-14T09:30:00Z"_s, true)),
                 QDateTime(QDate(2025, 1, 14), QTime(9, 30), QTimeZone::utc()));
    }

    void ownSendAt() {
        PlenwickAction a;
        a.kind = PlenwickAction::Kind::replySlack;
        a.status = PlenwickAction::Status::proposed;
        a.payload = PlenwickJSON::Object{{u"sendAt"_s, u"2025-01-15T08:00:00Z"_s}};
        a.result = resultOf(u"2025-01-16T08:00:00Z"_s);
        // The payload and the result hold different days so that the answer shows its source.
        // While proposed, the payload's sendAt counts even though a result is present; once
        // applied, the result's scheduledFor does.
        QCOMPARE(slackreach::ownSendAt(a), in(kBerlin, 1, 15, 9));
        a.status = PlenwickAction::Status::applied;
        QCOMPARE(slackreach::ownSendAt(a), in(kBerlin, 1, 16, 9));
    }

    void recipientLines() {
        const slackreach::Here h = here();
        const Recipient sam = person(u"Sam Rivera"_s, kLosAngeles);
        const slackreach::RecipientLine scheduled = slackreach::recipientLine(sam, in(kBerlin, 1, 14, 18), h);
        // The sentence comes in three pieces that must join without extra spaces, with the clock
        // text alone in the middle one. Only the first name is used.
        QCOMPARE(scheduled.before + scheduled.time + scheduled.after, u"Sam will get this at 9:00 AM their time"_s);
        QCOMPARE(scheduled.time, u"9:00 AM"_s);
        const slackreach::RecipientLine now = slackreach::recipientLine(sam, std::nullopt, h);
        QCOMPARE(now.before + now.time + now.after, u"It's 1:12 AM for Sam right now"_s);
    }

    void customRange() {
        const QDateTime built = here().now;
        const slackreach::Range r = slackreach::customRange(built);
        QCOMPARE(r.earliest, built.addSecs(60));
        // built is in UTC, so 120 days are exactly 120 times 24 hours and Berlin's clock change on
        // 30 March does not shift the end.
        QCOMPARE(r.latest, built.addDays(120));
        // The present moment lies 60 s before the earliest choice and is raised to it; a time
        // inside the range comes back unchanged.
        QCOMPARE(slackreach::clampToRange(built, r), r.earliest);
        QCOMPARE(slackreach::clampToRange(built.addDays(200), r), r.latest);
        QCOMPARE(slackreach::clampToRange(built.addDays(3), r), built.addDays(3));
    }
};

QTEST_MAIN(TestSlackReachRules)
}  // namespace tst_SlackReachRules
#include "tst_SlackReachRules.moc"
