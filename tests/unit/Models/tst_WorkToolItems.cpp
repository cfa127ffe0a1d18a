// The mirrored work-tool items: Linear issues and GitHub items.
#include "DecodeChecks.h"
#include "Models/GitHubItem.h"
#include "Models/LinearIssue.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_WorkToolItems {
using namespace Qt::StringLiterals;
using decodechecks::decodeFailure;
using Kind = json::DecodeError::Kind;

char* toString(const LinearIssue& x) { return decodechecks::describe(x); }
char* toString(const GitHubItem& x) { return decodechecks::describe(x); }

namespace {

// Stands in for the current time, so a record decoded without a date has an exact value to compare
// against. It falls on a whole second, so writing it out loses nothing.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1772373909, Qt::UTC);  // 2026-03-01T14:05:09Z

QDateTime utc(const char* iso) { return json::parseIsoDate(QString::fromLatin1(iso), true); }

// Each call makes its own decoder with its clock fixed at kNow. Any date filled in during decoding
// therefore equals kNow, not the real time of the run.
template <class T>
T read(const QByteArray& text) {
    json::Decoder d = decodechecks::decoderAt(kNow);
    return json::fromBytes<T>(text, d);
}

// Writes with the default date form and reads back through read(). If updatedAt were not written,
// it would come back as kNow, so callers use a value with some other date to make such a loss
// visible.
template <class T>
T roundTripped(const T& value) {
    return read<T>(json::toBytes(value));
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Most checks decode literal JSON and compare the whole record, so a new
// field that takes part in equality is covered by the existing comparisons.
class TestWorkToolItems : public QObject {
    Q_OBJECT

private slots:
    void linearDefaults() {
        // Only the four required keys and updatedAt are set here. Everything else keeps its member
        // initializer, so the test ties what the decoder fills in to what a default-constructed
        // issue holds.
        LinearIssue expected;
        expected.id = u"i1"_s;
        expected.identifier = u"ENG-9"_s;
        expected.title = u"Fix it"_s;
        expected.url = QUrl(u"https://linear.app/x/issue/ENG-9"_s);
        expected.updatedAt = kNow;
        QCOMPARE(read<LinearIssue>("{\"id\":\"i1\",\"identifier\":\"ENG-9\",\"title\":\"Fix it\","
                                   "\"url\":\"https://linear.app/x/issue/ENG-9\"}"),
                 expected);
        // Null reads as missing.
        QCOMPARE(read<LinearIssue>("{\"id\":\"i1\",\"identifier\":\"ENG-9\",\"title\":\"Fix it\",\"description\":null,"
                                   "\"url\":\"https://linear.app/x/issue/ENG-9\",\"priority\":null,\"dueDate\":null,"
                                   "\"stateName\":null,\"labels\":null,\"updatedAt\":null}"),
                 expected);
    }

    void linearFullRoundTrip() {
        // The unknown key "extra" must be ignored and must not fail the record.
        const LinearIssue issue = read<LinearIssue>(
            "{\"id\":\"i1\",\"identifier\":\"ENG-9\",\"title\":\"Fix it\",\"description\":\"Long\",\"url\":\"https://l.app/i\","
            "\"priority\":2,\"dueDate\":\"2026-03-05\",\"stateName\":\"Todo\",\"stateType\":\"unstarted\",\"teamId\":\"t1\","
            "\"labels\":[{\"name\":\"bug\",\"colorHex\":\"#f00\"}],\"updatedAt\":\"2026-02-01T10:00:00.250Z\",\"extra\":1}");
        QCOMPARE(issue.priority, 2);
        QCOMPARE(issue.labels, (QList<LinearLabel>{{u"bug"_s, u"#f00"_s}}));
        // Reading keeps the 250 milliseconds; they disappear only when the issue is written.
        QCOMPARE(issue.updatedAt, utc("2026-02-01T10:00:00.250Z"));
        // Only the fraction of a second is lost.
        LinearIssue expected = issue;
        expected.updatedAt = utc("2026-02-01T10:00:00Z");
        QCOMPARE(roundTripped(issue), expected);

        LinearIssue bare =
            read<LinearIssue>("{\"id\":\"i\",\"identifier\":\"E-1\",\"title\":\"t\",\"url\":\"https://l.app/i\"}");
        const QByteArray text = json::toBytes(bare);
        // An absent optional has its key left out. Fields with a plain default are written even
        // when empty, as the next check shows.
        QVERIFY(!text.contains("description") && !text.contains("dueDate"));
        QVERIFY(text.contains("\"stateName\":\"\"") && text.contains("\"labels\":[]") &&
                text.contains("\"priority\":0"));
        // The input had no updatedAt, so the decoder's clock supplied this value.
        QVERIFY(text.contains("\"updatedAt\":\"2026-03-01T14:05:09Z\""));
        // Written as text even by a writer whose dates are numbers.
        QVERIFY(
            json::toBytes(bare, json::DateForm::ReferenceSeconds).contains("\"updatedAt\":\"2026-03-01T14:05:09Z\""));
    }

    // A due date names a day, and its moment is midnight in the local zone. Berlin is an hour
    // ahead of UTC in early March, so 5 March starts there at 23:00Z on the 4th; New York is five
    // hours behind, so it starts at 05:00Z on the 5th. An invalid QDateTime marks text that must
    // give no due date.
    void linearDueDateIsALocalDay_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("due");
        QTest::newRow("Berlin") << u"Europe/Berlin"_s << u"2026-03-05"_s << utc("2026-03-04T23:00:00Z");
        QTest::newRow("New York") << u"America/New_York"_s << u"2026-03-05"_s << utc("2026-03-05T05:00:00Z");
        QTest::newRow("one-digit month and day") << u"UTC"_s << u"2026-3-5"_s << utc("2026-03-05T00:00:00Z");
        // A full timestamp is refused outright, not cut down to its day.
        QTest::newRow("with a time") << u"UTC"_s << u"2026-03-05T10:00:00Z"_s << QDateTime();
        QTest::newRow("another form") << u"UTC"_s << u"05/03/2026"_s << QDateTime();
        // The day must exist: 30 February is not carried over into March.
        QTest::newRow("no such day") << u"UTC"_s << u"2026-02-30"_s << QDateTime();
    }

    void linearDueDateIsALocalDay() {
        QFETCH(QString, zone);
        QFETCH(QString, text);
        QFETCH(QDateTime, due);
        // Must come before the decode, which takes midnight from the local zone, and last through
        // the final toBytes, which turns the moment back into a day. Written in UTC, the Berlin
        // row would come out as 2026-03-04.
        TimeZoneScope scope(zone.toLatin1());
        const LinearIssue issue = read<LinearIssue>(
            u"{\"id\":\"i\",\"identifier\":\"E-1\",\"title\":\"t\",\"url\":\"https://l.app/i\",\"dueDate\":\"%1\"}"_s
                .arg(text)
                .toUtf8());
        // Unusable due date text leaves the field empty while the rest of the issue still decodes.
        QCOMPARE(issue.dueDate.has_value(), due.isValid());
        if (!due.isValid()) return;
        // QDateTime compares moments, so a local midnight equals its UTC counterpart.
        QCOMPARE(*issue.dueDate, due);
        // The day is written with two-digit month and day, so "2026-3-5" comes back as
        // "2026-03-05".
        QVERIFY(json::toBytes(issue).contains("\"dueDate\":\"2026-03-05\""));
    }

    // Each row puts the same defect into both record types, which must fail with the same kind. An
    // empty message means that only the kind is checked.
    void badRecordsFail_data() {
        QTest::addColumn<QByteArray>("linear");
        QTest::addColumn<QByteArray>("github");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a URL") << QByteArray(
                                          "{\"id\":\"i\",\"identifier\":\"E\",\"title\":\"t\",\"url\":\"http://[x\"}")
                                   << QByteArray("{\"id\":\"i\",\"title\":\"t\",\"url\":\"http://[x\"}")
                                   << int(Kind::DataCorrupted) << u"Invalid URL string: http://[x"_s;
        QTest::newRow("empty URL") << QByteArray("{\"id\":\"i\",\"identifier\":\"E\",\"title\":\"t\",\"url\":\"\"}")
                                   << QByteArray("{\"id\":\"i\",\"title\":\"t\",\"url\":\"\"}")
                                   << int(Kind::DataCorrupted) << u"Invalid URL string: "_s;
        QTest::newRow("no title") << QByteArray("{\"id\":\"i\",\"identifier\":\"E\",\"url\":\"https://x\"}")
                                  << QByteArray("{\"id\":\"i\",\"url\":\"https://x\"}") << int(Kind::KeyNotFound)
                                  << QString();
        // A number in updatedAt is an error, whereas a string that can't be read as a date falls
        // back to the decoding time.
        QTest::newRow("number updatedAt")
            << QByteArray("{\"id\":\"i\",\"identifier\":\"E\",\"title\":\"t\",\"url\":\"https://x\",\"updatedAt\":5}")
            << QByteArray("{\"id\":\"i\",\"title\":\"t\",\"url\":\"https://x\",\"updatedAt\":5}")
            << int(Kind::TypeMismatch) << QString();
        // One incomplete label fails the whole record; it is not dropped from the list.
        QTest::newRow("label without colour")
            << QByteArray(
                   "{\"id\":\"i\",\"identifier\":\"E\",\"title\":\"t\",\"url\":\"https://x\",\"labels\":[{\"name\":\"a\"}]}")
            << QByteArray("{\"id\":\"i\",\"title\":\"t\",\"url\":\"https://x\",\"labels\":[{\"name\":\"a\"}]}")
            << int(Kind::KeyNotFound) << QString();
    }

