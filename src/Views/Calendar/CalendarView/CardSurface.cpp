/*
 * Draws a card's background as two child rectangles, a tinted body and a narrow bar, and keeps
 * itself the size of its parent. The rectangles exist only from componentComplete on; until then
 * paint and place return early, and values set before are applied when it calls both. After that,
 * a new look runs paint, while a new size of the parent runs fill and then place.
 */
#include "CardSurface.h"

#include "Views/Kit/KitTokens.h"

#include <QHash>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal bodyRadius = 6;
constexpr qreal barX = 4;
constexpr qreal barWidth = 2;
constexpr qreal barRadius = 1;
constexpr qreal barTop = 5;
constexpr qreal barBottomGap = 11;
constexpr qreal compactBarHeight = 16;
constexpr double waitingStrength = 0.5;

// One plain rectangle component per engine, shared by every card.
QQmlComponent* rectangleComponent(QQmlEngine* engine) {
    // The engine owns its component, so the QPointer turns null when the engine goes. A later
    // engine at the same address then gets a new component, not a dangling one.
    static QHash<QQmlEngine*, QPointer<QQmlComponent>> components;
    QPointer<QQmlComponent>& component = components[engine];
    if (!component) {
        component = new QQmlComponent(engine, engine);
        component->setData("import QtQuick\nRectangle {}\n", QUrl(u"qrc:/plenwick/CardSurfaceRectangle.qml"_s));
    }
    return component;
}

QVariantMap asMap(const QVariant& value) {
    // A look written as a JavaScript object can arrive wrapped in a QJSValue and is unwrapped
    // first.
    if (value.metaType() == QMetaType::fromType<QJSValue>()) return value.value<QJSValue>().toVariant().toMap();
    return value.toMap();
}
} // namespace

CardSurface::CardSurface(QQuickItem* parent) : QQuickItem(parent) {
    // The base constructor has already set the parent, at a time when this class's itemChange
    // could not yet be called, so the first parent is followed by hand.
    follow(parent);
}

void CardSurface::setLook(const QVariant& look) {
    m_look = look;
    emit lookChanged();
    paint();
}

void CardSurface::setCompact(bool compact) {
    if (m_compact == compact) return;
    m_compact = compact;
    emit compactChanged();
    place();
}

void CardSurface::componentComplete() {
    QQuickItem::componentComplete();
    QQmlContext* context = qmlContext(this);
    QQmlEngine* engine = context ? context->engine() : qmlEngine(this);
    if (!engine) return;
    QQmlComponent* component = rectangleComponent(engine);
    const auto make = [&]() -> QQuickItem* {
        auto* item = qobject_cast<QQuickItem*>(component->create(context));
        if (!item) return nullptr;
        // The object parent owns the rectangle's lifetime; the item parent below makes it visible
        // in the scene.
        item->setParent(this);
        item->setParentItem(this);
        return item;
    };
    m_body = make();
    m_bar = make();
    if (m_body) m_body->setProperty("radius", bodyRadius);
    if (m_bar) {
        m_bar->setProperty("radius", barRadius);
        m_bar->setX(barX);
        m_bar->setWidth(barWidth);
    }
    paint();
    place();
}

void CardSurface::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemParentHasChanged) follow(data.item);
    QQuickItem::itemChange(change, data);
}

void CardSurface::follow(QQuickItem* parent) {
    if (m_followed == parent) return;
    if (m_followed) disconnect(m_followed, nullptr, this, nullptr);
    m_followed = parent;
    if (parent) {
        connect(parent, &QQuickItem::widthChanged, this, &CardSurface::fill);
        connect(parent, &QQuickItem::heightChanged, this, &CardSurface::fill);
    }
    fill();
}

void CardSurface::fill() {
    if (!m_followed) return;
    setPosition(QPointF(0, 0));
    setSize(m_followed->size());
    place();
}

void CardSurface::paint() {
    if (!m_body || !m_bar) return;
    const QVariantMap look = asMap(m_look);
    const HueColors hue = look.value(u"hue"_s).value<HueColors>();
    const bool waiting = look.value(u"waiting"_s).toBool();
    QColor body = hue.bg;
    // Waiting halves the body's own alpha, so 0.8 becomes 0.4; the bar is dimmed through its
    // opacity instead.
    body.setAlphaF(float(std::clamp(body.alphaF() * (waiting ? waitingStrength : 1.0), 0.0, 1.0)));
    m_body->setProperty("color", body);
    m_bar->setProperty("color", hue.bar);
    m_bar->setOpacity(waiting ? waitingStrength : 1.0);
}

void CardSurface::place() {
    if (!m_body || !m_bar) return;
    m_body->setSize(size());
    // At a height of 60 the bar is 49 tall, from 5 to 54, leaving 6 free below. A compact card of
    // height 22 centres its 16 at y 3.
    const qreal barHeight = m_compact ? compactBarHeight : std::max<qreal>(0, height() - barBottomGap);
    m_bar->setHeight(barHeight);
    m_bar->setY(m_compact ? (height() - barHeight) / 2 : barTop);
}
