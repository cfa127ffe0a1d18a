// The square panel's rim along its edges.

#include "Views/MenuBar/MenuRim.h"

#include <QTest>

namespace tst_MenuRim {

class TestMenuRim : public QObject {
    Q_OBJECT

private slots:
    void theEdgesCoverTheOutlineOnce_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QList<QRectF>>("edges");
        // The top and bottom strips take the full width and own the corners, so the sides start at
        // y 1 and are 599 - 2 = 597 tall.
        QTest::newRow("panel") << QSizeF(360, 599)
                               << QList<QRectF>{QRectF(0, 0, 360, 1), QRectF(0, 598, 360, 1), QRectF(0, 1, 1, 597),
                                                QRectF(359, 1, 1, 597)};
        // Height 2 leaves 2 - 2 = 0 for the sides, yet both still come back, as rectangles of no
        // height.
        QTest::newRow("two points tall: no sides")
            << QSizeF(10, 2)
            << QList<QRectF>{QRectF(0, 0, 10, 1), QRectF(0, 1, 10, 1), QRectF(0, 1, 1, 0), QRectF(9, 1, 1, 0)};
        // One zero dimension gives an empty list, not four flat rectangles.
        QTest::newRow("empty") << QSizeF(0, 10) << QList<QRectF>{};
    }
    void theEdgesCoverTheOutlineOnce() {
        QFETCH(QSizeF, size);
        QFETCH(QList<QRectF>, edges);
        QCOMPARE(MenuRim::edges(size), edges);
    }
};

QTEST_MAIN(TestMenuRim)
}  // namespace tst_MenuRim
#include "tst_MenuRim.moc"
