// The assistant's wire records read from their JSON as tables of cases: what
// reads, what falls back to a default, and what fails the record.
#include "Models/PlenwickAction.h"
#include "Models/PlenwickBrief.h"
#include "Models/PlenwickChoice.h"
#include "Models/PlenwickConnectCard.h"
#include "Models/PlenwickMessage.h"
#include "Models/PlenwickTriage.h"

#include "TimeZoneScope.h"

#include <QTest>

namespace tst_PlenwickRecords {
using namespace Qt::StringLiterals;

namespace {

// Turns a failed read into an empty optional, so a table row can expect failure as plainly as
// success. DecodeError is the one exception caught here; anything else thrown passes through and
// fails the test.
template <class T>
std::optional<T> readRecord(const QByteArray& json) {
    try {
        // The lenient ISO form is passed for every record read through this helper, so the date
        // rows below show what that form accepts within a record.
        return json::fromBytes<T>(json, json::DateForm::Iso8601Lenient);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

// For tests that start from a record already known to read. The JSON has to decode, because the
// optional is dereferenced; rows that expect a failure call readRecord and look at the optional
// instead.
PlenwickAction action(const QByteArray& json) {
    const auto a = readRecord<PlenwickAction>(json);
    Q_ASSERT(a);
    return *a;
}

// The text should end in Z or carry an offset. Without one, Qt::ISODate gives local time, and the
// expected instant would then depend on the machine's zone.
QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// Reads a bare JSON value rather than a record. A decode error is not caught, so the text given
// here must be valid JSON.
PlenwickJSON value(const QByteArray& json) { return json::fromBytes<PlenwickJSON>(json); }

}  // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data: the table is filled
// first, then the test slot runs once per row. QFETCH finds a column by name and type, so a
// renamed or retyped column must change in both slots.
class TestPlenwickRecords : public QObject {
    Q_OBJECT

private slots:
    // ---- actions ----------------------------------------------------------------------------------

    void actionWithOnlyAnIdTakesEveryDefault() {
        // The id is the one field given, so each comparison that follows pins a default. Changing
        // a default in the record has to change it here too.
        const PlenwickAction a = action(R"({"id":"a1"})");
        QCOMPARE(a.id, u"a1"_s);
        QCOMPARE(a.kind, PlenwickAction::Kind::unknown);
        QCOMPARE(a.scope, PlenwickAction::Scope::shared);
        QCOMPARE(a.status, PlenwickAction::Status::pending);
        // An absent payload reads as an empty object, while an explicit null stays null, as the
        // "payload null" row of actionFields shows. The two must stay distinct.
        QCOMPARE(a.payload, PlenwickJSON(PlenwickJSON::Object{}));
        QCOMPARE(a.summary, QString());
        // Optional fields stay empty when absent instead of taking a blank value, so code can tell
        // "not sent" from "sent empty".
        QVERIFY(!a.handle && !a.detail && !a.threadId && !a.triageItemId && !a.createdAt && !a.error &&
                !a.pendingUndo && !a.result);
    }

    void actionFields_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        // A tag of the form field=expectation that picks the assertion in actionFields. Rows that
        // fail to read leave it empty, since there is no record to look at.
        QTest::addColumn<QString>("check");
        // The id is the field an action cannot do without: missing or of the wrong type, it fails
        // the whole record, where the rows further down show other fields falling back.
        QTest::newRow("no id") << QByteArray(R"({"kind":"rsvp"})") << false << QString();
        QTest::newRow("number id") << QByteArray(R"({"id":7})") << false << QString();
        QTest::newRow("not an object") << QByteArray(R"(["a"])") << false << QString();
        // Kinds match by exact case. The unmatched text becomes unknown and the record still
        // reads, so an unfamiliar kind does not lose the action.
        QTest::newRow("kind in capitals") << QByteArray(R"({"id":"a","kind":"RSVP"})") << true << u"kind=unknown"_s;
        QTest::newRow("kind known") << QByteArray(R"({"id":"a","kind":"review_github_pr"})") << true
                                    << u"kind=review"_s;
        // Never read as pending: nothing runs on a status this version does not know.
        QTest::newRow("status unknown") << QByteArray(R"({"id":"a","status":"queued"})") << true << u"status=unknown"_s;
        QTest::newRow("status in capitals")
            << QByteArray(R"({"id":"a","status":"PENDING"})") << true << u"status=unknown"_s;
        QTest::newRow("status known") << QByteArray(R"({"id":"a","status":"undone"})") << true << u"status=undone"_s;
        // Scope falls back to shared, the same value as when it is absent, whereas an unrecognised
        // status becomes unknown rather than its absent value of pending.
        QTest::newRow("scope odd") << QByteArray(R"({"id":"a","scope":"mine"})") << true << u"scope=shared"_s;
        QTest::newRow("scope own") << QByteArray(R"({"id":"a","scope":"own"})") << true << u"scope=own"_s;
        QTest::newRow("payload null") << QByteArray(R"({"id":"a","payload":null})") << true << u"payload=null"_s;
        // A null result is kept as a present value holding null, so a->result is set and its
        // content is null. An action without the key has no result at all.
        QTest::newRow("result null") << QByteArray(R"({"id":"a","result":null})") << true << u"result=null"_s;
        QTest::newRow("createdAt number") << QByteArray(R"({"id":"a","createdAt":5})") << true << u"created=none"_s;
        // A time without Z or an offset names no definite instant, so it is dropped rather than
        // taken as local time.
        QTest::newRow("createdAt no zone")
            << QByteArray(R"({"id":"a","createdAt":"2025-05-01T09:30:00"})") << true << u"created=none"_s;
        // Offset and fraction both have to survive: 11:30:00.250 at +02:00 is 09:30:00.250 in UTC,
        // quarter second included.
        QTest::newRow("createdAt fraction") << QByteArray(R"({"id":"a","createdAt":"2025-05-01T11:30:00.250+02:00"})")
                                            << true << u"created=2025-05-01T09:30:00.250Z"_s;
        // The text "true" is not turned into a boolean; the field reads as absent. The next row
        // shows that a real JSON true is kept.
        QTest::newRow("pendingUndo text") << QByteArray(R"({"id":"a","pendingUndo":"true"})") << true << u"undo=none"_s;
        QTest::newRow("pendingUndo bool") << QByteArray(R"({"id":"a","pendingUndo":true})") << true << u"undo=true"_s;
        // A number where text belongs costs that one field: summary falls back to empty while
        // detail, next to it, still reads.
        QTest::newRow("summary number") << QByteArray(R"({"id":"a","summary":3,"detail":"d"})") << true
                                        << u"summary=,detail=d"_s;
    }
    // Checks first whether the record reads, then runs the assertions chosen by the row's tag. A
    // new tag needs its own branch below, or its row tests nothing beyond the read.
    void actionFields() {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(QString, check);
        const auto a = readRecord<PlenwickAction>(json);
        QCOMPARE(bool(a), reads);
        // Rows that expect a failed read end here; the lines after this dereference the record.
        if (!a) return;
        if (check == u"kind=unknown"_s) QCOMPARE(a->kind, PlenwickAction::Kind::unknown);
        if (check == u"kind=review"_s) QCOMPARE(a->kind, PlenwickAction::Kind::reviewGitHubPR);
        if (check == u"status=pending"_s) QCOMPARE(a->status, PlenwickAction::Status::pending);
        if (check == u"status=unknown"_s) QCOMPARE(a->status, PlenwickAction::Status::unknown);
        if (check == u"status=undone"_s) QCOMPARE(a->status, PlenwickAction::Status::undone);
        if (check == u"scope=shared"_s) QCOMPARE(a->scope, PlenwickAction::Scope::shared);
        if (check == u"scope=own"_s) QCOMPARE(a->scope, PlenwickAction::Scope::own);
        // The helpers that look inside the payload must cope with one that is not an object: no
        // span, no recipients, and a block title taken from the summary.
        if (check == u"payload=null"_s) {
            QVERIFY(a->payload.isNull());
            QVERIFY(!a->span());
            QCOMPARE(a->blockTitle(), a->summary);
            QVERIFY(a->slackRecipients().isEmpty());
        }
        if (check == u"result=null"_s) QVERIFY(a->result && a->result->isNull());
        if (check == u"created=none"_s) QVERIFY(!a->createdAt);
        // The prefix tells a real date from "created=none". The instant is written out here and
        // not parsed from the tag, so a row with another date would need its own comparison.
        if (check.startsWith(u"created=2"_s)) QCOMPARE(*a->createdAt, utc("2025-05-01T09:30:00.250Z"));
        if (check == u"undo=none"_s) QVERIFY(!a->pendingUndo);
        if (check == u"undo=true"_s) QCOMPARE(a->pendingUndo, std::optional(true));
        if (check == u"summary=,detail=d"_s) {
            QCOMPARE(a->summary, QString());
            QCOMPARE(a->detail, std::optional(u"d"_s));
        }
    }

    void spans_data() {
        QTest::addColumn<QByteArray>("payload");
        // The end alone is enough because every row that has a span starts at 09:00 UTC, which
        // spans() checks as a constant.
        QTest::addColumn<QString>("end");  // empty: no span
        QTest::newRow("duration") << QByteArray(R"({"start":"2025-05-01T09:00:00Z","durationMinutes":30})")
                                  << u"2025-05-01T09:30:00Z"_s;
        // A duration sent as text counts too: "45" after 09:00 gives 09:45.
        QTest::newRow("duration text") << QByteArray(R"({"start":"2025-05-01T09:00:00Z","durationMinutes":"45"})")
                                       << u"2025-05-01T09:45:00Z"_s;
        // An explicit end beats the duration. With the five minutes the span would end at 09:05;
        // the expected 11:00 shows they were ignored.
        QTest::newRow("end wins")
            << QByteArray(R"({"start":"2025-05-01T09:00:00Z","end":"2025-05-01T11:00:00Z","durationMinutes":5})")
            << u"2025-05-01T11:00:00Z"_s;
        // A day without a time gives no start instant, so there is no span even though a duration
        // is present.
        QTest::newRow("date only") << QByteArray(R"({"start":"2025-05-01","durationMinutes":30})") << QString();
        QTest::newRow("no length") << QByteArray(R"({"start":"2025-05-01T09:00:00Z"})") << QString();
        // The same strictness as in the integers table: a space before the digit makes the text no
        // number, which leaves the span without a length.
        QTest::newRow("spaced text") << QByteArray(R"({"start":"2025-05-01T09:00:00Z","durationMinutes":" 5"})")
                                     << QString();
    }
    void spans() {
        QFETCH(QByteArray, payload);
        QFETCH(QString, end);
        // The row's payload is spliced in as raw JSON, giving {"id":"a","payload":{...}}, so each
        // row has to be a complete JSON value by itself.
        const PlenwickAction a = action(R"({"id":"a","payload":)" + payload + "}");
        const auto span = a.span();
        QCOMPARE(bool(span), !end.isEmpty());
        if (span) {
            QCOMPARE(span->start, utc("2025-05-01T09:00:00Z"));
            // The byte array from toLatin1 is a temporary that lives until the end of the whole
            // expression, so the pointer is still valid while utc reads it.
            QCOMPARE(span->end, utc(end.toLatin1().constData()));
        }
    }

    void integers_data() {
        QTest::addColumn<QByteArray>("json");
        // The marker keeps the column a plain qint64 rather than an optional. No row can therefore
        // use -999 as a real expected number.
        QTest::addColumn<qint64>("expected");  // -999: none
        QTest::newRow("7.9") << QByteArray("7.9") << qint64(7);
        // Fractions are cut toward zero, not rounded down: -3.99 gives -3, where a floor would
        // give -4.
        QTest::newRow("-3.99") << QByteArray("-3.99") << qint64(-3);
        QTest::newRow("text 12") << QByteArray(R"("12")") << qint64(12);
        QTest::newRow("text 12.5") << QByteArray(R"("12.5")") << qint64(12);
        // Text is read as a number first and cut to an integer afterwards, so exponent form works:
        // "1e3" is 1000, just as "12.5" is 12.
        QTest::newRow("text 1e3") << QByteArray(R"("1e3")") << qint64(1000);
        // Spaces on either side are refused rather than trimmed, as are trailing letters and empty
        // text. Each gives no value instead of zero.
        QTest::newRow("leading space") << QByteArray(R"(" 12")") << qint64(-999);
        QTest::newRow("trailing space") << QByteArray(R"("12 ")") << qint64(-999);
        QTest::newRow("letter") << QByteArray(R"("12a")") << qint64(-999);
        QTest::newRow("empty") << QByteArray(R"("")") << qint64(-999);
        QTest::newRow("true") << QByteArray("true") << qint64(-999);
        // 1e30 is far above the largest qint64, about 9.2e18. Such a number has to yield nothing,
        // since converting an out-of-range double to an integer is undefined in C++.
        QTest::newRow("huge") << QByteArray("1e30") << qint64(-999);
    }
    void integers() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        const PlenwickJSON v = value(json);
        const auto n = pjson::integer(&v);
        QCOMPARE(n, expected == -999 ? std::nullopt : std::optional(expected));
    }

