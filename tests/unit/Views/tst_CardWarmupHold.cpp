// While the render thread draws the warm-up's frame, a frame the window asks
// for waits instead of holding the main thread until that drawing is done, and
// is drawn, with what changed meanwhile, once the warm-up's frame is on screen.

#include "Views/Calendar/CalendarView/Warmup/CardWarmup.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtGui/private/qwindow_p.h>

#include <atomic>

namespace tst_CardWarmupHold {
class TestCardWarmupHold : public QObject {
    Q_OBJECT

private slots:
    void framesAskedForWhileItDrawsWaitForIt() {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(400, 300);
        window.setColor(Qt::white);
        std::atomic<int> syncs{0};
        std::atomic<QThread*> renderThread{nullptr};
        // The warm-up, once made; the render thread stops in its frame once.
        std::atomic<CardWarmup*> made{nullptr};
        std::atomic<bool> stopped{false};
        QSemaphore drawing;
        QSemaphore proceed;
        connect(
            &window, &QQuickWindow::afterSynchronizing, this,
            [&] {
                renderThread = QThread::currentThread();
                ++syncs;
            },
            Qt::DirectConnection);
        // Keeps the render thread inside the warm-up's frame until told to go
        // on (bounded, so that a main thread held by the frame is not held forever).
        connect(
            &window, &QQuickWindow::afterRendering, this,
            [&] {
                CardWarmup* warmup = made;
                if (stopped || !warmup || !warmup->synchronised()) return;
                stopped = true;
                drawing.release();
                proceed.tryAcquire(1, 10000);
            },
            Qt::DirectConnection);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(syncs > 0);
        if (renderThread == QThread::currentThread()) QSKIP("frames are drawn on the main thread here");

        QPointer<CardWarmup> warmup = CardWarmup::warm(&window, &engine);
        QVERIFY(warmup);
        made = warmup.data();
        window.update();
        QTRY_VERIFY(drawing.available() > 0);
        QVERIFY(warmup->synchronised());

        // A change while the warm-up's frame is drawn: the frame it asks for
        // is delivered, and does not wait for the render thread.
        const int synced = syncs;
        window.setColor(Qt::red);
        QVERIFY(QWindowPrivate::get(&window)->updateRequestPending);
        QTRY_VERIFY(!QWindowPrivate::get(&window)->updateRequestPending);
        QCOMPARE(syncs.load(), synced);

        proceed.release();
        QTRY_VERIFY(!warmup);
        QTRY_VERIFY(syncs > synced);
        const QPoint middle(200 * window.devicePixelRatio(), 150 * window.devicePixelRatio());
        QTRY_COMPARE(window.grabWindow().pixelColor(middle), QColor(Qt::red));
    }
};
}  // namespace tst_CardWarmupHold

QTEST_MAIN(tst_CardWarmupHold::TestCardWarmupHold)
#include "tst_CardWarmupHold.moc"
