/*
 * Checks the text rules behind avatars, icon button labels, durations and spoken descriptions,
 * using plain strings and numbers. Each table lists inputs with the result expected, and QTEST
 * compares the call's result with the named column of the current row. The person tests build on
 * the initials rules, adding the choice between name and address and a "?" when nothing comes out.
 * The hue tests pin the index to a known hash, so a change of hash or of letter-case handling
 * shows up as a failure.
 */
#include "Support/Kit/KitText.h"

#include <QTest>

namespace tst_KitText {
using namespace kit;
using namespace Qt::StringLiterals;

class TestKitText : public QObject {
    Q_OBJECT

private slots:
    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("name and surname") << QStringLiteral("Ada Lovelace") << QStringLiteral("AL");
        // Only the first two parts count; the surname is dropped here because it comes third.
        QTest::newRow("three words: the first two") << QStringLiteral("Mary Ann Evans") << QStringLiteral("MA");
        QTest::newRow("one word") << QStringLiteral("Plato") << QStringLiteral("P");
        QTest::newRow("lower case shown upper") << QStringLiteral("grace hopper") << QStringLiteral("GH");
        // Space, dot and at sign all separate parts. This address splits into first, last, example
        // and com, and the first two give FL.
        QTest::newRow("address with a dotted local part")
            << QStringLiteral("first.last@example.com") << QStringLiteral("FL");
        QTest::newRow("address without a dot before the at")
            << QStringLiteral("sam@example.com") << QStringLiteral("SE");
        QTest::newRow("tab does not separate") << QStringLiteral("Ada\tLovelace") << QStringLiteral("A");
        // Runs of separators make empty parts, which are skipped and do not use up one of the two
        // places.
        QTest::newRow("repeated separators") << QStringLiteral("  ..Ada  @@Byron") << QStringLiteral("AB");
        QTest::newRow("separators only") << QStringLiteral(" .@ ") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no upper case") << QStringLiteral("李 小龙") << QStringLiteral("李小");
        // The first character is taken whole: the e and its combining accent are two code units,
        // and taking only one would lose the accent.
        QTest::newRow("a whole accented character") << QStringLiteral("e\u0301mile zola") << QStringLiteral("E\u0301Z");
        // The emoji takes two UTF-16 units, so cutting after one would leave half a surrogate
        // pair.
        QTest::newRow("a whole emoji") << QStringLiteral("\U0001F600 smile") << QStringLiteral("\U0001F600S");
    }
    void initials() {
        QFETCH(QString, name);
        QTEST(KitText::initials(name), "initials");
    }

