/*
 * Checks how a meeting plan is read from JSON and how the helpers around it treat names, days,
 * times, addresses and refused requests. The tests of strict and lenient reading start from one
 * sample, kPlan: edited() changes a single value in a fresh copy, read() decodes it, and the row
 * then expects either an error at a given path or a value that probe() picks out. Default working
 * hours are shared by the whole process, so they are reset around each test. Tests that depend on
 * the local zone set it with a TimeZoneScope before calling the code.
 */
#include "Models/AppSettings.h"
#include "Models/FindTimeNeedsInput.h"
#include "Models/FindTimePlan.h"
#include "Models/FindTimeRequest.h"

#include "TimeZoneScope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

#include <atomic>
#include <thread>

namespace tst_FindTimePlan {
using namespace Qt::StringLiterals;

namespace {

// An unreadable text stops at the assert, in builds that keep asserts. Passed on, it would become
// an invalid time, which the dayDate rows use to mean that no date is expected.
QDateTime at(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t;
}

// Slashes are escaped: moc takes a bare double slash in a raw string for a comment.
const char* const kPlan = R"({
  "request": {"text": "30 min with Jane about the launch", "durationMinutes": 45, "topic": "Launch",
              "workStart": "08:30", "workEnd": "17:00", "extra": true},
  "people": [
    {"email": "Me@Example.com", "name": "Sam Park", "isSelf": true, "availability": "free"},
    {"email": "Jane.Doe@Acme.com", "name": "Jane Doe", "domain": "acme.com", "timeZone": "America/New_York",
     "isSelf": false, "availability": "busy"}
  ],
  "summary": {"title": "Meet Jane", "detail": "Two good times on Tuesday"},
  "day": "2024-05-07",
  "busy": [{"email": "jane.doe@acme.com", "ranges": [
     {"start": "2024-05-07T13:00:00Z", "end": "2024-05-07T14:00:00.250Z"}]}],
  "slots": [
    {"start": "2024-05-07T15:00:00Z", "end": "2024-05-07T15:45:00Z", "label": "11:00 am", "reason": "Both free",
     "best": true},
    {"start": "2024-05-07T17:00:00+02:00", "end": "2024-05-07T17:45:00+02:00", "label": "5:00 pm", "reason": "",
     "best": false}
  ],
  "draft": {"title": "Launch sync", "start": "2024-05-07T15:00:00Z", "end": "2024-05-07T15:45:00Z",
            "addMeet": false, "accountEmail": "me@example.com", "calendarId": "primary", "calendarName": "Work",
            "guests": ["jane.doe@acme.com"], "description": "Launch plan", "agendaNote": "Bring numbers",
            "agendaUrl": "https:\/\/docs.example.com\/a"}
})";

QJsonObject basePlan() { return QJsonDocument::fromJson(kPlan).object(); }

// Sets (or, with an undefined value, removes) the value at a dotted path such
// as "busy.0.ranges" inside a JSON object.
QJsonValue edited(const QJsonValue& root, QStringList path, const QJsonValue& value) {
    // Takes one step of the path and calls itself for the rest, rebuilding each container on the
    // way back up because JSON values are copies. With "busy.0.ranges" it opens the object at
    // "busy", then array element 0, then sets or removes "ranges" there.
    const QString head = path.takeFirst();
    bool isIndex = false;
    const int index = head.toInt(&isIndex);
    // A segment that reads as a number is taken as an array index, so a key made of digits can't
    // be reached. The index must already exist, and removal works for object keys only.
    if (isIndex) {
        QJsonArray a = root.toArray();
        if (path.isEmpty()) a[index] = value;
        else a[index] = edited(a.at(index), path, value);
        return a;
    }
    QJsonObject o = root.toObject();
    if (path.isEmpty()) {
        if (value.isUndefined()) o.remove(head);
        else o.insert(head, value);
    } else {
        o.insert(head, edited(o.value(head), path, value));
    }
    return o;
}

