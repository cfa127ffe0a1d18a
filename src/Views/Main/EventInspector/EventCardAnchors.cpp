/*
 * Keeps track of where on screen the card stands whose event details are open. Each
 * EventPopoverModifier asks eventcard::shows whether the details belong to it, and while they do
 * it measures itself and publishes the result to its window's EventCardAnchors. That registry
 * holds the entries of all publishing cards and signals when the chosen anchor changes. Control
 * runs from evaluate() to track() or untrack(), and from any movement to measure() and publish().
 */
#include "Views/Main/EventInspector/EventCardAnchors.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Views/Main/EventInspector/EventCardRules.h"

#include <QQuickWindow>

// The caller keeps the returned connections so that it can cut them when the store changes; they
// also end when the context is destroyed.
QList<QMetaObject::Connection> watchEventDetails(AppStore* store, QObject* context,
                                                 const std::function<void()>& react) {
    QList<QMetaObject::Connection> watches;
    if (!store) return watches;
    Selection* selection = store->selectionPart();
    for (auto signal :
         {&Selection::eventPopoverChanged, &Selection::showInspectorChanged, &Selection::selectedEventChanged})
        watches << QObject::connect(selection, signal, context, react);
    return watches;
}

// ---- the registry -----------------------------------------------------------------------------------

EventCardAnchors::EventCardAnchors(QQuickWindow* window) : QObject(window) {}

EventCardAnchors* EventCardAnchors::of(QQuickWindow* window) {
    if (!window) return nullptr;
    // The registry is a direct child of its window, so this lookup finds the one made earlier and
    // no separate table of windows is needed.
    if (auto* existing = window->findChild<EventCardAnchors*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    return new EventCardAnchors(window);
}

void EventCardAnchors::setHost(QQuickItem* host) {
    if (host == m_host) return;
    m_host = host;
    // Tracking cards answer this by dropping their watches and starting over, because those follow
    // the old host's ancestors.
    emit hostChanged();
}

void EventCardAnchors::publish(const EventPopoverModifier* card, std::optional<QRectF> bounds) {
    // An existing entry is updated in place, so a card that goes out of sight with no bounds keeps
    // its position in line.
    for (Entry& entry : m_entries) {
        if (entry.card != card) continue;
        // Cards measure on every frame, so unchanged bounds must stop here cheaply.
        if (entry.bounds == bounds) return;
        entry.bounds = bounds;
        settle();
        return;
    }
    m_entries.append({card, bounds});
    settle();
}

void EventCardAnchors::withdraw(const EventPopoverModifier* card) {
    const qsizetype removed = m_entries.removeIf([card](const Entry& e) { return e.card == card; });
    if (removed > 0) settle();
}

// Picks the first entry that has bounds. With A hidden and B visible the anchor is B's; once A has
// bounds again it returns to A, which stands earlier in the list.
void EventCardAnchors::settle() {
    std::optional<QRectF> anchor;
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!entry.bounds) continue;
        anchor = entry.bounds;
        break;
    }
    if (anchor == m_anchor) return;
    m_anchor = anchor;
    emit anchorChanged();
}

// ---- the card's side ---------------------------------------------------------------------------------

EventPopoverModifier::EventPopoverModifier(QQuickItem* parent) : QQuickItem(parent) {
    // The registry belongs to the old window, so the card withdraws there before it evaluates in
    // the new one. With no window left, evaluate() leaves it untracked.
    connect(this, &QQuickItem::windowChanged, this, [this] {
        untrack();
        evaluate();
    });
}

EventPopoverModifier::~EventPopoverModifier() {
    // Entries hold plain pointers to cards, so a card must take itself out before it dies. The
    // registry may have gone first with its window, which the QPointer shows as null.
    if (m_registry) m_registry->withdraw(this);
}

void EventPopoverModifier::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_storeWatches)) disconnect(c);
    m_storeWatches.clear();
    m_store = store;
    m_storeWatches = watchEventDetails(store, this, [this] { evaluate(); });
    emit storeChanged();
    evaluate();
}

void EventPopoverModifier::setEventID(const QString& id) {
    if (id == m_eventID) return;
    m_eventID = id;
    emit eventIDChanged();
    evaluate();
}

void EventPopoverModifier::setAnchor(const QString& anchor) {
    if (anchor == m_anchor) return;
    m_anchor = anchor;
    emit anchorChanged();
    evaluate();
}