    void jsonAccessorsNeverConvert() {
        const PlenwickJSON v = value(R"({"a":["x",1,"y",null],"b":"7","c":1,"d":true})");
        // Entries that are not strings are skipped one by one, so 1 and null vanish while "x" and
        // "y" keep their order.
        QCOMPARE(pjson::strings(pjson::member(v, u"a")), (QStringList{u"x"_s, u"y"_s}));
        // A lone string is not treated as a list of one.
        QVERIFY(pjson::strings(pjson::member(v, u"b")).isEmpty());
        // The number 1 is neither the text "1" nor true; each of these accessors answers just for
        // its own JSON type.
        QVERIFY(!pjson::string(pjson::member(v, u"c")));
        QVERIFY(!pjson::boolean(pjson::member(v, u"c")));
        QCOMPARE(pjson::boolean(pjson::member(v, u"d")), std::optional(true));
        QCOMPARE(pjson::member(v, u"b")->kind(), PlenwickJSON::Case::string);
        QVERIFY(!pjson::member(v, u"zz"));
        // Looking up a key in a value that is not an object, here the string "7", finds nothing,
        // so lookups can be chained without testing the kind first.
        QVERIFY(!pjson::member(*pjson::member(v, u"b"), u"x"));
        // Numbers compare by value and not by spelling, so 1 equals 1.0 and negative zero equals
        // zero.
        QCOMPARE(value("1"), value("1.0"));
        QCOMPARE(value("-0"), value("0"));
    }

