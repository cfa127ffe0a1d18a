// The event details card's rules: where it stands, which calendar card it
// opens at, its texts (when, status, join, guests, notes, place) and its
// decisions (foot, reply, editor).

#include "Support/Calendar.h"
#include "Support/SafeLinks.h"
#include "TimeZoneScope.h"
#include "Views/Main/EventInspector/EventCardRules.h"

#include <QTest>
#include <QTextDocument>
#include <QUrlQuery>

namespace tst_EventCardRules {
using namespace Qt::StringLiterals;

using OptionalRect = std::optional<QRectF>;
using OptionalText = std::optional<QString>;

namespace {

const QString kAna = u"ana@example.com"_s;

// The instant depends on the local zone when this is called. QtTest runs initTestCase() before the
// data functions, so the rows are built in Lisbon time: UTC up to 30 March, an hour ahead after
// it.
QDateTime at(int day, int hour, int minute = 0, int second = 0) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second), Qt::LocalTime);
}

// The defaults make a guest who has not answered. The name stays unset, so a test that needs one
// sets it on the result.
Attendee person(const QString& email, const QString& response = u"needsAction"_s, bool self = false,
                bool resource = false) {
    Attendee a;
    a.email = email;
    a.responseStatus = response;
    a.isSelf = self;
    a.isResource = resource;
    return a;
}

// The times are stored in UTC, so the rules have to turn them back into the calendar's zone before
// they name a day or an hour. The id holds account, calendar and event id; eventId is its last
// part alone.
CalendarEvent sampleEvent(const QDateTime& start, const QDateTime& end) {
    CalendarEvent e;
    e.id = kAna + u"|primary|e1"_s;
    e.eventId = u"e1"_s;
    e.accountEmail = kAna;
    e.calendarId = u"primary"_s;
    e.title = u"Design review"_s;
    e.start = start.toUTC();
    e.end = end.toUTC();
    return e;
}

// Tuesday 4 March, 9:30 to 10:15, the 45 minutes that the status and join tests count against. An
// empty link leaves meetingURL unset instead of storing an empty address.
CalendarEvent meeting(const QString& link) {
    CalendarEvent e = sampleEvent(at(4, 9, 30), at(4, 10, 15));
    if (!link.isEmpty()) e.meetingURL = QUrl(link);
    return e;
}

// The index goes into the address, so two guests with the same answer are still different people.
QList<Attendee> answers(const QStringList& statuses) {
    QList<Attendee> out;
    for (qsizetype i = 0; i < statuses.size(); ++i) out << person(u"g%1@example.com"_s.arg(i), statuses[i]);
    return out;
}

}  // namespace

