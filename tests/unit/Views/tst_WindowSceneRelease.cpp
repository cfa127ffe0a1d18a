// A seldom-shown window gives back its scene graph while off screen (hidden,
// or unmapped by the desktop while Qt still counts it visible) and draws the
// same frame when it comes back; a swap of its content on screen settles into
// a new renderer.

#include "SceneWindow.h"
#include "Views/Main/WindowSceneRelease.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace tst_WindowSceneRelease {
using namespace Qt::StringLiterals;

// Hidden goes through Qt's own hide(), Unmapped goes past Qt straight to the X server.
enum class Away { Hidden, Unmapped };

// Follows the window's renderer through a QPointer, which turns null when that object is
// destroyed, and compares grabbed images to show that the picture survives the renewal.
class TestWindowSceneRelease : public QObject {
    Q_OBJECT

    static QSGRenderer* rendererOf(QQuickWindow& window) { return QQuickWindowPrivate::get(&window)->renderer; }

    // The picture mixes rounded shapes, text and both opaque and half-transparent fills (index 0,
    // 3, 6 and 9 get alpha 0.5), so the image comparison covers several kinds of drawing. The
    // swatch is the part that tests recolour.
    struct Scene : SceneWindow {
        Scene()
            : SceneWindow(R"(
            import QtQuick
            Rectangle {
                color: "white"
                Repeater {
                    model: 10
                    Rectangle {
                        x: 10 + index * 24; y: 10 + index * 8; width: 40; height: 30; radius: 6
                        color: Qt.hsla(index / 10, 0.6, 0.5, index % 3 ? 1 : 0.5)
                    }
                }
                Text { x: 20; y: 150; text: "Account · Sign out"; font.pixelSize: 18 }
                Rectangle { objectName: "swatch"; x: 240; y: 150; width: 40; height: 40; color: "red" }
            })"_ba,
                          QSize(320, 220)) {}
        // Null until makeScene() has run, so tests use it only after that call has returned true.
        WindowSceneRelease* release = nullptr;
    };

    // The release is attached before the window is first shown, and the spy is made before show()
    // so that early frames are not missed. True means the window is exposed and a frame was
    // swapped within the 5 seconds allowed.
    static bool makeScene(Scene& scene) {
        if (!scene.root) {
            qWarning("%s", qPrintable(scene.error));
            return false;
        }
        scene.release = new WindowSceneRelease(scene.window);
        QSignalSpy swapped(&scene.window, &QQuickWindow::frameSwapped);
        scene.window.show();
        return QTest::qWaitForWindowExposed(&scene.window) && swapped.wait(5000);
    }

    static void setMapped(QQuickWindow& window, bool mapped) {
        // Gives null when the application does not run on X11, and the check below then fails.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11);
        xcb_connection_t* connection = x11->connection();
        const auto id = xcb_window_t(window.winId());
        if (mapped) xcb_map_window(connection, id);
        else xcb_unmap_window(connection, id);
        // xcb buffers its requests; without the flush the server might not see the change while
        // the caller waits for it.
        xcb_flush(connection);
    }

    static void takeAway(QQuickWindow& window, Away away) {
        if (away == Away::Hidden) {
            window.hide();
        } else {
            // Unmapped behind Qt's back, as a desktop does with a minimised window: still visible to Qt.
            setMapped(window, false);
            QVERIFY(window.isVisible());
        }
        // The exposure change arrives as an event, so it is polled for with the event loop
        // running.
        QTRY_VERIFY(!window.isExposed());
    }

    static void bringBack(QQuickWindow& window, Away away) {
        if (away == Away::Hidden) window.show();
        else setMapped(window, true);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    static QColor swatchPixel(QQuickWindow& window) {
        const qreal dpr = window.devicePixelRatio();
        // The swatch starts at 240, 150 and is 40 wide and high, so its centre is 260, 170. The
        // grabbed image is in device pixels: at a ratio of 2 the point read is 520, 340.
        return window.grabWindow().pixelColor(int(260 * dpr), int(170 * dpr));
    }

private slots:
    void offScreenGivesBackTheScene_data() {
        QTest::addColumn<Away>("away");
        QTest::newRow("hidden") << Away::Hidden;
        QTest::newRow("unmapped by the desktop") << Away::Unmapped;
    }

    void offScreenGivesBackTheScene() {
        QFETCH(Away, away);
        Scene scene;
        QVERIFY(makeScene(scene));
        QQuickWindow& window = scene.window;
        const QImage before = window.grabWindow();
        QPointer<QSGRenderer> old = rendererOf(window);
        QVERIFY(old);

        takeAway(window, away);
        // The null pointer shows that the old renderer is really destroyed; the next check shows
        // that the window has not made another while away.
        QTRY_VERIFY(old.isNull());
        QVERIFY(!rendererOf(window));

        // A swap while away has nothing drawn to renew; it changes nothing when shown.
        scene.release->contentSwapped();
        bringBack(window, away);
        QTRY_VERIFY(rendererOf(window));
        QCOMPARE(window.grabWindow(), before);

        // Recolouring after the return shows that the rebuilt scene still follows its items and is
        // not just a repeat of the old picture.
        auto* swatch = scene.root->findChild<QQuickItem*>(u"swatch"_s);
        QVERIFY(swatch);
        swatch->setProperty("color", QColor(Qt::blue));
        QTRY_COMPARE(swatchPixel(window), QColor(Qt::blue));
    }

    void swapOnScreenSettlesIntoANewRenderer() {
        Scene scene;
        QVERIFY(makeScene(scene));
        QQuickWindow& window = scene.window;
        auto* swatch = scene.root->findChild<QQuickItem*>(u"swatch"_s);
        QVERIFY(swatch);
        swatch->setProperty("color", QColor(Qt::green));
        QTRY_COMPARE(swatchPixel(window), QColor(Qt::green));
        // Taken after the new colour is on screen and before the renewal, so the last comparison
        // isolates what the renewal does to the picture.
        const QImage swappedIn = window.grabWindow();
        QPointer<QSGRenderer> old = rendererOf(window);
        QVERIFY(old);

        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        scene.release->contentSwapped();
        // Allows 15 seconds instead of the default 5, since the old renderer need not go at once.
        QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), 15000);
        QTRY_VERIFY(!frames.isEmpty());
        // The old renderer is gone by now, so one found here must be new.
        QVERIFY(rendererOf(window));
        QCOMPARE(window.grabWindow(), swappedIn);
    }
};
}  // namespace tst_WindowSceneRelease

QTEST_MAIN(tst_WindowSceneRelease::TestWindowSceneRelease)
#include "tst_WindowSceneRelease.moc"