    void labelsAndResults_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("acceptLabel");
        // Written as title, space, url. A dash in place of the url means there is a link without
        // one; a dash alone means no link.
        QTest::addColumn<QString>("review");  // sentGitHubReview's title, or "-"
        QTest::addColumn<QString>("issue");   // createdLinearIssue's identifier and url, or "-"
        QTest::newRow("approve")
            << QByteArray(
                   R"({"id":"a","kind":"review_github_pr","payload":{"repo":"acme/app","number":12,"event":"approve"},"result":{"url":"https:\/\/gh.example/p/12"}})")
            << u"Approve"_s << u"Approved app#12 https://gh.example/p/12"_s << u"-"_s;
        // The title comes from the payload, so a null result still gives a link, only without a
        // url. The repo is shortened to the part after the slash, and the number may be text:
        // owner/name and "12" become name#12.
        QTest::newRow("changes")
            << QByteArray(
                   R"({"id":"a","kind":"review_github_pr","payload":{"repo":"owner/name","number":"12","event":"request_changes"},"result":null})")
            << u"Request changes"_s << u"Requested changes on name#12 -"_s << u"-"_s;
        // Events match by exact case, so APPROVE is not approve and the button label falls back to
        // Comment.
        QTest::newRow("capitals")
            << QByteArray(R"({"id":"a","kind":"review_github_pr","payload":{"repo":"r","number":1,"event":"APPROVE"}})")
            << u"Comment"_s << u"-"_s << u"-"_s;
        QTest::newRow("linear")
            << QByteArray(
                   R"({"id":"a","kind":"create_linear_issue","result":{"identifier":"ENG-4","url":"https:\/\/lin.example/ENG-4"}})")
            << u"Create"_s << u"-"_s << u"ENG-4 https://lin.example/ENG-4"_s;
        // Unlike the review link, an issue link depends on the result: with a null result there is
        // none.
        QTest::newRow("linear null result") << QByteArray(R"({"id":"a","kind":"create_linear_issue","result":null})")
                                            << u"Create"_s << u"-"_s << u"-"_s;
        QTest::newRow("other") << QByteArray(R"({"id":"a","kind":"rsvp"})") << u"Accept"_s << u"-"_s << u"-"_s;
    }
    void labelsAndResults() {
        QFETCH(QByteArray, json);
        QFETCH(QString, acceptLabel);
        QFETCH(QString, review);
        QFETCH(QString, issue);
        const PlenwickAction a = action(json);
        QCOMPARE(a.acceptLabel(), acceptLabel);
        // Folds an optional link into the one-string form used by the table, so that a missing
        // link and a missing url stay distinguishable.
        const auto text = [](const std::optional<PlenwickAction::Link>& link) {
            if (!link) return u"-"_s;
            return link->title + u' ' + (link->url ? link->url->toString() : u"-"_s);
        };
        QCOMPARE(text(a.sentGitHubReview()), review);
        QCOMPARE(text(a.createdLinearIssue()), issue);
    }

