// The assistant's markdown: blocks and groups line by line, the group cache,
// lead phrases, inline styling with only web and plain mail links kept, the
// plain text a copy takes, which links open, and the streaming parser against
// a full parse at random splits, and the rows of a streaming reply against
// those of the same text drawn afresh.

#include "TimeZoneScope.h"
#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdown.h"
#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.h"
#include "Views/Main/Plenwick/AssistantPanel/StreamingInline.h"

#include <QSignalSpy>

#include <QRandomGenerator>
#include <QTest>

namespace tst_PlenwickMarkdown {
using namespace Qt::StringLiterals;
using namespace PlenwickMarkdown;

namespace {

using K = Block::Kind;

// "p:text", "h:text", "c:text", "i:marker:text", "a:yyyy-MM-dd", one per block.
QStringList shape(const QList<Block>& blocks) {
    // Heading levels do not show in the result, so "# Plan" and "###### Plan" both come out as
    // "h:Plan"; an agenda block has its day in place of text.
    QStringList out;
    for (const Block& b : blocks) {
        switch (b.kind) {
        case K::paragraph: out << u"p:"_s + b.text; break;
        case K::heading: out << u"h:"_s + b.text; break;
        case K::code: out << u"c:"_s + b.text; break;
        case K::item: out << u"i:"_s + b.marker + u':' + b.text; break;
        case K::agenda: out << u"a:"_s + b.day.toString(Qt::ISODate); break;
        }
    }
    return out;
}

// "list(•,1.,•)" for lists, the kind letter for singles.
QStringList groupShape(const QList<Group>& groups) {
    QStringList out;
    for (const Group& g : groups) {
        if (!g.isList) {
            // A group that is no list holds one block; its kind letter is cut from the front of
            // that block's shape, so "p:Note" becomes "p".
            out << shape({g.block}).front().left(1);
            continue;
        }
        QStringList markers;
        for (const Item& i : g.items) markers << i.marker;
        out << u"list("_s + markers.join(u',') + u')';
    }
    return out;
}

const InlineStyle kStyle{QColor(200, 150, 0), u"Geist Mono"_s, 12};

// A reply with every kind of block, to be cut at random places.
const QString kReply =
    uR"(Here is your **Tuesday**, all set.

## Plan
1. **Design review:** bring the [Q3 numbers](https://example.com/q3) — Sam asked.
2. **Lunch** - Corner Cafe at 12:30
   booked for eight
3) Focus from `14:00` to 16:00

- one
* two
• three

| when | what |
|---|---|
| 9:00 | stand-up |

```swift
let x = 1
   indented
```
[[agenda:2025-01-14]]
Mail [Maya](mailto:maya@example.com?subject=Hi) or ~~not~~ *maybe*.
[[agen)"_s;

// One character of parsed inline text with its style, so runs cut in different
// places compare alike.
struct Cell {
    // Runs may be split at different places without changing what is read, so comparing runs
    // directly could fail where two parses agree on the text. One cell per UTF-16 unit, with its
    // styles and link, takes the cuts out of the comparison.
    QChar c;
    bool emphasis, strong, code, strike;
    std::optional<QUrl> link;
    bool operator==(const Cell&) const = default;
};

QList<Cell> cells(const QList<markdown::InlineRun>& runs) {
    QList<Cell> out;
    for (const markdown::InlineRun& r : runs)
        for (QChar c : r.text) out.append({c, r.emphasis, r.strong, r.code, r.strikethrough, r.link});
    return out;
}

QList<Cell> cells(const GrowingInline& growing) {
    QList<Cell> out;
    // The settled pieces come first and the parsed tail after them, which is the reading order;
    // the tail may be absent. The result can then be set against the cells of one parse of the
    // whole paragraph.
    for (const QList<markdown::InlineRun>& piece : growing.pieces()) out += cells(piece);
    if (growing.tail()) out += cells(*growing.tail());
    return out;
}

// A long paragraph of words and inline markup in lines of up to 60, now and
// then with markup that is never closed.
QString markupParagraph(QRandomGenerator& random, qsizetype size, qsizetype width = 60) {
    static const QStringList closed{u"word"_s,
                                    u" "_s,
                                    u"and"_s,
                                    u"**bold**"_s,
                                    u"*it*"_s,
                                    u"`code`"_s,
                                    u"~~gone~~"_s,
                                    u"[a](https://e.example/x)"_s,
                                    u"<https://a.example>"_s,
                                    u"snake_case"_s,
                                    u"5 * 3"_s};
    static const QStringList open{u"**"_s, u"*"_s, u"_"_s,  u"`"_s,   u"``"_s,
                                  u"["_s,  u"]"_s, u"]("_s, u"~"_s,   u"\\*"_s,
                                  u"("_s,  u")"_s, u"\""_s, u"***"_s, u"](https://e.example/x)"_s};
    QString text;
    qsizetype line = 0;
    // About one pick in forty comes from the unclosed markup. A newline goes in before a piece
    // that would pass the width, and so never inside a piece of markup. The text ends at or a
    // little past size, since a piece is added whole, and a width larger than the text gives a
    // single line.
    while (text.size() < size) {
        const QStringList& from = random.bounded(40) == 0 ? open : closed;
        const QString& bit = from.at(random.bounded(qsizetype(from.size())));
        if (line + bit.size() > width) {
            text += u'\n';
            line = 0;
        }
        text += bit;
        line += bit.size();
    }
    return text;
}

// A reply of random blocks: paragraphs of inline pieces in one long line or in
// lines, headings, lists of both kinds with continuations, tables, fences
// closed or left open, agenda markers, blank lines.
QString randomReply(QRandomGenerator& random, qsizetype size) {
    QString text;
    while (text.size() < size) {
        // The eight outcomes are equally likely, and a block may follow another directly, so a
        // paragraph can run into a heading, a list or a marker with no blank line between them.
        switch (random.bounded(8)) {
        case 0: text += u"## "_s + markupParagraph(random, 20 + random.bounded(40), 1000) + u'\n'; break;
        case 1:
            for (int i = 0, n = 1 + int(random.bounded(5)); i < n; ++i) {
                text += random.bounded(2) ? u"- "_s : u"%1. "_s.arg(i + 1);
                if (random.bounded(3) == 0) text += u"**Lead:** "_s;
                text += markupParagraph(random, 10 + random.bounded(60), 1000) + u'\n';
                if (random.bounded(4) == 0) text += u"  more of it\n"_s;
            }
            break;
        case 2:
            text += u"```\n    let x = 1\n"_s;
            // One fence in three stays open, and what follows is then code up to the next line
            // that closes it, so replies can also contain long code blocks full of markup.
            if (random.bounded(3)) text += u"```\n"_s;
            break;
        case 3: text += u"| a | b |\n|---|---|\n"_s; break;
        case 4: text += u"[[agenda:2025-01-14]]\n"_s; break;
        case 5: text += u'\n'; break;
        // A width beyond the text keeps this paragraph on one line, closed by a blank line; the
        // default case breaks at 60 and leaves the next block directly below.
        case 6: text += markupParagraph(random, 100 + random.bounded(900), 1000000) + u"\n\n"_s; break;
        default: text += markupParagraph(random, 100 + random.bounded(400), 60) + u'\n'; break;
        }
    }
    return text;
}

}  // namespace

class TestPlenwickMarkdown : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row. It empties the group cache,
    // which is shared between the tests, so the counts in cacheEmptiesWholeOnceFull start from
    // zero whatever ran before.
    void cleanup() { clearCache(); }

