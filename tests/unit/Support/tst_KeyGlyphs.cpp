// Key combinations written with the Mac glyphs, spelled the way this desktop's
// menus spell them: Command as Ctrl, Option as Alt, Control as Meta.

#include "Support/Kit/KeyGlyphs.h"

#include <QKeySequence>
#include <QTest>

namespace tst_KeyGlyphs {
using namespace Qt::StringLiterals;

class TestKeyGlyphs : public QObject {
    Q_OBJECT

private slots:
    void spellings_data() {
        QTest::addColumn<QString>("glyphs");
        QTest::addColumn<QString>("portable");
        QTest::newRow("command") << u"\u2318K"_s << u"Ctrl+K"_s;
        QTest::newRow("control command") << u"\u2303\u2318S"_s << u"Meta+Ctrl+S"_s;
        QTest::newRow("shift command") << u"\u21E7\u2318J"_s << u"Ctrl+Shift+J"_s;
        QTest::newRow("option return") << u"\u2325\u23CE"_s << u"Alt+Return"_s;
        QTest::newRow("comma") << u"\u2318,"_s << u"Ctrl+,"_s;
        QTest::newRow("lower-case key") << u"\u2318r"_s << u"Ctrl+R"_s;
        QTest::newRow("arrow") << u"\u2318\u2190"_s << u"Ctrl+Left"_s;
        QTest::newRow("escape") << u"\u238B"_s << u"Esc"_s;
        QTest::newRow("plain key") << u"F10"_s << u"F10"_s;
        QTest::newRow("modifiers only") << u"\u2318"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void spellings() {
        QFETCH(QString, glyphs);
        QFETCH(QString, portable);
        QCOMPARE(kit::KeyGlyphs::portable(glyphs), portable);
        // People read what the menus show for the same keys.
        QCOMPARE(kit::KeyGlyphs::native(glyphs),
                 QKeySequence::fromString(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText));
    }

    void hints() {
        QCOMPARE(kit::KeyGlyphs::hint(u"Search"_s, u"\u2318K"_s), u"Search (Ctrl+K)"_s);
        // No combination, no empty parentheses.
        QCOMPARE(kit::KeyGlyphs::hint(u"Today"_s, u""_s), u"Today"_s);
    }
};

QTEST_GUILESS_MAIN(TestKeyGlyphs)
}  // namespace tst_KeyGlyphs
#include "tst_KeyGlyphs.moc"
