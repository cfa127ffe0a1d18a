// The rounded outline painted for a dragged card's place and a declined event.

#include "Views/Calendar/CalendarView/Cards/DashedOutline.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace tst_DashedOutline {
namespace {

QImage painted(DashedOutline& outline) {
    QImage image(outline.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    outline.paint(&painter);
    return image;
}

}  // namespace

class TestDashedOutline : public QObject {
    Q_OBJECT

private slots:
    void thePathStaysHalfAStrokeInsideWithItsCornersClamped_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("stroke");
        QTest::addColumn<qreal>("corner");
        QTest::newRow("card") << QSizeF(120, 48) << 6.0 << 1.5 << 5.25;
        QTest::newRow("short card: half its height") << QSizeF(120, 8) << 6.0 << 1.0 << 3.5;
        QTest::newRow("no radius") << QSizeF(40, 30) << 0.0 << 2.0 << 0.0;
    }
    void thePathStaysHalfAStrokeInsideWithItsCornersClamped() {
        QFETCH(QSizeF, size);
        QFETCH(qreal, radius);
        QFETCH(qreal, stroke);
        QFETCH(qreal, corner);
        const QPainterPath path = DashedOutline::outline(size, radius, stroke);
        const qreal inset = stroke / 2;
        QCOMPARE(path.boundingRect(), QRectF(inset, inset, size.width() - stroke, size.height() - stroke));
        // The dashes start at the top edge's left end, after the corner.
        QCOMPARE(path.elementAt(0).x, inset + corner);
        QCOMPARE(path.elementAt(0).y, inset);
    }

    void theFillStaysInsideTheCornersAndDashesLeaveGaps() {
        DashedOutline outline;
        outline.setSize(QSizeF(60, 30));
        outline.setRadius(8);
        outline.setStrokeWidth(0);
        outline.setProperty("fillColor", QColor(Qt::red));
        QImage image = painted(outline);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(image.pixel(30, 15), QColor(Qt::red).rgba());

        // A solid edge covers every pixel along the top; a dashed one (4 on, 3
        // off, each dash a square cap longer at both ends) leaves a gap every 7.
        outline.setProperty("fillColor", QColor(Qt::transparent));
        outline.setStrokeWidth(2);
        outline.setStrokeColor(Qt::black);
        const auto gapsAlongTheTop = [&] {
            const QImage top = painted(outline);
            int gaps = 0;
            for (int x = 10; x < 50; ++x) gaps += qAlpha(top.pixel(x, 1)) < 128 ? 1 : 0;
            return gaps;
        };
        QCOMPARE(gapsAlongTheTop(), 0);
        outline.setDashed(true);
        QVERIFY(gapsAlongTheTop() >= 5);
    }
};

QTEST_MAIN(TestDashedOutline)
}  // namespace tst_DashedOutline
#include "tst_DashedOutline.moc"
