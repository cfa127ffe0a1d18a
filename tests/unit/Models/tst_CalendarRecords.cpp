/*
 * Checks the records read from calendar JSON (events, attendees, calendars and accounts) together
 * with the values derived from them and the helpers for colours, links and meeting services. The
 * JSON builders at the top feed the decoder, either whole for round trips or with one key changed
 * per data row, and expectDecode turns the outcome into a pass or a failure. Tests of derived
 * values start from sampleEvent, itself decoded from JSON, and overwrite the fields that matter to
 * them. Each test builds its own records and decoder, so no state passes from one test to another
 * and their order is free.
 */
#include "Models/Attendee.h"
#include "Models/CalendarEvent.h"
#include "Models/CalendarProvider.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Models/MeetingProvider.h"
#include "Models/URLHelpers.h"
#include "Support/Color.h"

#include <QMimeData>
#include <QTest>

namespace tst_CalendarRecords {
using namespace Qt::StringLiterals;
using Kind = json::DecodeError::Kind;

namespace {

// Shares the int "kind" column with the values of Kind, so a row can say that decoding should
// succeed. This relies on no Kind having the value -1.
constexpr int kDecodes = -1;

// Writes all the keys an attendee must have. The optional name is left out, so callers insert it
// when they need it.
QJsonObject attendeeJson(const QString& email, bool isSelf = false, bool isOrganizer = false, bool isResource = false) {
    return QJsonObject{{"email", email},      {"responseStatus", "accepted"},
                       {"isSelf", isSelf},    {"isOrganizer", isOrganizer},
                       {"isOptional", false}, {"isResource", isResource}};
}

// Every required key of an event and nothing else.
QJsonObject minimalEventJson() {
    return QJsonObject{
        {"id", "ana@example.com|primary|ev1"},
        {"eventId", "ev1"},
        {"accountEmail", "ana@example.com"},
        {"calendarId", "primary"},
        {"title", "Planning"},
        {"start", "2026-03-02T09:00:00Z"},
        {"end", "2026-03-02T09:30:00Z"},
        {"isAllDay", false},
        {"colorHex", "#1A2B3C"},
        {"status", "confirmed"},
        {"attendeeCount", 2},
        {"attendees", QJsonArray{attendeeJson("ana@example.com", true), attendeeJson("bo@example.com")}}};
}

// Adds the optional keys to the minimal event, so a round trip through this object passes through
// each of them. Values must be in the form the writer produces, because eventRoundTrip compares
// the written object with this one.
QJsonObject fullEventJson() {
    QJsonObject o = minimalEventJson();
    o.insert("location", "Room 4");
    o.insert("descriptionText", "Agenda\nfirst");
    o.insert("htmlLink", "https://www.google.com/calendar/event?eid=abc");
    o.insert("meetingURL", "https://meet.google.com/abc-defg-hij");
    o.insert("myResponse", "needsAction");
    // The organizer is a complete attendee record of its own. It is not tied to the "bo" entry
    // among the attendees, which has isOrganizer false and no name.
    QJsonObject organizer = attendeeJson("bo@example.com", false, true);
    organizer.insert("name", "Bo");
    o.insert("organizer", organizer);
    o.insert("creatorEmail", "bo@example.com");
    o.insert("seriesId", "series1");
    o.insert("calendarProvider", "google");
    o.insert("eventColorHex", "#FF0000");
    return o;
}

// Holds just the required keys. Left out are calendarProvider and onlineMeetingProviders, which
// calendarRoundTripAndKey adds.
QJsonObject minimalCalendarJson() {
    return QJsonObject{{"id", "primary"},   {"accountEmail", "ana@example.com"},
                       {"summary", "Ana"},  {"colorHex", "#00AA00"},
                       {"isPrimary", true}, {"accessRole", "owner"}};
}

// Decodes json as a T and checks the outcome: with kDecodes any exception of type DecodeError is a
// failure, otherwise both kind and path must match. The path is not looked at for rows that
// decode. QFAIL and QCOMPARE return from this helper and not from its caller, so a test should
// call it as its last step.
template <class T>
void expectDecode(const QJsonValue& json, int kind, const QString& path, json::Decoder& decoder) {
    try {
        // The decoded record is dropped, since only whether the call throws matters here.
        json::fromJson<T>(json, decoder);
        if (kind != kDecodes) QFAIL("decoded a record that should fail");
    } catch (const json::DecodeError& e) {
        // Must come before the comparisons, or an unexpected failure would be reported as a bare
        // mismatch with -1 instead of with the decoder's description.
        if (kind == kDecodes) QFAIL(qPrintable(u"unexpected failure: "_s + e.description()));
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(e.path(), path);
    }
}

// Builds an attendee without going through JSON. The name and isOptional keep their defaults, so
// displayName can set the name itself.
Attendee guest(const QString& email, bool isSelf = false, bool isOrganizer = false, bool isResource = false) {
    Attendee a;
    a.email = email;
    a.responseStatus = u"accepted"_s;
    a.isSelf = isSelf;
    a.isOrganizer = isOrganizer;
    a.isResource = isResource;
    return a;
}

CalendarEvent sampleEvent() { return json::fromJson<CalendarEvent>(fullEventJson()); }

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the suffix, which then runs once per row and reads the row with
// QFETCH; column names and types must agree between the two.
class TestCalendarRecords : public QObject {
    Q_OBJECT

private slots:
    // ---- JSON ------------------------------------------------------------------

