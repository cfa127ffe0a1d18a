/*
 * Checks that GraphicsWarmup runs its work beside the main thread and that the static finish()
 * waits for it to end. One test does the real warm-up and then draws a window; the others pass in
 * their own function, so they control when the work ends. finish() needs no object, and at most
 * one warm-up runs at a time.
 */
#include "App/GraphicsWarmup.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace tst_GraphicsWarmup {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Runs on the X server of the test session (QT_QPA_PLATFORM=xcb).
class TestGraphicsWarmup : public QObject {
    Q_OBJECT

private slots:
    void setsUpTheDisplayAWindowThenDrawsOn() {
        if (QGuiApplication::platformName() != u"xcb"_s) QSKIP("needs an X display");
        GraphicsWarmup warmup(*qGuiApp);
        QVERIFY(warmup.running());
        GraphicsWarmup::finish();
        QVERIFY(!warmup.running());

        QQuickWindow window;
        window.resize(200, 100);
        // Watching starts before show(), so the first frame is counted however early it comes.
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(swapped.count() > 0);
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    }

    // A component compiling in the background imports modules whose plugins
    // call into the main thread; the main thread serves them while it waits,
    // so the component can be ready before the warm-up ends.
    void servesTheQmlLoaderWhileWaiting() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(u"Content.qml"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Layouts\nItem { Button {} ColumnLayout {} }\n");
        file.close();

        QQmlEngine engine;
        QQmlComponent component(&engine);
        // Written on the main thread by the status handler and read by the warm-up's thread, hence
        // atomic.
        std::atomic<bool> ready = false;
        // Loading also ends when it fails, so ready means finished, not usable; isReady() is
        // checked separately at the end.
        connect(&component, &QQmlComponent::statusChanged, this, [&] { ready = !component.isLoading(); });
        component.loadUrl(QUrl::fromLocalFile(file.fileName()), QQmlComponent::Asynchronous);
        QVERIFY(component.isLoading());

        // Ends once the component is ready, or gives up.
        GraphicsWarmup warmup([&ready] {
            const auto end = std::chrono::steady_clock::now() + 20s;
            while (!ready && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
        });
        QVERIFY(warmup.running());
        // The status handler can run only if the main thread keeps serving events in here. If
        // finish() merely blocked, the function would wait out its 20 seconds and ready would stay
        // false.
        GraphicsWarmup::finish();
        QVERIFY(!warmup.running());
        QVERIFY(ready);
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }

    void finishWithoutAWarmupReturnsAtOnce() { GraphicsWarmup::finish(); }

    void oneAtATime() {
        std::atomic<bool> release = false;
        GraphicsWarmup first([&release] {
            while (!release) std::this_thread::sleep_for(1ms);
        });
        std::atomic<int> secondRuns = 0;
        // Created while the first is still held, so its function is never run, not even after the
        // first has ended.
        GraphicsWarmup second([&secondRuns] { ++secondRuns; });
        QVERIFY(first.running());
        QVERIFY(!second.running());
        // Has to come before finish(), which would otherwise wait forever for the first function
        // to return.
        release = true;
        GraphicsWarmup::finish();
        QVERIFY(!first.running());
        QCOMPARE(secondRuns.load(), 0);
    }
};

QTEST_MAIN(TestGraphicsWarmup)
}  // namespace tst_GraphicsWarmup
#include "tst_GraphicsWarmup.moc"
