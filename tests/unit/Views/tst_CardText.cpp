// A card face's text laid out without an item gives what a plain-text Text item
// gives for the same text, font and width: the same lines at the same places,
// the same elided last line, and the same sizes the face places its texts by.

#include "Support/Kit/Fonts.h"
#include "Views/Calendar/CalendarView/Cards/CardText.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktext_p_p.h>

#include <memory>

namespace tst_CardText {
using namespace Qt::StringLiterals;

namespace {
// Runs the same text, font and width through a `QQuickText` and a `CardText` and demands equal
// results, so the Qt item is the reference and no expected numbers are written down. Each row is a
// `TextCase`: both sides are first measured without a width, then given the row's widths in turn.
// Natural sizes, baseline, line count and text rectangle are compared directly, while the lines
// are turned into strings first. Qt's private headers are needed because the item's layouts, its
// elided line and its laid out rectangle are read from `QQuickTextPrivate`. A second test changes
// the style while there is no room.
struct TextCase {
    QString text;
    double size = 12;
    QFont::Weight weight = QFont::Normal;
    bool strike = false;
    // Above 1 this also turns wrapping on, on both sides, so a row can't ask for wrapping with a
    // single line.
    int lines = 1;
    bool elide = true;
    bool fit = false;
    QList<double> widths;  // widths given in turn; none: natural width only
};

// Writes up to `count` lines as start, length, position and natural width, then the font, so that
// a failed compare shows where the lines differ. The font is there because fitting may change its
// size. A null layout gives "-", which never equals a real one, and a count of 0 still compares
// the fonts.
QString describe(QTextLayout* layout, int count) {
    QStringList out;
    if (!layout) return u"-"_s;
    for (int i = 0; i < std::min(count, layout->lineCount()); ++i) {
        const QTextLine line = layout->lineAt(i);
        out << u"[%1:%2 @%3,%4 w%5]"_s.arg(line.textStart())
                   .arg(line.textLength())
                   .arg(line.position().x())
                   .arg(line.position().y())
                   .arg(line.naturalTextWidth());
    }
    return out.join(u" "_s) + u" font "_s + layout->font().toString();
}
}  // namespace

// Qt Test runs the private slots, and calls `sameAsATextItem` once for each row of its `_data`
// slot. A failed compare returns from the slot, so it ends that row and the other rows still run.
class TestCardText : public QObject {
    Q_OBJECT

private slots:
    void sameAsATextItem_data() {
        QTest::addColumn<TextCase>("textCase");
        const QString title = u"Quarterly planning review with the design team"_s;
        // Both sides take this as plain text, so the tags are characters to wrap and elide like
        // others, and no image is loaded.
        const QString markup = u"<b>Bold</b> <img src=\"http://127.0.0.1:1/x.png\">"_s;
        QTest::newRow("one line, fits") << TextCase{u"Standup"_s, 12, QFont::DemiBold, false, 1, true, false, {180}};
        QTest::newRow("one line, elided") << TextCase{title, 12, QFont::DemiBold, false, 1, true, false, {90}};
        // With no widths the loop is skipped, and the row checks the natural width and height
        // alone.
        QTest::newRow("natural width only") << TextCase{title, 12, QFont::DemiBold, false, 1, true, false, {}};
        QTest::newRow("two lines, wrapped") << TextCase{title, 12, QFont::DemiBold, false, 2, true, false, {160}};
        QTest::newRow("two lines, elided") << TextCase{title, 12, QFont::DemiBold, false, 2, true, false, {84}};
        QTest::newRow("three lines, elided, narrow")
            << TextCase{title, 12, QFont::DemiBold, false, 3, true, false, {40}};
        QTest::newRow("markup, two lines") << TextCase{markup, 12, QFont::DemiBold, false, 2, true, false, {159}};
        QTest::newRow("markup, three lines") << TextCase{markup, 12, QFont::DemiBold, false, 3, true, false, {100}};
        QTest::newRow("long word, two lines") << TextCase{
            u"Supercalifragilisticexpialidocious meeting"_s, 12, QFont::DemiBold, false, 2, true, false, {70}};
        QTest::newRow("new lines") << TextCase{
            u"First\nsecond line\nthird"_s, 12, QFont::DemiBold, false, 2, true, false, {120}};
        QTest::newRow("new line ends the last line") << TextCase{
            u"First line that wraps here\nsecond\nthird"_s, 12, QFont::DemiBold, false, 2, true, false, {70}};
        QTest::newRow("struck") << TextCase{title, 13, QFont::DemiBold, true, 1, true, false, {120}};
        QTest::newRow("right to left") << TextCase{
            u"פגישת צוות שבועית ארוכה מאוד"_s, 12, QFont::DemiBold, false, 2, true, false, {90}};
        // The widths go to the same two objects, so lines or an elided end left over from 84 would
        // show up at 130.
        QTest::newRow("width shrinks, then grows")
            << TextCase{title, 12, QFont::DemiBold, false, 2, true, false, {200, 84, 130}};
        // Laid out at 120 first, so that the negative width meets an object that already holds
        // lines.
        QTest::newRow("no room") << TextCase{title, 12, QFont::DemiBold, false, 1, true, false, {120, -4}};
        QTest::newRow("time, fits") << TextCase{u"10:00 – 11:30 AM"_s, 11, QFont::Normal, false, 1, true, true, {150}};
        QTest::newRow("time, elided") << TextCase{u"10:00 – 11:30 AM"_s, 11, QFont::Normal, false, 1, true, true, {50}};
        QTest::newRow("time, larger, shrunk")
            << TextCase{u"10:00 – 11:30 AM"_s, 11 * 1.6, QFont::Normal, false, 1, true, true, {90}};
        // Thirteen widths, 100 to 136 in steps of 3, for text that starts at size 17.6.
        // Neighbouring widths may call for different shrunk sizes, so the choice of size has to
        // agree at each step, not just at one lucky width.
        for (int width = 100; width <= 136; width += 3)
            QTest::addRow("time, larger, between sizes %d", width)
                << TextCase{u"10:00 – 11:30 AM"_s, 11 * 1.6, QFont::Normal, false, 1, true, true, {double(width)}};
        QTest::newRow("time, larger, fits")
            << TextCase{u"10:00 – 11:30 AM"_s, 11 * 1.6, QFont::Normal, false, 1, true, true, {300}};
        QTest::newRow("beside, no elision") << TextCase{u"9:30 – 10"_s, 12, QFont::Normal, false, 1, false, false, {}};
        QTest::newRow("empty") << TextCase{QString(), 12, QFont::Normal, false, 1, true, false, {100}};
        QTest::newRow("larger title") << TextCase{title, 12 * 1.3, QFont::DemiBold, false, 2, true, false, {120}};
        QTest::newRow("smaller title") << TextCase{title, 12 * 0.8, QFont::DemiBold, false, 4, true, false, {60}};
    }

