// The stand-in's calendar store where the program depends on its exact
// behaviour: repeating events keep their wall-clock time across a
// daylight-saving change, exceptions take their occurrence's place, a
// cancelled occurrence is gone; a series reply reaches the exceptions; what
// the mirror puts in the feed, and what it removes.
#include "DevServerProcess.h"
#include "ProviderAccounts.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

namespace tst_CalendarSim {
using namespace Qt::StringLiterals;

namespace {

// The same address serves as the account name and as the id of the account's calendar. That is why
// feed item ids below repeat it: account|calendar for a calendar, account|calendar|event for an
// event.
const QString kAccount = u"ann@acme.example"_s;

}  // namespace

// One server process serves the whole class, and init() gives each test function and each data row
// a freshly reset store holding one user, one Google connection and one weekly series. The tests
// write through the fake provider API under /_sim or the control API under /_dev. They read back
// either from the fake itself or, after a poll has copied its events over, from the change feed
// under /v1. Nothing reaches the feed without that poll, so its place between a change and a check
// matters.
class TestCalendarSim : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // The app user's bearer token for the /v1 routes. The fake provider takes m_google.accessToken
    // instead, and the two are not interchangeable.
    QByteArray m_user;
    provideraccounts::Connected m_google;

    // Sends one call to the fake Google API with the connected account's token. The path is
    // appended as it stands, so callers supply any query string and escaping themselves. For GET
    // and DELETE the body argument is ignored and no content type is set.
    DevServerProcess::Reply google(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        QList<QPair<QByteArray, QByteArray>> headers{{"Authorization", "Bearer " + m_google.accessToken.toUtf8()}};
        if (method == "GET" || method == "DELETE")
            return m_server.request(method, u"/_sim/google/calendar/v3/"_s + path, {}, headers);
        headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
        return m_server.request(method, u"/_sim/google/calendar/v3/"_s + path,
                                QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    }
    // Lists the calendar with singleEvents=true, which makes the fake return occurrences instead
    // of the series itself. A failed request has no items member and so gives an empty array.
    QJsonArray items(const QString& query) {
        const auto reply = google("GET", u"calendars/ann@acme.example/events?singleEvents=true&"_s + query);
        return reply.json.toObject().value(u"items"_s).toArray();
    }
    // Reads the feed from its start, asking for at most 500 changes in one page. The result may
    // hold entries marked deleted, so a test that wants only what is live must filter them, as
    // live() does below.
    QJsonArray feed() {
        return m_server
            .request("GET", u"/v1/sync/changes?since=0&limit=500"_s, {}, {{"Authorization", "Bearer " + m_user}})
            .json.toObject()
            .value(u"items"_s)
            .toArray();
    }

private slots:
    // A failure here makes Qt Test skip every test function, so none of them has to check that the
    // server is up.
    void initTestCase() { QVERIFY(m_server.start()); }
    // The order matters: the reset drops users and their tokens, so the sign-up and the connection
    // must follow it, and the seeding names the account just connected. The calendar fixture is
    // off because mirror() expects exactly one calendar and no events at its first poll.
    void init() {
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"calendarFixture", false}}));
        m_user = provideraccounts::signUp(m_server, u"owner@example.com"_s);
        m_google = provideraccounts::connect(m_server, m_user, u"google"_s, kAccount);
        // 17 March 2025 is a Monday, and 08:00 UTC is 09:00 in Berlin. Six Mondays and Wednesdays
        // give 17, 19, 24, 26 and 31 March and 2 April. The clocks change on 30 March, so the last
        // two fall at 07:00 UTC. An exception's id is the series id plus its original start in
        // UTC, hence weekly_20250331T070000Z and weekly_20250402T070000Z; with 080000Z they would
        // match no occurrence.
        const auto seeded = m_server.postJson(
            u"/_dev/sim/events"_s,
            {{"provider", "google"},
             {"account", kAccount},
             {"calendarId", kAccount},
             {"events",
              QJsonArray{
                  QJsonObject{{"id", "weekly"},
                              {"summary", "Sync"},
                              {"timeZone", "Europe/Berlin"},
                              {"start", QJsonObject{{"dateTime", "2025-03-17T08:00:00Z"}}},
                              {"end", QJsonObject{{"dateTime", "2025-03-17T08:30:00Z"}}},
                              {"recurrence", QJsonArray{"RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=6"}},
                              {"attendees",
                               QJsonArray{QJsonObject{{"email", kAccount}, {"responseStatus", "needsAction"}},
                                          QJsonObject{{"email", "bo@acme.example"}, {"responseStatus", "accepted"}}}}},
                  // The Wednesday after the change, moved; the last Monday, cancelled.
                  QJsonObject{
                      {"id", "weekly_20250402T070000Z"},
                      {"recurringEventId", "weekly"},
                      {"summary", "Sync (moved)"},
                      {"timeZone", "Europe/Berlin"},
                      {"originalStartTime", QJsonObject{{"dateTime", "2025-04-02T07:00:00Z"}}},
                      {"start", QJsonObject{{"dateTime", "2025-04-02T12:00:00Z"}}},
                      {"end", QJsonObject{{"dateTime", "2025-04-02T12:30:00Z"}}},
                      {"attendees", QJsonArray{QJsonObject{{"email", kAccount}, {"responseStatus", "needsAction"}}}}},
                  QJsonObject{{"id", "weekly_20250331T070000Z"},
                              {"recurringEventId", "weekly"},
                              {"status", "cancelled"},
                              {"timeZone", "Europe/Berlin"},
                              {"start", QJsonObject{{"dateTime", "2025-03-31T07:00:00Z"}}},
                              {"end", QJsonObject{{"dateTime", "2025-03-31T07:30:00Z"}}}}}}});
        // A failed check in init() makes Qt Test skip the test function, so no test runs on a
        // half-seeded calendar.
        QVERIFY2(seeded.status == 200, seeded.body.constData());
    }

    // Compares ids together with start times, so a wrong offset, a wrong order, a surplus
    // occurrence or a surviving cancelled one each breaks the same comparison.
    void occurrencesKeepTheirWallClock() {
        const QJsonArray list = items(u"timeMin=2025-03-01T00:00:00Z&timeMax=2025-05-01T00:00:00Z"_s);
        QStringList seen;
        // The id carries the original start and the second part the actual one. They differ only
        // for the moved occurrence, whose id says 07:00 while it starts at 12:00.
        for (const QJsonValue& v : list) seen << v[u"id"_s].toString() + u' ' + v[u"start"_s][u"dateTime"_s].toString();
        // 09:00 in Berlin: 08:00 UTC before the change, 07:00 after; six in all, one cancelled.
        QCOMPARE(seen, (QStringList{u"weekly_20250317T080000Z 2025-03-17T08:00:00Z"_s,
                                    u"weekly_20250319T080000Z 2025-03-19T08:00:00Z"_s,
                                    u"weekly_20250324T080000Z 2025-03-24T08:00:00Z"_s,
                                    u"weekly_20250326T080000Z 2025-03-26T08:00:00Z"_s,
                                    u"weekly_20250402T070000Z 2025-04-02T12:00:00Z"_s}));
        // Index 4 is the moved occurrence, which shows its own title and not the "Sync" of the
        // series. Index 0 is a plain occurrence, which must name its series and the zone the rule
        // was expanded in.
        QCOMPARE(list[4][u"summary"_s].toString(), u"Sync (moved)"_s);
        QCOMPARE(list[0][u"recurringEventId"_s].toString(), u"weekly"_s);
        QCOMPARE(list[0][u"start"_s][u"timeZone"_s].toString(), u"Europe/Berlin"_s);
    }

    // A series whose wall time the clocks skip on one day keeps that day's
    // occurrence, read with the offset before the gap.
    void occurrencesOnASkippedTime_data() {
        // Each row is a daily series of three whose middle day has the clock change. The expected
        // starts therefore show the old offset, the skipped time and the new offset, in that
        // order.
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QJsonObject>("start");
        QTest::addColumn<QJsonObject>("end");
        QTest::addColumn<QStringList>("starts");
        // Timed events carry dateTime and all-day events carry date; the test reads back whichever
        // of the two it finds.
        const auto at = [](const char* t) { return QJsonObject{{"dateTime", t}}; };
        const auto on = [](const char* d) { return QJsonObject{{"date", d}}; };
        // Havana is at UTC-5 before the change, so 00:30 is 05:30 UTC. On 14 March 00:30 does not
        // exist; read with the old offset it is again 05:30 UTC, which the clocks there show as
        // 01:30. From 15 March the offset is UTC-4 and 00:30 is 04:30 UTC.
        QTest::newRow("Havana, 00:30 on a day that begins at 01:00")
            << u"America/Havana"_s << at("2027-03-13T05:30:00Z") << at("2027-03-13T06:00:00Z")
            << QStringList{u"2027-03-13T05:30:00Z"_s, u"2027-03-14T05:30:00Z"_s, u"2027-03-15T04:30:00Z"_s};
        // The same pattern with a gap in the middle of the night: 2:30 at UTC-5 is 07:30 UTC, on
        // the 14th that instant reads 3:30 locally, and on the 15th 2:30 at UTC-4 is 06:30 UTC.
        QTest::newRow("New York, 2:30 on the day it springs forward")
            << u"America/New_York"_s << at("2027-03-13T07:30:00Z") << at("2027-03-13T08:00:00Z")
            << QStringList{u"2027-03-13T07:30:00Z"_s, u"2027-03-14T07:30:00Z"_s, u"2027-03-15T06:30:00Z"_s};
        // The shift is only 30 minutes, so code that assumes a whole hour fails here. 2:15 at
        // UTC+10:30 is 15:45 UTC on the day before; after the change, at UTC+11, it is 15:15 UTC.
        QTest::newRow("Lord Howe, 2:15 on the day it goes half an hour forward")
            << u"Australia/Lord_Howe"_s << at("2027-10-01T15:45:00Z") << at("2027-10-01T16:15:00Z")
            << QStringList{u"2027-10-01T15:45:00Z"_s, u"2027-10-02T15:45:00Z"_s, u"2027-10-03T15:15:00Z"_s};
        // The end date is exclusive, so 13 to 14 March is one day. In Havana 14 March has no
        // midnight, and an expansion that goes through local midnight could lose or shift that
        // date.
        QTest::newRow("Havana, all day") << u"America/Havana"_s << on("2027-03-13") << on("2027-03-14")
                                         << QStringList{u"2027-03-13"_s, u"2027-03-14"_s, u"2027-03-15"_s};
    }
    void occurrencesOnASkippedTime() {
        QFETCH(QString, zone);
        QFETCH(QJsonObject, start);
        QFETCH(QJsonObject, end);
        // This series joins the weekly one from init() in the same calendar, so the list below is
        // filtered by the series id.
        const auto seeded = m_server.postJson(
            u"/_dev/sim/events"_s,
            {{"provider", "google"},
             {"account", kAccount},
             {"calendarId", kAccount},
             {"events", QJsonArray{QJsonObject{{"id", "daily"},
                                               {"summary", "Daily"},
                                               {"timeZone", zone},
                                               {"start", start},
                                               {"end", end},
                                               {"recurrence", QJsonArray{"RRULE:FREQ=DAILY;COUNT=3"}}}}}});
        QVERIFY2(seeded.status == 200, seeded.body.constData());
        QStringList seen;
        for (const QJsonValue& v : items(u"timeMin=2027-01-01T00:00:00Z&timeMax=2028-01-01T00:00:00Z"_s))
            if (v[u"recurringEventId"_s].toString() == u"daily"_s) {
                const QJsonObject s = v[u"start"_s].toObject();
                // All-day occurrences have no dateTime, so the bare date is taken where there is
                // one; the expected list of that row holds bare dates as well.
                seen << (s.contains(u"date"_s) ? s[u"date"_s] : s[u"dateTime"_s]).toString();
            }
        QTEST(seen, "starts");
    }

    // An answer to the series holds for its exceptions too.
    void seriesReplyReachesExceptions() {
        // The patch names only the series. The moved occurrence was seeded with an attendee list
        // of its own, still at needsAction, so it can show the new answer only if the fake carries
        // the reply over to it.
        const auto patched = google(
            "PATCH", u"calendars/ann@acme.example/events/weekly?sendUpdates=none"_s,
            {{"attendees", QJsonArray{QJsonObject{{"email", kAccount}, {"responseStatus", "accepted"}},
                                      QJsonObject{{"email", "bo@acme.example"}, {"responseStatus", "accepted"}}}}});
        QCOMPARE(patched.status, 200);
        for (const QJsonValue& v : items(u"timeMin=2025-03-01T00:00:00Z&timeMax=2025-05-01T00:00:00Z"_s)) {
            // The seeded attendees have no self flag; the entries the fake marks with it are the
            // ones compared. The other attendee's answer is left out of the check.
            for (const QJsonValue& a : v[u"attendees"_s].toArray())
                if (a[u"self"_s].toBool()) QCOMPARE(a[u"responseStatus"_s].toString(), u"accepted"_s);
        }
    }

    // A poll mirrors what the calendar holds now and removes what it no longer does.
    void mirror() {
        const QString path =
            u"/v1/providers/google/%1/poll"_s.arg(QString::fromLatin1(QUrl::toPercentEncoding(kAccount)));
        const QList<QPair<QByteArray, QByteArray>> headers{{"Authorization", "Bearer " + m_user},
                                                           {"Content-Type", "application/json"}};
        // Outside the mirror's window of a few months around now: the occurrences stay out, the calendar comes.
        auto polled = m_server.request("POST", path, "{}", headers);
        QCOMPARE(polled.status, 200);
        QCOMPARE(polled.json[u"calendars"_s].toInt(), 1);
        QCOMPARE(polled.json[u"events"_s].toInt(), 0);
        QCOMPARE(polled.json[u"polled"_s].toBool(), true);

        // Tomorrow lies inside the mirror's window whenever the test runs, which a fixed date
        // would not. Qt::ISODate writes whole seconds, so the milliseconds of the current time are
        // not sent.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
        const auto created = google("POST", u"calendars/ann@acme.example/events"_s,
                                    {{"summary", "Lunch"},
                                     {"start", QJsonObject{{"dateTime", start.toString(Qt::ISODate)}}},
                                     {"end", QJsonObject{{"dateTime", start.addSecs(3600).toString(Qt::ISODate)}}},
                                     {"attendees", QJsonArray{QJsonObject{{"email", "bo@acme.example"}}}}});
        QCOMPARE(created.status, 200);
        const QString id = created.json[u"id"_s].toString();
        // Not in the feed before a poll, as at the real server.
        QVERIFY(!QJsonDocument(feed()).toJson().contains(id.toUtf8()));
        // This second poll carries the new event over. The count is 1 because the weekly
        // occurrences of 2025 are still outside the window.
        polled = m_server.request("POST", path, "{}", headers);
        QCOMPARE(polled.json[u"events"_s].toInt(), 1);
        QJsonObject item;
        // If no entry has this id, item stays empty and the title comparison below fails.
        for (const QJsonValue& v : feed())
            if (v[u"itemId"_s].toString() == kAccount + u'|' + kAccount + u'|' + id) item = v[u"data"_s].toObject();
        QCOMPARE(item[u"title"_s].toString(), u"Lunch"_s);
        // The request named one guest and no organizer. The creating account becomes the
        // organizer, counts as having accepted and is added to the attendees, which makes two.
        QCOMPARE(item[u"myResponse"_s].toString(), u"accepted"_s);
        QCOMPARE(item[u"organizer"_s][u"isSelf"_s].toBool(), true);
        QCOMPARE(item[u"attendeeCount"_s].toInt(), 2);
        QCOMPARE(item[u"calendarProvider"_s].toString(), u"google"_s);
        // A dot would mean fractional seconds; the feed's start time must have none.
        QVERIFY(!item[u"start"_s].toString().contains(u'.'));

        // Three outcomes are kept apart: the first delete succeeds, a repeated one finds the event
        // gone (410), and an id that never existed is not found (404).
        QCOMPARE(google("DELETE", u"calendars/ann@acme.example/events/"_s + id + u"?sendUpdates=none"_s).status, 204);
        QCOMPARE(google("DELETE", u"calendars/ann@acme.example/events/"_s + id + u"?sendUpdates=none"_s).status, 410);
        QCOMPARE(google("DELETE", u"calendars/ann@acme.example/events/never?sendUpdates=none"_s).status, 404);
        // The delete changed only the fake's store. This poll notices that the event is missing
        // and turns it into a deleted entry in the feed.
        m_server.request("POST", path, "{}", headers);
        const auto since = m_server.request("GET", u"/v1/sync/changes?since=1&limit=500"_s, {},
                                            {{"Authorization", "Bearer " + m_user}});
        // Stays false if the feed has no entry for the event, so a silent disappearance fails as
        // well; clients learn of a removal only from an entry marked deleted. If several entries
        // match, the last decides.
        bool tombstone = false;
        for (const QJsonValue& v : since.json[u"items"_s].toArray())
            if (v[u"itemId"_s].toString().endsWith(id)) tombstone = v[u"deleted"_s].toBool();
        QVERIFY(tombstone);
    }

    // An Outlook connection of the same address keeps to its own items: its poll and its
    // removal leave the Google connection's calendars and events in the feed.
    void sameAddressOnTwoProviders() {
        const QList<QPair<QByteArray, QByteArray>> headers{{"Authorization", "Bearer " + m_user},
                                                           {"Content-Type", "application/json"}};
        const QString account = QString::fromLatin1(QUrl::toPercentEncoding(kAccount));
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
        const auto created = google("POST", u"calendars/ann@acme.example/events"_s,
                                    {{"summary", "Lunch"},
                                     {"start", QJsonObject{{"dateTime", start.toString(Qt::ISODate)}}},
                                     {"end", QJsonObject{{"dateTime", start.addSecs(3600).toString(Qt::ISODate)}}}});
        QCOMPARE(created.status, 200);
        // The feed id names account, calendar and event but no provider, which is what makes two
        // connections of one address worth testing.
        const QString lunch = kAccount + u'|' + kAccount + u'|' + created.json[u"id"_s].toString();
        QCOMPARE(m_server.request("POST", u"/v1/providers/google/"_s + account + u"/poll"_s, "{}", headers).status,
                 200);

        // The live items of the feed, by item id.
        const auto live = [this] {
            QSet<QString> ids;
            for (const QJsonValue& v : feed()) {
                const QString id = v[u"itemId"_s].toString();
                if (v[u"deleted"_s].toBool()) ids.remove(id);
                else ids.insert(id);
            }
            return ids;
        };
        // From here on this local set hides the helper google(), so calls to the fake have to come
        // before it.
        const QSet<QString> google = live();
        QVERIFY(google.contains(lunch));
        QVERIFY(google.contains(kAccount + u'|' + kAccount));

        const auto outlook = provideraccounts::connect(m_server, m_user, u"microsoft"_s, kAccount);
        QCOMPARE(m_server.request("POST", u"/v1/providers/microsoft/"_s + account + u"/poll"_s, "{}", headers).status,
                 200);
        const QSet<QString> both = live();
        // QSet::contains with a set asks whether all its elements are present, so nothing of
        // Google's was lost. The size check then shows that the Outlook poll added items; without
        // it the removal below could pass with nothing to remove.
        QVERIFY(both.contains(google));
        QVERIFY(both.size() > google.size());

        const auto removed = m_server.request("DELETE", u"/v1/providers/microsoft/"_s + account, {}, headers);
        QVERIFY2(removed.status / 100 == 2, removed.body.constData());
        // Equality works both ways: the Outlook items are gone and each Google item is still
        // there.
        QCOMPARE(live(), google);
        // And the Google connection's next poll leaves them all in place.
        QCOMPARE(m_server.request("POST", u"/v1/providers/google/"_s + account + u"/poll"_s, "{}", headers).status,
                 200);
        QCOMPARE(live(), google);
        Q_UNUSED(outlook);
    }

    // What a fake stores goes on into the feed, so it keeps the documents' limits
    // (128 levels, 2 MB): an event nested deeper or written longer is refused, and
    // the feed stays readable.
    void unreadableEventsAreRefused_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<int>("status");
        // Well-formed JSON of only 2,000 bytes, so nesting is the sole reason to refuse it. The
        // other text is flat and far over the size limit. The two causes have different statuses,
        // 400 and 413.
        const QByteArray deep = QByteArray(1000, '[') + QByteArray(1000, ']');
        const QByteArray longText = '"' + QByteArray(7 * 1024 * 1024, 'a') + '"';
        // An event can enter by three doors: the fake Google API, the fake Graph API and the
        // control API's seeding call. Each must apply the limits, so three faces with two texts
        // make six rows.
        for (const QString& face : {u"google"_s, u"graph"_s, u"control"_s}) {
            QTest::newRow(qPrintable(face + u", nested 1,000 deep"_s)) << face << deep << 400;
            QTest::newRow(qPrintable(face + u", 7 MiB long"_s)) << face << longText << 413;
        }
    }
    void unreadableEventsAreRefused() {
        QFETCH(QString, face);
        QFETCH(QByteArray, description);
        QFETCH(int, status);
        // Connected in every row, not just the Graph ones, because both providers are polled at
        // the end.
        const auto outlook = provideraccounts::connect(m_server, m_user, u"microsoft"_s, kAccount);
        const QByteArray graphAuth = "Bearer " + outlook.accessToken.toUtf8();
        // The Graph calendar's id is not known beforehand, so the first calendar the fake lists is
        // taken.
        const QString graphCalendar =
            m_server.request("GET", u"/_sim/graph/v1.0/me/calendars"_s, {}, {{"Authorization", graphAuth}})
                .json[u"value"_s][0][u"id"_s]
                .toString();
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
        // An object's JSON text with one more member, written as it is.
        const auto with = [](const QJsonObject& o, const QByteArray& member) {
            return QJsonDocument(o).toJson(QJsonDocument::Compact).chopped(1) + ',' + member + '}';
        };
        const QByteArray googleEvent =
            with({{"summary", "Unreadable"},
                  {"start", QJsonObject{{"dateTime", start.toString(Qt::ISODate)}}},
                  {"end", QJsonObject{{"dateTime", start.addSecs(3600).toString(Qt::ISODate)}}}},
                 "\"description\":" + description);
        const QByteArray json = "application/json";
        DevServerProcess::Reply reply;
        if (face == u"google"_s) {
            reply = m_server.request(
                "POST", u"/_sim/google/calendar/v3/calendars/ann@acme.example/events"_s, googleEvent,
                {{"Authorization", "Bearer " + m_google.accessToken.toUtf8()}, {"Content-Type", json}});
        } else if (face == u"graph"_s) {
            // Graph gives the time without an offset and names the zone in a separate member,
            // unlike the Google form above.
            const auto graphTime = [](const QDateTime& t) {
                return QJsonObject{{"dateTime", t.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s)}, {"timeZone", "UTC"}};
            };
            reply = m_server.request(
                "POST",
                u"/_sim/graph/v1.0/me/calendars/%1/events"_s.arg(
                    QString::fromLatin1(QUrl::toPercentEncoding(graphCalendar))),
                with({{"subject", "Unreadable"}, {"start", graphTime(start)}, {"end", graphTime(start.addSecs(3600))}},
                     "\"body\":{\"contentType\":\"text\",\"content\":" + description + '}'),
                {{"Authorization", graphAuth}, {"Content-Type", json}});
        } else {
            // The Google event is wrapped in the events array of the seeding call, so the limits
            // have to hold for an event inside a larger body.
            reply = m_server.request("POST", u"/_dev/sim/events"_s,
                                     with({{"provider", "google"}, {"account", kAccount}, {"calendarId", kAccount}},
                                          "\"events\":[" + googleEvent + ']'));
        }
        QCOMPARE(reply.status, status);
        // The refusal must state the limit and stay short; a reply that echoed the 7 MiB text
        // would fail here.
        QVERIFY2(reply.body.size() < 1000 && reply.body.contains("at most"), reply.body.left(300).constData());

        const QList<QPair<QByteArray, QByteArray>> headers{{"Authorization", "Bearer " + m_user},
                                                           {"Content-Type", json}};
        const QString account = QString::fromLatin1(QUrl::toPercentEncoding(kAccount));
        for (const char* kind : {"google", "microsoft"})
            QCOMPARE(
                m_server.request("POST", u"/v1/providers/%1/%2/poll"_s.arg(QLatin1String(kind), account), "{}", headers)
                    .status,
                200);
        // If the feed could not be parsed, feed() would return an empty array and the title loop
        // would pass without looking at anything. The check for emptiness rules that out.
        const QJsonArray items = feed();
        QVERIFY(!items.isEmpty());
        for (const QJsonValue& v : items) QVERIFY(v[u"data"_s][u"title"_s].toString() != u"Unreadable"_s);
    }

    // Changes one at a time cannot take an event past the limit either.
    void eventsStayWithinTheLimitWhenChanged() {
        const QString path = u"calendars/ann@acme.example/events/weekly"_s;
        // 1.5 million characters fit under the 2 MB limit once but not twice. Each patch is
        // acceptable taken alone, so only a check of the merged event can refuse the second.
        const QString half(1500 * 1000, u'a');
        QCOMPARE(google("PATCH", path, {{"description", half}}).status, 200);
        const auto grown = google("PATCH", path, {{"location", half}});
        QCOMPARE(grown.status, 413);
        QCOMPARE(grown.json[u"error"_s][u"code"_s].toInt(), 413);
        // The refused patch must leave nothing behind: the stored event still has no location.
        QVERIFY(!google("GET", path).json[u"location"_s].isString());
    }

    // A token the broker never issued, or one of another provider, is refused in the service's own words.
    void unknownTokens() {
        // The two services report errors differently: Google repeats the status as a number in
        // error.code, Graph puts a word there. The Graph call uses a valid Google token, so a
        // token has to be checked against its provider and not only for existence.
        const auto reply = m_server.request("GET", u"/_sim/google/calendar/v3/users/me/calendarList"_s, {},
                                            {{"Authorization", "Bearer nope"}});
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.json[u"error"_s][u"code"_s].toInt(), 401);
        const auto graph = m_server.request("GET", u"/_sim/graph/v1.0/me/calendars"_s, {},
                                            {{"Authorization", "Bearer " + m_google.accessToken.toUtf8()}});
        QCOMPARE(graph.status, 401);
        QCOMPARE(graph.json[u"error"_s][u"code"_s].toString(), u"InvalidAuthenticationToken"_s);
    }
};

QTEST_GUILESS_MAIN(TestCalendarSim)
}  // namespace tst_CalendarSim
#include "tst_CalendarSim.moc"
