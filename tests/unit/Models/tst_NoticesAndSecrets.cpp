/*
 * Checks how notices and secret entries pass between JSON and their C++ types, including which
 * error and path a bad record gives. The decoding tests are table-driven: a row supplies the
 * input, an error kind or the kDecodes marker, and the path, and expectDecode does the comparing.
 * Notice rows change one key of a minimal valid record, so a failure can be put down to that key.
 * The other tests cover round trips, raw values, defaults, equality and hashing, which have to
 * agree for records kept in a QSet.
 */
#include "Models/Notice.h"
#include "Models/SecretEntry.h"

#include <QTest>

namespace tst_NoticesAndSecrets {
using namespace Qt::StringLiterals;
using Kind = json::DecodeError::Kind;

namespace {

// Shares the int column with the error kinds and marks rows that must decode. This works only
// while no Kind converts to -1.
constexpr int kDecodes = -1;

// Holds just the required keys. noticeOptionalsLeftOut compares written output with this object,
// so an optional key added here would break it, and the id has to stay upper case and without
// braces, as the writer produces it.
QJsonObject minimalNoticeJson() {
    return QJsonObject{{"id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
                       {"kind", "newTask"},
                       {"title", "New task from Linear"},
                       {"body", "ENG-12 Fix the sync"},
                       {"date", "2026-03-01T14:05:09Z"},
                       {"isRead", false}};
}

// The QtTest macros return from this helper, not from the slot that called it, so a caller should
// have nothing left to do afterwards. Exceptions other than DecodeError pass through.
template <class T>
void expectDecode(const QJsonValue& json, int kind, const QString& path) {
    try {
        json::fromJson<T>(json);
        if (kind != kDecodes) QFAIL("decoded a record that should fail");
    } catch (const json::DecodeError& e) {
        // Tested before the kinds are compared, so a row that should decode reports the decoder's
        // own description instead of a mismatch with -1.
        if (kind == kDecodes) QFAIL(qPrintable(u"unexpected failure: "_s + e.description()));
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(e.path(), path);
    }
}

}  // namespace

class TestNoticesAndSecrets : public QObject {
    Q_OBJECT

private slots:
    void noticeRoundTrip() {
        QJsonObject o = minimalNoticeJson();
        o.insert("eventID", "ana@example.com|primary|ev1");
        o.insert("taskID", "0F8A6C1E-2B3D-4E5F-8A9B-0C1D2E3F4A5B");
        o.insert("reauthID", "slack:T123");
        o.insert("source", "linear");
        // False rather than true, to show that a set but false optional is written out and not
        // dropped as if it were absent.
        o.insert("isMention", false);
        const Notice n = json::fromJson<Notice>(o);
        QCOMPARE(n.id, QUuid(u"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"_s));
        QCOMPARE(n.kind, Notice::Kind::newTask);
        QCOMPARE(n.isMention, std::optional<bool>(false));
        // Compares whole objects, so a key that is lost, added or spelled differently fails as
        // well as a changed value.
        QCOMPARE(json::toJson(n).toObject(), o);
    }

    void noticeOptionalsLeftOut() {
        const Notice n = json::fromJson<Notice>(minimalNoticeJson());
        QVERIFY(!n.eventID && !n.taskID && !n.reauthID && !n.source && !n.isMention);
        QCOMPARE(json::toJson(n).toObject(), minimalNoticeJson());
    }

    void noticeDecoding_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");  // undefined: the key is removed
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        // Removal needs a marker other than null, because null is itself an input under test in
        // the "null task id" row.
        const QJsonValue missing(QJsonValue::Undefined);
        for (const char* key : {"id", "kind", "title", "body", "date", "isRead"})
            QTest::addRow("missing %s", key)
                << QString::fromLatin1(key) << missing << int(Kind::KeyNotFound) << QString::fromLatin1(key);
        for (const char* kind : {"morning", "eod", "invite", "newTask", "reauth"})
            QTest::addRow("kind %s", kind) << "kind" << QJsonValue(QLatin1StringView(kind)) << kDecodes << "";
        QTest::newRow("unknown kind") << "kind" << QJsonValue("digest") << int(Kind::DataCorrupted) << "kind";
        // Raw values are matched exactly: "morning" decodes, "Morning" does not.
        QTest::newRow("kind in other case") << "kind" << QJsonValue("Morning") << int(Kind::DataCorrupted) << "kind";
        QTest::newRow("malformed id") << "id" << QJsonValue("not-a-uuid") << int(Kind::DataCorrupted) << "id";
        // QUuid's own parser takes braces, so this row pins the JSON form as stricter than Qt's.
        // Letter case, by contrast, is free, as the next row shows.
        QTest::newRow("braced id") << "id" << QJsonValue("{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}")
                                   << int(Kind::DataCorrupted) << "id";
        QTest::newRow("lower-case id") << "id" << QJsonValue("e621e1f8-c36c-495a-93fc-0c247a3e6e5f") << kDecodes << "";
        QTest::newRow("malformed task id") << "taskID" << QJsonValue("42") << int(Kind::DataCorrupted) << "taskID";
        // For an optional key null counts as absent and is no error.
        QTest::newRow("null task id") << "taskID" << QJsonValue(QJsonValue::Null) << kDecodes << "";
        // Numbers are not coerced: 0 is a type mismatch here, not false.
        QTest::newRow("read as number") << "isRead" << QJsonValue(0) << int(Kind::TypeMismatch) << "isRead";
        QTest::newRow("mention as text") << "isMention" << QJsonValue("true") << int(Kind::TypeMismatch) << "isMention";
        QTest::newRow("date as number") << "date" << QJsonValue(100) << int(Kind::TypeMismatch) << "date";
        QTest::newRow("unknown key ignored") << "priority" << QJsonValue(3) << kDecodes << "";
    }
    void noticeDecoding() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(int, kind);
        QFETCH(QString, path);
        QJsonObject o = minimalNoticeJson();
        if (value.isUndefined()) o.remove(key);
        else o.insert(key, value);
        expectDecode<Notice>(o, kind, path);
    }

