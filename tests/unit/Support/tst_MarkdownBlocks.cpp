// The block parser of task notes: one table of texts and the blocks they give.

#include "Support/Markdown/MarkdownBlocks.h"

#include <QTest>

namespace tst_MarkdownBlocks {
using namespace Qt::StringLiterals;
using markdown::Block;
using Kind = markdown::Block::Kind;

namespace {

// Sets only what is passed in and leaves the other fields at their defaults, so an expected block
// also asserts that the parser left those fields alone.
Block make(Kind kind, const QString& text = {}, int level = 0) {
    Block b;
    b.kind = kind;
    b.text = text;
    b.level = level;
    return b;
}
Block para(const QString& t) { return make(Kind::paragraph, t); }
Block heading(int level, const QString& t) { return make(Kind::heading, t, level); }
Block bullet(const QString& t, int indent) {
    Block b = make(Kind::bullet, t);
    b.indent = indent;
    return b;
}
// The number is kept as text because the parser keeps it as written: 07 and ٣ would be lost in an
// int.
Block numbered(const QString& number, const QString& t, int indent = 0) {
    Block b = make(Kind::numbered, t);
    b.number = number;
    b.indent = indent;
    return b;
}
Block quote(const QString& t) { return make(Kind::quote, t); }
Block code(const QString& t) { return make(Kind::code, t); }
Block rule() { return make(Kind::rule); }
Block image(const QString& url, const QString& alt) {
    Block b = make(Kind::image);
    b.url = QUrl(url);
    b.alt = alt;
    return b;
}

// Puts the fields of each block on one line, so that a failed comparison shows what differs. A
// bullet "item" at indent 1 reads as its kind number followed by :0:item::1::.
QString describe(const QList<Block>& blocks) {
    QStringList out;
    for (const Block& b : blocks)
        out << u"%1:%2:%3:%4:%5:%6:%7"_s.arg(int(b.kind))
                   .arg(b.level)
                   .arg(b.text, b.number)
                   .arg(b.indent)
                   .arg(b.url.toString(), b.alt);
    return out.join(u" | "_s);
}

}  // namespace

class TestMarkdownBlocks : public QObject {
    Q_OBJECT

private slots:
    void blocks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Block>>("expected");

