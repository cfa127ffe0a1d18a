#pragma once

// The square panel's 1-point rim along its four edges, in `color`, for a window
// that already clears to the panel's opaque glass. It is drawn from a
// one-pixel texture in the texture atlas, with the material the panel's icons
// use: the opening's first frame (the rim and the header's icons) then needs a
// single drawing program, which a software renderer compiles at its first use
// in every window.

#include <QColor>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class MenuRim : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit MenuRim(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The four edges of a `size` item, one point wide: top, bottom, left, right.
    static QList<QRectF> edges(const QSizeF& size);

signals:
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor m_color = Qt::white;
    bool m_colorDirty = true;
};