    // Undo needs the right status, a kind that supports it and, for a Slack reply, a send time
    // still ahead. Passing the current time in keeps the cases independent of the clock.
    void undoableFollowsStatusKindAndTime() {
        const QDateTime now = utc("2025-05-01T09:00:00Z");
        QVERIFY(action(R"({"id":"a","kind":"hold_time","status":"applied"})").isUndoable(now));
        QVERIFY(!action(R"({"id":"a","kind":"hold_time","status":"proposed"})").isUndoable(now));
        QVERIFY(!action(R"({"id":"a","kind":"review_github_pr","status":"accepted"})").isUndoable(now));
        // An unrecognised kind cannot be undone, even with a status that allows it for other
        // kinds.
        QVERIFY(!action(R"({"id":"a","kind":"unknown_kind","status":"accepted"})").isUndoable(now));
        const PlenwickAction reply = action(
            R"({"id":"a","kind":"reply_slack","status":"accepted","result":{"scheduledFor":"2025-05-01T09:01:00Z"}})");
        QVERIFY(reply.isUndoable(now));
        // Sixty seconds after 09:00:00 is exactly the scheduled 09:01:00. Undo is already closed
        // at that instant, so the comparison has to be strict.
        QVERIFY(!reply.isUndoable(now.addSecs(60)));
        // Without a scheduled time there is no window to be inside, so an accepted reply cannot be
        // undone.
        QVERIFY(!action(R"({"id":"a","kind":"reply_slack","status":"accepted"})").isUndoable(now));
    }

