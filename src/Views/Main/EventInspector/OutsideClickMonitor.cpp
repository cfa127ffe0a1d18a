#include "Views/Main/EventInspector/OutsideClickMonitor.h"

#include <QMouseEvent>
#include <QQuickWindow>

OutsideClickMonitor::OutsideClickMonitor(QQuickItem* parent) : QQuickItem(parent) {
    // Also a window met while constructing, which itemChange() cannot hear of yet.
    connect(this, &QQuickItem::windowChanged, this, &OutsideClickMonitor::watch);
    watch(window());
}

OutsideClickMonitor::~OutsideClickMonitor() { watch(nullptr); }

void OutsideClickMonitor::setArea(QQuickItem* area) {
    if (area == m_area) return;
    m_area = area;
    emit areaChanged();
}

void OutsideClickMonitor::setFrame(const QRectF& frame) {
    if (frame == m_frame) return;
    m_frame = frame;
    emit frameChanged();
}

void OutsideClickMonitor::setSheetOpen(bool open) {
    if (open == m_sheetOpen) return;
    m_sheetOpen = open;
    emit sheetOpenChanged();
}

void OutsideClickMonitor::watch(QQuickWindow* window) {
    if (window == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
}

// The pop-ups of Qt Quick Controls live in the window's overlay item: one
// showing there, other than a tooltip, is a menu or a card of its own.
bool OutsideClickMonitor::popupOpen() const {
    if (!m_window) return false;
    for (const QQuickItem* child : m_window->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        for (const QQuickItem* item : child->childItems()) {
            if (!item->isVisible()) continue;
            const QObject* owner = item->parent();
            if (owner && owner->inherits("QQuickToolTip")) continue;
            return true;
        }
    }
    return false;
}

bool OutsideClickMonitor::isOutside(QPointF scenePoint) const {
    const QRectF frame = m_area ? m_area->mapRectToScene(m_area->boundingRect()) : m_frame;
    return !frame.contains(scenePoint);
}

bool OutsideClickMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::MouseButtonPress || !isEnabled()) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton && press->button() != Qt::RightButton) return false;
    if (m_sheetOpen || popupOpen()) return false;
    if (isOutside(press->scenePosition())) emit outside();
    // Whoever hears it may have removed this monitor: nothing of it is touched after.
    return false;
}
