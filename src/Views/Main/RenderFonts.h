#pragma once

// The faces a window's texts are drawn in, loaded on the window's render thread
// while the main thread still lays out the frame that first shows them. The
// render thread keeps font engines of its own, and would otherwise load each
// face as that frame is synchronised, with the main thread waiting.

#include <QFont>
#include <QList>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class QQuickItem;

class RenderFonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RenderFonts(QObject* parent = nullptr);

    // The distinct fonts of the texts (Text, TextInput, TextEdit) under `root`,
    // itself included, in the order the tree walk meets them. Hidden ones count:
    // many show by the time the frame is laid out.
    static QList<QFont> fontsUnder(QQuickItem* root);

    // Loads the fonts of the texts under `root` on its window's render thread,
    // once the events in hand are handled and as soon as that thread is free;
    // nothing without a window on screen.
    Q_INVOKABLE void preload(QQuickItem* root);
};
