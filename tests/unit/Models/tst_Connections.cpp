/*
 * Checks how the connection records and FirefliesItem are read from JSON, written back, compared
 * and hashed. Texts go through read(), which fixes the decoder's clock at kNow, or through
 * decodeFailure, which yields the error whose kind and path are then compared. Values built in
 * code go through roundTripped(), which writes and rereads them. Most cases sit in tables: a _data
 * slot fills the rows and the slot of the same name fetches them by column name, so the two halves
 * have to agree on names and types.
 */
#include "DecodeChecks.h"
#include "Models/FirefliesConnection.h"
#include "Models/FirefliesItem.h"
#include "Models/GitHubConnection.h"
#include "Models/LinearConnection.h"
#include "Models/SlackConnection.h"

#include <QSet>
#include <QTest>

namespace tst_Connections {
using namespace Qt::StringLiterals;
using decodechecks::decodeFailure;
using Kind = json::DecodeError::Kind;

// QTest frees the text returned by a toString overload with delete[], so an overload added here
// has to return heap memory, never a literal.
char* toString(const LinearConnection& c) { return decodechecks::describe(c); }
char* toString(const SlackConnection& c) { return decodechecks::describe(c); }
char* toString(const GitHubConnection& c) { return decodechecks::describe(c); }
char* toString(const FirefliesConnection& c) { return decodechecks::describe(c); }
char* toString(const FirefliesItem& c) { return decodechecks::describe(c); }
char* toString(const LinearSelection& c) { return decodechecks::describe(c); }

namespace {

// A whole second, so it survives being written as text: the date form used by these records
// carries no fraction, and addedAt with one is refused.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1772373909, Qt::UTC);  // 2026-03-01T14:05:09Z

QDateTime utc(const char* iso) { return json::parseIsoDate(QString::fromLatin1(iso), false); }

// Pins "now" to kNow, which a record without addedAt takes as its own. Without the fixed clock the
// default tests would compare against a moving time.
template <class T>
T read(const QByteArray& text) {
    json::Decoder d = decodechecks::decoderAt(kNow);
    return json::fromBytes<T>(text, d);
}

// Uses no pinned clock, so a record with addedAt comes back equal only if that date was really
// written: a lost key would be filled with the time of reading instead.
template <class T>
T roundTripped(const T& value) {
    return json::fromBytes<T>(json::toBytes(value));
}

}  // namespace

// QTest runs the private slots as tests and calls a slot named X_data before X to build its rows.
// Renaming one of a pair without the other leaves the test without its table.
class TestConnections : public QObject {
    Q_OBJECT

private slots:
    // Only id and addedAt are set on the expected record, so the comparison ties what the decoder
    // fills in for missing keys to the values of a default-constructed record.
    void linearDefaults() {
        LinearConnection expected;
        expected.id = u"a"_s;
        expected.addedAt = kNow;
        QCOMPARE(read<LinearConnection>(R"({"id":"a"})"), expected);
        // Equality alone would still pass if a default changed in the struct and the decoder
        // followed it. These lines pin the actual values.
        QVERIFY(expected.isEnabled && expected.usesOAuth && expected.onlyAssignedToMe && !expected.needsReauth);
        QCOMPARE(expected.teamFilter, LinearSelection::all());
        QCOMPARE(expected.stateFilter, LinearSelection::all());
        QCOMPARE(expected.onComplete, LinearCompleteAction::nothing);

        // A key holding null reads like a missing one.
        QCOMPARE(read<LinearConnection>(R"({"id":"a","isEnabled":null,"teamFilter":null,"teamNames":null,)"
                                        R"("onComplete":null,"lastSync":null,"addedAt":null})"),
                 expected);
    }

    void otherDefaults() {
        SlackConnection slack;
        slack.id = u"a"_s;
        slack.addedAt = kNow;
        QCOMPARE(read<SlackConnection>(R"({"id":"a"})"), slack);
        QCOMPARE(slack.emoji, u"bookmark"_s);
        QVERIFY(!slack.usesOAuth && slack.isEnabled);

        // No addedAt is set here because this record has none: its written keys, listed in
        // roundTripsAndAbsentKeys, do not include it.
        FirefliesConnection fireflies;
        fireflies.id = u"a"_s;
        QCOMPARE(read<FirefliesConnection>(R"({"id":"a"})"), fireflies);
        QVERIFY(!fireflies.includeEveryone && fireflies.isEnabled);

        GitHubConnection github;
        github.id = u"a"_s;
        // Unlike the other records, this one needs a second key: a missing login is an error, not
        // a default.
        github.login = u"b"_s;
        github.addedAt = kNow;
        QCOMPARE(read<GitHubConnection>(R"({"id":"a","login":"b"})"), github);
        // With default flags and no subscribed repos, just the first two reasons are reported.
        QCOMPARE(github.wantedReasons(), (QStringList{u"assigned"_s, u"review_requested"_s}));
    }