    void sameAsATextItem() {
        QFETCH(TextCase, textCase);
        QFont font = kit::Font::card(textCase.size, 1.0, textCase.weight);
        font.setStrikeOut(textCase.strike);

        QQuickText item;
        item.setTextFormat(QQuickText::PlainText);
        item.setElideMode(textCase.elide ? QQuickText::ElideRight : QQuickText::ElideNone);
        item.setFont(font);
        item.setMaximumLineCount(textCase.lines);
        item.setWrapMode(textCase.lines > 1 ? QQuickText::Wrap : QQuickText::NoWrap);
        item.setFontSizeMode(textCase.fit ? QQuickText::HorizontalFit : QQuickText::FixedSize);
        item.setText(textCase.text);

        CardText::Style style;
        style.font = font;
        style.maximumLineCount = textCase.lines;
        style.wrap = textCase.lines > 1;
        style.elideRight = textCase.elide;
        style.horizontalFit = textCase.fit;
        CardText text;
        // No width means natural size, matching an item whose width was never set.
        text.layOut(textCase.text, style, std::nullopt);
        if (qEnvironmentVariableIsSet("DEBUG_LINES")) {
            (void)item.implicitWidth();
            qDebug() << describe(&QQuickTextPrivate::get(&item)->layout, 99) << "|" << describe(text.layout(), 99);
        }
        QCOMPARE(text.implicitWidth(), item.implicitWidth());
        QCOMPARE(text.implicitHeight(), item.implicitHeight());

        // One item and one `CardText` serve all the widths, so each pass starts from what the last
        // one left, including a release and restore.
        for (const double width : textCase.widths) {
            item.setWidth(width);
            text.layOut(textCase.text, style, width);
            QQuickTextPrivate* d = QQuickTextPrivate::get(&item);
            if (qEnvironmentVariableIsSet("DEBUG_LINES"))
                qDebug() << describe(&d->layout, 99) << (d->elideLayout ? d->elideLayout->text() : u"-"_s)
                         << describe(d->elideLayout, 1) << "|" << describe(text.layout(), 99)
                         << (text.elideLayout() ? text.elideLayout()->text() : u"-"_s);
            QCOMPARE(text.implicitWidth(), item.implicitWidth());
            QCOMPARE(text.implicitHeight(), item.implicitHeight());
            QCOMPARE(text.baselineOffset(), item.baselineOffset());
            QCOMPARE(text.lineCount(), item.lineCount());
            QCOMPARE(text.textRect(), d->layedOutTextRect);
            // Without room nothing is drawn, whatever layouts are left.
            if (d->layedOutTextRect.width() <= 0) continue;
            // The elided last line lives in a layout of its own, so the main layout is compared
            // without it. Two lines with the second elided compare one line here; a single elided
            // line compares none, only the font.
            QCOMPARE(describe(text.layout(), text.unelidedLineCount()),
                     describe(&d->layout, d->elideLayout ? d->lineCount - 1 : d->lineCount));
            // Has to come before the texts are compared: it returns on a mismatch, so
            // `text.elideLayout()` can't be null below.
            QCOMPARE(text.elideLayout() != nullptr, d->elideLayout != nullptr);
            if (d->elideLayout) {
                QCOMPARE(text.elideLayout()->text(), d->elideLayout->text());
                QCOMPARE(describe(text.elideLayout(), 1), describe(d->elideLayout, 1));
            }
            // Let go of once drawn, and laid out again the same when drawn anew.
            text.release();
            QVERIFY(!text.layout());
            text.restore();
            QCOMPARE(describe(text.layout(), text.unelidedLineCount()),
                     describe(&d->layout, d->elideLayout ? d->lineCount - 1 : d->lineCount));
            QCOMPARE(text.elideLayout() ? text.elideLayout()->text() : QString(),
                     d->elideLayout ? d->elideLayout->text() : QString());
            // Natural sizes have to outlast the release and restore, since the face places its
            // texts by them.
            QCOMPARE(text.implicitWidth(), item.implicitWidth());
            QCOMPARE(text.implicitHeight(), item.implicitHeight());
        }
    }

