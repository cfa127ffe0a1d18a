/*
 * Checks how tasks are read from JSON, written back, dragged, and described by source, deadline
 * and label. The builders defaults(), linearRef(), slackRef(), githubRef() and firefliesRef() make
 * the expected values, and the JSON constants spell three of those references as text, so a change
 * to one side needs the same change to the other. Qt Test calls a slot ending in _data before its
 * like-named test, which then runs once per row. Where a default depends on the clock, a decoder
 * fixed at kNow makes the result predictable; the ids created while reading stay random and are
 * handled apart.
 */
#include "DecodeChecks.h"
#include "Models/LinearCompleteAction.h"
#include "Models/TaskItem.h"

#include <QMimeData>
#include <QSet>
#include <QTest>

namespace tst_TaskItem {
using namespace Qt::StringLiterals;
using decodechecks::decodeFailure;
using Kind = json::DecodeError::Kind;

char* toString(const TaskItem& t) { return decodechecks::describe(t); }

namespace {

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1772373909, Qt::UTC);  // 2026-03-01T14:05:09Z

QDateTime utc(const char* iso) { return json::parseIsoDate(QString::fromLatin1(iso), true); }

// What {} reads as at kNow; the null id stands for "a fresh one".
TaskItem defaults() {
    // The sort order is the creation time in seconds, as the decoder derives it when the key is
    // missing. The id is cleared on purpose, so a row can tell that any new id will do.
    TaskItem t;
    t.id = QUuid();
    t.createdAt = kNow;
    t.updatedAt = kNow;
    t.sortOrder = double(kNow.toSecsSinceEpoch());
    return t;
}

// Matches kLinearRefJson member for member. The connectionID is absent there, so it must stay
// nullopt here.
LinearRef linearRef() {
    return LinearRef{.issueId = u"i1"_s,
                     .identifier = u"ENG-1"_s,
                     .url = QUrl(u"https://linear.app/acme/issue/ENG-1"_s),
                     .teamId = u"t1"_s,
                     .stateName = u"Todo"_s,
                     .labels = {LinearLabel{u"Bug"_s, u"#ff0000"_s}},
                     .priority = 2,
                     .connectionID = std::nullopt};
}

// Matches kSlackRefJson. That text has no messageText key, so the member is left at its empty
// value.
SlackRef slackRef() {
    return SlackRef{.connectionID = u"s1"_s,
                    .channelId = u"C1"_s,
                    .channelName = u"general"_s,
                    .messageTs = u"1700000000.000100"_s,
                    .authorName = u"Ann"_s,
                    .permalink = QUrl(u"https://acme.slack.com/archives/C1/p1"_s),
                    .messageText = {}};
}

// Called without arguments it matches kGitHubRefJson. Tests of the reason text and of several
// reasons pass their own list and kind.
GitHubRef githubRef(QList<QString> reasons = {u"assigned"_s}, QString kind = u"issue"_s) {
    return GitHubRef{.itemId = u"g1"_s,
                     .number = 42,
                     .repo = u"acme/widgets"_s,
                     .kind = std::move(kind),
                     .url = QUrl(u"https://github.com/acme/widgets/issues/42"_s),
                     .state = u"open"_s,
                     .reasons = std::move(reasons),
                     .connectionID = u"gh1"_s};
}

// The transcript link stays unset: the row that reads this reference gives transcriptUrl as null,
// and null reads as none.
FirefliesRef firefliesRef() {
    return FirefliesRef{.connectionID = u"f1"_s,
                        .itemId = u"a1"_s,
                        .transcriptId = u"tr1"_s,
                        .transcriptTitle = u"Weekly"_s,
                        .meetingAt = utc("2026-02-27T10:00:00Z"),
                        .transcriptUrl = std::nullopt,
                        .owner = u"Ann"_s};
}

constexpr const char* kLinearRefJson =
    R"({"issueId":"i1","identifier":"ENG-1","url":"https://linear.app/acme/issue/ENG-1","teamId":"t1",)"
    R"("stateName":"Todo","labels":[{"name":"Bug","colorHex":"#ff0000"}],"priority":2})";
constexpr const char* kSlackRefJson =
    R"({"connectionID":"s1","channelId":"C1","channelName":"general","messageTs":"1700000000.000100",)"
    R"("authorName":"Ann","permalink":"https://acme.slack.com/archives/C1/p1"})";
constexpr const char* kGitHubRefJson =
    R"({"itemId":"g1","number":42,"repo":"acme/widgets","kind":"issue",)"
    R"("url":"https://github.com/acme/widgets/issues/42","state":"open","reasons":["assigned"],"connectionID":"gh1"})";

// Wraps bare members in braces, so a row shows only the keys it is about.
QByteArray task(const QByteArray& members) { return "{" + members + "}"; }
// Builds the stored shape of a source that carries a reference: the case name is the single key,
// and the reference sits under "_0". For "slack" the result is {"source":{"slack":{"_0":...}}}.
QByteArray withSource(const char* name, const char* ref) {
    return task(QByteArray(R"("source":{")") + name + R"(":{"_0":)" + ref + "}}");
}

}  // namespace

class TestTaskItem : public QObject {
    Q_OBJECT

private slots:
    void decodeDefaultsAndValues_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<TaskItem>("expected");

