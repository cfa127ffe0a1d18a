/*
 * Base for items that arrange their visible children, leaving the arrangement itself to layOut().
 * Changes to spacing, width, the set of children or a child's implicit size or visibility only
 * call polish(), so several in a row lead to one updatePolish() before the next frame.
 */
#include "Views/Main/ChildFlowItem.h"

#include <private/qquickitem_p.h>

ChildFlowItem::ChildFlowItem(double spacing, QQuickItem* parent) : QQuickItem(parent), m_spacing(spacing) {}

void ChildFlowItem::setSpacing(double spacing) {
    if (spacing == m_spacing) return;
    m_spacing = spacing;
    emit spacingChanged();
    polish();
}

QList<QQuickItem*> ChildFlowItem::shownChildren() const {
    QList<QQuickItem*> out;
    for (QQuickItem* child : childItems()) {
        // A Repeater is itself a child item but draws nothing, and would otherwise take up a place
        // and its spacing.
        if (child->inherits("QQuickRepeater")) continue;
        // Its own flag, not the effective one: a hidden layout still measures its children.
        if (!QQuickItemPrivate::get(child)->explicitVisible) continue;
        out.append(child);
    }
    return out;
}

void ChildFlowItem::updatePolish() {
    const QList<QQuickItem*> items = shownChildren();
    QList<QSizeF> sizes;
    sizes.reserve(items.size());
    // Measures implicit sizes because setFrames() overwrites the actual ones; reading those would
    // feed one layout's result into the next.
    for (QQuickItem* item : items) sizes.append(QSizeF(item->implicitWidth(), item->implicitHeight()));
    layOut(items, sizes);
}

void ChildFlowItem::setFrames(const QList<QQuickItem*>& items, const QList<QRectF>& frames) {
    for (qsizetype i = 0; i < items.size() && i < frames.size(); ++i) {
        items[i]->setPosition(frames[i].topLeft());
        items[i]->setSize(frames[i].size());
    }
}

void ChildFlowItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange) {
        auto& connections = m_watched[value.item];
        for (auto signal :
             {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged, &QQuickItem::visibleChanged})
            connections << connect(value.item, signal, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // take() also drops the entry, so a child that is added again later isn't connected twice.
        for (const auto& c : m_watched.take(value.item)) disconnect(c);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void ChildFlowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is left out, so a change of height alone starts no new layout.
    if (newGeometry.width() != oldGeometry.width()) polish();
}
