// Key combinations written with the glyphs, spelled the way this desktop's
// menus spell them: Command as Ctrl, Option as Alt, Control as Alt too (Super is
// the desktop's), with Shift where the desktop takes the Ctrl+Alt combination.

#include "Support/Kit/KeyGlyphs.h"

#include <QKeySequence>
#include <QTest>

namespace tst_KeyGlyphs {
using namespace Qt::StringLiterals;

// In the escapes, U+2318 is Command, U+2303 Control, U+2325 Option and U+21E7 Shift. The joined
// spelling and the list of caps must agree on what these become, including the extra Shift for T.
class TestKeyGlyphs : public QObject {
    Q_OBJECT

private slots:
    void spellings_data() {
        QTest::addColumn<QString>("glyphs");
        QTest::addColumn<QString>("portable");
        QTest::newRow("command") << u"\u2318K"_s << u"Ctrl+K"_s;
        // Modifiers come out as Ctrl, Alt, Shift whatever the order of the glyphs: Control stands
        // first here, yet its Alt follows Ctrl.
        QTest::newRow("control command") << u"\u2303\u2318S"_s << u"Ctrl+Alt+S"_s;
        QTest::newRow("control command M") << u"\u2303\u2318M"_s << u"Ctrl+Alt+M"_s;
        // Ctrl+Alt+T opens the desktop's terminal.
        QTest::newRow("control command T") << u"\u2303\u2318T"_s << u"Ctrl+Alt+Shift+T"_s;
        // Next to Command, Option gives the same Ctrl+Alt pair that Control gives above.
        QTest::newRow("option command") << u"\u2325\u2318F"_s << u"Ctrl+Alt+F"_s;
        QTest::newRow("command return") << u"\u2318\u23CE"_s << u"Ctrl+Return"_s;
        QTest::newRow("shift command") << u"\u21E7\u2318J"_s << u"Ctrl+Shift+J"_s;
        QTest::newRow("option return") << u"\u2325\u23CE"_s << u"Alt+Return"_s;
        QTest::newRow("comma") << u"\u2318,"_s << u"Ctrl+,"_s;
        QTest::newRow("lower-case key") << u"\u2318r"_s << u"Ctrl+R"_s;
        QTest::newRow("arrow") << u"\u2318\u2190"_s << u"Ctrl+Left"_s;
        QTest::newRow("escape") << u"\u238B"_s << u"Esc"_s;
        // F10 passes through as one key, not as F, 1 and 0.
        QTest::newRow("plain key") << u"F10"_s << u"F10"_s;
        // Modifiers without a key are no combination, so the result is empty rather than "Ctrl+".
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

    void noSuperKey_data() {
        QTest::addColumn<QString>("glyphs");
        // The last entry has Control without Command, so the rule is also tried where no Ctrl is
        // involved.
        for (const char* keys : {"\u2303\u2318S", "\u2303\u2318M", "\u2303\u2318T", "\u2303K"})
            QTest::newRow(keys) << QString::fromUtf8(keys);
    }
    void noSuperKey() {
        QFETCH(QString, glyphs);
        const QKeySequence keys =
            QKeySequence::fromString(kit::KeyGlyphs::portable(glyphs), QKeySequence::PortableText);
        // An empty spelling would parse to no keys at all; checking the count first makes keys[0]
        // valid.
        QCOMPARE(keys.count(), 1);
        // Outside macOS, Qt reports the Super key as MetaModifier.
        QVERIFY(!(keys[0].keyboardModifiers() & Qt::MetaModifier));
    }

    void caps_data() {
        QTest::addColumn<QString>("glyphs");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("command") << u"\u2318K"_s << QStringList{u"Ctrl"_s, u"K"_s};
        QTest::newRow("control command") << u"\u2303\u2318S"_s << QStringList{u"Ctrl"_s, u"Alt"_s, u"S"_s};
        QTest::newRow("control command T")
            << u"\u2303\u2318T"_s << QStringList{u"Ctrl"_s, u"Alt"_s, u"Shift"_s, u"T"_s};
        QTest::newRow("shift command") << u"\u21E7\u2318J"_s << QStringList{u"Ctrl"_s, u"Shift"_s, u"J"_s};
        // U+21A9 is a second Return glyph and is read like U+23CE.
        QTest::newRow("command return") << u"\u2318\u21A9"_s << QStringList{u"Ctrl"_s, u"Return"_s};
        // Each character after the modifiers gets a cap of its own, so one text can stand for a
        // choice of keys.
        QTest::newRow("several keys") << u"\u2318123"_s << QStringList{u"Ctrl"_s, u"1"_s, u"2"_s, u"3"_s};
        QTest::newRow("arrows") << u"\u2318\u2190\u2192"_s << QStringList{u"Ctrl"_s, u"Left"_s, u"Right"_s};
        // The plus is a key here although it also joins the spelled form; splitting "Ctrl++" at
        // every plus would lose it.
        QTest::newRow("plus") << u"\u2318+"_s << QStringList{u"Ctrl"_s, u"+"_s};
        QTest::newRow("escape") << u"\u238B"_s << QStringList{u"Esc"_s};
    }
    void caps() {
        QFETCH(QString, glyphs);
        QFETCH(QStringList, caps);
        QCOMPARE(kit::KeyGlyphs::caps(glyphs), caps);
    }

    void shownKeys() {
        QCOMPARE(kit::KeyGlyphs::shown(u"\u2318\u23CE"_s), u"Ctrl+Return"_s);
        // A lone Return glyph comes back unchanged; it is spelled out when a modifier stands
        // before it, as above.
        QCOMPARE(kit::KeyGlyphs::shown(u"\u23CE"_s), u"\u23CE"_s);
        QCOMPARE(kit::KeyGlyphs::shown(QString()), QString());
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
