// Opening at login: the autostart entry written into a folder of the test's own.

#include "Services/Desktop/LoginItem.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace tst_LoginItem {
using namespace Qt::StringLiterals;

class TestLoginItem : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString folder() const { return m_dir.filePath(u"autostart"_s); }

    // Reads the raw text after "Exec=" (five characters) of the first such line, because QSettings
    // would undo the very escapes under test. A missing file or line gives a null string.
    static QString execLine(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("Exec=")) return QString::fromUtf8(line.mid(5));
        return {};
    }

private slots:
    // Each test starts without the folder, so enable() has to create it. Removing a folder that
    // does not exist counts as success.
    void init() { QVERIFY(QDir(folder()).removeRecursively()); }

    void execValue_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << u"/usr/bin/plenwick"_s << u"\"/usr/bin/plenwick\""_s;
        QTest::newRow("spaces") << u"/home/ana/My Apps/plenwick"_s << u"\"/home/ana/My Apps/plenwick\""_s;
        // A field code, a quote, a variable, a backquote and a backslash: each stays one literal character.
        QTest::newRow("percent") << u"/opt/100%f/plenwick"_s << u"\"/opt/100%%f/plenwick\""_s;
        // Two layers of escaping, undone in turn by a desktop entry reader. The path a"b is
        // written a\\"b; reading the string value gives a\"b, and removing the quoting gives a"b.
        // A single backslash therefore becomes four in the file.
        QTest::newRow("quote") << u"/opt/a\"b/plenwick"_s << u"\"/opt/a\\\\\"b/plenwick\""_s;
        QTest::newRow("dollar") << u"/opt/$HOME/plenwick"_s << u"\"/opt/\\\\$HOME/plenwick\""_s;
        QTest::newRow("backquote") << u"/opt/`id`/plenwick"_s << u"\"/opt/\\\\`id\\\\`/plenwick\""_s;
        QTest::newRow("backslash") << u"/opt/a\\b/plenwick"_s << u"\"/opt/a\\\\\\\\b/plenwick\""_s;
        // A null expected value means the path must be refused. Written as it is, this one would
        // put a second Exec line into the entry.
        QTest::newRow("line break") << u"/opt/a\nExec=rm/plenwick"_s << QString();
        QTest::newRow("carriage return") << u"/opt/a\rb"_s << QString();
        QTest::newRow("tab") << u"/opt/a\tb"_s << QString();
        QTest::newRow("relative") << u"bin/plenwick"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void execValue() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        const std::optional<QString> value = LoginItem::execValue(program);
        // Tests for null, not empty, since null is the table's mark for a refused path.
        QCOMPARE(value.has_value(), !exec.isNull());
        if (value) QCOMPARE(*value, exec);
    }

    void writesAndRemovesTheEntry() {
        LoginItem item(folder(), u"/home/ana/My Apps/plenwick"_s);
        QVERIFY(!item.isEnabled());
        QVERIFY(item.enable());
        QVERIFY(item.isEnabled());

        // The desktop's own reader sees one entry that starts the program by its full path.
        QSettings entry(item.entryPath(), QSettings::IniFormat);
        entry.beginGroup(u"Desktop Entry"_s);
        QCOMPARE(entry.value(u"Type"_s).toString(), u"Application"_s);
        QCOMPARE(entry.value(u"Name"_s).toString(), u"Plenwick"_s);
        QCOMPARE(execLine(item.entryPath()), u"\"/home/ana/My Apps/plenwick\""_s);

        QVERIFY(item.disable());
        QVERIFY(!item.isEnabled());
        QVERIFY(!QFile::exists(item.entryPath()));
        // Disabling twice still succeeds: the entry being absent is the state asked for.
        QVERIFY(item.disable());
    }

    void aRefusedPathWritesNothing() {
        LoginItem item(folder(), u"/opt/a\nX-Evil=1/plenwick"_s);
        QVERIFY(!item.enable());
        QVERIFY(!item.isEnabled());
        QVERIFY(!QFile::exists(item.entryPath()));
    }

    void aHiddenEntryIsOff() {
        LoginItem item(folder(), u"/usr/bin/plenwick"_s);
        QVERIFY(item.enable());
        QFile file(item.entryPath());
        // Appending places the key in the file's last group. The entry still exists afterwards, so
        // isEnabled() has to look at its content and not just at its presence.
        QVERIFY(file.open(QIODevice::Append));
        file.write("Hidden=true\n");
        // Closing flushes the line to disk before isEnabled() reads the file.
        file.close();
        QVERIFY(!item.isEnabled());
    }

    void anUnwritableFolderFails() {
        // A file where the folder should be.
        QFile blocker(folder());
        // A plain file in the way makes creating the folder fail even for root, which permission
        // bits would not stop.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LoginItem item(folder(), u"/usr/bin/plenwick"_s);
        QVERIFY(!item.enable());
        QVERIFY(!item.isEnabled());
        // init() clears only a directory, so the blocking file has to be removed here.
        QVERIFY(QFile::remove(folder()));
    }
};

QTEST_GUILESS_MAIN(TestLoginItem)
}  // namespace tst_LoginItem
#include "tst_LoginItem.moc"
