/*
 * Keeps the strip's layout values and places its children from them. Each setter drops an
 * unchanged value, emits its signals and calls relayout(), which only schedules a polish, so
 * several changes before a frame cost one pass. updatePolish() then reads the current fields and
 * leaves the arithmetic to the daystrip functions.
 */
#include "DayStrip.h"

#include "DayStripGeometry.h"

DayStrip::DayStrip(QQuickItem* parent) : QQuickItem(parent) {}

void DayStrip::setLead(double lead) {
    if (m_lead == lead) return;
    m_lead = lead;
    emit leadChanged();
    relayout();
}

void DayStrip::setVisibleColumns(double visible) {
    // Clamped before the comparison, so an animation that runs on below 0.01 emits nothing more.
    visible = daystrip::animatedVisible(visible);
    if (m_visible == visible) return;
    m_visible = visible;
    emit visibleColumnsChanged();
    emit columnWidthChanged();
    relayout();
}

void DayStrip::setOffset(double offset) {
    if (m_offset == offset) return;
    m_offset = offset;
    emit offsetChanged();
    relayout();
}

void DayStrip::setCover(double cover) {
    if (m_cover == cover) return;
    m_cover = cover;
    emit coverChanged();
    emit columnWidthChanged();
    relayout();
}

double DayStrip::columnWidth() const { return daystrip::columnWidth(width(), m_cover, m_visible); }

bool DayStrip::inWindow(int index, double lead, double offset, double visible) const {
    return daystrip::inWindow(index, lead, offset, visible);
}

void DayStrip::relayout() { polish(); }

void DayStrip::updatePolish() {
    // 700 wide, no cover and 7 visible give columns of 100; with lead 2 and offset 0.5, child 3
    // sits at x = 50.
    const double colW = columnWidth();
    int index = 0;
    for (QQuickItem* child : childItems()) {
        // Repeaters and other helpers without size are not columns.
        if (child->inherits("QQuickRepeater")) continue;
        child->setPosition(QPointF(daystrip::childX(0, index, m_lead, m_offset, colW), 0));
        child->setSize(QSizeF(colW, height()));
        ++index;
    }
}

void DayStrip::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) relayout();
    QQuickItem::itemChange(change, value);
}

void DayStrip::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move needs no layout: children are placed relative to the strip.
    if (newGeometry.size() != oldGeometry.size()) {
        emit columnWidthChanged();
        relayout();
    }
}