    void personInitials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("initials");
        QTest::newRow("the name wins") << QStringLiteral("Ada Lovelace") << QStringLiteral("x.y@example.com")
                                       << QStringLiteral("AL");
        QTest::newRow("no name: the address")
            << QString() << QStringLiteral("first.last@example.com") << QStringLiteral("FL");
        // The choice rests on whether the name is empty, not on whether it is blank. Three spaces
        // count as a name, so the address is not tried, and the empty initials become "?".
        QTest::newRow("spaces are a name, giving nothing")
            << QStringLiteral("   ") << QStringLiteral("first.last@example.com") << QStringLiteral("?");
        QTest::newRow("neither") << QString() << QString() << QStringLiteral("?");
    }
    void personInitials() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QTEST(KitText::personInitials(name, email), "initials");
    }

    void hues_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("index");
        // FNV-1a of the empty text is its offset basis, 2166136261, which is 1 modulo 4.
        QTest::newRow("empty: sage") << QString() << 1;
        // FNV-1a of "a" is 0xE40C292C.
        QTest::newRow("a") << QStringLiteral("a") << int(0xE40C292Cu % 4u);
        // The text is lower-cased before hashing, so "A" gives the hash of "a". Its last byte,
        // 0x2C, is 44, which 4 divides, so the index is 0.
        QTest::newRow("letter case is ignored") << QStringLiteral("A") << int(0xE40C292Cu % 4u);
    }
    void hues() {
        QFETCH(QString, email);
        QTEST(KitText::hueIndex(email), "index");
    }

    void huesFollowTheAddressOnly() {
        QCOMPARE(KitText::hueIndex(u"Ada@Example.com"), KitText::hueIndex(u"ada@example.com"));
        QSet<int> seen;
        for (const QString& address : {QStringLiteral("a@x.io"), QStringLiteral("b@x.io"), QStringLiteral("c@x.io"),
                                       QStringLiteral("d@x.io"), QStringLiteral("e@x.io"), QStringLiteral("f@x.io")})
            seen.insert(KitText::hueIndex(address));
        for (int i : seen) QVERIFY(i >= 0 && i < 4);
        // Six addresses need not reach all four hues, but more than one index rules out a constant
        // answer.
        QVERIFY(seen.size() > 1);
    }

    void iconButtonLabels_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("label");
        QTest::newRow("a shortcut hint is left out")
            << QStringLiteral("x") << QStringLiteral("Close (Esc)") << QStringLiteral("Close");
        QTest::newRow("plain help") << QStringLiteral("x") << QStringLiteral("Close the card")
                                    << QStringLiteral("Close the card");
        // Without help text the symbol's own name serves, so the button still has a label.
        QTest::newRow("no help: the symbol")
            << QStringLiteral("calendar-plus") << QString() << QStringLiteral("calendar-plus");
        QTest::newRow("a bracket without a space stays")
            << QStringLiteral("x") << QStringLiteral("Close(Esc)") << QStringLiteral("Close(Esc)");
        // The cut is made at the first space followed by a bracket, and everything after it goes,
        // the second hint included.
        QTest::newRow("only the first hint counts")
            << QStringLiteral("x") << QStringLiteral("New event (⌘N) (or N)") << QStringLiteral("New event");
    }
    void iconButtonLabels() {
        QFETCH(QString, symbol);
        QFETCH(QString, help);
        QTEST(KitText::iconButtonLabel(symbol, help), "label");
    }

    void shortDurations_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("45") << 45 << QStringLiteral("45m");
        QTest::newRow("59") << 59 << QStringLiteral("59m");
        QTest::newRow("60") << 60 << QStringLiteral("1h");
        // 90 / 60 = 1 hour and 90 % 60 = 30 minutes. A part that is zero is left out, which is why
        // 60 gives only 1h.
        QTest::newRow("90") << 90 << QStringLiteral("1h 30m");
        QTest::newRow("120") << 120 << QStringLiteral("2h");
        // Zero is the exception: leaving out both parts would give an empty text, so the minutes
        // stay.
        QTest::newRow("0") << 0 << QStringLiteral("0m");
    }
    void shortDurations() {
        QFETCH(int, minutes);
        QTEST(KitText::shortDuration(minutes), "text");
    }

    void spokenParts_data() {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("every part") << QStringList{u"Call the bank"_s, u"Tomorrow"_s, u"30m"_s}
                                    << u"Call the bank, Tomorrow, 30m"_s;
        // A lone space counts as blank just as an empty string does, so neither leaves a doubled
        // comma behind.
        QTest::newRow("blank parts left out")
            << QStringList{u"Call the bank"_s, QString(), u" "_s, u"30m"_s} << u"Call the bank, 30m"_s;
        QTest::newRow("parts trimmed") << QStringList{u" Stand-up\n"_s, u"\t9:30 "_s} << u"Stand-up, 9:30"_s;
        // The comma is only put between parts, so one inside a part is neither split on nor
        // removed.
        QTest::newRow("a comma inside a part stays") << QStringList{u"Lunch, with Ben"_s} << u"Lunch, with Ben"_s;
        QTest::newRow("nothing") << QStringList{} << QString();
        QTest::newRow("only blanks") << QStringList{QString(), u"  "_s} << QString();
    }
    void spokenParts() {
        QFETCH(QStringList, parts);
        QTEST(KitText::spokenParts(parts), "spoken");
    }
};

QTEST_GUILESS_MAIN(TestKitText)
}  // namespace tst_KitText
#include "tst_KitText.moc"