void EventPopoverModifier::evaluate() {
    bool shows = false;
    if (m_store && !m_eventID.isEmpty()) {
        const Selection& selection = *m_store->selectionPart();
        shows = eventcard::shows({selection.eventPopover(), selection.showInspector(), selection.selectedEventID()},
                                 m_eventID, m_anchor);
    }
    if (shows != m_shows) {
        m_shows = shows;
        emit showsChanged();
    }
    // Whether the card shows does not depend on a window, but tracking does. Repeated calls are
    // fine: both branches cope with being in that state already.
    if (m_shows && window()) track();
    else untrack();
}

// Follows everything that moves the card on screen: the card and each item
// around it, the host and its surroundings, and every frame the window draws
// (which catches transforms and animations that report no move).
void EventPopoverModifier::track() {
    EventCardAnchors* registry = EventCardAnchors::of(window());
    if (registry != m_registry) {
        // This must come before the assignment, since untrack() withdraws from the old registry
        // and then clears m_registry.
        untrack();
        m_registry = registry;
    }
    // The connections are already in place; making them again would run measure() several times
    // per change.
    if (!m_watches.isEmpty()) {
        measure();
        return;
    }
    const auto watch = [this](QQuickItem* item) {
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged, &QQuickItem::visibleChanged})
            m_watches << connect(item, signal, this, &EventPopoverModifier::measure);
        m_watches << connect(item, &QQuickItem::clipChanged, this, &EventPopoverModifier::measure);
        // A new parent anywhere in the chain changes which items lie around the card, so the whole
        // set of watches is rebuilt.
        m_watches << connect(item, &QQuickItem::parentChanged, this, [this] {
            untrack();
            evaluate();
        });
    };
    // An item above both the card and the host is connected twice; the second measurement gives
    // equal bounds, which publish() drops.
    for (QQuickItem* item = this; item; item = item->parentItem()) watch(item);
    if (QQuickItem* host = m_registry->host())
        for (QQuickItem* item = host; item; item = item->parentItem()) watch(item);
    m_watches << connect(m_registry, &EventCardAnchors::hostChanged, this, [this] {
        untrack();
        evaluate();
    });
    m_watches << connect(window(), &QQuickWindow::afterAnimating, this, &EventPopoverModifier::measure);
    measure();
}

void EventPopoverModifier::untrack() {
    for (const QMetaObject::Connection& c : std::as_const(m_watches)) disconnect(c);
    m_watches.clear();
    if (m_registry) m_registry->withdraw(this);
    m_registry = nullptr;
}

// Publishes even when nothing is in sight, which hides the anchor but keeps the card's place;
// untrack() gives the place up.
void EventPopoverModifier::measure() {
    if (m_registry) m_registry->publish(this, visibleBounds());
}

std::optional<QRectF> EventPopoverModifier::visibleBounds() const {
    if (!window() || !isVisible() || width() <= 0 || height() <= 0) return std::nullopt;
    EventCardAnchors* registry = EventCardAnchors::of(window());
    QQuickItem* host = registry ? registry->host() : nullptr;
    // Scene coordinates are comparable only within one window, so a host elsewhere gives no
    // bounds.
    if (!host || host->window() != window()) return std::nullopt;
    const QRectF bounds = mapRectToScene(boundingRect());
    // Only across: a card scrolled out of sight above or below still anchors
    // the details, which then keep to the overlay's top or bottom edge; one out
    // of sight to the side (another week) does not.
    const auto across = [](const QRectF& r) { return QRectF(r.x(), 0, r.width(), 1); };
    // For example, a card at x 100 to 300 under a host at 200 to 900 leaves 200 to 300 in sight;
    // an ancestor clipping from x 350 on then leaves nothing, and the card has no bounds.
    QRectF seen = across(bounds).intersected(across(host->mapRectToScene(host->boundingRect())));
    for (const QQuickItem* item = parentItem(); item && !seen.isEmpty(); item = item->parentItem())
        if (item->clip()) seen = seen.intersected(across(item->mapRectToScene(item->boundingRect())));
    if (seen.isEmpty()) return std::nullopt;
    // The whole card's bounds: the details stand beside all of it, not only the part in sight.
    return host->mapRectFromScene(bounds);
}
