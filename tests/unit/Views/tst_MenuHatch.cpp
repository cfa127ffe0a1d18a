// The clash card's overlap hatch, cut to its band.

#include "Views/MenuBar/MenuHatch.h"

#include <QTest>

namespace tst_MenuHatch {

class TestMenuHatch : public QObject {
    Q_OBJECT

private slots:
    void linesAreCutToTheBand_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("count");
        // A line every 4 points whose rise crosses the band; one that only touches
        // a corner is left out.
        QTest::newRow("band 10 x 22") << QSizeF(10, 22) << 7;
        QTest::newRow("narrowest band") << QSizeF(2, 22) << 5;
        QTest::newRow("wide band") << QSizeF(40, 22) << 15;
        QTest::newRow("no width") << QSizeF(0, 22) << 0;
        QTest::newRow("no height") << QSizeF(40, 0) << 0;
    }
    void linesAreCutToTheBand() {
        QFETCH(QSizeF, size);
        QFETCH(int, count);
        const QList<QLineF> lines = MenuHatch::lines(size);
        QCOMPARE(lines.size(), count);
        const QRectF box(QPointF(0, 0), size);
        const QRectF tolerance = box.adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
        for (const QLineF& line : lines) {
            QVERIFY2(
                tolerance.contains(line.p1()) && tolerance.contains(line.p2()),
                qPrintable(
                    QStringLiteral("(%1,%2)-(%3,%4)").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
            // Rising to the right at 45°.
            QVERIFY(line.dx() > 0);
            QCOMPARE(line.dy(), -line.dx());
        }
        // Neighbours stay 4 points apart along the band.
        for (qsizetype i = 1; i < lines.size(); ++i)
            QCOMPARE((lines[i].x1() + lines[i].y1()) - (lines[i - 1].x1() + lines[i - 1].y1()), 4.0);
    }
};

QTEST_MAIN(TestMenuHatch)
}  // namespace tst_MenuHatch
#include "tst_MenuHatch.moc"