    void eventRoundTrip() {
        const CalendarEvent e = sampleEvent();
        QCOMPARE(e.organizer->name, u"Bo"_s);
        // The trailing Z in the JSON text has to give a UTC time, not a local one.
        QCOMPARE(e.start, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
        QCOMPARE(e.meetingURL, QUrl(u"https://meet.google.com/abc-defg-hij"_s));
        const QJsonObject written = json::toJson(e).toObject();
        // Comparing whole objects catches a key that is dropped, added or spelled differently, and
        // also a date or URL written in another form than it was read.
        QCOMPARE(written, fullEventJson());
        QCOMPARE(json::fromJson<CalendarEvent>(written), e);
    }

    void eventOptionalsLeftOut() {
        const CalendarEvent e = json::fromJson<CalendarEvent>(minimalEventJson());
        // Only some of the optionals are checked by name. The comparison below covers the rest,
        // since one extra key would make the objects differ.
        QVERIFY(!e.organizer && !e.seriesId && !e.location && !e.htmlLink && !e.myResponse);
        // Absent optionals are left out, never written as null.
        QCOMPARE(json::toJson(e).toObject(), minimalEventJson());
    }

    // Fields kept out of line: an empty text is still there, and equal values
    // read by one decoder share one block while unequal ones do not.
    void eventOutOfLineFields() {
        QJsonObject o = fullEventJson();
        o.insert("location", "");
        const CalendarEvent empty = json::fromJson<CalendarEvent>(o);
        // This check is needed besides the next one: an empty and a null QString compare equal, so
        // only has_value tells an empty location from an absent one.
        QVERIFY(empty.location.has_value());
        QCOMPARE(*empty.location, QString());
        QCOMPARE(json::toJson(empty).toObject().value("location"), QJsonValue(""));

        // Both events must be read through this one decoder, since the sharing checked below is
        // between values that the same decoder has read.
        json::Decoder d;
        QJsonObject other = fullEventJson();
        // Only the description differs, so the organizer, location and meeting link are equal in
        // both events and are expected to share.
        other.insert("descriptionText", "Another agenda");
        const CalendarEvent a = json::fromJson<CalendarEvent>(fullEventJson(), d);
        const CalendarEvent b = json::fromJson<CalendarEvent>(other, d);
        QVERIFY(a.organizer.sharesWith(b.organizer));
        QVERIFY(a.location.sharesWith(b.location));
        QVERIFY(a.meetingURL.sharesWith(b.meetingURL));
        QVERIFY(!a.descriptionText.sharesWith(b.descriptionText));
        QCOMPARE(*b.descriptionText, u"Another agenda"_s);

        // A copy changed by assignment leaves the record it came from alone.
        CalendarEvent c = a;
        // The organizer is copied out, edited and assigned back whole. If the assignment wrote
        // into the shared block instead of replacing it, the organizer of a would change too.
        Attendee cy = *c.organizer;
        cy.email = u"cy@example.com"_s;
        c.organizer = cy;
        QCOMPARE(a.organizer->email, u"bo@example.com"_s);
        QCOMPARE(c.organizer->email, u"cy@example.com"_s);
    }

    // The provider's id that ends the key is read into the key's own block;
    // either text changed or let go of leaves the other as it was.
    void eventIdWithinKey_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("eventId");
        QTest::addColumn<bool>("shared");
        // The key ends in "|ev1", so the last three characters of its block can serve as the id.
        QTest::newRow("ends the key") << u"ana@example.com|primary|ev1"_s << u"ev1"_s << true;
        QTest::newRow("an instance's id")
            << u"ana@example.com|primary|ser_20260302T090000Z"_s << u"ser_20260302T090000Z"_s << true;
        // "ev2" is as long as the key's last part but differs in text, so it needs a block of its
        // own.
        QTest::newRow("another id") << u"ana@example.com|primary|ev1"_s << u"ev2"_s << false;
        // "ev" does occur in the key, but it stops before the final "1". A shared id could not be
        // null-terminated there, so only an id that reaches the key's end qualifies.
        QTest::newRow("only its start") << u"ana@example.com|primary|ev1"_s << u"ev"_s << false;
        // Equal texts with no "|" in front of the id are not shared, even though the id does end
        // the key.
        QTest::newRow("the whole key") << u"ev1"_s << u"ev1"_s << false;
        QTest::newRow("empty") << u"ana@example.com|primary|"_s << QString() << false;
    }
    void eventIdWithinKey() {
        QFETCH(QString, id);
        QFETCH(QString, eventId);
        QFETCH(bool, shared);
        QJsonObject o = minimalEventJson();
        o.insert("id", id);
        o.insert("eventId", eventId);
        CalendarEvent e = json::fromJson<CalendarEvent>(o);
        QCOMPARE(e.id, id);
        QCOMPARE(e.eventId, eventId);
        // isSharedWith compares the underlying blocks and not the text, so this tells a shared id
        // from an equal copy.
        QCOMPARE(e.eventId.isSharedWith(e.id), shared);
        // Code that takes utf16() as a terminated string reads one unit past the last character.
        // An id at the very end of the key can use the key's own terminator, and this must also
        // hold for ids that are not shared.
        QCOMPARE(e.eventId.utf16()[e.eventId.size()], u'\0');
        QCOMPARE(json::toJson(e).toObject(), o);

        CalendarEvent changed = e;
        // Appending must detach first. Growing the id in place would write past the end of the
        // key, in a block that e still uses.
        changed.eventId.append(u"x"_s);
        QCOMPARE(changed.id, id);
        QCOMPARE(e.eventId, eventId);
        changed = e;
        // Changing the first character, for example "ana@" to "Zna@", must leave the id alone. In
        // the "the whole key" row key and id are the same text, so there an overlap would show at
        // once.
        changed.id.replace(0, 1, u"Z"_s);
        QCOMPARE(changed.eventId, eventId);
        QCOMPARE(e.id, id);

        // The id outlives the key it was read with.
        e.id = QString();
        // The copy's eventId can still refer to the shared block even though its key was changed.
        // Clearing the copy as well leaves e.eventId as the last of these events' fields that
        // could keep the block alive.
        changed = CalendarEvent();
        QCOMPARE(e.eventId, eventId);
        QCOMPARE(e.eventId.utf16()[e.eventId.size()], u'\0');
        // Appending has to work too when the id is what remains of a larger block and does not
        // begin at the block's start.
        e.eventId.append(u"-b"_s);
        QCOMPARE(e.eventId, eventId + u"-b"_s);
    }

