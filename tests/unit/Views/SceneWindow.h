#pragma once

// A small QML scene alone in a window, for the tests that look at how the
// window's scene graph draws it.

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgrenderer_p.h>

#include <memory>

struct SceneWindow {
    // Not shown yet; `root` is null (and `error` says why) when the scene did not load.
    SceneWindow(const QByteArray& qml, QSize size) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        error = component.errorString();
        window.resize(size);
        if (!root) return;
        root->setSize(QSizeF(size));
        root->setParentItem(window.contentItem());
    }

    QSGRenderer* renderer() { return QQuickWindowPrivate::get(&window)->renderer; }

    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    QQuickWindow window;
    QString error;
};
