// What the benchmarks that build QML scenes share: one engine over the
// program's compiled modules, and a walk over everything a scene made.
#pragma once

#include <QEventLoop>
#include <QList>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

namespace qmlscene {

inline QQmlEngine* engine() {
    static QQmlEngine* e = [] {
        auto* created = new QQmlEngine;
        created->addImportPath(QStringLiteral("qrc:/qt/qml"));
        return created;
    }();
    return e;
}

// Every object under `root`, as an object's child or an item's child item (a
// repeater's delegates are only the latter).
inline QSet<QObject*> reachable(QObject* root) {
    QSet<QObject*> seen;
    QList<QObject*> todo{root};
    while (!todo.isEmpty()) {
        QObject* o = todo.takeLast();
        if (seen.contains(o)) continue;
        seen.insert(o);
        todo.append(o->children());
        if (auto* item = qobject_cast<QQuickItem*>(o))
            for (QQuickItem* child : item->childItems()) todo.append(child);
    }
    return seen;
}

// Draws one frame of a shown `window` and returns once it is on screen (its
// items are polished, so laid out, on the way).
inline void drawFrame(QQuickWindow& window) {
    QEventLoop loop;
    const auto done = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
    QObject::disconnect(done);
}

}  // namespace qmlscene
