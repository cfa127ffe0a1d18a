#pragma once

// What the wrapping layouts share (ChildFlowItem): the shown children at their
// implicit sizes, laid out again on the next polish whenever one of them comes,
// goes, shows, hides or changes its implicit size, or the layout's width
// changes. Hidden children and repeaters take no place; a subclass places the rest.

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQmlIntegration/qqmlintegration.h>

class ChildFlowItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit ChildFlowItem(double spacing, QQuickItem* parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

signals:
    void spacingChanged();

protected:
    // Sizes and places `items`, whose implicit sizes are `sizes`, and sets the layout's implicit size.
    virtual void layOut(const QList<QQuickItem*>& items, const QList<QSizeF>& sizes) = 0;
    // Moves and sizes each item to its frame.
    static void setFrames(const QList<QQuickItem*>& items, const QList<QRectF>& frames);

    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QList<QQuickItem*> shownChildren() const;

    double m_spacing;
    QHash<QQuickItem*, QList<QMetaObject::Connection>> m_watched;
};
