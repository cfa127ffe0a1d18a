// The invitation card's date and organiser lines and the bell's count, badge
// and help text.

#include "Support/Calendar.h"
#include "Views/Main/InviteCard/InviteRules.h"

#include <QTest>

namespace tst_InviteRules {
using namespace Qt::StringLiterals;

using OptionalText = std::optional<QString>;

namespace {

// Days fall in January 2025 and the time is read in the process's local zone, so call this only
// once initTestCase has set TZ.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2025, 1, day), QTime(hour, minute), Qt::LocalTime);
}

// An empty name leaves the field at its default instead of storing an empty string. Everyone built
// here is flagged as organiser, whether or not they are the user.
Attendee person(const QString& email, const QString& name, bool self = false) {
    Attendee a;
    a.email = email;
    if (!name.isEmpty()) a.name = name;
    a.isSelf = self;
    a.isOrganizer = true;
    return a;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row.
class TestInviteRules : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any data table is built, so the expected texts don't hang on the machine's
    // language or zone. New York is at UTC-5 in January.
    void initTestCase() {
        QLocale::setDefault(QLocale(u"en_US"_s));
        qputenv("TZ", "America/New_York");
    }

    void when_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("text");
        // Now is Tuesday 14 January at 10:12.
        QTest::newRow("today, timed") << at(14, 15) << at(14, 15, 30) << false << u"Today · 3:00 pm – 3:30 pm"_s;
        // The end is the midnight after the last day, so 15 to 16 January is one day and the text
        // shows no range.
        QTest::newRow("tomorrow, all day") << at(15, 0) << at(16, 0) << true << u"Tomorrow"_s;
        QTest::newRow("later, timed") << at(16, 10) << at(16, 11) << false
                                      << u"Thursday, January 16 · 10:00 am – 11:00 am"_s;
        QTest::newRow("later, all day") << at(17, 0) << at(18, 0) << true << u"Friday, January 17"_s;
        // In UTC this starts at 04:30 on the 15th, so "Today" comes out only if days are compared
        // in local time. The end falls on the next day but gets no date of its own.
        QTest::newRow("tonight near midnight is still today")
            << at(14, 23, 30) << at(15, 0, 30) << false << u"Today · 11:30 pm – 12:30 am"_s;
    }

    void when() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(QString, text);
        CalendarEvent e;
        e.start = start.toUTC();
        e.end = end.toUTC();
        e.isAllDay = allDay;
        // Now is passed in, so the result doesn't depend on the clock. Times go in as UTC and must
        // come out as local text.
        QCOMPARE(invites::when(e, at(14, 10, 12).toUTC(), Calendar::current()), text);
    }

    void organizerLine_data() {
        QTest::addColumn<bool>("organizer");
        QTest::addColumn<bool>("self");
        QTest::addColumn<QString>("eventId");
        QTest::addColumn<OptionalText>("line");
        // An empty optional means no line at all, which is different from an empty string.
        QTest::newRow("none") << false << false << u"e1"_s << OptionalText();
        QTest::newRow("the user") << true << true << u"e1"_s << OptionalText();
        QTest::newRow("someone else") << true << false << u"e1"_s << OptionalText(u"Priya Natarajan"_s);
        // Differs from the row above only in the event id, so the "repeats" mark must come from
        // the id's time suffix.
        QTest::newRow("a series") << true << false << u"e1_20250116T150000Z"_s
                                  << OptionalText(u"Priya Natarajan · repeats"_s);
    }

    void organizerLine() {
        QFETCH(bool, organizer);
        QFETCH(bool, self);
        QFETCH(QString, eventId);
        QFETCH(OptionalText, line);
        CalendarEvent e;
        e.eventId = eventId;
        if (organizer) e.organizer = person(u"priya@example.com"_s, u"Priya Natarajan"_s, self);
        QCOMPARE(invites::organizerLine(e), line);
    }

    void answers() {
        const QList<invites::Answer>& list = invites::answers();
        // A failed QCOMPARE leaves the function, so the indexing below never runs on a list of
        // another size.
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0], (invites::Answer{u"Yes"_s, u"checkmark"_s, u"accepted"_s, true}));
        QCOMPARE(list[1].status, u"tentative"_s);
        QCOMPARE(list[2].status, u"declined"_s);
        QCOMPARE(invites::answerHelp(list[1]), u"Reply maybe"_s);
    }

    void bell_data() {
        QTest::addColumn<int>("invitations");
        QTest::addColumn<int>("unread");
        QTest::addColumn<OptionalText>("badge");
        QTest::addColumn<QString>("help");
        QTest::newRow("nothing") << 0 << 0 << OptionalText() << u"Notifications"_s;
        QTest::newRow("two and three") << 2 << 3 << OptionalText(u"5"_s)
                                       << u"2 invitations awaiting your reply · 3 new notifications"_s;
        // A zero count drops its part of the help text and the separator too, and a count of one
        // takes the singular.
        QTest::newRow("one invitation") << 1 << 0 << OptionalText(u"1"_s) << u"1 invitation awaiting your reply"_s;
        QTest::newRow("one notice") << 0 << 1 << OptionalText(u"1"_s) << u"1 new notification"_s;
        QTest::newRow("99") << 90 << 9 << OptionalText(u"99"_s)
                            << u"90 invitations awaiting your reply · 9 new notifications"_s;
        // The cap applies to the sum: 60 + 40 = 100 turns into "99+", while 90 + 9 above still
        // shows as 99. The help text keeps the exact counts.
        QTest::newRow("100 and more") << 60 << 40 << OptionalText(u"99+"_s)
                                      << u"60 invitations awaiting your reply · 40 new notifications"_s;
    }

    void bell() {
        QFETCH(int, invitations);
        QFETCH(int, unread);
        QFETCH(OptionalText, badge);
        QFETCH(QString, help);
        QCOMPARE(invites::badgeText(invites::bellCount(invitations, unread)), badge);
        QCOMPARE(invites::bellHelp(invitations, unread), help);
    }

    // True only for a rise in the count with the last argument false; an equal or falling count
    // gives false, and so does a rise with it true.
    void swings() {
        QVERIFY(invites::bellSwings(2, 3, false));
        QVERIFY(!invites::bellSwings(3, 3, false));
        QVERIFY(!invites::bellSwings(3, 2, false));
        QVERIFY(!invites::bellSwings(2, 3, true));
    }
};

QTEST_MAIN(TestInviteRules)
}  // namespace tst_InviteRules
#include "tst_InviteRules.moc"
