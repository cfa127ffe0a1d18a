// The Shortcuts page's card, the About page's version line and links, and the
// Updates page's age of the last check.

#include "Views/Settings/Pages/ShortcutsAboutModels.h"
#include "Views/Settings/Window/SettingsRules.h"

#include <QTest>

namespace tst_ShortcutsAbout {
using namespace Qt::StringLiterals;

namespace {

// Returns the keys of the first row with this exact title, searching the groups in order. An
// unknown title gives an empty string, so a renamed row makes the tests that look it up fail.
QString keysOf(const QString& title) {
    for (const auto& group : shortcutsRules::groups())
        for (const auto& row : group.rows)
            if (row.title == title) return row.keys;
    return {};
}

}  // namespace

class TestShortcutsAbout : public QObject {
    Q_OBJECT

private slots:
    void theCard() {
        const auto& groups = shortcutsRules::groups();
        QStringList titles;
        int rows = 0;
        for (const auto& group : groups) {
            titles << group.title;
            rows += group.rows.size();
        }
        QCOMPARE(titles, (QStringList{u"Everywhere"_s, u"Calendar"_s, u"App"_s, u"Menu bar panel"_s}));
        // Summed over all four groups, so a row added to or dropped from any of them has to be
        // reflected here.
        QCOMPARE(rows, 17);
        QCOMPARE(groups.first().rows.first().title, u"Ask Plenwick"_s);
        QCOMPARE(groups.last().rows.last().title, u"Quit"_s);
    }

    void caps_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("new event as the menu binds it") << u"New event"_s << QStringList{u"Ctrl"_s, u"N"_s};
        QTest::newRow("new task as the menu binds it") << u"New task"_s << QStringList{u"Ctrl"_s, u"Shift"_s, u"N"_s};
        QTest::newRow("ask") << u"Ask Plenwick"_s << QStringList{u"Ctrl"_s, u"J"_s};
        // Two rows may carry the same keys. The lookup goes by title, so this row and the one
        // above are checked separately.
        QTest::newRow("join the same keys") << u"Join current meeting"_s << QStringList{u"Ctrl"_s, u"J"_s};
        // The modifier is drawn once and the three alternatives follow it, which makes four caps
        // for three shortcuts.
        QTest::newRow("alternatives side by side")
            << u"Day · Week · Month"_s << QStringList{u"Ctrl"_s, u"1"_s, u"2"_s, u"3"_s};
        QTest::newRow("find a time") << u"Find a time"_s << QStringList{u"Ctrl"_s, u"Alt"_s, u"F"_s};
        QTest::newRow("toggle sidebar, no Super key")
            << u"Toggle sidebar"_s << QStringList{u"Ctrl"_s, u"Alt"_s, u"S"_s};
        QTest::newRow("open from the panel") << u"Open Plenwick"_s << QStringList{u"Ctrl"_s, u"Return"_s};
    }
    void caps() {
        QFETCH(QString, title);
        QFETCH(QStringList, caps);
        QStringList shown;
        // Held in a local because keyCaps() is given a view of it: a temporary written straight
        // into the range-for could be gone before the loop reads its caps.
        const QString keys = keysOf(title);
        for (const auto& cap : settingsRules::keyCaps(QStringView(keys))) shown << cap.text;
        QCOMPARE(shown, caps);
    }

    // The sign is U+2212, the true minus, so keys that end in an ordinary hyphen fail.
    void textSizeEndsWithAMinusSign() { QVERIFY(keysOf(u"Bigger · Smaller event text"_s).endsWith(QChar(0x2212))); }

    void versionAndBuild() {
        // Without a value the version falls back to 0.1 and the build to 1. A build is trimmed, so
        // " 118 " reads 118, and an empty one takes the fallback as a missing one does.
        QCOMPARE(aboutRules::version(std::nullopt), u"0.1"_s);
        QCOMPARE(aboutRules::build(std::nullopt), u"1"_s);
        QCOMPARE(aboutRules::version(u"2.4"_s), u"2.4"_s);
        QCOMPARE(aboutRules::build(u" 118 "_s), u"118"_s);
        QCOMPARE(aboutRules::build(u""_s), u"1"_s);
    }

    void links() {
        // The base is passed with a trailing slash to show that it is dropped: the paths then join
        // with a single slash, and the Website entry has none at its end.
        const auto links = aboutRules::links(u"https://example.com/"_s, u"help@example.com"_s);
        QStringList titles, addresses, tips;
        for (const auto& link : links) {
            titles << link.title;
            addresses << link.address;
            tips << link.tip;
        }
        QCOMPARE(titles, (QStringList{u"Website"_s, u"Help"_s, u"Privacy"_s, u"Terms"_s, u"Contact"_s}));
        QCOMPARE(addresses,
                 (QStringList{u"https://example.com"_s, u"https://example.com/faq"_s, u"https://example.com/privacy"_s,
                              u"https://example.com/terms"_s, u"mailto:help@example.com"_s}));
        QCOMPARE(tips.first(), u"https://example.com"_s);
        // The mail link's tip is the plain address, while the address the link opens carries the
        // mailto: scheme.
        QCOMPARE(tips.last(), u"help@example.com"_s);
    }

    void lastChecked_data() {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 s") << qint64(30) << u"checked just now"_s;
        QTest::newRow("90 s") << qint64(90) << u"checked 1m ago"_s;
        // Ages are cut down to whole units, not rounded: 59:59 is still 59m and 90 minutes are 1h.
        // Hours are not turned into days, so two days read 48h.
        QTest::newRow("59:59") << qint64(59 * 60 + 59) << u"checked 59m ago"_s;
        QTest::newRow("90 min") << qint64(90 * 60) << u"checked 1h ago"_s;
        QTest::newRow("two days") << qint64(48 * 3600) << u"checked 48h ago"_s;
        // A check dated 300 seconds after now gives a negative age, which reads as just now rather
        // than as a negative number.
        QTest::newRow("ahead of the clock") << qint64(-300) << u"checked just now"_s;
    }
    void lastChecked() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // The current time is an argument, so a fixed moment keeps the rows independent of the
        // machine's clock.
        const QDateTime now = QDateTime::fromString(u"2025-03-04T10:00:00Z"_s, Qt::ISODate);
        QCOMPARE(updatesRules::lastChecked(now.addSecs(-secondsAgo), now), text);
        // An invalid QDateTime is how "never checked" is passed in.
        QCOMPARE(updatesRules::lastChecked(QDateTime(), now), u"not checked yet"_s);
    }

    // Up to date only after a check said so.
    void updatesTitle() {
        const QDateTime checked = QDateTime::fromString(u"2025-03-04T10:00:00Z"_s, Qt::ISODate);
        // The time of the last check separates the first two titles: with no update found, an
        // invalid time means nobody has looked yet. The flag in front selects the third title, the
        // one that names the version.
        QCOMPARE(updatesRules::title(false, QString(), QDateTime()), u"Not checked for updates yet"_s);
        QCOMPARE(updatesRules::title(false, QString(), checked), u"You\u2019re up to date"_s);
        QCOMPARE(updatesRules::title(true, u"2.4"_s, checked), u"Plenwick 2.4 is ready"_s);
    }
};

QTEST_GUILESS_MAIN(TestShortcutsAbout)
}  // namespace tst_ShortcutsAbout
#include "tst_ShortcutsAbout.moc"