    void blocks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("empty") << QString() << QStringList{};
        // An opening fence is enough for a code block, even with nothing in it yet, so a growing
        // text has one as soon as the three backticks are there.
        QTest::newRow("lone fence") << u"```"_s << QStringList{u"c:"_s};
        QTest::newRow("fenced code keeps indentation")
            << u"```swift\n    let x = 1\n```"_s << QStringList{u"c:    let x = 1"_s};
        // Indentation decides what belongs to an item: an indented line joins it after a newline,
        // across a blank line too, and the blank line is dropped. A line without indentation
        // starts a paragraph.
        QTest::newRow("indented continuation") << u"- a\n  more"_s << QStringList{u"i:•:a\nmore"_s};
        QTest::newRow("continuation after a blank line") << u"- a\n\n  more"_s << QStringList{u"i:•:a\nmore"_s};
        QTest::newRow("unindented line is prose") << u"- a\nmore"_s << QStringList{u"i:•:a"_s, u"p:more"_s};
        // Markers are normalised: "-" and "*" become "•", and "1)" becomes "1.".
        QTest::newRow("markers") << u"- a\n1) b\n* c"_s << QStringList{u"i:•:a"_s, u"i:1.:b"_s, u"i:•:c"_s};
        QTest::newRow("nesting flattened") << u"  - nested"_s << QStringList{u"i:•:nested"_s};
        // An item needs a space and text after its number, so "1)x" and "1." stay prose, and four
        // digits, as in a year that begins a sentence, are no item number.
        QTest::newRow("numbers that are no items")
            << u"1.5 hours\n\n1234. x\n\n2024. was\n\n1)x\n\n1."_s
            << QStringList{u"p:1.5 hours"_s, u"p:1234. x"_s, u"p:2024. was"_s, u"p:1)x"_s, u"p:1."_s};
        QTest::newRow("three digits") << u"12) x"_s << QStringList{u"i:12.:x"_s};
        // From one to six hash signs, a space and text make a heading. The last three lines miss
        // one of these, and as adjacent prose lines they join in one paragraph.
        QTest::newRow("headings") << u"# Plan\n## Plan\n###### Plan\n#Plan\n####### Plan\n#"_s
                                  << QStringList{u"h:Plan"_s, u"h:Plan"_s, u"h:Plan"_s, u"p:#Plan\n####### Plan\n#"_s};
        QTest::newRow("table rows are code, flushed by prose")
            << u"| a | b |\n|---|---|\nAfter"_s << QStringList{u"c:| a | b |\n|---|---|"_s, u"p:After"_s};
        QTest::newRow("agenda marker") << u"[[agenda:2025-05-07]]"_s << QStringList{u"a:2025-05-07"_s};
        // The marker must hold a real date in full: a space before it, a missing day or 30
        // February leaves the line as prose.
        QTest::newRow("malformed agenda markers are prose")
            << u"[[agenda: 2025-05-07]]\n[[agenda:2025-05]]\n[[agenda:2025-02-30]]"_s
            << QStringList{u"p:[[agenda: 2025-05-07]]\n[[agenda:2025-05]]\n[[agenda:2025-02-30]]"_s};
        // An unfinished last line that could still become an agenda marker is held back, so its
        // brackets do not flash up while a reply streams. "[[note" can no longer become one and is
        // shown.
        QTest::newRow("a marker still arriving is dropped") << u"Text\n[[agen"_s << QStringList{u"p:Text"_s};
        QTest::newRow("a note in brackets is prose") << u"[[note"_s << QStringList{u"p:[[note"_s};
        QTest::newRow("quotes and rules are prose") << u"> quote\n---"_s << QStringList{u"p:> quote\n---"_s};
        QTest::newRow("paragraph lines trimmed and joined") << u"  one  \n\ttwo"_s << QStringList{u"p:one\ntwo"_s};
        QTest::newRow("unclosed fence") << u"```\nlet a\n\nb"_s << QStringList{u"c:let a\n\nb"_s};
    }
    void blocks() {
        QFETCH(QString, text);
        QFETCH(QStringList, blocks);
        // The namespace has to be written out: inside the class the plain name finds the test slot
        // blocks, which hides the function under test. The same goes for splitLead, plainText and
        // mayOpen below.
        QCOMPARE(shape(PlenwickMarkdown::blocks(text)), blocks);
    }

    void groups() {
        // Neighbouring items form one list even when bullets and numbers mix; a paragraph between
        // items ends the list, and the next item opens another.
        QCOMPARE(groupShape(grouped(PlenwickMarkdown::blocks(u"- a\nNote\n- b"_s))),
                 (QStringList{u"list(•)"_s, u"p"_s, u"list(•)"_s}));
        QCOMPARE(groupShape(grouped(PlenwickMarkdown::blocks(u"- a\n1) b\n* c\n\n# H"_s))),
                 (QStringList{u"list(•,1.,•)"_s, u"h"_s}));
        QVERIFY(grouped({}).isEmpty());
    }

    void cacheEmptiesWholeOnceFull() {
        // The limit takes effect when a new text comes in: 201 texts fit, asking again for a held
        // one adds nothing, and the 202nd distinct text empties the cache and leaves itself as the
        // single entry. Texts held before that have to be parsed again.
        for (int i = 0; i < 201; ++i) cachedGroups(u"text %1"_s.arg(i));
        QCOMPARE(cacheSize(), 201);
        cachedGroups(u"text 7"_s);
        QCOMPARE(cacheSize(), 201);
        cachedGroups(u"one more"_s);
        QCOMPARE(cacheSize(), 1);
    }

