// Inline markdown of a note's text: the runs it gives, and the rich text drawn from them.

#include "Support/Markdown/InlineMarkdown.h"

#include <QTest>

namespace tst_InlineMarkdown {
using namespace Qt::StringLiterals;
using markdown::InlineRun;

namespace {

// A compact picture of runs: text with markers: _em_ *strong* `code` ~strike~ [text](url).
QString describe(const QList<InlineRun>& runs) {
    // Code is wrapped first and the link last, so the marks nest in a fixed order whatever the
    // source used: a run that is emphasised and strong reads *_both_*. Runs are flat and carry the
    // styles of all spans around them, so each is wrapped on its own.
    QString out;
    for (const InlineRun& r : runs) {
        QString t = r.text;
        if (r.code) t = u'`' + t + u'`';
        if (r.emphasis) t = u'_' + t + u'_';
        if (r.strong) t = u'*' + t + u'*';
        if (r.strikethrough) t = u'~' + t + u'~';
        if (r.link) t = u'[' + t + u"]("_s + r.link->toString() + u')';
        out += t;
    }
    return out;
}

}  // namespace

// Parser results are compared whole through describe(), while rendered HTML is checked by the
// pieces that matter, so other markup around them can change freely.
class TestInlineMarkdown : public QObject {
    Q_OBJECT

private slots:
    void runs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << u"just words"_s << u"just words"_s;
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("code span") << u"Run `make build` first"_s << u"Run `make build` first"_s;
        // A code span closes at as many backticks as opened it, so the single one inside is text.
        QTest::newRow("double backticks hold one") << u"a ``x ` y`` b"_s << u"a `x ` y` b"_s;
        QTest::newRow("unclosed backticks stay") << u"a `b"_s << u"a `b"_s;
        QTest::newRow("markers inside code stay") << u"`*a* [b](https://x.test)`"_s << u"`*a* [b](https://x.test)`"_s;
        QTest::newRow("bold and italic") << u"A **bold** and *italic* word"_s << u"A *bold* and _italic_ word"_s;
        // Underscores between letters open nothing, so the identifier stays whole.
        QTest::newRow("underscores") << u"__b__ _i_ snake_case_name"_s << u"*b* _i_ snake_case_name"_s;
        QTest::newRow("bold italic") << u"***both***"_s << u"*_both_*"_s;
        // Three runs, "a ", "b" and " c": all are emphasised and the middle one is strong too.
        QTest::newRow("nested") << u"*a **b** c*"_s << u"_a _*_b_*_ c_"_s;
        // One or two tildes strike through; three stay as typed.
        QTest::newRow("strikethrough") << u"~~gone~~ ~x~ ~~~no~~~"_s << u"~gone~ ~x~ ~~~no~~~"_s;
        QTest::newRow("unmatched marker") << u"**open"_s << u"**open"_s;
        QTest::newRow("spaced stars are not emphasis") << u"a * b * c"_s << u"a * b * c"_s;
        // A backslash disappears before punctuation but stays before a letter such as q.
        QTest::newRow("escapes") << u"\\*not italic\\* \\[x\\] \\q"_s << u"*not italic* [x] \\q"_s;
        QTest::newRow("block markers as typed")
            << u"# Not a heading\n- not a list"_s << u"# Not a heading\n- not a list"_s;
        QTest::newRow("spaces kept") << u"two  spaces"_s << u"two  spaces"_s;
        // The title is read as part of the link and then dropped.
        QTest::newRow("web link") << u"see [the docs](https://x.test/docs \"Docs\") now"_s
                                  << u"see [the docs](https://x.test/docs) now"_s;
        // One link covers three runs, and each of them, even the lone space, holds the full
        // address.
        QTest::newRow("link with code and emphasis")
            << u"[`run` *it*](https://x.test/run)"_s
            << u"[`run`](https://x.test/run)[ ](https://x.test/run)[_it_](https://x.test/run)"_s;
        QTest::newRow("angle destination") << u"[a](<https://x.test/a b>)"_s << u"[a](https://x.test/a b)"_s;
        QTest::newRow("autolink") << u"<https://x.test/p>"_s << u"[https://x.test/p](https://x.test/p)"_s;
        QTest::newRow("not an autolink") << u"a <b> c"_s << u"a <b> c"_s;
        // A relative destination gives no link, but its text is kept.
        QTest::newRow("relative link is plain text") << u"[the notes](docs/notes.md)"_s << u"the notes"_s;
        QTest::newRow("javascript link refused") << u"[x](javascript:alert(1))"_s << u"[x](javascript:alert(1))"_s;
        QTest::newRow("javascript link without parentheses refused") << u"[click](javascript:void)"_s << u"click"_s;
        QTest::newRow("file link refused") << u"[f](file:///etc/passwd)"_s << u"f"_s;
        // The angle brackets go and the address stays as text without a link.
        QTest::newRow("custom scheme autolink refused")
            << u"<plenwick://connect/slack>"_s << u"plenwick://connect/slack"_s;
        // The inner link wins, and the outer brackets and address become literal text around it.
        QTest::newRow("no link inside a link")
            << u"[a [b](https://x.test/b)](https://x.test/a)"_s << u"[a [b](https://x.test/b)](https://x.test/a)"_s;
        QTest::newRow("bracket without destination") << u"[a] (b)"_s << u"[a] (b)"_s;
        // Link brackets bind tighter than stars, so a star outside cannot pair with one inside:
        // the first stays plain and the second belongs to the link text "b*".
        QTest::newRow("emphasis across link text stays outside")
            << u"*a [b*](https://x.test)"_s << u"*a [b*](https://x.test)"_s;
    }

