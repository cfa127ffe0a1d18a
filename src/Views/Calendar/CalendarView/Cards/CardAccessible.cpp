/*
 * Gives assistive technology a list for each card layer and a button for each card in it, built on
 * request by a factory that matches class names. Nothing is cached: child counts, indices and hit
 * tests walk the layer's child items anew on each call, so an index holds only while those items
 * stay as they are. List and buttons share two helpers for their place on screen and for whether
 * any of it shows. A press goes back to the card through its action interface.
 */
#include "CardAccessible.h"

#include "CardLayer.h"
#include "RestCard.h"

#include <QDate>
#include <QLocale>
#include <QQuickWindow>

namespace cardaccessible {
namespace {

// The cards a layer holds in its item tree (a card being carried travels on
// the drag layer and is not among them).
QList<RestCard*> layerCards(const CardLayer* layer) {
    // The order is that of the child items, not of the model's rows, and child, indexOfChild and
    // childCount all rely on it being the same. A card without a block is left out and takes up no
    // index.
    QList<RestCard*> cards;
    if (!layer) return cards;
    for (QQuickItem* item : layer->childItems())
        if (auto* card = qobject_cast<RestCard*>(item); card && card->hasBlock()) cards << card;
    return cards;
}

QRect cardScreenRect(const QQuickItem* item) {
    // Without a window there is no place on screen to map to. Fractions are rounded outwards: a
    // left edge at 10.4 and a width of 20.2 give 10 to 31, so a width of 21.
    if (!item || !item->window()) return {};
    const QPointF topLeft = item->mapToGlobal(QPointF(0, 0));
    return QRectF(topLeft, item->size()).toAlignedRect();
}

// Part of `item` is inside every clipping item above it and the window.
bool cardOnScreen(const QQuickItem* item) {
    if (!item || !item->window() || !item->isVisible()) return false;
    QRectF shown = item->mapRectToScene(QRectF(QPointF(), item->size()));
    // The walk starts at the parent, so the item's own clip does not count. A card 40 high at
    // scene y -30 keeps 10 pixels and is on screen; at -40 it only touches the edge, the
    // intersection is empty and it is off.
    for (const QQuickItem* above = item->parentItem(); above; above = above->parentItem())
        if (above->clip()) shown &= above->mapRectToScene(QRectF(QPointF(), above->size()));
    shown &= QRectF(QPointF(), item->window()->size());
    return shown.isValid() && !shown.isEmpty();
}

// Qt asks with the class name of the object and then of its base classes; null passes the question
// on to the other factories.
QAccessibleInterface* cardsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("CardLayer"))
        if (auto* layer = qobject_cast<CardLayer*>(object)) return new CardLayerAccessible(layer);
    if (className == QLatin1String("RestCard"))
        if (auto* card = qobject_cast<RestCard*>(object)) return new RestCardAccessible(card);
    return nullptr;
}

}  // namespace

// Each CardLayer's constructor calls this; the static's initialiser runs on the first call only,
// so the factory is not registered twice.
void install() {
    // Factories installed later are asked first: these go after Qt Quick's.
    static const bool installed = (QAccessible::installFactory(&cardsFactory), true);
    Q_UNUSED(installed);
}
}  // namespace cardaccessible

using namespace cardaccessible;

// ---- the layer -------------------------------------------------------------------------------------

CardLayerAccessible::CardLayerAccessible(CardLayer* layer) : QAccessibleObject(layer) {}

// The cast holds because the constructor takes nothing but a CardLayer. Once the layer is
// destroyed object() is null, so the methods that use this result need isValid() to hold.
CardLayer* CardLayerAccessible::layer() const { return static_cast<CardLayer*>(object()); }

QAccessibleInterface* CardLayerAccessible::parent() const {
    // The nearest item above that the tree shows, else the window.
    for (QQuickItem* above = layer()->parentItem(); above; above = above->parentItem())
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(above)) return iface;
    return layer()->window() ? QAccessible::queryAccessibleInterface(layer()->window()) : nullptr;
}

QAccessibleInterface* CardLayerAccessible::child(int index) const {
    const QList<RestCard*> cards = layerCards(layer());
    return index >= 0 && index < cards.size() ? QAccessible::queryAccessibleInterface(cards[index]) : nullptr;
}

int CardLayerAccessible::childCount() const { return int(layerCards(layer()).size()); }

int CardLayerAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    // An object that is no RestCard casts to null, which is never in the list, so the answer is
    // -1.
    return int(layerCards(layer()).indexOf(qobject_cast<RestCard*>(child->object())));
}

QAccessibleInterface* CardLayerAccessible::childAt(int x, int y) const {
    // The card drawn on top at that point.
    RestCard* top = nullptr;
    // At equal z the later child wins, as Qt Quick paints later siblings on top: with z of 1, 2
    // and 2 the third card is taken.
    for (RestCard* card : layerCards(layer()))
        if (cardScreenRect(card).contains(x, y) && (!top || card->z() >= top->z())) top = card;
    return top ? QAccessible::queryAccessibleInterface(top) : nullptr;
}

QString CardLayerAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return {};
    const QDate day = layer()->day().toDate();
    return day.isValid() ? QLocale().toString(day, u"dddd d MMMM") : QString();
}

QAccessible::Role CardLayerAccessible::role() const { return QAccessible::List; }

QAccessible::State CardLayerAccessible::state() const {
    QAccessible::State state;
    state.invisible = !layer()->isVisible();
    state.offscreen = !cardOnScreen(layer());
    return state;
}

QRect CardLayerAccessible::rect() const { return cardScreenRect(layer()); }

QWindow* CardLayerAccessible::window() const { return layer()->window(); }

// ---- a card ----------------------------------------------------------------------------------------

RestCardAccessible::RestCardAccessible(RestCard* card) : QAccessibleObject(card) {}

RestCard* RestCardAccessible::card() const { return static_cast<RestCard*>(object()); }

QAccessibleInterface* RestCardAccessible::parent() const {
    // A card that destroyCard has taken out of the item tree has no parent item, and so no
    // accessible parent either.
    QQuickItem* above = card()->parentItem();
    return above ? QAccessible::queryAccessibleInterface(above) : nullptr;
}

QString RestCardAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? card()->spokenName() : QString();
}

QAccessible::Role RestCardAccessible::role() const { return QAccessible::Button; }

QAccessible::State RestCardAccessible::state() const {
    QAccessible::State state;
    state.invisible = !card()->isVisible();
    // An invisible card is reported off screen as well, since cardOnScreen is false for it.
    state.offscreen = !cardOnScreen(card());
    state.focusable = false;
    return state;
}

QRect RestCardAccessible::rect() const { return cardScreenRect(card()); }

QWindow* RestCardAccessible::window() const { return card()->window(); }

void* RestCardAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast is needed: the action interface is a second base at its own address inside the
    // object, and a plain this turned into void* would point at the wrong one.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList RestCardAccessible::actionNames() const { return {pressAction()}; }

void RestCardAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) card()->activate();
}
