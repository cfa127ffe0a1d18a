#pragma once

// The matched frames of the command palette and the find-time card
// (paletteMorph): each MorphFrame tells it where its view lies in the window
// under an id ("card", "field"), and a frame that arrives as another goes asks
// it where the other one was, to grow out of that rect. One per main window,
// given by the shell to both overlays. Main thread only.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class PaletteMorph : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PaletteMorph(QObject* parent = nullptr);

    // Where `frame`'s view lies now, in window coordinates.
    Q_INVOKABLE void place(const QString& id, QObject* frame, const QRectF& rect);
    // The rect another frame last placed under `id`, or undefined when none
    // did (or only `frame` itself).
    Q_INVOKABLE QVariant source(const QString& id, QObject* frame) const;

private:
    struct Placed {
        QPointer<QObject> frame;
        QRectF rect;
    };
    // The last two frames of each id: the one arriving and the one it grows out of.
    QHash<QString, QList<Placed>> m_placed;
};
