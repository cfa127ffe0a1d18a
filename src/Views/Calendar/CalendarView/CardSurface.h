#pragma once

// The body and accent bar of a grid card at rest: the body a rounded rectangle
// in the card's hue (half strength while the card waits on the user), the bar a
// thin rounded stroke at its left, centred on a compact card and running its
// height otherwise. It fills its parent by itself and its two rectangles are set
// from C++, so a week of resting cards runs no bindings for them.

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class CardSurface : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // What the card looks like (Cards.restLook): its hue and whether it waits.
    Q_PROPERTY(QVariant look READ look WRITE setLook NOTIFY lookChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)

public:
    explicit CardSurface(QQuickItem* parent = nullptr);

    QVariant look() const { return m_look; }
    void setLook(const QVariant& look);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);

signals:
    void lookChanged();
    void compactChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void follow(QQuickItem* parent);
    void fill();
    void paint();
    void place();

    QPointer<QQuickItem> m_followed;
    QQuickItem* m_body = nullptr;
    QQuickItem* m_bar = nullptr;
    QVariant m_look;
    bool m_compact = false;
};
