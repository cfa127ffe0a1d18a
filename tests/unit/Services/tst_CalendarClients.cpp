// The calendar writers given answers the stand-in never gives, from a small
// HTTP server in the test: created events without times, bodies that are not
// UTF-8, odd free/busy answers, no answer at all; and the exact form of what
// the Google writer sends.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Services/Microsoft/GraphCalendarAPI.h"
#include "Services/Providers/ProviderHttp.h"
#include "TimeZoneScope.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

namespace tst_CalendarClients {
using namespace Qt::StringLiterals;
using calendarwriter::Availability;
using calendarwriter::GuestNotice;

namespace {

// Parses ISO text to a UTC moment and keeps a fraction of a second, so "21:00:00.750Z" arrives
// with its 750 ms. Text that can't be parsed gives an invalid QDateTime without any failure here.
QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); }

// A token source that has its answer ready at once. The parameter is taken by value so the
// coroutine frame holds its own copy; a reference could outlive the temporary string that the
// lambdas below pass in.
QCoro::Task<QString> fixed(QString token) { co_return token; }

using asynctest::failureOf;

// The least a calendar needs for createEvent here: an id for the request path, an account and a
// colour.
GCalendar calendar(const QString& id) {
    GCalendar c;
    c.id = id;
    c.accountEmail = u"ann@acme.example"_s;
    c.colorHex = u"#4F8EF7"_s;
    return c;
}

}  // namespace

// Runs both calendar clients against one local HTTP server. A test queues its replies, makes a
// client through google() or graph(), runs the call to its end with asynctest, and then looks at
// the recorded requests or at the exception that came out. Clients are made anew for each call, so
// nothing a client remembers passes from one call to the next; the server and the list of token
// questions are shared.
class TestCalendarClients : public QObject {
    Q_OBJECT

    HttpResponder m_responder;
    // The account addresses the token callbacks were called with, in order. A renewal is entered
    // as "refresh " plus the address, so one list shows both who was asked for and why.
    QStringList m_tokensAsked;

    // The account is written in mixed case so that a test can see which form of it reaches the
    // token callback. The callback captures this, so a client must not outlive the test object.
    GoogleCalendarAPI google() {
        return GoogleCalendarAPI(u"Ann@Acme.example"_s, {[this](QString email) {
                                                             m_tokensAsked << email;
                                                             return fixed(u"tok"_s);
                                                         },
                                                         QUrl(m_responder.baseUrl() + u"/calendar/v3/"_s)});
    }
    // Takes two callbacks, one for the current token and one for a renewed token. They answer
    // "old" and "new", so the authorization header of a request tells which of them supplied its
    // token.
    GraphCalendarAPI graph() {
        return GraphCalendarAPI(u"Ann@Contoso.example"_s, {[this](QString email) {
                                                               m_tokensAsked << email;
                                                               return fixed(u"old"_s);
                                                           },
                                                           [this](QString email) {
                                                               m_tokensAsked << u"refresh "_s + email;
                                                               return fixed(u"new"_s);
                                                           },
                                                           QUrl(m_responder.baseUrl() + u"/v1.0"_s)});
    }
    // The path and query of the recorded request at index i. value() gives an empty request for an
    // index that isn't there, so a call that sent nothing fails a comparison instead of reading
    // past the end of the list.
    QByteArray target(qsizetype i = 0) const { return m_responder.requests().value(i).target; }

private slots:
    // One server serves the whole run, and the base address of each client comes from it. If it
    // can't start, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(m_responder.start()); }
    // Runs before every data row, so index 0 is the first request of that row. Queued replies are
    // not reset here; each test that talks to the server sets its own.
    void init() {
        m_responder.clearRequests();
        m_tokensAsked.clear();
    }

    // ---- what the Google writer sends ---------------------------------------------------------------------