    void eventDecoding_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");  // undefined: the key is removed
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        // An undefined QJsonValue can travel in the same column as real values, which keeps it
        // distinct from an explicit JSON null.
        const QJsonValue missing(QJsonValue::Undefined);
        // These are the keys of minimalEventJson. A key that becomes required or optional has to
        // move between this list and the list of nulls below.
        for (const char* key : {"id", "eventId", "accountEmail", "calendarId", "title", "start", "end", "isAllDay",
                                "colorHex", "status", "attendeeCount", "attendees"})
            QTest::addRow("missing %s", key)
                << QString::fromLatin1(key) << missing << int(Kind::KeyNotFound) << QString::fromLatin1(key);
        // A required key that is present but null is reported as ValueNotFound, not as
        // KeyNotFound.
        QTest::newRow("null required") << "title" << QJsonValue(QJsonValue::Null) << int(Kind::ValueNotFound)
                                       << "title";
        // For an optional key, null is accepted and not an error. The list matches the keys that
        // fullEventJson adds.
        for (const char* key : {"location", "descriptionText", "htmlLink", "meetingURL", "myResponse", "organizer",
                                "creatorEmail", "seriesId", "calendarProvider", "eventColorHex"})
            QTest::addRow("null %s", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Null) << kDecodes << "";
        QTest::newRow("count as text") << "attendeeCount" << QJsonValue("2") << int(Kind::TypeMismatch)
                                       << "attendeeCount";
        // 2.5 has the right JSON type, a number, but cannot be a count. That makes it
        // DataCorrupted, while the text "2" above is a TypeMismatch.
        QTest::newRow("count fraction") << "attendeeCount" << QJsonValue(2.5) << int(Kind::DataCorrupted)
                                        << "attendeeCount";
        QTest::newRow("all-day as number") << "isAllDay" << QJsonValue(1) << int(Kind::TypeMismatch) << "isAllDay";
        // Event dates in this form must be whole seconds; a fraction is refused and not rounded
        // away. The drag payload uses another date form, which does keep fractions.
        QTest::newRow("fractional start")
            << "start" << QJsonValue("2026-03-02T09:00:00.250Z") << int(Kind::DataCorrupted) << "start";
        // An empty text is no valid link, whereas an empty location is accepted as a value in
        // eventOutOfLineFields.
        QTest::newRow("empty link") << "htmlLink" << QJsonValue("") << int(Kind::DataCorrupted) << "htmlLink";
        QTest::newRow("organizer as text")
            << "organizer" << QJsonValue("bo@example.com") << int(Kind::TypeMismatch) << "organizer";
        // One bad guest fails the whole event; it is not skipped. Array indexes in the path count
        // from 0, so the second guest is attendees[1]. That guest lacks several keys, and
        // responseStatus is the one that must be reported.
        QTest::newRow("one bad guest") << "attendees"
                                       << QJsonValue(
                                              QJsonArray{attendeeJson("a@x.com"), QJsonObject{{"email", "b@x.com"}}})
                                       << int(Kind::KeyNotFound) << "attendees[1].responseStatus";
        // An optional key may be absent or null, but a value of the wrong type still fails.
        QJsonObject namedByNumber = attendeeJson("a@x.com");
        namedByNumber.insert("name", 3);
        QTest::newRow("guest name wrong type")
            << "attendees" << QJsonValue(QJsonArray{namedByNumber}) << int(Kind::TypeMismatch) << "attendees[0].name";
        QTest::newRow("unknown key ignored") << "recurrence" << QJsonValue(QJsonArray{"RRULE"}) << kDecodes << "";
    }
    void eventDecoding() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(int, kind);
        QFETCH(QString, path);
        // Starting from the full event means that a row for an optional key replaces a real value,
        // and that the changed key is the only possible cause of a failure.
        QJsonObject o = fullEventJson();
        if (value.isUndefined()) o.remove(key);
        else o.insert(key, value);
        json::Decoder d;
        expectDecode<CalendarEvent>(o, kind, path, d);
    }

