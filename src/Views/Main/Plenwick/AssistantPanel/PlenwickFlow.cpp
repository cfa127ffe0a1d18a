#include "Views/Main/Plenwick/AssistantPanel/PlenwickFlow.h"

#include <private/qquickitem_p.h>

PlenwickFlow::PlenwickFlow(QQuickItem* parent) : QQuickItem(parent) {}

void PlenwickFlow::setSpacing(double spacing) {
    if (spacing == m_spacing) return;
    m_spacing = spacing;
    emit spacingChanged();
    polish();
}

QList<QQuickItem*> PlenwickFlow::children() const {
    QList<QQuickItem*> out;
    for (QQuickItem* child : childItems()) {
        if (child->inherits("QQuickRepeater")) continue;
        if (!QQuickItemPrivate::get(child)->explicitVisible) continue;
        out.append(child);
    }
    return out;
}

void PlenwickFlow::updatePolish() {
    const QList<QQuickItem*> items = children();
    QList<QSizeF> sizes;
    sizes.reserve(items.size());
    for (QQuickItem* item : items) sizes.append(QSizeF(item->implicitWidth(), item->implicitHeight()));
    const QSizeF open = pw::flow::sizeThatFits(sizes, std::nullopt, m_spacing);
    setImplicitWidth(open.width());
    const bool sized = widthValid();
    const QSizeF fits = pw::flow::sizeThatFits(sizes, sized ? std::optional(width()) : std::nullopt, m_spacing);
    setImplicitHeight(fits.height());
    const QList<QRectF> frames =
        pw::flow::place(sizes, QRectF(0, 0, sized ? width() : open.width(), fits.height()), m_spacing);
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i]->setPosition(frames[i].topLeft());
        items[i]->setSize(frames[i].size());
    }
}

void PlenwickFlow::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange) {
        auto& connections = m_watched[value.item];
        for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                            &QQuickItem::visibleChanged})
            connections << connect(value.item, signal, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        for (const auto& c : m_watched.take(value.item)) disconnect(c);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void PlenwickFlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) polish();
}
