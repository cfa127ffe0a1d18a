#pragma once

// The holder of a panel piece kept out of the window until its entrance: laid
// out, but making no scene-graph nodes. An item outside a window is never
// polished, so its rows and columns would keep the places they had when made;
// layOut() lays out the rows and columns waiting in it, children first, as the
// window would.
//
// The panel's own holder uses layOutNow() as its window is about to show: a
// window lays out its rows and columns only with its first frame, by when it is
// already on screen at the height it had before, so it would open short and
// grow (and be placed again) a moment later.

#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class MenuStage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MenuStage(QQuickItem* parent = nullptr);

    // Lays out the positioners below that asked for it while outside a window (none
    // once the stage is in one: the window polishes them).
    Q_INVOKABLE void layOut();

    // Lays out every positioner below that waits for it now, in the window or
    // not, the pieces still kept out of it included.
    Q_INVOKABLE void layOutNow();
};