    void attendeeRequiredKeys_data() {
        QTest::addColumn<QString>("key");
        // The key serves as row name, as the key to remove and as the path expected in the error.
        for (const char* key : {"email", "responseStatus", "isSelf", "isOrganizer", "isOptional", "isResource"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void attendeeRequiredKeys() {
        QFETCH(QString, key);
        QJsonObject o = attendeeJson("a@x.com");
        o.remove(key);
        json::Decoder d;
        expectDecode<Attendee>(o, int(Kind::KeyNotFound), key, d);
    }

    void calendarDecoding_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        const QJsonValue missing(QJsonValue::Undefined);
        for (const char* key : {"id", "accountEmail", "summary", "colorHex", "isPrimary", "accessRole"})
            QTest::addRow("missing %s", key)
                << QString::fromLatin1(key) << missing << int(Kind::KeyNotFound) << QString::fromLatin1(key);
        // The minimal calendar has no such list, so this row and the next ones add the key and do
        // not replace it.
        QTest::newRow("providers") << "onlineMeetingProviders" << QJsonValue(QJsonArray{"teamsForBusiness"}) << kDecodes
                                   << "";
        QTest::newRow("providers null") << "onlineMeetingProviders" << QJsonValue(QJsonValue::Null) << kDecodes << "";
        // The error names the element within the list and not just the list.
        QTest::newRow("provider list of numbers") << "onlineMeetingProviders" << QJsonValue(QJsonArray{1})
                                                  << int(Kind::TypeMismatch) << "onlineMeetingProviders[0]";
        // The text "true" is not converted to a boolean.
        QTest::newRow("primary as text") << "isPrimary" << QJsonValue("true") << int(Kind::TypeMismatch) << "isPrimary";
    }
    void calendarDecoding() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(int, kind);
        QFETCH(QString, path);
        QJsonObject o = minimalCalendarJson();
        if (value.isUndefined()) o.remove(key);
        else o.insert(key, value);
        json::Decoder d;
        expectDecode<GCalendar>(o, kind, path, d);
    }

    void calendarRoundTripAndKey() {
        QJsonObject o = minimalCalendarJson();
        o.insert("calendarProvider", "microsoft");
        o.insert("onlineMeetingProviders", QJsonArray{"teamsForBusiness", "skypeForBusiness"});
        const GCalendar c = json::fromJson<GCalendar>(o);
        // The key is the account's e-mail, a "|" and the calendar's id. Event ids in this test
        // begin with the same two parts.
        QCOMPARE(c.key(), u"ana@example.com|primary"_s);
        QCOMPARE(json::toJson(c).toObject(), o);
        // Without the two optional keys nothing extra may be written, neither null nor an empty
        // list.
        QCOMPARE(json::toJson(json::fromJson<GCalendar>(minimalCalendarJson())).toObject(), minimalCalendarJson());
    }

    void accountDefaults() {
        json::Decoder d;
        const QDateTime now(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);
        // An account without addedAt takes the decoder's current time. Fixing that time before
        // decoding lets the test compare it exactly.
        d.setNow(now);
        const GoogleAccount a = json::fromJson<GoogleAccount>(QJsonObject{{"email", "ana@example.com"}}, d);
        QCOMPARE(a.email, u"ana@example.com"_s);
        // A missing name becomes an empty text, unlike pictureURL, which stays absent.
        QCOMPARE(a.name, QString());
        QVERIFY(!a.pictureURL);
        QVERIFY(a.isEnabled);
        QCOMPARE(a.addedAt, now);
        QVERIFY(!a.needsReauth);
        QCOMPARE(a.provider, CalendarProvider::google);
        // The e-mail doubles as the account's id, so two accounts with the same e-mail have the
        // same id.
        QCOMPARE(a.id(), a.email);
        // Null reads like a missing key.
        const GoogleAccount b = json::fromJson<GoogleAccount>(
            QJsonObject{{"email", "ana@example.com"}, {"isEnabled", QJsonValue::Null}, {"provider", QJsonValue::Null}},
            d);
        // Equality includes addedAt, so this holds because both accounts are read with the same
        // decoder and its fixed time.
        QCOMPARE(b, a);
    }

    void accountDecoding_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("no email") << QJsonObject{{"name", "Ana"}} << int(Kind::KeyNotFound) << "email";
        // The name has a default for when it is missing, but a value of the wrong type is not
        // replaced by that default.
        QTest::newRow("name as number") << QJsonObject{{"email", "a@x.com"}, {"name", 5}} << int(Kind::TypeMismatch)
                                        << "name";
        QTest::newRow("enabled as text") << QJsonObject{{"email", "a@x.com"}, {"isEnabled", "yes"}}
                                         << int(Kind::TypeMismatch) << "isEnabled";
        // The value is a text as it should be, but names no known provider, so the kind is
        // DataCorrupted. It does not fall back to google, as a missing or null provider does.
        QTest::newRow("other provider") << QJsonObject{{"email", "a@x.com"}, {"provider", "apple"}}
                                        << int(Kind::DataCorrupted) << "provider";
        // Provider names are matched with case, so only "google" in lower case is read.
        QTest::newRow("provider case") << QJsonObject{{"email", "a@x.com"}, {"provider", "Google"}}
                                       << int(Kind::DataCorrupted) << "provider";
        QTest::newRow("bad date") << QJsonObject{{"email", "a@x.com"}, {"addedAt", "yesterday"}}
                                  << int(Kind::DataCorrupted) << "addedAt";
        // The unknown key "extra" is ignored, as it is for events.
        QTest::newRow("microsoft") << QJsonObject{{"email", "a@x.com"}, {"provider", "microsoft"}, {"extra", 1}}
                                   << kDecodes << "";
    }
    void accountDecoding() {
        QFETCH(QJsonObject, json);
        QFETCH(int, kind);
        QFETCH(QString, path);
        json::Decoder d;
        expectDecode<GoogleAccount>(json, kind, path, d);
    }

