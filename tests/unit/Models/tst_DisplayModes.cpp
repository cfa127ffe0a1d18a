/*
 * Checks the raw texts of the display enums and the small value types for guests, slot prompts and
 * event drafts. checkRawValues does the enum work for any case list, while the remaining tests
 * build values directly and compare them. The expected enum lists are complete and in order, so
 * adding, renaming or moving a case means changing its list here.
 */
#include "DecodeChecks.h"
#include "Models/AllDayRowMode.h"
#include "Models/Appearance.h"
#include "Models/CalendarMode.h"
#include "Models/EventDraft.h"
#include "Models/GuestPick.h"
#include "Models/SidebarItem.h"
#include "Models/SlotPrompt.h"

#include <QSet>
#include <QTest>

namespace tst_DisplayModes {
using namespace Qt::StringLiterals;

namespace {

// Every case's raw text, in order, reads back exactly and only exactly.
template <class E>
void checkRawValues(const QStringList& texts) {
    // The size check has to come first: it leaves the function on a mismatch, so the loop never
    // indexes texts past its end.
    const QList<E> cases = json::allCases<E>();
    QCOMPARE(cases.size(), texts.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // Case numbers start at 0 and run without gaps, matching the position in the list.
        QCOMPARE(int(cases[i]), int(i));
        QCOMPARE(json::rawValue(cases[i]), texts[i]);
        QCOMPARE(json::fromRawValue<E>(texts[i]), cases[i]);
        // Works only for texts with a lowercase letter; one unchanged by toUpper() would read back
        // as a valid case.
        QCOMPARE(json::fromRawValue<E>(texts[i].toUpper()), std::nullopt);
        QCOMPARE(json::fromRawValue<E>(texts[i] + u' '), std::nullopt);
    }
    QCOMPARE(json::fromRawValue<E>(u""), std::nullopt);
    QCOMPARE(QSet<E>(cases.begin(), cases.end()).size(), cases.size());
}

}  // namespace

class TestDisplayModes : public QObject {
    Q_OBJECT

private slots:
    void rawValues() {
        checkRawValues<AllDayRowMode>({u"compact"_s, u"expanded"_s, u"hidden"_s});
        // A failed QCOMPARE returns only from checkRawValues, not from this slot, so the slot has
        // to stop by itself before trying the next enum.
        if (QTest::currentTestFailed()) return;
        checkRawValues<CalendarMode>({u"day"_s, u"week"_s, u"month"_s});
        if (QTest::currentTestFailed()) return;
        checkRawValues<SidebarItem>({u"inbox"_s, u"someday"_s, u"linear"_s, u"completed"_s, u"trashed"_s});
        if (QTest::currentTestFailed()) return;
        checkRawValues<Appearance>({u"system"_s, u"light"_s, u"dark"_s});
    }

    void storedModesTravelAsRawText() {
        QCOMPARE(json::toBytes(Appearance::dark), QByteArray("\"dark\""));
        QCOMPARE(json::fromBytes<AllDayRowMode>("\"expanded\""), AllDayRowMode::expanded);
        QVERIFY(decodechecks::decodeFailure<Appearance>("\"Light\""));
        // The number of a case is not accepted in its place: 1 is the position of expanded, yet
        // only the text "expanded" reads.
        QVERIFY(decodechecks::decodeFailure<AllDayRowMode>("1"));
    }

    void guestDisplayName_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");  // null: absent
        QTest::addColumn<QString>("shown");
        QTest::newRow("name kept") << u"ann@x.test"_s << u"ann van Dijk"_s << u"ann van Dijk"_s;
        // The part before @ is split at dots, hyphens and underscores, and each piece gets a
        // capital: mary, jane, o, neil.
        QTest::newRow("empty name") << u"mary-jane.o_neil@x.test"_s << u""_s << u"Mary Jane O Neil"_s;
        // The rest of each piece is lowercased, so JOHN becomes John. A given name is shown
        // untouched, as the row above with "ann van Dijk" shows.
        QTest::newRow("no name") << u"JOHN.SMITH@x.test"_s << QString() << u"John Smith"_s;
        QTest::newRow("empty pieces dropped") << u"a..b__c@x.test"_s << QString() << u"A B C"_s;
        QTest::newRow("leading @") << u"@team@x.test"_s << QString() << u"Team"_s;
        QTest::newRow("no @") << u"ops"_s << QString() << u"Ops"_s;
        // No piece is left to build a name from, so the e-mail is shown as it stands.
        QTest::newRow("only separators") << u"@@"_s << QString() << u"@@"_s;
        QTest::newRow("empty e-mail") << QString() << QString() << QString();
        QTest::newRow("non-Latin") << u"élodie.çağ@x.test"_s << QString() << u"Élodie Çağ"_s;
    }
    void guestDisplayName() {
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // Tests isNull() and not isEmpty(), so an empty name still reaches GuestPick as a present
        // value, apart from an absent one.
        GuestPick pick{email, name.isNull() ? std::nullopt : std::optional<QString>(name), std::nullopt};
        QCOMPARE(pick.displayName(), shown);
    }

    void guestIdentityAndEquality() {
        const GuestPick a{u"Ann@X.test"_s, std::nullopt, std::nullopt};
        const GuestPick b{u"ann@x.test"_s, std::nullopt, std::nullopt};
        QCOMPARE(a.id(), b.id());
        QCOMPARE(a.id(), u"ann@x.test"_s);
        // The id ignores letter case but equality does not, so two picks of one guest can share an
        // id and still be unequal.
        QVERIFY(a != b);
        GuestPick c = b;
        QCOMPARE(c, b);
        QCOMPARE(qHash(c), qHash(b));
        c.photoURL = QUrl(u"https://x.test/p.png"_s);
        QVERIFY(c != b);
        // Four entries leave three: a differs in case, c in its photo, and the second b is a
        // duplicate.
        QCOMPARE((QSet<GuestPick>{a, b, c, b}).size(), 3);
    }

    void slotPromptEquality() {
        // Midnight UTC on 2026-03-01, which puts the slot's start, nine hours later, at 09:00.
        const QDateTime day = QDateTime::fromSecsSinceEpoch(1772323200, Qt::UTC);
        const SlotPrompt p{day, day.addSecs(9 * 3600), 30, std::nullopt, false};
        SlotPrompt q = p;
        QCOMPARE(q, p);
        q.taskID = QUuid::createUuid();
        QVERIFY(q != p);
        // Drops the taskID again, so that docked is the only difference in the next check.
        q = p;
        q.docked = true;
        QVERIFY(q != p);
    }

    void draftsHaveTheirOwnIdentity() {
        const EventDraft a;
        const EventDraft b;
        QVERIFY(!a.id.isNull());
        // The id is made anew for each default-constructed draft; one shared default would make
        // these equal.
        QVERIFY(a.id != b.id);
        QVERIFY(a.location.isEmpty() && a.notes.isEmpty() && a.guests.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDisplayModes)
}  // namespace tst_DisplayModes
#include "tst_DisplayModes.moc"