    void googleAddresses_data() {
        QTest::addColumn<QString>("calendarId");
        QTest::addColumn<QString>("eventId");
        QTest::addColumn<QByteArray>("path");
        // A bare "#" would begin the fragment and cut the rest off the path, so it has to become
        // %23. "@" is legal within a path segment and stays as it is.
        QTest::newRow("at sign kept, # escaped")
            << u"team#1@group.calendar.google.com"_s << u"abc_20250310"_s
            << QByteArray("/calendar/v3/calendars/team%231@group.calendar.google.com/events/abc_20250310");
        // One segment each: "/" and "?" escaped, so no id can point at another resource.
        QTest::newRow("slash in the calendar id")
            << u"a/../../users/me"_s << u"e"_s
            << QByteArray("/calendar/v3/calendars/a%2F..%2F..%2Fusers%2Fme/events/e");
        // Here even characters a path may hold, such as "=", are escaped. The space becomes %20,
        // and "é" becomes its two UTF-8 bytes, %C3%A9.
        QTest::newRow("event id escaped outside unreserved")
            << u"c"_s << u"a/b?c=d#e é"_s << QByteArray("/calendar/v3/calendars/c/events/a%2Fb%3Fc%3Dd%23e%20%C3%A9");
    }
    void googleAddresses() {
        QFETCH(QString, calendarId);
        QFETCH(QString, eventId);
        QFETCH(QByteArray, path);
        m_responder.setReplies({HttpResponder::json(204, {})});
        // The event id is passed first and the calendar id second, the reverse of their order in
        // the path.
        asynctest::run(google().deleteBlock(eventId, calendarId));
        // The whole target is compared, so a second query parameter would fail the test too. This
        // call takes no GuestNotice and always asks that no guest be told.
        QCOMPARE(target(), path + "?sendUpdates=none");
        QCOMPARE(m_responder.requests().first().headers.value("authorization"), QByteArray("Bearer tok"));
        // The token is asked for once, with the account spelled as it was given. The Graph client
        // differs: it asks with the address in lower case.
        QCOMPARE(m_tokensAsked, QStringList{u"Ann@Acme.example"_s});
    }

