// The two calendar writers against the stand-in's Google Calendar and Graph
// fakes over real HTTP: what each operation sends (read back from the
// stand-in's request log), what the fake then holds, and how refusals come
// back as errors.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "ProviderAccounts.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Services/Microsoft/GraphCalendarAPI.h"
#include "Services/Providers/ProviderHttp.h"
#include "Support/ProviderRoots.h"
#include "TimeZoneScope.h"

#include <QJsonArray>
#include <QTest>
#include <QUrlQuery>

namespace tst_CalendarWriters {
using namespace Qt::StringLiterals;
using calendarwriter::Availability;
using calendarwriter::GuestNotice;

namespace {

// These names recur in the seeds, the writers and the literal request lines below, so a change to
// one has to be carried into all three. Some hold characters that the writers escape in a path:
// the # in kTeam is expected as %23, and the slash, plus and equals signs in kWork as %2F, %2B and
// %3D.
const QString kGoogle = u"ann@acme.example"_s;
const QString kOutlook = u"ann@contoso.example"_s;
const QString kTeam = u"team#1@group.calendar.google.com"_s;
const QString kReader = u"holidays@group.calendar.google.com"_s;
const QString kWork = u"AAMkADcal/9+x=="_s;
// Written here in lower case, while the stored blocks are expected to carry the same id in upper
// case and without braces. QUuid::toString() gives neither by default, which is why the tests
// compare against a literal.
const QUuid kTask = QUuid::fromString(u"6f1c2b3a-0d4e-4f5a-8b6c-7d8e9f0a1b2c"_s);

// The text needs a zone, such as the trailing Z. Without one Qt reads it as local time, and
// toUTC() would then shift it by the machine's offset. Text that does not parse yields an invalid
// QDateTime, not an error.
QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); }

// Builds one guest in the shape the seeds take. The extra keys go in last and insert() replaces,
// so an "email" or "responseStatus" among them would win over the first two arguments.
QJsonObject person(const QString& email, const QString& answer, const QJsonObject& extra = {}) {
    QJsonObject o{{u"email"_s, email}, {u"responseStatus"_s, answer}};
    for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

using asynctest::failureOf;

// The status an operation failed with: 0 for success, -1 for an address that
// could not be made, -2 for a decoding failure.
template <class T>
int outcome(QCoro::Task<T> task) {
    // The task is run to its end here, and a null pointer back means it succeeded. Rethrowing is
    // the only way to look inside an exception_ptr, hence the try block that follows.
    const std::exception_ptr failure = failureOf(std::move(task));
    if (!failure) return 0;
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& e) {
        // Only an http failure has a status to report, so a 404 answer comes out as 404 and any
        // other kind as -2. Exceptions of types other than the two caught here leave the function
        // and reach the calling test.
        return e.kind() == APIError::Kind::http ? e.status() : -2;
    } catch (const RequestAddressError&) {
        return -1;
    }
}

}  // namespace

