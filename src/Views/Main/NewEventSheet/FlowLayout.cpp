#include "Views/Main/NewEventSheet/FlowLayout.h"

#include "Views/Main/NewEventSheet/FlowMetrics.h"

#include <private/qquickitem_p.h>

FlowLayout::FlowLayout(QQuickItem* parent) : QQuickItem(parent) {
    // Without a width of its own it lays out lines of the open width.
    setImplicitWidth(flow::kOpenWidth);
}

void FlowLayout::setSpacing(double spacing) {
    if (m_spacing == spacing) return;
    m_spacing = spacing;
    emit spacingChanged();
    polish();
}

QList<QQuickItem*> FlowLayout::chips() const {
    QList<QQuickItem*> out;
    for (QQuickItem* child : childItems()) {
        if (child->inherits("QQuickRepeater")) continue;
        // Its own flag, not the effective one: a hidden layout still measures its chips.
        if (!QQuickItemPrivate::get(child)->explicitVisible) continue;
        out.append(child);
    }
    return out;
}

void FlowLayout::updatePolish() {
    const QList<QQuickItem*> items = chips();
    QList<QSizeF> sizes;
    sizes.reserve(items.size());
    for (QQuickItem* item : items) sizes.append(QSizeF(item->implicitWidth(), item->implicitHeight()));
    setImplicitHeight(flow::measure(sizes, width(), m_spacing).height());
    const QList<QRectF> frames = flow::place(sizes, QRectF(0, 0, width(), height()), m_spacing);
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i]->setPosition(frames[i].topLeft());
        items[i]->setSize(frames[i].size());
    }
}

void FlowLayout::watch(QQuickItem* child) {
    auto& connections = m_watched[child];
    for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                        &QQuickItem::visibleChanged})
        connections << connect(child, signal, this, &QQuickItem::polish);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange) {
        watch(value.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        for (const auto& c : m_watched.take(value.item)) disconnect(c);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) polish();
}
