// Where a tool tip goes beside its control: under it, else over it, centred and
// inside the window, never over the controls on the same row; the tray menu's
// colours follow the appearance.

#include "Support/Kit/Menus.h"
#include "Support/Kit/Tokens.h"

#include <QTest>

namespace tst_KitMenus {
using namespace kit;

class TestKitMenus : public QObject {
    Q_OBJECT

private slots:
    void toolTipPosition_data() {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("tip");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QPointF>("position");

        const QSizeF window(800, 600);
        const QSizeF tip(100, 24);
        // A 28-pt toolbar button at the top: under it, centred.
        QTest::newRow("under a button") << QRectF(300, 12, 28, 28) << tip << window << QPointF(264, 46);
        // Near the right edge: pulled in to the margin, still under it.
        QTest::newRow("at the right edge") << QRectF(770, 12, 28, 28) << tip << window << QPointF(692, 46);
        QTest::newRow("at the left edge") << QRectF(2, 12, 28, 28) << tip << window << QPointF(8, 46);
        // No room under it: over it.
        QTest::newRow("at the bottom") << QRectF(300, 560, 28, 28) << tip << window << QPointF(264, 530);
        // Just fits under it with the margin.
        QTest::newRow("just fits under") << QRectF(300, 500, 28, 62) << tip << window << QPointF(264, 568);
        QTest::newRow("one pixel short under") << QRectF(300, 500, 28, 63) << tip << window << QPointF(264, 470);
        // Fits on neither side: the side with more room, as far off as it can be.
        QTest::newRow("tall card, more room under") << QRectF(300, 10, 150, 575) << tip << window << QPointF(325, 568);
        QTest::newRow("tall card, more room over") << QRectF(300, 20, 150, 575) << tip << window << QPointF(325, 8);
        // Wider than the window: starts at the margin.
        QTest::newRow("wider than the window")
            << QRectF(300, 12, 28, 28) << QSizeF(900, 24) << window << QPointF(8, 46);
    }
    void toolTipPosition() {
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, tip);
        QFETCH(QSizeF, window);
        QFETCH(QPointF, position);
        QCOMPARE(Menus::toolTipPosition(anchor, tip, window), position);
    }

    // Whatever the control's place, a tip that fits under or over it stays off
    // its row (the controls beside it) and inside the window.
    void toolTipsKeepOffTheRow() {
        const QSizeF window(640, 400);
        for (const QSizeF& tip : {QSizeF(60, 22), QSizeF(240, 40), QSizeF(320, 90)}) {
            for (double x = 0; x + 28 <= window.width(); x += 37) {
                for (double y = 0; y + 28 <= window.height(); y += 23) {
                    const QRectF anchor(x, y, 28, 28);
                    const QRectF row(0, anchor.top(), window.width(), anchor.height());
                    const QRectF placed(Menus::toolTipPosition(anchor, tip, window), tip);
                    const auto where = qPrintable(
                        QStringLiteral("tip %1x%2 at control %3,%4").arg(tip.width()).arg(tip.height()).arg(x).arg(y));
                    QVERIFY2(placed.left() >= Menus::kToolTipMargin &&
                                 placed.right() <= window.width() - Menus::kToolTipMargin,
                             where);
                    QVERIFY2(placed.top() >= Menus::kToolTipMargin &&
                                 placed.bottom() <= window.height() - Menus::kToolTipMargin,
                             where);
                    const bool fitsOnASide = anchor.bottom() + Menus::kToolTipGap + tip.height() <=
                                                 window.height() - Menus::kToolTipMargin ||
                                             anchor.top() - Menus::kToolTipGap - tip.height() >= Menus::kToolTipMargin;
                    if (fitsOnASide) {
                        QVERIFY2(!placed.intersects(row), where);
                        const double gap = placed.top() >= anchor.bottom() ? placed.top() - anchor.bottom()
                                                                           : anchor.top() - placed.bottom();
                        QVERIFY2(gap >= Menus::kToolTipGap, where);
                    }
                }
            }
        }
    }

    // The widget menu's sheet is drawn in the colours of the appearance asked for.
    void styleSheetFollowsTheAppearance() {
        const auto rgba = [](const QColor& c) {
            return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
        };
        for (const bool dark : {false, true}) {
            const QString sheet = Menus::styleSheet(dark);
            QVERIFY(sheet.contains(QStringLiteral("QMenu { background: ") + rgba(V8::raised().resolve(dark))));
            QVERIFY(sheet.contains(QStringLiteral("QMenu::item { color: ") + rgba(V8::ink().resolve(dark))));
            QVERIFY(sheet.contains(QStringLiteral("QMenu::item:disabled { color: ") + rgba(V8::ink3().resolve(dark))));
        }
        QVERIFY(Menus::styleSheet(false) != Menus::styleSheet(true));
    }
};

QTEST_MAIN(TestKitMenus)
}  // namespace tst_KitMenus
#include "tst_KitMenus.moc"