    // 20:00 UTC on 4 March is 05:00 on the 5th in Tokyo (UTC+9) and 10:00 on the 4th in Honolulu
    // (UTC-10). The same moment therefore gives two different dates for an all-day event.
    void googleTimesInTheMachinesZone_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("day");
        QTest::newRow("Tokyo: already the 5th") << QByteArray("Asia/Tokyo") << u"2025-03-05"_s;
        QTest::newRow("Honolulu: still the 4th") << QByteArray("Pacific/Honolulu") << u"2025-03-04"_s;
    }
    void googleTimesInTheMachinesZone() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, day);
        // A named object, so that the zone stays in force for both updates and not just for this
        // statement.
        const TimeZoneScope scope(zone);
        // This one reply answers both updates below.
        m_responder.setReplies({HttpResponder::json(200, "{}")});
        CalendarEvent allDay;
        allDay.calendarId = u"c"_s;
        allDay.eventId = u"e"_s;
        allDay.isAllDay = true;
        asynctest::run(google().updateEventTime(allDay, utc("2025-03-04T20:00:00Z"), utc("2025-03-05T20:00:00Z"),
                                                GuestNotice::none));
        // Same event, but timed. The flag in the event decides the form of the body, not the times
        // passed in.
        CalendarEvent timed = allDay;
        timed.isAllDay = false;
        // The 750 ms at the end are cut off, not rounded up: the body must say 21:00:00.
        asynctest::run(google().updateEventTime(timed, utc("2025-03-04T20:00:00Z"), utc("2025-03-04T21:00:00.750Z"),
                                                GuestNotice::none));
        // Request 0 is the all-day update and request 1 the timed one, in the order they were run
        // above.
        const QJsonObject dayBody = QJsonDocument::fromJson(m_responder.requests()[0].body).object();
        const QJsonObject timeBody = QJsonDocument::fromJson(m_responder.requests()[1].body).object();
        // Whole objects are compared, so an all-day start may hold "date" and nothing else,
        // neither a time nor a zone.
        QCOMPARE(dayBody.value(u"start"_s).toObject(), (QJsonObject{{"date", day}}));
        // The moment itself stays in UTC, with its Z, while the zone's name travels beside it in a
        // field of its own.
        QCOMPARE(timeBody.value(u"end"_s).toObject(),
                 (QJsonObject{{"dateTime", "2025-03-04T21:00:00Z"}, {"timeZone", QString::fromLatin1(zone)}}));
    }

    // ---- answers the fakes never give ------------------------------------------------------------------------

    void createdEventWithoutUsableTimes_data() {
        // An empty error text stands for a json::DecodeError, which the test tells apart by type
        // and not by message.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("no end") << QByteArray(R"({"id":"x","start":{"dateTime":"2025-03-04T10:00:00Z"}})")
                                << u"Decoding failed: created event missing times"_s;
        // Both times are present and readable, yet the answer is refused with the same text as one
        // that lacks an end.
        QTest::newRow("a birthday") << QByteArray(R"({"id":"x","eventType":"birthday","start":{"date":"2025-03-04"},)"
                                                  R"("end":{"date":"2025-03-05"}})")
                                    << u"Decoding failed: created event missing times"_s;
        QTest::newRow("not JSON") << QByteArray("<html>") << QString();
    }
    void createdEventWithoutUsableTimes() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        m_responder.setReplies({HttpResponder::json(200, answer)});
        EventDraft draft;
        draft.start = utc("2025-03-04T10:00:00Z");
        draft.durationMinutes = 30;
        // failureOf runs the call and hands back what it threw, or null when it succeeded. A
        // client that accepted one of these answers would fail the check that follows.
        const std::exception_ptr failure = failureOf(google().createEvent(draft, calendar(u"c"_s)));
        QVERIFY(failure);
        try {
            // Rethrown because an exception_ptr can't be inspected directly. An exception of
            // another type matches neither handler and leaves the test function as an unexpected
            // one.
            std::rethrow_exception(failure);
        } catch (const APIError& e) {
            QCOMPARE(e.message(), error);
        } catch (const json::DecodeError&) {
            // Reached rightly only by the row that isn't JSON. A row that expects an APIError text
            // fails here.
            QVERIFY(error.isEmpty());
        }
    }

    void refusalBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("{\"error\":\"nö\"}") << u"{\"error\":\"nö\"}"_s;
        // The bytes FF and FE occur nowhere in valid UTF-8. The whole body is then given up, the
        // readable word "broken" with it, and the error carries an empty text instead of
        // replacement characters.
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe broken") << QString();
    }
    void refusalBodies() {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // One reply for two requests: the Google client receives it first, then the Graph client.
        m_responder.setReplies({HttpResponder::Reply{503, body, {}, false, false}});
        // 0 is Google and 1 is Graph. Both must report a refusal in the same way, with the status
        // kept and the body decoded as text.
        for (int which = 0; which < 2; ++which) {
            CalendarEvent e;
            e.calendarId = u"c"_s;
            e.eventId = u"e"_s;
            const std::exception_ptr failure = which == 0 ? failureOf(google().deleteEvent(e, GuestNotice::all))
                                                          : failureOf(graph().deleteEvent(e, GuestNotice::all));
            QVERIFY(failure);
            try {
                std::rethrow_exception(failure);
            } catch (const APIError& error) {
                QCOMPARE(error.status(), 503);
                QCOMPARE(error.body(), text);
            }
        }
    }

    void googleFreeBusyAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("expected");  // per requested address: "unknown", "free" or a count of intervals
        // Silence about an address must not read as free time, so both come out as unknown.
        QTest::newRow("no calendars at all") << QByteArray("{}") << QStringList{u"unknown"_s, u"unknown"_s};
        // The capitals in the key still find Bo. His first interval ends at 11:00+01:00, which is
        // 10:00 UTC, the moment it starts; it has no length and is dropped, which leaves one. Cy's
        // busy list is empty, but the errors beside it make the answer unknown, not free.
        QTest::newRow("key in other letter case; errors")
            << QByteArray(
                   R"({"calendars":{"BO@ACME.EXAMPLE":{"busy":[{"start":"2025-03-04T10:00:00Z","end":"2025-03-04T11:00:00+01:00"},)"
                   R"({"start":"2025-03-04T12:00:00Z","end":"2025-03-04T13:00:00Z"}]},)"
                   R"("cy@acme.example":{"busy":[],"errors":[{"reason":"notFound"}]}}})")
            << QStringList{u"1"_s, u"unknown"_s};
        // Bo's three intervals all fall away: the first has no length, the second starts on half a
        // second, the third has no end. What remains is an empty list, which means free and not
        // unknown. Cy's entry has neither a busy list nor errors and counts as free as well.
        QTest::newRow("empty, equal and fractional intervals are dropped")
            << QByteArray(
                   R"({"calendars":{"bo@acme.example":{"busy":[{"start":"2025-03-04T10:00:00Z","end":"2025-03-04T10:00:00Z"},)"
                   R"({"start":"2025-03-04T11:00:00.5Z","end":"2025-03-04T12:00:00Z"},{"start":"2025-03-04T12:00:00Z"}]},)"
                   R"("cy@acme.example":{}}})")
            << QStringList{u"free"_s, u"free"_s};
    }
    void googleFreeBusyAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, expected);
        m_responder.setReplies({HttpResponder::json(200, answer)});
        const QStringList emails{u"Bo@Acme.example"_s, u"cy@acme.example"_s};
        const auto busy =
            asynctest::run(google().busyIntervals(emails, utc("2025-03-04T00:00:00Z"), utc("2025-03-05T00:00:00Z")));
        for (qsizetype i = 0; i < emails.size(); ++i) {
            // Results are stored under the address in lower case, however it was asked for. A
            // missing key gives a null optional, the same as an entry stored without a list, so
            // both count as unknown.
            const auto entry = busy.value(emails[i].toLower());
            const QString got = !entry ? u"unknown"_s : entry->isEmpty() ? u"free"_s : QString::number(entry->size());
            QCOMPARE(got, expected[i]);
        }
    }

    // One answer with an entry for each case. Bo's single item has the status "free" and leaves an
    // empty list; Cy's entry is an error. Di's id comes back in other letter case with three
    // items, of which one interval remains: the tentative one is well formed, while the others
    // have a start without seconds or an end equal to the start. Eve isn't answered for at all,
    // and the last entry names nobody.
    void graphScheduleAnswers() {
        m_responder.setReplies({HttpResponder::json(
            200,
            R"({"value":[{"scheduleId":"bo@acme.example","scheduleItems":[{"status":"free","start":{"dateTime":"2025-03-04T10:00:00.0000000"},)"
            R"("end":{"dateTime":"2025-03-04T11:00:00.0000000"}}]},)"
            R"({"scheduleId":"cy@acme.example","error":{"message":"nope"}},)"
            R"({"scheduleId":"DI@acme.example","scheduleItems":[{"status":"tentative","start":{"dateTime":"2025-03-04T10:00:00"},)"
            R"("end":{"dateTime":"2025-03-04T11:00:00"}},{"start":{"dateTime":"2025-03-04T12:00"},"end":{"dateTime":"2025-03-04T13:00:00"}},)"
            R"({"start":{"dateTime":"2025-03-04T14:00:00"},"end":{"dateTime":"2025-03-04T14:00:00"}}]},)"
            R"({"scheduleId":"extra@acme.example","scheduleItems":[]},{"scheduleItems":[]}]})")});
        const QStringList emails{u"Bo@Acme.example"_s, u"cy@acme.example"_s, u"di@acme.example"_s,
                                 u"eve@acme.example"_s};
        const auto busy =
            asynctest::run(graph().busyIntervals(emails, utc("2025-03-04T00:00:00Z"), utc("2025-03-05T00:00:00Z")));
        // An empty list means known to be free; std::nullopt, expected for Cy and Eve, means
        // nothing is known. Mixing them up would show somebody as free on no evidence.
        QCOMPARE(busy.value(u"bo@acme.example"_s), QList<calendarwriter::BusyInterval>{});
        QCOMPARE(busy.value(u"cy@acme.example"_s), std::nullopt);
        QCOMPARE(busy.value(u"di@acme.example"_s)->size(), 1);
        QCOMPARE(busy.value(u"eve@acme.example"_s), std::nullopt);
        // Not asked for, added all the same.
        QVERIFY(busy.contains(u"extra@acme.example"_s));
        // The same reply is fetched again, this time reduced to one word per address.
        const auto availability =
            asynctest::run(graph().freeBusy(emails, utc("2025-03-04T00:00:00Z"), utc("2025-03-05T00:00:00Z")));
        QCOMPARE(availability.value(u"bo@acme.example"_s), Availability::free);
        QCOMPARE(availability.value(u"di@acme.example"_s), Availability::busy);
        // The four addresses asked for, Cy and Eve among them. The extra entry that busyIntervals
        // lets through does not come out here.
        QCOMPARE(availability.size(), 4);
        QCOMPARE(m_tokensAsked.first(), u"ann@contoso.example"_s);
    }

    // A 403 is no reason to renew the token; a 401 is, once.
    void graphRenewsOnlyAfter401() {
        m_responder.setReplies({HttpResponder::json(403, "{}")});
        CalendarEvent e;
        // No calendar id is set; the Graph delete goes through with the event id alone.
        e.eventId = u"e"_s;
        QVERIFY(failureOf(graph().deleteEvent(e, GuestNotice::all)));
        // One request only: the 403 was passed on as the failure and nothing was sent again.
        QCOMPARE(m_responder.requests().size(), 1);
        // Cleared so that indexes 0 and 1 below are the refused request and its repeat.
        m_responder.clearRequests();
        // Used in order: the first request gets the 401, the repeat gets the 204. The caller sees
        // only the success.
        m_responder.setReplies({HttpResponder::json(401, "{}"), HttpResponder::json(204, {})});
        asynctest::run(graph().deleteEvent(e, GuestNotice::all));
        QCOMPARE(m_responder.requests().size(), 2);
        QCOMPARE(m_responder.requests()[0].headers.value("authorization"), QByteArray("Bearer old"));
        QCOMPARE(m_responder.requests()[1].headers.value("authorization"), QByteArray("Bearer new"));
        QVERIFY(!m_responder.requests()[1].headers.contains("content-type"));
        // Only the last entry is looked at, because the list also holds what the 403 part asked
        // for.
        QCOMPARE(m_tokensAsked.last(), u"refresh ann@contoso.example"_s);
    }

    // Answering an invitation first reads the event and then writes it back. In each row the read
    // fails in its own way.
    void replyToAnEventThatCannotBeRead_data() {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("requests");
        QTest::newRow("refused") << QList<int>{404} << QByteArray("{}") << 1;
        // An object where the list of guests belongs is a failure. Taken as "no guests", it would
        // let the write go ahead without the real ones.
        QTest::newRow("guests not a list") << QList<int>{200} << QByteArray(R"({"attendees":{}})") << 1;
        QTest::newRow("not JSON") << QList<int>{200} << QByteArray("nope") << 1;
    }
    void replyToAnEventThatCannotBeRead() {
        QFETCH(QList<int>, statuses);
        QFETCH(QByteArray, answer);
        QFETCH(int, requests);
        m_responder.setReplies({HttpResponder::json(statuses.first(), answer)});
        CalendarEvent e;
        e.calendarId = u"c"_s;
        e.eventId = u"e"_s;
        QVERIFY(failureOf(google().setResponse(u"accepted"_s, e)));
        // One request is the read alone, so nothing was written on the strength of an event that
        // wasn't understood.
        QCOMPARE(m_responder.requests().size(), requests);
    }

    // No answer at all, whether nobody listens or the server never answers in
    // time: the failure is no cancellation, and the user reads plain words.
    void noAnswerAtAll_data() {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QNetworkReply::NetworkError>("code");
        QTest::newRow("nobody listens") << false << QNetworkReply::ConnectionRefusedError;
        QTest::newRow("no answer in time") << true << QNetworkReply::TimeoutError;
    }
    void noAnswerAtAll() {
        QFETCH(bool, listening);
        QFETCH(QNetworkReply::NetworkError, code);
        QTcpServer closed;
        // Port 0 lets the system choose a free port. Closing the server again leaves a port number
        // on which nobody listens, and a connection to it is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        std::exception_ptr failure;
        if (listening) {
            m_responder.setReplies({HttpResponder::Reply{.hang = true}});
            // Sent without a client, because a request made here can carry its own timeout. 200 ms
            // keeps the wait short.
            providerhttp::Request request;
            request.url = QUrl(m_responder.baseUrl() + u"/calendar/v3/freeBusy"_s);
            request.timeout = std::chrono::milliseconds(200);
            failure = failureOf(providerhttp::send(request));
        } else {
            // Plain HTTP is accepted for this address because it is the machine itself;
            // plainHttpElsewhereIsRefused covers the other case.
            GoogleCalendarAPI api(u"ann@acme.example"_s, {[](QString) { return fixed(u"t"_s); },
                                                          QUrl(u"http://127.0.0.1:%1/calendar/v3/"_s.arg(port))});
            failure = failureOf(api.freeBusy({u"x@y.z"_s}, utc("2025-03-04T00:00:00Z"), utc("2025-03-05T00:00:00Z")));
        }
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const TransportError& e) {
            // An aborted QNetworkReply ends with OperationCanceledError. A timeout must keep its
            // own code, or it would look as if the user had given up.
            QCOMPARE(e.code(), code);
            QVERIFY(!e.isCancellation());
        }
        // The exception_ptr still holds the exception after the rethrow, so it can be described
        // here. Both rows must end in the same sentence for the user.
        const FailureDescription description = describeFailure(failure);
        QVERIFY(!description.cancelled);
        QCOMPARE(description.text, QString::fromLatin1(ServiceError::kUnreachable));
    }

    // A token never travels in the clear to another machine.
    void plainHttpElsewhereIsRefused() {
        GoogleCalendarAPI api(u"ann@acme.example"_s,
                              {[](QString) { return fixed(u"t"_s); }, QUrl(u"http://calendar.example.com/v3/"_s)});
        CalendarEvent e;
        e.calendarId = u"c"_s;
        e.eventId = u"e"_s;
        // The type of the error matters: RequestAddressError speaks of the address itself, where a
        // failed connection would be a TransportError.
        const std::exception_ptr failure = failureOf(api.deleteEvent(e, GuestNotice::all));
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const RequestAddressError& error) {
            // The message names the host, so a reader can tell which configured address was turned
            // down.
            QVERIFY(error.message().contains(u"calendar.example.com"_s));
        }
    }
};

QTEST_GUILESS_MAIN(TestCalendarClients)
}  // namespace tst_CalendarClients
#include "tst_CalendarClients.moc"
