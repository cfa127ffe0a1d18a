// The rules of the calendar's cards: hues, emphasis, texts and decisions of the
// event card, the task card and the task detail card.

#include "Support/Calendar.h"
#include "Support/Kit/Palettes.h"
#include "Support/Kit/Tokens.h"
#include "Views/Calendar/CalendarKit/CardKit.h"
#include "Views/Calendar/CalendarView/Cards/CardRules.h"

#include "TimeZoneScope.h"

#include <QTest>
#include <QTimeZone>

namespace tst_CardRules {
using namespace Qt::StringLiterals;
using cards::CardEmphasis;

using LayoutCells = std::vector<cards::LayoutCell>;
using PlacedCells = std::vector<std::pair<double, double>>;

namespace {

// Account of the meeting fixture and also the address of its self attendee, so a test can tell the
// user's own entry from a guest's; helpText expects it back as the third line.
const QString kMe = u"ana@example.com"_s;

// Local time, so its instant depends on the TZ that initTestCase sets. The default day, 14 January
// 2025, is a Tuesday, which the date texts in facts rely on.
QDateTime at(int hour, int minute = 0, int day = 14) {
    return QDateTime(QDate(2025, 1, day), QTime(hour, minute), Qt::LocalTime);
}

// The three flags are positional, so a room is person(email, false, true) and an organiser who is
// not the user is person(email, false, false, true).
Attendee person(const QString& email, bool self = false, bool resource = false, bool organizer = false) {
    Attendee a;
    a.email = email;
    a.isSelf = self;
    a.isResource = resource;
    a.isOrganizer = organizer;
    return a;
}

// Smallest event the rules accept here: 10:00 to 11:00, confirmed, with no guests, place or
// meeting link set. Each test gets its own copy and changes the fields it is about.
CalendarEvent meeting() {
    CalendarEvent e;
    e.id = u"e1"_s;
    e.accountEmail = kMe;
    e.title = u"Design review"_s;
    e.start = at(10);
    e.end = at(11);
    e.status = u"confirmed"_s;
    return e;
}

// Turns a hue into a word so that a failed comparison prints a readable name. A hue that is none
// of the five gives "?", which no row expects, so an unknown hue fails instead of passing
// unnoticed.
QString hueName(const kit::Hue& hue) {
    if (hue == kit::V8::slate()) return u"slate"_s;
    if (hue == kit::V8::sage()) return u"sage"_s;
    if (hue == kit::V8::sand()) return u"sand"_s;
    if (hue == kit::V8::plum()) return u"plum"_s;
    if (hue == cards::calTaskHue()) return u"task"_s;
    return u"?"_s;
}

// The id is a name-based UUID of a fixed string, so it is the same on each call and two tasks made
// here share it. The 90 minutes are what turn a 9:00 start into the 10:30 end expected in taskTime
// and facts.
TaskItem task(TaskSource source = TaskSource::local()) {
    TaskItem t;
    t.id = QUuid::createUuidV5(QUuid(), u"t"_s);
    t.title = u"Prepare the demo"_s;
    t.durationMinutes = 90;
    t.source = std::move(source);
    return t;
}

// Has no labels; facts adds one itself when it needs the label row.
LinearRef linearRef() {
    LinearRef r;
    r.identifier = u"ENG-4"_s;
    r.url = QUrl(u"https://linear.example/ENG-4"_s);
    return r;
}

// The repository is given with its owner because the source line must drop it: acme/web and 12
// become web#12.
GitHubRef githubRef() {
    GitHubRef r;
    r.repo = u"acme/web"_s;
    r.number = 12;
    r.url = QUrl(u"https://github.example/acme/web/pull/12"_s);
    return r;
}

// Pass nullopt for a message without a link, the case where sourceURL has to look elsewhere or
// give nothing.
SlackRef slackRef(std::optional<QUrl> permalink) {
    SlackRef r;
    r.permalink = std::move(permalink);
    return r;
}

// The title feeds the source line and the link feeds sourceURL, so a call can be named even when
// it has no transcript to open.
FirefliesRef fireflies(std::optional<QUrl> transcript) {
    FirefliesRef r;
    r.transcriptTitle = u"Weekly sync"_s;
    r.transcriptUrl = std::move(transcript);
    return r;
}

}  // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs the latter once
// for each row. Column names and types have to match the QFETCH lines exactly, or the test aborts
// at run time. Slots without a table run once.
class TestCardRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and their tables, so rows built with at() already
    // see the zone set here.
    void initTestCase() {
        // The expected texts hold English month names and a 12-hour clock, so the machine's own
        // locale must not decide them.
        QLocale::setDefault(QLocale(u"en_US"_s));
        // Fixes what local time means for at(). Tests that need another zone set up a
        // TimeZoneScope of their own.
        qputenv("TZ", "Europe/Lisbon");
    }

    // ---- live card or at-rest face ----

    void needsLiveCard_data() {
        // One flag at a time is moved away from rest, so a flag dropped from the rule fails its
        // own row.
        QTest::addColumn<cards::CardActivity>("activity");
        QTest::addColumn<bool>("live");
        // A default activity means a card at rest whose face can draw it. Since faceDraws = false
        // alone flips the answer in the next row, its default has to be true.
        QTest::newRow("at rest") << cards::CardActivity{} << false;
        QTest::newRow("a look the face lacks") << cards::CardActivity{.faceDraws = false} << true;
        QTest::newRow("hovered") << cards::CardActivity{.hovered = true} << true;
        // A press counts by itself: the rule may not assume that a pressed card is also hovered.
        QTest::newRow("pressed without hover") << cards::CardActivity{.pressed = true} << true;
        QTest::newRow("selected") << cards::CardActivity{.selected = true} << true;
        QTest::newRow("dragged") << cards::CardActivity{.dragSource = true} << true;
        QTest::newRow("resized") << cards::CardActivity{.resizing = true} << true;
        QTest::newRow("landing") << cards::CardActivity{.landing = true} << true;
        QTest::newRow("menu, rename or motion still on") << cards::CardActivity{.liveBusy = true} << true;
    }

    void needsLiveCard() {
        QFETCH(cards::CardActivity, activity);
        QFETCH(bool, live);
        QCOMPARE(cards::needsLiveCard(activity), live);
    }