    void accountRoundTrip() {
        // The fields that have defaults are set to something else, such as isEnabled false and
        // provider microsoft. A field lost in writing would come back as its default and break the
        // comparison below.
        GoogleAccount a;
        a.email = u"ana@contoso.com"_s;
        a.name = u"Ana"_s;
        a.pictureURL = QUrl(u"https://example.com/p.png"_s);
        a.isEnabled = false;
        a.addedAt = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), Qt::UTC);
        a.needsReauth = true;
        a.provider = CalendarProvider::microsoft;
        const QJsonObject o = json::toJson(a).toObject();
        QCOMPARE(o.value("provider"), QJsonValue("microsoft"));
        QCOMPARE(o.value("addedAt"), QJsonValue("2025-12-31T23:59:59Z"));
        // One key for each field set above. The id is not written separately, since it is the
        // e-mail.
        QCOMPARE(o.size(), 7);
        QCOMPARE(json::fromJson<GoogleAccount>(o), a);
        // An absent picture leaves its key out, just like the optionals of an event.
        a.pictureURL.reset();
        QVERIFY(!json::toJson(a).toObject().contains("pictureURL"));
    }

    void equalityAndHashing() {
        CalendarEvent a = sampleEvent();
        CalendarEvent b = a;
        QCOMPARE(a, b);
        // Equal events must hash alike for QSet to work. Unequal events may collide, so the test
        // does not compare their hashes.
        QCOMPARE(qHash(a), qHash(b));
        // The two guests differ, so swapping them changes the list although it still holds the
        // same people.
        std::swap(b.attendees[0], b.attendees[1]);
        QVERIFY(a != b);  // guest order matters
        b = a;
        b.location.reset();
        QVERIFY(a != b);
        QSet<CalendarEvent> set{a, a, b};
        // The set is given a twice and b once, and b differs by its missing location, so two
        // elements remain.
        QCOMPARE(set.size(), 2);
        GCalendar c = json::fromJson<GCalendar>(minimalCalendarJson());
        GCalendar d = c;
        d.onlineMeetingProviders = QList<QString>{};
        QVERIFY(c != d);  // absent differs from empty
        QCOMPARE(QSet<GCalendar>({c, c}).size(), 1);
    }

    // ---- derived values -------------------------------------------------------------

    void organizedByMe_data() {
        QTest::addColumn<std::optional<Attendee>>("organizer");
        QTest::addColumn<QList<Attendee>>("attendees");
        QTest::addColumn<bool>("expected");
        const QList<Attendee> none;
        // With neither an organizer nor guests the event counts as the user's own.
        QTest::newRow("no organiser, no guests") << std::optional<Attendee>() << none << true;
        // Once there are guests and no organizer, the user's own entry decides, and here it does
        // not have isOrganizer set.
        QTest::newRow("no organiser, user a plain guest")
            << std::optional<Attendee>() << QList<Attendee>{guest(u"ana@example.com"_s, true), guest(u"bo@x.com"_s)}
            << false;
        QTest::newRow("no organiser, user organises")
            << std::optional<Attendee>() << QList<Attendee>{guest(u"ana@example.com"_s, true, true)} << true;
        // The isSelf flag is enough on its own, even if the organizer's address is not the
        // account's.
        QTest::newRow("organiser is self") << std::optional<Attendee>(guest(u"other@x.com"_s, true)) << none << true;
        QTest::newRow("organiser e-mail differs in case")
            << std::optional<Attendee>(guest(u"Ana@Example.COM"_s)) << QList<Attendee>{guest(u"bo@x.com"_s)} << true;
        // An organizer that is present has the last word: the isOrganizer flag on the user's own
        // guest entry does not count against it.
        QTest::newRow("someone else organises") << std::optional<Attendee>(guest(u"bo@x.com"_s))
                                                << QList<Attendee>{guest(u"ana@example.com"_s, true, true)} << false;
    }
    void organizedByMe() {
        QFETCH(std::optional<Attendee>, organizer);
        QFETCH(QList<Attendee>, attendees);
        QFETCH(bool, expected);
        CalendarEvent e = sampleEvent();
        e.organizer = organizer;
        e.attendees = attendees;
        QCOMPARE(e.isOrganizedByMe(), expected);
    }

    void otherGuests() {
        CalendarEvent e = sampleEvent();
        e.attendees = {guest(u"ana@example.com"_s, true), guest(u"org@x.com"_s, false, true),
                       guest(u"room@x.com"_s, false, false, true), guest(u"bo@x.com"_s)};
        // Of the four attendees the user and the room are dropped. The other two keep their order.
        const QList<Attendee> others = e.otherGuests();
        QCOMPARE(others.size(), 2);
        QCOMPARE(others[0].email, u"org@x.com"_s);  // the organiser stays
        QCOMPARE(others[1].email, u"bo@x.com"_s);
    }

    void needsMyReply_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("invited");
        QTest::addColumn<std::optional<QString>>("myResponse");
        QTest::addColumn<bool>("expected");
        const std::optional<QString> needsAction(u"needsAction"_s);
        QTest::newRow("unanswered") << "confirmed" << true << needsAction << true;
        // A missing answer counts as an open one, the same as "needsAction".
        QTest::newRow("no answer field") << "confirmed" << true << std::optional<QString>() << true;
        QTest::newRow("accepted") << "confirmed" << true << std::optional<QString>(u"accepted"_s) << false;
        // A cancelled event needs no reply, whatever the answer says.
        QTest::newRow("cancelled") << "cancelled" << true << needsAction << false;
        QTest::newRow("not invited") << "confirmed" << false << needsAction << false;
    }
    void needsMyReply() {
        QFETCH(QString, status);
        QFETCH(bool, invited);
        QFETCH(std::optional<QString>, myResponse);
        QFETCH(bool, expected);
        CalendarEvent e = sampleEvent();
        e.status = status;
        // Being invited means having an attendee with isSelf set. In the "not invited" row the
        // account's address is still in the list, so it is the flag that counts and not the
        // address.
        e.attendees = {guest(u"ana@example.com"_s, invited), guest(u"bo@x.com"_s)};
        e.myResponse = myResponse;
        QCOMPARE(e.needsMyReply(), expected);
    }

    void recurringSeriesId_data() {
        QTest::addColumn<std::optional<QString>>("seriesId");
        QTest::addColumn<QString>("eventId");
        QTest::addColumn<std::optional<QString>>("provider");
        QTest::addColumn<std::optional<QString>>("expected");
        using O = std::optional<QString>;
        const O none;
        // A series id that is given wins over the one that could be cut from the event id, which
        // would be "abc" here.
        QTest::newRow("series id given") << O(u"s1"_s) << "abc_20260302" << none << O(u"s1"_s);
        QTest::newRow("empty series id counts as missing") << O(u""_s) << "abc_20260302" << none << O(u"abc"_s);
        QTest::newRow("eight digits") << none << "abc_20260302" << none << O(u"abc"_s);
        QTest::newRow("date and time") << none << "abc_20260302T090000Z" << none << O(u"abc"_s);
        // After the eight digits come "T", six characters and "Z". The six are counted but not
        // checked to be digits, so "xxxxx1" passes.
        QTest::newRow("any six between") << none << "abc_20260302Txxxxx1Z" << none << O(u"abc"_s);
        // The cut is made at the last underscore, so a series id may contain underscores itself.
        QTest::newRow("last underscore") << none << "a_b_20260302" << none << O(u"a_b"_s);
        // An empty text is returned here, which is not the same as no series. A caller that tests
        // only for presence gets an empty id.
        QTest::newRow("empty series part") << none << "_20260302" << none << O(u""_s);
        QTest::newRow("seven digits") << none << "abc_2026030" << none << none;
        QTest::newRow("time too short") << none << "abc_20260302T0900Z" << none << none;
        // "T0900001" is as long as "T090000Z", so it is the last character that rules this one
        // out.
        QTest::newRow("no Z") << none << "abc_20260302T0900001" << none << none;
        QTest::newRow("letters") << none << "abc_2026030x" << none << none;
        QTest::newRow("no underscore") << none << "abc20260302" << none << none;
        // The suffix rule is not applied to Microsoft events, even if the id happens to fit it.
        QTest::newRow("microsoft") << none << "abc_20260302" << O(u"microsoft"_s) << none;
        // A series id that is given is used for any provider; the provider matters only when the
        // id has to be derived from eventId.
        QTest::newRow("microsoft with series") << O(u"s1"_s) << "abc" << O(u"microsoft"_s) << O(u"s1"_s);
        QTest::newRow("google provider") << none << "abc_20260302" << O(u"google"_s) << O(u"abc"_s);
    }
    void recurringSeriesId() {
        QFETCH(std::optional<QString>, seriesId);
        QFETCH(QString, eventId);
        QFETCH(std::optional<QString>, provider);
        QFETCH(std::optional<QString>, expected);
        CalendarEvent e = sampleEvent();
        e.seriesId = seriesId;
        e.eventId = eventId;
        // The sample event has "google" set, so rows with no provider have to clear it. They give
        // the same results as google, since the first rows derive "abc" without one.
        e.calendarProvider = provider;
        QCOMPARE(e.recurringSeriesId(), expected);
    }

    void outOfOffice_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("person");
        // The name is the trimmed text in front of the first separator, and the person is its
        // first character in upper case: "ana" gives "A".
        QTest::newRow("en dash") << u"ana \u2013 out sick"_s << "ana"
                                 << "A";
        QTest::newRow("em dash") << u"Bo\u2014OOO"_s << "Bo"
                                 << "B";
        QTest::newRow("colon and tab") << "\tcara : holiday"
                                       << "cara"
                                       << "C";
        // A hyphen cuts even without blanks around it, so a double name keeps just its first half.
        QTest::newRow("hyphen") << "Dee-Ann - away"
                                << "Dee"
                                << "D";
        // Without a separator the whole trimmed title is the name.
        QTest::newRow("no separator") << "  Out of office  "
                                      << "Out of office"
                                      << "O";
        // A separator at the very start leaves nothing in front of it. Both results are then
        // empty, and the text after the parenthesis is not used instead.
        QTest::newRow("starts with paren") << "(away) Eve"
                                           << ""
                                           << "";
        // Blanks and tabs are trimmed but a line break is not, so it stays in the name and becomes
        // the first character.
        QTest::newRow("line break kept") << "\nFay: off"
                                         << "\nFay"
                                         << "\n";
        // Upper-casing goes beyond ASCII, and the blank before the parenthesis is trimmed.
        QTest::newRow("accented") << u"\u00e9mile (off)"_s << u"\u00e9mile"_s << u"\u00c9"_s;
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void outOfOffice() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(QString, person);
        CalendarEvent e = sampleEvent();
        e.title = title;
        QCOMPARE(e.outOfOfficeName(), name);
        QCOMPARE(e.outOfOfficePerson(), person);
    }

    void displayName_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("expected");
        using O = std::optional<QString>;
        QTest::newRow("name") << O(u"Mary Jane"_s) << "mj@x.com"
                              << "Mary Jane";
        // An empty name counts as missing. The part of the address before the "@" is split at ".",
        // "-" and "_", and each word gets a capital: mary, jane, o, neil.
        QTest::newRow("empty name") << O(u""_s) << "mary-jane.o_neil@x.com"
                                    << "Mary Jane O Neil";
        // The rest of each word is put in lower case, so "BOB" becomes "Bob".
        QTest::newRow("no name") << O() << "BOB.SMITH@x.com"
                                 << "Bob Smith";
        // Separators in a row produce no empty words and so no doubled blanks.
        QTest::newRow("doubled separators") << O() << "a..b__c@x.com"
                                            << "A B C";
        // Empty parts in front of an "@" are skipped, so the first part with text, "x.com", is
        // used and split into two words.
        QTest::newRow("leading at") << O() << "@@x.com"
                                    << "X Com";
        QTest::newRow("empty e-mail") << O() << ""
                                      << "";
    }
    void displayName() {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, email);
        QFETCH(QString, expected);
        Attendee a = guest(email);
        a.name = name;
        QCOMPARE(a.displayName(), expected);
    }

    void avatarColor_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("hueDegrees");
        // 32-bit FNV-1a of the lower-cased bytes, modulo 360.
        QTest::newRow("empty") << "" << 61;
        // The hash of "a" is 3826002220, and 3826002220 modulo 360 is 340. For the empty address
        // above, the hash stays at its starting value 2166136261, which leaves 61.
        QTest::newRow("a") << "a" << 340;
        QTest::newRow("case-insensitive") << "A" << 340;
        QTest::newRow("address") << "Mary@Example.com" << 135;
    }
    void avatarColor() {
        QFETCH(QString, email);
        QFETCH(int, hueDegrees);
        const QColor c = guest(email).avatarColor();
        // QColor reports the hue as a fraction of the circle, so 340 degrees is about 0.9444. It
        // stores its components as integers, so the values read back are rounded and need a
        // tolerance.
        QVERIFY(qAbs(c.hsvHueF() - hueDegrees / 360.0) < 1e-4);
        QVERIFY(qAbs(c.hsvSaturationF() - 0.45) < 1e-3);
        QVERIFY(qAbs(c.valueF() - 0.72) < 1e-3);
        QCOMPARE(c.alphaF(), 1.0f);
    }

    // ---- helpers ---------------------------------------------------------------------

    void colorFromHex_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<int>("red");  // -1: the fallback colour
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        // Surrounding blanks and line breaks and one leading "#" are removed. Then 1A, 2B and 3C
        // are read as 26, 43 and 60.
        QTest::newRow("hash and blanks") << " #1A2B3C\n " << 26 << 43 << 60;
        QTest::newRow("lower case, no hash") << "ff8000" << 255 << 128 << 0;
        // Six characters long, so the length is right; the "x" must be refused and not read as
        // part of a number prefix.
        QTest::newRow("0x prefix is not a digit") << "0x1234" << -1 << 0 << 0;
        QTest::newRow("no hex digits") << "zzzzzz" << -1 << 0 << 0;
        // Parsing must not stop at the first bad character and use the "12" before it.
        QTest::newRow("digits then junk") << "12zzzz" << -1 << 0 << 0;
        // Also six characters. A general number parser would accept the sign, so the characters
        // have to be checked one by one.
        QTest::newRow("sign is not a digit") << "+12345" << -1 << 0 << 0;
        // The three-digit short form is not expanded, and the eight-digit form below is not read
        // as a colour with alpha.
        QTest::newRow("three digits") << "#abc" << -1 << 0 << 0;
        QTest::newRow("eight digits") << "#11223344" << -1 << 0 << 0;
        // Only one "#" is removed, so seven characters remain and the text is refused.
        QTest::newRow("two hashes") << "##123456" << -1 << 0 << 0;
        QTest::newRow("empty") << "" << -1 << 0 << 0;
    }
    void colorFromHex() {
        QFETCH(QString, hex);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const QColor c = Color::fromHex(hex);
        QCOMPARE(c.spec(), QColor::Rgb);
        QCOMPARE(c.alphaF(), 1.0f);
        if (red < 0) {
            // The fallback is compared as fractions because 0.5 lies between two steps of the 0 to
            // 255 scale (127.5). In these rows the green and blue columns are not used.
            QVERIFY(qAbs(c.redF() - 0.4) < 1e-4 && qAbs(c.greenF() - 0.5) < 1e-4 && qAbs(c.blueF() - 0.9) < 1e-4);
        } else {
            QCOMPARE(c.red(), red);
            QCOMPARE(c.green(), green);
            QCOMPARE(c.blue(), blue);
        }
    }

    void addingAuthUser_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("expected");
        // An authuser item already in the link is removed and the new one goes to the end, so the
        // other items move forward.
        QTest::newRow("replaces and appends") << "https://calendar.google.com/event?authuser=1&eid=abc"
                                              << "ana@example.com"
                                              << "https://calendar.google.com/event?eid=abc&authuser=ana@example.com";
        QTest::newRow("every authuser removed") << "https://meet.google.com/x?authuser=0&b=2&authuser=3"
                                                << "a@x.com"
                                                << "https://meet.google.com/x?b=2&authuser=a@x.com";
        // The query has to be placed in front of the fragment; appended at the end it would become
        // part of "#top".
        QTest::newRow("no query") << "https://meet.google.com/abc-defg-hij#top"
                                  << "a@x.com"
                                  << "https://meet.google.com/abc-defg-hij?authuser=a@x.com#top";
        // QUrl puts the host in lower case when it parses the link, so the expected text differs
        // from the input there too.
        QTest::newRow("upper-case host") << "https://Calendar.GOOGLE.com/x"
                                         << "a@x.com"
                                         << "https://calendar.google.com/x?authuser=a@x.com";
        // Items that are not authuser are carried over as they are: "%20" stays encoded and "x"
        // gets no "=".
        QTest::newRow("other items keep their form") << "https://www.google.com/calendar?q=a%20b&x"
                                                     << "a@x.com"
                                                     << "https://www.google.com/calendar?q=a%20b&x&authuser=a@x.com";
        // A bare "+" in a query is often read as a blank, which would turn the address into
        // another one. It is therefore written as %2B, while "@" can stay.
        QTest::newRow("plus stays part of the address") << "https://meet.google.com/x"
                                                        << "ana+cal@x.com"
                                                        << "https://meet.google.com/x?authuser=ana%2Bcal@x.com";
        // Links to hosts outside google.com come back unchanged, with no item added.
        QTest::newRow("other host") << "https://zoom.us/j/1?pwd=2"
                                    << "a@x.com"
                                    << "https://zoom.us/j/1?pwd=2";
        // The text ends in "google.com" but has no dot in front of it, so the match must respect
        // whole host labels.
        QTest::newRow("look-alike host") << "https://notgoogle.com/x"
                                         << "a@x.com"
                                         << "https://notgoogle.com/x";
        QTest::newRow("google elsewhere in host") << "https://google.com.evil.net/x"
                                                  << "a@x.com"
                                                  << "https://google.com.evil.net/x";
        // "google.com" is part of the path here, and a link without a host is returned unchanged.
        QTest::newRow("no host") << "mailto:a@google.com"
                                 << "a@x.com"
                                 << "mailto:a@google.com";
    }
    void addingAuthUser() {
        QFETCH(QString, url);
        QFETCH(QString, email);
        QFETCH(QString, expected);
        // The leading "::" is needed because the test method of the same name hides the free
        // function. The fully encoded form keeps escapes such as %2B visible in the comparison.
        QCOMPARE(::addingAuthUser(QUrl(url), email).toString(QUrl::FullyEncoded), expected);
    }

    void calendarSettingsURL_data() {
        // The provider travels as an int and is cast back in the test.
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("expected");
        const int google = int(CalendarProvider::google);
        const int microsoft = int(CalendarProvider::microsoft);
        QTest::newRow("google") << google << "ana@example.com"
                                << "https://calendar.google.com/calendar/r/settings?authuser=ana@example.com";
        // Left as they are, "&" would end the item and "#" would end the query, so they are
        // written as %26 and %23.
        QTest::newRow("google, odd address")
            << google << "a&b#c@x.com"
            << "https://calendar.google.com/calendar/r/settings?authuser=a%26b%23c@x.com";
        // A domain that is not one of the personal mail domains leads to the work calendar, and
        // the address is not added to the link.
        QTest::newRow("work") << microsoft << "ana@contoso.com"
                              << "https://outlook.office.com/calendar/";
        QTest::newRow("outlook") << microsoft << "ana@Outlook.com"
                                 << "https://outlook.live.com/calendar/";
        // The country ending does not matter: "hotmail" followed by a dot is enough.
        QTest::newRow("country variant") << microsoft << "ana@hotmail.co.uk"
                                         << "https://outlook.live.com/calendar/";
        QTest::newRow("live") << microsoft << "ana@live.com"
                              << "https://outlook.live.com/calendar/";
        QTest::newRow("msn") << microsoft << "ana@msn.com"
                             << "https://outlook.live.com/calendar/";
        QTest::newRow("passport") << microsoft << "ana@passport.com"
                                  << "https://outlook.live.com/calendar/";
        // "livemail" starts with "live", but the name has to be followed by a dot, so this is a
        // work address.
        QTest::newRow("prefix only") << microsoft << "ana@livemail.com"
                                     << "https://outlook.office.com/calendar/";
        // Without an "@" the whole text is taken as the domain.
        QTest::newRow("no at") << microsoft << "outlook.fr"
                               << "https://outlook.live.com/calendar/";
        QTest::newRow("empty") << microsoft << ""
                               << "https://outlook.office.com/calendar/";
    }
    void calendarSettingsURL() {
        QFETCH(int, provider);
        QFETCH(QString, email);
        QFETCH(QString, expected);
        const std::optional<QUrl> url = ::calendarSettingsURL(CalendarProvider(provider), email);
        // Stops the test before the dereference below if no link came back.
        QVERIFY(url);
        QCOMPARE(url->toString(QUrl::FullyEncoded), expected);
    }

    void meetingProvider_data() {
        QTest::addColumn<QString>("url");  // empty: no URL
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << "" << int(MeetingProvider::none);
        // A link without a host gives none, the same as no link at all; other is for links with a
        // host that belongs to no known service.
        QTest::newRow("no host") << "mailto:meet@x.com" << int(MeetingProvider::none);
        QTest::newRow("meet") << "https://meet.google.com/abc" << int(MeetingProvider::googleMeet);
        QTest::newRow("zoom") << "https://acme.ZOOM.us/j/1" << int(MeetingProvider::zoom);
        QTest::newRow("teams work") << "https://teams.microsoft.com/l/meetup-join/1" << int(MeetingProvider::teams);
        QTest::newRow("teams personal") << "https://teams.live.com/meet/1" << int(MeetingProvider::teams);
        QTest::newRow("webex") << "https://acme.webex.com/meet/x" << int(MeetingProvider::webex);
        QTest::newRow("zoom's other domain") << "https://zoom.com/j/1" << int(MeetingProvider::zoom);
        // A trailing dot marks a fully qualified host name and does not change which host is
        // meant, so it is ignored.
        QTest::newRow("host with a trailing dot") << "https://meet.google.com./abc" << int(MeetingProvider::googleMeet);
        // The end of the host decides, so "zoom" as a subdomain of webex.com is Webex.
        QTest::newRow("service as a subdomain of another") << "https://zoom.webex.com/x" << int(MeetingProvider::webex);
        QTest::newRow("other") << "https://whereby.com/room" << int(MeetingProvider::other);
        // Look-alikes: the service's name anywhere but at the end of the host.
        QTest::newRow("domain in front of another")
            << "https://zoom.us.evil.example/j/1" << int(MeetingProvider::other);
        // The host ends in "zoom.us", but no dot separates that from the text before it.
        QTest::newRow("name glued on") << "https://evilzoom.us/j/1" << int(MeetingProvider::other);
        QTest::newRow("meet look-alike") << "https://meet.google.com-join.example/abc" << int(MeetingProvider::other);
        QTest::newRow("zoom in a label") << "https://zoomies.example/x" << int(MeetingProvider::other);
        QTest::newRow("service in the path")
            << "https://evil.example/meet.google.com/abc" << int(MeetingProvider::other);
        // What stands before the "@" is user info. The host is evil.example, so matching has to
        // use the parsed host and not the text of the link.
        QTest::newRow("service as user info") << "https://zoom.us@evil.example/j/1" << int(MeetingProvider::other);
        QTest::newRow("teams look-alike")
            << "https://teams.microsoft.com.evil.example/l/x" << int(MeetingProvider::other);
    }
    void meetingProvider() {
        QFETCH(QString, url);
        QFETCH(int, expected);
        // An empty column stands for no link and must become nullopt; it would otherwise test an
        // empty QUrl, which is a different input.
        const std::optional<QUrl> link = url.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(url));
        QCOMPARE(int(meetingProviderForURL(link)), expected);
    }

    // ---- drag and drop ---------------------------------------------------------------

    void dragPayload() {
        CalendarEvent e = sampleEvent();
        // The start is 100 seconds and 500 milliseconds after the reference date, which gives
        // 100.5 in the payload. The half second shows that the drag form keeps fractions.
        e.start = QDateTime::fromMSecsSinceEpoch((json::kReferenceEpochOffset + 100) * 1000 + 500, Qt::UTC);
        const QJsonObject o = json::parse(e.dragPayload()).toObject();
        // Dates are seconds since 2001-01-01, URLs strings.
        QCOMPARE(o.value("start"), QJsonValue(100.5));
        QCOMPARE(o.value("meetingURL"), QJsonValue("https://meet.google.com/abc-defg-hij"));
        // The comparison covers the whole event, so the fraction of the start has to survive the
        // way back as well.
        QCOMPARE(CalendarEvent::fromDragPayload(e.dragPayload()), e);
        // The ordinary JSON form must be refused: it writes dates as text, while the payload
        // expects numbers.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, CalendarEvent::fromDragPayload(json::toBytes(e)));

        QMimeData mime;
        e.writeDragData(mime);
        // A single format is offered, with no plain text or link beside it, so a target that does
        // not know this format gets nothing.
        QCOMPARE(mime.formats(), QStringList{u"app.plenwick.mac.event"_s});
        QCOMPARE(CalendarEvent::fromDragData(mime), std::optional<CalendarEvent>(e));

        QMimeData junk;
        // The format is right but the JSON is cut off. Unlike fromDragPayload, which throws,
        // fromDragData must answer bad data with no event.
        junk.setData(u"app.plenwick.mac.event"_s, "{\"id\":");
        QVERIFY(!CalendarEvent::fromDragData(junk));
        QMimeData text;
        // Data without the event format also gives no event, and its text is not tried as a
        // payload.
        text.setText(u"hello"_s);
        QVERIFY(!CalendarEvent::fromDragData(text));
    }
};

QTEST_GUILESS_MAIN(TestCalendarRecords)
}  // namespace tst_CalendarRecords
#include "tst_CalendarRecords.moc"
