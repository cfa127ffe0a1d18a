// What the two calendar services send back, read as the program's events:
// Google's event record and Graph's, their times (all-day days in time zones
// other than the machine's, daylight-saving days), and the meeting links
// found in free text. (The JSON fixtures write "/" as "\/": moc would read
// two slashes inside a raw string as the start of a comment.)
#include "Models/GCalendar.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Services/Microsoft/GraphCalendarAPI.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_EventMapping {
using namespace Qt::StringLiterals;

namespace {

// The account address has capitals on purpose. googleFields expects them unchanged in the event's
// id and accountEmail, so the mapping must copy the calendar's spelling and not lower it.
GCalendar googleCalendar() {
    GCalendar c;
    c.id = u"team@group.calendar.google.com"_s;
    c.accountEmail = u"Ann@Acme.example"_s;
    c.colorHex = u"#33B679"_s;
    return c;
}

// The id holds "/" and "=", which graphGuests expects to find unescaped inside the event's
// composed id. No meeting providers are set here; graphMeetingProvider fills them in on its own
// copy.
GCalendar outlookCalendar() {
    GCalendar c;
    c.id = u"AAMkADcal/x="_s;
    c.accountEmail = u"Ann@Acme.example"_s;
    c.colorHex = u"#0078D4"_s;
    return c;
}

// Runs both stages, decoding and then mapping. An empty result means the mapper left the event
// out, while a record of the wrong shape throws DecodeError before the mapper is reached. The
// parameter may share its name with the namespace, because a name in front of "::" is looked up
// among namespaces and types only.
std::optional<CalendarEvent> google(const QByteArray& json) {
    return GoogleCalendarAPI::map(json::fromBytes<GoogleEventJSON::Item>(json), googleCalendar());
}

std::optional<CalendarEvent> graph(const QByteArray& json) {
    return GraphCalendarAPI::map(json::fromBytes<GraphEventJSON>(json), outlookCalendar());
}

// Expected instants are written with a trailing "Z". Qt reads an ISO text without an offset as
// local time, so leaving it off would make the expectation move with the zone a test has set.
QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); }