    void runs() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // No value means the text was refused, so this is checked before use. Empty text is not
        // refused; it gives a value with nothing to show.
        const std::optional<QList<InlineRun>> runs = markdown::parseInline(text);
        QVERIFY(runs);
        QCOMPARE(describe(*runs), expected);
    }

    void rejectedTextIsShownAsTyped() {
        // A high surrogate without its partner is invalid UTF-16. The parser refuses it and the
        // renderer falls back to the unparsed text, so the stars stay.
        const QString broken = u"a "_s + QChar(0xD800) + u" *b*"_s;
        QVERIFY(!markdown::parseInline(broken));
        const QString html = markdown::renderInline(broken, {});
        QVERIFY(html.contains(u"*b*"_s));
        QVERIFY(!html.contains(u"<i>"_s));
    }

    void richTextEscapesAndStyles() {
        markdown::InlineStyle style;
        style.linkColor = QColor(u"#112233"_s);
        // 51 of 255 is 0.2, which the style must write as 0.200.
        style.codeBackground = QColor(0, 0, 0, 51);
        style.codeFamily = u"Mono"_s;
        const QString html = markdown::renderInline(u"<img src=x> **b** `c` [l](https://x.test/?a=1&b=\"2\")"_s, style);
        QVERIFY2(!html.contains(u"<img"_s), qPrintable(html));
        QVERIFY(html.contains(u"&lt;img src=x&gt;"_s));
        QVERIFY(html.contains(u"<b>b</b>"_s));
        QVERIFY(html.contains(u"font-family:'Mono'"_s));
        QVERIFY(html.contains(u"rgba(0,0,0,0.200)"_s));
        // In the attribute the & becomes an entity and the quotes are percent-encoded; a raw quote
        // would end the href early.
        QVERIFY(html.contains(u"href=\"https://x.test/?a=1&amp;b=%222%22\""_s));
        QVERIFY(html.contains(u"text-decoration:none"_s));
        // Once this address equals the link's own, the same link that had no decoration above gets
        // an underline.
        style.underlinedLink = QUrl(u"https://x.test/?a=1&b=\"2\""_s);
        QVERIFY(markdown::renderInline(u"[l](https://x.test/?a=1&b=\"2\")"_s, style)
                    .contains(u"text-decoration:underline"_s));
        QVERIFY(markdown::renderInline(u"a\nb"_s, style).contains(u"a<br>b"_s));
    }

    // Every alpha a colour can hold is written as QString::arg writes it to three decimals.
    void cssColorAtEveryAlpha() {
        // QColor keeps 16 bits of alpha, so the walk takes 65,536 steps, not 256.
        for (int a = 0; a <= 0xffff; ++a) {
            // 34 * 257 is 0x2222, the 16-bit form of 34, and 0xffff that of 255. The red 12 is
            // less than one 8-bit step and reads as 0.
            const QColor c = QColor::fromRgba64(12, 34 * 257, 0xffff, quint16(a));
            QString got;
            markdown::appendCssColor(got, c);
            const QString expected =
                u"rgba(%1,%2,%3,%4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
            if (got != expected) QFAIL(qPrintable(u"alpha %1: %2, not %3"_s.arg(a).arg(got, expected)));
        }
    }

    void escaped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"just words"_s << u"just words"_s;
        // An entity in the input is text as well, so its & is escaped again.
        QTest::newRow("markup") << u"<a href=\"x\">&amp;</a>"_s << u"&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;"_s;
        // \r\n is one break but \n\r is two, hence the pair after d; \r\r\n at the end also makes
        // two.
        QTest::newRow("line breaks") << u"a\nb\r\nc\rd\n\re\r\r\n"_s << u"a<br>b<br>c<br>d<br><br>e<br><br>"_s;
        QTest::newRow("ends on markup") << u"x <"_s << u"x &lt;"_s;
        QTest::newRow("quote kept") << u"it's"_s << u"it's"_s;
    }

    void escaped() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Begins with a character in place to show that the text is appended and nothing before it
        // is lost.
        QString got = u"["_s;
        markdown::appendEscaped(got, text);
        QCOMPARE(got, u"["_s + expected);
    }

    // Inputs that make naive matchers go back over the text for every opening.
    void hostileInputsParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        // Looking through the rest of the text for each of 20,000 openings would take hundreds of
        // millions of steps. The length is the input's own: 3 characters times 20,000.
        QTest::newRow("openers") << u"*a "_s.repeated(20'000) << 60'000;
        QTest::newRow("brackets") << u"[a]("_s.repeated(20'000) << 80'000;
        QTest::newRow("backticks") << u"`a``b"_s.repeated(20'000) << 100'000;
        QTest::newRow("angles") << u"<ab:"_s.repeated(20'000) << 80'000;
    }

    void hostileInputsParse() {
        QFETCH(QString, text);
        QFETCH(int, length);
        const std::optional<QList<InlineRun>> runs = markdown::parseInline(text);
        QVERIFY(runs);
        // Parsing may take markers away but must not add text, so the input length is the upper
        // bound.
        QCOMPARE(markdown::plainText(*runs).size() <= length, true);
    }
};

QTEST_GUILESS_MAIN(TestInlineMarkdown)
}  // namespace tst_InlineMarkdown
#include "tst_InlineMarkdown.moc"