    void badRecordsFail() {
        QFETCH(QByteArray, linear);
        QFETCH(QByteArray, github);
        QFETCH(int, kind);
        QFETCH(QString, message);
        for (const auto& error : {decodeFailure<LinearIssue>(linear), decodeFailure<GitHubItem>(github)}) {
            // A failed QVERIFY leaves the slot, so the error is dereferenced only if there is one.
            QVERIFY(error);
            QCOMPARE(int(error->kind()), kind);
            if (!message.isEmpty()) {
                QCOMPARE(error->message(), message);
                QCOMPARE(error->path(), u"url"_s);
            }
        }
    }

    void unreadableDatesAreTheMomentOfDecoding() {
        // A day alone is enough for dueDate but not for updatedAt, which needs a time as well.
        for (const char* text : {"", "2026-03-01", "soon"}) {
            const QByteArray json =
                "{\"id\":\"i\",\"identifier\":\"E\",\"title\":\"t\",\"url\":\"https://x\",\"updatedAt\":\"" +
                QByteArray(text) + "\"}";
            QCOMPARE(read<LinearIssue>(json).updatedAt, kNow);
            QCOMPARE(read<GitHubItem>(json).updatedAt, kNow);
        }
    }

    void githubDefaults() {
        GitHubItem expected;
        expected.id = u"g1"_s;
        expected.title = u"Review"_s;
        expected.url = QUrl(u"https://github.com/o/r/pull/4"_s);
        expected.updatedAt = kNow;
        QCOMPARE(read<GitHubItem>("{\"id\":\"g1\",\"title\":\"Review\",\"url\":\"https://github.com/o/r/pull/4\"}"),
                 expected);
        // These literals pin the defaults themselves. The comparison above would still pass if an
        // initializer changed, because both sides would change together.
        QCOMPARE(expected.kind, u"issue"_s);
        QCOMPARE(expected.state, u"open"_s);
        QCOMPARE(read<GitHubItem>(
                     "{\"id\":\"g1\",\"title\":\"Review\",\"url\":\"https://github.com/o/r/pull/4\",\"body\":null,"
                     "\"reasons\":null,\"number\":null,\"kind\":null}"),
                 expected);
        // Null gives the default, but a wrong type fails: a lone string is not wrapped into a
        // list, and "4" is not converted to a number.
        QVERIFY(
            decodeFailure<GitHubItem>("{\"id\":\"g\",\"title\":\"t\",\"url\":\"https://x\",\"reasons\":\"assigned\"}"));
        QVERIFY(decodeFailure<GitHubItem>("{\"id\":\"g\",\"title\":\"t\",\"url\":\"https://x\",\"number\":\"4\"}"));
    }

