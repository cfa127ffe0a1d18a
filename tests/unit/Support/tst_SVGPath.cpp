#include "Support/Kit/LogoMark.h"
#include "Support/Kit/SVGPath.h"

#include <QGuiApplication>
#include <QTest>

namespace tst_SVGPath {
namespace {

// A path's elements as text: "M10,20 L30,40 C…". Qt records a close as a line back
// to the start, and starts the next segment with a move there.
QString describe(const QPainterPath& path) {
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        const QString xy = QStringLiteral("%1,%2").arg(e.x).arg(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement: out << u'M' + xy; break;
        case QPainterPath::LineToElement: out << u'L' + xy; break;
        case QPainterPath::CurveToElement: out << u'C' + xy; break;
        case QPainterPath::CurveToDataElement: out.last() += u' ' + xy; break;
        }
    }
    return out.join(u' ');
}

}  // namespace

class TestSVGPath : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("move and line") << "M10 20L30 40"
                                       << "M10,20 L30,40";
        QTest::newRow("implicit repetition") << "M0 0 10 10"
                                             << "M0,0 L10,10";
        QTest::newRow("relative move then lines") << "m10 20 5 5"
                                                  << "M10,20 L15,25";
        QTest::newRow("minus starts a number") << "M10-5"
                                               << "M10,-5";
        QTest::newRow("second point starts a number") << "M.5.5"
                                                      << "M0.5,0.5";
        QTest::newRow("exponent") << "M1e-2 3"
                                  << "M0.01,3";
        QTest::newRow("capital E is a command") << "M1E2 5"
                                                << "M1,0 L2,5";
        QTest::newRow("unsupported command skipped") << "M0,0 L10,0 H20 L30,0"
                                                     << "M0,0 L10,0 L30,0";
        QTest::newRow("close returns to the start") << "M0 0 L10 0 z l5 5"
                                                    << "M0,0 L10,0 L0,0 M0,0 L5,5";
        QTest::newRow("relative curve") << "M10 10 c0 0 10 0 10 10"
                                        << "M10,10 C10,10 20,10 20,20";
        QTest::newRow("tab merges numbers into a zero") << "M1\t2 3"
                                                        << "M0,3";
        QTest::newRow("line break merges numbers") << "M1 2L3\n4 5"
                                                   << "M1,2 L0,5";
        QTest::newRow("numbers after a close skipped") << "M1 1L2 2z 9 9 L4 4"
                                                       << "M1,1 L2,2 L1,1 M1,1 L4,4";
        QTest::newRow("lone minus reads 0") << "M - 5"
                                            << "M0,5";
        QTest::newRow("1+2 reads 0") << "M1+2 7"
                                     << "M0,7";
        // Malformed: the numbers run out.
        QTest::newRow("move with one number stops") << "M10"
                                                    << "";
        QTest::newRow("line short of numbers stops") << "M1 2L3"
                                                     << "M1,2";
        QTest::newRow("curve short of numbers stops") << "M0 0C1 1 2 2 3"
                                                      << "M0,0";
        QTest::newRow("letter at the end draws nothing") << "M1 2L"
                                                         << "M1,2";
        QTest::newRow("odd repetition stops") << "M0 0 1 1 2"
                                              << "M0,0 L1,1";
        QTest::newRow("line before any move starts at 0,0") << "L5 5"
                                                            << "M0,0 L5,5";
        QTest::newRow("letters of any script are commands") << "M1 2Ж3 4"
                                                            << "M1,2";
        // "l" takes the letters after it as its numbers: a line to (0, 0), nothing more.
        QTest::newRow("letters as numbers") << "hello, world"
                                            << "M0,0";
    }
    void parse() {
        QFETCH(QString, data);
        QFETCH(QString, drawn);
        QCOMPARE(describe(SVGPath::parse(data)), drawn);
    }

    void tokens_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("touching") << "M10-5" << QStringList{"M", "10", "-5"};
        QTest::newRow("points") << "0.5.5" << QStringList{"0.5", ".5"};
        QTest::newRow("exponent minus") << "1e-5-2" << QStringList{"1e-5", "-2"};
        QTest::newRow("separators") << "1, 2 ,3" << QStringList{"1", "2", "3"};
        QTest::newRow("tab kept inside") << "1\t2" << QStringList{"1\t2"};
    }
    void tokens() {
        QFETCH(QString, data);
        QFETCH(QStringList, tokens);
        QCOMPARE(SVGPath::tokens(data), tokens);
    }

    void numbers_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<double>("value");
        QTest::newRow("int") << "42" << 42.0;
        QTest::newRow("signed fraction") << "-.5" << -0.5;
        QTest::newRow("trailing point") << "3." << 3.0;
        QTest::newRow("plus exponent") << "+2e+2" << 200.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("exponent without digits") << "1e" << 0.0;
        QTest::newRow("inf is not a number") << "inf" << 0.0;
        QTest::newRow("hex is not a number") << "0x10" << 0.0;
    }
    void numbers() {
        QFETCH(QString, token);
        QFETCH(double, value);
        QCOMPARE(SVGPath::number(token), value);
    }

    // ---- the logo mark -------------------------------------------------------------

    void glyphsLandOnTheirBoxes() {
        const auto& letters = V8LogoMark::letters();
        QCOMPARE(letters.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QRectF want = V8LogoMark::parts()[i].box;
            const QRectF got = letters[i].boundingRect();
            QVERIFY2(qAbs(got.x() - want.x()) < 1e-9 && qAbs(got.y() - want.y()) < 1e-9 &&
                         qAbs(got.width() - want.width()) < 1e-9 && qAbs(got.height() - want.height()) < 1e-9,
                     qPrintable(QStringLiteral("glyph %1").arg(i)));
        }
        // The first glyph is one outline, the second an outline and its hole.
        QCOMPARE(letters[0].toSubpathPolygons().size(), 1);
        QCOMPARE(letters[1].toSubpathPolygons().size(), 2);
        QCOMPARE(&V8LogoMark::letters(), &V8LogoMark::letters());
    }

    void svgDocument() {
        const QString doc = V8LogoMark::svg(56.9);
        QVERIFY(
            doc.startsWith(QStringLiteral("<svg viewBox=\"0 0 22 22\" width=\"56\" height=\"56\" aria-hidden=\"true\">"
                                          "<rect width=\"22\" height=\"22\" rx=\"5\" fill=\"#0F1B2D\"/>"
                                          "<g fill=\"#EDE6D6\"><svg x=\"10.062\" y=\"5.72\" width=\"7.6773\" "
                                          "height=\"10.4541\" viewBox=\"0.0 0.0 56.0 76.0\" "
                                          "preserveAspectRatio=\"none\"><path fill-rule=\"evenodd\" d=\"M0 76l")));
        QVERIFY(doc.endsWith(QStringLiteral("z\"/></svg></g></svg>")));
        QVERIFY(!doc.contains(u'\n'));
        QCOMPARE(V8LogoMark::svg(56), doc);
        QVERIFY(doc.contains(V8LogoMark::parts()[1].pathData));
        QVERIFY(V8LogoMark::svg(22).contains(QStringLiteral("width=\"22\" height=\"22\" aria")));
    }

    // The window icon offers the usual sizes and draws each exactly as the mark
    // rendered at that size; a size between them is drawn at that size.
    void applicationIcon_data() {
        QTest::addColumn<int>("side");
        QTest::newRow("16") << 16;
        QTest::newRow("48") << 48;
        QTest::newRow("512") << 512;
        QTest::newRow("between listed sizes") << 40;
    }
    // It lists every theme size up to 256 (the installed icons keep 512) and
    // draws the mark at the size asked for, listed or not.
    void applicationIcon() {
        QFETCH(int, side);
        const QIcon icon = V8LogoMark::applicationIcon();
        QList<QSize> want;
        for (int size : V8LogoMark::iconSizes())
            if (size <= 256) want.append(QSize(size, size));
        QCOMPARE(icon.availableSizes(), want);
        QVERIFY(V8LogoMark::iconSizes().contains(512));
        const QImage got =
            icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(got.size(), QSize(side, side));
        QCOMPARE(got, V8LogoMark::render(side));
    }

    void shortestDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("5.72") << 5.72 << "5.72";
        QTest::newRow("10.062") << 10.062 << "10.062";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("whole") << 76.0 << "76.0";
        QTest::newRow("7.6773") << 7.6773 << "7.6773";
    }
    void shortestDecimal() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(V8LogoMark::shortestDecimal(value), text);
    }

    void images() {
        const QImage& glyph = V8LogoMark::statusGlyph();
        QCOMPARE(glyph.size(), QSize(32, 32));
        QCOMPARE(glyph.devicePixelRatio(), 2.0);
        QCOMPARE(&V8LogoMark::statusGlyph(), &glyph);
        // Drawn, and inside the 1-point margin of the 16-point square.
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(glyph.pixel(x, y)) > 0) {
                    ++opaque;
                    QVERIFY(x >= 1 && x <= 30 && y >= 1 && y <= 30);
                }
        QVERIFY(opaque > 100);

        const QImage mark = V8LogoMark::render(64);
        QCOMPARE(mark.size(), QSize(64, 64));
        QCOMPARE(QColor(mark.pixel(32, 2)), QColor(0x0F, 0x1B, 0x2D));  // the tile
        QCOMPARE(qAlpha(mark.pixel(0, 0)), 0);                          // the rounded corner
        // The ring's hole (even-odd) shows the tile, its rim the glyph colour.
        const QRectF ring = V8LogoMark::parts()[1].box;
        const QPointF centre = ring.center() * (64.0 / 22.0);
        QCOMPARE(QColor(mark.pixel(centre.toPoint())), QColor(0x0F, 0x1B, 0x2D));
        const QPoint rim((ring.left() + 0.6) * 64.0 / 22.0, centre.y());
        QCOMPARE(QColor(mark.pixel(rim)), QColor(0xED, 0xE6, 0xD6));
    }
};

QTEST_MAIN(TestSVGPath)
}  // namespace tst_SVGPath
#include "tst_SVGPath.moc"
