#pragma once

// An item that takes the keyboard focus when a press lands anywhere inside it
// (on itself or on any item within), unless the focus is inside it already. The
// press goes on to whatever would have had it: the item only looks. The
// calendar page is one, so a click in the grid or on a card leaves no button
// elsewhere in the window (a sidebar button clicked long ago) to answer the
// next Return or Space.

#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class FocusOnPress : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FocusOnPress(QQuickItem* parent = nullptr);

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void take();
};