    void githubRoundTrip() {
        const GitHubItem item = read<GitHubItem>(
            "{\"id\":\"g1\",\"number\":4,\"title\":\"Review\",\"body\":\"Please\",\"url\":\"https://github.com/o/r/pull/4\","
            "\"repo\":\"o/r\",\"kind\":\"pull\",\"state\":\"closed\",\"isDraft\":true,\"merged\":true,\"authorLogin\":\"ann\","
            "\"reasons\":[\"review_requested\"],\"labels\":[{\"name\":\"ui\",\"colorHex\":\"0f0\"}],"
            "\"updatedAt\":\"2026-02-01T10:00:00.9Z\"}");
        GitHubItem expected = item;
        // The fraction is cut off, not rounded: 10:00:00.9 becomes 10:00:00, where rounding would
        // give 10:00:01.
        expected.updatedAt = utc("2026-02-01T10:00:00Z");
        // Shows that equality notices the fraction, so the next comparison really proves that
        // writing removed it.
        QVERIFY(item != expected);
        QCOMPARE(roundTripped(item), expected);
        // Equal items built separately must hash alike, or lookups in a QSet or QHash would miss
        // them.
        QCOMPARE(qHash(roundTripped(item)), qHash(expected));

        GitHubItem bare = read<GitHubItem>("{\"id\":\"g\",\"title\":\"t\",\"url\":\"https://x\"}");
        const QByteArray text = json::toBytes(bare);
        // As with an issue's description, a missing body leaves no key, while the defaulted fields
        // below are written out.
        QVERIFY(!text.contains("body"));
        QVERIFY(text.contains("\"kind\":\"issue\"") && text.contains("\"state\":\"open\"") &&
                text.contains("\"isDraft\":false") && text.contains("\"reasons\":[]"));
    }
};

QTEST_GUILESS_MAIN(TestWorkToolItems)
}  // namespace tst_WorkToolItems
#include "tst_WorkToolItems.moc"