        QTest::newRow("empty") << u""_s << QList<Block>{};
        QTest::newRow("blank lines only") << u"\n  \n\t\n"_s << QList<Block>{};
        // Lines of one paragraph are joined with a single space; only the blank line starts a new
        // one.
        QTest::newRow("paragraphs split at a blank line")
            << u"Line one\nline two\n\nLine three"_s
            << QList<Block>{para(u"Line one line two"_s), para(u"Line three"_s)};
        // The language name is dropped. Inside the fence nothing is trimmed: the line and the
        // blank line after it are joined by a line break, hence the \n at the end.
        QTest::newRow("fence with a language, blank line kept")
            << u"```json\n  let x = 1\n\n```"_s << QList<Block>{code(u"  let x = 1\n"_s)};
        // The second fence closes the first, so the result is one empty code block and not two.
        QTest::newRow("two fences in a row") << u"```\n```"_s << QList<Block>{code(u""_s)};
        QTest::newRow("unclosed fence takes the rest")
            << u"```\n# not a heading\n- nor a bullet"_s << QList<Block>{code(u"# not a heading\n- nor a bullet"_s)};
        // A fence may be indented, and the closing one need not have the same indent as the
        // opening one.
        QTest::newRow("indented fence and a paragraph before it")
            << u"Intro\n   ```\nx\n  ```"_s << QList<Block>{para(u"Intro"_s), code(u"x"_s)};
        // Hashes without a following space, or without any text, stay paragraph text. The level is
        // the count of hashes and is not capped at six, as the 7 shows.
        QTest::newRow("headings") << u"#Title\n####\n##   Title \n####### Deep"_s
                                  << QList<Block>{para(u"#Title ####"_s), heading(2, u"Title"_s),
                                                  heading(7, u"Deep"_s)};
        QTest::newRow("heading after a paragraph closes it")
            << u"a\n# H\nb"_s << QList<Block>{para(u"a"_s), heading(1, u"H"_s), para(u"b"_s)};
        // The level is the count of leading spaces divided by two, rounded down: 2 and 3 give 1, 4
        // gives 2, and 1 gives 0. A tab adds nothing.
        QTest::newRow("indent levels") << u"  - item\n   - item\n    * item\n\t- item\n - item"_s
                                       << QList<Block>{bullet(u"item"_s, 1), bullet(u"item"_s, 1), bullet(u"item"_s, 2),
                                                       bullet(u"item"_s, 0), bullet(u"item"_s, 0)};
        QTest::newRow("not bullets") << u"-item\n- "_s << QList<Block>{para(u"-item -"_s)};
        // Only the marker and one space are removed, so two of the three spaces remain in the
        // text.
        QTest::newRow("bullet keeps further spaces") << u"+   spaced"_s << QList<Block>{bullet(u"  spaced"_s, 0)};
        // Digits of other scripts count as digits as well, and the two spaces before ٣ give indent
        // 1.
        QTest::newRow("numbered items") << u"10. Ten\n1.  Two\n07. Seven\n  ٣. Three"_s
                                        << QList<Block>{numbered(u"10"_s, u"Ten"_s), numbered(u"1"_s, u" Two"_s),
                                                        numbered(u"07"_s, u"Seven"_s), numbered(u"٣"_s, u"Three"_s, 1)};
        QTest::newRow("not numbered") << u"3.14 is pi\n1.Item\na. b\n. x\n1) one"_s
                                      << QList<Block>{para(u"3.14 is pi 1.Item a. b . x 1) one"_s)};
        QTest::newRow("bullet before number") << u"- 1. x"_s << QList<Block>{bullet(u"1. x"_s, 0)};
        // A rule is exactly three equal characters: four dashes are paragraph text, and the spaced
        // form is read as a bullet whose text is "- -".
        QTest::newRow("rules") << u"Title\n---\n***\n___\n----\n- - -"_s
                               << QList<Block>{para(u"Title"_s), rule(),          rule(),
                                               rule(),           para(u"----"_s), bullet(u"- -"_s, 0)};
        // One sign and one following space are removed per line, so quotes don't nest, and
        // neighbouring quote lines stay separate blocks.
        QTest::newRow("quotes") << u"> one\n>> two\n>"_s
                                << QList<Block>{quote(u"one"_s), quote(u"> two"_s), quote(u""_s)};
        // The image is cut out of its line and follows the paragraph. The spaces on both sides of
        // it remain, which gives the double space after "See".
        QTest::newRow("image inside a line")
            << u"Before\nSee ![chart](charts/q3.png \"Q3\") below"_s
            << QList<Block>{para(u"Before See  below"_s), image(u"charts/q3.png"_s, u"chart"_s)};
        // The remaining text comes first even though the images stand before it in the source.
        QTest::newRow("two images on a line")
            << u"![a](https://x.test/a.png)![b](<b.png>) end"_s
            << QList<Block>{para(u"end"_s), image(u"https://x.test/a.png"_s, u"a"_s), image(u"b.png"_s, u"b"_s)};
        QTest::newRow("angle brackets each optional")
            << u"![a](<img.png)"_s << QList<Block>{image(u"img.png"_s, u"a"_s)};
        // An unbracketed address may not contain a space, and a title counts only in double
        // quotes.
        QTest::newRow("not images") << u"![a](my image.png)\n![a](img.png 'T')"_s
                                    << QList<Block>{para(u"![a](my image.png) ![a](img.png 'T')"_s)};
        // Cutting out the image leaves "- ", which has no item text and so is a paragraph rather
        // than a bullet.
        QTest::newRow("image taken before the list marker")
            << u"- ![x](a.png)"_s << QList<Block>{para(u"-"_s), image(u"a.png"_s, u"x"_s)};
        QTest::newRow("address that is no URL stays text")
            << u"![x](a%zz.png)"_s << QList<Block>{para(u"![x](a%zz.png)"_s)};
        // A line stays whole only if none of its images is usable, as in the row above. Once one
        // is kept, the rejected one is removed from the text too, and its address is lost.
        QTest::newRow("rejected image removed beside a retained one")
            << u"![x](a%zz.png) ![y](b.png)"_s << QList<Block>{image(u"b.png"_s, u"y"_s)};
        // The carriage return and the line feed each end a line. CRLF therefore leaves an empty
        // line between the two, which splits paragraphs and doubles the breaks inside code.
        QTest::newRow("carriage returns") << u"one\r\ntwo\r\n```\r\na\r\nb\r\n```"_s
                                          << QList<Block>{para(u"one"_s), para(u"two"_s), code(u"\na\n\nb\n"_s)};
        QTest::newRow("other newlines") << u"a\u2028b\u0085c"_s << QList<Block>{para(u"a b c"_s)};
        QTest::newRow("backslash stays") << u"\\# not a heading"_s << QList<Block>{para(u"\\# not a heading"_s)};
    }

    void blocks() {
        QFETCH(QString, text);
        QFETCH(QList<Block>, expected);
        const QList<Block> blocks = markdown::parseBlocks(text);
        // The text comparison comes first for its readable message; the comparison of the blocks
        // after it is the exact one.
        QCOMPARE(describe(blocks), describe(expected));
        QCOMPARE(blocks, expected);
    }

    void equality() {
        // Indent takes part in equality, so a bullet moved one level is a changed block.
        QVERIFY(bullet(u"a"_s, 1) != bullet(u"a"_s, 2));
        QCOMPARE(image(u"a.png"_s, u"x"_s), image(u"a.png"_s, u"x"_s));
        QCOMPARE(qHash(image(u"a.png"_s, u"x"_s)), qHash(image(u"a.png"_s, u"x"_s)));
    }

    void containsImage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("none") << u"plain [link](x)"_s << false;
        QTest::newRow("one") << u"a\n![x](y.png)"_s << true;
        // Only the form of the link is tested here, not its address, so true does not promise that
        // parseBlocks yields an image for the same text.
        QTest::newRow("unusable address still matches") << u"![x](a%zz)"_s << true;
    }

    void containsImage() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(markdown::containsImageLink(text), expected);
    }

    // Many openings that never close (the speed of this is bench_Markdown's).
    void unclosedImageOpenings() {
        // The text has 20,000 openings and no closing parenthesis, so no image may be found and
        // the whole text must come back unaltered as one paragraph.
        const QString hostile = u"!["_s.repeated(20'000) + u"](x"_s;
        const QList<Block> blocks = markdown::parseBlocks(hostile);
        QCOMPARE(blocks, QList<Block>{para(hostile)});
    }
};

QTEST_GUILESS_MAIN(TestMarkdownBlocks)
}  // namespace tst_MarkdownBlocks
#include "tst_MarkdownBlocks.moc"
