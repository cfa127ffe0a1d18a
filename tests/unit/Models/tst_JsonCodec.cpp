/*
 * Tests the JSON layer from two sides: the codecs that turn records, enums, dates, URLs and UUIDs
 * into JSON and back, and the parser and writer beneath them. Small record types declared at the
 * top show the ways a type can take part, with an ObjectReader for decoding and an ObjectWriter
 * for encoding. Failure tests catch a DecodeError and compare its kind and its path, such as
 * items[1].name, because callers can see both. Further tests cover the text sharing within one
 * decoder, the splitting of an array member into raw elements, and the sorted canonical output.
 */
#include "Models/JsonCodec.h"
#include "Models/JsonDocument.h"

#include <QTest>

namespace tst_JsonCodec {
using namespace Qt::StringLiterals;

namespace {

// An enum that is stored by name; the names come from the table returned by jsonRawValues.
enum class Shade { light, dark };
// The parameter has no name because only its type matters: it selects the table that belongs to
// Shade. The names are matched exactly, so Light with a capital is not accepted.
constexpr auto jsonRawValues(Shade) {
    return std::array{json::Raw{Shade::light, "light"}, json::Raw{Shade::dark, "dark"}};
}

// The smallest full record: decode and encode name the same keys, and these must stay in step for
// a round trip to work. The link may be missing.
struct Inner {
    QString name;
    std::optional<QUrl> link;
    bool operator==(const Inner&) const = default;
    static Inner decode(json::ObjectReader& r) {
        // The values fill the fields in declaration order, and a braced list is evaluated from
        // left to right, so name is read, and reported if wrong, before link.
        return {r.required<QString>(QLatin1StringView("name")), r.optional<QUrl>(QLatin1StringView("link"))};
    }
    void encode(json::ObjectWriter& w) const {
        w.put(QLatin1StringView("name"), name);
        // An empty optional leaves the key out altogether instead of writing null;
        // roundTripAndOmitAbsent checks this.
        w.put(QLatin1StringView("link"), link);
    }
};

// Combines the parts that can fail in different ways: a number and an enum with defaults, a
// required date, and a list of nested records.
struct Outer {
    qint64 count = 0;
    Shade shade = Shade::light;
    QDateTime at;
    QList<Inner> items;
    bool operator==(const Outer&) const = default;
    static Outer decode(json::ObjectReader& r) {
        Outer o;
        // The fallback 7 differs from the field's own initial 0, so a test can tell that the
        // reader supplied it.
        o.count = r.value<qint64>(QLatin1StringView("count"), 7);
        o.shade = r.value<Shade>(QLatin1StringView("shade"), Shade::light);
        // Fields are read in this order, and the first failure ends the decoding. A text that
        // lacks both at and items would be reported for at.
        o.at = r.required<QDateTime>(QLatin1StringView("at"));
        o.items = r.required<QList<Inner>>(QLatin1StringView("items"));
        return o;
    }
    void encode(json::ObjectWriter& w) const {
        w.put(QLatin1StringView("count"), count);
        w.put(QLatin1StringView("shade"), shade);
        w.put(QLatin1StringView("at"), at);
        w.put(QLatin1StringView("items"), items);
    }
};

// Read only: no encode member.
struct Answer {
    QString word;
    QList<Inner> items;
    // Needed by decodeOnlyRecord, which compares whole lists of answers.
    bool operator==(const Answer&) const = default;
    static Answer decode(json::ObjectReader& r) {
        return {r.required<QString>(QLatin1StringView("word")), r.required<QList<Inner>>(QLatin1StringView("items"))};
    }
};
// Checked while compiling: a type with decode alone can be read, but does not count as a full
// record that can also be written.
static_assert(json::DecodableRecord<Answer> && !json::Record<Answer>);

// Reads its texts through the decoder's shared table.
struct Guest {
    // There is no comparison operator here, so the tests look at the fields one by one, which they
    // must do anyway to ask about sharing.
    QString email;
    std::optional<QString> name;
    std::optional<QUrl> link;
    static Guest decode(json::ObjectReader& r) {
        // Only the two texts ask for sharing by name. The link uses the ordinary optional read,
        // with the same rules for missing and invalid values as in Inner.
        return {r.requiredShared(QLatin1StringView("email")), r.optionalShared(QLatin1StringView("name")),
                r.optional<QUrl>(QLatin1StringView("link"))};
    }
};

// Holds JSON null as a value of its own.
struct Nullable {
    bool wasNull = false;
    bool operator==(const Nullable&) const = default;
};

}  // namespace
}  // namespace tst_JsonCodec

