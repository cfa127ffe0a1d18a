/*
 * Hides the content of far-off blocks and shows it again, with m_hidden as the record of what was
 * hidden. The setters go through rewire, which undoes all hiding, connects to the new pair of
 * items and runs update; from then on scrolling and layout signals run update, which decides block
 * by block. Blocks and their content belong to others and can vanish at any time, so both are held
 * through QPointer and tested before use.
 */
#include "Views/Main/Plenwick/AssistantPanel/ViewportCulling.h"

#include <QQuickWindow>

#include <algorithm>

// The blocks can outlive this object, and nothing else would make their content visible again.
ViewportCulling::~ViewportCulling() { showAll(); }

bool ViewportCulling::farOutside(double top, double bottom, double height) {
    // A view without a height yet hides nothing.
    if (height <= 0) return false;
    // For a view 600 tall, a block ending at -601 or starting at 1201 is far outside; one ending
    // at -600 is not.
    return bottom < -height || top > 2 * height;
}

void ViewportCulling::setViewport(QQuickItem* viewport) {
    if (viewport == m_viewport) return;
    m_viewport = viewport;
    rewire();
    emit viewportChanged();
}

void ViewportCulling::setBlocks(QQuickItem* blocks) {
    if (blocks == m_blocks) return;
    m_blocks = blocks;
    rewire();
    emit blocksChanged();
}

void ViewportCulling::rewire() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    // Noted before showAll, which empties the record without emitting anything itself.
    const bool any = !m_hidden.isEmpty();
    showAll();
    if (any) emit hiddenCountChanged();
    if (!m_viewport || !m_blocks) return;
    // Scrolling, the view's size, and any change of the layout above or within the column.
    for (const char* signal : {SIGNAL(contentYChanged()), SIGNAL(contentHeightChanged()), SIGNAL(heightChanged())})
        m_connections << connect(m_viewport, signal, this, SLOT(update()));
    m_connections << connect(m_blocks, &QQuickItem::heightChanged, this, &ViewportCulling::update);
    m_connections << connect(m_blocks, &QQuickItem::childrenChanged, this, &ViewportCulling::forgetGone);
    m_connections << connect(m_viewport, &QObject::destroyed, this, [this] { setViewport(nullptr); });
    m_connections << connect(m_blocks, &QObject::destroyed, this, [this] { setBlocks(nullptr); });
    update();
}

void ViewportCulling::hide(QQuickItem* block) {
    // Nothing drawn of its own (a repeater among the blocks).
    if (block->childItems().isEmpty()) return;
    Hidden hidden{block, {}};
    // Only visible items are recorded, so one that was already invisible is not shown by mistake
    // later.
    for (QQuickItem* item : block->childItems())
        if (item->isVisible()) {
            item->setVisible(false);
            hidden.content.append(item);
        }
    m_hidden.insert(block, std::move(hidden));
}

// Has to stay a slot, as rewire connects it by name to the view's signals.
void ViewportCulling::update() {
    if (!m_viewport || !m_blocks) return;
    const int before = hiddenCount();
    const double height = m_viewport->height();
    // The column's origin in view coordinates. At -3000, a block at y 1000 and 200 tall spans
    // -2000 to -1800, which a 600 tall view hides.
    const double top = m_blocks->mapToItem(m_viewport, QPointF(0, 0)).y();
    const QQuickWindow* window = m_blocks->window();
    QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
    const QList<QQuickItem*> blocks = m_blocks->childItems();
    // The last block of the column's layout (its children need not be in that order).
    QQuickItem* last = nullptr;
    for (QQuickItem* block : blocks)
        if (!last || block->y() > last->y()) last = block;
    for (QQuickItem* block : blocks) {
        const double y = top + block->y();
        const bool keep = block == last || !farOutside(y, y + block->height(), height) ||
                          (focus && (focus == block || block->isAncestorOf(focus)));
        // The key is a bare address that a new block can reuse, so an entry counts only while its
        // QPointer is still set.
        const auto at = m_hidden.find(block);
        if (at != m_hidden.end() && !at->block) {
            // A block gone, and another made where it was.
            m_hidden.erase(at);
            if (!keep) hide(block);
        } else if (at == m_hidden.end()) {
            if (!keep) hide(block);
        } else if (keep) {
            for (const QPointer<QQuickItem>& item : std::as_const(at->content))
                if (item) item->setVisible(true);
            m_hidden.erase(at);
        }
    }
    if (hiddenCount() != before) emit hiddenCountChanged();
}

void ViewportCulling::forgetGone() {
    // Removals are announced here because update takes its own count afterwards and would not
    // notice them.
    const int before = hiddenCount();
    m_hidden.removeIf([](const QHash<QQuickItem*, Hidden>::iterator it) { return !it->block; });
    if (hiddenCount() != before) emit hiddenCountChanged();
    update();
}

void ViewportCulling::showAll() {
    for (const Hidden& h : std::as_const(m_hidden))
        for (const QPointer<QQuickItem>& item : h.content)
            if (item) item->setVisible(true);
    m_hidden.clear();
}
