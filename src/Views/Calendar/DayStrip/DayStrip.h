#pragma once

// A row of equal columns, one per child in order, of which `visible` share the
// width the `cover` leaves; the child at `lead` sits at the left edge, moved
// left by `offset` columns. Children outside the window are placed outside the
// bounds (the user clips). Scrolling moves the children; it never re-creates them.

#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class DayStrip : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double lead READ lead WRITE setLead NOTIFY leadChanged)
    Q_PROPERTY(double visibleColumns READ visibleColumns WRITE setVisibleColumns NOTIFY visibleColumnsChanged)
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(double cover READ cover WRITE setCover NOTIFY coverChanged)
    // The width each column gets.
    Q_PROPERTY(double columnWidth READ columnWidth NOTIFY columnWidthChanged)

public:
    explicit DayStrip(QQuickItem* parent = nullptr);

    double lead() const { return m_lead; }
    void setLead(double lead);
    double visibleColumns() const { return m_visible; }
    // Animations may drive it towards 0; it stops at 0.01.
    void setVisibleColumns(double visible);
    double offset() const { return m_offset; }
    void setOffset(double offset);
    double cover() const { return m_cover; }
    void setCover(double cover);
    double columnWidth() const;
    // Whether the child at `index` shows in the window, given the strip's lead,
    // offset and visible columns (passed in, so a binding follows them).
    Q_INVOKABLE bool inWindow(int index, double lead, double offset, double visible) const;

signals:
    void leadChanged();
    void visibleColumnsChanged();
    void offsetChanged();
    void coverChanged();
    void columnWidthChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void relayout();

    double m_lead = 0;
    double m_visible = 1;
    double m_offset = 0;
    double m_cover = 0;
};
