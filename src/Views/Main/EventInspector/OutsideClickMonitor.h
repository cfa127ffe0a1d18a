#pragma once

// Watches the presses of the mouse in its window while it exists and reports
// the left and right ones that land outside the card (`area`'s bounds as
// drawn, or `frame` in window coordinates without one). It never takes a
// press: the click still reaches what was clicked, after the report. Presses
// in other windows are never seen; presses while a sheet is up (`sheetOpen`)
// and while a menu or another pop-up is open in the window (on the desktop
// those are windows of their own) are left alone.

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQmlIntegration/qqmlintegration.h>

class QQuickWindow;

class OutsideClickMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame NOTIFY frameChanged)
    Q_PROPERTY(bool sheetOpen READ sheetOpen WRITE setSheetOpen NOTIFY sheetOpenChanged)

public:
    explicit OutsideClickMonitor(QQuickItem* parent = nullptr);
    ~OutsideClickMonitor() override;

    QQuickItem* area() const { return m_area; }
    void setArea(QQuickItem* area);
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    bool sheetOpen() const { return m_sheetOpen; }
    void setSheetOpen(bool open);

    // Whether a press at `scenePoint` of this window counts as outside the card.
    bool isOutside(QPointF scenePoint) const;

signals:
    void areaChanged();
    void frameChanged();
    void sheetOpenChanged();
    // A left or right press outside the card.
    void outside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    bool popupOpen() const;

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_area;
    QRectF m_frame;
    bool m_sheetOpen = false;
};