    // A card that first had no room, then a new font and line count, then room:
    // its natural width is the new font's, not the one it had before.
    void newStyleWithoutRoom() {
        const QString title = u"Call the plumber"_s;
        const QFont week = kit::Font::card(12, 1.0, QFont::DemiBold);
        const QFont day = kit::Font::card(14, 1.0, QFont::DemiBold);

        QQuickText item;
        item.setTextFormat(QQuickText::PlainText);
        item.setElideMode(QQuickText::ElideRight);
        item.setFont(week);
        item.setMaximumLineCount(2);
        item.setWrapMode(QQuickText::Wrap);
        item.setText(title);
        CardText text;
        CardText::Style style;
        style.font = week;
        style.maximumLineCount = 2;
        style.wrap = true;
        text.layOut(title, style, std::nullopt);
        QCOMPARE(text.implicitWidth(), item.implicitWidth());
        item.setWidth(-11);
        text.layOut(title, style, -11);

        item.setFont(day);
        item.setMaximumLineCount(1);
        item.setWrapMode(QQuickText::NoWrap);
        style.font = day;
        style.maximumLineCount = 1;
        style.wrap = false;
        // Text and width are as in the last call and only the style differs, so this call has to
        // measure again for the style alone.
        text.layOut(title, style, -11);
        QCOMPARE(text.implicitWidth(), item.implicitWidth());
        QCOMPARE(text.implicitHeight(), item.implicitHeight());

        // Exactly the natural width if that is below 337.6: 110 would stay 110, while 400 would
        // become 337.6. A width kept from the smaller font would not match here.
        const qreal width = std::min(item.implicitWidth(), 337.6);
        item.setWidth(width);
        text.layOut(title, style, width);
        QCOMPARE(text.elideLayout() != nullptr, QQuickTextPrivate::get(&item)->elideLayout != nullptr);
        // The compare above would also pass if both sides had elided; this makes sure that neither
        // did.
        QVERIFY(!text.elideLayout());
        QCOMPARE(text.textRect(), QQuickTextPrivate::get(&item)->layedOutTextRect);
    }
};

QTEST_MAIN(TestCardText)
}  // namespace tst_CardText
#include "tst_CardText.moc"