// Keeps the list's order and repeats, so one comparison against the result checks who is listed,
// how many there are and in which order.
QStringList emails(const QList<Attendee>& list) {
    QStringList out;
    for (const Attendee& a : list) out << a.email;
    return out;
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds.
// QFETCH looks columns up by name and type, so a renamed or retyped column must be changed in both
// places. The class has no fields, so rows and tests share nothing through it.
class TestEventMapping : public QObject {
    Q_OBJECT

private slots:
    // ---- Google: times ------------------------------------------------------------------------

    void googleTimes_data() {
        // The start and end columns hold whole JSON values, not just times, so that a row can pass
        // an object with any mix of keys, or a bare null.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QString>("expectedStart");  // empty: no event
        QTest::addColumn<QString>("expectedEnd");
        QTest::addColumn<bool>("allDay");
        // The zone is Berlin although the times are in UTC: a time with its own offset must come
        // out the same wherever the machine is.
        QTest::newRow("UTC with Z") << QByteArray("Europe/Berlin")
                                    << QByteArray(R"({"dateTime":"2025-03-04T15:30:00Z"})")
                                    << QByteArray(R"({"dateTime":"2025-03-04T16:00:00Z"})") << "2025-03-04T15:30:00Z"
                                    << "2025-03-04T16:00:00Z" << false;
        // 10:30 at five hours behind UTC is 15:30Z. If the zone name were used in place of the
        // offset, 10:30 in Tokyo would give 01:30Z.
        QTest::newRow("offset, zone text ignored")
            << QByteArray("UTC") << QByteArray(R"({"dateTime":"2025-03-04T10:30:00-05:00","timeZone":"Asia/Tokyo"})")
            << QByteArray(R"({"dateTime":"2025-03-04T11:00:00-05:00"})") << "2025-03-04T15:30:00Z"
            << "2025-03-04T16:00:00Z" << false;
        // The 250 milliseconds must survive the mapping; cutting the time to whole seconds would
        // make the comparison of starts fail.
        QTest::newRow("fractional seconds")
            << QByteArray("UTC") << QByteArray(R"({"dateTime":"2025-03-04T15:30:00.250Z"})")
            << QByteArray(R"({"dateTime":"2025-03-04T16:00:00Z"})") << "2025-03-04T15:30:00.250Z"
            << "2025-03-04T16:00:00Z" << false;
        // A dateTime that can't be parsed does not end the attempt: the date beside it is used,
        // and the event then counts as all-day.
        QTest::newRow("unreadable time, readable day")
            << QByteArray("UTC") << QByteArray(R"({"dateTime":"soon","date":"2025-03-04"})")
            << QByteArray(R"({"date":"2025-03-05"})") << "2025-03-04T00:00:00Z"
            << "2025-03-05T00:00:00Z" << true;
        // Local midnights of the machine's zone; a daylight-saving day is 23 or 25 hours long.
        QTest::newRow("spring forward in Berlin")
            << QByteArray("Europe/Berlin") << QByteArray(R"({"date":"2025-03-30"})")
            << QByteArray(R"({"date":"2025-03-31"})") << "2025-03-29T23:00:00Z"
            << "2025-03-30T22:00:00Z" << true;
        // Midnight on 2 November is still four hours behind UTC, midnight on the 3rd is five, so
        // the event lasts 25 hours. Adding 24 hours to the start would end it at 04:00Z, an hour
        // early.
        QTest::newRow("fall back in New York")
            << QByteArray("America/New_York") << QByteArray(R"({"date":"2025-11-02"})")
            << QByteArray(R"({"date":"2025-11-03"})") << "2025-11-02T04:00:00Z"
            << "2025-11-03T05:00:00Z" << true;
        // India is 5 hours 30 minutes ahead, so midnight on 1 June is 18:30Z on 31 May. An offset
        // rounded to whole hours would fail here.
        QTest::newRow("half-hour zone") << QByteArray("Asia/Kolkata") << QByteArray(R"({"date":"2025-06-01"})")
                                        << QByteArray(R"({"date":"2025-06-02"})") << "2025-05-31T18:30:00Z"
                                        << "2025-06-01T18:30:00Z" << true;
        // In January Auckland is 13 hours ahead of UTC, so its 10 January starts at 11:00Z on the
        // 9th. The UTC date of the start is therefore not the event's date.
        QTest::newRow("day ahead of UTC") << QByteArray("Pacific/Auckland") << QByteArray(R"({"date":"2025-01-10"})")
                                          << QByteArray(R"({"date":"2025-01-11"})") << "2025-01-09T11:00:00Z"
                                          << "2025-01-10T11:00:00Z" << true;
        // A readable start is not enough. Without an end the mapper returns no event, and does not
        // make up a length.
        QTest::newRow("no end") << QByteArray("UTC") << QByteArray(R"({"date":"2025-01-10"})") << QByteArray("null")
                                << QString() << QString() << false;
        // 30 February has the right form but is no real day, so the start has no usable value and
        // the event is dropped, even though its end is fine.
        QTest::newRow("nothing readable") << QByteArray("UTC") << QByteArray(R"({"dateTime":"","date":"2025-02-30"})")
                                          << QByteArray(R"({"date":"2025-03-01"})") << QString() << QString() << false;
    }
    void googleTimes() {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, end);
        QFETCH(QString, expectedStart);
        QFETCH(QString, expectedEnd);
        QFETCH(bool, allDay);
        // Must stand before the call to google(), since all-day dates are turned into instants
        // with the zone in force at that moment.
        const TimeZoneScope scope(zone);
        const auto event = google(R"({"id":"e1","start":)" + start + R"(,"end":)" + end + "}");
        if (expectedStart.isEmpty()) {
            QVERIFY(!event);
            return;
        }
        QVERIFY(event);
        // QDateTime's equality compares the moment, not the zone it is expressed in, so the mapper
        // may return local or UTC times and still match.
        QCOMPARE(event->start, utc(expectedStart.toLatin1()));
        QCOMPARE(event->end, utc(expectedEnd.toLatin1()));
        QCOMPARE(event->isAllDay, allDay);
    }

    // The machine's zone is read on every call, not once.
    void allDayFollowsAZoneChange() {
        const QByteArray item = R"({"id":"e1","start":{"date":"2025-07-01"},"end":{"date":"2025-07-02"}})";
        // Declared outside the two blocks so that the results outlive them. Each block ends its
        // zone scope before the next one starts, and the same bytes are mapped in both, so only
        // the zone can account for the nine hours between the results.
        QDateTime inBerlin, inLA;
        {
            const TimeZoneScope scope("Europe/Berlin");
            inBerlin = google(item)->start;
        }
        {
            const TimeZoneScope scope("America/Los_Angeles");
            inLA = google(item)->start;
        }
        QCOMPARE(inBerlin, utc("2025-06-30T22:00:00Z"));
        QCOMPARE(inLA, utc("2025-07-01T07:00:00Z"));
    }

    // ---- Google: the record's fields ------------------------------------------------------------------

    void googleFields() {
        const auto e =
            google(R"({"id":"abc123","status":"tentative","summary":"Planning","description":"Agenda",)"
                   R"("location":"Room 4","htmlLink":"https:\/\/calendar.google.com/event?eid=x","colorId":"5",)"
                   R"("start":{"dateTime":"2025-03-04T15:30:00Z"},"end":{"dateTime":"2025-03-04T16:30:00Z"},)"
                   R"("creator":{"email":"boss@acme.example"},"attendees":[{"email":"ann@acme.example","self":true,)"
                   R"("responseStatus":"accepted"}],"eventType":"focusTime"})");
        QVERIFY(e);
        // The id joins account, calendar and the service's own event id with "|". Ids of one
        // account thus share a prefix, the shape that the FeedEvents tests use to remove an
        // account's events at once.
        QCOMPARE(e->id, u"Ann@Acme.example|team@group.calendar.google.com|abc123"_s);
        QCOMPARE(e->eventId, u"abc123"_s);
        QCOMPARE(e->accountEmail, u"Ann@Acme.example"_s);
        QCOMPARE(e->calendarId, u"team@group.calendar.google.com"_s);
        QCOMPARE(e->title, u"Planning"_s);
        // This is the calendar's colour, taken from googleCalendar() and not from the record.
        QCOMPARE(e->colorHex, u"#33B679"_s);
        QCOMPARE(e->location, u"Room 4"_s);
        QCOMPARE(e->descriptionText, u"Agenda"_s);
        QCOMPARE(e->htmlLink, QUrl(u"https://calendar.google.com/event?eid=x"_s));
        QCOMPARE(e->status, u"tentative"_s);
        // The user's answer is read from the attendee marked "self"; the record has no such field
        // at its top level.
        QCOMPARE(e->myResponse, u"accepted"_s);
        QCOMPARE(e->creatorEmail, u"boss@acme.example"_s);
        QCOMPARE(e->seriesId, std::nullopt);
        QCOMPARE(e->calendarProvider, std::nullopt);
        // The colour id takes no part.
        QCOMPARE(e->eventColorHex, std::nullopt);
    }

    void googleDefaultsAndSkips_data() {
        // A piece of JSON put in just before the record's closing brace. It has to start with its
        // own comma, so that a row adding nothing still leaves valid JSON.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("title");  // empty: no event
        QTest::addColumn<QString>("status");
        QTest::newRow("no summary, no status") << QByteArray() << u"(No title)"_s << u"confirmed"_s;
        QTest::newRow("empty summary") << QByteArray(R"(,"summary":"")") << u"(No title)"_s << u"confirmed"_s;
        // Birthdays and working locations are left out by their eventType alone: the record's id
        // and dates are the same as in the rows that do give an event.
        QTest::newRow("birthday") << QByteArray(R"(,"eventType":"birthday")") << QString() << QString();
        QTest::newRow("working location") << QByteArray(R"(,"eventType":"workingLocation")") << QString() << QString();
        QTest::newRow("out of office is shown")
            << QByteArray(R"(,"eventType":"outOfOffice","summary":"OOO")") << u"OOO"_s << u"confirmed"_s;
        // A cancelled event is still mapped, with its status kept. Code that uses the result has
        // to look at the status, because an event being returned does not mean it takes place.
        QTest::newRow("cancelled") << QByteArray(R"(,"status":"cancelled","summary":"Sync")") << u"Sync"_s
                                   << u"cancelled"_s;
    }
    void googleDefaultsAndSkips() {
        QFETCH(QByteArray, extra);
        QFETCH(QString, title);
        QFETCH(QString, status);
        const auto e = google(R"({"id":"e","start":{"date":"2025-01-01"},"end":{"date":"2025-01-02"})" + extra + "}");
        QCOMPARE(e.has_value(), !title.isEmpty());
        if (!e) return;
        QCOMPARE(e->title, title);
        QCOMPARE(e->status, status);
    }

    void googleMeetingLink_data() {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("link");  // empty: none
        const QByteArray meet = R"(,"hangoutLink":"https:\/\/meet.google.com/abc-defg-hij")";
        const QByteArray zoomVideo = R"(,"conferenceData":{"entryPoints":[{"entryPointType":"phone","uri":"tel:+1"},)"
                                     R"({"entryPointType":"video","uri":"https:\/\/acme.zoom.us/j/1"}]})";
        // All three sources are present and the hangout link wins. The rows below take away one
        // source at a time and so fix the rest of the order: video entry, location, description.
        QTest::newRow("hangout link first") << meet + zoomVideo + R"(,"location":"https:\/\/teams.live.com/meet/9")"
                                            << u"https://meet.google.com/abc-defg-hij"_s;
        // The phone entry comes first in the list and does have a uri, so entries must be chosen
        // by type and not by position.
        QTest::newRow("first video entry") << zoomVideo << u"https://acme.zoom.us/j/1"_s;
        // Only the first video entry is asked. It has no uri, so the search moves on to the texts,
        // although the second video entry has one; the description's link is therefore expected.
        QTest::newRow("video entry without uri: texts")
            << QByteArray(R"(,"conferenceData":{"entryPoints":[{"entryPointType":"video"},{"entryPointType":"video",)"
                          R"("uri":"https:\/\/meet.google.com/x"}]},"description":"https:\/\/whereby.com/room")")
            << u"https://whereby.com/room"_s;
        // The description stands first in the JSON, yet the location's link is taken: the order is
        // the mapper's, not the record's. The closing bracket and full stop after "77" are not
        // part of the link.
        QTest::newRow("location before description")
            << QByteArray(
                   R"(,"description":"https:\/\/meet.google.com/d","location":"Room (https:\/\/acme.zoom.us/j/77).")")
            << u"https://acme.zoom.us/j/77"_s;
        QTest::newRow("look-alike in the location")
            << QByteArray(R"(,"location":"https:\/\/zoom.us.evil.example/j/1","description":"none here")") << QString();
    }
    void googleMeetingLink() {
        QFETCH(QByteArray, extra);
        QFETCH(QString, link);
        const auto e = google(R"({"id":"e","start":{"date":"2025-01-01"},"end":{"date":"2025-01-02"})" + extra + "}");
        QVERIFY(e);
        QCOMPARE(e->meetingURL.optional(), link.isEmpty() ? std::nullopt : std::optional(QUrl(link)));
    }

    void googleGuests() {
        const auto e = google(
            R"({"id":"e","start":{"date":"2025-01-01"},"end":{"date":"2025-01-02"},"attendees":[)"
            R"({"email":"room@resource.acme","displayName":"Boardroom","resource":true,"responseStatus":"accepted"},)"
            R"({"email":"zed@acme.example","displayName":"zed Park"},)"
            R"({"displayName":"Dial-in"},)"
            R"({"email":"boss@acme.example","displayName":"Mona","organizer":true,"responseStatus":"accepted"},)"
            R"({"email":"ann@acme.example","displayName":"Ann","self":true,"optional":true,"responseStatus":"tentative"},)"
            R"({"email":"ann.alias@acme.example","self":true,"responseStatus":"declined"}]})");
        QVERIFY(e);
        // Organiser, then people by name ignoring case, then rooms; the entry without an address only counts.
        QCOMPARE(emails(e->attendees),
                 (QStringList{u"boss@acme.example"_s, u"ann@acme.example"_s, u"ann.alias@acme.example"_s,
                              u"zed@acme.example"_s, u"room@resource.acme"_s}));
        // The count covers all six entries of the record, while the list holds the five with an
        // address. The two numbers may differ, so neither can stand in for the other.
        QCOMPARE(e->attendeeCount, 6);
        // Two entries are marked "self", one tentative and one declined. The first in the record
        // decides.
        QCOMPARE(e->myResponse, u"tentative"_s);
        QVERIFY(e->attendees[1].isOptional && e->attendees[1].isSelf);
        // Zed's entry has no responseStatus, and a missing answer is read as one still to be
        // given.
        QCOMPARE(e->attendees[3].responseStatus, u"needsAction"_s);
        QVERIFY(e->attendees[4].isResource);
        // The record has no organizer object of its own, so the organiser comes from the attendee
        // flagged as such.
        QCOMPARE(e->organizer->email, u"boss@acme.example"_s);
    }

    void googleOrganizer_data() {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("email");  // empty: none
        QTest::addColumn<bool>("isSelf");
        // The one attendee is not flagged as organiser, so the separate object is used. It carries
        // no answer, yet the test expects "accepted": whoever organises counts as coming.
        QTest::newRow("from the organiser object")
            << QByteArray(R"(,"organizer":{"email":"me@acme.example","self":true,)"
                          R"("displayName":"Me"},"attendees":[{"email":"x@acme.example"}])")
            << u"me@acme.example"_s << true;
        // A name alone does not make an organiser; without an address the field stays empty.
        QTest::newRow("organiser object without address")
            << QByteArray(R"(,"organizer":{"displayName":"Someone"})") << QString() << false;
        QTest::newRow("neither") << QByteArray() << QString() << false;
    }
    void googleOrganizer() {
        QFETCH(QByteArray, extra);
        QFETCH(QString, email);
        QFETCH(bool, isSelf);
        const auto e = google(R"({"id":"e","start":{"date":"2025-01-01"},"end":{"date":"2025-01-02"})" + extra + "}");
        QVERIFY(e);
        QCOMPARE(e->organizer.has_value(), !email.isEmpty());
        if (!e->organizer) return;
        QCOMPARE(e->organizer->email, email);
        QCOMPARE(e->organizer->responseStatus, u"accepted"_s);
        QVERIFY(e->organizer->isOrganizer);
        QCOMPARE(e->organizer->isSelf, isSelf);
    }

    void googleRecordsOfTheWrongShape_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no id") << QByteArray(R"({"summary":"x"})");
        // A value of the wrong type is an error and not a missing value. The next row shows the
        // same for a flag deep inside an attendee: one bad field rejects the whole record.
        QTest::newRow("summary a number") << QByteArray(R"({"id":"e","summary":5})");
        QTest::newRow("self a text") << QByteArray(R"({"id":"e","attendees":[{"email":"a@b.c","self":"yes"}]})");
    }
    void googleRecordsOfTheWrongShape() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::fromBytes<GoogleEventJSON::Item>(json));
    }

    // ---- meeting links ----------------------------------------------------------------------------------

    void detectMeetingLink_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("link");  // empty: none
        // The brackets and full stop that close the sentence must go, but "?pwd=x" must stay, so
        // the link can't simply be cut at the first punctuation mark.
        QTest::newRow("zoom with company subdomain and trailing punctuation")
            << QStringList{u"Join (https://acme.zoom.us/j/123?pwd=x))."_s} << u"https://acme.zoom.us/j/123?pwd=x"_s;
        QTest::newRow("zoom personal room") << QStringList{u"http://zoom.us/my/ann"_s} << u"http://zoom.us/my/ann"_s;
        QTest::newRow("teams work")
            << QStringList{u"<https://teams.microsoft.com/l/meetup-join/19%3ameeting_1%40thread.v2/0>"_s}
            << u"https://teams.microsoft.com/l/meetup-join/19%3ameeting_1%40thread.v2/0"_s;
        QTest::newRow("teams personal") << QStringList{u"https://teams.live.com/meet/93"_s}
                                        << u"https://teams.live.com/meet/93"_s;
        QTest::newRow("webex join") << QStringList{u"https://acme.webex.com/join/ann"_s}
                                    << u"https://acme.webex.com/join/ann"_s;
        // QUrl lowers scheme and host when it parses, so this row shows that capitals are
        // recognised, not that they are kept.
        QTest::newRow("meet, capitals") << QStringList{u"HTTPS://MEET.GOOGLE.COM/abc-defg-hij"_s}
                                        << u"HTTPS://MEET.GOOGLE.COM/abc-defg-hij"_s;
        QTest::newRow("whereby") << QStringList{u"room: https://whereby.com/acme;"_s} << u"https://whereby.com/acme"_s;
        QTest::newRow("around") << QStringList{u"https://around.co/r/acme"_s} << u"https://around.co/r/acme"_s;
        // A link to some other site must not end the search; the scan goes on through the same
        // text.
        QTest::newRow("later link in the same text")
            << QStringList{u"see https://example.com/x and https://meet.google.com/a"_s}
            << u"https://meet.google.com/a"_s;
        QTest::newRow("first text without, second with")
            << QStringList{u"Room 4"_s, u"https://meet.google.com/b"_s} << u"https://meet.google.com/b"_s;
        // The host is right, but the path is neither a meeting ("/j/") nor a personal room
        // ("/my/") as in the rows above, so an ordinary page of the service is not offered as a
        // call.
        QTest::newRow("zoom without a meeting path") << QStringList{u"https://zoom.us/pricing"_s} << QString();
        QTest::newRow("plain text") << QStringList{u"meet.google.com/abc"_s} << QString();
        // Look-alikes: the service's domain anywhere but as the host's end.
        QTest::newRow("service domain in front of another")
            << QStringList{u"https://zoom.us.evil.example/j/1"_s} << QString();
        // Comparing only the end of the host would accept this one, since "evilzoom.us" ends in
        // "zoom.us". A subdomain has to be set off by a dot.
        QTest::newRow("service name glued on") << QStringList{u"https://evilzoom.us/j/1"_s} << QString();
        QTest::newRow("meet look-alike") << QStringList{u"https://meet.google.com-join.example/x"_s} << QString();
        QTest::newRow("service in the path") << QStringList{u"https://evil.example/meet.google.com/x"_s} << QString();
        // The inner address begins with a proper scheme and host. It must still be read as part of
        // the outer link's query, not as a link that starts there.
        QTest::newRow("service in the query")
            << QStringList{u"https://evil.example/?u=https://meet.google.com/x"_s} << QString();
        // Everything before "@" is user info; the host is what follows it, here evil.example.
        QTest::newRow("service as user info") << QStringList{u"https://meet.google.com@evil.example/x"_s} << QString();
        QTest::newRow("teams look-alike")
            << QStringList{u"https://teams.microsoft.com.evil.example/l/meetup-join/1"_s} << QString();
        QTest::newRow("other scheme") << QStringList{u"ftp://meet.google.com/x"_s} << QString();
        QTest::newRow("nothing") << QStringList{} << QString();
    }
    void detectMeetingLink() {
        QFETCH(QStringList, texts);
        QFETCH(QString, link);
        // Each row starts with an absent text, so the search must step over it to reach the row's
        // own texts. The last row is then a list holding nothing else.
        QList<std::optional<QString>> given{std::nullopt};
        for (const QString& t : texts) given << t;
        const std::optional<QUrl> found = GoogleCalendarAPI::detectMeetingLink(given);
        QCOMPARE(found, link.isEmpty() ? std::nullopt : std::optional(QUrl(link, QUrl::StrictMode)));
    }

    // ---- Graph: times ----------------------------------------------------------------------------------

    void graphTimeSent_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("instant");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("text");
        QTest::newRow("timed") << QByteArray("Europe/Berlin") << u"2025-03-04T15:30:00Z"_s << false
                               << u"2025-03-04T15:30:00"_s;
        // The machine's local day even where the UTC day differs.
        QTest::newRow("all-day west of UTC")
            << QByteArray("America/Los_Angeles") << u"2025-03-05T07:30:00Z"_s << true << u"2025-03-04T00:00:00"_s;
        // 12:30Z is 01:30 on 5 March in Auckland, so the 5th is sent, at midnight, although the
        // UTC date is still the 4th.
        QTest::newRow("all-day east of UTC")
            << QByteArray("Pacific/Auckland") << u"2025-03-04T12:30:00Z"_s << true << u"2025-03-05T00:00:00"_s;
        // 23:00Z on the 29th is exactly midnight in Berlin on the 30th, the day the clocks change.
        // Taking the UTC date would send the day before.
        QTest::newRow("all-day on a daylight-saving day")
            << QByteArray("Europe/Berlin") << u"2025-03-29T23:00:00Z"_s << true << u"2025-03-30T00:00:00"_s;
    }
    void graphTimeSent() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, instant);
        QFETCH(bool, allDay);
        QFETCH(QString, text);
        const TimeZoneScope scope(zone);
        const QJsonObject sent = GraphCalendarAPI::time(utc(instant.toLatin1()), allDay);
        QCOMPARE(sent.value(u"dateTime"_s).toString(), text);
        // The zone sent is UTC for all-day events too. Their local date goes out as a midnight
        // labelled UTC, not converted to the instant at which the local day begins.
        QCOMPARE(sent.value(u"timeZone"_s).toString(), u"UTC"_s);
    }

    void graphTimeRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("seven fractional digits") << u"2025-03-04T15:30:00.0000000"_s << u"2025-03-04T15:30:00Z"_s;
        // The offset is dropped, not applied: applying it would give 13:30Z.
        QTest::newRow("offset ignored") << u"2025-03-04T15:30:00+02:00"_s << u"2025-03-04T15:30:00Z"_s;
        QTest::newRow("a day alone") << u"2025-03-04"_s << QString();
        // A complete date and time to the second takes 19 characters. This one is a digit short
        // and is refused, not filled up.
        QTest::newRow("18 characters") << u"2025-03-04T15:30:0"_s << QString();
        QTest::newRow("no month 13") << u"2025-13-04T15:30:00"_s << QString();
        QTest::newRow("wrong separator") << u"2025-03-04 15:30:00"_s << QString();
    }
    void graphTimeRead() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The zone name passed along has no effect. If it had, 15:30 in March would be read as
        // 23:30Z and the first row would fail.
        const std::optional<QDateTime> read = GraphCalendarAPI::parse(GraphTime{text, u"Pacific Standard Time"_s});
        QCOMPARE(read, expected.isEmpty() ? std::nullopt : std::optional(utc(expected.toLatin1())));
    }

    // ---- Graph: the created event -----------------------------------------------------------------------

    void graphGuests() {
        const auto e = graph(
            R"({"id":"AAMk/1=","subject":"Review","start":{"dateTime":"2025-03-04T15:30:00.0000000"},)"
            R"("end":{"dateTime":"2025-03-04T16:00:00.0000000"},"isAllDay":false,)"
            R"("organizer":{"emailAddress":{"name":"Ann","address":"ann@acme.example"}},)"
            R"("attendees":[{"type":"optional","status":{"response":"none"},"emailAddress":{"name":"Bo","address":"bo@acme.example"}},)"
            R"({"type":"resource","emailAddress":{"name":"Room","address":"room@acme.example"}},)"
            R"({"type":"required","emailAddress":{"name":"Nobody"}},)"
            R"({"type":"Optional","emailAddress":{"address":"ANN@acme.example"}}],)"
            R"("body":{"content":"  \n notes \n "},"webLink":"https:\/\/outlook.office.com/x","seriesMasterId":"AAMkS"})");
        QVERIFY(e);
        QCOMPARE(e->id, u"Ann@Acme.example|AAMkADcal/x=|AAMk/1="_s);
        // The organiser is put in front although the attendee array does not name her in that
        // spelling. The others keep the record's order, unlike Google's guests, which are sorted,
        // and the entry without an address is left out.
        QCOMPARE(emails(e->attendees), (QStringList{u"ann@acme.example"_s, u"bo@acme.example"_s, u"room@acme.example"_s,
                                                    u"ANN@acme.example"_s}));
        QVERIFY(e->attendees[0].isOrganizer && e->attendees[0].isSelf);
        QCOMPARE(e->attendees[0].responseStatus, u"accepted"_s);
        QVERIFY(e->attendees[1].isOptional);
        // Graph's "none" is turned into Google's word for an open answer, so that both services'
        // events use one vocabulary.
        QCOMPARE(e->attendees[1].responseStatus, u"needsAction"_s);
        QVERIFY(e->attendees[2].isResource);
        // "Optional" with a capital is no type Graph has; the own address in other case is the user.
        QVERIFY(!e->attendees[3].isOptional && e->attendees[3].isSelf);
        QCOMPARE(e->attendeeCount, 4);
        QCOMPARE(e->myResponse, u"accepted"_s);
        // Graph's record names no creator here, so the organiser's address fills that field.
        QCOMPARE(e->creatorEmail, u"ann@acme.example"_s);
        QCOMPARE(e->descriptionText, u"notes"_s);
        QCOMPARE(e->seriesId, u"AAMkS"_s);
        QCOMPARE(e->calendarProvider, u"microsoft"_s);
        QCOMPARE(e->status, u"confirmed"_s);
        QCOMPARE(e->htmlLink, QUrl(u"https://outlook.office.com/x"_s));
    }

    void graphOrganizerAlone() {
        const auto e = graph(
            R"({"id":"x","subject":"","start":{"dateTime":"2025-03-04T15:30:00"},)"
            R"("end":{"dateTime":"2025-03-04T16:00:00"},"organizer":{"emailAddress":{"address":"ann@acme.example"}},)"
            R"("body":{"content":" \n "},"location":{"displayName":""}})");
        QVERIFY(e);
        // With no attendees in the record the organiser is not added to the list, so an event of
        // one's own does not look like a meeting with one guest. The organizer field is still set.
        QVERIFY(e->attendees.isEmpty());
        QCOMPARE(e->attendeeCount, 0);
        QCOMPARE(e->myResponse, std::nullopt);
        QCOMPARE(e->organizer->email, u"ann@acme.example"_s);
        QCOMPARE(e->title, u"(No title)"_s);
        // The body holds only white space. After trimming nothing is left, and the description is
        // then absent, not an empty text.
        QCOMPARE(e->descriptionText, std::nullopt);
        QCOMPARE(e->location, u""_s);
    }

    void graphMeetingLink_data() {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("link");
        QTest::newRow("join link wins")
            << QByteArray(R"(,"onlineMeeting":{"joinUrl":"https:\/\/teams.microsoft.com/l/meetup-join/1"},)"
                          R"("location":{"displayName":"https:\/\/acme.zoom.us/j/2"})")
            << u"https://teams.microsoft.com/l/meetup-join/1"_s;
        // A null onlineMeeting counts as no call. The location is then searched before the body,
        // so Zoom is expected although the body has a Meet link.
        QTest::newRow("no call: the location's link")
            << QByteArray(
                   R"(,"onlineMeeting":null,)"
                   R"("location":{"displayName":"https:\/\/acme.zoom.us/j/2"},"body":{"content":"https:\/\/meet.google.com/x"})")
            << u"https://acme.zoom.us/j/2"_s;
        QTest::newRow("look-alike only")
            << QByteArray(R"(,"body":{"content":"https:\/\/teams.microsoft.com.evil.example/l/meetup-join/1"})")
            << QString();
    }
    void graphMeetingLink() {
        QFETCH(QByteArray, extra);
        QFETCH(QString, link);
        const auto e =
            graph(R"({"id":"x","start":{"dateTime":"2025-03-04T15:30:00"},"end":{"dateTime":"2025-03-04T16:00:00"})" +
                  extra + "}");
        QVERIFY(e);
        QCOMPARE(e->meetingURL.optional(), link.isEmpty() ? std::nullopt : std::optional(QUrl(link)));
    }

    void graphWithoutTimesOrOfTheWrongShape() {
        // Graph's start here is a day without a time, which GraphCalendarAPI::parse refuses. The
        // record itself decodes, so the result is no event and no exception; the two lines below
        // show the cases that do throw.
        QVERIFY(!graph(R"({"id":"x","start":{"dateTime":"2025-03-04"},"end":{"dateTime":"2025-03-04T16:00:00"}})"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::fromBytes<GraphEventJSON>(R"({"subject":"x"})"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::fromBytes<GraphEventJSON>(R"({"id":"x","isAllDay":"yes"})"));
        // Null counts as missing.
        QVERIFY(json::fromBytes<GraphEventJSON>(R"({"id":"x","subject":null,"attendees":null})").attendees ==
                std::nullopt);
    }

    void graphMeetingProvider_data() {
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QString>("provider");
        // The result follows a fixed order of preference, not the order in which the calendar
        // lists its providers: the consumer entry stands second and is still chosen.
        QTest::newRow("skype for consumers before business")
            << QStringList{u"skypeForBusiness"_s, u"skypeForConsumer"_s} << u"skypeForConsumer"_s;
        QTest::newRow("teams for business first")
            << QStringList{u"teamsForConsumer"_s, u"teamsForBusiness"_s} << u"teamsForBusiness"_s;
        // Names are matched exactly. An unknown spelling gives no provider, and is neither
        // corrected nor passed on.
        QTest::newRow("case matters") << QStringList{u"TeamsForBusiness"_s} << QString();
        QTest::newRow("none") << QStringList{} << QString();
    }
    void graphMeetingProvider() {
        QFETCH(QStringList, allowed);
        QFETCH(QString, provider);
        GCalendar c = outlookCalendar();
        c.onlineMeetingProviders = allowed;
        QCOMPARE(GraphCalendarAPI::meetingProvider(c), provider.isEmpty() ? std::nullopt : std::optional(provider));
    }
};

QTEST_GUILESS_MAIN(TestEventMapping)
}  // namespace tst_EventMapping
#include "tst_EventMapping.moc"