// A codec is specialised in its own namespace's scope.
template <>
struct json::Codec<tst_JsonCodec::Nullable> {
    using Nullable = tst_JsonCodec::Nullable;
    // Lets a required read hand null to decode. Without it, null counts as a missing value and
    // raises an error, as it does for QString.
    static constexpr bool acceptsNull = true;
    // Anything other than null gives wasNull as false; the content is not looked at.
    static Nullable decode(const Value& v, Decoder&) { return {v.isNull()}; }
    // The 1 stands for any value that is not null, enough for decode to read wasNull back as
    // false.
    static void encode(const Nullable& n, Writer& w) {
        if (n.wasNull) w.null();
        else w.integer(1);
    }
};

namespace tst_JsonCodec {

// As the slots run independently, each one builds its own decoder, reader or writer, and nothing
// carries over from one to the next.
class TestJsonCodec : public QObject {
    Q_OBJECT

private slots:
    void isoDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lenient");
        QTest::addColumn<qint64>("msecs");  // -1: rejected
        QTest::newRow("utc") << "2026-03-01T14:05:09Z" << false << qint64(1772373909000);
        // 15:05:09 at one hour ahead of UTC is 14:05:09Z, so the expected moment is the same as in
        // the row above.
        QTest::newRow("offset") << "2026-03-01T15:05:09+01:00" << false << qint64(1772373909000);
        // A fraction of a second is refused in strict reading and accepted in lenient reading, as
        // the next row shows with the same text.
        QTest::newRow("fraction strict") << "2026-03-01T14:05:09.5Z" << false << qint64(-1);
        QTest::newRow("fraction lenient") << "2026-03-01T14:05:09.5Z" << true << qint64(1772373909500);
        // Digits past the milliseconds are cut off: .1234567 gives 123 ms.
        QTest::newRow("seven digits") << "2026-03-01T14:05:09.1234567Z" << true << qint64(1772373909123);
        // Even lenient reading wants a zone, because without one the text does not name a single
        // moment.
        QTest::newRow("no zone") << "2026-03-01T14:05:09" << true << qint64(-1);
        // The date must exist in the calendar and is not rolled over into March. The next row has
        // a real 29 February, as 2024 is a leap year.
        QTest::newRow("feb 30") << "2026-02-30T00:00:00Z" << false << qint64(-1);
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << false << qint64(1709164800000);
        QTest::newRow("trailing") << "2026-03-01T14:05:09Zx" << false << qint64(-1);
        // One second before 1970 is -1000 ms, which does not clash with the -1 that marks a
        // rejected text.
        QTest::newRow("before 1970") << "1969-12-31T23:59:59Z" << false << qint64(-1000);
    }
    void isoDates() {
        QFETCH(QString, text);
        QFETCH(bool, lenient);
        QFETCH(qint64, msecs);
        const QDateTime t = json::parseIsoDate(text, lenient);
        if (msecs == -1) {
            QVERIFY(!t.isValid());
        } else {
            QVERIFY(t.isValid());
            QCOMPARE(t.toMSecsSinceEpoch(), msecs);
        }
    }

    void formatCutsFraction() {
        // 999 ms are cut and not rounded, so the second stays 09 and does not become 10.
        QCOMPARE(json::formatIsoDate(QDateTime::fromMSecsSinceEpoch(1772373909999, Qt::UTC)),
                 QStringLiteral("2026-03-01T14:05:09Z"));
        // Cutting goes towards the earlier second, also before 1970: -500 ms lies in the second
        // that begins at 23:59:59. Cutting towards zero would give midnight of 1970 instead.
        QCOMPARE(json::formatIsoDate(QDateTime::fromMSecsSinceEpoch(-500, Qt::UTC)),
                 QStringLiteral("1969-12-31T23:59:59Z"));
    }

    void referenceSeconds() {
        // In this form a date is a number of seconds from a fixed moment, 978307200000 ms in Qt's
        // count. The test date is 1500 ms later, so it is written as 1.5.
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(978307200000 + 1500, Qt::UTC);
        const QJsonValue v = json::toJson(t, json::DateForm::ReferenceSeconds);
        QCOMPARE(v.toDouble(), 1.5);
        // The reader must be told the same date form, since the bare number does not say what it
        // counts from. The half second survives, unlike in the text form.
        QCOMPARE(json::fromJson<QDateTime>(v, json::DateForm::ReferenceSeconds), t);
    }