// This date form reads both the fraction of a second and the +02:00 offset in the sample, while a
// word or a number in place of a time still fails the plan.
FindTimePlan read(const QJsonValue& v) { return json::fromJson<FindTimePlan>(v, json::DateForm::Iso8601Lenient); }

AppSettings workingHours(qint64 start, qint64 end) {
    AppSettings s;
    s.workStartMinutes = start;
    s.workEndMinutes = end;
    return s;
}

// An absent value becomes an invalid QVariant, which is what rows expecting QVariant() compare
// with; an empty string stays a valid one.
QVariant optionalVariant(const std::optional<QString>& s) { return s ? QVariant(*s) : QVariant(); }

// The field of a read plan that a lenient row checks.
QVariant probe(const FindTimePlan& p, const QString& field) {
    // These names are the values of the "field" column in lenientPartsFallBack. They are not
    // always the edited path: the row that empties "request" looks at "request.text". A new field
    // has to be added here, or the run aborts at the end of the list.
    if (field == u"request.text") return p.request.text;
    if (field == u"request.durationMinutes") return p.request.durationMinutes;
    if (field == u"request.topic") return optionalVariant(p.request.topic);
    if (field == u"request.workStart") return p.request.workStart;
    if (field == u"request.workEnd") return p.request.workEnd;
    if (field == u"people.1.id") return p.people[1].id();
    if (field == u"people.1.name") return optionalVariant(p.people[1].name);
    if (field == u"people.1.availability") return p.people[1].availability;
    if (field == u"people.0.isSelf") return p.people[0].isSelf;
    if (field == u"slots.0.label") return p.slotList[0].label;
    if (field == u"slots.0.best") return p.slotList[0].best;
    if (field == u"draft.title") return p.draft.title;
    if (field == u"draft.addMeet") return p.draft.addMeet;
    if (field == u"draft.guests") return QStringList(p.draft.guests);
    if (field == u"draft.calendarId") return optionalVariant(p.draft.calendarId);
    qFatal("unknown probe %s", qPrintable(field));
}

}  // namespace

class TestFindTimePlan : public QObject {
    Q_OBJECT

private slots:
    // The default working hours are process-wide: every test starts from 09:00 to 18:00.
    void init() { FindTimePlan::Request::useWorkHours(AppSettings{}); }
    void cleanup() { FindTimePlan::Request::useWorkHours(AppSettings{}); }

    void readsAWholePlan() {
        const FindTimePlan p = read(basePlan());
        QCOMPARE(p.request.text, u"30 min with Jane about the launch"_s);
        QCOMPARE(p.request.durationMinutes, 45);
        QCOMPARE(p.request.topic, std::optional(u"Launch"_s));
        QCOMPARE(p.request.workStart, u"08:30"_s);
        QCOMPARE(p.people.size(), 2);
        // id() is the address in lower case, while email keeps the spelling received, as the guest
        // check below shows.
        QCOMPARE(p.people[1].id(), u"jane.doe@acme.com"_s);
        QCOMPARE(p.people[1].timeZone, std::optional(u"America/New_York"_s));
        QCOMPARE(p.summary.detail, u"Two good times on Tuesday"_s);
        QCOMPARE(p.day, u"2024-05-07"_s);
        QCOMPARE(p.busy[0].ranges[0].end, at("2024-05-07T14:00:00.250Z"));
        // 17:00+02:00 in the sample and 15:00Z are the same instant, and QDateTime compares
        // instants, so the offset a slot was written with makes no difference here.
        QCOMPARE(p.slotList[1].start, at("2024-05-07T15:00:00Z"));
        QCOMPARE(p.slotList[0].id(), p.slotList[0].start);
        QVERIFY(p.slotList[0].best);
        QCOMPARE(p.draft.guests, QList<QString>{u"jane.doe@acme.com"_s});
        QCOMPARE(p.draft.agendaUrl, std::optional(u"https://docs.example.com/a"_s));
        QVERIFY(!p.draft.addMeet);

        const QList<FindTimePlan::Person> guests = p.guests();
        QCOMPARE(guests.size(), 1);
        QCOMPARE(guests[0].email, u"Jane.Doe@Acme.com"_s);
        // Two readings of the same JSON must compare equal, so nothing that differs between
        // readings may take part in the comparison, unlike FindTimeRequest with its own id.
        QCOMPARE(read(basePlan()), p);
    }

