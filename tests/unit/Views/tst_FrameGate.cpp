// The gate that holds back work out of view until its window has drawn.

#include "Views/Calendar/CalendarView/FrameGate.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace tst_FrameGate {
class TestFrameGate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void opensAfterTheWindowDrawsAPictureMadeAfterIt() {
        QQuickWindow window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Drawn once already: that picture does not count.
        QTRY_VERIFY(window.isSceneGraphInitialized());

        FrameGate gate;
        gate.setPatience(60 * 1000);
        QSignalSpy opened(&gate, &FrameGate::openChanged);
        gate.setWindow(&window);
        QVERIFY(!gate.isOpen());
        QTRY_VERIFY(gate.isOpen());
        QCOMPARE(opened.count(), 1);

        // Open for good: later pictures and another window change nothing.
        window.contentItem()->update();
        QQuickWindow other;
        gate.setWindow(&other);
        QTest::qWait(20);
        QVERIFY(gate.isOpen());
        QCOMPARE(opened.count(), 1);
    }

    void aWindowThatNeverDrawsOpensItAfterItsPatience_data() {
        QTest::addColumn<bool>("withWindow");
        QTest::newRow("hidden window") << true;
        QTest::newRow("no window") << false;
    }

    void aWindowThatNeverDrawsOpensItAfterItsPatience() {
        QFETCH(bool, withWindow);
        QQuickWindow hidden;
        FrameGate gate;
        if (withWindow) gate.setWindow(&hidden);
        gate.setPatience(2000);
        QTest::qWait(30);
        QVERIFY(!gate.isOpen());
        // Counted from when the gate was made, not from the change.
        gate.setPatience(30);
        QTRY_VERIFY_WITH_TIMEOUT(gate.isOpen(), 1000);
        QCOMPARE(gate.patience(), 30);
    }

    void aWindowGoneBeforeItDrewLeavesOnlyThePatience() {
        FrameGate gate;
        gate.setPatience(40);
        {
            QQuickWindow window;
            gate.setWindow(&window);
        }
        QVERIFY(!gate.window());
        QVERIFY(!gate.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(gate.isOpen(), 1000);
    }
};

QTEST_MAIN(TestFrameGate)
}  // namespace tst_FrameGate
#include "tst_FrameGate.moc"
