/*
 * Checks how an update feed is read and how versions are ranked. The sample feed is loaded once
 * and shared by the tests: one compares its parsed items field by field, one feeds broken input to
 * the parser, and another picks an update from the parsed list. The version table stands apart
 * from the feed and pins down the ordering on which picking an update rests.
 */
#include "Services/Desktop/Appcast.h"

#include "TestConfig.h"

#include <QTest>

namespace tst_Appcast {
namespace {

// Returns an empty array when the file can't be opened, because this runs while statics are set
// up, before a test could report a failure. The check at the top of readsItems turns that into a
// visible one.
QByteArray readFeed() {
    QFile file(PLENWICK_SOURCE_DIR "/tests/unit/Services/data/appcast.xml");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kFeed = readFeed();

}  // namespace

class TestAppcast : public QObject {
    Q_OBJECT

private slots:
    void readsItems() {
        QVERIFY(!kFeed.isEmpty());
        const QList<AppcastItem> items = Appcast::parse(kFeed);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0], (AppcastItem{"Plenwick 1.4", "212", "1.4", QUrl("https://plenwick.app/releases/1.4")}));
        QCOMPARE(items[1], (AppcastItem{"From the enclosure, notes only", "200", "1.3",
                                        QUrl("http://plenwick.app/notes/1.3.html")}));
        QCOMPARE(items[2].version, "150");
        QCOMPARE(items[2].page, QUrl());  // neither link is a web page
        QCOMPARE(items[2].displayVersion(), "150");
    }

    void rejectsWhatIsNotAFeed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html page") << QByteArray("<!doctype html><html><body>Not found</body></html>");
        QTest::newRow("json") << QByteArray("{\"version\": \"2\"}");
        // Ends inside the first item, so its tags are still open: XML that stops halfway must be
        // refused, not read as a shorter list.
        QTest::newRow("cut short") << kFeed.left(kFeed.indexOf("</item>"));
        QTest::newRow("atom feed") << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\"></feed>");
    }
    void rejectsWhatIsNotAFeed() {
        QFETCH(QByteArray, bytes);
        try {
            Appcast::parse(bytes);
            QFAIL("read as a feed");
        } catch (const UpdaterError& e) {
            QCOMPARE(e.kind(), UpdaterError::Kind::unreadable);
            QCOMPARE(e.message(), "The update feed couldn't be read.");
        }
    }

    void emptyChannel() {
        QCOMPARE(Appcast::parse("<rss version=\"2.0\"><channel><title>x</title></channel></rss>").size(), 0);
    }

    void compareVersions_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "1.2.3"
                               << "1.2.3" << 0;
        // As numbers 10 is above 9; as text "1.10" would sort below "1.9".
        QTest::newRow("numbers, not text") << "1.10"
                                           << "1.9" << 1;
        QTest::newRow("trailing zero") << "1.2"
                                       << "1.2.0" << 0;
        QTest::newRow("longer release") << "1.2.1"
                                        << "1.2" << 1;
        // Letters after a number rank below the number standing alone, so 1.2b3 comes before the
        // finished 1.2. An added number does the opposite: 1.2.1 comes after 1.2.
        QTest::newRow("pre-release older") << "1.2b3"
                                           << "1.2" << -1;
        QTest::newRow("pre-releases") << "1.2b3"
                                      << "1.2b10" << -1;
        QTest::newRow("beta before rc") << "2.0beta"
                                        << "2.0rc1" << -1;
        QTest::newRow("letters ignore case") << "2.0RC1"
                                             << "2.0rc1" << 0;
        QTest::newRow("number beats letters") << "1.2.1"
                                              << "1.2b" << 1;
        QTest::newRow("build numbers") << "212"
                                       << "99" << 1;
        QTest::newRow("separators only separate") << "1-2_3"
                                                  << "1.2.3" << 0;
        QTest::newRow("empty") << ""
                               << "0" << 0;
        QTest::newRow("empty older") << ""
                                     << "0.1" << -1;
        // The first number doesn't fit in 64 bits, so an overflow must not make it look smaller
        // than 2.
        QTest::newRow("huge number") << "99999999999999999999999"
                                     << "2" << 1;
    }
    void compareVersions() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(Appcast::compareVersions(a, b), order);
        // Swapping the sides must flip the sign, so each row also covers the opposite order; for
        // equal versions -0 is still 0.
        QCOMPARE(Appcast::compareVersions(b, a), -order);
    }

    void newestNewerThan() {
        const QList<AppcastItem> items = Appcast::parse(kFeed);
        const auto newest = Appcast::newestNewerThan(items, "100", "1.0");
        QVERIFY(newest);
        QCOMPARE(newest->version, "212");

        QVERIFY(!Appcast::newestNewerThan(items, "212", "1.4"));
        // Build 300 is above 212, so nothing is offered, although short version 1.4 is above 0.1.
        QVERIFY(!Appcast::newestNewerThan(items, "300", "0.1"));  // the build decides
        QCOMPARE(Appcast::newestNewerThan(items, "205", "1.3.5")->version, "212");

        // Without build numbers the short versions are compared.
        const QList<AppcastItem> shortOnly{{"a", "", "2.0b1", {}}, {"b", "", "1.9", {}}};
        QCOMPARE(Appcast::newestNewerThan(shortOnly, "", "1.8")->shortVersionString, "2.0b1");
        // 2.0b1 beats 1.9 within the list but is a pre-release of 2.0, so someone on 2.0 is
        // offered nothing.
        QVERIFY(!Appcast::newestNewerThan(shortOnly, "", "2.0"));
        QVERIFY(!Appcast::newestNewerThan({}, "1", "1.0"));
    }
};

QTEST_GUILESS_MAIN(TestAppcast)
}  // namespace tst_Appcast
#include "tst_Appcast.moc"