    // These parts have no fallback: one missing or mistyped value rejects the whole plan. The
    // error path names the value itself, also when its key is gone, and writes array steps in
    // brackets, so "busy.0.ranges" is reported as "busy[0].ranges".
    void strictPartsFailTheWholePlan_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");  // undefined: key removed
        QTest::addColumn<QString>("errorPath");
        const QJsonValue removed(QJsonValue::Undefined);
        QTest::newRow("summary without detail") << "summary.detail" << removed << "summary.detail";
        QTest::newRow("busy without ranges") << "busy.0.ranges" << removed << "busy[0].ranges";
        QTest::newRow("range start a number") << "busy.0.ranges.0.start" << QJsonValue(5) << "busy[0].ranges[0].start";
        QTest::newRow("slot without start") << "slots.1.start" << removed << "slots[1].start";
        QTest::newRow("slot end unreadable") << "slots.0.end" << QJsonValue(u"tomorrow"_s) << "slots[0].end";
        QTest::newRow("draft without start") << "draft.start" << removed << "draft.start";
        QTest::newRow("draft end null") << "draft.end" << QJsonValue(QJsonValue::Null) << "draft.end";
        QTest::newRow("day null") << "day" << QJsonValue(QJsonValue::Null) << "day";
        QTest::newRow("day a number") << "day" << QJsonValue(20240507) << "day";
        QTest::newRow("no slots") << "slots" << removed << "slots";
        // People and the request are lenient about many of their fields yet strict about their
        // shape: each has to be an object before a fallback inside it applies.
        QTest::newRow("person not an object") << "people.0" << QJsonValue(u"me@example.com"_s) << "people[0]";
        QTest::newRow("request an array") << "request" << QJsonValue(QJsonArray{}) << "request";
        QTest::newRow("draft a string") << "draft" << QJsonValue(u"Meeting"_s) << "draft";
    }
    void strictPartsFailTheWholePlan() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, errorPath);
        try {
            read(edited(basePlan(), path.split(u'.'), value));
            QFAIL("the plan was read");
        } catch (const json::DecodeError& e) {
            QCOMPARE(e.path(), errorPath);
        }
    }

    // Here a missing or mistyped value costs only that value. The fallback is a default, an empty
    // text or no value, depending on the field, and the rest of the plan is still read.
    void lenientPartsFallBack_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");  // undefined: key removed
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        const QJsonValue removed(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("empty request") << "request" << QJsonValue(QJsonObject{}) << "request.text"
                                       << QVariant(QString());
        // Text is not converted and a fraction is not rounded: "45" and 45.5 both give the default
        // of 30 minutes.
        QTest::newRow("duration as text")
            << "request.durationMinutes" << QJsonValue(u"45"_s) << "request.durationMinutes" << QVariant(30);
        QTest::newRow("duration with fraction")
            << "request.durationMinutes" << QJsonValue(45.5) << "request.durationMinutes" << QVariant(30);
        QTest::newRow("topic a number") << "request.topic" << QJsonValue(7) << "request.topic" << QVariant();
        QTest::newRow("work start missing")
            << "request.workStart" << removed << "request.workStart" << QVariant(u"09:00"_s);
        QTest::newRow("work end a number")
            << "request.workEnd" << QJsonValue(1080) << "request.workEnd" << QVariant(u"18:00"_s);
        QTest::newRow("id lower case") << "people.1.email" << QJsonValue(u"JANE@ACME.COM"_s) << "people.1.id"
                                       << QVariant(u"jane@acme.com"_s);
        QTest::newRow("name null") << "people.1.name" << null << "people.1.name" << QVariant();
        QTest::newRow("no availability") << "people.1.availability" << removed << "people.1.availability"
                                         << QVariant(u"unknown"_s);
        QTest::newRow("isSelf a text") << "people.0.isSelf" << QJsonValue(u"true"_s) << "people.0.isSelf"
                                       << QVariant(false);
        QTest::newRow("slot without label") << "slots.0.label" << removed << "slots.0.label" << QVariant(QString());
        QTest::newRow("best a text") << "slots.0.best" << QJsonValue(u"yes"_s) << "slots.0.best" << QVariant(false);
        QTest::newRow("draft without title") << "draft.title" << removed << "draft.title" << QVariant(u"Meeting"_s);
        // Unlike isSelf and best, this flag falls back to true, so a plan has to say false
        // outright to turn it off.
        QTest::newRow("addMeet null") << "draft.addMeet" << null << "draft.addMeet" << QVariant(true);
        // One wrong element drops the whole list, including the readable address before it.
        QTest::newRow("guest not a text")
            << "draft.guests" << QJsonValue(QJsonArray{u"a@b.co"_s, 1}) << "draft.guests" << QVariant(QStringList{});
        QTest::newRow("guests an object")
            << "draft.guests" << QJsonValue(QJsonObject{}) << "draft.guests" << QVariant(QStringList{});
        QTest::newRow("calendar id a number")
            << "draft.calendarId" << QJsonValue(5) << "draft.calendarId" << QVariant();
    }
    void lenientPartsFallBack() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        const FindTimePlan p = read(edited(basePlan(), path.split(u'.'), value));
        QCOMPARE(probe(p, field), expected);
    }

    void emptyRequestReadsDefaults() {
        const FindTimePlan::Request q = json::fromJson<FindTimePlan::Request>(QJsonObject{});
        QCOMPARE(q.text, QString());
        QCOMPARE(q.durationMinutes, 30);
        QCOMPARE(q.topic, std::nullopt);
        QCOMPARE(q.workStart, FindTimePlan::Request::localWorkStart());
        QCOMPARE(q.workEnd, FindTimePlan::Request::localWorkEnd());
    }

    void useWorkHours_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QString>("workStart");
        QTest::addColumn<QString>("workEnd");
        QTest::newRow("eight to five") << qint64(480) << qint64(1020) << "08:00"
                                       << "17:00";
        // An empty or inverted range is refused as a pair, and both ends go back to 09:00 and
        // 18:00. Neither end is kept, though 600 minutes, 10:00, is a valid time by itself.
        QTest::newRow("empty range") << qint64(600) << qint64(600) << "09:00"
                                     << "18:00";
        QTest::newRow("inverted range") << qint64(700) << qint64(300) << "09:00"
                                        << "18:00";
        // 1500 minutes is 25:00, past the end of the day, so it is held at 1440, written "24:00".
        // The start stays as given, since the pair still makes a range. A negative start is held
        // at 00:00 in the same way.
        QTest::newRow("end past midnight") << qint64(540) << qint64(1500) << "09:00"
                                           << "24:00";
        QTest::newRow("negative start") << qint64(-30) << qint64(600) << "00:00"
                                        << "10:00";
        QTest::newRow("odd minutes") << qint64(545) << qint64(1439) << "09:05"
                                     << "23:59";
        // Both ends are the same value, so the range is empty and the defaults apply; a number
        // this large must not overflow on the way there.
        QTest::newRow("beyond a day") << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max()
                                      << "09:00"
                                      << "18:00";
    }
    void useWorkHours() {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(QString, workStart);
        QFETCH(QString, workEnd);
        FindTimePlan::Request::useWorkHours(workingHours(start, end));
        QCOMPARE(FindTimePlan::Request::localWorkStart(), workStart);
        QCOMPARE(FindTimePlan::Request::localWorkEnd(), workEnd);
        // A request without hours of its own takes them; one with hours keeps its own.
        const auto q = json::fromJson<FindTimePlan::Request>(QJsonObject{{u"workEnd"_s, u"16:00"_s}});
        QCOMPARE(q.workStart, workStart);
        QCOMPARE(q.workEnd, u"16:00"_s);
    }

    void readersSeeWholePairs() {
        // Written on one thread, read on another: a request never mixes two pairs.
        const AppSettings early = workingHours(420, 900);  // 07:00 to 15:00
        const AppSettings late = workingHours(720, 1320);  // 12:00 to 22:00
        std::atomic<bool> done = false;
        std::atomic<int> mixed = 0;
        std::atomic<int> reads = 0;
        std::thread reader([&] {
            while (!done.load()) {
                const auto q = json::fromJson<FindTimePlan::Request>(QJsonObject{});
                // 09:00 to 18:00 is allowed too, because the reader may run before the first write
                // and still see the pair set by init(). A mix such as 07:00 with 22:00 is what the
                // test looks for.
                const bool whole = (q.workStart == u"07:00" && q.workEnd == u"15:00") ||
                                   (q.workStart == u"12:00" && q.workEnd == u"22:00") ||
                                   (q.workStart == u"09:00" && q.workEnd == u"18:00");
                if (!whole) ++mixed;
                ++reads;
            }
        });
        // Until the reader has had its turns too: on a loaded machine it may start late.
        for (int i = 0; i < 20000 || reads.load() < 2000; ++i)
            FindTimePlan::Request::useWorkHours(i % 2 ? late : early);
        // The loop above ends after at least 20000 writes and 2000 reads. The flag must be set
        // before the join, or the reader would never stop.
        done = true;
        reader.join();
        QVERIFY(reads.load() > 0);
        QCOMPARE(mixed.load(), 0);
    }

    void guestsOfAPlanWithOnlyTheUser() {
        FindTimePlan p = read(basePlan());
        p.people.removeLast();
        QVERIFY(p.guests().isEmpty());
    }

    void personNames_data() {
        QTest::addColumn<QVariant>("name");  // invalid: absent
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("full name") << QVariant(u"Dana Lee"_s) << "dana@x.com"
                                   << "Dana"
                                   << "Dana Lee";
        // firstName() skips the padding and takes the first word; displayName() hands the name
        // back untouched, spaces included.
        QTest::newRow("padded name") << QVariant(u"  Dana   Lee "_s) << "dana@x.com"
                                     << "Dana"
                                     << "  Dana   Lee ";
        QTest::newRow("empty name") << QVariant(QString()) << "jane.doe@x.com"
                                    << "Jane"
                                    << "Jane";
        // Blanks alone hold no word, so firstName() guesses from the address; displayName() falls
        // back for an empty name but returns the blanks as they are.
        QTest::newRow("blank name") << QVariant(u"   "_s) << "jane.doe@x.com"
                                    << "Jane"
                                    << "   ";
        QTest::newRow("no name") << QVariant() << "mary-ann@x.com"
                                 << "Mary"
                                 << "Mary";
    }
    void personNames() {
        QFETCH(QVariant, name);
        FindTimePlan::Person p;
        // QVariant(QString()) is valid, so the "empty name" row sets an empty name, while
        // QVariant() leaves it absent.
        if (name.isValid()) p.name = name.toString();
        QFETCH(QString, email);
        p.email = email;
        QTEST(p.firstName(), "firstName");
        QTEST(p.displayName(), "displayName");
    }

    void nameGuess_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dots") << "jane.doe@acme.com"
                              << "Jane";
        QTest::newRow("hyphen") << "mary-ann@acme.com"
                                << "Mary";
        // The first piece between separators is used, however short, and only its first letter is
        // raised; the row below shows that the rest keeps its case.
        QTest::newRow("underscore and plus") << "j_smith+x@acme.com"
                                             << "J";
        QTest::newRow("upper case kept") << "ALICE@acme.com"
                                         << "ALICE";
        QTest::newRow("starts with @") << "@acme.com"
                                       << "Acme";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no @") << "bob"
                              << "Bob";
        QTest::newRow("leading separators") << "..+x@acme.com"
                                            << "X";
        QTest::newRow("non-ascii first letter") << "\u00f6rjan@x.se"
                                                << "\u00d6rjan";
    }
    void nameGuess() {
        QFETCH(QString, email);
        QTEST(FindTimePlan::nameGuess(email), "expected");
    }

    void dayDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");  // invalid: absent
        QTest::newRow("day") << "2024-05-07" << at("2024-05-07T00:00:00+02:00");
        // Clocks in Berlin change at 02:00 on this day, so its midnight still has the winter
        // offset of +01:00.
        QTest::newRow("spring-forward day") << "2024-03-31" << at("2024-03-31T00:00:00+01:00");
        QTest::newRow("two numbers") << "2024-05" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // The piece that is not a number is dropped before the count, so three numbers remain; two
        // or four give no date.
        QTest::newRow("word dropped") << "x-2024-05-07" << at("2024-05-07T00:00:00+02:00");
        QTest::newRow("four numbers") << "2024-05-07-1" << QDateTime();
        // 30 February is refused and not rolled over to 1 March.
        QTest::newRow("no such day") << "2024-02-30" << QDateTime();
        QTest::newRow("huge number") << "99999999999-01-01" << QDateTime();
    }
    void dayDate() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // dayDate() takes no zone and uses the local one, so it must be set before the call. The
        // expected times carry fixed offsets and do not depend on it.
        TimeZoneScope tz("Europe/Berlin");
        const std::optional<QDateTime> got = FindTimePlan::dayDate(text);
        QCOMPARE(got.has_value(), expected.isValid());
        if (got) QCOMPARE(*got, expected);
    }

    // One process asks in two zones in turn: midnight in Berlin is 22:00 UTC the day before, in
    // New York 04:00 UTC. A zone remembered from the first call would fail the second. The first
    // scope closes before the next one opens.
    void dayDateFollowsTimeZoneChanges() {
        {
            TimeZoneScope tz("Europe/Berlin");
            QCOMPARE(FindTimePlan::dayDate(u"2024-05-07"_s), std::optional(at("2024-05-06T22:00:00Z")));
        }
        {
            TimeZoneScope tz("America/New_York");
            QCOMPARE(FindTimePlan::dayDate(u"2024-05-07"_s), std::optional(at("2024-05-07T04:00:00Z")));
        }
    }

    void timeOnDay_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("on");
        QTest::addColumn<QDateTime>("expected");
        // Berlin went from 02:00 straight to 03:00 on this day. Counting hours from midnight would
        // turn 14:30 into 15:30, so the wall time has to be set on the date.
        const QDateTime berlin = at("2024-03-31T12:00:00+02:00");
        QTest::newRow("hours and minutes")
            << QByteArray("Europe/Berlin") << "14:30" << berlin << at("2024-03-31T14:30:00+02:00");
        QTest::newRow("hour only") << QByteArray("Europe/Berlin") << "7" << berlin << at("2024-03-31T07:00:00+02:00");
        QTest::newRow("empty gives nine")
            << QByteArray("Europe/Berlin") << "" << berlin << at("2024-03-31T09:00:00+02:00");
        // The offset must be the one valid at the result: the given time is at +02:00, yet 01:15
        // falls before the change and has +01:00.
        QTest::newRow("before the gap") << QByteArray("Europe/Berlin") << "01:15" << berlin
                                        << at("2024-03-31T01:15:00+01:00");
        // 02:30 does not exist, and the first instant after the gap is expected, not 03:30.
        QTest::newRow("in the gap") << QByteArray("Europe/Berlin") << "02:30" << berlin
                                    << at("2024-03-31T03:00:00+02:00");
        QTest::newRow("end of day") << QByteArray("Europe/Berlin") << "24:00" << berlin
                                    << at("2024-04-01T00:00:00+02:00");
        // An hour or minute outside the clock's range returns the given time unchanged.
        QTest::newRow("no such hour") << QByteArray("Europe/Berlin") << "25:00" << berlin << berlin;
        QTest::newRow("no such minute") << QByteArray("Europe/Berlin") << "9:75" << berlin << berlin;
        // 01:30 occurs twice that night; -04:00 marks the earlier one, before the clocks went
        // back.
        QTest::newRow("repeated hour gives first")
            << QByteArray("America/New_York") << "01:30" << at("2024-11-03T12:00:00-05:00")
            << at("2024-11-03T01:30:00-04:00");
        // 18 hours after this day's midnight the clock shows 17:00, as the day has 25 hours; the
        // result has to be 18:00 at the new offset.
        QTest::newRow("after fall back") << QByteArray("America/New_York") << "18:00" << at("2024-11-03T00:10:00-04:00")
                                         << at("2024-11-03T18:00:00-05:00");
    }
    void timeOnDay() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QDateTime, on);
        QFETCH(QDateTime, expected);
        TimeZoneScope tz(zone);
        QCOMPARE(FindTimePlan::time(text, on), expected);
    }

    void firstEmail_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("in a sentence") << "30 min with jane.doe@acme.com next week"
                                       << "jane.doe@acme.com";
        QTest::newRow("first of two") << "a@x.io or b@y.io"
                                      << "a@x.io";
        // The last label needs at least two letters, so "b.c" is not taken as a domain and no
        // shorter match is offered.
        QTest::newRow("one-letter last label") << "ping a@b.c"
                                               << "";
        QTest::newRow("none") << "lunch with Jane"
                              << "";
        QTest::newRow("angle brackets") << "Jane <jane+cal@mail.acme.co.uk>"
                                        << "jane+cal@mail.acme.co.uk";
    }
    void firstEmail() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(FindTimePlan::firstEmail(text), expected.isEmpty() ? std::nullopt : std::optional(expected));
    }

    void needsInputFromRefusal_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QString fallback = u"Say who to meet and for how long."_s;
        QTest::newRow("text") << QByteArray(R"({"message":"Who should I invite?"})") << "Who should I invite?";
        QTest::newRow("list of texts") << QByteArray(R"({"message":["Who?","How long?"]})") << "Who?";
        QTest::newRow("no message") << QByteArray(R"({"error":"needs_input"})") << fallback;
        QTest::newRow("empty list") << QByteArray(R"({"message":[]})") << fallback;
        // The list counts only if its elements are texts: the 1 spoils it although "Who?" follows,
        // and the fallback is used.
        QTest::newRow("mixed list") << QByteArray(R"({"message":[1,"Who?"]})") << fallback;
        QTest::newRow("number") << QByteArray(R"({"message":5})") << fallback;
        QTest::newRow("not json") << QByteArray("<html>") << fallback;
    }
    void needsInputFromRefusal() {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        const FindTimeNeedsInput e = FindTimeNeedsInput::fromRefusal(body);
        QCOMPARE(e.message(), message);
        QCOMPARE(e.description(), message);
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }

    // Equal text is not enough: an id is made for each new request without being given, and takes
    // part in the comparison. A copy keeps the id, and once the text of one changes the two are
    // unequal though the ids still match, so both fields count.
    void requestsAreDistinct() {
        FindTimeRequest a{.text = u"Meet Jane"_s};
        const FindTimeRequest b{.text = u"Meet Jane"_s};
        QVERIFY(!a.id.isNull());
        QVERIFY(a != b);
        const FindTimeRequest copy = a;
        a.text = u"Meet Jane for an hour"_s;
        QVERIFY(a != copy);
        QCOMPARE(a.id, copy.id);
    }
};

QTEST_GUILESS_MAIN(TestFindTimePlan)
}  // namespace tst_FindTimePlan
#include "tst_FindTimePlan.moc"