    void splitLead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("body");
        // The separator between lead and body belongs to neither: a colon inside or after the
        // bold, a dash or a hyphen is dropped. A hyphen separates only with a space after it, so
        // "-ship" keeps its hyphen.
        QTest::newRow("colon inside the bold")
            << u"**Heads up:** the 3 pm moved"_s << u"**Heads up**"_s << u"the 3 pm moved"_s;
        QTest::newRow("hyphen and space") << u"**Plan** - ship it"_s << u"**Plan**"_s << u"ship it"_s;
        QTest::newRow("hyphen without space") << u"**Plan**-ship"_s << u"**Plan**"_s << u"-ship"_s;
        QTest::newRow("em dash") << u"**Plan** — ship"_s << u"**Plan**"_s << u"ship"_s;
        QTest::newRow("bold link") << u"**[PLN-1](https://l.example/1)**: fix"_s
                                   << u"**[PLN-1](https://l.example/1)**"_s << u"fix"_s;
        QTest::newRow("link") << u"[Doc](https://d.example) read it"_s << u"[Doc](https://d.example)"_s << u"read it"_s;
        QTest::newRow("lead alone") << u"**Lunch**"_s << u"**Lunch**"_s << QString();
        QTest::newRow("continuation in the body")
            << u"**Lunch** at noon\nbooked"_s << u"**Lunch**"_s << u"at noon\nbooked"_s;
        QTest::newRow("plain") << u"Plain words"_s << QString() << u"Plain words"_s;
    }
    void splitLead() {
        QFETCH(QString, text);
        QFETCH(QString, lead);
        QFETCH(QString, body);
        const auto [gotLead, gotBody] = PlenwickMarkdown::splitLead(text);
        QCOMPARE(gotLead.value_or(QString()), lead);
        QCOMPARE(gotBody, body);
    }

    void inlineStyling() {
        const QColor base(10, 10, 10), strong(20, 20, 20);
        const Styled bold = inlineRuns(u"a **b** `c` *d*"_s, base, strong, kStyle);
        // The plain stretches between styled words are runs too: "a ", "b", " ", "c", " ", "d".
        // That is why the styled ones have the odd indexes.
        QCOMPARE(bold.size(), 6);
        QCOMPARE(bold[1].color, strong);
        QVERIFY(bold[1].bold);
        QVERIFY(bold[3].code);
        QVERIFY(bold[5].italic);
        QCOMPARE(bold[5].color, base);

        // A bold link is gold, bold and underlined, without the strong colour or a code face.
        const Styled link = inlineRuns(u"**[go `x`](https://e.example)**"_s, base, strong, kStyle);
        for (const StyledRun& r : link) {
            QCOMPARE(r.color, kStyle.gold);
            QVERIFY(r.bold && r.underline && !r.code);
            QVERIFY(r.link.has_value());
        }
    }

    void onlyWebAndMailLinksStayLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("link");
        QTest::newRow("https") << u"[a](https://e.example)"_s << true;
        QTest::newRow("capital scheme") << u"[a](HTTPS://e.example)"_s << true;
        QTest::newRow("mail") << u"[a](mailto:sam@example.com?subject=Hi&body=There)"_s << true;
        // A mail link may carry a subject and a body, as in the row above, but one that names an
        // attachment loses its link just as a file address does.
        QTest::newRow("mail handing over a file") << u"[a](mailto:sam@example.com?attach=/etc/passwd)"_s << false;
        QTest::newRow("file") << u"[a](file:///etc/passwd)"_s << false;
        QTest::newRow("javascript") << u"[a](javascript:alert(1))"_s << false;
        QTest::newRow("custom scheme") << u"[a](plenwick://connect/slack)"_s << false;
        QTest::newRow("no scheme") << u"[a](/relative)"_s << false;
    }
    void onlyWebAndMailLinksStayLinks() {
        QFETCH(QString, text);
        QFETCH(bool, link);
        const Styled runs = inlineRuns(text, Qt::black, Qt::black, kStyle);
        // A dropped link keeps its text: the result is one run either way, and just the link is
        // missing.
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.front().link.has_value(), link);
    }

    void markupAndTagsShowAsTyped() {
        const Styled runs =
            inlineRuns(u"<b>x</b> <img src=\"http://e.example/a.png\"> & more"_s, Qt::black, Qt::black, kStyle);
        // Tags in a reply come out of the inline parser as plain text and have to be escaped when
        // the HTML is built; otherwise a rich text view would take them as markup. The checks look
        // for the raw tags and for the escaped forms.
        const QString html = richText(runs, Qt::black, kStyle);
        QVERIFY(!html.contains(u"<img"_s));
        QVERIFY(!html.contains(u"<b>x"_s));
        QVERIFY(html.contains(u"&lt;img src=&quot;http://e.example/a.png&quot;&gt;"_s));
        QVERIFY(html.contains(u"&amp; more"_s));
    }

    void plainText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("heading and item") << u"## Plan\n- **Ship** it"_s << u"Plan\n• Ship it"_s;
        QTest::newRow("numbered item") << u"3. Third"_s << u"3. Third"_s;
        QTest::newRow("link written once when its text is its address")
            << u"[https://e.example](https://e.example)"_s << u"https://e.example"_s;
        QTest::newRow("link address after its text")
            << u"See [doc](https://e.example/d)"_s << u"See doc (https://e.example/d)"_s;
        QTest::newRow("mail without its scheme")
            << u"[Maya](mailto:maya@example.com)"_s << u"Maya (maya@example.com)"_s;
        // The three runs "a ", "b" and " c" share one link, so the address follows the last of
        // them and not each one.
        QTest::newRow("a link in several runs gets its address once")
            << u"[a **b** c](https://e.example)"_s << u"a b c (https://e.example)"_s;
        QTest::newRow("agenda marker disappears") << u"Day\n[[agenda:2025-01-14]]\nEnd"_s << u"Day\nEnd"_s;
        QTest::newRow("code and tables as written") << u"```\n  *x*\n```\n| a |"_s << u"  *x*\n| a |"_s;
        QTest::newRow("blank lines stay") << u"a\n\nb"_s << u"a\n\nb"_s;
    }
    void plainText() {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(PlenwickMarkdown::plainText(text), plain);
    }

    void mayOpen_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("web") << u"https://e.example/x"_s << true;
        QTest::newRow("capitals") << u"HTTPS://e.example/x"_s << true;
        QTest::newRow("mail") << u"mailto:a@example.com?subject=x"_s << true;
        QTest::newRow("mail with a file") << u"mailto:a@example.com?attach=/etc/passwd"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("ftp") << u"ftp://e.example"_s << false;
        QTest::newRow("own scheme") << u"plenwick://integrations"_s << false;
        QTest::newRow("no scheme") << u"e.example"_s << false;
    }
    void mayOpen() {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QCOMPARE(PlenwickMarkdown::mayOpen(QUrl(url)), opens);
    }

    // Fed in pieces, the streaming parser gives what a full parse of the same text gives.
    void incrementalMatchesFullParse() {
        // Fixed seeds, here and in the other random tests, make a failure come back with the same
        // splits on the next run.
        QRandomGenerator random(52);
        for (int round = 0; round < 200; ++round) {
            Incremental incremental;
            qsizetype at = 0;
            while (at < kReply.size()) {
                // Steps of one to nine characters can cut the reply inside markers, links, fences
                // and table rows. One parser lives through the whole round, so an error in what it
                // keeps can show at this step or a later one; the next round starts with a new
                // parser.
                at = std::min(kReply.size(), at + 1 + qsizetype(random.bounded(9)));
                const QString text = kReply.left(at);
                const QList<Group> expected = grouped(PlenwickMarkdown::blocks(text));
                if (incremental.update(text) != expected)
                    QFAIL(qPrintable(u"differs at %1 of round %2: %3"_s.arg(at).arg(round).arg(text)));
            }
        }
    }

    // An agenda card is handed the start of its day, also on a day whose
    // midnight the clocks skip.
    void agendaDayStart_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("start");  // UTC
        // In Havana the clocks go from 0:00 to 1:00 on that day, to four hours behind UTC, so the
        // day begins at 05:00Z. Santiago makes the same jump and ends up three hours behind, at
        // 04:00Z. Kathmandu, 5:45 ahead, has an ordinary midnight, which is 18:15Z of the day
        // before.
        QTest::newRow("Havana, the day begins at 1:00")
            << QByteArray("America/Havana") << u"2027-03-14"_s << u"2027-03-14T05:00:00Z"_s;
        QTest::newRow("Santiago, the day begins at 1:00")
            << QByteArray("America/Santiago") << u"2027-09-05"_s << u"2027-09-05T04:00:00Z"_s;
        QTest::newRow("Kathmandu, midnight")
            << QByteArray("Asia/Kathmandu") << u"2027-03-14"_s << u"2027-03-13T18:15:00Z"_s;
    }
    void agendaDayStart() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, day);
        QFETCH(QString, start);
        // The scope is opened before the model is given its text, as the expected start depends on
        // the row's zone.
        const TimeZoneScope inZone(zone);
        PlenwickMarkdownModel model;
        model.setText(u"Your day:\n[[agenda:"_s + day + u"]]"_s);
        const int role = model.roleNames().key("day");
        QDateTime given;
        // Rows without a day are expected to give an invalid value and are passed over, so the
        // text row above the card does not matter.
        for (int row = 0; row < model.rowCount(); ++row)
            if (const QVariant v = model.data(model.index(row), role); v.isValid()) given = v.toDateTime();
        QVERIFY(given.isValid());
        QCOMPARE(given.toUTC().toString(Qt::ISODate), start);
    }

    // The rows a streaming reply keeps and reuses are those a model given the
    // whole text at once draws, live block included; settled rows are never
    // changed again, and the finished reply's rows are those of its settled text.
    void streamedRowsMatchAFreshModel() {
        QRandomGenerator random(15);
        const QColor ink(0x1c, 0x1c, 0x1e);
        for (int round = 0; round < 20; ++round) {
            PlenwickMarkdownModel streamed;
            streamed.setColor(ink);
            streamed.setStreaming(true);
            QSignalSpy changed(&streamed, &QAbstractItemModel::dataChanged);
            qsizetype at = 0;
            while (at < kReply.size()) {
                at = std::min(kReply.size(), at + 1 + qsizetype(random.bounded(9)));
                const QString text = kReply.left(at);
                // The row count before the update is what the changed rows are measured against
                // below. With five rows before, rows 3 and 4 may change while 0 to 2 must stay.
                // The spy is cleared at each step so that it holds the signals of this one update.
                const qsizetype before = streamed.count();
                changed.clear();
                streamed.setText(text);
                PlenwickMarkdownModel fresh;
                fresh.setColor(ink);
                fresh.setStreaming(true);
                fresh.setText(text);
                if (streamed.rows() != fresh.rows())
                    QFAIL(qPrintable(u"rows differ at %1 of round %2: %3"_s.arg(at).arg(round).arg(text)));
                // The live block draws the runs of the last row's live part.
                const PlenwickMarkdownModel::Row& last = fresh.rows().last();
                // Outside a list the live runs are the row's own; in a list they belong to the
                // last item, to its lead while that is the live part and to its body otherwise.
                const Styled& expected = !last.group.isList                             ? last.runs
                                         : last.items.last().live == ChatListLive::Lead ? last.items.last().leadRuns
                                                                                        : last.items.last().bodyRuns;
                QCOMPARE(streamed.liveRuns(), expected);
                QCOMPARE(fresh.liveRuns(), expected);
                // Only the rows from the one live before on change.
                for (const QList<QVariant>& args : changed) QVERIFY(args.at(0).toModelIndex().row() >= before - 2);
            }
            // Ending the stream must leave the rows that a model which was never streaming builds
            // from the same text, including how the unfinished marker at the end of kReply is
            // treated.
            streamed.setStreaming(false);
            PlenwickMarkdownModel settled;
            settled.setColor(ink);
            settled.setText(kReply);
            QCOMPARE(streamed.rows(), settled.rows());
        }
    }

    // Random replies streamed in random splits draw, at every step, what a
    // model given the text whole draws, and once settled what the settled text
    // draws; the live runs it says a step left as they were are those of the
    // step before, and the live block composed from that alone is the one
    // composed comparing every run. The last rounds are one line of many
    // styles, longer than the runs' cut.
    void streamedRandomRepliesMatchAFreshModel() {
        QRandomGenerator random(33);
        const QColor ink(0x1c, 0x1c, 0x1e);
        for (int round = 0; round < 14; ++round) {
            // Rounds 0 to 11 stream mixed blocks of about 1500 characters; 12 and 13 stream a
            // single line of 5000 or more, where one paragraph's runs grow long enough to be cut.
            const QString reply =
                round < 12 ? randomReply(random, 1500) : markupParagraph(random, 5000 + random.bounded(900), 1000000);
            PlenwickMarkdownModel streamed;
            streamed.setColor(ink);
            streamed.setStreaming(true);
            pw::StreamingInline told, compared;
            Styled before;
            QString running;
            while (running.size() < reply.size()) {
                // Odd rounds add one character at a time, even rounds one to eight. mid stops at
                // the end of the reply, so the last step may be shorter.
                running += QStringView(reply).mid(running.size(), 1 + random.bounded(round % 2 ? 1 : 8));
                // The 1 is the generation: keeping it the same tells the model that the text is
                // the earlier one grown at its end.
                streamed.followText(running, 1);
                PlenwickMarkdownModel fresh;
                fresh.setColor(ink);
                fresh.setStreaming(true);
                fresh.setText(running);
                if (streamed.rows() != fresh.rows() || streamed.liveRuns() != fresh.liveRuns() ||
                    streamed.liveOffset() != fresh.liveOffset())
                    QFAIL(qPrintable(u"differs at %1 of round %2: %3"_s.arg(running.size()).arg(round).arg(running)));
                const Styled& live = streamed.liveRuns();
                const qsizetype unchanged = streamed.liveUnchanged();
                // The count has to fit both lists before it can be used to cut them; after that
                // the runs up to it must equal those of the step before. When a new block goes
                // live, before still holds the old block's runs, so a count carried over from that
                // block would be caught here.
                if (unchanged > std::min(live.size(), before.size()) ||
                    live.first(unchanged) != before.first(unchanged))
                    QFAIL(qPrintable(
                        u"changed before %1 at %2 of round %3"_s.arg(unchanged).arg(running.size()).arg(round)));
                before = live;
                // A made-up clock moves 0.01 per character, so both composers see identical times.
                // They are fed the same lengths and differ in one thing: told is given the count
                // of unchanged runs. A count too high could make it keep outdated runs, and the
                // two results would part.
                const double now = double(running.size()) * 0.01;
                told.absorb(length(live), now, false);
                compared.absorb(length(live), now, false);
                if (told.composed(live, now + 0.005, false, ink, kStyle, unchanged) !=
                    compared.composed(live, now + 0.005, false, ink, kStyle))
                    QFAIL(qPrintable(u"composed differs at %1 of round %2"_s.arg(running.size()).arg(round)));
            }
            streamed.setStreaming(false);
            PlenwickMarkdownModel settled;
            settled.setColor(ink);
            settled.setText(reply);
            QCOMPARE(streamed.rows(), settled.rows());
        }
    }

    // A running text followed as the store keeps it draws what the text given
    // whole draws, never shares the follower's buffer (so appending to it
    // copies nothing), and a new generation is taken whole, even when it is
    // longer than the text before.
    void followedTextMatchesGivenText() {
        QRandomGenerator random(61);
        const QColor ink(0x1c, 0x1c, 0x1e);
        PlenwickMarkdownModel followed, given;
        for (PlenwickMarkdownModel* m : {&followed, &given}) {
            m->setColor(ink);
            m->setStreaming(true);
        }
        QString running;
        qsizetype at = 0;
        while (at < kReply.size()) {
            at = std::min(kReply.size(), at + 1 + qsizetype(random.bounded(9)));
            running += QStringView(kReply).mid(running.size(), at - running.size());
            followed.followText(running, 1);
            // Had the model kept a shared copy of the string, the next append to running would
            // have to detach and copy the whole text, at each step of the stream.
            QVERIFY(running.isDetached());
            given.setText(running);
            if (followed.rows() != given.rows()) QFAIL(qPrintable(u"rows differ at %1"_s.arg(at)));
            QCOMPARE(followed.liveRuns(), given.liveRuns());
        }
        // This text is longer than the last, so length alone would pass for growth; the generation
        // going from 1 to 2 is what tells the model to drop what it has.
        const QString other = u"# Another\n\n"_s + kReply;
        followed.followText(other, 2);
        given.setText(other);
        QCOMPARE(followed.text(), other);
        QCOMPARE(followed.rows(), given.rows());
    }

    // Text that only grows the live block reaches its view through the live
    // runs alone: no row the view binds to changes, until the block's shape does.
    void growingTheLiveBlockChangesNoRow() {
        PlenwickMarkdownModel model;
        model.setStreaming(true);
        model.setText(u"First paragraph.\n\nSecond"_s);
        // The spies are attached after the first text, when row 0 is settled and row 1 is live, so
        // they count just what the later texts cause.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy live(&model, &PlenwickMarkdownModel::liveRunsChanged);
        model.setText(u"First paragraph.\n\nSecond one, **growing"_s);
        model.setText(u"First paragraph.\n\nSecond one, **growing**"_s);
        QCOMPARE(changed.count(), 0);
        // Both texts change the runs: first the open "**" is still plain text, then it closes and
        // "growing" becomes a bold run of its own after "Second one, ".
        QCOMPARE(live.count(), 2);
        QCOMPARE(model.liveRuns().size(), 2);
        QVERIFY(model.liveRuns().at(1).bold);
        // A new block settles the one before: its row changes, and the new one is live.
        model.setText(u"First paragraph.\n\nSecond one, **growing**\n\n- An item"_s);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QVERIFY(!model.rows().at(1).live);
        // A settled row draws from its own HTML, since the live runs now belong to the item below
        // it.
        QVERIFY(!model.rows().at(1).html.isEmpty());
        // Lengths count visible characters without the marker: "An item" has 7, "An item that
        // grows" 18.
        QCOMPARE(PlenwickMarkdown::length(model.liveRuns()), 7);
        // Inside a list the live item grows alone too.
        QSignalSpy itemsChanged(model.data(model.index(2), PlenwickMarkdownModel::ItemsRole).value<QObject*>(),
                                SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)));
        // itemsChanged watches the list's own item model, reached through the row's ItemsRole as a
        // plain QObject, which is why its signal is named by a signature string. changed is
        // cleared because it still holds the settling of row 1.
        changed.clear();
        model.setText(u"First paragraph.\n\nSecond one, **growing**\n\n- An item that grows"_s);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(itemsChanged.count(), 0);
        QCOMPARE(PlenwickMarkdown::length(model.liveRuns()), 18);
        // Settled text has nothing live.
        model.setStreaming(false);
        QVERIFY(model.liveRuns().isEmpty());
    }

    // Every prefix of the text, one character at a time: the streamed groups
    // are those of a fresh parse, so the finished reply is laid out as one.
    void incrementalMatchesFullParseAtEveryCharacter_data() {
        QTest::addColumn<QString>("text");
        // After "]]" the line is a complete marker and an agenda block; the next characters make
        // it prose again, so the parser has to take back a block it had already given out and join
        // the line to the paragraph above.
        QTest::newRow("a marker that grows into a paragraph line") << u"Para one\n[[agenda:2025-01-01]] extra\nrest"_s;
        QTest::newRow("a marker with text right after") << u"Lead\n[[agenda:2025-01-01]]x and more"_s;
        QTest::newRow("a marker that is not one") << u"Lead\n[[agenda:tomorrow]]\nTail"_s;
        QTest::newRow("a heading after a paragraph") << u"Text\n# Head\nMore"_s;
        QTest::newRow("an item after a list") << u"Intro\n1. one\n2. two\n3"_s;
        QTest::newRow("an item continued") << u"- one\n  more of it\n  and more\nafter\n\n- two"_s;
        QTest::newRow("code and a table") << u"Text\n```\nlet a\n\n  b\n```\n| x | y |\n|---|\nafter"_s;
        QTest::newRow("a fence left open") << u"Para\n```\nline\n"_s;
        QTest::newRow("a table into a paragraph") << u"| a |\nrow\n[[agenda:2025-02-03]]\n| b"_s;
        QTest::newRow("blank lines") << u"one\n\n\ntwo\n  \n# three\n"_s;
        QTest::newRow("long lines that grow")
            << u"A first line long enough\nand a second one as long\n"
               u"- an item that goes on and on\n  its continuation goes on too\n"
               u"## A heading that grows long\n```\n    a code line that grows  \n"
               u"```\n| a table row that is long |\ntrailing blanks   \t  then more"_s;
        // While just the "-" of a new line has arrived, that line is prose and the list seems to
        // have ended; with its text it becomes an item, and the list must go on as one group with
        // the items it had.
        QTest::newRow("a long list with lines that are not items yet")
            << u"- one\n- two\n-\n- three\n  more of three\n-x not an item\n- four\n\n- five after a blank\n"
               u"1. numbered\n2.\n3. three\n- **Lead:** body\n- last\nafter the list\n- a new list\n- b\n- c"_s;
        QTest::newRow("long lines that turn out to be markers") << u"[[agenda:2025-01-01]] and words after it\n"
                                                                   u"[[agenda:2025-01-02]]\n````not a fence closing\n"
                                                                   u"1234567890. not an item\n#######  not a heading"_s;
    }
    void incrementalMatchesFullParseAtEveryCharacter() {
        QFETCH(QString, text);
        // Given whole each time, and followed as it grows (the caller vouching for what it had).
        Incremental incremental, followed;
        for (qsizetype at = 1; at <= text.size(); ++at) {
            const QString prefix = text.left(at);
            const QList<Group> expected = grouped(PlenwickMarkdown::blocks(prefix));
            if (incremental.update(prefix) != expected) QFAIL(qPrintable(u"differs at %1: %2"_s.arg(at).arg(prefix)));
            // This parser is told that the first at - 1 characters are those of the last call,
            // while the other gets the prefix with no such promise. Both must still agree with the
            // full parse.
            if (followed.update(prefix, at - 1) != expected)
                QFAIL(qPrintable(u"followed differs at %1: %2"_s.arg(at).arg(prefix)));
        }
    }

    // A paragraph's runs kept in pieces and a parsed tail read as those of a
    // full parse at every character, and the pieces fall where a paragraph
    // given whole puts them.
    void growingInlineMatchesAFullParse() {
        QRandomGenerator random(23);
        qsizetype pieces = 0;
        for (int round = 0; round < 12; ++round) {
            const QString text = markupParagraph(random, 1600);
            GrowingInline growing;
            for (qsizetype at = 1; at <= text.size(); ++at) {
                const QStringView prefix = QStringView(text).left(at);
                growing.update(prefix);
                const QList<Cell> expected = cells(*markdown::parseInline(prefix, markdown::Links::webAndMail));
                if (cells(growing) != expected)
                    QFAIL(qPrintable(u"differs at %1 of round %2: %3"_s.arg(at).arg(round).arg(prefix)));
            }
            // A second parser given the paragraph at once must freeze the same pieces: where they
            // end depends on the text, not on the steps it came in. A reply followed live and the
            // same text given whole would otherwise be divided differently.
            GrowingInline whole;
            whole.update(text);
            QCOMPARE(whole.frozen(), growing.frozen());
            QCOMPARE(whole.pieces(), growing.pieces());
            pieces += growing.pieces().size();
        }
        // This asks for more than one piece per round on average, so the comparisons above did run
        // over settled pieces and not just over a tail.
        QVERIFY(pieces > 12);
    }

    // A text grown a few characters at a time reads, at every step, as the
    // same text parsed whole: unclosed markup, links cut anywhere, code spans
    // that close late or never, and openers that never close.
    void inlineStreamMatchesAFullParse_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("openers that never close") << u"ab *c ab *c ab *c ab *c ab *c d* e"_s;
        QTest::newRow("strong left open") << u"one **two three _four five ~six"_s;
        QTest::newRow("a closer far from its opener") << u"*start "_s + QString(600, u'x') + u" end* and **more**"_s;
        QTest::newRow("a code span closed late")
            << u"see `the "_s + QString(700, u'y') + u" code` and `` a ` b `` done"_s;
        QTest::newRow("a code span never closed") << u"left `open and *it* goes **on** `` still"_s;
        QTest::newRow("a run that grows past its closer") << u"`a` `b`` `c```d"_s;
        QTest::newRow("a link split mid-address") << u"read [the notes](https://docs.example/q3?x=(1)) now *ok*"_s;
        QTest::newRow("a link that is not one") << u"[a](b c) [x] (y) [y](<z>) [t](https://e.example \"title\")"_s;
        QTest::newRow("a link around emphasis") << u"*a [b *c* d](https://e.example/) e* **[f](mailto:g@h.example)**"_s;
        QTest::newRow("a bracket never closed") << u"[never *closed* and **on** and on"_s;
        QTest::newRow("a bracket closed late, links and code after it")
            << u"*a [b **c [d](https://e.example/x) e `f` g** h* i](https://j.example/k) l* m"_s;
        QTest::newRow("emphasis across a bracket that turns into a link")
            << u"*a [b c* d](https://e.example/) e ~~f [g h~~ i] j"_s;
        QTest::newRow("brackets left open under links")
            << u"x *y [ z [a](https://e.example/) **b [ c** [d](https://e.example/) e] f* g ] h"_s;
        QTest::newRow("code spans left open of two lengths")
            << u"a ` b *c `` d [e](https://e.example/) f* `` g ` h ``` i"_s;
        QTest::newRow("autolinks") << u"<https://a.example/x> <b <c:d> <http://e f> tail"_s;
        QTest::newRow("escapes") << u"\\*not\\* a \\`tick and \\\\*yes*"_s;
        QTest::newRow("underscores inside words") << u"snake_case_name and _it_ and __bold__ x_"_s;
        QTest::newRow("lines") << u"a *b\nc* d\n**e\n`f\ng`"_s;
        QTest::newRow("surrogates") << u"emoji \U0001F600 *and* \U0001F680 **bold**"_s;
        // The two halves of the emoji are at indexes 2047 and 2048, on either side of a boundary
        // at 2048.
        QTest::newRow("a surrogate pair across a chunk's end") << QString(2047, u'x') + u"\U0001F600 *y* z"_s;
        QTest::newRow("runs longer than a chunk")
            << QString(2100, u'x') + u" *a "_s + QString(2100, u'y') + u" b* `c "_s + QString(300, u'z') + u"` d"_s;
    }
    void inlineStreamMatchesAFullParse() {
        QFETCH(QString, text);
        QRandomGenerator random(7);
        for (int round = 0; round < 6; ++round) {
            markdown::InlineStream stream(markdown::Links::webAndMail);
            for (qsizetype at = 0; at < text.size();) {
                // Round 0 goes character by character; round 5 takes one to twenty at a time.
                at = std::min(text.size(), at + 1 + (round == 0 ? 0 : qsizetype(random.bounded(round * 4))));
                // This cut may fall between the two halves of an emoji; the check below still
                // wants no run that ends in a lone first half.
                const QStringView prefix = QStringView(text).left(at);
                const std::optional<QList<markdown::InlineRun>> expected =
                    markdown::parseInline(prefix, markdown::Links::webAndMail);
                const std::optional<QList<markdown::InlineRun>>& got = stream.update(prefix);
                // The parser may give no result at all; the stream then has to give none either,
                // and the runs are compared where there are some.
                QCOMPARE(got.has_value(), expected.has_value());
                // Runs are cut where a long one gets too long, never inside a surrogate pair.
                if (got)
                    for (const markdown::InlineRun& r : *got)
                        QVERIFY(r.text.isEmpty() || !r.text.back().isHighSurrogate());
                if (got && cells(*got) != cells(*expected))
                    QFAIL(qPrintable(u"differs at %1 of round %2: %3"_s.arg(at).arg(round).arg(prefix)));
            }
        }
    }

    // The same on random texts of markdown pieces, in one line or in lines,
    // split at random; the runs an update says it left are those of the update before.
    void inlineStreamMatchesAFullParseOnRandomText() {
        QRandomGenerator random(91);
        for (int round = 0; round < 40; ++round) {
            // Rounds 3, 7, 11 and so on may reach some 4800 characters, the others about 1200. Odd
            // rounds break lines at 60, and even ones stay on one line.
            const QString text =
                markupParagraph(random, 300 + random.bounded(round % 4 == 3 ? 4500 : 900), round % 2 ? 60 : 100000);
            markdown::InlineStream stream(markdown::Links::webAndMail);
            QList<markdown::InlineRun> before;
            for (qsizetype at = 0; at < text.size();) {
                at = std::min(text.size(), at + 1 + qsizetype(random.bounded(round % 3 == 0 ? 1 : 12)));
                const QStringView prefix = QStringView(text).left(at);
                const QList<Cell> expected = cells(*markdown::parseInline(prefix, markdown::Links::webAndMail));
                const QList<markdown::InlineRun>& runs = *stream.update(prefix);
                if (cells(runs) != expected)
                    QFAIL(qPrintable(u"differs at %1 of round %2: %3"_s.arg(at).arg(round).arg(prefix)));
                const qsizetype kept = stream.changedFrom();
                if (kept > std::min(runs.size(), before.size()) || runs.first(kept) != before.first(kept))
                    QFAIL(qPrintable(u"changed before %1 at %2 of round %3"_s.arg(kept).arg(at).arg(round)));
                // runs is a reference to the stream's result, so the comparison at the next step
                // needs a copy of its own.
                before = runs;
            }
        }
    }

    // Openers that never close, or a line that never breaks, cost a delta what
    // it added: the line's blocks, its paragraph's runs and the stream under
    // them parse the end, not the line.
    void inlineStreamParsesOnlyTheEnd_data() {
        QTest::addColumn<QString>("piece");
        QTest::newRow("plain") << u"words and more words "_s;
        QTest::newRow("openers that never close") << u"ab *c "_s;
        QTest::newRow("strong and underscores") << u"**x _y ~z "_s;
        QTest::newRow("closed spans") << u"*a* **b** `c` [d](https://e.example/f) "_s;
    }
    void inlineStreamParsesOnlyTheEnd() {
        QFETCH(QString, piece);
        QString text;
        while (text.size() < 20000) text += piece;
        markdown::InlineStream stream(markdown::Links::webAndMail);
        Incremental incremental;
        GrowingInline growing;
        qsizetype most = 0, mostBlocks = 0, mostParagraph = 0;
        for (qsizetype at = 1; at <= text.size(); ++at) {
            const QStringView prefix = QStringView(text).left(at);
            stream.update(prefix);
            incremental.update(prefix, at - 1);
            // The text has no line break, so the last group is the whole paragraph, and growing is
            // fed what the block parser made of it, trailing blanks trimmed.
            growing.update(incremental.groups().last().block.text);
            // The first 1000 characters are left out, so that the limits are taken where the text
            // is long against them.
            if (at <= 1000) continue;
            most = std::max(most, stream.lastParsed());
            mostBlocks = std::max(mostBlocks, incremental.lastParsed());
            mostParagraph = std::max(mostParagraph, growing.lastParsed());
        }
        // With "ab *c ", six characters long, a delta may parse at most twelve, however long the
        // text has become. The block parser may look at just the one character added.
        QVERIFY2(most <= piece.size() * 2, qPrintable(QString::number(most)));
        QVERIFY2(mostBlocks <= 1, qPrintable(QString::number(mostBlocks)));
        QVERIFY2(mostParagraph <= piece.size() * 2, qPrintable(QString::number(mostParagraph)));
        QCOMPARE(cells(*stream.runs()), cells(*markdown::parseInline(text, markdown::Links::webAndMail)));
        // The paragraph was trimmed on its way through the block parser, and all four pieces end
        // in a space, so the full parse has to be given the trimmed text.
        QCOMPARE(cells(growing), cells(*markdown::parseInline(text.trimmed(), markdown::Links::webAndMail)));
    }

    // One paragraph streamed a character at a time: each delta parses its
    // unfinished line and the lines after the last settled piece, not the paragraph.
    void aLongParagraphParsesOnlyItsEnd() {
        QString line = u"Move the **review** to `10:30` and see [notes](https://docs.example/q3) for the rest"_s;
        // The line is shorter than 90 and is padded to it, so width is 91 with the line break, and
        // the reply comes to 220 lines or 20020 characters.
        line = line.leftJustified(90, u'.');
        const qsizetype width = line.size() + 1;
        QString reply;
        while (reply.size() < 20000) reply += line + u'\n';
        const QColor ink(0x1c, 0x1c, 0x1e);
        PlenwickMarkdownModel model;
        model.setColor(ink);
        model.setStreaming(true);
        Incremental incremental;
        GrowingInline growing;
        QString running;
        qsizetype most = 0, mostInline = 0, mostLive = 0;
        for (QChar c : std::as_const(reply)) {
            running += c;
            model.followText(running, 1);
            incremental.update(running, running.size() - 1);
            growing.update(incremental.groups().last().block.text);
            most = std::max(most, incremental.lastParsed());
            mostInline = std::max(mostInline, growing.lastParsed());
            mostLive = std::max(mostLive, PlenwickMarkdown::length(model.liveRuns()));
        }
        QVERIFY2(most <= width, qPrintable(QString::number(most)));
        // The open tail may hold a piece not yet settled and a few lines more, three lines or 273
        // characters beyond kPiece; it must not grow with the reply's 20000 characters.
        QVERIFY2(mostInline <= GrowingInline::kPiece + 3 * width, qPrintable(QString::number(mostInline)));
        QVERIFY2(mostLive <= GrowingInline::kPiece + 3 * width, qPrintable(QString::number(mostLive)));
        QCOMPARE(model.count(), 1);
        // Settled pieces and live runs must add up: liveOffset counts the visible characters
        // already in pieces, and with the live runs it gives the visible length of the paragraph
        // parsed whole.
        QCOMPARE(model.liveOffset() + PlenwickMarkdown::length(model.liveRuns()),
                 PlenwickMarkdown::length(PlenwickMarkdown::inlineRuns(running.trimmed(), ink, ink, kStyle)));
        auto* pieces = qobject_cast<QAbstractItemModel*>(model.livePieces());
        QCOMPARE(pieces->rowCount(), growing.pieces().size());
        QVERIFY(pieces->rowCount() > 50);
        QVERIFY(pieces->data(pieces->index(0, 0), Qt::UserRole + 1).toString().contains(u"<b>"_s));
        // Settled, the paragraph is one block again.
        model.setStreaming(false);
        // The pieces model stays and is emptied; the row's HTML takes over the paragraph.
        QCOMPARE(pieces->rowCount(), 0);
        QCOMPARE(model.rows().size(), 1);
        QVERIFY(!model.rows().first().html.isEmpty());
    }

    // A text given whole whose paragraph changed in lines already settled in
    // pieces is drawn from the new text, as a fresh model draws it.
    void aParagraphChangedBeforeItsEndIsDrawnAnew() {
        QString before;
        for (int i = 0; i < 30; ++i)
            before += u"Line %1 of the paragraph, with **bold** words and a few more after them.\n"_s.arg(i);
        QString after = before;
        after.replace(u"Line 0 "_s, u"Row 0 "_s);
        after += u"And more"_s;
        const QColor ink(0x1c, 0x1c, 0x1e);
        PlenwickMarkdownModel model, fresh;
        for (PlenwickMarkdownModel* m : {&model, &fresh}) {
            m->setColor(ink);
            m->setStreaming(true);
        }
        model.setText(before);
        model.setText(after);
        fresh.setText(after);
        QCOMPARE(model.rows(), fresh.rows());
        QCOMPARE(model.liveRuns(), fresh.liveRuns());
        auto* pieces = qobject_cast<QAbstractItemModel*>(model.livePieces());
        QVERIFY(pieces->rowCount() > 0);
        QVERIFY(pieces->data(pieces->index(0, 0), Qt::UserRole + 1).toString().contains(u"Row 0 "_s));
    }

    // A list that goes on growing is grouped from its last items alone, and
    // drawn as the same list given whole, row numbers included.
    void aLongListGroupsOnlyItsEnd() {
        const QColor ink(0x1c, 0x1c, 0x1e);
        Incremental incremental;
        PlenwickMarkdownModel streamed;
        streamed.setColor(ink);
        streamed.setStreaming(true);
        QString text;
        qsizetype mostGrouped = 0;
        for (int i = 0; i < 400; ++i) {
            // Items 7, 57, 107 and so on have a lead and a second line; the others open an
            // emphasis that is not closed within the item.
            const QString item =
                i % 50 == 7 ? u"- **Item %1:** with `code`\n  and more\n"_s.arg(i) : u"- Item %1 *open\n"_s.arg(i);
            for (const QChar c : item) {
                text += c;
                incremental.update(text, text.size() - 1);
                streamed.followText(text, 1);
                // The first ten items are left out of the measure, so that it is taken where the
                // list is already longer than the end that may be regrouped.
                if (i >= 10) mostGrouped = std::max(mostGrouped, incremental.lastGrouped());
                // Now and then, mid-item and where a line has only begun, as the text given whole.
                if (text.size() % 97 != 0 && !text.endsWith(u"\n-"_s)) continue;
                // Full parses and new models are costly on a growing list, so this part is reached
                // at every 97th length and where a new line holds just its "-", which is not an
                // item yet.
                if (incremental.groups() != grouped(PlenwickMarkdown::blocks(text)))
                    QFAIL(qPrintable(u"groups differ at %1"_s.arg(text.size())));
                PlenwickMarkdownModel given;
                given.setColor(ink);
                given.setStreaming(true);
                given.setText(text);
                if (streamed.rows() != given.rows() || streamed.liveRuns() != given.liveRuns())
                    QFAIL(qPrintable(u"rows differ at %1"_s.arg(text.size())));
            }
        }
        // By lastGrouped's count a single character may regroup three at most, even with 400 items
        // in the list.
        QVERIFY2(mostGrouped <= 3, qPrintable(QString::number(mostGrouped)));
        QCOMPARE(incremental.groups(), grouped(PlenwickMarkdown::blocks(text)));
        PlenwickMarkdownModel fresh;
        fresh.setColor(ink);
        fresh.setStreaming(true);
        fresh.setText(text);
        QCOMPARE(streamed.rows(), fresh.rows());
        // Row numbers count on through the list although the items have bullets, so the last of
        // 400 is "400".
        QCOMPARE(streamed.rows().last().items.at(399).number, u"400"_s);
        streamed.setStreaming(false);
        fresh.setStreaming(false);
        QCOMPARE(streamed.rows(), fresh.rows());
    }

    void incrementalParsesOnlyTheTail() {
        Incremental incremental;
        QString text;
        for (int i = 0; i < 50; ++i) {
            text += u"Paragraph %1 with some words.\n\n"_s.arg(i);
            incremental.update(text);
        }
        // A paragraph with its blank line is about 31 characters, so 80 leaves room for the new
        // one and the end of the text before it, far below the 1540 characters of the whole.
        QVERIFY(incremental.lastParsed() < 80);
        QVERIFY(!incremental.reparsed());
        // A text that did not grow from the last one is parsed afresh.
        incremental.update(u"Other"_s);
        QVERIFY(incremental.reparsed());
        QCOMPARE(incremental.groups(), grouped(PlenwickMarkdown::blocks(u"Other"_s)));
    }
};

QTEST_MAIN(TestPlenwickMarkdown)
}  // namespace tst_PlenwickMarkdown
#include "tst_PlenwickMarkdown.moc"