    void recipientsAndFirstNames() {
        const PlenwickAction a = action(R"({"id":"a","payload":{"recipients":[
            {"userId":"U1","name":"Ana  Lima","timeZone":"Europe/Lisbon"},
            {"userId":"U2","name":"   ","timeZone":"Mars/Olympus"},
            {"userId":"U3"},
            5]}})");
        const auto list = a.slackRecipients();
        // Four entries go in and two come out: U3 has no name and 5 is not an object. Bad entries
        // are skipped without emptying the list.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].firstName(), u"Ana"_s);
        QCOMPARE(list[0].timeZone->id(), QByteArray("Europe/Lisbon"));
        // A name of spaces alone has no first word, so the name is returned unchanged rather than
        // as an empty string.
        QCOMPARE(list[1].firstName(), u"   "_s);
        // An unknown zone id costs the recipient its zone, not its place in the list.
        QVERIFY(!list[1].timeZone);
        // The presence of the work key counts, not its value, so null is enough. The next line
        // shows that the kind matters as well: a create_task with a work object is not work time.
        QVERIFY(action(R"({"id":"a","kind":"hold_time","payload":{"work":null}})").isWorkTime());
        QVERIFY(!action(R"({"id":"a","kind":"create_task","payload":{"work":{}}})").isWorkTime());
        // A title that is present but empty is used as it stands. The summary "S" steps in only
        // when no title is found, as with the null payload in actionFields.
        QCOMPARE(action(R"({"id":"a","summary":"S","payload":{"title":""}})").blockTitle(), QString());
    }

    void wireDayIsTheLocalDate() {
        {
            // Each zone sits in its own block, so this guard is destroyed before the second one is
            // made.
            const TimeZoneScope zone("Europe/Berlin");
            // 00:30 on the first in Berlin, while UTC is still on the last of April.
            QCOMPARE(PlenwickWire::day(utc("2025-04-30T22:30:00Z")), u"2025-05-01"_s);
        }
        {
            // New York is four hours behind UTC in May, so 03:30 on the first is 23:30 on the last
            // of April: here the local day is the earlier one, the reverse of the Berlin case.
            const TimeZoneScope zone("America/New_York");
            QCOMPARE(PlenwickWire::day(utc("2025-05-01T03:30:00Z")), u"2025-04-30"_s);
        }
        // Both a bare day and a time without an offset come back invalid, because neither fixes an
        // instant. The last check shows an offset being applied.
        QVERIFY(!PlenwickWire::date(u"2025-05-01").isValid());
        QVERIFY(!PlenwickWire::date(u"2025-05-01T09:30:00").isValid());
        QCOMPARE(PlenwickWire::date(u"2025-05-01T11:30:00+02:00"), utc("2025-05-01T09:30:00Z"));
    }

    // ---- brief ------------------------------------------------------------------------------------

    void briefs_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("stats");
        QTest::addColumn<QString>("segments");  // kinds joined by ","
        QTest::addColumn<int>("notes");
        QTest::newRow("empty") << QByteArray("{}") << u"0,0,0"_s << QString() << 0;
        // The stats stand or fall together: with taskCount missing, the two good numbers are
        // dropped as well, giving 0,0,0 and not 60,30,0.
        QTest::newRow("stats missing one")
            << QByteArray(R"({"stats":{"meetingMinutes":60,"focusMinutes":30}})") << u"0,0,0"_s << QString() << 0;
        // A fraction is not cut here as pjson::integer would cut it; 60.5 makes the whole stats
        // group fall back to zeros. In the next row 30.0 passes because its value is whole.
        QTest::newRow("stats fraction") << QByteArray(
                                               R"({"stats":{"meetingMinutes":60.5,"focusMinutes":30,"taskCount":2}})")
                                        << u"0,0,0"_s << QString() << 0;
        QTest::newRow("stats whole") << QByteArray(
                                            R"({"stats":{"meetingMinutes":60,"focusMinutes":30.0,"taskCount":2}})")
                                     << u"60,30,2"_s << QString() << 0;
        // A null kind and a missing color take the defaults free and grid, and an end with a
        // fraction of a second is accepted.
        QTest::newRow("defaults")
            << QByteArray(
                   R"({"segments":[{"start":"2025-05-01T09:00:00Z","end":"2025-05-01T10:00:00.5Z","kind":null}]})")
            << u"0,0,0"_s << u"free/grid"_s << 0;
        // A date that is text but not a full instant drops just its own segment. The third one
        // ends before it starts and is still kept: order is not checked on reading.
        QTest::newRow("bad date dropped") << QByteArray(R"({"segments":[
            {"start":"2025-05-01T09:00:00Z","end":"2025-05-01T10:00:00Z","kind":"a","color":"c"},
            {"start":"2025-05-01","end":"2025-05-01T10:00:00Z","kind":"b"},
            {"start":"2025-05-01T11:00:00Z","end":"2025-05-01T10:00:00Z","kind":"c"}]})")
                                          << u"0,0,0"_s << u"a/c,c/grid"_s << 0;
        // A missing key is treated more harshly than an unreadable date: one segment without an
        // end empties the whole list, including its valid neighbours.
        QTest::newRow("missing end empties") << QByteArray(R"({"segments":[
            {"start":"2025-05-01T09:00:00Z","end":"2025-05-01T10:00:00Z"},{"start":"2025-05-01T09:00:00Z"},
            {"start":"2025-05-01T09:00:00Z","end":"2025-05-01T10:00:00Z"}]})")
                                             << u"0,0,0"_s << QString() << 0;
        // Null takes the default kind, but a value of the wrong type counts as malformed and
        // empties the list.
        QTest::newRow("number kind empties")
            << QByteArray(R"({"segments":[{"start":"2025-05-01T09:00:00Z","end":"2025-05-01T10:00:00Z","kind":4}]})")
            << u"0,0,0"_s << QString() << 0;
        QTest::newRow("notes") << QByteArray(R"({"eventNotes":{"a":"x","b":"y"}})") << u"0,0,0"_s << QString() << 2;
        // The notes are read as a whole, so one value that is not text discards the good one
        // beside it.
        QTest::newRow("note number empties")
            << QByteArray(R"({"eventNotes":{"a":"x","b":1}})") << u"0,0,0"_s << QString() << 0;
    }
    void briefs() {
        QFETCH(QByteArray, json);
        QFETCH(QString, stats);
        QFETCH(QString, segments);
        QFETCH(int, notes);
        const auto b = readRecord<PlenwickBrief>(json);
        QVERIFY(b);
        QCOMPARE(u"%1,%2,%3"_s.arg(b->stats.meetingMinutes).arg(b->stats.focusMinutes).arg(b->stats.taskCount), stats);
        QStringList kinds;
        for (const auto& s : b->segments) kinds << s.kind + u'/' + s.color;
        QCOMPARE(kinds.join(u','), segments);
        QCOMPARE(b->eventNotes.size(), notes);
    }

    // Each top-level field fails alone: the time without an offset and the numeric headline fall
    // back, while date and summary are kept. Only a document that is not an object fails the
    // brief.
    void briefKeepsOtherFieldsWhenOneIsBad() {
        const auto b = readRecord<PlenwickBrief>(
            R"({"date":"2025-05-01","generatedAt":"2025-05-01T09:00:00","headline":4,"summary":"S"})");
        QVERIFY(b);
        QCOMPARE(b->date, u"2025-05-01"_s);
        QVERIFY(!b->generatedAt);
        QCOMPARE(b->headline, QString());
        QCOMPARE(b->summary, u"S"_s);
        QVERIFY(!readRecord<PlenwickBrief>("[]"));
    }

    // ---- triage -----------------------------------------------------------------------------------

    void triageItems_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        // Source, title, number of choices and verdict, joined by bars. The id-only row gives the
        // defaults: other, an empty title, no choices and needs_you.
        QTest::addColumn<QString>("expect");
        QTest::newRow("id only") << QByteArray(R"({"id":"t1"})") << true << u"other||0|needs_you"_s;
        QTest::newRow("no id") << QByteArray(R"({"title":"x"})") << false << QString();
        QTest::newRow("Slack capital") << QByteArray(R"({"id":"t","source":"Slack"})") << true
                                       << u"other||0|needs_you"_s;
        QTest::newRow("source number") << QByteArray(R"({"id":"t","source":3})") << true << u"other||0|needs_you"_s;
        QTest::newRow("source slack") << QByteArray(R"({"id":"t","source":"slack","title":"T"})") << true
                                      << u"slack|T|0|needs_you"_s;
        QTest::newRow("title null, verdict null")
            << QByteArray(R"({"id":"t","title":null,"verdict":null})") << true << u"other||0|needs_you"_s;
        // The second choice lacks a kind, and that discards the valid first one too. The item
        // itself survives with its title.
        QTest::newRow("bad choice empties")
            << QByteArray(R"({"id":"t","title":"T","choices":[{"label":"A","kind":"accept"},{"label":"B"}]})") << true
            << u"other|T|0|needs_you"_s;
        QTest::newRow("choices")
            << QByteArray(
                   R"({"id":"t","choices":[{"label":"A","kind":"accept","actionId":"x","mode":"block"},{"label":"B","kind":"open","url":"https:\/\/a.example"}],"verdict":"fyi"})")
            << true << u"other||2|fyi"_s;
        // An actionId of the wrong type spoils the choice, which again empties the list without
        // failing the item.
        QTest::newRow("choice number action")
            << QByteArray(R"({"id":"t","choices":[{"label":"A","kind":"accept","actionId":5}]})") << true
            << u"other||0|needs_you"_s;
    }
    void triageItems() {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(QString, expect);
        const auto item = readRecord<PlenwickTriageItem>(json);
        QCOMPARE(bool(item), reads);
        if (!item) return;
        // Source and title are filled in a single pass, but the later arg calls scan the result
        // again. A row's title must therefore not contain a marker such as %3.
        QCOMPARE(u"%1|%2|%3|%4"_s.arg(rawValue(item->source), item->title).arg(item->choices.size()).arg(item->verdict),
                 expect);
    }

    void triageDetails() {
        const auto item = readRecord<PlenwickTriageItem>(
            R"({"id":"t","at":"2025-05-01T09:00:00Z","url":"not a url with spaces","ref":"invite:k"})");
        QVERIFY(item);
        QCOMPARE(*item->at, utc("2025-05-01T09:00:00Z"));
        // Text that does not form a valid url leaves the field empty, and the item still reads
        // with its other fields.
        QVERIFY(!item->url);
        QCOMPARE(item->ref, std::optional(u"invite:k"_s));
        QVERIFY(!readRecord<PlenwickTriageItem>(R"({"id":"t","at":5})")->at);

        const PlenwickTriageItem::Choice c{u"Go"_s, u"act"_s, u"accept"_s, std::nullopt, std::nullopt, std::nullopt};
        // The id is label and action id run together, without the kind. Changing the kind leaves
        // the id the same, so two choices that differ only there cannot be told apart by id.
        QCOMPARE(c.id(), u"Goact"_s);
        PlenwickTriageItem::Choice other = c;
        other.kind = u"open"_s;
        QCOMPARE(other.id(), c.id());
        QCOMPARE(triageSourceFromRaw(u"slack"), std::optional(PlenwickTriageSource::slack));
        QVERIFY(!triageSourceFromRaw(u"Slack"));

        const auto triage = readRecord<PlenwickTriage>(
            R"({"needsYou":[{"id":"a"},{"title":"no id"}],"handledCount":3,"scannedCount":"9"})");
        QVERIFY(triage);
        // One entry without an id empties needsYou, even though the first entry is valid. The
        // counts are read separately: 3 is kept, while the text "9" falls back to 0.
        QVERIFY(triage->needsYou.isEmpty());
        QCOMPARE(triage->handledCount, 3);
        QCOMPARE(triage->scannedCount, 0);

        // A thread has no required key, so an empty object reads with every default in place.
        const auto thread = readRecord<PlenwickTriageThread>("{}");
        QVERIFY(thread);
        QCOMPARE(thread->source, PlenwickTriageSource::other);
        QVERIFY(thread->messages.isEmpty() && !thread->truncated && !thread->url);
        const auto withMessages = readRecord<PlenwickTriageThread>(
            R"({"messages":[{"author":"Ana","text":"hi","you":"yes","at":"2025-05-01T09:00:00Z"}],"truncated":true})");
        QCOMPARE(withMessages->messages.size(), 1);
        // The text "yes" is not a boolean, so you stays false and the message is still kept.
        QVERIFY(!withMessages->messages[0].you);
        QVERIFY(withMessages->truncated);

        PlenwickTriageItem a = *readRecord<PlenwickTriageItem>(R"({"id":"t"})");
        PlenwickTriageItem b = a;
        b.verdict = u"fyi"_s;
        // Equality has to cover fields beyond the id, so that a changed verdict is noticed as a
        // change.
        QVERIFY(a != b);
        QCOMPARE(PlenwickCardLoad<QString>::loaded(u"x"_s), PlenwickCardLoad<QString>::loaded(u"x"_s));
        // The state is part of the comparison: the same text as a failure and as a loaded value
        // must not be equal.
        QVERIFY(PlenwickCardLoad<QString>::failed(u"x"_s) != PlenwickCardLoad<QString>::loaded(u"x"_s));
    }

    // ---- choices and connect cards ----------------------------------------------------------------

    void choices_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("context");
        QTest::newRow("label only") << QByteArray(R"({"label":"Yes"})") << true << u"Yes"_s << false;
        // The id joins label, actionId, prompt and ref in that order without separators, giving
        // LAPR. Detail, source and url play no part in it.
        QTest::newRow("id parts")
            << QByteArray(
                   R"({"label":"L","actionId":"A","prompt":"P","ref":"R","detail":"d","source":"slack","url":"https:\/\/x.example"})")
            << true << u"LAPR"_s << true;
        // A choice is stricter than an action: an optional field of the wrong type fails the whole
        // record instead of falling back. Null, as in the detail row below, still counts as
        // absent.
        QTest::newRow("number action") << QByteArray(R"({"label":"L","actionId":5})") << false << QString() << false;
        QTest::newRow("list prompt") << QByteArray(R"({"label":"L","prompt":[]})") << false << QString() << false;
        QTest::newRow("null detail") << QByteArray(R"({"label":"L","detail":null})") << true << u"L"_s << false;
        // An ordinary literal, so the doubled backslash reaches the JSON as a tab escape. Detail
        // made up of spaces and tabs gives no context.
        QTest::newRow("blank detail") << QByteArray("{\"label\":\"L\",\"detail\":\" \\t \"}") << true << u"L"_s
                                      << false;
        // In a raw literal the backslash and n reach the JSON reader, which makes them a line
        // break. A line break does count as context, so the blank test must not be widened to all
        // whitespace.
        QTest::newRow("line break detail") << QByteArray(R"({"label":"L","detail":"\n"})") << true << u"L"_s << true;
        QTest::newRow("no label") << QByteArray(R"({"prompt":"P"})") << false << QString() << false;
        QTest::newRow("bad url") << QByteArray(R"({"label":"L","url":""})") << false << QString() << false;
    }
    void choices() {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(QString, id);
        QFETCH(bool, context);
        const auto c = readRecord<PlenwickChoice>(json);
        QCOMPARE(bool(c), reads);
        if (!c) return;
        QCOMPARE(c->id(), id);
        QCOMPARE(c->hasContext(), context);
    }

    void connectCards_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("result");  // service id and reason, or the error's message
        QTest::newRow("slack") << QByteArray(R"({"service":"slack","reason":"so"})") << u"slack so"_s;
        // A reason of the wrong type is dropped and the card still reads; the dash stands for no
        // reason.
        QTest::newRow("number reason") << QByteArray(R"({"service":"github","reason":4})") << u"github -"_s;
        // Unlike an unknown action kind, an unknown service fails the card. The message repeats
        // the service as sent, and matching is by exact case, so Google fails as well.
        QTest::newRow("microsoft") << QByteArray(R"({"service":"microsoft"})") << u"Unknown service microsoft"_s;
        QTest::newRow("Google") << QByteArray(R"({"service":"Google"})") << u"Unknown service Google"_s;
        QTest::newRow("missing") << QByteArray(R"({"reason":"x"})") << u"No value for required key"_s;
    }
    void connectCards() {
        QFETCH(QByteArray, json);
        QFETCH(QString, result);
        try {
            // Decoded directly rather than through readRecord, which would throw away the error's
            // message that the failing rows compare.
            const auto card = json::fromBytes<PlenwickConnectCard>(json);
            QCOMPARE(card.id() + u' ' + card.reason.value_or(u"-"_s), result);
        } catch (const json::DecodeError& e) {
            QCOMPARE(e.message(), result);
        }
        // The id depends on the service alone, so two cards for one service share it; equality
        // still sees the different reasons.
        const PlenwickConnectCard a{PlenwickConnectCard::Service::slack, u"a"_s};
        const PlenwickConnectCard b{PlenwickConnectCard::Service::slack, u"b"_s};
        QCOMPARE(a.id(), b.id());
        QVERIFY(a != b);
    }

    // ---- thread messages --------------------------------------------------------------------------

    void payloadMessages_data() {
        QTest::addColumn<QByteArray>("json");
        // Role, text, the counts of choices, connect cards and action ids, then whether the time
        // came from the message or from the decoder's clock.
        QTest::addColumn<QString>("expect");  // "-" when dropped
        QTest::newRow("plain") << QByteArray(R"({"id":"m","role":"user","text":"hi","at":"2025-05-01T09:00:00Z"})")
                               << u"user|hi|0|0|0|at"_s;
        // Id and role are both required, and the role matches by exact case; otherwise the message
        // is dropped.
        QTest::newRow("role capital") << QByteArray(R"({"id":"m","role":"User"})") << u"-"_s;
        QTest::newRow("no role") << QByteArray(R"({"id":"m"})") << u"-"_s;
        QTest::newRow("no id") << QByteArray(R"({"role":"user"})") << u"-"_s;
        QTest::newRow("bad at is now") << QByteArray(R"({"id":"m","role":"assistant","at":"yesterday"})")
                                       << u"assistant||0|0|0|now"_s;
        // Lists in a message are read entry by entry: of five choices, 5, the object without a
        // label and null are skipped, leaving two. The unknown service goes the same way, leaving
        // one card. This differs from triage items, where one bad choice empties the list.
        QTest::newRow("choices skip bad")
            << QByteArray(
                   R"({"id":"m","role":"assistant","choices":[{"label":"a"},5,{"x":1},null,{"label":"b"}],"connect":[{"service":"slack"},{"service":"x"}],"actions":["a1","a2"],"isStreaming":true})")
            << u"assistant||2|1|2|now"_s;
        QTest::newRow("choices not a list")
            << QByteArray(R"({"id":"m","role":"assistant","choices":{"label":"a"}})") << u"assistant||0|0|0|now"_s;
    }
    void payloadMessages() {
        QFETCH(QByteArray, json);
        QFETCH(QString, expect);
        const auto doc = json::Document::parse(json);
        json::Decoder d = PlenwickWire::decoder();
        const QDateTime now = utc("2026-01-01T00:00:00Z");
        // Pins the decoder's clock, so a message without a usable time gets exactly this value. It
        // must differ from the times in the rows, or "now" and "at" could not be told apart.
        d.setNow(now);
        const auto m = PlenwickMessage::fromPayload(doc->root(), d);
        if (expect == u"-"_s) {
            QVERIFY(!m);
            return;
        }
        QVERIFY(m);
        // Both flags start out false whatever the payload says; the "choices skip bad" row sends
        // isStreaming as true to prove it.
        QVERIFY(!m->isStreaming && !m->isError);
        const QString at = m->at == now ? u"now"_s : u"at"_s;
        QCOMPARE(u"%1|%2|%3|%4|%5|%6"_s.arg(json::rawValue(m->role), m->text)
                     .arg(m->choices.size())
                     .arg(m->connect.size())
                     .arg(m->actionIDs.size())
                     .arg(at),
                 expect);
    }
};

QTEST_GUILESS_MAIN(TestPlenwickRecords)
}  // namespace tst_PlenwickRecords
#include "tst_PlenwickRecords.moc"
