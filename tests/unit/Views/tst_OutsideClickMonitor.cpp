// The outside-click monitor of the event details: which presses of the
// window it reports, and that every press still reaches what it lands on.

#include "Views/Main/EventInspector/OutsideClickMonitor.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace tst_OutsideClickMonitor {
namespace {

// An item that counts the presses delivered to it.
class PressTarget : public QQuickItem {
public:
    explicit PressTarget(QQuickItem* parent) : QQuickItem(parent) { setAcceptedMouseButtons(Qt::AllButtons); }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

}  // namespace

class TestOutsideClickMonitor : public QObject {
    Q_OBJECT

private slots:
    void reportsPressesOutsideTheCard_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<int>("reports");
        // The card covers (100, 100) to (300, 250) of the window.
        QTest::newRow("left press outside") << QPoint(50, 50) << Qt::LeftButton << false << 1;
        QTest::newRow("right press outside") << QPoint(350, 120) << Qt::RightButton << false << 1;
        QTest::newRow("middle press outside") << QPoint(50, 50) << Qt::MiddleButton << false << 0;
        QTest::newRow("inside the card") << QPoint(150, 200) << Qt::LeftButton << false << 0;
        QTest::newRow("under a sheet") << QPoint(50, 50) << Qt::LeftButton << true << 0;
    }

    void reportsPressesOutsideTheCard() {
        QFETCH(QPoint, at);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, sheet);
        QFETCH(int, reports);

        QQuickWindow window;
        window.resize(400, 300);
        auto* below = new PressTarget(window.contentItem());
        below->setSize(QSizeF(400, 300));
        auto* card = new QQuickItem(window.contentItem());
        card->setPosition(QPointF(100, 100));
        card->setSize(QSizeF(200, 150));
        auto* monitor = new OutsideClickMonitor(card);
        monitor->setArea(card);
        monitor->setSheetOpen(sheet);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSignalSpy outside(monitor, &OutsideClickMonitor::outside);
        QTest::mousePress(&window, button, Qt::NoModifier, at);
        QTest::mouseRelease(&window, button, Qt::NoModifier, at);
        QCOMPARE(outside.size(), reports);
        // Nothing is taken from the window: the press reaches what lies under it.
        QCOMPARE(below->presses, 1);
    }

    // Without an item to follow, the frame given in window coordinates counts.
    void aFrameWithoutAnArea() {
        QQuickWindow window;
        window.resize(400, 300);
        auto* monitor = new OutsideClickMonitor(window.contentItem());
        monitor->setFrame(QRectF(0, 0, 100, 100));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy outside(monitor, &OutsideClickMonitor::outside);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(outside.size(), 0);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
        QCOMPARE(outside.size(), 1);
    }

    void pressesInAnotherWindowAreNotSeen() {
        QQuickWindow window;
        window.resize(400, 300);
        auto* card = new QQuickItem(window.contentItem());
        card->setSize(QSizeF(100, 100));
        auto* monitor = new OutsideClickMonitor(card);
        monitor->setArea(card);
        QQuickWindow other;
        other.resize(200, 200);
        window.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QSignalSpy outside(monitor, &OutsideClickMonitor::outside);
        QTest::mouseClick(&other, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
        QCOMPARE(outside.size(), 0);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
        QCOMPARE(outside.size(), 1);
    }

    // The monitor exists while a card shows; gone, it watches nothing, and the
    // card it closes may go away while the press is being handled.
    void closingTheCardOnThePressIsSafe() {
        QQuickWindow window;
        window.resize(400, 300);
        auto* below = new PressTarget(window.contentItem());
        below->setSize(QSizeF(400, 300));
        auto* card = new QQuickItem(window.contentItem());
        card->setSize(QSizeF(100, 100));
        QPointer monitor = new OutsideClickMonitor(card);
        monitor->setArea(card);
        connect(monitor, &OutsideClickMonitor::outside, card, [card] { delete card; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
        QVERIFY(!monitor);
        QCOMPARE(below->presses, 1);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
        QCOMPARE(below->presses, 2);
    }
};

QTEST_MAIN(TestOutsideClickMonitor)
}  // namespace tst_OutsideClickMonitor
#include "tst_OutsideClickMonitor.moc"