    void roundTripAndOmitAbsent() {
        Outer o;
        o.count = 3;
        o.shade = Shade::dark;
        o.at = QDateTime::fromSecsSinceEpoch(1772373909, Qt::UTC);
        // One item has a link and the other has none, so both branches of the optional are written
        // and read.
        o.items = {Inner{QStringLiteral("a"), QUrl(QStringLiteral("https://example.com/x?y=1"))},
                   Inner{QStringLiteral("b"), std::nullopt}};
        const QByteArray bytes = json::toBytes(o);
        // No text in the record contains this word, so finding it could only mean that the missing
        // link was written as null.
        QVERIFY(!bytes.contains("null"));
        QVERIFY(bytes.contains("\"shade\":\"dark\""));
        QCOMPARE(json::fromBytes<Outer>(bytes), o);
    }

    void errors_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        using K = json::DecodeError::Kind;
        // The path is empty when the failure concerns the outermost value.
        QTest::newRow("not an object") << QByteArray("[]") << int(K::TypeMismatch) << "";
        // count and shade are missing as well, but they have defaults, so at is the first key to
        // fail.
        QTest::newRow("missing key") << QByteArray(R"({"items":[]})") << int(K::KeyNotFound) << "at";
        // A required key that is present but null has its own kind, different from a key that is
        // absent.
        QTest::newRow("null required") << QByteArray(R"({"at":null,"items":[]})") << int(K::ValueNotFound) << "at";
        // The first item is good and the second has a number for its name, so the path must carry
        // the index 1 and not only the key.
        QTest::newRow("bad nested") << QByteArray(R"({"at":"2026-03-01T14:05:09Z","items":[{"name":"a"},{"name":1}]})")
                                    << int(K::TypeMismatch) << "items[1].name";
        // An empty text is not taken as an absent link: the type is right but the content is not a
        // URL, so it is corrupted data.
        QTest::newRow("bad url") << QByteArray(R"({"at":"2026-03-01T14:05:09Z","items":[{"name":"a","link":""}]})")
                                 << int(K::DataCorrupted) << "items[0].link";
        QTest::newRow("bad enum") << QByteArray(R"({"shade":"Dark","at":"2026-03-01T14:05:09Z","items":[]})")
                                  << int(K::DataCorrupted) << "shade";
        // 1.5 is a number, so this is not a type mismatch; it only cannot become a whole number
        // without loss.
        QTest::newRow("fraction int") << QByteArray(R"({"count":1.5,"at":"2026-03-01T14:05:09Z","items":[]})")
                                      << int(K::DataCorrupted) << "count";
        // The text breaks off and parsing fails before a member is read, so there is no path to
        // give.
        QTest::newRow("not json") << QByteArray("{\"at\":") << int(K::DataCorrupted) << "";
    }
    void errors() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, path);
        try {
            json::fromBytes<Outer>(text);
            // Reached only if decoding succeeded, which would be the wrong result for these rows.
            QFAIL("decoded");
        } catch (const json::DecodeError& e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.path(), path);
        }
    }

    void defaultsForMissingAndNull() {
        const Outer o = json::fromBytes<Outer>(R"({"count":null,"at":"2026-03-01T14:05:09Z","items":[],"extra":1})");
        // Null and absence both lead to the fallback for a key read with value: count is null and
        // gives 7, shade is absent and gives light. The unknown key extra is ignored.
        QCOMPARE(o.count, 7);
        QCOMPARE(o.shade, Shade::light);
    }

    // Equal texts and links read by one decoder are one allocation; different
    // ones, escapes and absent values stay what they were.
    void sharedTextsWithinOneRead() {
        const auto guests = json::fromBytes<QList<Guest>>(
            "[{\"email\":\"ana@example.com\",\"name\":\"Ana\",\"link\":\"https://meet.example.com/a\"},"
            "{\"email\":\"ana@example.com\",\"name\":\"Ana\",\"link\":\"https://meet.example.com/a\"},"
            "{\"email\":\"bo\\u00e9@example.com\",\"link\":\"https://meet.example.com/b\"},"
            "{\"email\":\"bo\\u00e9@example.com\",\"name\":null}]");
        QCOMPARE(guests.size(), 4);
        QCOMPARE(guests[0].email, u"ana@example.com"_s);
        // isSharedWith asks whether two strings use the same buffer; comparing with == would pass
        // for two separate copies as well.
        QVERIFY(guests[0].email.isSharedWith(guests[1].email));
        QVERIFY(guests[0].name->isSharedWith(*guests[1].name));
        QCOMPARE(guests[2].email, u"bo\u00e9@example.com"_s);
        QVERIFY(guests[2].email.isSharedWith(guests[3].email));
        QVERIFY(!guests[0].email.isSharedWith(guests[2].email));
        QCOMPARE(guests[2].name, std::nullopt);
        // An explicit null gives the same empty optional as the missing key in the guest before.
        QCOMPARE(guests[3].name, std::nullopt);
        QCOMPARE(guests[1].link, QUrl(u"https://meet.example.com/a"_s));
        QCOMPARE(guests[2].link, QUrl(u"https://meet.example.com/b"_s));
        QCOMPARE(guests[3].link, std::nullopt);

        // A second read starts its own table.
        const auto again = json::fromBytes<QList<Guest>>("[{\"email\":\"ana@example.com\"}]");
        QCOMPARE(again[0].email, guests[0].email);
        // The texts are equal but live in separate buffers, since sharing ends with the read that
        // created it.
        QVERIFY(!again[0].email.isSharedWith(guests[0].email));
    }

    // A bad value fails the same way whether or not an equal good one came first.
    void sharedReadsStillCheck_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        using K = json::DecodeError::Kind;
        // The root is a list, so the path begins with the index and has no dot before it.
        QTest::newRow("number as text") << QByteArray("[{\"email\":\"a\"},{\"email\":5}]") << int(K::TypeMismatch)
                                        << "[1].email";
        QTest::newRow("missing") << QByteArray("[{\"email\":\"a\"},{\"name\":\"a\"}]") << int(K::KeyNotFound)
                                 << "[1].email";
        // A valid link for the first guest must not stop the second guest's empty one from being
        // checked.
        QTest::newRow("bad link after good")
            << QByteArray("[{\"email\":\"a\",\"link\":\"https://x.example\"},{\"email\":\"a\",\"link\":\"\"}]")
            << int(K::DataCorrupted) << "[1].link";
        // The bracket in the host is never closed, so the URL is invalid. The failure has to come
        // at the first guest and must not wait for the repeat.
        QTest::newRow("bad link twice")
            << QByteArray("[{\"email\":\"a\",\"link\":\"http://[x\"},{\"email\":\"a\",\"link\":\"http://[x\"}]")
            << int(K::DataCorrupted) << "[0].link";
    }
    void sharedReadsStillCheck() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, path);
        try {
            json::fromBytes<QList<Guest>>(text);
            QFAIL("decoded");
        } catch (const json::DecodeError& e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.path(), path);
        }
    }

    void decodeOnlyRecord() {
        const auto list = json::fromBytes<QList<Answer>>(R"([{"word":"a","items":[{"name":"n"}]}])");
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(list, (QList<Answer>{Answer{QStringLiteral("a"), {Inner{QStringLiteral("n"), std::nullopt}}}}));
        try {
            json::fromBytes<QList<Answer>>(R"([{"word":"a","items":[{}]}])");
            QFAIL("decoded");
        } catch (const json::DecodeError& e) {
            // The path grows through two lists and two records: the first answer, its first item,
            // and the name missing there.
            QCOMPARE(e.path(), QStringLiteral("[0].items[0].name"));
        }
    }

    void fragments() {
        // A document may be a single value such as a string or null, not only an object or an
        // array.
        QCOMPARE(json::serialize(QJsonValue(QStringLiteral("owner"))), QByteArray("\"owner\""));
        QCOMPARE(json::serialize(QJsonValue(QJsonValue::Null)), QByteArray("null"));
        QCOMPARE(json::parse(" \"owner\" ").toString(), QStringLiteral("owner"));
        QVERIFY(json::parse("null").isNull());
        QCOMPARE(json::fromBytes<std::optional<QString>>("null"), std::nullopt);
        // White space around a value is fine, as in the parse above, but a second value after the
        // first is an error.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::parse("\"a\" \"b\""));
    }

    void uuids_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("upper") << "E621E1F8-C36C-495A-93FC-0C247A3E6E5F" << true;
        QTest::newRow("lower") << "e621e1f8-c36c-495a-93fc-0c247a3e6e5f" << true;
        // QUuid returns this same null value when it fails to read a text, so the decoder cannot
        // use a null result as its sign of failure.
        QTest::newRow("zero") << "00000000-0000-0000-0000-000000000000" << true;
        // Braces belong to QUuid's own default text form, yet the JSON form does not accept them.
        QTest::newRow("braces") << "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}" << false;
        QTest::newRow("no hyphens") << "E621E1F8C36C495A93FC0C247A3E6E5F" << false;
        QTest::newRow("bad digit") << "E621E1F8-C36C-495A-93FC-0C247A3E6E5G" << false;
        QTest::newRow("empty") << "" << false;
    }
    void uuids() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        try {
            const QUuid u = json::fromJson<QUuid>(QJsonValue(text));
            QVERIFY(valid);
            // Either case can be read, but writing always gives upper case, so the lower row does
            // not come back as it was.
            QCOMPARE(json::toJson(u).toString(), text.toUpper());
        } catch (const json::DecodeError& e) {
            QVERIFY(!valid);
            // The value is a string as it should be, so bad digits count as corrupted data and not
            // as a wrong type.
            QCOMPARE(e.kind(), json::DecodeError::Kind::DataCorrupted);
        }
    }

    void rawValues() {
        QCOMPARE(json::rawValue(Shade::dark), QStringLiteral("dark"));
        // Reading a name gives an optional, so an unknown name is an ordinary empty result here.
        // The record decoder turns the same situation into an error.
        QCOMPARE(json::fromRawValue<Shade>(u"light"), std::optional(Shade::light));
        QCOMPARE(json::fromRawValue<Shade>(u"Light"), std::nullopt);
    }

    void requiredNullForNullHoldingTypes() {
        json::Decoder d;
        const auto doc = json::Document::parse(R"({"a":null})");
        json::ObjectReader r(doc->root(), d);
        // The null reaches Nullable's codec because of acceptsNull and is recorded there as a
        // value.
        QCOMPARE(r.required<Nullable>(QLatin1StringView("a")), Nullable{true});
        try {
            // Accepting null does not make the key optional: an absent b still fails, with its own
            // kind and path.
            r.required<Nullable>(QLatin1StringView("b"));
            QFAIL("missing key read");
        } catch (const json::DecodeError& e) {
            QCOMPARE(e.kind(), json::DecodeError::Kind::KeyNotFound);
            QCOMPARE(e.path(), QStringLiteral("b"));
        }
        // The same null under the same key fails for QString, whose codec does not accept null.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, r.required<QString>(QLatin1StringView("a")));
    }

    void momentOfDecoding() {
        json::Decoder d;
        // Taken after the decoder was made, so a time fixed at construction could be too early and
        // fail the check below.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QDateTime now = d.now();
        QVERIFY(now >= before && now <= QDateTime::currentDateTimeUtc());
        const QDateTime fixed = QDateTime::fromSecsSinceEpoch(1772373909, Qt::UTC);
        // A set time replaces the clock, which lets decoding that depends on the current moment be
        // repeated with the same result.
        d.setNow(fixed);
        QCOMPARE(d.now(), fixed);
    }

    // ---- the parser and writer underneath -------------------------------------

    void strings_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray(R"("abc")") << u"abc"_s;
        // Covers the short escapes JSON defines. The escaped slash is read as a plain slash, which
        // the writer does not escape again.
        QTest::newRow("escapes") << QByteArray(R"("a\"b\\c\/d\n\t\r\b\f")") << u"a\"b\\c/d\n\t\r\b\f"_s;
        QTest::newRow("bmp escape") << QByteArray(R"("caf\u00e9")") << u"café"_s;
        // Two escapes form one character, stored as two UTF-16 units. They have to be joined, not
        // replaced one by one as in the lone cases below.
        QTest::newRow("surrogate pair") << QByteArray(R"("\ud83d\ude00")") << u"😀"_s;
        // Half a pair cannot stand alone, so it becomes U+FFFD. The z after it must be kept and
        // not swallowed as the missing half.
        QTest::newRow("lone high surrogate") << QByteArray(R"("a\ud83dz")") << u"a\ufffdz"_s;
        QTest::newRow("lone low surrogate") << QByteArray(R"("\ude00")") << u"\ufffd"_s;
        QTest::newRow("raw utf-8") << QByteArray("\"Zoë – 日本\"") << u"Zoë – 日本"_s;
    }
    void strings() {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        const QString s = json::fromBytes<QString>(text);
        QCOMPARE(s, expected);
        // What the writer makes reads back the same.
        QCOMPARE(json::fromBytes<QString>(json::toBytes(s)), s);
    }

    // Whatever a string holds is found wherever it falls within the string.
    void stringCharactersAtEveryPlace_data() {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("read");  // null: the text is not JSON
        QTest::newRow("escaped quote") << QByteArray(R"(\")") << u"\""_s;
        QTest::newRow("escaped backslash") << QByteArray(R"(\\)") << u"\\"_s;
        QTest::newRow("escaped line break") << QByteArray(R"(\n)") << u"\n"_s;
        // JSON forbids unescaped characters below U+0020 inside strings. The null QString marks
        // such a row as one that must fail.
        QTest::newRow("raw control character") << QByteArray("\x01") << QString();
        QTest::newRow("raw line break") << QByteArray("\n") << QString();
        // The extra quote ends the string early, and whatever follows it is left over. At the last
        // place that is just the closing quote, which is still an error.
        QTest::newRow("raw quote") << QByteArray("\"") << QString();
        QTest::newRow("space") << QByteArray(" ") << u" "_s;
        // U+007F is a control character too, but JSON forbids only those below U+0020, so it may
        // appear unescaped.
        QTest::newRow("delete") << QByteArray("\x7f") << u"\x7f"_s;
        QTest::newRow("raw utf-8") << QByteArray("\xc3\xa9") << u"é"_s;
    }
    void stringCharactersAtEveryPlace() {
        QFETCH(QByteArray, written);
        QFETCH(QString, read);
        constexpr int kLength = 19;
        // Both ends are included, giving 20 positions: at 0 the tested characters come first in
        // the string, at 19 they come last.
        for (int at = 0; at <= kLength; ++at) {
            // The a and b fillers always add up to 19, so the length stays constant and only the
            // position moves. Different letters would reveal a tail that was lost or shifted.
            const QByteArray text = '"' + QByteArray(at, 'a') + written + QByteArray(kLength - at, 'b') + '"';
            try {
                const QString s = json::fromBytes<QString>(text);
                // Decoding succeeded, so the row must be one that expects a text. The message
                // shows the JSON that failed.
                QVERIFY2(!read.isNull(), text.constData());
                QCOMPARE(s, QString(at, u'a') + read + QString(kLength - at, u'b'));
            } catch (const json::DecodeError&) {
                QVERIFY2(read.isNull(), text.constData());
            }
        }
    }

    void writerEscapes() {
        // The line break gets its short escape and U+0001 the long one, because it has no short
        // form. The slash and é are written as they are, é as two UTF-8 bytes.
        QCOMPARE(json::toBytes(u"q\"\\\n\u0001/é"_s), QByteArray("\"q\\\"\\\\\\n\\u0001/\xc3\xa9\""));
    }

    void malformed_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("missing colon") << QByteArray(R"({"a" 1})");
        QTest::newRow("single quotes") << QByteArray("{'a':1}");
        QTest::newRow("leading zero") << QByteArray("01");
        QTest::newRow("bare minus") << QByteArray("-");
        QTest::newRow("dot without digits") << QByteArray("1.");
        // Not a raw string: the \n here is a real line break inside the quotes, which JSON does
        // not allow.
        QTest::newRow("control char") << QByteArray("\"a\nb\"");
        QTest::newRow("bad escape") << QByteArray(R"("\x")");
        QTest::newRow("short unicode") << QByteArray(R"("\u12")");
        QTest::newRow("unterminated") << QByteArray("{\"a\":\"b");
        QTest::newRow("two values") << QByteArray("1 2");
        // The spelling is correct JSON, but the number does not fit in a double. It is refused and
        // does not turn into infinity.
        QTest::newRow("huge exponent") << QByteArray("1e999");
        // The 600 nested arrays are correctly paired, so only their depth can be the reason to
        // refuse them.
        QTest::newRow("too deep") << QByteArray(600, char(0x5b)) + QByteArray(600, char(0x5d));
    }
    void malformed() {
        QFETCH(QByteArray, text);
        try {
            json::parse(text);
            QFAIL("parsed");
        } catch (const json::DecodeError& e) {
            QCOMPARE(e.kind(), json::DecodeError::Kind::DataCorrupted);
            // The message gives a position in the input, so a broken text can be located.
            QVERIFY(e.message().contains(u"offset"_s));
        }
    }

    // An array member taken apart: its elements' texts as written, at any depth,
    // and the rest of the object read in full.
    void splitsAnArrayMember_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("elements");
        QTest::addColumn<QByteArray>("rest");
        // 2000 levels, far more than the 600 that the parser already refuses in malformed.
        const QByteArray deep = QByteArray(2000, '[') + QByteArray(2000, ']');
        // Brackets and quotes inside strings must not end an element, and the spaces around the
        // elements are not part of them. In the rest, items stays as an empty array.
        QTest::newRow("elements as written")
            << QByteArray(
                   "{\"a\":1, \"items\" : [ {\"x\":\"]}\"} , \"\\\"]\" ,-3.5e2,[[]],null ],\"b\":{\"c\":[true]}}")
            << QList<QByteArray>{"{\"x\":\"]}\"}", "\"\\\"]\"", "-3.5e2", "[[]]", "null"}
            << QByteArray("{\"a\":1,\"b\":{\"c\":[true]},\"items\":[]}");
        QTest::newRow("none") << QByteArray("{\"items\":[ ]}") << QList<QByteArray>{} << QByteArray("{\"items\":[]}");
        QTest::newRow("a key written with an escape")
            << QByteArray("{\"it\\u0065ms\":[1]}") << QList<QByteArray>{"1"} << QByteArray("{\"items\":[]}");
        // The depth limit does not apply to the elements, because they are only cut out and not
        // parsed.
        QTest::newRow("deeper than the parser goes") << QByteArray("{\"items\":[" + deep + ",2]}")
                                                     << QList<QByteArray>{deep, "2"} << QByteArray("{\"items\":[]}");
        // For the same reason mistakes inside an element pass through unnoticed here, and show up
        // only when that element is decoded.
        QTest::newRow("elements that would not parse")
            << QByteArray("{\"items\":[nul,{\"a\" 1},\"\\x\"]}") << QList<QByteArray>{"nul", "{\"a\" 1}", "\"\\x\""}
            << QByteArray("{\"items\":[]}");
    }
    void splitsAnArrayMember() {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, elements);
        QFETCH(QByteArray, rest);
        const json::SplitArray split = json::splitArrayMember(text, "items"_L1);
        // The elements are copied into a plain list so that they can be compared with the expected
        // column.
        QCOMPARE(QList<QByteArray>(split.elements.begin(), split.elements.end()), elements);
        // Written with sorted keys, which is why items comes last in the expected text wherever it
        // stood in the input.
        QCOMPARE(json::serialize(split.rest->root().toQJsonValue(), true), rest);
    }

    void splitFailures_data() {
        QTest::addColumn<QByteArray>("text");
        // A missing member is an error and not an empty list, unlike a member that is present with
        // no elements.
        QTest::newRow("no member") << QByteArray("{\"a\":[1]}");
        QTest::newRow("not an array") << QByteArray("{\"items\":{\"a\":1}}");
        QTest::newRow("not an object") << QByteArray("[{\"items\":[]}]");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("an unterminated string") << QByteArray("{\"items\":[\"a]}");
        // Elements are not parsed, but their brackets must still match by type: a square one
        // closed by a curly one is refused.
        QTest::newRow("brackets that do not pair") << QByteArray("{\"items\":[[1}]}");
        // Between two elements a comma is needed; otherwise 1 2 would pass as the text of one
        // element.
        QTest::newRow("two values for one element") << QByteArray("{\"items\":[1 2]}");
        QTest::newRow("cut short") << QByteArray("{\"items\":[1,");
        QTest::newRow("garbage after") << QByteArray("{\"items\":[]}x");
        // The array is fine here, but the rest of the object is parsed in full, so its mistakes do
        // count.
        QTest::newRow("bad JSON beside it") << QByteArray("{\"items\":[],\"a\":tru}");
        // The depth limit holds for the members beside the array, though not for the array's own
        // elements.
        QTest::newRow("too deep beside it")
            << QByteArray("{\"items\":[],\"a\":" + QByteArray(600, '[') + QByteArray(600, ']') + "}");
    }
    void splitFailures() {
        QFETCH(QByteArray, text);
        try {
            (void)json::splitArrayMember(text, "items"_L1);
            QFAIL("split");
        } catch (const json::DecodeError& e) {
            // Even a missing member or a wrong type is reported as corrupted data here, not with
            // the kinds a record would use.
            QCOMPARE(e.kind(), json::DecodeError::Kind::DataCorrupted);
        }
    }

    void numbers() {
        QCOMPARE(json::fromBytes<qint64>("-9223372036854775808"), std::numeric_limits<qint64>::min());
        // A number spelled with a fraction or an exponent is accepted as an integer as long as its
        // value is whole: 3.0 is 3 and 1e3 is 1000.
        QCOMPARE(json::fromBytes<qint64>("3.0"), 3);
        QCOMPARE(json::fromBytes<qint64>("1e3"), 1000);
        // This is 2^63, one more than the largest qint64, so it is refused and does not wrap
        // around. As a double, in the next line, it is exact.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::fromBytes<qint64>("9223372036854775808"));
        QCOMPARE(json::fromBytes<double>("9223372036854775808"), 9223372036854775808.0);
        QCOMPARE(json::fromBytes<double>("-2.5e-3"), -0.0025);
        // The shortest digits that read back as the same double are written, not its full binary
        // expansion.
        QCOMPARE(json::toBytes(0.1), QByteArray("0.1"));
        QCOMPARE(json::toBytes(-0.0), QByteArray("0"));
        QCOMPARE(json::toBytes(56.0), QByteArray("56"));
        QVERIFY_THROWS_EXCEPTION(json::EncodeError, json::toBytes(std::numeric_limits<double>::infinity()));
    }

    void sortedKeysAreCanonical() {
        QMap<QString, QJsonValue> unused;
        Q_UNUSED(unused);
        // The true asks for sorted keys. They are passed in the wrong order below, at both levels,
        // to show that the writer does the sorting.
        json::Writer w(json::DateForm::Iso8601, true);
        w.beginObject();
        w.key(QLatin1StringView("b"));
        w.beginObject();
        w.key(QLatin1StringView("z"));
        w.integer(1);
        w.key(QLatin1StringView("a"));
        // The array is the value of the key just before it and has to move together with that key
        // when the members are sorted.
        w.beginArray();
        w.string(QLatin1StringView("x"));
        w.endArray();
        w.endObject();
        w.key(QLatin1StringView("a"));
        w.null();
        w.endObject();
        // Taken only after the outermost object is closed, once its members can be put in order.
        QCOMPARE(w.take(), QByteArray(R"({"a":null,"b":{"a":["x"],"z":1}})"));
    }

    void canonicalSetsAreSorted() {
        // Equal sets built in different orders (and so with different bucket
        // histories) give equal canonical bytes; plain text keeps hash order.
        QSet<QString> grown;
        for (int i = 0; i < 200; ++i) grown.insert(QString::number(i));
        QSet<QString> small{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
        for (int i = 0; i < 200; ++i) grown.remove(QString::number(i));
        // The same three members as in small, inserted in another order into a set that has
        // already grown and been emptied.
        grown.unite({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")});
        QCOMPARE(json::toBytes(small, json::DateForm::Iso8601, true), QByteArray(R"(["a","b","c"])"));
        QCOMPARE(json::toBytes(grown, json::DateForm::Iso8601, true), QByteArray(R"(["a","b","c"])"));
        // Without sorting, the order in the text is not fixed, so the test compares the sets after
        // reading and not the bytes.
        QCOMPARE(json::fromBytes<QSet<QString>>(json::toBytes(grown)), small);
    }

    void qjsonValuesRoundTrip() {
        const QByteArray text = R"({"a":[1,2.5,"s",true,null,{"k":{}}],"b":-7})";
        const QJsonValue v = json::parse(text);
        // The keys of the input are already in sorted order, so the sorted output can be compared
        // with it directly.
        QCOMPARE(json::serialize(v, true), text);
        QCOMPARE(json::fromJson<QJsonObject>(v), v.toObject());
    }

    void membersFoundInAnyOrder() {
        // Keys read out of written order still find their values (the lookup wraps around).
        const Outer o = json::fromBytes<Outer>(
            "{\"items\":[{\"link\":\"https://e.com\",\"name\":\"n\"}],\"at\":\"2026-03-01T14:05:09Z\",\"shade\":\"dark\",\"count\":2}");
        QCOMPARE(o.count, 2);
        QCOMPARE(o.shade, Shade::dark);
        // The nested object also has its keys reversed, link before name, so the lookup has to
        // work at each level.
        QCOMPARE(o.items.first().name, u"n"_s);
    }
};

QTEST_GUILESS_MAIN(TestJsonCodec)
}  // namespace tst_JsonCodec
#include "tst_JsonCodec.moc"