// The rules are plain functions that are handed what they depend on, such as the time, the
// calendar or the size of the overlay. That is why no test here needs a store, a window or a
// running clock.
class TestEventCardRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The expected texts, such as "Tue, Mar 4" and "9:30 AM", are those of this locale and
        // would differ under the machine's own.
        QLocale::setDefault(QLocale(u"en_US"_s));
        qputenv("TZ", "Europe/Lisbon");
    }

    // ---- the host ----

    void placement_data() {
        // The rows fit a card 380 wide, a gap of 12 to the anchor and a margin of 12 to the
        // overlay's edges. Beside an anchor, y centres the card on it, then keeps it off the
        // bottom, then holds it at 56 or lower.
        QTest::addColumn<OptionalRect>("anchor");
        QTest::addColumn<QSizeF>("overlay");
        QTest::addColumn<double>("cardHeight");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<eventcard::GrowAnchor>("grow");
        using G = eventcard::GrowAnchor;
        // The anchor ends at 300, so x is 300 + 12 = 312, and 312 + 380 = 692 stays within 988.
        // Its middle is at 330, so a card 200 high starts at 330 - 100 = 230.
        QTest::newRow("room on the right")
            << OptionalRect(QRectF(100, 300, 200, 60)) << QSizeF(1000, 800) << 200.0 << 312.0 << 230.0 << G::leading;
        // On the right the card would start at 912 and end at 1292. On the left it starts at 600 -
        // 12 - 380 = 208 and grows from its trailing edge, the one next to the anchor.
        QTest::newRow("right would pass 988: left")
            << OptionalRect(QRectF(600, 300, 300, 60)) << QSizeF(1000, 800) << 200.0 << 208.0 << 230.0 << G::trailing;
        // The right side would end at 792, past 688, and the left would start at -92. The card
        // then lies over the anchor, pushed back to 700 - 12 - 380 = 308, and grows from the top.
        QTest::newRow("neither side fits")
            << OptionalRect(QRectF(300, 300, 100, 60)) << QSizeF(700, 800) << 200.0 << 308.0 << 230.0 << G::top;
        // Centring gives 730 - 150 = 580, but a card 300 high has to start at 800 - 12 - 300 = 488
        // to stay inside.
        QTest::newRow("pushed up off the bottom")
            << OptionalRect(QRectF(100, 700, 200, 60)) << QSizeF(1000, 800) << 300.0 << 312.0 << 488.0 << G::leading;
        QTest::newRow("never above 56") << OptionalRect(QRectF(100, 10, 200, 30)) << QSizeF(1000, 800) << 300.0 << 312.0
                                        << 56.0 << G::leading;
        // The height counts as 600 - 24 = 576, which leaves 600 - 12 - 576 = 12 as the lowest
        // start. The limit of 56 is applied last and wins, so the order of the two limits matters.
        QTest::newRow("taller than the overlay less 24 counts as that")
            << OptionalRect(QRectF(100, 400, 200, 60)) << QSizeF(1000, 600) << 900.0 << 312.0 << 56.0 << G::leading;
        QTest::newRow("short overlay: 56 whatever the anchor")
            << OptionalRect(QRectF(100, 250, 200, 40)) << QSizeF(1000, 300) << 380.0 << 312.0 << 56.0 << G::leading;
        QTest::newRow("before measuring, 380 high") << OptionalRect(QRectF(100, 500, 200, 60)) << QSizeF(1000, 800)
                                                    << eventcard::kUnmeasuredHeight << 312.0 << 340.0 << G::leading;
        // Without an anchor the card is centred across, (1000 - 380) / 2 = 310, and its height has
        // no part in y.
        QTest::newRow("no anchor: centred at 96")
            << OptionalRect() << QSizeF(1000, 800) << 200.0 << 310.0 << 96.0 << G::top;
        // Centring would give (300 - 380) / 2 = -40, so the margin of 12 takes over.
        QTest::newRow("no anchor, narrow: 12 in")
            << OptionalRect() << QSizeF(300, 800) << 200.0 << 12.0 << 96.0 << G::top;
    }

    void placement() {
        QFETCH(OptionalRect, anchor);
        QFETCH(QSizeF, overlay);
        QFETCH(double, cardHeight);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(eventcard::GrowAnchor, grow);
        QCOMPARE(eventcard::placement(anchor, overlay, cardHeight), (eventcard::Place{x, y, grow}));
    }

    // The card asked about belongs to event e1 in each row; the first five columns say what is
    // open, and cardAnchor says which drawing of e1 is asking.
    void shows_data() {
        QTest::addColumn<bool>("popover");
        QTest::addColumn<QString>("popoverEvent");
        QTest::addColumn<QString>("popoverAnchor");
        QTest::addColumn<bool>("inspector");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("cardAnchor");
        QTest::addColumn<bool>("shows");
        QTest::newRow("the clicked card")
            << true << u"e1"_s << u"block-1.0"_s << false << u"e1"_s << u"block-1.0"_s << true;
        // One event can be drawn in more than one place, so a matching event id is not enough for
        // a popover: the anchor has to match as well.
        QTest::newRow("the event drawn elsewhere")
            << true << u"e1"_s << u"block-1.0"_s << false << u"e1"_s << u"month-1.0"_s << false;
        QTest::newRow("another event's popover")
            << true << u"e2"_s << u"block-1.0"_s << false << u"e2"_s << u"block-1.0"_s << false;
        // The inspector alone would open at this card, since e1 is selected. An open popover is
        // decisive, and it points at another card.
        QTest::newRow("the popover wins over the inspector")
            << true << u"e1"_s << u"block-1.0"_s << true << u"e1"_s << u"month-1.0"_s << false;
        // Without a popover the anchor plays no part: a card opens when the inspector is on and
        // its event is the selected one.
        QTest::newRow("inspector: every card of the selection")
            << false << QString() << QString() << true << u"e1"_s << u"month-1.0"_s << true;
        QTest::newRow("inspector of another event")
            << false << QString() << QString() << true << u"e2"_s << u"block-1.0"_s << false;
        QTest::newRow("nothing open") << false << QString() << QString() << false << u"e1"_s << u"block-1.0"_s << false;
    }

    void shows() {
        QFETCH(bool, popover);
        QFETCH(QString, popoverEvent);
        QFETCH(QString, popoverAnchor);
        QFETCH(bool, inspector);
        QFETCH(QString, selected);
        QFETCH(QString, cardAnchor);
        QFETCH(bool, shows);
        eventcard::Opened opened;
        // The popover is set only when the row has one, so the empty texts in the inspector rows
        // are placeholders that never reach the rule.
        if (popover) opened.popover = EventPopoverAnchor{popoverEvent, popoverAnchor};
        opened.showInspector = inspector;
        opened.selectedEventID = selected;
        QCOMPARE(eventcard::shows(opened, u"e1"_s, cardAnchor), shows);
    }

    // The body is as tall as its content, up to the card's height less 90, and that limit does not
    // fall below 120. With 800 the limit is 710; with 150 it would be 60 and is raised to 120.
    void bodyHeight_data() {
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<double>("height");
        // A content height of 0 means not measured yet, and 60 stands in for it so that the body
        // does not start out flat.
        QTest::newRow("unmeasured") << 0.0 << 800.0 << 60.0;
        QTest::newRow("grows with its content") << 300.0 << 800.0 << 300.0;
        QTest::newRow("then scrolls") << 900.0 << 800.0 << 710.0;
        QTest::newRow("a small card still allows 120") << 400.0 << 150.0 << 120.0;
    }

    void bodyHeight() {
        QFETCH(double, content);
        QFETCH(double, maxHeight);
        QFETCH(double, height);
        QCOMPARE(eventcard::bodyHeight(content, maxHeight), height);
    }

    // ---- title block and join ----

    void whenText_data() {
        // An all-day end is the midnight after the last day, so 4 to 7 March is three days. Days
        // are counted on the calendar: midnight of 29 March to midnight of 31 March is 47 hours in
        // Lisbon, which divided by 24 would give one whole day.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("text");
        QTest::newRow("timed") << at(4, 9, 30) << at(4, 10, 15) << false << u"Tue, Mar 4 · 9:30 AM – 10:15 AM"_s;
        QTest::newRow("timed past midnight: the start's day")
            << at(4, 23) << at(5, 1) << false << u"Tue, Mar 4 · 11:00 PM – 1:00 AM"_s;
        // A single day shows no count; the number of days appears from two on.
        QTest::newRow("one day") << at(4, 0) << at(5, 0) << true << u"Tue, Mar 4 · All day"_s;
        QTest::newRow("Tuesday to Friday's midnight")
            << at(4, 0) << at(7, 0) << true << u"Tue, Mar 4 · All day · 3 days"_s;
        // The clocks go forward on 30 March in Lisbon: still two days.
        QTest::newRow("over the change of the clocks")
            << at(29, 0) << at(31, 0) << true << u"Sat, Mar 29 · All day · 2 days"_s;
    }

    void whenText() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(QString, text);
        CalendarEvent e = sampleEvent(start, end);
        e.isAllDay = allDay;
        QCOMPARE(eventcard::whenText(e, Calendar::current()), text);
    }

    // The details of an event at a time the clocks show twice say which one.
    void whenTextTheNightTheClocksGoBack() {
        // These scopes replace the Lisbon zone and last until the function ends, so both calls of
        // Calendar::current() have to stay inside it.
        TimeZoneScope newYork("America/New_York");
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        // 5:30 UTC is 1:30 in New York at four hours behind. The clocks go back at 6:00 UTC, so an
        // hour later it is 1:30 again, now five hours behind.
        const QDateTime first = QDateTime::fromString(u"2027-11-07T05:30:00Z"_s, Qt::ISODate);
        CalendarEvent e = sampleEvent(first, first.addSecs(3600));
        QCOMPARE(eventcard::whenText(e, Calendar::current()), u"Sun, Nov 7 · 1:30 AM EDT – 1:30 AM EST"_s);
        // This event runs from 6:30 to 7:30 UTC. Its start is the second 1:30 and needs its zone
        // named; 2:30 comes once that night and stands without one.
        e = sampleEvent(first.addSecs(3600), first.addSecs(2 * 3600));
        QCOMPARE(eventcard::whenText(e, Calendar::current()), u"Sun, Nov 7 · 1:30 AM EST – 2:30 AM"_s);
    }

    void status_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<OptionalText>("text");
        QTest::addColumn<bool>("live");
        // The meeting runs from 9:30 to 10:15.
        QTest::newRow("25 minutes left") << at(4, 9, 50) << OptionalText(u"Now · 25 min left"_s) << true;
        // At 9:00 the meeting has not begun: no status text, and not live.
        QTest::newRow("an hour and a quarter") << at(4, 9, 0) << OptionalText() << false;
        // The 90 seconds left are rounded down to one minute.
        QTest::newRow("90 seconds: one minute") << at(4, 10, 13, 30) << OptionalText(u"Now · 1 min left"_s) << true;
        // Ten seconds round down to 0, which is raised to 1, so a running meeting does not show "0
        // min left".
        QTest::newRow("under a minute: still one") << at(4, 10, 14, 50) << OptionalText(u"Now · 1 min left"_s) << true;
        QTest::newRow("at the start exactly: live") << at(4, 9, 30) << OptionalText(u"Now · 45 min left"_s) << true;
        // The start belongs to the meeting and its end does not. At 10:15:00 it is no longer live
        // but not yet "Ended" either; the next row has that text a minute later.
        QTest::newRow("at the end exactly: nothing") << at(4, 10, 15) << OptionalText() << false;
        QTest::newRow("ended") << at(4, 10, 16) << OptionalText(u"Ended"_s) << false;
    }

    void status() {
        QFETCH(QDateTime, now);
        QFETCH(OptionalText, text);
        QFETCH(bool, live);
        const CalendarEvent e = meeting(QString());
        const std::optional<eventcard::Status> status = eventcard::status(e, now.toUTC());
        // The status is reduced to its text, or to nullopt when there is none, so one comparison
        // covers both the wording and its absence.
        QCOMPARE(status ? std::optional(status->text) : std::nullopt, text);
        QCOMPARE(eventcard::isLive(e, now.toUTC()), live);
        // The flag inside the status and isLive() are two ways to ask the same thing and have to
        // agree; "Ended" is a status that is not live.
        if (status) QCOMPARE(status->live, live);
    }

    // Join shows well before the start, here 90 minutes, and still at the exact end, when isLive()
    // already says no. A minute later it is gone, and without a link it does not show at all.
    void showsJoin() {
        const CalendarEvent linked = meeting(u"https://meet.google.com/abc-defg-hij"_s);
        QVERIFY(eventcard::showsJoin(linked, at(4, 8).toUTC()));       // joinable early
        QVERIFY(eventcard::showsJoin(linked, at(4, 10, 15).toUTC()));  // the instant of its end
        QVERIFY(!eventcard::showsJoin(linked, at(4, 10, 16).toUTC()));
        QVERIFY(!eventcard::showsJoin(meeting(QString()), at(4, 9).toUTC()));
        QCOMPARE(eventcard::opensAs(linked), u"Opens as ana@example.com"_s);
    }

    // The service is recognised by the host of the link, and whatever is not recognised gets the
    // general label.
    void joinLabel_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("label");
        QTest::newRow("Meet") << u"https://meet.google.com/abc-defg-hij"_s << u"Join Meet"_s;
        // A company's own subdomain counts, so the rule cannot ask for the bare host name.
        QTest::newRow("Zoom on a company's subdomain") << u"https://acme.zoom.us/j/123"_s << u"Join Zoom"_s;
        QTest::newRow("Teams, business") << u"https://teams.microsoft.com/l/meetup-join/x"_s << u"Join Teams"_s;
        QTest::newRow("Teams, consumer") << u"https://teams.live.com/meet/9312"_s << u"Join Teams"_s;
        QTest::newRow("Webex") << u"https://acme.webex.com/meet/ana"_s << u"Join Webex"_s;
        QTest::newRow("another service") << u"https://whereby.com/ana"_s << u"Join meeting"_s;
        // The host begins with a known name but ends in another domain, so a match has to sit at
        // the end of the host, not anywhere in it.
        QTest::newRow("a look-alike host") << u"https://zoom.us.example.com/j/1"_s << u"Join meeting"_s;
        // Here the known name stands in the path, which says nothing about where the link leads.
        QTest::newRow("the name in the path only") << u"https://example.com/meet.google.com/x"_s << u"Join meeting"_s;
        QTest::newRow("no link") << QString() << u"Join meeting"_s;
    }

    void joinLabel() {
        QFETCH(QString, link);
        QFETCH(QString, label);
        QCOMPARE(eventcard::joinLabel(meeting(link)), label);
    }

    // The text has to begin with the link. Words may follow it, but a word or even a single space
    // before it makes the answer no, because the text is not trimmed first.
    void isMeetingLink_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("link");
        QTest::newRow("a Meet link") << u"https://meet.google.com/abc-defg-hij"_s << true;
        // Scheme and host are compared without regard to letter case.
        QTest::newRow("letter case") << u"HTTPS://Acme.Zoom.US/j/123456"_s << true;
        QTest::newRow("words after the link") << u"https://acme.zoom.us/j/1 (passcode 42)"_s << true;
        QTest::newRow("no scheme") << u"meet.google.com/abc-defg-hij"_s << false;
        QTest::newRow("words before the link") << u"Room 4 or https://meet.google.com/abc-defg-hij"_s << false;
        QTest::newRow("a leading space") << u" https://meet.google.com/abc-defg-hij"_s << false;
        // A proper web link is not enough; the host has to be a known meeting service.
        QTest::newRow("a web page") << u"https://example.com/office"_s << false;
    }

    void isMeetingLink() {
        QFETCH(QString, text);
        QFETCH(bool, link);
        QCOMPARE(eventcard::isMeetingLink(text), link);
    }

    // The badge shows an answer the card would not show elsewhere. No response and "needsAction"
    // are both no answer, and once the user has a row among the guests the badge goes, or the
    // answer would stand there twice.
    void ownAnswerBadge() {
        CalendarEvent e = meeting(QString());
        QCOMPARE(eventcard::ownAnswerBadge(e), std::nullopt);
        e.myResponse = u"needsAction"_s;
        QCOMPARE(eventcard::ownAnswerBadge(e), std::nullopt);
        e.myResponse = u"tentative"_s;
        QCOMPARE(eventcard::ownAnswerBadge(e), std::optional(u"tentative"_s));
        // Among the guests, the user's own row carries the answer.
        e.attendees = {person(kAna, u"tentative"_s, true)};
        QCOMPARE(eventcard::ownAnswerBadge(e), std::nullopt);
    }

    // ---- guests ----

    void rsvpSummary_data() {
        // The parts come in the order yes, no, maybe, awaiting, whatever the order of the guests,
        // and a part with nobody in it is left out.
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("summary");
        QTest::newRow("three yes, two awaiting")
            << QStringList{u"accepted"_s, u"needsAction"_s, u"accepted"_s, u"accepted"_s, u"needsAction"_s}
            << u"3 yes · 2 awaiting"_s;
        // The "x" is no known answer and is counted as awaiting, so the parts add up to the number
        // of guests.
        QTest::newRow("every part, in order") << QStringList{u"tentative"_s, u"declined"_s, u"accepted"_s, u"x"_s}
                                              << u"1 yes · 1 no · 1 maybe · 1 awaiting"_s;
        QTest::newRow("all accepted") << QStringList(4, u"accepted"_s) << u"4 yes"_s;
        QTest::newRow("nobody answered") << QStringList(2, u"needsAction"_s) << u"2 awaiting"_s;
        // The comparison minds letter case: "Accepted" with a capital is not a yes, and neither is
        // an empty value.
        QTest::newRow("odd values await") << QStringList{u"Accepted"_s, u""_s} << u"2 awaiting"_s;
        QTest::newRow("no guests") << QStringList() << QString();
    }

    void rsvpSummary() {
        QFETCH(QStringList, statuses);
        QFETCH(QString, summary);
        QCOMPARE(eventcard::rsvpSummary(answers(statuses)), summary);
    }

    // Rooms are attendees too, marked by isResource. They are split off before the guests are
    // counted: three entries give two guests and one room, and the first guest is the entry after
    // the room.
    void guestsAndRooms() {
        CalendarEvent e = meeting(QString());
        e.attendees = {person(u"room@resource.example.com"_s, u"accepted"_s, false, true),
                       person(kAna, u"accepted"_s, true), person(u"sam@example.com"_s)};
        const QList<Attendee> guests = eventcard::guests(e);
        QCOMPARE(guests.size(), 2);
        QCOMPARE(guests.first().email, kAna);
        QCOMPARE(eventcard::rooms(e).size(), 1);
        QCOMPARE(eventcard::guestCountText(1), u"1 guest"_s);
        QCOMPARE(eventcard::guestCountText(2), u"2 guests"_s);
    }

    // Up to five guests each get a face. From six on, the fifth place goes to the number, so 6
    // gives 4 and +2, and a "+1" does not occur.
    void faces_data() {
        QTest::addColumn<int>("guests");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("extra");
        QTest::newRow("5 guests: all") << 5 << 5 << 0;
        QTest::newRow("6 guests: 4 and +2") << 6 << 4 << 2;
        QTest::newRow("40 guests: 4 and +36") << 40 << 4 << 36;
        QTest::newRow("one") << 1 << 1 << 0;
    }

    void faces() {
        QFETCH(int, guests);
        QFETCH(int, shown);
        QFETCH(int, extra);
        QCOMPARE(eventcard::faces(guests), (eventcard::Faces{shown, extra}));
    }

    // The name is taken from the first source that has one: "You" for the user, then the
    // attendee's own name, then the directory's, then one made from the address.
    void rowName_data() {
        QTest::addColumn<bool>("self");
        QTest::addColumn<QString>("name");
        QTest::addColumn<OptionalText>("directory");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the user, even with a name") << true << u"Ana Lima"_s << OptionalText() << u"You"_s;
        QTest::newRow("the attendee's name")
            << false << u"Sam Okafor"_s << OptionalText(u"Samuel"_s) << u"Sam Okafor"_s;
        QTest::newRow("the directory's name") << false << QString() << OptionalText(u"Jo Park"_s) << u"Jo Park"_s;
        // The part before the @ is turned into words: "jo.park" becomes "Jo Park".
        QTest::newRow("the address") << false << QString() << OptionalText() << u"Jo Park"_s;
    }

    void rowName() {
        QFETCH(bool, self);
        QFETCH(QString, name);
        QFETCH(OptionalText, directory);
        QFETCH(QString, shown);
        Attendee a = person(u"jo.park@example.com"_s, u"accepted"_s, self);
        // An empty column leaves the name unset, the state in which the rule moves on to the
        // directory.
        if (!name.isEmpty()) a.name = name;
        QCOMPARE(eventcard::rowName(a, directory), shown);
    }

    // The look is the same for a guest and for the user; the word is what differs, "Yes" for a
    // guest against "Going" for oneself. A value that is not one of the three answers gets the
    // look of no answer.
    void responseLook_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("guestWord");
        QTest::addColumn<QString>("ownWord");
        QTest::newRow("accepted") << u"accepted"_s << u"checkmark"_s << u"accent"_s << u"Yes"_s << u"Going"_s;
        QTest::newRow("declined") << u"declined"_s << u"xmark"_s << u"danger"_s << u"No"_s << u"Declined"_s;
        QTest::newRow("tentative") << u"tentative"_s << u"questionmark"_s << u"sand"_s << u"Maybe"_s << u"Maybe"_s;
        QTest::newRow("needsAction") << u"needsAction"_s << u"minus"_s << u"faint"_s << u"Awaiting"_s
                                     << u"Not responded"_s;
        QTest::newRow("empty") << QString() << u"minus"_s << u"faint"_s << u"Awaiting"_s << u"Not responded"_s;
        QTest::newRow("letter case counts")
            << u"Accepted"_s << u"minus"_s << u"faint"_s << u"Awaiting"_s << u"Not responded"_s;
    }

    void responseLook() {
        QFETCH(QString, status);
        QFETCH(QString, symbol);
        QFETCH(QString, tone);
        QFETCH(QString, guestWord);
        QFETCH(QString, ownWord);
        const eventcard::ResponseLook guest = eventcard::responseLook(status, false);
        QCOMPARE(guest.symbol, symbol);
        QCOMPARE(guest.tone, tone);
        QCOMPARE(guest.word, guestWord);
        // The glyph has to be the one symbolGlyph() gives for the symbol, so the two fields cannot
        // drift apart.
        QCOMPARE(guest.glyph, eventcard::symbolGlyph(symbol));
        QCOMPARE(eventcard::responseLook(status, true).word, ownWord);
    }

    // An address from someone else's calendar is the one recipient of the mail,
    // whatever it holds.
    void mailLink_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << u"sam@example.com"_s << u"mailto:sam@example.com"_s;
        QTest::newRow("a tag") << u"sam+cal@example.com"_s << u"mailto:sam%2Bcal@example.com"_s;
        // Left as they are, the ? would start the headers and the & would add a body. Encoded as
        // %3F, %3D and %26 they remain part of the address.
        QTest::newRow("headers and a body in it")
            << u"x@y.z?cc=boss@y.z&body=hi"_s << u"mailto:x@y.z%3Fcc%3Dboss@y.z%26body%3Dhi"_s;
        // A comma separates recipients in a mailto link, so it has to become %2C.
        QTest::newRow("a second recipient") << u"x@y.z,eve@evil.example"_s << u"mailto:x@y.z%2Ceve@evil.example"_s;
        QTest::newRow("a fragment") << u"x@y.z#attach=/etc/passwd"_s << u"mailto:x@y.z%23attach%3D%2Fetc%2Fpasswd"_s;
    }

    void mailLink() {
        QFETCH(QString, address);
        QFETCH(QString, link);
        const std::optional<QUrl> url = eventcard::mailLink(address);
        QVERIFY(url);
        // The encoded form is compared because a decoded one could hide whether a character was
        // escaped.
        QCOMPARE(url->toString(QUrl::FullyEncoded), link);
        QVERIFY(!url->hasQuery());
        QVERIFY(!url->hasFragment());
        QVERIFY(SafeLinks::isMailLink(*url));
    }

    // A text without an address gives no link at all, rather than a mailto link to nobody.
    void mailLinkNeedsAnAddress() { QCOMPARE(eventcard::mailLink(u"Room 4B"_s), std::nullopt); }

    // ---- place, notes and the assistant's note ----

    void place() {
        // An unset and an empty location are both no place. So is one that begins with a meeting
        // link, by the same reading as isMeetingLink(): letter case is ignored and the words after
        // the link do not save it.
        CalendarEvent e = meeting(QString());
        QCOMPARE(eventcard::place(e), std::nullopt);
        e.location = QString();
        QCOMPARE(eventcard::place(e), std::nullopt);
        e.location = u"   "_s;
        QCOMPARE(eventcard::place(e), std::optional(u"   "_s));  // blank space is a place
        e.location = u"HTTPS://meet.google.com/abc-defg-hij and Room 4"_s;
        QCOMPARE(eventcard::place(e), std::nullopt);
        // The link is not at the start, so this is a place, and its text is kept whole, link
        // included.
        e.location = u"Room 4, or https://meet.google.com/abc-defg-hij"_s;
        QCOMPARE(eventcard::place(e), std::optional(*e.location));
        e.location = u"https://example.com/office"_s;
        QCOMPARE(eventcard::place(e), std::optional(*e.location));
    }

    // The place is the one value of the search's q: nothing in it ends the value
    // or adds a parameter.
    void mapLink_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("link");
        QTest::newRow("spaces") << u"Harbour House Pier 3"_s
                                << u"https://maps.example.com/?q=Harbour%20House%20Pier%203"_s;
        // A bare & would end the value of q after "Fish ", so it becomes %26; the spaces become
        // %20.
        QTest::newRow("an ampersand") << u"Fish & Chips"_s << u"https://maps.example.com/?q=Fish%20%26%20Chips"_s;
        // A plus in a query is commonly read as a space, so it has to be written as %2B to
        // survive.
        QTest::newRow("equals and plus") << u"a=b+c"_s << u"https://maps.example.com/?q=a%3Db%2Bc"_s;
        QTest::newRow("a parameter of its own")
            << u"Cafe&output=embed#x"_s << u"https://maps.example.com/?q=Cafe%26output%3Dembed%23x"_s;
        // Accents are encoded as their UTF-8 bytes, two for the é: C3 and A9.
        QTest::newRow("accents") << u"Café Zürich"_s << u"https://maps.example.com/?q=Caf%C3%A9%20Z%C3%BCrich"_s;
    }

    void mapLink() {
        QFETCH(QString, place);
        QFETCH(QString, link);
        const std::optional<QUrl> url = eventcard::mapLink(place, QUrl(u"https://maps.example.com/"_s));
        QVERIFY(url);
        QCOMPARE(url->toString(QUrl::FullyEncoded), link);
        const QUrlQuery query(*url);
        // One item in the query shows that nothing in the place started a second parameter, and
        // decoding that item gives the place back unchanged.
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue(u"q"_s, QUrl::FullyDecoded), place);
    }

    // The base has to be a web address: a file address and an empty one both give no link.
    void mapLinkNeedsAWebSearch() {
        QCOMPARE(eventcard::mapLink(u"Room 4"_s, QUrl(u"file:///tmp/maps"_s)), std::nullopt);
        QCOMPARE(eventcard::mapLink(u"Room 4"_s, QUrl()), std::nullopt);
    }

    void descriptionText_data() {
        QTest::addColumn<OptionalText>("notes");
        QTest::addColumn<OptionalText>("shown");
        QTest::newRow("none") << OptionalText() << OptionalText();
        // Blank notes count as no notes and give nullopt, so there is nothing to show.
        QTest::newRow("blank space and line breaks") << OptionalText(u"  \n\t \n"_s) << OptionalText();
        QTest::newRow("plain, trimmed") << OptionalText(u"\n  Bring the mock-ups.  \n"_s)
                                        << OptionalText(u"Bring the mock-ups."_s);
        QTest::newRow("one angle bracket: as typed")
            << OptionalText(u"Budget < 10k"_s) << OptionalText(u"Budget < 10k"_s);
        // Having both brackets sends the text through the HTML reading, but a < followed by a
        // space opens no tag, so the words come out as typed.
        QTest::newRow("both in prose: still read as HTML")
            << OptionalText(u"a < b and c > d"_s) << OptionalText(u"a < b and c > d"_s);
        // This differs from blank notes: the markup is there but holds no words, and the result is
        // an empty text, not nullopt.
        QTest::newRow("tags only") << OptionalText(u"<p><br></p><div></div>"_s) << OptionalText(u""_s);
        // Entities are read by name, by decimal number and by hexadecimal number: 8364 is the euro
        // sign.
        QTest::newRow("entities")
            << OptionalText(u"<p>Fish &amp; Chips &lt;3 &quot;ok&quot; &#8364;5 &#x1F600; &nbsp;x&rsquo;s</p>"_s)
            << OptionalText(u"Fish & Chips <3 \"ok\" €5 😀  x’s"_s);
        // Neither the lone & in "R&D" nor the unknown name is dropped or changed; just the tags
        // go.
        QTest::newRow("an unknown entity stays")
            << OptionalText(u"<b>R&D &bogus; rocks</b>"_s) << OptionalText(u"R&D &bogus; rocks"_s);
        QTest::newRow("paragraphs and breaks")
            << OptionalText(u"<p>One</p><p>Two<br>Three</p>"_s) << OptionalText(u"One\nTwo\nThree"_s);
        // Line breaks and runs of spaces in the source become one space, as a browser would show
        // them; the pre row below is the exception and keeps both.
        QTest::newRow("white space of the source collapses")
            << OptionalText(u"<div>\n  Agenda:\n    <b>planning</b>\n</div>"_s) << OptionalText(u"Agenda: planning"_s);
        QTest::newRow("a list") << OptionalText(u"<ul><li>One</li><li>Two</li></ul>"_s)
                                << OptionalText(u"• One\n• Two"_s);
        // These elements go together with their content. The script holds a <b> in a string, which
        // must not be taken for a tag of the notes.
        QTest::newRow("scripts, styles and comments dropped")
            << OptionalText(u"<style>p{color:red}</style><!-- hidden --><script>alert('<b>')</script><p>Text</p>"_s)
            << OptionalText(u"Text"_s);
        QTest::newRow("a link keeps its words")
            << OptionalText(u"Notes: <a href=\"https://x.test/?a=1&b=2\">the doc</a>"_s)
            << OptionalText(u"Notes: the doc"_s);
        // The > inside the quotes does not end the tag; otherwise the rest of the title would leak
        // into the text.
        QTest::newRow("an attribute holding >")
            << OptionalText(u"<span title=\"a > b\">kept</span>"_s) << OptionalText(u"kept"_s);
        QTest::newRow("pre keeps its lines") << OptionalText(u"<pre>a  b\n  c</pre>"_s) << OptionalText(u"a  b\n  c"_s);
        // The unfinished <i takes what follows with it. Inline tags add no space either, hence
        // "Beforebold".
        QTest::newRow("a tag left open drops the rest")
            << OptionalText(u"Before<b>bold</b><i"_s) << OptionalText(u"Beforebold"_s);
    }

    void descriptionText() {
        QFETCH(OptionalText, notes);
        QFETCH(OptionalText, shown);
        QCOMPARE(eventcard::descriptionText(notes), shown);
    }

    // Nothing a tag names is read: style sheets, imported sheets and images stay
    // unfetched (the desktop's own HTML reading would ask for them).
    void notesReadNothingTheyName() {
        int asked = 0;
        // The provider is one setting for the whole process, so the present one is kept to be put
        // back.
        const QTextDocument::ResourceProvider before = QTextDocument::defaultResourceProvider();
        QTextDocument::setDefaultResourceProvider([&asked](const QUrl&) {
            ++asked;
            return QVariant();
        });
        const QString notes =
            u"<link rel=\"stylesheet\" href=\"file:///dev/zero\">"
            u"<style>@import url(file:///etc/passwd);</style>"
            u"<img src=\"file:///etc/shadow\"><p>Agenda</p>"_s;
        const std::optional<QString> shown = eventcard::descriptionText(notes);
        // Restored before the comparisons, because a QCOMPARE that fails returns from the function
        // at once and would leave the counting provider in place.
        QTextDocument::setDefaultResourceProvider(before);
        QCOMPARE(shown, std::optional(u"Agenda"_s));
        QCOMPARE(asked, 0);
    }

    void prepPrompt() {
        QCOMPARE(eventcard::prepPrompt(u"Design review"_s, u"Tue, Mar 4 · 9:30 AM – 10:15 AM"_s),
                 u"Prep me for \u201CDesign review\u201D (Tue, Mar 4 · 9:30 AM – 10:15 AM)"_s);
    }

    // ---- the foot ----

    void foot() {
        // The foot offers a reply when the user has an entry among the attendees. With no
        // attendees there is nothing to reply to, and the missing answer reads as "needsAction".
        CalendarEvent e = meeting(QString());
        QVERIFY(!eventcard::footReplies(e));
        QCOMPARE(eventcard::currentAnswer(e), u"needsAction"_s);
        e.attendees = {person(u"sam@example.com"_s, u"accepted"_s), person(kAna, u"needsAction"_s, true)};
        QVERIFY(eventcard::footReplies(e));
        // The organiser with an entry of their own answers like any guest.
        e.attendees[1].isOrganizer = true;
        QVERIFY(eventcard::footReplies(e));
        // The current answer is taken from myResponse, although the user's entry in the list still
        // says "needsAction".
        e.myResponse = u"tentative"_s;
        QCOMPARE(eventcard::currentAnswer(e), u"tentative"_s);
    }

    // A nullopt in the last column means that nothing is sent: either the chosen answer is the one
    // already given, or another reply is still running.
    void replyToSend_data() {
        QTest::addColumn<OptionalText>("current");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("replying");
        QTest::addColumn<OptionalText>("sent");
        QTest::newRow("no answer yet, Yes") << OptionalText() << u"accepted"_s << false << OptionalText(u"accepted"_s);
        QTest::newRow("the answer already given")
            << OptionalText(u"accepted"_s) << u"accepted"_s << false << OptionalText();
        QTest::newRow("another answer") << OptionalText(u"accepted"_s) << u"declined"_s << false
                                        << OptionalText(u"declined"_s);
        QTest::newRow("while a reply runs") << OptionalText(u"accepted"_s) << u"tentative"_s << true << OptionalText();
    }

    void replyToSend() {
        QFETCH(OptionalText, current);
        QFETCH(QString, chosen);
        QFETCH(bool, replying);
        QFETCH(OptionalText, sent);
        CalendarEvent e = meeting(QString());
        if (current) e.myResponse = *current;
        QCOMPARE(eventcard::replyToSend(chosen, e, replying), sent);
    }

    // An id that ends in an underscore and a time stamp is one occurrence of a repeating event,
    // and the help then says that the answer goes to the whole series.
    void replyHelp() {
        CalendarEvent e = meeting(QString());
        QCOMPARE(eventcard::replyHelp(e), u"Your answer"_s);
        e.eventId = u"abc_20250304T093000Z"_s;
        QCOMPARE(eventcard::replyHelp(e), u"Applies to every event in the series"_s);
    }

    void calendarFootText() {
        GoogleAccount account;
        account.email = kAna;
        GCalendar calendar;
        calendar.summary = u"Work"_s;
        // Without an account the text stays general even though the calendar has a name. With an
        // account the calendar's name is preferred, and the address fills in when there is no
        // calendar.
        QCOMPARE(eventcard::calendarFootText(std::nullopt, calendar), u"On your calendar"_s);
        QCOMPARE(eventcard::calendarFootText(account, std::nullopt), u"On ana@example.com"_s);
        QCOMPARE(eventcard::calendarFootText(account, calendar), u"On Work"_s);
    }

    // ---- the editor ----

    void canSave() {
        const CalendarEvent e = meeting(QString());
        // The baseline is the event as it was when the editor opened. Saving needs a difference
        // from it and an end later than the start.
        const EventEdits baseline = EventEdits::of(e);
        QVERIFY(!eventcard::canSave(std::nullopt, baseline, e));
        QVERIFY(!eventcard::canSave(baseline, baseline, e));  // opened, nothing typed
        EventEdits edits = baseline;
        edits.title = u"Design review, round 2"_s;
        QVERIFY(eventcard::canSave(edits, baseline, e));
        // Typing the old title back counts as no change: the values are compared, not whether
        // something was typed.
        edits.title = baseline.title;  // and back
        QVERIFY(!eventcard::canSave(edits, baseline, e));
        // The start moves to 10:25 while the end stays at 10:15. The edits do differ from the
        // baseline, so it is the order of the times that forbids saving.
        edits.start = e.end.addSecs(600);  // the start past the end
        QVERIFY(!eventcard::canSave(edits, baseline, e));
        edits.end = edits.start;  // equal is not after
        QVERIFY(!eventcard::canSave(edits, baseline, e));
        edits.end = edits.start.addSecs(1800);
        QVERIFY(eventcard::canSave(edits, baseline, e));
        // Without a baseline the event as it is now is the comparison.
        QVERIFY(!eventcard::canSave(EventEdits::of(e), std::nullopt, e));
        // These edits differ from the event itself, so saving is possible without a baseline.
        QVERIFY(eventcard::canSave(edits, std::nullopt, e));
    }

    // A title changed while the server changed the place keeps both.
    void savedEditsKeepWhatChangedElsewhere() {
        CalendarEvent e = meeting(QString());
        const EventEdits baseline = EventEdits::of(e);
        EventEdits edits = baseline;
        edits.title = u"Design review, round 2"_s;
        // The event changes after the baseline was taken, as when the server sends a new place
        // while the editor is open.
        e.location = u"Room 9"_s;
        // Three versions are merged: a field that differs from the baseline comes from the edits,
        // here the title, and the others come from the event as it is now, here the place.
        const std::optional<EventEdits> saved = eventcard::savedEdits(edits, baseline, e);
        QVERIFY(saved);
        QCOMPARE(saved->title, u"Design review, round 2"_s);
        QCOMPARE(saved->location, u"Room 9"_s);
        QCOMPARE(eventcard::savedEdits(std::nullopt, baseline, e), std::nullopt);
        // Without a baseline there is no telling which fields the user changed, so the edits are
        // returned as they are, with the old place.
        QCOMPARE(eventcard::savedEdits(edits, std::nullopt, e), std::optional(edits));
    }

    // An all-day event from Monday to Tuesday ends at Wednesday's midnight: "Ends"
    // shows Tuesday, and picking Thursday ends it at Friday's midnight.
    void allDayEnds_data() {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDateTime>("picked");
        QTest::addColumn<QDateTime>("stored");
        QTest::newRow("Monday to Tuesday, then Thursday") << at(5, 0) << QDate(2025, 3, 4) << at(6, 15) << at(7, 0);
        // Picking 30 March has to give midnight of the 31st. That day has 23 hours in Lisbon, so
        // adding 24 hours to its midnight would land at 1:00.
        QTest::newRow("to the day the clocks change") << at(30, 0) << QDate(2025, 3, 29) << at(30, 12) << at(31, 0);
    }

    void allDayEnds() {
        QFETCH(QDateTime, end);
        QFETCH(QDate, shown);
        QFETCH(QDateTime, picked);
        QFETCH(QDateTime, stored);
        const Calendar calendar = Calendar::current();
        QCOMPARE(calendar.day(eventcard::endsShown(end, true)), shown);
        // The time of day in the picked value is dropped: 15:00 on the 6th gives midnight of the
        // 7th.
        QCOMPARE(eventcard::endPicked(picked, true, calendar), stored);
        // Events with a time need no shift, so both functions hand back what they were given.
        QCOMPARE(eventcard::endsShown(end, false), end);
        QCOMPARE(eventcard::endPicked(picked, false, calendar), picked);
    }

    // An all-day event on a day whose clocks go forward (a shorter day) shows
    // that day as its last, and picking it again keeps the end.
    void allDayEndOnAChangingDay_data() {
        // The rows hold a plain day and not an instant, because the data function runs outside the
        // zone of the row; the end is worked out in the test, once the zone is set.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::newRow("Berlin, an hour forward") << QByteArray("Europe/Berlin") << QDate(2027, 3, 28);
        // The clocks jump from midnight to 1:00 here, so the day itself begins at 1:00 and a fixed
        // 0:00 would not exist.
        QTest::newRow("Havana, no midnight") << QByteArray("America/Havana") << QDate(2027, 3, 14);
        QTest::newRow("Sydney, an hour forward") << QByteArray("Australia/Sydney") << QDate(2027, 10, 3);
        QTest::newRow("Lord Howe, half an hour forward") << QByteArray("Australia/Lord_Howe") << QDate(2027, 10, 3);
        QTest::newRow("Sydney, an hour back") << QByteArray("Australia/Sydney") << QDate(2027, 4, 4);
    }
    void allDayEndOnAChangingDay() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        // The scope comes before Calendar::current(), which has to see the zone of the row.
        const TimeZoneScope inZone(zone);
        const Calendar calendar = Calendar::current();
        const QDateTime end = calendar.startOfDay(day.addDays(1));
        QCOMPARE(calendar.day(eventcard::endsShown(end, true)), day);
        // A round trip: the day shown for the end, picked again, has to give the same end to the
        // instant, or opening and closing the picker would move the event.
        QCOMPARE(eventcard::endPicked(eventcard::endsShown(end, true), true, calendar), end);
    }

    // Without guests there is no note at all, and the noun follows the number.
    void guestChangeNote() {
        QCOMPARE(eventcard::guestChangeNote(0), std::nullopt);
        QCOMPARE(eventcard::guestChangeNote(1), std::optional(u"1 guest will be asked about the change."_s));
        QCOMPARE(eventcard::guestChangeNote(3), std::optional(u"3 guests will be asked about the change."_s));
    }

    // On a 12-hour clock 12 pm is 12:00 and 12 am is 0:00, while 2 pm is 14:00. An invalid
    // QDateTime in the last column marks input that has to be refused.
    void typedTimes_data() {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<bool>("pm");
        QTest::addColumn<QDateTime>("time");
        QTest::newRow("morning") << u"9"_s << u"05"_s << false << at(4, 9, 5);
        QTest::newRow("afternoon") << u"2"_s << u"30"_s << true << at(4, 14, 30);
        QTest::newRow("noon") << u"12"_s << u"0"_s << true << at(4, 12, 0);
        QTest::newRow("midnight") << u"12"_s << u"00"_s << false << at(4, 0, 0);
        // Hour 13 is turned down rather than read as 1 pm, and minute 60 in the next row does not
        // carry over into the hour.
        QTest::newRow("hour 13") << u"13"_s << u"00"_s << false << QDateTime();
        QTest::newRow("minute 60") << u"1"_s << u"60"_s << false << QDateTime();
        QTest::newRow("no number") << u""_s << u"15"_s << false << QDateTime();
    }

    void typedTimes() {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(bool, pm);
        QFETCH(QDateTime, time);
        const Calendar calendar = Calendar::current();
        // The typed time replaces 16:45 and the day stays the 4th.
        const std::optional<QDateTime> typed = eventcard::withClock(at(4, 16, 45), hour, minute, pm, calendar);
        // Checked first, so that a refused input is compared as missing and the value below is
        // read only when there is one.
        QCOMPARE(typed.has_value(), time.isValid());
        if (typed) QCOMPARE(*typed, time);
        // The counterpart: a new day replaces the 4th and the time of 16:45 stays. It does not
        // depend on the row.
        QCOMPARE(eventcard::withDay(at(4, 16, 45), QDate(2025, 3, 6), calendar), at(6, 16, 45));
    }
};

QTEST_MAIN(TestEventCardRules)
}  // namespace tst_EventCardRules
#include "tst_EventCardRules.moc"
