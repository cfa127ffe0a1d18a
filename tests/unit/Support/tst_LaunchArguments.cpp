/*
 * Checks how the program's argument list is split into a fixtures switch and the links to open.
 * Each row passes a full list, program name first, to LaunchArguments::parse.
 */
#include "Support/LaunchArguments.h"

#include <QTest>

namespace tst_LaunchArguments {
using namespace Qt::StringLiterals;

class TestLaunchArguments : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fixtures");
        QTest::addColumn<QStringList>("links");

        QTest::newRow("nothing") << QStringList{u"plenwick"_s} << false << QStringList{};
        QTest::newRow("fixtures") << QStringList{u"plenwick"_s, u"-PlenwickFixtures"_s} << true << QStringList{};
        QTest::newRow("a link from the desktop") << QStringList{u"/opt/plenwick"_s, u"plenwick://connect/slack"_s}
                                                 << false << QStringList{u"plenwick://connect/slack"_s};
        // The switch may stand between links, and the links keep their order.
        QTest::newRow("fixtures and links, any order")
            << QStringList{u"plenwick"_s, u"plenwick://a"_s, u"-PlenwickFixtures"_s, u"plenwick://b"_s} << true
            << QStringList{u"plenwick://a"_s, u"plenwick://b"_s};
        // The switch is matched with its case, so -plenwickfixtures does not turn fixtures on.
        // Unknown options and an empty argument are passed over without failing.
        QTest::newRow("other options are not links")
            << QStringList{u"plenwick"_s, u"-plenwickfixtures"_s, u"--verbose"_s, u""_s} << false << QStringList{};
    }

    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, fixtures);
        QFETCH(QStringList, links);
        const LaunchArguments parsed = LaunchArguments::parse(arguments);
        QCOMPARE(parsed.fixtures, fixtures);
        QCOMPARE(parsed.links, links);
    }

    // Reads this process's own state, so it fails if the test itself is started with the fixtures
    // switch.
    void thisProcessIsNotInFixturesMode() { QVERIFY(!LaunchArguments::fixturesMode()); }
};

QTEST_GUILESS_MAIN(TestLaunchArguments)
}  // namespace tst_LaunchArguments
#include "tst_LaunchArguments.moc"