        QTest::newRow("empty object") << QByteArray("{}") << defaults();

        // A null must read like a missing key for each of these names, so the expected value is
        // the same as for an empty object. A new optional key belongs in this list too.
        QByteArray allNull = "{";
        for (const char* key : {"id",
                                "title",
                                "notes",
                                "createdAt",
                                "dueDate",
                                "scheduledStart",
                                "durationMinutes",
                                "isCompleted",
                                "completedAt",
                                "isSomeday",
                                "deletedAt",
                                "source",
                                "sortOrder",
                                "updatedAt",
                                "blockCalendarKey",
                                "blockEventId",
                                "blockSignature",
                                "blockOnCalendar",
                                "blockCalendarChoice",
                                "fireflies",
                                "work"})
            allNull += QByteArray("\"") + key + "\":null,";
        // The loop leaves a comma after the last member. Overwriting it with the closing brace
        // makes the text valid JSON.
        allNull.back() = '}';
        QTest::newRow("every key null") << allNull << defaults();

        TaskItem created = defaults();
        created.createdAt = utc("2025-01-02T03:04:05Z");
        created.updatedAt = created.createdAt;
        // 2025-01-02T03:04:05Z in Unix seconds. The order comes from the createdAt that was read
        // and not from the decoder's moment.
        created.sortOrder = 1735787045;
        QTest::newRow("only createdAt: order and change stamp follow it")
            << task(R"("createdAt":"2025-01-02T03:04:05Z")") << created;

        TaskItem stamped = defaults();
        // A negative fraction shows that a given order is kept as it stands, with no rounding and
        // no lower bound at zero.
        stamped.sortOrder = -2.5;
        stamped.updatedAt = utc("2026-03-02T00:00:00Z");
        QTest::newRow("sortOrder and updatedAt given")
            << task(R"("sortOrder":-2.5,"updatedAt":"2026-03-02T00:00:00Z")") << stamped;

        TaskItem titled = defaults();
        titled.title = u"Write"_s;
        QTest::newRow("unknown keys ignored") << task(R"("title":"Write","colour":"red","extra":{"x":[1]})") << titled;

        TaskItem zero = defaults();
        // Zero must not be taken for "not given", which would turn it into the default of 30
        // minutes.
        zero.durationMinutes = 0;
        QTest::newRow("duration zero stays zero") << task(R"("durationMinutes":0)") << zero;

        TaskItem noBlock = defaults();
        // The member is optional, so false differs from unset, and defaults() leaves it unset.
        noBlock.blockOnCalendar = false;
        QTest::newRow("blockOnCalendar false is a choice") << task(R"("blockOnCalendar":false)") << noBlock;

        // A malformed fireflies value does not fail the task: it is dropped and the rest is read.
        // For the source, by contrast, decodeErrors_data expects an error.
        QTest::newRow("fireflies a number is dropped") << task(R"("fireflies":3)") << defaults();
        // One missing required member drops the whole reference. No half-filled one is kept.
        QTest::newRow("fireflies without meetingAt is dropped")
            << task(
                   R"("fireflies":{"connectionID":"f1","itemId":"a1","transcriptId":"tr1","transcriptTitle":"Weekly"})")
            << defaults();
        TaskItem ff = defaults();
        ff.fireflies = firefliesRef();
        QTest::newRow("fireflies read")
            << task(R"("fireflies":{"connectionID":"f1","itemId":"a1","transcriptId":"tr1","transcriptTitle":"Weekly",)"
                    R"("meetingAt":"2026-02-27T10:00:00Z","owner":"Ann","transcriptUrl":null})")
            << ff;

        // Unknown names are ignored both beside the case and inside it, as long as one known case
        // is present. With an unknown case alone the read fails, see decodeErrors_data.
        QTest::newRow("local source with an unknown member")
            << task(R"("source":{"local":{"ignored":1},"other":{}})") << defaults();

        TaskItem linear = defaults();
        linear.source = TaskSource::linear(linearRef());
        QTest::newRow("linear without connectionID") << withSource("linear", kLinearRefJson) << linear;
        TaskItem slack = defaults();
        slack.source = TaskSource::slack(slackRef());
        QTest::newRow("slack") << withSource("slack", kSlackRefJson) << slack;
        TaskItem github = defaults();
        github.source = TaskSource::github(githubRef());
        QTest::newRow("github") << withSource("github", kGitHubRefJson) << github;