    void noticeKindRawValues() {
        QCOMPARE(json::rawValue(Notice::Kind::eod), u"eod"_s);
        QCOMPARE(json::fromRawValue<Notice::Kind>(u"reauth"), std::optional(Notice::Kind::reauth));
        QCOMPARE(json::fromRawValue<Notice::Kind>(u"other"), std::nullopt);
    }

    void newNoticeGetsAnIdButNoDate() {
        const Notice a;
        const Notice b;
        QVERIFY(!a.id.isNull());
        QVERIFY(a.id != b.id);
        // Whoever posts it dates it from the store's clock; undated, it cannot be saved.
        QVERIFY(!a.date.isValid());
        QVERIFY_THROWS_EXCEPTION(json::EncodeError, json::toBytes(a, json::DateForm::Iso8601));
    }

    void noticeEquality() {
        const Notice n = json::fromJson<Notice>(minimalNoticeJson());
        Notice mentionFalse = n;
        mentionFalse.isMention = false;
        QVERIFY(n != mentionFalse);  // false and absent differ
        Notice copy = n;
        QCOMPARE(copy, n);
        QCOMPARE(qHash(copy), qHash(n));
        // Three go in and two remain: n and copy collapse into one, which needs both equal hashes
        // and equality, while the notice with isMention set to false stays apart.
        QCOMPARE(QSet<Notice>({n, copy, mentionFalse}).size(), 2);
    }

    void secretEntryDecoding_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        // Null is a legitimate secret value as long as the key is there; a row below leaves the
        // key out and gets KeyNotFound.
        QTest::newRow("null value") << QByteArray(R"({"value":null,"updatedAt":"2026-03-01T14:05:09Z"})") << kDecodes
                                    << "";
        QTest::newRow("object value") << QByteArray(
                                             R"({"value":{"access":"x","n":[1]},"updatedAt":"2026-03-01T14:05:09Z"})")
                                      << kDecodes << "";
        QTest::newRow("no value") << QByteArray(R"({"updatedAt":"2026-03-01T14:05:09Z"})") << int(Kind::KeyNotFound)
                                  << "value";
        QTest::newRow("no time") << QByteArray(R"({"value":"k"})") << int(Kind::KeyNotFound) << "updatedAt";
        // The time is required, so an explicit null gives ValueNotFound, which is kept distinct
        // from the KeyNotFound of a missing key.
        QTest::newRow("null time") << QByteArray(R"({"value":"k","updatedAt":null})") << int(Kind::ValueNotFound)
                                   << "updatedAt";
        // The text form of a time has whole seconds only; a fraction is refused, not rounded.
        QTest::newRow("fractional time") << QByteArray(R"({"value":"k","updatedAt":"2026-03-01T14:05:09.5Z"})")
                                         << int(Kind::DataCorrupted) << "updatedAt";
    }
    void secretEntryDecoding() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, path);
        // The text is parsed before expectDecode is entered, so an exception from the parser would
        // escape its handler and could not pass for an expected decode failure.
        expectDecode<SecretEntry>(json::parse(text), kind, path);
    }

    void secretsDocumentRoundTrip() {
        // The "secrets" document: account name to entry, written canonically.
        QMap<QString, SecretEntry> doc;
        doc.insert(u"slack.tokens.T1"_s, SecretEntry{JSONValue(JSONValue::Object{{u"bot"_s, u"xoxb"_s}, {u"n"_s, 2}}),
                                                     QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)});
        doc.insert(u"linear.apiKey"_s,
                   SecretEntry{JSONValue(u"lin_api_1"_s), QDateTime(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC)});
        // Comparing bytes needs a fixed key order. Sorting applies at each level: "linear" before
        // "slack", "updatedAt" before "value", and "bot" before "n" inside the stored object.
        const QByteArray bytes = json::toBytes(doc, json::DateForm::Iso8601, /*sortKeys=*/true);
        QCOMPARE(bytes,
                 QByteArray(R"({"linear.apiKey":{"updatedAt":"2026-02-01T08:00:00Z","value":"lin_api_1"},)"
                            R"("slack.tokens.T1":{"updatedAt":"2026-03-01T09:00:00Z","value":{"bot":"xoxb","n":2}}})"));
        const auto back = json::fromBytes<QMap<QString, SecretEntry>>(bytes);
        QCOMPARE(back, doc);
        SecretEntry changed = doc.value(u"linear.apiKey"_s);
        changed.value = JSONValue(u"lin_api_2"_s);
        QVERIFY(changed != doc.value(u"linear.apiKey"_s));
        // Only the value differs between the two entries, so unequal hashes show that it takes
        // part in the hash.
        QVERIFY(qHash(changed) != qHash(doc.value(u"linear.apiKey"_s)));
    }
};

QTEST_GUILESS_MAIN(TestNoticesAndSecrets)
}  // namespace tst_NoticesAndSecrets
#include "tst_NoticesAndSecrets.moc"
