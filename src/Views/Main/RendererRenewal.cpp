#include "Views/Main/RendererRenewal.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgrenderer_p.h>

#include <memory>

namespace RendererRenewal {

void renew(QQuickWindow& window, std::function<void()> done) {
    // The render thread makes and drops the renderer only while this thread
    // waits for it, so it can be read here.
    if (!QQuickWindowPrivate::get(&window)->renderer) {
        if (done) done();
        return;
    }
    auto syncing = std::make_shared<QMetaObject::Connection>();
    // Emitted on the render thread while the main thread waits for the sync,
    // just before the sync makes a renderer where there is none.
    *syncing = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [syncing, target = &window] {
            QObject::disconnect(*syncing);
            QQuickWindowPrivate* d = QQuickWindowPrivate::get(target);
            if (!d->renderer) return;
            // As the window's own clean-up does: the root node (whose child,
            // the content's node, stays), then the renderer with its batches.
            delete d->renderer->rootNode();
            delete d->renderer;
            d->renderer = nullptr;
        },
        Qt::DirectConnection);
    if (done)
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, std::move(done),
                         static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    window.update();
}

}  // namespace RendererRenewal