        // Lower-case ids are accepted on reading, though the stored form is written in upper case,
        // see wireForm().
        TaskItem lowerId = defaults();
        lowerId.id = QUuid(u"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"_s);
        QTest::newRow("lower-case id") << task(R"("id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f")") << lowerId;
    }
    void decodeDefaultsAndValues() {
        QFETCH(QByteArray, text);
        QFETCH(TaskItem, expected);
        json::Decoder d = decodechecks::decoderAt(kNow);
        const TaskItem task = json::fromBytes<TaskItem>(text, d);
        // A null expected id means the JSON named none. The task must then have made one, and
        // since it is random it is copied over so that the remaining members can be compared as a
        // whole.
        if (expected.id.isNull()) {
            QVERIFY(!task.id.isNull());
            expected.id = task.id;
        }
        QCOMPARE(task, expected);
    }

    void decodeErrors_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");  // empty: not checked

        // The same message covers no case, two cases and an unknown case, because only known cases
        // are counted.
        const QString oneKey = u"Invalid number of keys found, expected one."_s;
        QTest::newRow("not an object") << QByteArray("[]") << int(Kind::TypeMismatch) << ""
                                       << "";
        QTest::newRow("title a number") << task(R"("title":5)") << int(Kind::TypeMismatch) << "title"
                                        << "";
        // A number with a fraction is of the right type but has no valid whole value, hence
        // DataCorrupted. The text "30" in the next row is of the wrong type and is not converted.
        QTest::newRow("duration with a fraction")
            << task(R"("durationMinutes":1.5)") << int(Kind::DataCorrupted) << "durationMinutes"
            << "";
        QTest::newRow("duration a text") << task(R"("durationMinutes":"30")") << int(Kind::TypeMismatch)
                                         << "durationMinutes"
                                         << "";
        // The ISO form takes whole seconds only. A fraction is refused rather than cut off, so a
        // stored time cannot change silently.
        QTest::newRow("date with fraction")
            << task(R"("createdAt":"2026-03-01T14:05:09.5Z")") << int(Kind::DataCorrupted) << "createdAt"
            << "";
        QTest::newRow("date as seconds") << task(R"("dueDate":3.0)") << int(Kind::TypeMismatch) << "dueDate"
                                         << "";
        QTest::newRow("malformed id") << task(R"("id":"not-a-uuid")") << int(Kind::DataCorrupted) << "id"
                                      << "";
        // QUuid itself accepts braces, as its use elsewhere in these tests shows, so the reader
        // has to refuse them on its own.
        QTest::newRow("id in braces") << task(R"("id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}")")
                                      << int(Kind::DataCorrupted) << "id"
                                      << "";
        QTest::newRow("blockOnCalendar a text")
            << task(R"("blockOnCalendar":"yes")") << int(Kind::TypeMismatch) << "blockOnCalendar"
            << "";
        QTest::newRow("sortOrder a text") << task(R"("sortOrder":"1")") << int(Kind::TypeMismatch) << "sortOrder"
                                          << "";
        // Both values are wrong and "work" comes first in the text, yet "title" is reported. The
        // error does not depend on the order in which the text lists its keys.
        QTest::newRow("first bad key wins") << task(R"("work":1,"title":2)") << int(Kind::TypeMismatch) << "title"
                                            << "";

        QTest::newRow("source empty") << task(R"("source":{})") << int(Kind::TypeMismatch) << "source" << oneKey;
        // The pieces join to {"source":{"linear":{"_0":...},"slack":{"_0":...}}}. Both references
        // are valid by themselves, so only the number of cases can cause the error.
        QTest::newRow("source of two cases") << task(QByteArray(R"("source":{"linear":{"_0":)") + kLinearRefJson +
                                                     R"(},"slack":{"_0":)" + kSlackRefJson + "}}")
                                             << int(Kind::TypeMismatch) << "source" << oneKey;
        QTest::newRow("source of an unknown case only")
            << task(R"("source":{"jira":{}})") << int(Kind::TypeMismatch) << "source" << oneKey;
        QTest::newRow("source a text") << task(R"("source":"local")") << int(Kind::TypeMismatch) << "source"
                                       << "";
        // Once the case is known, its name joins the path: the error is at "source.local" and no
        // longer at "source".
        QTest::newRow("local not an object")
            << task(R"("source":{"local":true})") << int(Kind::TypeMismatch) << "source.local"
            << "";
        QTest::newRow("local null") << task(R"("source":{"local":null})") << int(Kind::TypeMismatch) << "source.local"
                                    << "";
        // The case is recognised but its reference is missing, so the path names the "_0" key that
        // was looked for.
        QTest::newRow("linear without _0")
            << task(R"("source":{"linear":{}})") << int(Kind::KeyNotFound) << "source.linear._0"
            << "";
        QTest::newRow("slack without connectionID")
            << withSource("slack", R"({"channelId":"C1","channelName":"g","messageTs":"1","authorName":"A"})")
            << int(Kind::KeyNotFound) << "source.slack._0.connectionID"
            << "";
        // List positions appear in the path in brackets, counted from zero, so the first label is
        // labels[0].
        QTest::newRow("label without colour")
            << withSource("linear", R"({"issueId":"i1","identifier":"E-1","url":"https://x.test/1","teamId":"t",)"
                                    R"("stateName":"s","labels":[{"name":"Bug"}],"priority":0})")
            << int(Kind::KeyNotFound) << "source.linear._0.labels[0].colorHex"
            << "";
        // A required key that is present but null gives ValueNotFound, while a key left out gives
        // KeyNotFound.
        QTest::newRow("github number null")
            << withSource("github",
                          R"({"itemId":"g","number":null,"repo":"a/b","kind":"pull","url":"https://x.test/1",)"
                          R"("state":"open","reasons":[],"connectionID":"c"})")
            << int(Kind::ValueNotFound) << "source.github._0.number"
            << "";
        // An empty text is a string, so the type fits, but it is not accepted as a link.
        QTest::newRow("github url empty")
            << withSource("github", R"({"itemId":"g","number":1,"repo":"a/b","kind":"pull","url":"",)"
                                    R"("state":"open","reasons":[],"connectionID":"c"})")
            << int(Kind::DataCorrupted) << "source.github._0.url"
            << "";
    }
    void decodeErrors() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, message);
        const auto error = decodeFailure<TaskItem>(text);
        // Checked before the error is dereferenced. A row that decodes against expectation fails
        // here and prints its JSON.
        QVERIFY2(error, text.constData());
        QCOMPARE(int(error->kind()), kind);
        QCOMPARE(error->path(), path);
        if (!message.isEmpty()) QCOMPARE(error->message(), message);
    }

    // Defaults taken at read time are taken afresh on every read.
    void freshIdentityAndTimeOnEveryRead() {
        json::Decoder d = decodechecks::decoderAt(kNow);
        const TaskItem a = json::fromBytes<TaskItem>("{}", d);
        // The same decoder is used again with a later moment, so a default kept from the first
        // read would show up in b.
        d.setNow(kNow.addSecs(1));
        const TaskItem b = json::fromBytes<TaskItem>("{}", d);
        QVERIFY(a.id != b.id);
        QCOMPARE(a.createdAt, kNow);
        QCOMPARE(b.createdAt, kNow.addSecs(1));
        QCOMPARE(b.updatedAt, b.createdAt);
        // One second later means an order greater by exactly one, as the order counts seconds.
        QCOMPARE(b.sortOrder, a.sortOrder + 1);

        // Identical text read twice must still give two ids. The id is random and is not derived
        // from the content.
        const TaskItem c = json::fromBytes<TaskItem>(R"({"createdAt":"2025-01-02T03:04:05Z"})");
        const TaskItem e = json::fromBytes<TaskItem>(R"({"createdAt":"2025-01-02T03:04:05Z"})");
        QVERIFY(c.id != e.id);
        QVERIFY(!c.id.isNull());

        // Without a fixed moment the current time is taken.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const TaskItem f = json::fromBytes<TaskItem>("{}");
        // The moment of reading is not known exactly, so it is bracketed by one clock reading
        // before and one after.
        QVERIFY(f.createdAt >= before && f.createdAt <= QDateTime::currentDateTimeUtc());
        // The order keeps the milliseconds as a fraction. Whole seconds would give tasks made
        // within the same second equal orders.
        QCOMPARE(f.sortOrder, double(f.createdAt.toMSecsSinceEpoch()) / 1000.0);
    }

    void builtInCode() {
        // Made by an operation at a moment of the store's clock.
        const QDateTime at(QDate(2026, 3, 1), QTime(14, 5, 9, 250), Qt::UTC);
        // The moment is passed in and both tasks share it, so only their ids can tell them apart.
        TaskItem a = TaskItem::created(at);
        a.title = u"A"_s;
        const TaskItem b = TaskItem::created(at);
        QVERIFY(a.id != b.id);
        QCOMPARE(a.createdAt, at);
        QCOMPARE(a.updatedAt, at);
        // The 250 milliseconds appear as .25 after the Unix seconds 1772373909.
        QCOMPARE(a.sortOrder, 1772373909.25);
        QCOMPARE(a.source, TaskSource::local());
        QVERIFY(!a.dueDate && !a.scheduledStart && !a.completedAt && !a.deletedAt && !a.fireflies);

        // Built without one it has no creation time, and cannot be saved.
        const TaskItem c;
        QVERIFY(!c.createdAt.isValid());
        // Encoding throws on the invalid date instead of writing an empty or made-up one, so such
        // a task never becomes stored bytes.
        QVERIFY_THROWS_EXCEPTION(json::EncodeError, json::toBytes(c, json::DateForm::Iso8601));
    }

    // The stored form, key by key.
    void wireForm() {
        TaskItem t = defaults();
        // Given in lower case here and expected in upper case below, which pins the spelling that
        // is written.
        t.id = QUuid(u"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"_s);
        t.title = u"Fix"_s;
        t.dueDate = utc("2026-03-05T00:00:00Z");
        t.source = TaskSource::linear(linearRef());
        t.blockOnCalendar = false;
        // Parsed before comparing, so neither the order of keys nor the spacing matters, only the
        // keys and their values.
        const QJsonValue expected = json::parse(
            QByteArray(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","title":"Fix","notes":"",)"
                       R"("createdAt":"2026-03-01T14:05:09Z","dueDate":"2026-03-05T00:00:00Z","durationMinutes":30,)"
                       R"("isCompleted":false,"isSomeday":false,"source":{"linear":{"_0":)") +
            kLinearRefJson +
            R"(}},"sortOrder":1772373909,"updatedAt":"2026-03-01T14:05:09Z","blockOnCalendar":false})");
        QCOMPARE(json::toJson(t), expected);

        // Absent optionals leave their keys out; the rest are always written.
        const QStringList keys = json::toJson(defaults()).toObject().keys();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
        // order of the members.
        QCOMPARE(keys, (QStringList{u"createdAt"_s, u"durationMinutes"_s, u"id"_s, u"isCompleted"_s, u"isSomeday"_s,
                                    u"notes"_s, u"sortOrder"_s, u"source"_s, u"title"_s, u"updatedAt"_s}));
        // The local case carries no reference, so its value is an empty object without "_0". It is
        // written even though it is the default.
        QCOMPARE(json::toJson(defaults()).toObject().value("source"_L1),
                 QJsonValue(QJsonObject{{u"local"_s, QJsonObject{}}}));
    }

    void roundTrip_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<int>("dates");

        TaskItem plain = defaults();
        // roundTrip() compares whole tasks without replacing the id, so the null id of defaults()
        // gives way to a real one.
        plain.id = QUuid::createUuid();
        QTest::newRow("defaults") << plain << int(json::DateForm::Iso8601);

        TaskItem full = plain;
        // The quotes, the characters outside ASCII and the line break in the notes make the round
        // trip depend on correct escaping and UTF-8.
        full.title = u"Ship \"it\" — ✓"_s;
        full.notes = u"line\nbreak"_s;
        full.dueDate = utc("2026-03-05T00:00:00Z");
        full.scheduledStart = utc("2026-03-04T09:30:00Z");
        full.durationMinutes = 90;
        full.isCompleted = true;
        full.completedAt = utc("2026-03-04T11:00:00Z");
        full.isSomeday = true;
        full.deletedAt = utc("2026-03-04T12:00:00Z");
        LinearRef ref = linearRef();
        // linearRef() leaves this unset. Filling it in covers the optional key that the other rows
        // leave out.
        ref.connectionID = u"lc1"_s;
        full.source = TaskSource::linear(ref);
        full.sortOrder = 12.75;
        full.updatedAt = utc("2026-03-04T12:00:01Z");
        full.blockCalendarKey = u"me@x.test|primary"_s;
        full.blockEventId = u"ev1"_s;
        full.blockSignature = u"sig"_s;
        full.blockOnCalendar = true;
        full.blockCalendarChoice = u"me@x.test|work"_s;
        full.fireflies = firefliesRef();
        full.work = u"linear:ENG-1"_s;
        QTest::newRow("every field set") << full << int(json::DateForm::Iso8601);

        TaskItem slack = plain;
        slack.source = TaskSource::slack(slackRef());
        QTest::newRow("slack") << slack << int(json::DateForm::Iso8601);
        TaskItem github = plain;
        // Two reasons and the other kind, so that a list cut to its first entry or a fixed kind
        // would be noticed.
        github.source = TaskSource::github(githubRef({u"authored"_s, u"subscribed"_s}, u"pull"_s));
        QTest::newRow("github") << github << int(json::DateForm::Iso8601);

        TaskItem precise = full;
        // Milliseconds need the numeric date form. The offsets 0.25 and 0.125 are exact binary
        // fractions, so no rounding blurs the comparison.
        precise.createdAt = kNow.addMSecs(250);
        precise.scheduledStart = kNow.addMSecs(-125);
        QTest::newRow("drag form keeps milliseconds") << precise << int(json::DateForm::ReferenceSeconds);
    }
    void roundTrip() {
        QFETCH(TaskItem, task);
        QFETCH(int, dates);
        const auto form = json::DateForm(dates);
        // Writing and reading must use the same date form: one gives dates as text, the other as
        // numbers.
        QCOMPARE(json::fromBytes<TaskItem>(json::toBytes(task, form), form), task);
    }

    void dragPayload() {
        // The type is spelled out so that a change of the constant fails here. Drag source and
        // drop target have to agree on it.
        QCOMPARE(QByteArray(TaskItem::dragMimeType), QByteArray("app.plenwick.mac.task"));
        TaskItem t = defaults();
        t.id = QUuid(u"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"_s);
        // The epoch offset is in seconds, hence the factor 1000. The extra 1500 ms put the time
        // 1.5 seconds after the start of 2001, the value expected below.
        t.createdAt = QDateTime::fromMSecsSinceEpoch(qint64(json::kReferenceEpochOffset) * 1000 + 1500, Qt::UTC);
        t.scheduledStart = utc("2001-01-02T00:00:00Z");
        t.source = TaskSource::slack(slackRef());
        const QByteArray bytes = t.dragPayload();
        const QJsonObject o = json::parse(bytes).toObject();
        QCOMPARE(o.value("createdAt"_L1), QJsonValue(1.5));
        // One full day after 2001-01-01T00:00Z is 86400 seconds.
        QCOMPARE(o.value("scheduledStart"_L1), QJsonValue(86400));
        QCOMPARE(o.value("id"_L1).toString(), u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_s);
        QCOMPARE(TaskItem::fromDragPayload(bytes), t);

        QMimeData mime;
        t.writeDragData(mime);
        // The drag offers this one format and no plain text, so a target that accepts only text
        // gets nothing from it.
        QCOMPARE(mime.formats(), QStringList{u"app.plenwick.mac.task"_s});
        QCOMPARE(TaskItem::fromDragData(mime), t);

        // A drop of the stored (ISO-8601) form, or of something else, is no task.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, TaskItem::fromDragPayload(json::toBytes(t)));
        // The format name is right this time and only the content is wrong. fromDragData() then
        // gives nullopt, where fromDragPayload() throws.
        mime.setData(u"app.plenwick.mac.task"_s, json::toBytes(t));
        QCOMPARE(TaskItem::fromDragData(mime), std::nullopt);
        QMimeData text;
        // The text "{}" would be a readable task, but it comes under another format and must not
        // be looked at.
        text.setText(u"{}"_s);
        QCOMPARE(TaskItem::fromDragData(text), std::nullopt);
    }

    void sourceFlags_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("fireflies");

        QTest::newRow("local") << defaults() << int(TaskSource::Kind::local) << false;
        TaskItem linear = defaults();
        linear.source = TaskSource::linear(linearRef());
        QTest::newRow("linear") << linear << int(TaskSource::Kind::linear) << false;
        TaskItem slack = defaults();
        slack.source = TaskSource::slack(slackRef());
        // A fireflies reference is separate from the source, so a task can be a Slack task and a
        // Fireflies task at once.
        slack.fireflies = firefliesRef();
        QTest::newRow("slack with a fireflies item") << slack << int(TaskSource::Kind::slack) << true;
        TaskItem github = defaults();
        github.source = TaskSource::github(githubRef());
        QTest::newRow("github") << github << int(TaskSource::Kind::github) << false;
    }
    void sourceFlags() {
        QFETCH(TaskItem, task);
        QFETCH(int, kind);
        QFETCH(bool, fireflies);
        QCOMPARE(int(task.source.kind()), kind);
        // Comparing each flag with the row's kind also proves the other flags false: for a Slack
        // row isLinear() and isGitHub() must not hold.
        QCOMPARE(task.isLinear(), kind == int(TaskSource::Kind::linear));
        QCOMPARE(task.isSlack(), kind == int(TaskSource::Kind::slack));
        QCOMPARE(task.isGitHub(), kind == int(TaskSource::Kind::github));
        QCOMPARE(task.isFireflies(), fireflies);
        QCOMPARE(task.linear().has_value(), task.isLinear());
        // The dereference is allowed only for a Linear task, since linear() is empty for the other
        // kinds.
        if (task.isLinear()) QCOMPARE(*task.linear(), linearRef());
    }

    void deadlineAndOverdue_data() {
        QTest::addColumn<bool>("fromLinear");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QDateTime>("due");    // invalid: none
        QTest::addColumn<QDateTime>("start");  // invalid: none
        QTest::addColumn<QDateTime>("asOf");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("overdue");

        // 2026-03-10 in Berlin (UTC+1) begins at 2026-03-09T23:00Z.
        const QDateTime noon = utc("2026-03-10T11:00:00Z");
        const QDateTime dayStart = utc("2026-03-09T23:00:00Z");
        const QDateTime yesterday = utc("2026-03-09T10:00:00Z");
        const QDateTime none;
        const QString berlin = u"Europe/Berlin"_s;
        // Only a Linear task has a deadline. The due date of a local task does not make it
        // overdue, but its planned start does, as the next row shows.
        QTest::newRow("local due yesterday is no deadline")
            << false << false << yesterday << none << noon << berlin << false;
        QTest::newRow("local planned yesterday") << false << false << yesterday << yesterday << noon << berlin << true;
        QTest::newRow("linear due a week ago")
            << true << false << utc("2026-03-03T10:00:00Z") << none << noon << berlin << true;
        // Completion overrides both dates, although the due date and the start each lie before
        // today.
        QTest::newRow("completed linear due a week ago")
            << true << true << utc("2026-03-03T10:00:00Z") << yesterday << noon << berlin << false;
        // The limit is the start of the day that contains asOf, and it is exclusive. Midnight in
        // Berlin itself counts as today, one second earlier counts as overdue.
        QTest::newRow("due at the start of today") << true << false << dayStart << none << noon << berlin << false;
        QTest::newRow("due a second before today")
            << true << false << dayStart.addSecs(-1) << none << noon << berlin << true;
        QTest::newRow("planned at the start of today") << false << false << none << dayStart << noon << berlin << false;
        QTest::newRow("nothing planned") << true << false << none << none << noon << berlin << false;
        // 23:30 on the 9th in Berlin is already before the 10th there, but not yet before the day in UTC.
        const QDateTime lateEvening = utc("2026-03-09T22:30:00Z");
        const QDateTime justAfterMidnight = utc("2026-03-09T23:30:00Z");
        // The planned start is 23:30 on the 9th and asOf is 00:30 on the 10th in Berlin, so the
        // task is overdue. In UTC both fall on the 9th, so the next row expects false for the same
        // two moments.
        QTest::newRow("zone decides the day: Berlin")
            << false << false << none << lateEvening << justAfterMidnight << berlin << true;
        QTest::newRow("zone decides the day: UTC")
            << false << false << none << lateEvening << justAfterMidnight << u"UTC"_s << false;
    }
    void deadlineAndOverdue() {
        QFETCH(bool, fromLinear);
        QFETCH(bool, completed);
        QFETCH(QDateTime, due);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, asOf);
        QFETCH(QString, zone);
        QFETCH(bool, overdue);
        TaskItem t = defaults();
        if (fromLinear) t.source = TaskSource::linear(linearRef());
        t.isCompleted = completed;
        // An invalid date in the row means that the member stays unset. It is not stored as an
        // invalid date.
        if (due.isValid()) t.dueDate = due;
        if (start.isValid()) t.scheduledStart = start;
        t.isSomeday = true;               // not consulted
        t.deletedAt = asOf.addDays(-30);  // not consulted
        // For a Linear task the deadline is the due date, which may itself be unset. For a local
        // task it is nullopt even when a due date exists.
        QCOMPARE(t.deadline(), fromLinear ? t.dueDate : std::nullopt);
        const QTimeZone tz(zone.toLatin1());
        // The name is looked up in the time zone data at hand. Checking it first keeps an unknown
        // zone from looking like a wrong overdue result.
        QVERIFY(tz.isValid());
        QCOMPARE(t.isOverdue(asOf, tz), overdue);
    }

    void reasonText_data() {
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // The reasons have a ranking, and their place in the list does not count: review_requested
        // comes last here and still wins. The rows below put assigned before mentioned, and
        // mentioned before subscribed.
        QTest::newRow("review first, whatever the order")
            << QStringList{u"subscribed"_s, u"assigned"_s, u"review_requested"_s} << u"pull"_s << u"review requested"_s;
        QTest::newRow("assigned") << QStringList{u"mentioned"_s, u"assigned"_s} << u"issue"_s << u"assigned to you"_s;
        QTest::newRow("authored pull") << QStringList{u"authored"_s} << u"pull"_s << u"your pull request"_s;
        // The kind is compared with exact case. "Pull" is not "pull", so the wording is not that
        // for a pull request.
        QTest::newRow("authored issue") << QStringList{u"authored"_s} << u"Pull"_s << u"opened by you"_s;
        QTest::newRow("subscribed then mentioned")
            << QStringList{u"subscribed"_s, u"mentioned"_s} << u"issue"_s << u"mentions you"_s;
        QTest::newRow("subscribed") << QStringList{u"subscribed"_s} << u"pull"_s << u"subscribed repo"_s;
        // With no known reason the kind alone supplies the text.
        QTest::newRow("none, pull") << QStringList{} << u"pull"_s << u"pull request"_s;
        // "Assigned" with a capital is not a known reason, and neither is team_mention, so both
        // are passed over and the kind decides.
        QTest::newRow("unknown reason, issue")
            << QStringList{u"Assigned"_s, u"team_mention"_s} << u"issue"_s << u"issue"_s;
    }
    void reasonText() {
        QFETCH(QStringList, reasons);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QCOMPARE(githubRef(reasons, kind).reasonText(), text);
    }

    void identifier_data() {
        QTest::addColumn<QString>("repo");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("owner and name") << u"acme/widgets"_s << qint64(42) << u"widgets#42"_s;
        QTest::newRow("no slash") << u"widgets"_s << qint64(7) << u"widgets#7"_s;
        QTest::newRow("deep") << u"a/b/c"_s << qint64(1) << u"c#1"_s;
        // The name is the last part that is not empty, so a slash at the end does not lead to a
        // bare "#2".
        QTest::newRow("trailing slash") << u"acme/widgets/"_s << qint64(2) << u"widgets#2"_s;
        QTest::newRow("empty") << QString() << qint64(3) << u"#3"_s;
        // There is no part that is not empty, so the whole text is kept. An empty repo, in the row
        // above, leaves just the number.
        QTest::newRow("only slashes") << u"//"_s << qint64(4) << u"//#4"_s;
    }
    void identifier() {
        QFETCH(QString, repo);
        QFETCH(qint64, number);
        QFETCH(QString, text);
        QCOMPARE(GitHubRef::identifier(repo, number), text);
    }

    void completeAction() {
        using A = LinearCompleteAction;
        // The order is compared as well as the set, so reordering the cases fails here.
        QCOMPARE(json::allCases<A>(), (QList<A>{A::nothing, A::done, A::canceled}));
        QCOMPARE(json::rawValue(A::canceled), u"canceled"_s);
        QCOMPARE(json::fromRawValue<A>(u"done"), A::done);
        QCOMPARE(json::fromRawValue<A>(u"Done"), std::nullopt);
        QCOMPARE(json::toBytes(A::done), QByteArray("\"done\""));
        // As a raw value a wrong case gives nullopt, but in JSON it is an error. It is
        // DataCorrupted because the value is a string, only not a known one.
        const auto error = decodeFailure<A>("\"Done\"");
        QVERIFY(error);
        QCOMPARE(error->kind(), Kind::DataCorrupted);
    }

    // The work tool a task came from, as the Today rows and the inbox tray name it.
    void todaySource_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reference");
        // Builds a task from just the members the labels need. The Fireflies reference gets a
        // title and nothing else, which is enough here because these tasks are never encoded.
        const auto with = [](TaskSource source, bool fireflies) {
            TaskItem t = TaskItem::created(kNow);
            t.source = std::move(source);
            if (fireflies) {
                FirefliesRef ref;
                ref.transcriptTitle = u"Weekly sync"_s;
                t.fireflies = ref;
            }
            return t;
        };
        LinearRef linear;
        linear.identifier = u"ENG-12"_s;
        SlackRef slack;
        // Its channel name stays empty on purpose, for the row that expects a bare "#".
        SlackRef unnamed;
        slack.channelName = u"design"_s;
        GitHubRef repo;
        repo.repo = u"owner/app"_s;
        repo.number = 42;
        GitHubRef bare;
        bare.repo = u"app"_s;
        bare.number = 7;
        // A null text stands for "none".
        QTest::newRow("linear, also from Fireflies")
            << with(TaskSource::linear(linear), true) << u"linear"_s << u"Linear"_s << u"ENG-12"_s;
        // The channel name is stored without its "#". The sign is added for display.
        QTest::newRow("slack") << with(TaskSource::slack(slack), false) << u"slack"_s << u"Slack"_s << u"#design"_s;
        QTest::newRow("slack without a channel name")
            << with(TaskSource::slack(unnamed), false) << u"slack"_s << u"Slack"_s << u"#"_s;
        QTest::newRow("github") << with(TaskSource::github(repo), false) << u"github"_s << u"GitHub"_s << u"app#42"_s;
        QTest::newRow("github, a name without a slash")
            << with(TaskSource::github(bare), false) << u"github"_s << u"GitHub"_s << u"app#7"_s;
        // Fireflies names the origin only when the source is local. In the first row the same task
        // also has a Linear issue, and Linear wins.
        QTest::newRow("local from Fireflies")
            << with(TaskSource::local(), true) << u"fireflies"_s << u"Fireflies"_s << u"Weekly sync"_s;
        // Null strings, not empty ones: todaySource() uses isNull() to tell that nothing is
        // expected.
        QTest::newRow("local") << with(TaskSource::local(), false) << QString() << QString() << QString();
    }
    void todaySource() {
        QFETCH(TaskItem, task);
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(QString, reference);
        const std::optional<PlenwickTriageSource> from = task.todaySource();
        QCOMPARE(from ? rawValue(*from) : QString(), source);
        // value_or() turns a missing name into a null string. QString treats null and empty as
        // equal, so has_value() is compared separately below for the source and the reference.
        QCOMPARE(task.todaySourceName().value_or(QString()), name);
        QCOMPARE(task.todaySourceRef().value_or(QString()), reference);
        QCOMPARE(task.todaySource().has_value(), !source.isNull());
        QCOMPARE(task.todaySourceRef().has_value(), !reference.isNull());
    }

    // Equality is member-wise, and hashing agrees with it.
    void equalityAndHash() {
        // Starts with both a source reference and a fireflies reference, so equality and hash have
        // to go into the nested values as well.
        TaskItem a = defaults();
        a.source = TaskSource::github(githubRef());
        a.fireflies = firefliesRef();
        TaskItem b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.updatedAt = b.updatedAt.addSecs(1);
        QVERIFY(a != b);
        b = a;
        // Unset and false must compare as different, because false is a choice of its own.
        b.blockOnCalendar = false;
        QVERIFY(a != b);

        TaskItem c = a;
        // Differs from a only in one more reason inside the source, so a comparison of the source
        // kind alone would miss it.
        c.source = TaskSource::github(githubRef({u"assigned"_s, u"mentioned"_s}));
        QVERIFY(a != c);
        const QSet<TaskItem> set{a, b, c, a};
        // Four entries go in, but a is there twice, which leaves three.
        QCOMPARE(set.size(), 3);
        QVERIFY(TaskSource::local() != TaskSource::slack(slackRef()));
    }
};

QTEST_GUILESS_MAIN(TestTaskItem)
}  // namespace tst_TaskItem
#include "tst_TaskItem.moc"