    // The rows put the band in the bottom 7 points: for a height of 53 it starts at 53 - 7 = 46,
    // which is inside, and stops before 53, which is outside.
    void inResizeZone_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("canResize");
        QTest::addColumn<bool>("inZone");
        QTest::newRow("middle of the card") << 20.0 << 53.0 << true << false;
        QTest::newRow("just above the band") << 45.9 << 53.0 << true << false;
        QTest::newRow("top of the band") << 46.0 << 53.0 << true << true;
        QTest::newRow("bottom edge") << 52.9 << 53.0 << true << true;
        QTest::newRow("below the card") << 53.0 << 53.0 << true << false;
        // The same kind of place near the bottom edge that gives true above; only canResize
        // differs, and it overrides the position.
        QTest::newRow("a card that cannot be resized") << 50.0 << 53.0 << false << false;
        // At a height of 5 the band would start at -2, so the whole card is band and y = 1 is
        // inside it.
        QTest::newRow("a card shorter than the band") << 1.0 << 5.0 << true << true;
    }

    void inResizeZone() {
        QFETCH(double, y);
        QFETCH(double, height);
        QFETCH(bool, canResize);
        QFETCH(bool, inZone);
        QCOMPARE(cards::inResizeZone(y, height, canResize), inZone);
    }

    // The six inputs come in the order isEvent, declined, held, compact, dayView, noted, with the
    // answer last. A false here means the card needs the live item even at rest, through faceDraws
    // in needsLiveCard.
    void restFaceDraws_data() {
        QTest::addColumn<bool>("isEvent");
        QTest::addColumn<bool>("declined");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("dayView");
        QTest::addColumn<bool>("noted");
        QTest::addColumn<bool>("draws");
        QTest::newRow("event, week") << true << false << false << false << false << false << true;
        QTest::newRow("event, day, tall") << true << false << false << false << true << false << true;
        // Declined and held each rule the face out by themselves, for a week card too.
        QTest::newRow("event, declined") << true << true << false << true << false << false << false;
        QTest::newRow("event, held") << true << false << true << false << false << false << false;
        QTest::newRow("event with a note, week") << true << false << false << false << false << true << true;
        // A note matters only together with the day view: the week row just above has the same
        // note and is still drawn.
        QTest::newRow("event with a note, day") << true << false << false << true << true << true << false;
        QTest::newRow("task, week, tall") << false << false << false << false << false << false << true;
        QTest::newRow("task, day, compact") << false << false << false << true << true << false << true;
        // For a task the day view is drawn only when compact. A tall event in the day view has no
        // such limit, as the second row shows.
        QTest::newRow("task, day, tall") << false << false << false << false << true << false << false;
        QTest::newRow("task, held") << false << false << true << true << false << false << false;
    }

    void restFaceDraws() {
        QFETCH(bool, isEvent);
        QFETCH(bool, declined);
        QFETCH(bool, held);
        QFETCH(bool, compact);
        QFETCH(bool, dayView);
        QFETCH(bool, noted);
        QFETCH(bool, draws);
        QCOMPARE(cards::restFaceDraws(isEvent, declined, held, compact, dayView, noted), draws);
    }

    // ---- hues ----

    void hueBands_data() {
        // Each band includes its lower bound and excludes its upper one, which is why the rows
        // come in pairs such as 17.9 and 18. Plum lies across the wrap of the circle: it starts at
        // 280 and also holds 0 up to 18.
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("hue");
        QTest::newRow("red") << 0.0 << u"plum"_s;
        QTest::newRow("17.9") << 17.9 << u"plum"_s;
        QTest::newRow("18") << 18.0 << u"sand"_s;
        QTest::newRow("71.9") << 71.9 << u"sand"_s;
        QTest::newRow("72") << 72.0 << u"sage"_s;
        // Only shows that 185 already belongs to slate; the exact place where sage ends is not
        // pinned by this table.
        QTest::newRow("185") << 185.0 << u"slate"_s;
        QTest::newRow("279.9") << 279.9 << u"slate"_s;
        QTest::newRow("280") << 280.0 << u"plum"_s;
    }

    void hueBands() {
        QFETCH(double, angle);
        QFETCH(QString, hue);
        QCOMPARE(hueName(cards::CalHues::forAngle(angle)), hue);
    }

    // Adds to the bands of hueBands the colours that have no usable angle. Those fall to slate.
    void nearestHue_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("hue");
        QTest::newRow("grey") << QColor(128, 128, 128) << u"slate"_s;
        // Its angle is 0, which would be plum, but a saturation of 0.17 is too weak to count, so
        // it is treated like grey. The pure red in the next row has the same angle and does become
        // plum.
        QTest::newRow("barely tinted") << QColor::fromHsvF(0.0f, 0.17f, 0.9f) << u"slate"_s;
        QTest::newRow("pure red") << QColor(255, 0, 0) << u"plum"_s;
        // HSV angle about 200, inside the slate band. The three rows after it lie near 44, 149 and
        // 288 and so land in sand, sage and plum.
        QTest::newRow("google blue") << QColor(u"#039BE5"_s) << u"slate"_s;
        QTest::newRow("banana") << QColor(u"#F6BF26"_s) << u"sand"_s;
        QTest::newRow("basil") << QColor(u"#0B8043"_s) << u"sage"_s;
        QTest::newRow("grape") << QColor(u"#8E24AA"_s) << u"plum"_s;
        // A default QColor is invalid, as a colour string that cannot be parsed would be; it must
        // still give a hue.
        QTest::newRow("unreadable") << QColor() << u"slate"_s;
    }

    void nearestHue() {
        QFETCH(QColor, color);
        QFETCH(QString, hue);
        QCOMPARE(hueName(cards::CalHues::nearest(color)), hue);
    }

    // The cache is shared by the whole process, so sizes are compared with the one found at the
    // start, not with fixed numbers. The +1 holds only while no earlier test has asked for this
    // same derived palette.
    void hueCache() {
        const qsizetype before = cards::CalHues::cacheSize();
        // The task palette has a hue of its own and is answered without adding an entry.
        QCOMPARE(hueName(cards::CalHues::hue(kit::EventPalette::task())), u"task"_s);
        QCOMPARE(cards::CalHues::cacheSize(), before);
        const kit::EventPalette lavender = kit::EventPalette::derived(u"#7986CB");
        const kit::Hue& first = cards::CalHues::hue(lavender);
        QCOMPARE(cards::CalHues::cacheSize(), before + 1);
        // Compares addresses, not values: the second call must return the very entry the first one
        // made. Callers hold a reference, so an entry that was rebuilt or moved would leave them
        // with a dangling one.
        QCOMPARE(&cards::CalHues::hue(lavender), &first);
        QCOMPARE(cards::CalHues::cacheSize(), before + 1);
    }

    // ---- detail line, hour labels, arrival ----

    void cardDetail_data() {
        // The line is built from up to three parts, place, guests and service, joined by a middle
        // dot. A part with nothing to say is left out with its dot, and with no parts there is no
        // line at all, not an empty one.
        QTest::addColumn<std::optional<QString>>("location");
        QTest::addColumn<QList<Attendee>>("attendees");
        QTest::addColumn<QString>("meetingLink");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("nothing") << std::optional<QString>() << QList<Attendee>{} << QString()
                                 << std::optional<QString>();
        // Only the first line of the place is used. Of the three attendees the user is not
        // counted, but the organiser is, which leaves 2 guests.
        QTest::newRow("all three") << std::optional(u"Room 4\nBuilding B"_s)
                                   << QList<Attendee>{person(kMe, true), person(u"sam@x.test"_s),
                                                      person(u"jo@x.test"_s, false, false, true)}
                                   << u"https://acme.zoom.us/j/1"_s << std::optional(u"Room 4 · 2 guests · Zoom"_s);
        // A place of blanks counts as no place, and neither the user nor a room is a guest, so the
        // count is 0 and all the parts drop out.
        QTest::newRow("blank place, self and room only")
            << std::optional(u" \t "_s) << QList<Attendee>{person(kMe, true), person(u"room@x.test"_s, false, true)}
            << QString() << std::optional<QString>();
        // One guest takes the singular.
        QTest::newRow("one guest, meet") << std::optional<QString>() << QList<Attendee>{person(u"sam@x.test"_s)}
                                         << u"https://meet.google.com/abc-defg-hij"_s
                                         << std::optional(u"1 guest · Google Meet"_s);
        // A link to a service the rule does not name leaves the place alone, with no dot after it.
        QTest::newRow("another service adds nothing") << std::optional(u"Café"_s) << QList<Attendee>{}
                                                      << u"https://whereby.com/ana"_s << std::optional(u"Café"_s);
    }

    void cardDetail() {
        QFETCH(std::optional<QString>, location);
        QFETCH(QList<Attendee>, attendees);
        QFETCH(QString, meetingLink);
        QFETCH(std::optional<QString>, expected);
        CalendarEvent e = meeting();
        e.location = location;
        e.attendees = attendees;
        // Left unset for an empty string, so those rows test an event without a link and not one
        // with an empty URL.
        if (!meetingLink.isEmpty()) e.meetingURL = QUrl(meetingLink);
        QCOMPARE(cards::cardDetail(e), expected);
    }

    // The join button stays inside the selection ring (1.5 points) whatever the card's height.
    void joinPlace_data() {
        // A compact card gets a button of its height less 6, held between 10 and 18, and centred.
        // A tall card gets a fixed size and margin that depend on the view.
        QTest::addColumn<double>("cardHeight");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("dayView");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("trailing");
        // 19 - 6 = 13 for the height, and (19 - 13) / 2 = 3 above it.
        QTest::newRow("a 15-minute card: cut to fit, centred") << 19.0 << true << false << 13.0 << 3.0 << 3.0;
        // 28 - 6 = 22 is more than the full 18, so it stays at 18 with (28 - 18) / 2 = 5 above.
        QTest::newRow("a 30-minute card: whole, centred") << 28.0 << true << true << 18.0 << 5.0 << 3.0;
        // 12 - 6 = 6 is raised to the minimum of 10, which leaves only (12 - 10) / 2 = 1 above.
        QTest::newRow("a sliver: never under 10") << 12.0 << true << false << 10.0 << 1.0 << 3.0;
        QTest::newRow("tall week card") << 64.0 << false << false << 18.0 << 3.0 << 3.0;
        QTest::newRow("tall day card with the label") << 64.0 << false << true << 24.0 << 7.0 << 7.0;
    }
    void joinPlace() {
        QFETCH(double, cardHeight);
        QFETCH(bool, compact);
        QFETCH(bool, dayView);
        QFETCH(double, height);
        QFETCH(double, top);
        QFETCH(double, trailing);
        const cards::JoinPlace p = cards::joinPlace(cardHeight, compact, dayView);
        // The parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(p, (cards::JoinPlace{height, top, trailing}));
        // Below 16 the minimum height of 10 no longer leaves 3 points on both sides, so the ring
        // cannot be cleared; the 12-point sliver has a top of 1. From 16 up the check must hold:
        // for 19, the bottom is 3 + 13 = 16, under 17.5.
        if (cardHeight >= 16) {
            // Clear of the ring on every side it comes near.
            QVERIFY(p.top >= 1.5 && p.trailing >= 1.5);
            QVERIFY(p.top + p.height <= cardHeight - 1.5);
        }
    }

    // The edges of the 12-hour clock: 0 and 12 both read 12, told apart by AM and PM, and 13
    // starts again at 1.
    void hourLabels() {
        QCOMPARE(cards::gutterHourLabel(0), u"12 AM"_s);
        QCOMPARE(cards::gutterHourLabel(9), u"9 AM"_s);
        QCOMPARE(cards::gutterHourLabel(12), u"12 PM"_s);
        QCOMPARE(cards::gutterHourLabel(13), u"1 PM"_s);
        QCOMPARE(cards::gutterHourLabel(23), u"11 PM"_s);
    }

    // The delay grows with the index up to 14 and then stays, so index 20 waits no longer than 14:
    // 0.49 is 14 steps of 0.035. The flag removes the wait altogether, even for a capped index.
    void arrival() {
        QCOMPARE(cards::arrivalDelay(0, false), 0.0);
        QCOMPARE(cards::arrivalDelay(14, false), 0.49);
        QCOMPARE(cards::arrivalDelay(20, false), 0.49);
        QCOMPARE(cards::arrivalDelay(20, true), 0.0);
    }

    // ---- event cards ----

    void emphasis_data() {
        // The rows pin the order in which the reasons are weighed: declined first, then held, then
        // cancelled, then whether the user is invited, and only then the answer.
        QTest::addColumn<std::optional<QString>>("response");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("invited");
        QTest::addColumn<bool>("held");
        QTest::addColumn<CardEmphasis>("expected");
        const std::optional<QString> none;
        // Declined wins over held, so a declined event is never shown as held.
        QTest::newRow("declined and held")
            << std::optional(u"declined"_s) << u"confirmed"_s << true << true << CardEmphasis::normal;
        // Held is looked at before the status, so cancelling does not remove it.
        QTest::newRow("held and cancelled") << none << u"cancelled"_s << true << true << CardEmphasis::held;
        // The same unanswered invitation as the waiting row below, but cancelled: there is nothing
        // left to answer.
        QTest::newRow("cancelled, unanswered") << none << u"cancelled"_s << true << false << CardEmphasis::normal;
        // Without an entry for the user among the attendees no answer is expected, so a missing
        // response does not mean waiting.
        QTest::newRow("user not among guests") << none << u"confirmed"_s << false << false << CardEmphasis::normal;
        QTest::newRow("unanswered") << none << u"confirmed"_s << true << false << CardEmphasis::waiting;
        // An explicit needsAction is treated just like no response at all.
        QTest::newRow("needs action") << std::optional(u"needsAction"_s) << u"confirmed"_s << true << false
                                      << CardEmphasis::waiting;
        QTest::newRow("accepted") << std::optional(u"accepted"_s) << u"confirmed"_s << true << false
                                  << CardEmphasis::normal;
    }

    void emphasis() {
        QFETCH(std::optional<QString>, response);
        QFETCH(QString, status);
        QFETCH(bool, invited);
        QFETCH(bool, held);
        QFETCH(CardEmphasis, expected);
        CalendarEvent e = meeting();
        e.myResponse = response;
        e.status = status;
        // Another person organises, so the only thing that varies about the user is whether they
        // are on the list.
        e.attendees = {person(u"sam@x.test"_s, false, false, true)};
        if (invited) e.attendees << person(kMe, true);
        QCOMPARE(cards::emphasis(e, held), expected);
    }

    // Full hours lose their minutes and no am or pm is written: 9:00 to 10:30 reads 9 – 10:30. The
    // short text gives its place to the held notice, while the day view text keeps the time and
    // appends the notice.
    void timeTexts() {
        CalendarEvent e = meeting();
        e.start = at(9);
        e.end = at(10, 30);
        QCOMPARE(cards::eventTimeText(e, CardEmphasis::normal), u"9 – 10:30"_s);
        QCOMPARE(cards::eventTimeText(e, CardEmphasis::held), u"Held by Plenwick"_s);
        QCOMPARE(cards::eventDayTimeText(e, CardEmphasis::held), u"9 – 10:30 · Held by Plenwick"_s);
        QCOMPARE(cards::eventDayTimeText(e, CardEmphasis::waiting), u"9 – 10:30 · Waiting on you"_s);
        // Minutes under ten keep their zero, so 13:05 reads 1:05 and not 1:5.
        e.start = at(13, 5);
        e.end = at(14);
        QCOMPARE(cards::compactRange(e.start, e.end), u"1:05 – 2"_s);
    }

    // What a screen reader hears of a card's time in the column of a day: the
    // card's own text for an event within the day, else both ends in full.
    void spokenTimes_data() {
        // The emphasis travels as an int and is cast back in the test. 3 March 2026 is a Tuesday,
        // which gives the Tue, Wed and Thu of the expected texts.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("emphasis");
        QTest::addColumn<QString>("spoken");
        const int normal = int(CardEmphasis::normal);
        QTest::newRow("within the day") << u"2026-03-03 10:00"_s << u"2026-03-03 10:45"_s << u"2026-03-03"_s << normal
                                        << u"10 – 10:45"_s;
        // An end at exactly the next midnight still belongs to the day, so the card's short form
        // is used and the midnight reads 12.
        QTest::newRow("to the closing midnight")
            << u"2026-03-03 22:00"_s << u"2026-03-04 00:00"_s << u"2026-03-03"_s << normal << u"10 – 12"_s;
        // The weekday is spoken only for the end that lies outside the column's day: the start on
        // Tuesday gets one, the end on the column's own Wednesday does not.
        QTest::newRow("continued from the day before")
            << u"2026-03-03 22:00"_s << u"2026-03-04 02:00"_s << u"2026-03-04"_s << normal
            << u"from Tue 10:00 PM until 2:00 AM"_s;
        QTest::newRow("its first day, ending the next")
            << u"2026-03-03 22:00"_s << u"2026-03-04 02:00"_s << u"2026-03-03"_s << normal
            << u"from 10:00 PM until Wed 2:00 AM"_s;
        // Both ends are outside the column, so both carry their weekday.
        QTest::newRow("a day it runs through") << u"2026-03-03 22:00"_s << u"2026-03-05 09:30"_s << u"2026-03-04"_s
                                               << normal << u"from Tue 10:00 PM until Thu 9:30 AM"_s;
        QTest::newRow("continued, waiting on you")
            << u"2026-03-03 22:00"_s << u"2026-03-04 02:00"_s << u"2026-03-04"_s << int(CardEmphasis::waiting)
            << u"from Tue 10:00 PM until 2:00 AM · Waiting on you"_s;
        // New York's clocks show 1:30 twice that night. The offset -05:00 picks the second one,
        // and the text names EST to say so; the start on Saturday is unambiguous and gets no zone.
        QTest::newRow("continued into the night the clocks go back")
            << u"2026-10-31 22:00"_s << u"2026-11-01T01:30:00-05:00"_s << u"2026-11-01"_s << normal
            << u"from Sat 10:00 PM until 1:30 AM EST"_s;
        // With no column the day of the event's start is used, so the text equals that of the
        // first-day row above.
        QTest::newRow("no day: the event's own") << u"2026-03-03 22:00"_s << u"2026-03-04 02:00"_s << QString()
                                                 << normal << u"from 10:00 PM until Wed 2:00 AM"_s;
    }
    void spokenTimes() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, day);
        QFETCH(int, emphasis);
        // Replaces the Lisbon clock of initTestCase for this test. It stands before the calendar
        // is taken, so that the calendar works in New York's zone.
        TimeZoneScope zone("America/New_York");
        LocaleScope english(QLocale(u"en_US"_s));
        const Calendar cal = Calendar::current();
        // "yyyy-MM-dd HH:mm" on New York's clock, or an instant with its offset.
        const auto instant = [&](const QString& text) {
            // Serves to tell the two forms apart: text with an offset does not match the pattern
            // and gives an invalid value, which sends it to the ISO parser. A matching text lends
            // only its date and time, and the calendar makes the instant.
            const QDateTime wall = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
            return wall.isValid() ? cal.date(wall.date(), wall.time()) : QDateTime::fromString(text, Qt::ISODate);
        };
        CalendarEvent e = meeting();
        e.start = instant(start);
        e.end = instant(end);
        // Uses the calendar's own start of the day, in the zone set above. An empty day becomes
        // nullopt, not an invalid date.
        const std::optional<QDateTime> column =
            day.isEmpty() ? std::nullopt : std::optional(cal.startOfDay(QDate::fromString(day, Qt::ISODate)));
        // QTEST compares with the named column of the current row, so that column needs no QFETCH.
        QTEST(cards::eventSpokenTime(e, CardEmphasis(emphasis), column), "spoken");
    }

    // All day takes the place of the time, and the waiting notice follows it after a dot as it
    // does for timed events.
    void allDaySpokenNames() {
        QCOMPARE(cards::allDaySpokenName(u"Team offsite"_s, CardEmphasis::normal), u"Team offsite, All day"_s);
        QCOMPARE(cards::allDaySpokenName(u"Team offsite"_s, CardEmphasis::waiting),
                 u"Team offsite, All day · Waiting on you"_s);
    }

    // Cells as (size, minimum); placed as (position, size).
    // A card at a time the clocks show twice says which one it means; the
    // week's short task card too.
    void timeTextsTheNightTheClocksGoBack() {
        // In Berlin the clocks go back at 01:00 UTC on this date, from 3:00 to 2:00, so the hour
        // after 2:00 comes twice.
        TimeZoneScope berlin("Europe/Berlin");
        CalendarEvent e = meeting();
        // Given in UTC because the wall time alone could mean either instant: 00:30 UTC is the
        // first 2:30, and an hour later, 01:30 UTC, is the second.
        e.start = QDateTime::fromString(u"2027-10-31T00:30:00Z"_s, Qt::ISODate);
        e.end = e.start.addSecs(3600);
        QCOMPARE(cards::eventTimeText(e, CardEmphasis::normal), u"2:30 CEST – 2:30 CET"_s);
        QCOMPARE(cards::eventDayTimeText(e, CardEmphasis::waiting), u"2:30 CEST – 2:30 CET · Waiting on you"_s);
        TaskItem t;
        // Starts at the second 2:30, so 30 minutes later it is 3:00, a time that occurs once and
        // therefore carries no zone.
        t.scheduledStart = e.end;
        t.durationMinutes = 30;
        QCOMPARE(cards::taskTimeText(t, true, false), std::optional(u"2:30 CET"_s));
        QCOMPARE(cards::taskTimeText(t, false, true), std::optional(u"2:30 CET – 3"_s));
    }

    // Starts are added up unrounded and only then rounded; a cell's size is the next rounded start
    // less the spacing and its own start. Rounding each size by itself would let the error grow
    // along the row and open uneven gaps.
    void snapToPixels_data() {
        using Cells = LayoutCells;
        using Placed = PlacedCells;
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("width");
        QTest::addColumn<Placed>("placed");
        QTest::newRow("none") << Cells{} << 6.0 << 40.0 << Placed{};
        // Starts are 0, 12 + 6 = 18 and 18 + 30 + 6 = 54. The last cell ignores its own 14.4 and
        // runs to the rounded width: 80 - 54 = 26.
        QTest::newRow("whole cells, the last to the row's end")
            << Cells{{12, 12}, {30, 0}, {14.4, 0}} << 6.0 << 80.4 << Placed{{0, 12}, {18, 30}, {54, 26}};
        // A shrunk title ends where the time's rounded start leaves it.
        QTest::newRow("a cell between pixels") << Cells{{14, 14}, {49.38, 0}, {47, 47}, {0, 0}} << 6.0 << 128.38
                                               << Placed{{0, 14}, {20, 49}, {75, 47}, {128, 0}};
        // The third start is 18 + 33.5 + 6 = 57.5, which becomes 58, so the second cell grows to
        // 58 - 6 - 18 = 34. The width of 57.5 also rounds to 58, leaving 0 for the last.
        QTest::newRow("halves round up") << Cells{{12, 12}, {33.5, 0}, {0, 0}} << 6.0 << 57.5
                                         << Placed{{0, 12}, {18, 34}, {58, 0}};
        // Up to the row's end the last cell would have 30 - 24 = 6, but its minimum of 20 holds,
        // so the row ends at 44, past its width.
        QTest::newRow("narrower than its minimums")
            << Cells{{12, 12}, {0, 0}, {20, 20}} << 6.0 << 30.0 << Placed{{0, 12}, {18, 0}, {24, 20}};
    }
    void snapToPixels() {
        QFETCH(LayoutCells, cells);
        QFETCH(double, spacing);
        QFETCH(double, width);
        QFETCH(PlacedCells, placed);
        const auto got = cards::snapToPixels(cells, spacing, width);
        // A failed QCOMPARE leaves the function, so the loop below never indexes past the expected
        // cells.
        QCOMPARE(got.size(), placed.size());
        for (size_t i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].position, placed[i].first);
            QCOMPARE(got[i].size, placed[i].second);
        }
    }

    // The limit for compact is 32 times the text scale and belongs to compact: 48 at 1.5 still is.
    // In the stacking order a depth is worth 100 and being raised 10, so raising a card cannot
    // lift it over the next depth.
    void compactAndStacking() {
        QVERIFY(cards::isCompact(32, 1.0));
        QVERIFY(!cards::isCompact(32.5, 1.0));
        QVERIFY(cards::isCompact(48, 1.5));
        QCOMPARE(cards::stackingOrder(2, true), 210);
        QCOMPARE(cards::stackingOrder(2, false), 200);
        QCOMPARE(cards::stackingOrder(0, false), 0);
    }

    // Which of two cards of a column lies above: (depth, raised, place in the layout) each.
    void columnZ_data() {
        // A QPoint serves only as a pair of integers here. The layout index may decide only
        // between cards of equal order, so whatever it adds must stay smaller than a step of the
        // order.
        QTest::addColumn<QPoint>("lower");  // depth, layout index
        QTest::addColumn<bool>("lowerRaised");
        QTest::addColumn<QPoint>("upper");
        QTest::addColumn<bool>("upperRaised");
        QTest::newRow("equal order: the later in the layout") << QPoint(0, 2) << false << QPoint(0, 3) << false;
        // Order 0 against 10: the raised card wins although its index is 1 against 9.
        QTest::newRow("a hovered card over a later one") << QPoint(0, 9) << false << QPoint(0, 1) << true;
        // Raised at depth 0 gives 10, quiet at depth 1 gives 100, so hovering a parent never hides
        // the card nested in it.
        QTest::newRow("a nested card over its hovered parent") << QPoint(0, 0) << true << QPoint(1, 1) << false;
        // 100 against 110 with an index as high as 9999: the index must add less than those 10.
        QTest::newRow("a raised nested card over a quiet one") << QPoint(1, 9999) << false << QPoint(1, 4) << true;
        QTest::newRow("past the last place the order still wins") << QPoint(0, 20000) << false << QPoint(1, 0) << false;
    }

    void columnZ() {
        QFETCH(QPoint, lower);
        QFETCH(bool, lowerRaised);
        QFETCH(QPoint, upper);
        QFETCH(bool, upperRaised);
        const double below = cards::columnZ(cards::stackingOrder(lower.x(), lowerRaised), lower.y());
        const double above = cards::columnZ(cards::stackingOrder(upper.x(), upperRaised), upper.y());
        // Strictly greater, since equal values would leave the choice to the order of the items in
        // the scene.
        QVERIFY2(above > below, qPrintable(u"%1 over %2"_s.arg(above).arg(below)));
    }

    // At scale 1 a further line fits for each 15.6 points: 58.5, 74.1 and 89.7 open the second,
    // third and fourth. The count stays between 1 and 4, however short or tall the card is.
    void weekTitleLines_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << 20.0 << 1.0 << 1;
        QTest::newRow("58.4") << 58.4 << 1.0 << 1;
        QTest::newRow("58.5") << 58.5 << 1.0 << 2;
        QTest::newRow("74.1") << 74.1 << 1.0 << 3;
        QTest::newRow("89.7") << 89.7 << 1.0 << 4;
        QTest::newRow("tall") << 400.0 << 1.0 << 4;
        // At scale 1 a height of 100 would give 4 lines; the larger text leaves room for 2.
        QTest::newRow("scaled") << 100.0 << 1.6 << 2;
    }

    void weekTitleLines() {
        QFETCH(double, height);
        QFETCH(double, scale);
        QFETCH(int, lines);
        QCOMPARE(cards::weekTitleLines(height, scale), lines);
    }

    // A 45-minute card at the usual hour height has room for its title only.
    void weekShowsTime_data() {
        // The same height of 55 passes at scale 1 and fails at 1.6, so the room needed has to grow
        // with the text.
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("shows");
        QTest::newRow("45 minutes") << 38.0 << 1.0 << false;
        QTest::newRow("just fits") << 43.0 << 1.0 << true;
        QTest::newRow("an hour") << 55.0 << 1.0 << true;
        QTest::newRow("an hour, large text") << 55.0 << 1.6 << false;
    }
    void weekShowsTime() {
        QFETCH(double, height);
        QFETCH(double, scale);
        QFETCH(bool, shows);
        QCOMPARE(cards::weekShowsTime(height, scale), shows);
    }

    void helpText_data() {
        // The hint needs three things together: the user organises the event, the calendar does
        // not forbid writing, and the event has a time to drag.
        QTest::addColumn<bool>("organiser");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("hint");
        // An unknown calendar counts as writable, so its absence does not remove the hint.
        QTest::newRow("own event, unknown calendar") << true << QString() << false << true;
        QTest::newRow("own event, writer") << true << u"writer"_s << false << true;
        QTest::newRow("own event, reader") << true << u"reader"_s << false << false;
        // Owning the calendar is not enough when someone else organises the event.
        QTest::newRow("invited") << false << u"owner"_s << false << false;
        QTest::newRow("all day") << true << u"owner"_s << true << false;
    }

    void helpText() {
        QFETCH(bool, organiser);
        QFETCH(QString, role);
        QFETCH(bool, allDay);
        QFETCH(bool, hint);
        CalendarEvent e = meeting();
        e.isAllDay = allDay;
        // The flag goes to exactly one of the two, so the event has one organiser in each row.
        e.attendees = {person(kMe, true, false, organiser), person(u"sam@x.test"_s, false, false, !organiser)};
        // Stays empty for a row without a role, which is how an unknown calendar is passed.
        std::optional<GCalendar> calendar;
        if (!role.isEmpty()) {
            calendar.emplace();
            calendar->accessRole = role;
        }
        // The lines are title, time, account and, if it applies, the hint. Reading them with
        // value() gives an empty string for a missing line, so a short text fails the comparison
        // instead of the index.
        const QStringList lines = cards::helpText(e, calendar).split(u'\n');
        QCOMPARE(lines.value(0), u"Design review"_s);
        QCOMPARE(lines.value(1), u"10:00 am – 11:00 am"_s);
        QCOMPARE(lines.value(2), kMe);
        QCOMPARE(lines.size() == 4, hint);
        if (hint) QCOMPARE(lines.value(3), u"Drag to move · drag the bottom edge to change the length"_s);
        // Being changeable and having the drag hint differ only for the all-day row: such an event
        // may be changed, yet there is no edge to drag.
        QCOMPARE(cards::mayChange(e, calendar), hint || allDay);
    }

    void anchorId_data() {
        // The number is the seconds since the start of 2001 in UTC, written with at least one
        // decimal.
        QTest::addColumn<std::optional<QDateTime>>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << std::optional<QDateTime>() << u"block-0.0"_s;
        // 8779 days after the start of 2001, times 86400, is 758505600.
        QTest::newRow("whole") << std::optional(QDateTime(QDate(2025, 1, 14), QTime(0, 0), Qt::UTC))
                               << u"block-758505600.0"_s;
        QTest::newRow("fraction") << std::optional(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC))
                                  << u"block-1.5"_s;
        // One day earlier gives a negative number, so its minus sign follows the dash of the
        // prefix and two dashes are right.
        QTest::newRow("before 2001") << std::optional(QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC))
                                     << u"block--86400.0"_s;
    }

    void anchorId() {
        QFETCH(std::optional<QDateTime>, day);
        QFETCH(QString, expected);
        QCOMPARE(cards::anchorId(day), expected);
    }

    void noteAsChip() {
        // Exactly 34 characters, the longest note that still fits. The accented last letter must
        // count as one; a count of UTF-8 bytes would go over the limit.
        const QString note34 = u"n"_s.repeated(33) + u"é"_s;
        QVERIFY(cards::noteAsChip(note34, false, false));
        QVERIFY(!cards::noteAsChip(note34 + u"x"_s, false, false));
        // Either flag alone keeps even a short note from being a chip.
        QVERIFY(!cards::noteAsChip(u"short"_s, true, false));
        QVERIFY(!cards::noteAsChip(u"short"_s, false, true));
        QVERIFY(!cards::noteAsChip(std::nullopt, false, false));
    }

    void joinLink_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("text");
        // The authuser value is replaced, not added a second time: 0 becomes the event's account,
        // so the link opens for the account the event belongs to.
        QTest::newRow("meet, account chosen")
            << u"https://meet.google.com/abc-defg-hij?authuser=0"_s
            << u"https://meet.google.com/abc-defg-hij?authuser=ana@example.com"_s << u"Join Meet"_s;
        QTest::newRow("zoom") << u"https://acme.zoom.us/j/123"_s << u"https://acme.zoom.us/j/123"_s << u"Join Zoom"_s;
        QTest::newRow("teams") << u"https://teams.microsoft.com/l/meetup-join/x"_s
                               << u"https://teams.microsoft.com/l/meetup-join/x"_s << u"Join Teams"_s;
        // A service without a name of its own keeps its link untouched and gets the bare word.
        QTest::newRow("another service") << u"https://whereby.com/ana"_s << u"https://whereby.com/ana"_s << u"Join"_s;
        // The host only begins with a known name and really ends in another domain, so neither a
        // link nor the service's name is given.
        QTest::newRow("look-alike host refused") << u"https://zoom.us.evil.test/j/1"_s << QString() << u"Join"_s;
        // Link and text are decided apart: the host is enough for the name, but without a meeting
        // path there is nothing to join.
        QTest::newRow("not a meeting path") << u"https://zoom.us/pricing"_s << QString() << u"Join Zoom"_s;
        QTest::newRow("not a web link") << u"javascript:alert(1)"_s << QString() << u"Join "_s;
        QTest::newRow("none") << QString() << QString() << u"Join "_s;
    }

    void joinLink() {
        QFETCH(QString, url);
        QFETCH(QString, link);
        QFETCH(QString, text);
        CalendarEvent e = meeting();
        if (!url.isEmpty()) e.meetingURL = QUrl(url);
        const std::optional<QUrl> joined = cards::joinLink(e);
        QCOMPARE(joined ? joined->toString() : QString(), link);
        QCOMPARE(cards::joinText(e), text);
        // 10:30 is within the meeting, so only the link decides. The two lines after it show that
        // a false flag, or a time a minute past the end, hides the button even for a valid link.
        QCOMPARE(cards::showsJoin(e, true, at(10, 30)), !link.isEmpty());
        QVERIFY(!cards::showsJoin(e, false, at(10, 30)));
        QVERIFY(!cards::showsJoin(e, true, at(11, 1)));
    }

    // The fixture names no provider, so the first check pins the default.
    void openInText() {
        CalendarEvent e = meeting();
        QCOMPARE(cards::openInText(e), u"Open in Google Calendar"_s);
        e.calendarProvider = u"microsoft"_s;
        QCOMPARE(cards::openInText(e), u"Open in Outlook"_s);
    }

    // Each pair holds a start and the moment it was left. The start 10:00:59 matches 10:00, 59
    // seconds off, but not 10:02, 61 seconds off. The state lasts just under 2.5 seconds from that
    // moment: 2400 ms is in, 2500 ms is out.
    void solidified() {
        const QList<std::pair<QDateTime, QDateTime>> left{{at(10, 0).addSecs(59), at(10, 30)}};
        QVERIFY(cards::solidified(at(10), left, at(10, 30).addMSecs(2400)));
        QVERIFY(!cards::solidified(at(10), left, at(10, 30).addMSecs(2500)));
        QVERIFY(!cards::solidified(at(10, 2), left, at(10, 30)));
    }

    // ---- task cards ----

    void taskTime() {
        TaskItem t = task();
        QCOMPARE(cards::taskTimeText(t, false, true), std::optional<QString>());
        t.scheduledStart = at(9);
        QCOMPARE(cards::taskTimeText(t, false, true), std::optional(u"9 – 10:30"_s));
        QCOMPARE(cards::taskTimeText(t, true, true), std::optional(u"9 – 10:30"_s));
        QCOMPARE(cards::taskTimeText(t, true, false), std::optional(u"9:00"_s));
    }

    void sourceLines_data() {
        // The three functions are checked on the same task, since a card shows their results
        // together.
        QTest::addColumn<TaskItem>("item");
        QTest::addColumn<std::optional<QString>>("line");
        QTest::addColumn<std::optional<QUrl>>("url");
        QTest::addColumn<QString>("verb");
        QTest::newRow("local") << task() << std::optional<QString>() << std::optional<QUrl>() << u"Open in Slack"_s;
        QTest::newRow("linear") << task(TaskSource::linear(linearRef())) << std::optional(u"Linear · ENG-4"_s)
                                << std::optional(linearRef().url) << u"Open in Linear"_s;
        QTest::newRow("github") << task(TaskSource::github(githubRef())) << std::optional(u"GitHub · web#12"_s)
                                << std::optional(githubRef().url) << u"Open on GitHub"_s;
        QTest::newRow("slack without permalink")
            << task(TaskSource::slack(slackRef(std::nullopt))) << std::optional(u"From Slack"_s)
            << std::optional<QUrl>() << u"Open in Slack"_s;
        const QUrl permalink(u"https://slack.example/p1"_s);
        const QUrl transcript(u"https://fireflies.example/t1"_s);
        TaskItem slackAndCall = task(TaskSource::slack(slackRef(permalink)));
        // A call is a field beside the source, so a task can come from a message and have a call
        // as well.
        slackAndCall.fireflies = fireflies(transcript);
        QTest::newRow("slack with a call")
            << slackAndCall << std::optional(u"From Slack"_s) << std::optional(permalink) << u"Open in Fireflies"_s;
        TaskItem slackCallNoLink = task(TaskSource::slack(slackRef(std::nullopt)));
        slackCallNoLink.fireflies = fireflies(transcript);
        // The transcript is the fallback for the link only; the line still names the message as
        // the source.
        QTest::newRow("slack without permalink, with a call")
            << slackCallNoLink << std::optional(u"From Slack"_s) << std::optional(transcript) << u"Open in Fireflies"_s;
        TaskItem call = task();
        call.fireflies = fireflies(std::nullopt);
        // The line uses the transcript's title even though there is nothing to open.
        QTest::newRow("call without transcript")
            << call << std::optional(u"From Weekly sync"_s) << std::optional<QUrl>() << u"Open in Fireflies"_s;
    }

    void sourceLines() {
        QFETCH(TaskItem, item);
        QFETCH(std::optional<QString>, line);
        QFETCH(std::optional<QUrl>, url);
        QFETCH(QString, verb);
        QCOMPARE(cards::taskSourceLine(item), line);
        QCOMPARE(cards::sourceURL(item), url);
        QCOMPARE(cards::sourceVerb(item), verb);
    }

    // No value means there is nothing to save, either because the draft is blank or because it
    // equals the present title.
    void rename_data() {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<std::optional<QString>>("expected");
        // The trimmed blanks include the tab and the no-break space, not just plain spaces.
        QTest::newRow("blanks around") << u" \tNew title\u00A0 "_s << std::optional(u"New title"_s);
        QTest::newRow("empty") << u"   "_s << std::optional<QString>();
        // The comparison comes after trimming, so added blanks alone do not count as a rename.
        QTest::newRow("unchanged") << u" Prepare the demo "_s << std::optional<QString>();
        // Line breaks are not among the characters trimmed here, unlike in detailNotes, which
        // strips them.
        QTest::newRow("line breaks stay") << u"\nTitle"_s << std::optional(u"\nTitle"_s);
    }

    void rename() {
        QFETCH(QString, draft);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(cards::renamedTitle(draft, u"Prepare the demo"_s), expected);
    }

    // ---- detail card ----

    void notes_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("empty") << u""_s << std::optional<QString>();
        QTest::newRow("blank") << u" \n\t\n"_s << std::optional<QString>();
        // Notes that only repeat the title once trimmed are dropped, so the card does not show the
        // same text twice.
        QTest::newRow("the title") << u"\n Prepare the demo \n"_s << std::optional<QString>();
        QTest::newRow("notes") << u"\n- bring slides\n"_s << std::optional(u"- bring slides"_s);
    }

    void notes() {
        QFETCH(QString, notes);
        QFETCH(std::optional<QString>, expected);
        TaskItem t = task();
        t.notes = notes;
        QCOMPARE(cards::detailNotes(t), expected);
    }

    // Only 1 to 4 have a label; 0 and the values on either side of the range give none. The last
    // field is true for 1 alone.
    void priorities() {
        QCOMPARE(cards::priority(0), std::optional<cards::PriorityLabel>());
        QCOMPARE(cards::priority(-1), std::optional<cards::PriorityLabel>());
        QCOMPARE(cards::priority(5), std::optional<cards::PriorityLabel>());
        QCOMPARE(cards::priority(1),
                 std::optional(cards::PriorityLabel{u"Urgent"_s, u"exclamationmark.square.fill"_s, true}));
        QCOMPARE(cards::priority(2), std::optional(cards::PriorityLabel{u"High"_s, u"chart.bar.fill"_s, false}));
        QCOMPARE(cards::priority(3), std::optional(cards::PriorityLabel{u"Medium"_s, u"chart.bar.fill"_s, false}));
        QCOMPARE(cards::priority(4), std::optional(cards::PriorityLabel{u"Low"_s, u"chart.bar"_s, false}));
        QCOMPARE(cards::capitalizedState(u"open"_s), u"Open"_s);
        // Each word gets a capital and the rest of it is put in lower case, so IN becomes In.
        QCOMPARE(cards::capitalizedState(u"IN review"_s), u"In Review"_s);
    }

    // The token may go out only over https, with a connection, and to the given host or a name
    // below it. Each false row breaks one of these conditions.
    void linearToken_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("connection");
        QTest::addColumn<bool>("sends");
        const std::optional<QString> conn(u"lin-1"_s);
        QTest::newRow("upload host") << u"https://uploads.linear.app/a/b.png"_s << conn << true;
        QTest::newRow("its subdomain") << u"https://eu.uploads.linear.app/a.png"_s << conn << true;
        // Scheme and host have no letter case in a URL, so this is the same address as the first
        // row.
        QTest::newRow("letter case") << u"HTTPS://Uploads.Linear.App/a.png"_s << conn << true;
        QTest::newRow("no connection") << u"https://uploads.linear.app/a.png"_s << std::optional<QString>() << false;
        QTest::newRow("plain http") << u"http://uploads.linear.app/a.png"_s << conn << false;
        // Ends with the same text as the host but without a dot before it, so it is a sibling and
        // not a subdomain. A plain endsWith would wrongly accept it.
        QTest::newRow("look-alike suffix") << u"https://evil-uploads.linear.app/a.png"_s << conn << false;
        QTest::newRow("host as a prefix") << u"https://uploads.linear.app.evil.test/a.png"_s << conn << false;
        // Only the host may be compared: here the expected name stands in the path of another one.
        QTest::newRow("in the path") << u"https://evil.test/uploads.linear.app/a.png"_s << conn << false;
        QTest::newRow("another host") << u"https://images.example/a.png"_s << conn << false;
        QTest::newRow("relative") << u"notes/a.png"_s << conn << false;
    }

    void linearToken() {
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, connection);
        QFETCH(bool, sends);
        QCOMPARE(cards::sendsLinearToken(QUrl(url), connection, u"uploads.linear.app"), sends);
    }

    void facts() {
        // One minute after the 10:30 end of the task scheduled below, so that its time counts as
        // missed.
        const QDateTime now = at(10, 31);
        const QDateTime today = at(0);
        TaskItem t = task(TaskSource::linear(linearRef()));
        // A linked task with no dates and no labels has no facts: an absent value gives no row.
        QVERIFY(cards::taskFacts(t, now, today).isEmpty());

        t.scheduledStart = at(9);
        t.dueDate = at(0, 0, 13);
        t.source.linearRef();
        // std::get throws if the source holds another type, so this works only because the task
        // was made from a LinearRef.
        std::get<LinearRef>(t.source.payload).labels = {LinearLabel{u"Bug"_s, u"#EB5757"_s}};
        QList<cards::TaskFact> facts = cards::taskFacts(t, now, today);
        // The order is fixed, schedule, due date, labels, and the checks below go by index. The
        // size is checked first so that they stay in range.
        QCOMPARE(facts.size(), 3);
        QCOMPARE(facts[0].symbol, u"clock"_s);
        QCOMPARE(facts[0].text, u"Tuesday, January 14"_s);
        QCOMPARE(facts[0].detail, std::optional(u"9:00 am – 10:30 am · 1 hr 30 min"_s));
        // The alarm comes from the end of the slot, 9:00 plus 90 minutes, being before now.
        QVERIFY(facts[0].alarm);
        QCOMPARE(facts[1].text, u"Due Monday, January 13"_s);
        QVERIFY(facts[1].alarm);
        QVERIFY(facts[2].isLabels);

        // Due today is not overdue, and completing the task also silences the schedule's alarm
        // although its end is still past. The completion row is added last, at index 3.
        t.dueDate = today;
        t.isCompleted = true;
        t.completedAt = at(10, 5);
        facts = cards::taskFacts(t, now, today);
        QCOMPARE(facts.size(), 4);
        QVERIFY(!facts[0].alarm);
        QVERIFY(!facts[1].alarm);
        QCOMPARE(facts[3].text, u"Completed Tuesday, January 14"_s);
        QCOMPARE(facts[3].detail, std::optional(u"10:05 am"_s));

        // The due date of a GitHub task gives no row, even though it lies in the past.
        TaskItem github = task(TaskSource::github(githubRef()));
        github.dueDate = at(0, 0, 1);
        QVERIFY(cards::taskFacts(github, now, today).isEmpty());
        // Completed but without a completion time, so there is no row for that either.
        github.isCompleted = true;
        QVERIFY(cards::taskFacts(github, now, today).isEmpty());
    }
};

QTEST_MAIN(TestCardRules)
}  // namespace tst_CardRules
#include "tst_CardRules.moc"