// One server process serves the whole run, and init() rebuilds its contents before each test and
// each data row. A test makes a writer with google() or graph(), runs its tasks to completion,
// then compares sent() with the expected requests and stored() with what the fake ended up
// holding. The requests seen are those logged after the last mark(), so a long test calls mark()
// between its stages to start counting from zero again.
class TestCalendarWriters : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    QByteArray m_user;
    // Both connections are made anew in init(), and their access tokens are the defaults that
    // google() and graph() fall back on. They are empty until init() has run.
    provideraccounts::Connected m_google;
    provideraccounts::Connected m_outlook;
    qint64 m_mark = 0;

    // One logged request, as the server received it. The target keeps the query string and the
    // escapes, so escaping can be checked literally. Append in sent() fills the fields by
    // position, which ties their order here to the order there.
    struct Sent {
        QString method;
        QString target;
        QJsonObject body;
        QJsonObject headers;
        int status = 0;
        QString line() const { return method + u' ' + target; }
    };

    // Reading does not use the requests up: a second call returns the same list plus whatever has
    // arrived since the first.
    QList<Sent> sent() {
        const auto reply = m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(m_mark));
        QList<Sent> out;
        for (const QJsonValue v : reply.json.toObject().value(u"requests"_s).toArray()) {
            const QJsonObject r = v.toObject();
            // The log also holds the harness's own /_dev/ calls, among them the one that fetches
            // the log. Without this filter every count in the tests would be off.
            if (!r.value(u"path"_s).toString().startsWith(u"/_sim/"_s)) continue;
            // A body that is empty or not a JSON object becomes an empty object, so a DELETE is
            // still listed, with no keys in its body.
            out.append({r.value(u"method"_s).toString(), r.value(u"path"_s).toString(),
                        QJsonDocument::fromJson(r.value(u"body"_s).toString().toUtf8()).object(),
                        r.value(u"headers"_s).toObject(), r.value(u"status"_s).toInt()});
        }
        return out;
    }
    QStringList lines() {
        QStringList out;
        for (const Sent& s : sent()) out << s.line();
        return out;
    }
    // Reads the log from its beginning, but only for the number of its last entry. Call it after
    // the awaited work is done, since a request that arrives later counts towards the next stage.
    void mark() {
        m_mark = m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value(u"last"_s).toInteger();
    }

    // Looks through the events of the whole account, whichever calendar they are in, and returns
    // the first with this id. If there is none the result is an empty object, so a comparison with
    // an expected value fails instead of crashing.
    QJsonObject stored(const QString& provider, const QString& account, const QString& id) {
        const auto reply =
            m_server.request("GET", u"/_dev/sim/events?provider=%1&account=%2"_s.arg(
                                        provider, QString::fromLatin1(QUrl::toPercentEncoding(account))));
        // The account went into the query percent-encoded because an address may hold characters,
        // such as a plus sign, that mean something else there.
        for (const QJsonValue v : reply.json.toObject().value(u"events"_s).toArray())
            if (v.toObject().value(u"id"_s).toString() == id) return v.toObject();
        return {};
    }

    // It returns void because QVERIFY2 leaves by a plain return. That return ends only this
    // helper: init() carries on with its next step, but the recorded failure keeps Qt Test from
    // running the test function itself.
    void seed(const char* path, const QJsonObject& body) {
        const auto reply = m_server.postJson(QString::fromLatin1(path), body);
        QVERIFY2(reply.status / 100 == 2, reply.body.constData());
    }

    // An empty token stands for the connected account's good one. The writer owns the lambda, and
    // the coroutine reads the token from the lambda's capture, so the writer has to outlive the
    // task. A temporary such as google().setResponse(...) works because the task is run to its end
    // within the same statement.
    GoogleCalendarAPI google(const QString& token = {}) const {
        const QString t = token.isEmpty() ? m_google.accessToken : token;
        return GoogleCalendarAPI(kGoogle,
                                 {[t](QString) -> QCoro::Task<QString> { co_return t; },
                                  ProviderRoots::root(ProviderRoots::Service::googleCalendar, m_server.baseUrl())});
    }
    // Graph takes a second token source, asked after a refusal. Both default to the good token, so
    // a test that passes neither never sees a renewal, and one that passes only a bad first token
    // gets a renewal that works.
    GraphCalendarAPI graph(const QString& token = {}, const QString& refreshed = {}) const {
        const QString t = token.isEmpty() ? m_outlook.accessToken : token;
        const QString r = refreshed.isEmpty() ? m_outlook.accessToken : refreshed;
        return GraphCalendarAPI(u"Ann@Contoso.example"_s,
                                {[t](QString) -> QCoro::Task<QString> { co_return t; },
                                 [r](QString) -> QCoro::Task<QString> { co_return r; },
                                 ProviderRoots::root(ProviderRoots::Service::graph, m_server.baseUrl())});
    }

    // The event as the program holds it: its guests as they were when the feed brought them.
    static CalendarEvent held(const QString& account, const QString& calendarId, const QString& eventId,
                              std::optional<QString> provider = std::nullopt) {
        CalendarEvent e;
        e.accountEmail = account;
        e.calendarId = calendarId;
        e.eventId = eventId;
        e.calendarProvider = provider;
        Attendee me;
        me.email = account;
        me.isSelf = true;
        me.responseStatus = u"needsAction"_s;
        e.attendees = {me};
        return e;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    // The order matters: reset empties the server, an account can be connected only for a
    // signed-up user, the seeds name the connected accounts, and mark() comes last so that none of
    // this is counted as a test's own traffic.
    void init() {
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"calendarFixture", false}}));
        m_user = provideraccounts::signUp(m_server, u"owner@example.com"_s);
        m_google = provideraccounts::connect(m_server, m_user, u"google"_s, kGoogle, u"Ann Lee"_s);
        m_outlook = provideraccounts::connect(m_server, m_user, u"microsoft"_s, kOutlook, u"Ann Lee"_s);
        QVERIFY(!m_google.accessToken.isEmpty() && !m_outlook.accessToken.isEmpty());

        seed("/_dev/sim/calendars",
             {{"provider", "google"},
              {"account", kGoogle},
              {"calendars",
               QJsonArray{QJsonObject{{"id", kTeam}, {"summary", "Team"}, {"accessRole", "writer"}},
                          QJsonObject{{"id", kReader}, {"summary", "Holidays"}, {"accessRole", "reader"}}}}});
        const QJsonObject bo{{"email", "bo@acme.example"}, {"displayName", "Bo Berg"}};
        // Three shapes of event: e1 has three guests with the user second, s1 is a series on six
        // Mondays from 3 March to 7 April, and allday1 has no guests at all. Tests rely on these
        // positions and dates; 10 March, for instance, is both the day of e1 and of the second
        // stand-up.
        seed("/_dev/sim/events",
             {{"provider", "google"},
              {"account", kGoogle},
              {"calendarId", kGoogle},
              {"events",
               QJsonArray{
                   QJsonObject{
                       {"id", "e1"},
                       {"summary", "Pricing"},
                       {"timeZone", "UTC"},
                       {"organizer", bo},
                       {"start", QJsonObject{{"dateTime", "2025-03-10T10:00:00Z"}}},
                       {"end", QJsonObject{{"dateTime", "2025-03-10T11:00:00Z"}}},
                       {"attendees",
                        QJsonArray{person("bo@acme.example", "accepted",
                                          {{"displayName", "Bo Berg"}, {"organizer", true}, {"comment", "See you"}}),
                                   person(kGoogle, "needsAction"),
                                   person("cara@acme.example", "needsAction",
                                          {{"displayName", "Cara"}, {"optional", true}})}}},
                   QJsonObject{{"id", "s1"},
                               {"summary", "Stand-up"},
                               {"timeZone", "UTC"},
                               {"organizer", bo},
                               {"start", QJsonObject{{"dateTime", "2025-03-03T09:30:00Z"}}},
                               {"end", QJsonObject{{"dateTime", "2025-03-03T09:45:00Z"}}},
                               {"recurrence", QJsonArray{"RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=6"}},
                               {"attendees", QJsonArray{person("bo@acme.example", "accepted", {{"organizer", true}}),
                                                        person(kGoogle, "needsAction")}}},
                   QJsonObject{{"id", "allday1"},
                               {"summary", "Offsite"},
                               {"timeZone", "UTC"},
                               {"start", QJsonObject{{"date", "2025-03-12"}}},
                               {"end", QJsonObject{{"date", "2025-03-13"}}}}}}});

        seed("/_dev/sim/calendars",
             {{"provider", "microsoft"},
              {"account", kOutlook},
              {"calendars", QJsonArray{QJsonObject{{"id", kWork},
                                                   {"summary", "Work"},
                                                   {"onlineMeetingProviders", QJsonArray{"teamsForBusiness"}}}}}});
        // The first event has another organiser, so Ann can answer it. The second names none and
        // counts as her own, which graphRefusals() needs for its 400.
        seed("/_dev/sim/events",
             {{"provider", "microsoft"},
              {"account", kOutlook},
              {"calendarId", kWork},
              {"events", QJsonArray{QJsonObject{{"id", "AAMk/ev1=="},
                                                {"summary", "Budget"},
                                                {"timeZone", "UTC"},
                                                {"organizer", QJsonObject{{"email", "bo@contoso.example"}}},
                                                {"start", QJsonObject{{"dateTime", "2025-03-10T10:00:00Z"}}},
                                                {"end", QJsonObject{{"dateTime", "2025-03-10T11:00:00Z"}}},
                                                {"attendees", QJsonArray{person(kOutlook, "needsAction")}}},
                                    QJsonObject{{"id", "AAMk/own=="},
                                                {"summary", "Mine"},
                                                {"timeZone", "UTC"},
                                                {"start", QJsonObject{{"dateTime", "2025-03-11T10:00:00Z"}}},
                                                {"end", QJsonObject{{"dateTime", "2025-03-11T11:00:00Z"}}}}}}});
        seed("/_dev/sim/busy",
             {{"email", "bo@acme.example"},
              {"ranges", QJsonArray{QJsonObject{{"start", "2025-03-10T13:00:00Z"}, {"end", "2025-03-10T14:00:00Z"}}}}});
        seed("/_dev/sim/busy", {{"email", "free@acme.example"}, {"ranges", QJsonArray{}}});
        mark();
    }

    // ---- Google: replies ----------------------------------------------------------------------

    // The guest list is read fresh; only the user's own answer changes, every
    // other guest stays with its name, flags and comment.
    void googleReplyKeepsEveryoneElse() {
        // The event passed in knows of one guest, the stored one has three. All three surviving
        // therefore shows that the list came from the GET and not from the caller's copy.
        asynctest::run(google().setResponse(u"accepted"_s, held(kGoogle, kGoogle, u"e1"_s)));
        const QList<Sent> requests = sent();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].line(), u"GET /_sim/google/calendar/v3/calendars/ann@acme.example/events/e1"_s);
        QCOMPARE(requests[1].line(),
                 u"PATCH /_sim/google/calendar/v3/calendars/ann@acme.example/events/e1?sendUpdates=none"_s);
        // Only the guest list may be written. Any other key in the PATCH could overwrite a change
        // made to the event since it was last read.
        QCOMPARE(requests[1].body.keys(), QStringList{u"attendees"_s});
        const QJsonArray attendees = stored(u"google"_s, kGoogle, u"e1"_s).value(u"attendees"_s).toArray();
        QCOMPARE(attendees.size(), 3);
        QCOMPARE(attendees[0].toObject().value(u"displayName"_s).toString(), u"Bo Berg"_s);
        QCOMPARE(attendees[0].toObject().value(u"comment"_s).toString(), u"See you"_s);
        QCOMPARE(attendees[0].toObject().value(u"responseStatus"_s).toString(), u"accepted"_s);
        QCOMPARE(attendees[1].toObject().value(u"responseStatus"_s).toString(), u"accepted"_s);
        QCOMPARE(attendees[2].toObject().value(u"displayName"_s).toString(), u"Cara"_s);
        QVERIFY(attendees[2].toObject().value(u"optional"_s).toBool());
        QCOMPARE(attendees[2].toObject().value(u"responseStatus"_s).toString(), u"needsAction"_s);
    }

    // A reply to an occurrence lands on the series; one for the occurrence alone makes an exception.
    void googleSeriesAndOccurrenceReplies() {
        // The id of an occurrence is the series id, an underscore and the original start. For
        // setResponse the writer cuts it back, so s1_20250310T093000Z is read and written as s1;
        // setOccurrenceResponse keeps it whole.
        asynctest::run(google().setResponse(u"tentative"_s, held(kGoogle, kGoogle, u"s1_20250310T093000Z"_s)));
        asynctest::run(google().setOccurrenceResponse(u"declined"_s, held(kGoogle, kGoogle, u"s1_20250317T093000Z"_s)));
        QCOMPARE(
            lines(),
            (QStringList{
                u"GET /_sim/google/calendar/v3/calendars/ann@acme.example/events/s1"_s,
                u"PATCH /_sim/google/calendar/v3/calendars/ann@acme.example/events/s1?sendUpdates=none"_s,
                u"GET /_sim/google/calendar/v3/calendars/ann@acme.example/events/s1_20250317T093000Z"_s,
                u"PATCH /_sim/google/calendar/v3/calendars/ann@acme.example/events/s1_20250317T093000Z?sendUpdates=none"_s}));
        const auto answerOf = [&](const QString& id) {
            // Index 1 is the user, who was seeded after Bo. The two answers differ, so the checks
            // below also show that declining 17 March left the series at tentative.
            return stored(u"google"_s, kGoogle, id)
                .value(u"attendees"_s)
                .toArray()[1]
                .toObject()
                .value(u"responseStatus"_s)
                .toString();
        };
        QCOMPARE(answerOf(u"s1"_s), u"tentative"_s);
        QCOMPARE(answerOf(u"s1_20250317T093000Z"_s), u"declined"_s);
    }

    // An event that holds no invitation for this account gets no write at all,
    // and the failure says so in plain words.
    void googleReplyWithoutAnInvitation() {
        const std::exception_ptr failure =
            failureOf(google().setResponse(u"accepted"_s, held(kGoogle, kGoogle, u"allday1"_s)));
        QVERIFY(failure);
        QCOMPARE(describeFailure(failure).text, u"This event has no invitation for ann@acme.example."_s);
        // The lone GET is the proof that nothing was written: the writer looks for the user in the
        // fresh list, finds no one and stops before the PATCH.
        QCOMPARE(lines(), QStringList{u"GET /_sim/google/calendar/v3/calendars/ann@acme.example/events/allday1"_s});
    }

    // ---- Google: edits, creation, blocks and free/busy ----------------------------------------------------

    void googleWrites() {
        // The writer takes the zone it names in a timed edit from the local zone, so this has to
        // be fixed for the bodies below to match on every machine. It holds until the end of the
        // test.
        const TimeZoneScope zone("America/New_York");
        GoogleCalendarAPI api = google();
        const CalendarEvent e1 = held(kGoogle, kGoogle, u"e1"_s);
        CalendarEvent allDay = held(kGoogle, kGoogle, u"allday1"_s);
        allDay.isAllDay = true;

        // An absent value leaves a field alone, while an empty string is sent and clears it. Here
        // the title changes, the location is not mentioned, and the description goes out as "".
        asynctest::run(
            api.updateEvent(e1, u"Pricing v2"_s, std::nullopt, u""_s, std::nullopt, std::nullopt, GuestNotice::all));
        // New York is four hours behind UTC in mid-March, so 04:00Z is local midnight and the
        // times become the plain dates 14 and 15 March. The end date is the day after the last
        // one, as in the seeded event.
        asynctest::run(api.updateEvent(allDay, std::nullopt, std::nullopt, std::nullopt, utc("2025-03-14T04:00:00Z"),
                                       utc("2025-03-15T04:00:00Z"), GuestNotice::none));
        // With every field absent there is nothing to send. This is the call that leaves three
        // requests from four edits in the count below.
        asynctest::run(api.updateEvent(e1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       GuestNotice::all));
        asynctest::run(api.updateEventTime(e1, utc("2025-03-10T15:00:00Z"), utc("2025-03-10T15:30:00Z"),
                                           GuestNotice::externalOnly));
        const QList<Sent> edits = sent();
        QCOMPARE(edits.size(), 3);
        QCOMPARE(edits[0].line(),
                 u"PATCH /_sim/google/calendar/v3/calendars/ann@acme.example/events/e1?sendUpdates=all"_s);
        QCOMPARE(edits[0].body, (QJsonObject{{"summary", "Pricing v2"}, {"description", ""}}));
        QCOMPARE(edits[0].headers.value(u"content-type"_s).toString(), u"application/json"_s);
        // The log holds a digest in place of the token. Fourteen characters cover "Bearer
        // sha256:", which is enough to show that a bearer token was sent without tying the test to
        // its value.
        QCOMPARE(edits[0].headers.value(u"authorization"_s).toString().left(14), u"Bearer sha256:"_s);
        QCOMPARE(edits[1].body, (QJsonObject{{"start", QJsonObject{{"date", "2025-03-14"}}},
                                             {"end", QJsonObject{{"date", "2025-03-15"}}}}));
        QCOMPARE(edits[2].line(),
                 u"PATCH /_sim/google/calendar/v3/calendars/ann@acme.example/events/e1?sendUpdates=externalOnly"_s);
        // The moment is given in UTC, with the Z, and the zone is named beside it. The two do not
        // contradict each other: the offset fixes the instant and the name says which zone the
        // event belongs to.
        QCOMPARE(edits[2].body,
                 (QJsonObject{
                     {"start", QJsonObject{{"dateTime", "2025-03-10T15:00:00Z"}, {"timeZone", "America/New_York"}}},
                     {"end", QJsonObject{{"dateTime", "2025-03-10T15:30:00Z"}, {"timeZone", "America/New_York"}}}}));
        QCOMPARE(stored(u"google"_s, kGoogle, u"allday1"_s).value(u"start"_s).toObject(),
                 (QJsonObject{{"date", "2025-03-14"}}));
        mark();

        // Created in the team calendar, whose id needs escaping.
        GCalendar team;
        team.id = kTeam;
        team.accountEmail = kGoogle;
        team.colorHex = u"#33B679"_s;
        EventDraft draft;
        draft.start = utc("2025-03-11T14:00:00Z");
        draft.durationMinutes = 45;
        draft.addMeet = true;
        draft.guests = {GuestPick{u"bo@acme.example"_s, u"Bo"_s, std::nullopt}};
        draft.location = u"Room 2"_s;
        const CalendarEvent created = asynctest::run(api.createEvent(draft, team));
        // The draft has no title, so the event that comes back shows this placeholder. Its end is
        // worked out from the duration: 14:00 plus 45 minutes.
        QCOMPARE(created.title, u"(No title)"_s);
        QCOMPARE(created.end, utc("2025-03-11T14:45:00Z"));
        // Account, calendar and event id joined by bars. The calendar id goes in unescaped, with
        // its #, unlike in the request address.
        QCOMPARE(created.id, kGoogle + u'|' + kTeam + u'|' + created.eventId);
        QVERIFY(created.meetingURL && created.meetingURL->host() == u"meet.google.com"_s);
        QCOMPARE(created.myResponse, u"accepted"_s);
        QCOMPARE(created.organizer->email, kGoogle);
        EventDraft alone;
        alone.title = u"Focus"_s;
        alone.start = utc("2025-03-12T14:00:00Z");
        alone.durationMinutes = 30;
        const CalendarEvent plain = asynctest::run(api.createEvent(alone, team));
        QCOMPARE(plain.meetingURL, std::nullopt);
        const QList<Sent> creates = sent();
        QCOMPARE(
            creates[0].line(),
            u"POST /_sim/google/calendar/v3/calendars/team%231@group.calendar.google.com/events?conferenceDataVersion=1&sendUpdates=all"_s);
        // Only the address is sent; the name "Bo" from the draft stays behind.
        QCOMPARE(creates[0].body.value(u"attendees"_s).toArray(),
                 (QJsonArray{QJsonObject{{"email", "bo@acme.example"}}}));
        QCOMPARE(creates[0]
                     .body.value(u"conferenceData"_s)[u"createRequest"_s][u"conferenceSolutionKey"_s][u"type"_s]
                     .toString(),
                 u"hangoutsMeet"_s);
        // Thirty-six characters is a UUID without braces: 32 hex digits and four hyphens. The
        // value itself is new for each request, so only its length can be compared.
        QCOMPARE(creates[0].body.value(u"conferenceData"_s)[u"createRequest"_s][u"requestId"_s].toString().size(), 36);
        // No guests, so no one is notified, whereas the draft with a guest asked for all. The
        // conference parameter is there in both cases, even though this draft wants no call.
        QCOMPARE(creates[1].target.section(u'?', 1), u"conferenceDataVersion=1&sendUpdates=none"_s);
        // Parts of the draft that are not set leave no key behind. QJsonObject returns its keys
        // sorted, which is why the expected list is in alphabetical order.
        QCOMPARE(creates[1].body.keys(), (QStringList{u"end"_s, u"start"_s, u"summary"_s}));
        mark();

        // An empty title is replaced by "Task", as the first body below shows. The id returned is
        // the event's own, and it is all that the later update and deletes need besides the
        // calendar.
        const QString block = asynctest::run(
            api.createBlock(u""_s, utc("2025-03-13T09:00:00Z"), utc("2025-03-13T10:00:00Z"), kTeam, kTask));
        asynctest::run(api.updateBlock(block, kTeam, u"Write report"_s, utc("2025-03-13T10:00:00Z"),
                                       utc("2025-03-13T11:00:00Z"), kTask));
        const QJsonObject kept = stored(u"google"_s, kGoogle, block);
        QCOMPARE(kept.value(u"summary"_s).toString(), u"Write report"_s);
        // The task's id has to survive the update, since findBlock() recognises a block by it.
        QCOMPARE(kept.value(u"private"_s).toObject(),
                 (QJsonObject{{"plenwickTaskId", "6F1C2B3A-0D4E-4F5A-8B6C-7D8E9F0A1B2C"}}));
        asynctest::run(api.deleteBlock(block, kTeam));
        asynctest::run(api.deleteBlock(block, kTeam));
        const QList<Sent> blocks = sent();
        QCOMPARE(blocks.size(), 4);
        QCOMPARE(
            blocks[0].body,
            (QJsonObject{
                {"summary", "Task"},
                {"description", "Time blocked for a task in Plenwick."},
                {"start", QJsonObject{{"dateTime", "2025-03-13T09:00:00Z"}, {"timeZone", "America/New_York"}}},
                {"end", QJsonObject{{"dateTime", "2025-03-13T10:00:00Z"}, {"timeZone", "America/New_York"}}},
                {"transparency", "opaque"},
                {"visibility", "private"},
                {"reminders", QJsonObject{{"useDefault", false}, {"overrides", QJsonArray()}}},
                {"extendedProperties",
                 QJsonObject{{"private", QJsonObject{{"plenwickTaskId", "6F1C2B3A-0D4E-4F5A-8B6C-7D8E9F0A1B2C"}}}}}}));
        for (const Sent& s : blocks) QVERIFY2(s.target.endsWith(u"?sendUpdates=none"_s), qPrintable(s.target));
        QCOMPARE(blocks[1].method, u"PATCH"_s);
        // Gone already the second time: 410, which counts as removed.
        QCOMPARE(blocks[2].status, 204);
        QCOMPARE(blocks[3].status, 410);
        // A DELETE has no body and so must not announce a content type.
        QVERIFY(blocks[3].headers.value(u"content-type"_s).isUndefined());
    }

    void googleFreeBusy() {
        const QDateTime from = utc("2025-03-10T00:00:00Z"), to = utc("2025-03-11T00:00:00Z");
        // Four addresses in, four entries out, keyed in lower case whatever spelling was asked
        // for. The size matters because value() on a missing key also gives an empty optional:
        // only the count shows that the unknown address has an entry of its own.
        const auto busy = asynctest::run(google().busyIntervals(
            {u"Bo@Acme.example"_s, u"free@acme.example"_s, u"who@nowhere.example"_s, kGoogle}, from, to));
        QCOMPARE(busy.size(), 4);
        // Bo: the seeded range and the meeting Bo organises.
        QCOMPARE(busy.value(u"bo@acme.example"_s)->size(), 3);
        QCOMPARE(busy.value(u"free@acme.example"_s), QList<calendarwriter::BusyInterval>{});
        QCOMPARE(busy.value(u"who@nowhere.example"_s), std::nullopt);
        // The same answers reduced to one word each: some intervals give busy, an empty list gives
        // free, and no list at all gives unknown. Unknown must not turn into free, or a guest
        // nobody can see would look available.
        const auto availability = asynctest::run(
            google().freeBusy({u"Bo@Acme.example"_s, u"free@acme.example"_s, u"who@nowhere.example"_s}, from, to));
        QCOMPARE(availability.value(u"bo@acme.example"_s), Availability::busy);
        QCOMPARE(availability.value(u"free@acme.example"_s), Availability::free);
        QCOMPARE(availability.value(u"who@nowhere.example"_s), Availability::unknown);
        const QList<Sent> requests = sent();
        QCOMPARE(requests[0].line(), u"POST /_sim/google/calendar/v3/freeBusy"_s);
        QCOMPARE(requests[0].body.value(u"timeMin"_s).toString(), u"2025-03-10T00:00:00Z"_s);
        // The address goes out as the caller spelled it; lower case is applied only to the keys of
        // the result.
        QCOMPARE(requests[0].body.value(u"items"_s).toArray().first().toObject(),
                 (QJsonObject{{"id", "Bo@Acme.example"}}));
        QVERIFY(!requests[0].body.contains(u"timeZone"_s));
        // Nobody to ask about: no request.
        mark();
        QVERIFY(asynctest::run(google().freeBusy({}, from, to)).isEmpty());
        QVERIFY(sent().isEmpty());
    }

    // ---- Google: refusals --------------------------------------------------------------------------------

    void googleRefusals_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("status");  // 0 success, -1 no address
        QTest::addColumn<int>("requests");
        QTest::newRow("cancel of an unknown event") << 0 << 404 << 1;
        QTest::newRow("cancel twice: gone already") << 1 << 0 << 2;
        // A missing block counts as removed, but a missing event in the first row is an error. The
        // two deletes treat 404 differently, and both treat 410 as done.
        QTest::newRow("block that was never there") << 2 << 0 << 1;
        QTest::newRow("write to a read-only calendar") << 3 << 403 << 1;
        // The Google writer has a single token source and gives up at the first 401, unlike the
        // Graph writer, which makes a second attempt.
        QTest::newRow("refused token, not retried") << 4 << 401 << 1;
        QTest::newRow("end before start") << 5 << 400 << 1;
        // As a path segment ".." means the parent and "." the current level, so such an id would
        // turn the address into that of something else. The writer refuses to build it, and zero
        // requests shows that this happens before anything is sent.
        QTest::newRow("calendar id \"..\"") << 6 << -1 << 0;
        QTest::newRow("event id \".\"") << 7 << -1 << 0;
        QTest::newRow("unknown calendar") << 8 << 404 << 1;
    }
    void googleRefusals() {
        QFETCH(int, op);
        QFETCH(int, status);
        QFETCH(int, requests);
        GoogleCalendarAPI api = google();
        const CalendarEvent e1 = held(kGoogle, kGoogle, u"e1"_s);
        const QDateTime t = utc("2025-03-10T10:00:00Z");
        // An op without a case below would leave this at 0 and read as a success.
        int got = 0;
        switch (op) {
        case 0: got = outcome(api.deleteEvent(held(kGoogle, kGoogle, u"nope"_s), GuestNotice::none)); break;
        case 1:
            // The first delete has to succeed for the second to meet an event that is already
            // gone; only the second one's outcome is kept.
            asynctest::run(api.deleteEvent(e1, GuestNotice::none));
            got = outcome(api.deleteEvent(e1, GuestNotice::none));
            break;
        case 2: got = outcome(api.deleteBlock(u"never"_s, kGoogle)); break;
        case 3: got = outcome(api.createBlock(u"x"_s, t, t.addSecs(600), kReader, kTask)); break;
        case 4:
            got = outcome(google(u"not-a-token"_s).updateEventTime(e1, t, t.addSecs(600), GuestNotice::none));
            break;
        case 5: got = outcome(api.updateEventTime(e1, t, t.addSecs(-600), GuestNotice::none)); break;
        case 6: got = outcome(api.createBlock(u"x"_s, t, t.addSecs(600), u".."_s, kTask)); break;
        case 7: got = outcome(api.updateBlock(u"."_s, kGoogle, u"x"_s, t, t.addSecs(600), kTask)); break;
        case 8: got = outcome(api.createBlock(u"x"_s, t, t.addSecs(600), u"other@acme.example"_s, kTask)); break;
        }
        QCOMPARE(got, status);
        QCOMPARE(sent().size(), requests);
    }

    void googleRefusalText() {
        const std::exception_ptr failure =
            failureOf(google().deleteEvent(held(kGoogle, kGoogle, u"nope"_s), GuestNotice::none));
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const APIError& e) {
            // The message is the status followed by the start of the server's answer, while body()
            // gives the answer itself, where the reason can be looked up.
            QVERIFY2(e.message().startsWith(u"HTTP 404: {\"error\":"_s), qPrintable(e.message()));
            QVERIFY(e.body().contains(u"notFound"_s));
        }
    }

    // ---- Graph --------------------------------------------------------------------------------------------

    void graphWrites() {
        GraphCalendarAPI api = graph();
        const CalendarEvent invite = held(kOutlook, kWork, u"AAMk/ev1=="_s, u"microsoft"_s);
        asynctest::run(api.setResponse(u"tentative"_s, invite));
        asynctest::run(api.setOccurrenceResponse(u"declined"_s, invite));
        asynctest::run(api.setResponse(u"accepted"_s, invite));
        // Each answer has its own address, and the event is not read first as it is for Google.
        // The reply to an occurrence uses the id unchanged too, so here both methods differ only
        // in the verb at the end.
        QCOMPARE(lines(), (QStringList{u"POST /_sim/graph/v1.0/me/events/AAMk%2Fev1%3D%3D/tentativelyAccept"_s,
                                       u"POST /_sim/graph/v1.0/me/events/AAMk%2Fev1%3D%3D/decline"_s,
                                       u"POST /_sim/graph/v1.0/me/events/AAMk%2Fev1%3D%3D/accept"_s}));
        const QList<Sent> replies = sent();
        QCOMPARE(replies[0].body, (QJsonObject{{"sendResponse", true}}));
        QCOMPARE(replies[0].status, 202);
        QCOMPARE(replies[0].headers.value(u"prefer"_s).toString(),
                 uR"(IdType="ImmutableId", outlook.timezone="UTC")"_s);
        // All three answers went to the same event, so the last one is what remains.
        QCOMPARE(
            stored(u"microsoft"_s, kOutlook, u"AAMk/ev1=="_s).value(u"attendees"_s)[0][u"responseStatus"_s].toString(),
            u"accepted"_s);
        mark();

        // Edits: nothing given sends nothing; an empty location clears it.
        const CalendarEvent own = held(kOutlook, kWork, u"AAMk/own=="_s, u"microsoft"_s);
        asynctest::run(api.updateEvent(own, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       GuestNotice::all));
        QVERIFY(sent().isEmpty());
        asynctest::run(
            api.updateEvent(own, u"Mine, moved"_s, u""_s, std::nullopt, std::nullopt, std::nullopt, GuestNotice::all));
        asynctest::run(
            api.updateEventTime(own, utc("2025-03-11T12:00:00Z"), utc("2025-03-11T12:30:00Z"), GuestNotice::none));
        const QList<Sent> edits = sent();
        // There is no query string, although this edit asked for all guests to be told: the notice
        // setting leaves no trace in the request to Graph.
        QCOMPARE(edits[0].line(), u"PATCH /_sim/graph/v1.0/me/events/AAMk%2Fown%3D%3D"_s);
        QCOMPARE(edits[0].body,
                 (QJsonObject{{"subject", "Mine, moved"}, {"location", QJsonObject{{"displayName", ""}}}}));
        // Graph gets the time without an offset and the zone in a field of its own, so a trailing
        // Z here would be a change of format. The zone is UTC and not the local one that the
        // Google writer names.
        QCOMPARE(edits[1].body,
                 (QJsonObject{{"start", QJsonObject{{"dateTime", "2025-03-11T12:00:00"}, {"timeZone", "UTC"}}},
                              {"end", QJsonObject{{"dateTime", "2025-03-11T12:30:00"}, {"timeZone", "UTC"}}}}));
        const QJsonObject moved = stored(u"microsoft"_s, kOutlook, u"AAMk/own=="_s);
        QCOMPARE(moved.value(u"summary"_s).toString(), u"Mine, moved"_s);
        QCOMPARE(moved.value(u"start"_s)[u"dateTime"_s].toString(), u"2025-03-11T12:00:00Z"_s);
        mark();

        // Created with a Teams call and a guest without a name.
        GCalendar work;
        work.id = kWork;
        work.accountEmail = u"Ann@Contoso.example"_s;
        work.colorHex = u"#0078D4"_s;
        // The consumer service is listed first, yet the request below asks for teamsForBusiness.
        // The choice goes by preference and not by position in the list.
        work.onlineMeetingProviders = QList<QString>{u"teamsForConsumer"_s, u"teamsForBusiness"_s};
        EventDraft draft;
        draft.title = u"Kick-off"_s;
        draft.start = utc("2025-03-12T09:00:00Z");
        draft.durationMinutes = 30;
        draft.addMeet = true;
        draft.notes = u"Agenda"_s;
        draft.guests = {GuestPick{u"dan@contoso.example"_s, std::nullopt, std::nullopt}};
        const CalendarEvent created = asynctest::run(api.createEvent(draft, work));
        const QList<Sent> creates = sent();
        QCOMPARE(creates[0].line(), u"POST /_sim/graph/v1.0/me/calendars/AAMkADcal%2F9%2Bx%3D%3D/events"_s);
        QCOMPARE(creates[0].status, 201);
        QCOMPARE(creates[0].body.value(u"onlineMeetingProvider"_s).toString(), u"teamsForBusiness"_s);
        QCOMPARE(creates[0].body.value(u"end"_s)[u"dateTime"_s].toString(), u"2025-03-12T09:30:00"_s);
        // A guest without a name is sent with the address in its place, so the name is never
        // empty.
        QCOMPARE(creates[0].body.value(u"attendees"_s)[0][u"emailAddress"_s][u"name"_s].toString(),
                 u"dan@contoso.example"_s);
        QCOMPARE(created.id, u"Ann@Contoso.example|"_s + kWork + u'|' + created.eventId);
        QCOMPARE(created.start, utc("2025-03-12T09:00:00Z"));
        QVERIFY(created.meetingURL && created.meetingURL->host() == u"teams.microsoft.com"_s);
        // One more than the single guest in the draft.
        QCOMPARE(created.attendeeCount, 2);
        QCOMPARE(created.descriptionText, u"Agenda"_s);
        mark();

        // Blocks: the eight keys, the task's id as a single-value property; a block gone already is removed.
        const QString block = asynctest::run(
            api.createBlock(u"Report"_s, utc("2025-03-13T09:00:00Z"), utc("2025-03-13T10:00:00Z"), kWork, kTask));
        QVERIFY(!block.isEmpty());
        // The calendar argument plays no part for Graph, where a block is addressed by its event
        // id alone; a name that matches no calendar does no harm. The empty title turns "Report"
        // into "Task", as it does when a block is created.
        asynctest::run(api.updateBlock(block, u"ignored"_s, u""_s, utc("2025-03-13T09:30:00Z"),
                                       utc("2025-03-13T10:30:00Z"), kTask));
        QCOMPARE(stored(u"microsoft"_s, kOutlook, block).value(u"private"_s).toObject(),
                 (QJsonObject{{"plenwickTaskId", "6F1C2B3A-0D4E-4F5A-8B6C-7D8E9F0A1B2C"}}));
        QCOMPARE(stored(u"microsoft"_s, kOutlook, block).value(u"summary"_s).toString(), u"Task"_s);
        asynctest::run(api.deleteBlock(block, kWork));
        asynctest::run(api.deleteBlock(block, kWork));
        // Unlike the Google writer, this one accepts a 404 when cancelling an ordinary event. The
        // last two statuses below are both 404, and neither call fails.
        asynctest::run(api.deleteEvent(held(kOutlook, kWork, u"never"_s, u"microsoft"_s), GuestNotice::all));
        const QList<Sent> blocks = sent();
        QCOMPARE(blocks[0].body.keys(),
                 (QStringList{u"body"_s, u"end"_s, u"isReminderOn"_s, u"sensitivity"_s, u"showAs"_s,
                              u"singleValueExtendedProperties"_s, u"start"_s, u"subject"_s}));
        // Graph names such a property by type, GUID and name in one string. All three have to stay
        // as they are for blocks written earlier to be found again.
        QCOMPARE(blocks[0].body.value(u"singleValueExtendedProperties"_s)[0][u"id"_s].toString(),
                 u"String {5C3E8A21-7F4B-4D2A-9E6C-0B7D1F3A8C54} Name plenwickTaskId"_s);
        QCOMPARE(blocks[1].method, u"PATCH"_s);
        QCOMPARE(blocks[3].status, 404);
        QCOMPARE(blocks[4].status, 404);
    }

    // A block another machine wrote is found by its task's id, in its own calendar only.
    void findingBlocks_data() {
        QTest::addColumn<bool>("graph");
        QTest::newRow("google") << false;
        QTest::newRow("graph") << true;
    }
    void findingBlocks() {
        QFETCH(bool, graph);
        // The fetched bool named graph hides the method of that name, and the local google hides
        // its own, so both calls need this->.
        GoogleCalendarAPI google = this->google();
        GraphCalendarAPI outlook = this->graph();
        // Two different classes cannot meet in a conditional expression without a common type.
        // Casting both to the base reference gives one and avoids a copy, and the rest of the test
        // then runs unchanged against either service.
        CalendarWriter& api = graph ? static_cast<CalendarWriter&>(outlook) : static_cast<CalendarWriter&>(google);
        const QString calendar = graph ? kWork : kTeam;
        const QUuid other = QUuid::fromString(u"0b1c2d3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e"_s);
        QCOMPARE(asynctest::run(api.findBlock(calendar, kTask)), std::optional<QString>());
        const QString block = asynctest::run(
            api.createBlock(u"Report"_s, utc("2025-03-13T09:00:00Z"), utc("2025-03-13T10:00:00Z"), calendar, kTask));
        // A second block in the same calendar for a different task. Without it, a search that
        // returned just any block would pass.
        asynctest::run(
            api.createBlock(u"Other"_s, utc("2025-03-13T11:00:00Z"), utc("2025-03-13T12:00:00Z"), calendar, other));
        QCOMPARE(asynctest::run(api.findBlock(calendar, kTask)), std::optional(block));
        asynctest::run(api.deleteBlock(block, calendar));
        // The other task's block is still there, so an empty result shows both that the deleted
        // one is no longer found and that its neighbour is not taken for it.
        QCOMPARE(asynctest::run(api.findBlock(calendar, kTask)), std::optional<QString>());
    }

    // One more try with a refreshed token after a 401, never two.
    void graphRenewsOnce_data() {
        QTest::addColumn<bool>("renewalGood");
        QTest::addColumn<int>("status");
        QTest::newRow("second try succeeds") << true << 0;
        QTest::newRow("refused twice") << false << 401;
    }
    void graphRenewsOnce() {
        QFETCH(bool, renewalGood);
        QFETCH(int, status);
        // An empty string makes graph() fall back on the good token, so the first row renews
        // successfully and the second renews into another refusal.
        GraphCalendarAPI api = graph(u"expired"_s, renewalGood ? QString() : u"also-bad"_s);
        QCOMPARE(outcome(api.deleteEvent(held(kOutlook, kWork, u"AAMk/own=="_s, u"microsoft"_s), GuestNotice::none)),
                 status);
        // Two in both rows: the refused attempt and the one repeat. A third request in the second
        // row would mean that the writer keeps renewing.
        QCOMPARE(sent().size(), 2);
        QCOMPARE(sent()[0].status, 401);
    }

    void graphRefusals() {
        GraphCalendarAPI api = graph();
        // The organiser cannot answer their own meeting.
        QCOMPARE(outcome(api.setResponse(u"accepted"_s, held(kOutlook, kWork, u"AAMk/own=="_s, u"microsoft"_s))), 400);
        QCOMPARE(
            outcome(api.updateEventTime(held(kOutlook, kWork, u"missing"_s, u"microsoft"_s),
                                        utc("2025-03-11T12:00:00Z"), utc("2025-03-11T12:30:00Z"), GuestNotice::none)),
            404);
        // The bad id fails while the address is being made, so the count below stays at the two
        // requests that the server refused.
        QCOMPARE(outcome(api.deleteEvent(held(kOutlook, kWork, u".."_s, u"microsoft"_s), GuestNotice::none)), -1);
        QCOMPARE(sent().size(), 2);
    }

    void graphFreeBusy() {
        // The mixed-case address is asked for as written and found under its lower-case form, just
        // as with Google, and Bo's three intervals for the day are the same ones.
        const auto busy = asynctest::run(
            graph().busyIntervals({u"BO@acme.example"_s, u"free@acme.example"_s, u"who@nowhere.example"_s},
                                  utc("2025-03-10T00:00:00Z"), utc("2025-03-11T00:00:00Z")));
        QCOMPARE(busy.value(u"bo@acme.example"_s)->size(), 3);
        QCOMPARE(busy.value(u"free@acme.example"_s), QList<calendarwriter::BusyInterval>{});
        QCOMPARE(busy.value(u"who@nowhere.example"_s), std::nullopt);
        const QList<Sent> requests = sent();
        QCOMPARE(requests[0].line(), u"POST /_sim/graph/v1.0/me/calendar/getSchedule"_s);
        QCOMPARE(requests[0].body.value(u"availabilityViewInterval"_s).toInt(), 15);
        // The window is sent in the same form as event times: no offset, with UTC named beside it.
        QCOMPARE(requests[0].body.value(u"startTime"_s).toObject(),
                 (QJsonObject{{"dateTime", "2025-03-10T00:00:00"}, {"timeZone", "UTC"}}));
        QCOMPARE(requests[0].body.value(u"schedules"_s).toArray().first().toString(), u"BO@acme.example"_s);
    }
};

QTEST_GUILESS_MAIN(TestCalendarWriters)
}  // namespace tst_CalendarWriters
#include "tst_CalendarWriters.moc"