    // The error kind travels as an int, a type QTest columns take without any registration, and is
    // cast back to nothing: decodeErrors casts the actual kind to int as well.
    void decodeErrors_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");

        // Gives five rows to each of the four records, 20 in all. The texts that are objects carry
        // "login" so that GitHub fails on the key under test and not on its missing login; the
        // other three records ignore the extra key.
        for (const QString& record : {u"linear"_s, u"slack"_s, u"github"_s, u"fireflies"_s}) {
            QTest::addRow("%s: no id", qPrintable(record))
                << record << QByteArray(R"({"login":"b"})") << int(Kind::KeyNotFound) << "id";
            QTest::addRow("%s: id null", qPrintable(record))
                << record << QByteArray(R"({"id":null,"login":"b"})") << int(Kind::ValueNotFound) << "id";
            // The failure is at the root, before any key is entered, so the path is empty.
            QTest::addRow("%s: not an object", qPrintable(record))
                << record << QByteArray(R"(["a"])") << int(Kind::TypeMismatch) << "";
            QTest::addRow("%s: isEnabled a text", qPrintable(record))
                << record << QByteArray(R"({"id":"a","login":"b","isEnabled":"yes"})") << int(Kind::TypeMismatch)
                << "isEnabled";
            // The value has the right JSON type, a text, but its content cannot be read as a date.
            // That gives DataCorrupted, where a wrong JSON type such as "isEnabled":"yes" gives a
            // TypeMismatch.
            QTest::addRow("%s: lastSync not a date", qPrintable(record))
                << record << QByteArray(R"({"id":"a","login":"b","lastSync":"yesterday"})") << int(Kind::DataCorrupted)
                << "lastSync";
        }
        QTest::newRow("github: no login")
            << u"github"_s << QByteArray(R"({"id":"a"})") << int(Kind::KeyNotFound) << "login";
        QTest::newRow("github: bad avatar") << u"github"_s << QByteArray(R"({"id":"a","login":"b","avatarURL":""})")
                                            << int(Kind::DataCorrupted) << "avatarURL";
        QTest::newRow("github: repos not a list")
            << u"github"_s << QByteArray(R"({"id":"a","login":"b","subscribedRepos":"acme/x"})")
            << int(Kind::TypeMismatch) << "subscribedRepos";
        // An unknown action is refused, while an unknown selection mode quietly reads as all (see
        // selection_data). The two must not be given the same fallback by accident.
        QTest::newRow("linear: unknown onComplete") << u"linear"_s << QByteArray(R"({"id":"a","onComplete":"Done"})")
                                                    << int(Kind::DataCorrupted) << "onComplete";
        // Nested keys are joined with a dot in the path. A filter object that is present has to
        // name its mode, even when it lists ids.
        QTest::newRow("linear: filter without mode")
            << u"linear"_s << QByteArray(R"({"id":"a","teamFilter":{"ids":["t1"]}})") << int(Kind::KeyNotFound)
            << "teamFilter.mode";
        QTest::newRow("linear: state filter mode a number")
            << u"linear"_s << QByteArray(R"({"id":"a","stateFilter":{"mode":1}})") << int(Kind::TypeMismatch)
            << "stateFilter.mode";
        // Map entries appear in the path under their own key, so the bad value 5 is reported at
        // teamNames.t1 and not at teamNames.
        QTest::newRow("linear: team name not a text") << u"linear"_s << QByteArray(R"({"id":"a","teamNames":{"t1":5}})")
                                                      << int(Kind::TypeMismatch) << "teamNames.t1";
        // List positions are written in brackets and count from 0. The old list is read here
        // because the text has no teamFilter; with one, it would be skipped.
        QTest::newRow("linear: legacy ids not texts")
            << u"linear"_s << QByteArray(R"({"id":"a","teamIds":[1]})") << int(Kind::TypeMismatch) << "teamIds[0]";
        QTest::newRow("linear: addedAt with fraction")
            << u"linear"_s << QByteArray(R"({"id":"a","addedAt":"2026-03-01T14:05:09.250Z"})")
            << int(Kind::DataCorrupted) << "addedAt";
        QTest::newRow("slack: emoji a number")
            << u"slack"_s << QByteArray(R"({"id":"a","emoji":1})") << int(Kind::TypeMismatch) << "emoji";
    }
    void decodeErrors() {
        QFETCH(QString, record);
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, path);
        // Stays empty both when the text decodes without error and when the row's record name
        // matches none of the four branches.
        std::optional<json::DecodeError> error;
        if (record == "linear"_L1) error = decodeFailure<LinearConnection>(text);
        if (record == "slack"_L1) error = decodeFailure<SlackConnection>(text);
        if (record == "github"_L1) error = decodeFailure<GitHubConnection>(text);
        if (record == "fireflies"_L1) error = decodeFailure<FirefliesConnection>(text);
        // Has to come before error is dereferenced. The JSON text serves as the failure message,
        // and a mistyped record name in the table fails here too.
        QVERIFY2(error, text.constData());
        QCOMPARE(int(error->kind()), kind);
        QCOMPARE(error->path(), path);
    }

    // Covers the older "teamIds" list, which counts only when teamFilter is missing or null. Each
    // row holds the object's members without braces, as legacyTeamIds adds the id and the closing
    // brace.
    void legacyTeamIds_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<LinearSelection>("filter");
        QTest::newRow("ids without a filter")
            << QByteArray(R"("teamIds":["t1","t2"])") << LinearSelection::only({u"t1"_s, u"t2"_s});
        // An empty old list means all teams. It must not become only({}), which is a different
        // value (see selectionEquality).
        QTest::newRow("empty ids") << QByteArray(R"("teamIds":[])") << LinearSelection::all();
        QTest::newRow("null ids") << QByteArray(R"("teamIds":null)") << LinearSelection::all();
        QTest::newRow("filter wins over ids")
            << QByteArray(R"("teamFilter":{"mode":"all"},"teamIds":["t1"])") << LinearSelection::all();
        // The 7 would be a TypeMismatch if it were read. That the row succeeds shows that teamIds
        // is not looked at once a filter is present.
        QTest::newRow("filter wins over bad ids")
            << QByteArray(R"("teamFilter":{"mode":"only","ids":["t9"]},"teamIds":7)")
            << LinearSelection::only({u"t9"_s});
        QTest::newRow("null filter falls back to ids")
            << QByteArray(R"("teamFilter":null,"teamIds":["t3"])") << LinearSelection::only({u"t3"_s});
    }
    void legacyTeamIds() {
        QFETCH(QByteArray, members);
        QFETCH(LinearSelection, filter);
        const auto c = read<LinearConnection>(R"({"id":"a",)" + members + "}");
        QCOMPARE(c.teamFilter, filter);
        const QJsonObject written = json::toJson(c).toObject();
        // Writing never brings the old key back, so reading and saving a record moves its teams
        // into teamFilter for good. For ["t1","t2"] the written filter is only t1 and t2.
        QVERIFY(!written.contains("teamIds"_L1));
        QCOMPARE(json::fromJson<LinearSelection>(written.value("teamFilter"_L1)), filter);
    }

    // Each row gives the text read, the value expected and the exact bytes written, which can
    // differ from the input because writing puts the selection into its normal form.
    void selection_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<LinearSelection>("selection");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("only") << QByteArray(R"({"mode":"only","ids":["b","a"]})")
                              << LinearSelection::only({u"b"_s, u"a"_s})
                              << QByteArray(R"({"mode":"only","ids":["b","a"]})");
        // Missing ids read as an empty list and are then written out as [], so the mode "only"
        // always has its list in these outputs.
        QTest::newRow("only without ids") << QByteArray(R"({"mode":"only"})") << LinearSelection::only({})
                                          << QByteArray(R"({"mode":"only","ids":[]})");
        QTest::newRow("all") << QByteArray(R"({"mode":"all","ids":["a"]})") << LinearSelection::all()
                             << QByteArray(R"({"mode":"all"})");
        QTest::newRow("mode in capitals")
            << QByteArray(R"({"mode":"ALL"})") << LinearSelection::all() << QByteArray(R"({"mode":"all"})");
        // Just the exact text "only" restricts the selection. The other mode texts tried here,
        // "ONLY" included, read as all, and their ids are dropped.
        QTest::newRow("ONLY is not only") << QByteArray(R"({"mode":"ONLY","ids":["a"]})") << LinearSelection::all()
                                          << QByteArray(R"({"mode":"all"})");
        // The ids are not read unless the mode is "only", so the 5 raises no error here. With mode
        // "only", ids of the wrong type are a TypeMismatch, as selectionEquality checks.
        QTest::newRow("unknown mode, ids unread")
            << QByteArray(R"({"mode":"x","ids":5})") << LinearSelection::all() << QByteArray(R"({"mode":"all"})");
    }
    void selection() {
        QFETCH(QByteArray, text);
        QFETCH(LinearSelection, selection);
        QFETCH(QByteArray, written);
        QCOMPARE(json::fromBytes<LinearSelection>(text), selection);
        QCOMPARE(json::toBytes(selection), written);
    }

    void selectionEquality() {
        // Stray ids on `all` change nothing.
        const LinearSelection stray{LinearSelection::Kind::all, {u"x"_s}};
        QCOMPARE(stray, LinearSelection::all());
        // Values that compare equal must hash equally, so the hash has to ignore stray ids just as
        // equality does. Otherwise QSet or QHash could hold both.
        QCOMPARE(qHash(stray), qHash(LinearSelection::all()));
        // The order of ids is part of the value: a,b and b,a are different selections, so sorting
        // them on reading or writing would break round trips.
        QVERIFY(LinearSelection::only({u"a"_s, u"b"_s}) != LinearSelection::only({u"b"_s, u"a"_s}));
        QVERIFY(LinearSelection::only({}) != LinearSelection::all());
        QCOMPARE(json::toBytes(stray), QByteArray(R"({"mode":"all"})"));
        QCOMPARE(decodeFailure<LinearSelection>(R"({"ids":["a"]})")->kind(), Kind::KeyNotFound);
        QCOMPARE(decodeFailure<LinearSelection>(R"({"mode":"only","ids":"a"})")->kind(), Kind::TypeMismatch);
    }

    // The four flags each switch one reason on or off, and a fifth, "subscribed", depends on the
    // repo list alone.
    void wantedReasons_data() {
        QTest::addColumn<bool>("assigned");
        QTest::addColumn<bool>("reviews");
        QTest::addColumn<bool>("authored");
        QTest::addColumn<bool>("mentions");
        QTest::addColumn<QStringList>("repos");
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("defaults") << true << true << false << false << QStringList{}
                                  << QStringList{u"assigned"_s, u"review_requested"_s};
        QTest::newRow("all off") << false << false << false << false << QStringList{} << QStringList{};
        QTest::newRow("mentions and a repo") << false << false << false << true << QStringList{u"acme/x"_s}
                                             << QStringList{u"mentioned"_s, u"subscribed"_s};
        // Two repos still give a single "subscribed". The reasons are compared as a list, so their
        // order is fixed too: assigned, review_requested, authored, mentioned, subscribed.
        QTest::newRow("everything") << true << true << true << true << QStringList{u"a/b"_s, u"c/d"_s}
                                    << QStringList{u"assigned"_s, u"review_requested"_s, u"authored"_s, u"mentioned"_s,
                                                   u"subscribed"_s};
    }
    void wantedReasons() {
        QFETCH(bool, assigned);
        QFETCH(bool, reviews);
        QFETCH(bool, authored);
        QFETCH(bool, mentions);
        QFETCH(QStringList, repos);
        QFETCH(QStringList, reasons);
        GitHubConnection c;
        c.includeAssigned = assigned;
        c.includeReviewRequests = reviews;
        c.includeAuthored = authored;
        c.includeMentions = mentions;
        c.subscribedRepos = repos;
        QCOMPARE(c.wantedReasons(), reasons);
    }

    // The booleans set on the Linear record are the opposite of their defaults. A key lost in
    // writing would come back as its default and make the comparison fail; a field left at its
    // default would hide that loss.
    void roundTripsAndAbsentKeys() {
        LinearConnection linear;
        linear.id = u"legacy-personal-key"_s;
        linear.viewerId = u"v"_s;
        linear.viewerName = u"Ann"_s;
        linear.viewerEmail = u"ann@x.test"_s;
        linear.organizationId = u"o"_s;
        linear.organizationName = u"Acme"_s;
        linear.organizationURLKey = u"acme"_s;
        linear.isEnabled = false;
        linear.addedAt = utc("2025-05-01T08:00:00Z");
        linear.usesOAuth = false;
        // The ids are out of alphabetical order on purpose of the check: a writer or reader that
        // sorted them would give back an unequal filter.
        linear.teamFilter = LinearSelection::only({u"t2"_s, u"t1"_s});
        linear.teamNames = {{u"t1"_s, u"Core"_s}, {u"t2"_s, u"Web"_s}};
        linear.onlyAssignedToMe = false;
        linear.stateFilter = LinearSelection::only({u"Todo"_s});
        linear.onComplete = LinearCompleteAction::canceled;
        linear.lastSync = utc("2026-03-01T10:00:00Z");
        linear.lastErrorText = u"rate limited"_s;
        linear.needsReauth = true;
        QCOMPARE(roundTripped(linear), linear);
        QCOMPARE(json::toJson(linear).toObject().value("onComplete"_L1), QJsonValue(u"canceled"_s));

        // The values are matched to members by position, so a member added or moved in
        // SlackConnection shifts the ones after it. The adjacent texts would still compile when
        // swapped.
        SlackConnection slack{u"s"_s,
                              u"T1"_s,
                              u"Acme"_s,
                              u"U1"_s,
                              u"ann"_s,
                              false,
                              utc("2025-05-01T08:00:00Z"),
                              u"eyes"_s,
                              true,
                              utc("2026-03-01T10:00:00Z"),
                              u"oops"_s,
                              true};
        QCOMPARE(roundTripped(slack), slack);

        GitHubConnection github;
        github.id = u"g"_s;
        github.login = u"ann"_s;
        github.avatarURL = QUrl(u"https://avatars.example.test/u/1?v=4"_s);
        github.addedAt = utc("2025-05-01T08:00:00Z");
        github.includeMentions = true;
        github.subscribedRepos = {u"acme/b"_s, u"acme/a"_s};
        QCOMPARE(roundTripped(github), github);

        FirefliesConnection fireflies{u"f"_s, u"ann@x.test"_s, u"Ann"_s, false, true, utc("2026-03-01T10:00:00Z"),
                                      true};
        QCOMPARE(roundTripped(fireflies), fireflies);

        // Optionals without a value leave their keys out, never null.
        const auto keysOf = [](const auto& record) { return json::toJson(record).toObject().keys(); };
        // These resets come after the round trips above, which need both fields filled to prove
        // that they are written.
        linear.lastSync.reset();
        linear.lastErrorText.reset();
        // The 18 fields set above, less the two just reset. A new written field changes this
        // count, as would writing the old "teamIds" again.
        QCOMPARE(keysOf(linear).size(), 16);
        QVERIFY(!keysOf(linear).contains(u"lastSync"_s));
        slack.lastSync.reset();
        QVERIFY(!keysOf(slack).contains(u"lastSync"_s));
        // Twelve values were given above and only lastSync was reset; lastErrorText keeps "oops"
        // and its key.
        QCOMPARE(keysOf(slack).size(), 11);
        github.avatarURL.reset();
        QCOMPARE(keysOf(github).size(), 12);  // no avatarURL, lastSync, lastErrorText
        fireflies.lastSync.reset();
        // QJsonObject returns its keys in sorted order, so the expected list is alphabetical and
        // does not follow the order of the members.
        QCOMPARE(keysOf(fireflies),
                 (QStringList{u"email"_s, u"id"_s, u"includeEveryone"_s, u"isEnabled"_s, u"name"_s, u"needsReauth"_s}));
        QVERIFY(!json::toBytes(linear).contains("null"));
    }

    // A record read without "addedAt" takes the time of reading, each read its own,
    // and keeps it once written back.
    void addedAtTakenAtReading() {
        json::Decoder d = decodechecks::decoderAt(kNow);
        const auto first = json::fromBytes<SlackConnection>(R"({"id":"a"})", d);
        // Moves the clock of the same decoder between two reads. The second record gets 14:05:10,
        // one second after the first, so the time is taken at each read and not once per decoder.
        d.setNow(kNow.addSecs(1));
        const auto second = json::fromBytes<SlackConnection>(R"({"id":"a"})", d);
        QCOMPARE(first.addedAt, kNow);
        QCOMPARE(second.addedAt, kNow.addSecs(1));
        QCOMPARE(json::toJson(second).toObject().value("addedAt"_L1), QJsonValue(u"2026-03-01T14:05:10Z"_s));
        QCOMPARE(json::fromBytes<SlackConnection>(json::toBytes(second), d), second);
    }

    void firefliesItem_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");  // -1: reads
        QTest::addColumn<QString>("path");
        // Holds the required members except index and has no braces. Each row that uses it adds
        // the opening brace, its own index if any, and the closing brace.
        const QByteArray base = R"("itemId":"a1","transcriptId":"tr","transcriptTitle":"Weekly",)"
                                R"("meetingAt":"2026-02-27T10:00:00Z","text":"Send deck")";
        QTest::newRow("owner null, no link") << "{" + base + R"(,"index":0,"owner":null})" << -1 << "";
        QTest::newRow("all keys") << "{" + base + R"(,"index":3,"owner":"Ann","transcriptUrl":"https://ff.test/t/1"})"
                                  << -1 << "";
        QTest::newRow("no index") << "{" + base + "}" << int(Kind::KeyNotFound) << "index";
        // A fraction in a whole-number field counts as bad content, not as a wrong type, since 1.5
        // is still a JSON number.
        QTest::newRow("index with a fraction")
            << "{" + base + R"(,"index":1.5})" << int(Kind::DataCorrupted) << "index";
        // Spelled out in full because base already contains "text"; the row has to leave that key
        // out.
        QTest::newRow("no text") << QByteArray(R"({"itemId":"a1","transcriptId":"tr","transcriptTitle":"W",)"
                                               R"("meetingAt":"2026-02-27T10:00:00Z","index":0})")
                                 << int(Kind::KeyNotFound) << "text";
        // null in a required field is an error of its own kind, ValueNotFound, while null in the
        // optional owner simply means no value.
        QTest::newRow("meetingAt null") << QByteArray(R"({"itemId":"a1","transcriptId":"tr","transcriptTitle":"W",)"
                                                      R"("meetingAt":null,"text":"x","index":0})")
                                        << int(Kind::ValueNotFound) << "meetingAt";
    }
    void firefliesItem() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, path);
        // Separates rows that must fail from those that must read, marked -1. This relies on no
        // Kind having a negative value.
        if (kind >= 0) {
            const auto error = decodeFailure<FirefliesItem>(text);
            QVERIFY(error);
            QCOMPARE(int(error->kind()), kind);
            QCOMPARE(error->path(), path);
            return;
        }
        const auto item = json::fromBytes<FirefliesItem>(text);
        QCOMPARE(item.meetingAt, utc("2026-02-27T10:00:00Z"));
        QCOMPARE(roundTripped(item), item);
        const QJsonObject written = json::toJson(item).toObject();
        // Ties each optional key to its member. For the row with "owner":null the member is empty
        // after reading, so the key disappears on writing instead of coming back as null.
        QCOMPARE(written.contains("owner"_L1), item.owner.has_value());
        QCOMPARE(written.contains("transcriptUrl"_L1), item.transcriptUrl.has_value());
    }

    void equalityAndHash() {
        GitHubConnection a;
        a.id = u"g"_s;
        a.login = u"ann"_s;
        GitHubConnection b = a;
        QCOMPARE(qHash(a), qHash(b));
        b.subscribedRepos = {u"x/y"_s};
        // For unequal records only inequality is checked, not different hashes, because two
        // unequal values may share a hash.
        QVERIFY(a != b);
        LinearConnection l;
        l.id = u"l"_s;
        LinearConnection m = l;
        QCOMPARE(qHash(l), qHash(m));
        m.teamNames.insert(u"t"_s, u"T"_s);
        QVERIFY(l != m);
        // The repeated l is dropped while m stays, though the two differ only in teamNames. This
        // needs hash and equality to work together.
        const QSet<LinearConnection> set{l, m, l};
        QCOMPARE(set.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestConnections)
}  // namespace tst_Connections
#include "tst_Connections.moc"
