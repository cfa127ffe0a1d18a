/*
 * Works out which event the details card shows and where it sits, from the store's selection and
 * the anchor published for the overlay's window. Changes to the store, the overlay's size, the
 * anchor or the card's height lead to update(), which recomputes the result as a whole and signals
 * only what differs. attach() goes first when the overlay or its window changes, because the
 * anchors object is looked up by window. That object refers back to the overlay as its host, so
 * the host is withdrawn when the model moves to another overlay or window.
 */
#include "Views/Main/EventInspector/EventCardHostModel.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Views/Main/EventInspector/EventCardAnchors.h"
#include "Views/Main/EventInspector/EventCardRules.h"

#include <QQuickWindow>

EventCardHostModel::EventCardHostModel(QObject* parent) : QObject(parent) {}

void EventCardHostModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // Without this the previous store would go on calling update() here after it was replaced.
    for (const QMetaObject::Connection& c : std::as_const(m_storeWatches)) disconnect(c);
    m_storeWatches.clear();
    m_store = store;
    m_storeWatches = watchEventDetails(store, this, [this] { update(); });
    emit storeChanged();
    update();
}

void EventCardHostModel::setOverlay(QQuickItem* overlay) {
    if (overlay == m_overlay) return;
    for (const QMetaObject::Connection& c : std::as_const(m_overlayWatches)) disconnect(c);
    m_overlayWatches.clear();
    // This has to come before m_overlay changes, as the test needs the old item. A host that is
    // some other item is left alone.
    if (m_anchors && m_anchors->host() == m_overlay) m_anchors->setHost(nullptr);
    m_overlay = overlay;
    if (overlay) {
        m_overlayWatches << connect(overlay, &QQuickItem::windowChanged, this, &EventCardHostModel::attach);
        m_overlayWatches << connect(overlay, &QQuickItem::widthChanged, this, &EventCardHostModel::update);
        m_overlayWatches << connect(overlay, &QQuickItem::heightChanged, this, &EventCardHostModel::update);
    }
    emit overlayChanged();
    attach();
}

void EventCardHostModel::attach() {
    EventCardAnchors* anchors = m_overlay ? EventCardAnchors::of(m_overlay->window()) : nullptr;
    if (anchors != m_anchors) {
        if (m_anchors) {
            disconnect(m_anchors, nullptr, this, nullptr);
            if (m_anchors->host() == m_overlay) m_anchors->setHost(nullptr);
        }
        m_anchors = anchors;
        if (anchors) connect(anchors, &EventCardAnchors::anchorChanged, this, &EventCardHostModel::update);
    }
    // Needed even when the anchors object is the same: two overlays can share a window, and
    // setOverlay() has just cleared the host.
    if (m_anchors) m_anchors->setHost(m_overlay);
    update();
}

void EventCardHostModel::setCardHeight(double height) {
    if (height == m_cardHeight) return;
    m_cardHeight = height;
    update();
}

double EventCardHostModel::maxCardHeight() const { return m_overlay ? m_overlay->height() - 24 : 0; }

QVariant EventCardHostModel::anchorRect() const { return m_anchorRect ? QVariant(*m_anchorRect) : QVariant(); }

void EventCardHostModel::update() {
    QString shown;
    std::optional<QRectF> anchor = m_anchors ? m_anchors->anchor() : std::nullopt;
    if (m_store) {
        const Selection& selection = *m_store->selectionPart();
        const eventcard::Opened opened{selection.eventPopover(), selection.showInspector(),
                                       selection.selectedEventID()};
        const std::optional<CalendarEvent> event =
            eventcard::hostShowsSelection(opened) ? selection.selectedEvent() : std::nullopt;
        // A popover whose card is not on screen waits for it.
        if (event && !(opened.popover && !anchor)) shown = event->id;
    }
    // Without an overlay this is an invalid QSizeF, with width and height -1 rather than 0.
    const QSizeF size = m_overlay ? m_overlay->size() : QSizeF();
    const eventcard::Place place = eventcard::placement(anchor, size, m_cardHeight);
    const QPointF grow = place.growAnchor == eventcard::GrowAnchor::leading    ? QPointF(0, 0.5)
                         : place.growAnchor == eventcard::GrowAnchor::trailing ? QPointF(1, 0.5)
                                                                               : QPointF(0.5, 0);
    const double maxHeight = maxCardHeight();
    // Compared before the members are overwritten. Both signals wait until the new place is
    // stored, so a handler of eventIDChanged already reads the place that belongs to the new key.
    const bool moved =
        place.x != m_x || place.y != m_y || grow != m_growAnchor || anchor != m_anchorRect || maxHeight != m_maxHeight;
    m_maxHeight = maxHeight;
    m_x = place.x;
    m_y = place.y;
    m_growAnchor = grow;
    m_anchorRect = anchor;
    if (shown != m_eventID) {
        m_eventID = shown;
        emit eventIDChanged();
    }
    if (moved) emit placeChanged();
}

void EventCardHostModel::close() {
    // Nothing is reset here: eventID changes only in update(), once the store's selection has
    // changed.
    if (m_store) m_store->selectionPart()->closeEventDetails();
}
