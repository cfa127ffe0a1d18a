/*
 * Checks that a JSONValue holds any JSON value without loss of kind, through decoding from bytes,
 * canonical encoding, and conversion from and to Qt's loosely typed values. Most tests decode a
 * text or build a value, then compare kind and content with a value built by hand. Equality,
 * hashing and canonical bytes are tested together in spirit: equal values must hash alike, and key
 * order must not show in the bytes. The last test puts a JSONValue inside a record to see that a
 * null in it survives.
 */
#include "Models/JSONValue.h"
#include "Models/SecretEntry.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace tst_JSONValue {
using namespace Qt::StringLiterals;
using Case = JSONValue::Case;

namespace {

// Goes through the same fromBytes entry as records do, so the parser and the codec are both
// exercised.
JSONValue decodeText(const QByteArray& text) { return json::fromBytes<JSONValue>(text); }

}  // namespace

// The slots share no state; each builds its own values, so they can be run singly and in any
// order.
class TestJSONValue : public QObject {
    Q_OBJECT

private slots:
    void decodesEveryCase_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("true") << QByteArray("true") << JSONValue(true);
        // Together with the row for true, this shows that 1 is never taken for a boolean.
        QTest::newRow("1 is a number") << QByteArray("1") << JSONValue(1.0);
        QTest::newRow("fraction") << QByteArray("1.5") << JSONValue(1.5);
        QTest::newRow("digit text") << QByteArray("\"1\"") << JSONValue(u"1"_s);
        // The braces rely on implicit conversions: a number, a string and nullptr each become a
        // JSONValue, with nullptr standing for JSON null.
        QTest::newRow("mixed array") << QByteArray(R"([1,"a",null])")
                                     << JSONValue(JSONValue::Array{1.0, u"a"_s, nullptr});
        QTest::newRow("nested empty object")
            << QByteArray(R"({"a":{}})") << JSONValue(JSONValue::Object{{u"a"_s, JSONValue::Object{}}});
        QTest::newRow("null") << QByteArray("null") << JSONValue();
        // The integer is larger than qint64 can hold (about 9.22e18), so it is kept as the nearest
        // double. The literal on the right rounds to that same double.
        QTest::newRow("big integer") << QByteArray("12345678901234567890") << JSONValue(12345678901234567890.0);
    }
    void decodesEveryCase() {
        QFETCH(QByteArray, text);
        QFETCH(JSONValue, expected);
        const JSONValue v = decodeText(text);
        // The kind is compared first, so a wrong case is reported as such before the contents are
        // looked at.
        QCOMPARE(v.kind(), expected.kind());
        QVERIFY(v == expected);
    }

    // Equality includes the case, so true and 1 differ even though C++ would convert one into the
    // other.
    void booleansAreNotNumbers() {
        QCOMPARE(decodeText("true").kind(), Case::boolean);
        QVERIFY(JSONValue(true) != JSONValue(1.0));
        QVERIFY(JSONValue(false) != JSONValue(0.0));
    }

    void undefinedIsUnrecognised() {
        json::Decoder d;
        try {
            // A default json::Value is undefined, which is not the same as null. The codec refuses
            // it, whereas fromAny further down turns an undefined QJsonValue into null.
            json::Codec<JSONValue>::decode(json::Value(), d);
            QFAIL("decoded");
        } catch (const json::DecodeError& e) {
            QCOMPARE(e.kind(), json::DecodeError::Kind::DataCorrupted);
            QCOMPARE(e.message(), u"Unrecognised JSON value"_s);
        }
    }

    void encodesNumbers_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << 3.0 << QByteArray("3");
        QTest::newRow("fraction") << 2.5 << QByteArray("2.5");
        // The sign of zero is dropped, so 0.0 and -0.0, which are equal, also have equal bytes.
        QTest::newRow("negative zero") << -0.0 << QByteArray("0");
        QTest::newRow("negative whole") << -42.0 << QByteArray("-42");
        // This is 2^53 - 1. Below 2^53 each whole number has its own double, so writing it as an
        // integer loses nothing.
        QTest::newRow("below 2^53") << 9007199254740991.0 << QByteArray("9007199254740991");
        // From 2^53 on the number goes out as a double; Qt's writer still prints
        // a double that fits a 64-bit integer without an exponent.
        QTest::newRow("2^53 as a double") << 9007199254740992.0 << QByteArray("9007199254740992");
        // 1e20 is past the 64-bit range (2^64 is about 1.8e19), so it appears with an exponent.
        QTest::newRow("beyond 64 bits") << 1e20 << QByteArray("1e+20");
        QTest::newRow("tiny") << 1e-7 << QByteArray("1e-07");
    }
    void encodesNumbers() {
        QFETCH(double, number);
        QFETCH(QByteArray, text);
        QCOMPARE(JSONValue(number).canonicalJson(), text);
    }

    void nonFiniteNumbersFailToEncode() {
        // JSON has no way to write infinity or NaN. Encoding throws instead of putting null in
        // their place, which would change the value unnoticed.
        QVERIFY_THROWS_EXCEPTION(json::EncodeError, JSONValue(std::numeric_limits<double>::infinity()).canonicalJson());
        // The number sits inside an array here, so the check has to reach nested values too.
        QVERIFY_THROWS_EXCEPTION(json::EncodeError,
                                 JSONValue(JSONValue::Array{std::numeric_limits<double>::quiet_NaN()}).canonicalJson());
    }

    void roundTripsAnyJson() {
        const QByteArray text = R"({"z":[1.0,2.5,true,null,"é\n"],"a":{"k":{},"j":[]},"m":-0.0})";
        const JSONValue v = decodeText(text);
        // Keys come out sorted, whole numbers as integers; nothing else changes.
        QCOMPARE(v.canonicalJson(), QByteArray(R"({"a":{"j":[],"k":{}},"m":0,"z":[1,2.5,true,null,"é\n"]})"));
        // The input had -0.0 and the output has 0; the two values still match because equality
        // treats both zeros as one number.
        QVERIFY(decodeText(v.canonicalJson()) == v);
    }

    // Sorting has to reach objects inside arrays, as with p and q here, while the array itself
    // keeps its order. The number written 1 in one text and 1.0 in the other also gives the same
    // byte.
    void canonicalBytesIgnoreKeyOrder() {
        const JSONValue a = decodeText(R"({"b":1,"a":{"y":2,"x":[3,{"q":1,"p":2}]}})");
        const JSONValue b = decodeText(R"({"a":{"x":[3,{"p":2,"q":1}],"y":2},"b":1.0})");
        QVERIFY(a == b);
        QCOMPARE(a.canonicalJson(), b.canonicalJson());
    }

    void fromAnyJsonValue() {
        QVERIFY(JSONValue::fromAny(QJsonValue(true)) == JSONValue(true));
        // An undefined value, such as the result of looking up a missing key, becomes null and
        // raises no error.
        QVERIFY(JSONValue::fromAny(QJsonValue(QJsonValue::Undefined)).isNull());
        const QJsonValue parsed = json::parse(R"({"a":[1,"x",false,null]})");
        QVERIFY(JSONValue::fromAny(parsed) ==
                JSONValue(JSONValue::Object{{u"a"_s, JSONValue::Array{1, u"x"_s, false, nullptr}}}));
    }

    void fromAnyVariant_data() {
        QTest::addColumn<QVariant>("any");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("null marker") << QVariant::fromValue(nullptr) << JSONValue();
        QTest::newRow("boolean") << QVariant(true) << JSONValue(true);
        QTest::newRow("int") << QVariant(1) << JSONValue(1.0);
        // 2^40 does not fit in 32 bits, so a conversion by way of int would be noticed. A double
        // holds it exactly.
        QTest::newRow("long long") << QVariant(qlonglong(1) << 40) << JSONValue(double(qlonglong(1) << 40));
        QTest::newRow("double") << QVariant(7.25) << JSONValue(7.25);
        QTest::newRow("string") << QVariant(u"s"_s) << JSONValue(u"s"_s);
        QTest::newRow("list") << QVariant(QVariantList{1, u"a"_s, QVariant::fromValue(nullptr)})
                              << JSONValue(JSONValue::Array{1, u"a"_s, nullptr});
        QTest::newRow("map") << QVariant(QVariantMap{{u"k"_s, QVariantList{}}})
                             << JSONValue(JSONValue::Object{{u"k"_s, JSONValue::Array{}}});
        QTest::newRow("hash") << QVariant(QVariantHash{{u"k"_s, false}})
                              << JSONValue(JSONValue::Object{{u"k"_s, false}});
        // A QJsonObject wrapped in a variant is unpacked into an object rather than being treated
        // as an unknown type.
        QTest::newRow("wrapped json") << QVariant::fromValue(QJsonObject{{"k", 2}})
                                      << JSONValue(JSONValue::Object{{u"k"_s, 2}});
        // Types with no JSON counterpart become null, so the current time may be used here: its
        // value does not reach the result.
        QTest::newRow("date") << QVariant(QDateTime::currentDateTimeUtc()) << JSONValue();
        QTest::newRow("bytes") << QVariant(QByteArray("x")) << JSONValue();
        QTest::newRow("invalid") << QVariant() << JSONValue();
        // The unsupported element becomes null and is not dropped, so the list keeps its length
        // and the other elements their positions.
        QTest::newRow("date inside a list")
            << QVariant(QVariantList{QDate(2026, 1, 1)}) << JSONValue(JSONValue::Array{nullptr});
    }
    void fromAnyVariant() {
        QFETCH(QVariant, any);
        QFETCH(JSONValue, expected);
        const JSONValue v = JSONValue::fromAny(any);
        QCOMPARE(v.kind(), expected.kind());
        QVERIFY(v == expected);
    }

    void anyValue() {
        // A whole number comes out as a 64-bit integer and 7.25 as a double. The cast is there
        // because typeId returns int and QCOMPARE wants both sides to have one type.
        QCOMPARE(JSONValue(7.0).anyValue().typeId(), int(QMetaType::LongLong));
        QCOMPARE(JSONValue(7.0).anyValue().toLongLong(), 7);
        QCOMPARE(JSONValue(7.25).anyValue().typeId(), int(QMetaType::Double));
        // 2^53 is whole, but the integer form stops just below it, the same limit as in
        // encodesNumbers.
        QCOMPARE(JSONValue(9007199254740992.0).anyValue().typeId(), int(QMetaType::Double));
        // Null comes out as a variant holding nullptr, not as an invalid variant. Both read back
        // as null, but only the first has a type of its own.
        QCOMPARE(JSONValue().anyValue().typeId(), int(QMetaType::Nullptr));
        QCOMPARE(JSONValue(true).anyValue().typeId(), int(QMetaType::Bool));

        const JSONValue v = decodeText(R"({"a":[7,7.25,null,true,"s"],"b":{}})");
        const QVariant any = v.anyValue();
        // Back again, and straight into the JSON serialiser.
        QVERIFY(JSONValue::fromAny(any) == v);
        QCOMPARE(json::serialize(QJsonValue::fromVariant(any)), v.canonicalJson());
        QVERIFY(JSONValue::fromAny(JSONValue().anyValue()).isNull());
    }

    void equality() {
        QVERIFY(JSONValue(0.0) == JSONValue(-0.0));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // NaN is unequal to itself, as for plain doubles, so a value that holds one cannot be
        // found again by comparison.
        QVERIFY(JSONValue(nan) != JSONValue(nan));
        // Arrays compare element by element in order, unlike objects, where key order does not
        // count.
        QVERIFY(JSONValue(JSONValue::Array{1, 2}) != JSONValue(JSONValue::Array{2, 1}));
        QVERIFY(JSONValue(u"1"_s) != JSONValue(1));
        QVERIFY(JSONValue() != JSONValue(false));
        QVERIFY(JSONValue(JSONValue::Object{}) != JSONValue(JSONValue::Array{}));
    }

    void hashing() {
        // The two zeros differ in their bits but compare equal, so they must hash alike or a QSet
        // could hold both.
        QCOMPARE(qHash(JSONValue(0.0)), qHash(JSONValue(-0.0)));
        // Objects built in different orders are equal and hash alike.
        JSONValue::Object first;
        first.insert(u"x"_s, 1);
        first.insert(u"y"_s, JSONValue::Array{true});
        JSONValue::Object second;
        second.insert(u"y"_s, JSONValue::Array{true});
        second.insert(u"x"_s, 1);
        QVERIFY(JSONValue(first) == JSONValue(second));
        // Hashes are comparable only under the same seed, so both sides are given 17.
        QCOMPARE(qHash(JSONValue(first), 17), qHash(JSONValue(second), 17));
        // Same payload shape, different cases.
        QVERIFY(qHash(JSONValue(true)) != qHash(JSONValue(1.0)));
        // Equal hashes here would not break a container, only cause collisions; the test asks that
        // element order influences the hash.
        QVERIFY(qHash(JSONValue(JSONValue::Array{1, 2})) != qHash(JSONValue(JSONValue::Array{2, 1})));
        QSet<JSONValue> set{JSONValue(1), JSONValue(1.0), JSONValue(u"1"_s), JSONValue(true), JSONValue()};
        // Five values go in and four remain, since 1 and 1.0 are the same number. The text 1, true
        // and null stay separate.
        QCOMPARE(set.size(), 4);
    }

    // ---- a record holding one -----------------------------------------------------

    void secretEntryHoldsNull() {
        // For this field null is a value and not a missing one, so reading it must not fail as it
        // would for a plain required text.
        const SecretEntry e = json::fromBytes<SecretEntry>(R"({"value":null,"updatedAt":"2026-03-01T14:05:09Z"})");
        QVERIFY(e.value.isNull());
        // The null is written out and not left out, and the members come in the record's own
        // order, not sorted.
        QCOMPARE(json::toBytes(e), QByteArray(R"({"value":null,"updatedAt":"2026-03-01T14:05:09Z"})"));
    }
};

QTEST_GUILESS_MAIN(TestJSONValue)
}  // namespace tst_JSONValue
#include "tst_JSONValue.moc"
