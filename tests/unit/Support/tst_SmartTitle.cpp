/*
 * Runs SmartTitle::clean over a table of meeting titles, each with the names and addresses that
 * count as the user's own, and compares the result with the expected title. The rows pin down
 * three decisions: whether booking words are stripped, where the rest is split into parts, and
 * which parts are dropped as the user's.
 */
#include "Support/SmartTitle.h"

#include <QTest>

namespace tst_SmartTitle {
class TestSmartTitle : public QObject {
    Q_OBJECT

private slots:
    void clean_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("me");
        QTest::addColumn<QString>("expected");
        const QStringList bob{QStringLiteral("Bob Smith"), QStringLiteral("bob.smith@acme.com")};

        // White space
        QTest::newRow("blank title unchanged") << " \t\n " << bob << " \t\n ";
        QTest::newRow("runs of white space collapse") << "  Team\t\tsync \u2028notes\r\n" << bob << "Team sync notes";
        QTest::newRow("empty title") << "" << bob << "";

        // Booking boilerplate
        QTest::newRow("duration booking, one is me")
            << "30 min meeting with Jane Doe and Bob Smith" << bob << "Jane Doe";
        // Once booking words are stripped, the parts are joined with a comma even if none of them
        // was dropped.
        QTest::newRow("duration booking, neither is me")
            << "30 Minute Meeting between Jane Doe and Alex Roe" << bob << "Jane Doe, Alex Roe";
        QTest::newRow("duration glued to unit") << "15min intro call with Jane / bob" << bob << "Jane";
        QTest::newRow("hours with one other") << "2 HOURS workshop with the team" << bob << "the team";
        // Dropping the only part would leave nothing, so the name stays and just "Call with" goes.
        QTest::newRow("call with only me") << "Call with bob smith" << bob << "bob smith";
        QTest::newRow("zoom any case with only me") << "ZOOM WITH Bob S" << bob << "Bob S";
        QTest::newRow("video call between") << "Video call between Jane and Bob" << bob << "Jane";
        QTest::newRow("phone call, nothing removed") << "phone call with Jane <> Alex" << bob << "Jane, Alex";
        // "call" is not the first word, so nothing is stripped in front, yet the slash still
        // splits and Bob is dropped.
        QTest::newRow("word must start the title") << "Quick call with Jane / Bob" << bob << "Quick call with Jane";

        // Separators without boilerplate
        QTest::newRow("<> with me") << "Jane <> Bob" << bob << "Jane";
        // No booking words and no part of mine: the title keeps its own separator, unlike the
        // phone call row above, which turns it into a comma.
        QTest::newRow("<> without me") << "Jane <> Alex" << bob << "Jane <> Alex";
        QTest::newRow("<-> with me") << "Jane <-> Bob Smith" << bob << "Jane";
        QTest::newRow("| and &") << "Jane | Bob & Alex" << bob << "Jane, Alex";
        QTest::newRow("lower x") << "Jane x bob" << bob << "Jane";
        QTest::newRow("upper X") << "Jane X bob" << bob << "Jane";
        // "x" splits in either case, but "and" only in lower case, as in the Robert Jones row
        // below.
        QTest::newRow("AND does not split") << "Jane AND Bob" << bob << "Jane AND Bob";
        QTest::newRow("comma") << "Jane, Alex, Bob" << bob << "Jane, Alex";
        QTest::newRow("every part mine") << "Bob & bob smith" << bob << "Bob & bob smith";
        QTest::newRow("single part never shortened") << "Bob Smith" << bob << "Bob Smith";

        // How my name matches
        QTest::newRow("dots underscores hyphens") << "Jane / bob.smith / BOB_SMITH / bob-smith" << bob << "Jane";
        // The bracketed detail is ignored when matching Bob Smith but kept in the part that stays.
        QTest::newRow("trailing detail") << "Jane Doe (Globex) / Bob Smith (Acme Corp)" << bob << "Jane Doe (Globex)";
        QTest::newRow("first name and initial") << "Jane & Bob S." << bob << "Jane";
        // "St" is neither the initial of Smith nor the whole surname, so the part is not taken as
        // mine.
        QTest::newRow("first name and two letters") << "Jane & Bob St" << bob << "Jane & Bob St";
        QTest::newRow("one-letter first name not added")
            << "Jane & B" << QStringList{QStringLiteral("B Smith")} << "Jane & B";
        QTest::newRow("address in me gives local part")
            << "Jane and Robert Jones" << QStringList{QStringLiteral("robert_jones@corp.io")} << "Jane";
        // Addresses are cut to their local part in the user's list only, so the same address in a
        // title matches nothing.
        QTest::newRow("address in title is not reduced")
            << "Jane, bob.smith@acme.com" << bob << "Jane, bob.smith@acme.com";
        QTest::newRow("odd self names") << "Jane / Bob"
                                        << QStringList{QString(), QStringLiteral("@"), QStringLiteral("@@bob")}
                                        << "Jane";
        QTest::newRow("no self names") << "Jane / Bob" << QStringList{} << "Jane / Bob";
    }
    void clean() {
        QFETCH(QString, title);
        QFETCH(QStringList, me);
        QTEST(SmartTitle::clean(title, me), "expected");
    }
};

QTEST_GUILESS_MAIN(TestSmartTitle)
}  // namespace tst_SmartTitle
#include "tst_SmartTitle.moc"
