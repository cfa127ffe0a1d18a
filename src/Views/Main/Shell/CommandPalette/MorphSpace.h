#pragma once

// Where the palette's card and search field last stood in their window, so the
// find-time card that replaces the palette can grow out of the same frames.
// Frames are kept per shell state (one per main window) under "palette.morph."
// and the frame's name ("card", "field"); a view outside a shell records nothing.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class MorphSpace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Records the frame `id` in `space`'s window coordinates; nothing without a space.
    Q_INVOKABLE void record(QObject* space, const QString& id, const QRectF& frame);
    // The last frame recorded under `id` in `space`, or undefined.
    Q_INVOKABLE QVariant frame(QObject* space, const QString& id) const;

signals:
    void framesChanged();

private:
    struct Frames {
        QPointer<QObject> space;
        QHash<QString, QRectF> frames;
    };
    QHash<const QObject*, Frames> m_spaces;
};
