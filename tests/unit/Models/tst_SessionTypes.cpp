/*
 * Checks reading, writing and comparing of user sessions, the initials shown for them, the raw
 * values of sign-in providers and the equality of sync states. Qt Test runs a slot ending in _data
 * first, then calls the like-named test once for each row it added. Sessions built by session() go
 * through json::toJson and json::fromJson and are compared as whole values, so these checks also
 * rest on the equality of UserSession. No state is shared between the tests.
 */
#include "Models/SignInProvider.h"
#include "Models/SyncStatus.h"
#include "Models/UserSession.h"

#include <QTest>

namespace tst_SessionTypes {
using namespace Qt::StringLiterals;
using Kind = json::DecodeError::Kind;

namespace {

// Stands in the "kind" column for a row that must decode. decoding() tests for it before it
// compares error kinds.
constexpr int kDecodes = -1;

// Sets only the sub and the two texts. A caller that needs a date, provider or picture sets it
// afterwards.
UserSession session(const QString& name, const QString& email) {
    UserSession s;
    s.sub = u"u1"_s;
    s.name = name;
    s.email = email;
    return s;
}

}  // namespace

class TestSessionTypes : public QObject {
    Q_OBJECT

private slots:
    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << "ana lima"
                                   << "x@y.com"
                                   << "AL";
        QTest::newRow("three words") << "Ana Maria Lima"
                                     << ""
                                     << "AL";
        QTest::newRow("one word") << "ana"
                                  << ""
                                  << "A";
        QTest::newRow("empty name uses e-mail") << ""
                                                << "jo@example.com"
                                                << "J";
        QTest::newRow("nothing at all") << ""
                                        << ""
                                        << "?";
        // The e-mail is used only when the name is empty. Three spaces are not empty yet hold no
        // word, so the result is "?" and not "J".
        QTest::newRow("only spaces") << "   "
                                     << "jo@example.com"
                                     << "?";
        // Runs of spaces yield no empty words, which would otherwise take the place of a letter.
        QTest::newRow("stray spaces") << "  ana   lima  "
                                      << ""
                                      << "AL";
        // Only spaces separate words, so "ana\tlima" counts as one word and gives one letter.
        QTest::newRow("tab does not split") << "ana\tlima"
                                            << ""
                                            << "A";
        // Upper-casing can lengthen the text: the sharp s becomes "SS", and with the "L" of "lima"
        // that makes three letters.
        QTest::newRow("sharp s becomes two letters") << u"\u00dfabine lima"_s << ""
                                                     << "SSL";
        // The first letter is "e" plus a combining accent, two code units. Taking one unit would
        // lose the accent.
        QTest::newRow("whole grapheme") << u"e\u0301mile zola"_s << "" << u"E\u0301Z"_s;
    }
    void initials() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, expected);
        QCOMPARE(session(name, email).initials(), expected);
    }

    void decodingDefaults() {
        json::Decoder d;
        const QDateTime now(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);
        // The JSON has no signedInAt, so it takes the decoder's moment. Fixing that moment allows
        // an exact comparison.
        d.setNow(now);
        const UserSession s = json::fromJson<UserSession>(QJsonObject{{"sub", "u1"}}, d);
        QCOMPARE(s.sub, u"u1"_s);
        QCOMPARE(s.email, QString());
        QCOMPARE(s.name, QString());
        QVERIFY(!s.pictureURL);
        QCOMPARE(s.signedInAt, now);
        QCOMPARE(s.provider, SignInProvider::password);
        const UserSession nulls = json::fromJson<UserSession>(
            QJsonObject{{"sub", "u1"}, {"provider", QJsonValue::Null}, {"email", QJsonValue::Null}}, d);
        // A null provider or e-mail reads the same as a missing one. For sub the two differ, as
        // the rows of decoding_data show.
        QCOMPARE(nulls, s);
    }

    void decoding_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("no sub") << QJsonObject{{"email", "a@x.com"}} << int(Kind::KeyNotFound) << "sub";
        QTest::newRow("null sub") << QJsonObject{{"sub", QJsonValue::Null}} << int(Kind::ValueNotFound) << "sub";
        QTest::newRow("e-mail as number")
            << QJsonObject{{"sub", "u1"}, {"email", 5}} << int(Kind::TypeMismatch) << "email";
        QTest::newRow("other provider") << QJsonObject{{"sub", "u1"}, {"provider", "apple"}} << int(Kind::DataCorrupted)
                                        << "provider";
        // An empty path is a filler here, since a row that decodes never reaches the path
        // comparison.
        QTest::newRow("google") << QJsonObject{{"sub", "u1"}, {"provider", "google"}} << kDecodes << "";
        QTest::newRow("unknown key ignored") << QJsonObject{{"sub", "u1"}, {"role", "admin"}} << kDecodes << "";
        QTest::newRow("bad photo") << QJsonObject{{"sub", "u1"}, {"pictureURL", ""}} << int(Kind::DataCorrupted)
                                   << "pictureURL";
    }
    void decoding() {
        QFETCH(QJsonObject, json);
        QFETCH(int, kind);
        QFETCH(QString, path);
        try {
            json::fromJson<UserSession>(json);
            if (kind != kDecodes) QFAIL("decoded");
        } catch (const json::DecodeError& e) {
            // An unexpected error is reported with its description, which says more than a
            // mismatch of kind numbers would.
            if (kind == kDecodes) QFAIL(qPrintable(e.description()));
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.path(), path);
        }
    }

    void roundTrip_data() {
        QTest::addColumn<int>("dates");
        QTest::newRow("iso") << int(json::DateForm::Iso8601);
        QTest::newRow("seconds since 2001") << int(json::DateForm::ReferenceSeconds);
    }
    void roundTrip() {
        QFETCH(int, dates);
        const auto form = json::DateForm(dates);
        UserSession s = session(u"Ana Lima"_s, u"ana@example.com"_s);
        s.signedInAt = QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);
        s.provider = SignInProvider::google;
        const QJsonObject o = json::toJson(s, form).toObject();
        QVERIFY(!o.contains("pictureURL"));
        // The five keys are sub, name, email, signedInAt and provider. An unset picture leaves its
        // key out and is not written as null.
        QCOMPARE(o.size(), 5);
        QCOMPARE(o.value("provider"), QJsonValue("google"));
        // Seconds from 2001-01-01T00:00Z: Unix time 1772373909 less 978307200 gives 794066709.
        if (form == json::DateForm::ReferenceSeconds) QCOMPARE(o.value("signedInAt").toDouble(), 794066709.0);
        // The same form must be passed both ways, because it decides how signedInAt is written and
        // read.
        QCOMPARE(json::fromJson<UserSession>(o, form), s);
        s.pictureURL = QUrl(u"https://example.com/a.png"_s);
        QCOMPARE(json::fromJson<UserSession>(json::toJson(s, form), form), s);
    }

    void equalityAndHashing() {
        UserSession a = session(u"Ana"_s, u"a@x.com"_s);
        a.signedInAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
        UserSession b = a;
        QCOMPARE(qHash(a), qHash(b));
        b.signedInAt = b.signedInAt.addSecs(1);
        QVERIFY(a != b);
        b = a;
        b.pictureURL = QUrl(u"https://example.com/a.png"_s);
        QVERIFY(a != b);
        // The two equal copies collapse into one entry, and b stays apart because of its picture.
        QCOMPARE(QSet<UserSession>({a, a, b}).size(), 2);
    }

    void signInProviderRawValues() {
        QCOMPARE(json::rawValue(SignInProvider::password), u"password"_s);
        QCOMPARE(json::fromRawValue<SignInProvider>(u"google"), std::optional(SignInProvider::google));
        // Raw values match by exact case, and a text that fits no case gives nullopt without
        // throwing.
        QCOMPARE(json::fromRawValue<SignInProvider>(u"Google"), std::nullopt);
        // The hash of a provider is that of its raw text.
        QCOMPARE(qHash(SignInProvider::google), qHash(u"google"_s));
    }

    void syncStatus() {
        QCOMPARE(SyncStatus(), SyncStatus::idle());
        QCOMPARE(SyncStatus::error(u"a"_s), SyncStatus::error(u"a"_s));
        QVERIFY(SyncStatus::error(u"a"_s) != SyncStatus::error(u"b"_s));
        // An error with an empty text is still an error and must not equal another state that
        // carries no text.
        QVERIFY(SyncStatus::error(u""_s) != SyncStatus::offline());
        QVERIFY(SyncStatus::syncing() != SyncStatus::idle());
        QCOMPARE(SyncStatus::error(u"Sync server error 500"_s).errorText(), u"Sync server error 500"_s);
        QCOMPARE(SyncStatus::error(u"x"_s).kind(), SyncStatus::Case::error);
    }
};

QTEST_GUILESS_MAIN(TestSessionTypes)
}  // namespace tst_SessionTypes
#include "tst_SessionTypes.moc"
