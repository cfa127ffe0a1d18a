// A window's scene renderer made afresh: the old one (and the batches it
// pooled) goes, the window draws the same frame with the new one, and later
// changes still reach the screen.

#include "SceneWindow.h"
#include "Views/Main/RendererRenewal.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtQuick/private/qsgbatchrenderer_p.h>

#include <mutex>
#include <set>

namespace tst_RendererRenewal {
using namespace Qt::StringLiterals;

class TestRendererRenewal : public QObject {
    Q_OBJECT

    static QSGRenderer* rendererOf(QQuickWindow& window) { return QQuickWindowPrivate::get(&window)->renderer; }

    // The graphics pipelines the window's render context keeps, shared by its renderers.
    static std::set<const void*> pipelinesOf(QQuickWindow& window) {
        std::set<const void*> pipelines;
        QSGRenderContext* context = QQuickWindowPrivate::get(&window)->context;
        auto* shaders =
            context ? context->findChild<QObject*>(u"__qt_ShaderManager"_s, Qt::FindDirectChildrenOnly) : nullptr;
        if (!shaders) return pipelines;
        for (QRhiGraphicsPipeline* pipeline :
             std::as_const(static_cast<QSGBatchRenderer::ShaderManager*>(shaders)->pipelineCache))
            pipelines.insert(pipeline);
        return pipelines;
    }

private slots:
    void drawsTheSameWithANewRenderer() {
        SceneWindow scene(R"(
            import QtQuick
            Rectangle {
                color: "white"
                Repeater {
                    model: 12
                    Rectangle {
                        x: 10 + index * 22; y: 10 + index * 9; width: 40; height: 30; radius: 6
                        color: Qt.hsla(index / 12, 0.6, 0.5, index % 3 ? 1 : 0.5)
                    }
                }
                Text { objectName: "label"; x: 20; y: 150; text: "Tuesday 10:30"; font.pixelSize: 18 }
                Rectangle { objectName: "swatch"; x: 240; y: 150; width: 40; height: 40; color: "red" }
            })"_ba,
                          QSize(320, 220));
        QVERIFY2(scene.root, qPrintable(scene.error));
        QQuickWindow& window = scene.window;
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!swapped.isEmpty());
        const QImage before = window.grabWindow();
        QPointer<QSGRenderer> old = scene.renderer();
        QVERIFY(old);

        bool done = false;
        RendererRenewal::renew(window, [&done] { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(old.isNull());
        QVERIFY(scene.renderer());
        QCOMPARE(window.grabWindow(), before);

        // The new renderer follows the scene: a change after it shows.
        auto* swatch = scene.root->findChild<QQuickItem*>(u"swatch"_s);
        QVERIFY(swatch);
        swatch->setProperty("color", QColor(Qt::blue));
        QTRY_COMPARE(window.grabWindow().pixelColor(260 * window.devicePixelRatio(), 170 * window.devicePixelRatio()),
                     QColor(Qt::blue));
    }

    // The pipelines outlive the renderer: its successor's frame makes none
    // (each costs the driver a program and its compiling) and drops none.
    void keepsTheContextsPipelines() {
        SceneWindow scene(R"(
            import QtQuick
            Rectangle {
                color: "white"
                Rectangle { x: 10; y: 10; width: 60; height: 40; radius: 8; color: "teal"; opacity: 0.6 }
                Text { x: 20; y: 80; text: "10:02"; font.pixelSize: 18 }
            })"_ba,
                          QSize(200, 120));
        QVERIFY2(scene.root, qPrintable(scene.error));
        QQuickWindow& window = scene.window;
        // Read on the render thread after each frame, where the cache is used.
        std::mutex lock;
        std::set<const void*> drawn;
        connect(
            &window, &QQuickWindow::afterRendering, &window,
            [&] {
                std::set<const void*> now = pipelinesOf(window);
                const std::lock_guard guard(lock);
                drawn = std::move(now);
            },
            Qt::DirectConnection);
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!swapped.isEmpty());
        std::set<const void*> before;
        {
            const std::lock_guard guard(lock);
            before = drawn;
        }
        QVERIFY(!before.empty());

        bool done = false;
        RendererRenewal::renew(window, [&done] { done = true; });
        QTRY_VERIFY(done);
        const std::lock_guard guard(lock);
        QCOMPARE(drawn.size(), before.size());
        QVERIFY(drawn == before);
    }

    // A window that has not drawn has no renderer to let go, and nothing to wait for.
    void windowNotYetDrawnDoesNotWait() {
        QQuickWindow window;
        bool done = false;
        RendererRenewal::renew(window, [&done] { done = true; });
        QVERIFY(done);
        QVERIFY(!rendererOf(window));
    }
};
}  // namespace tst_RendererRenewal

QTEST_MAIN(tst_RendererRenewal::TestRendererRenewal)
#include "tst_RendererRenewal.moc"
