#pragma once

// What the event details host draws: the event the store has open (the
// popover's, or the selected one shown without a card to open at), the place
// of the 380-point card beside the anchor the calendar's card publishes
// (EventCardAnchors), and closing. A popover whose card is off screen shows
// nothing and stays open, so it comes back with its card.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class EventCardAnchors;
Q_MOC_INCLUDE("Store/AppStore.h")

class EventCardHostModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The item the card is drawn in (the overlay over the main column).
    Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    // The card's last measured height.
    Q_PROPERTY(double cardHeight READ cardHeight WRITE setCardHeight NOTIFY placeChanged)
    // The key of the event on show; "" while nothing is drawn.
    Q_PROPERTY(QString eventID READ eventID NOTIFY eventIDChanged)
    Q_PROPERTY(double x READ x NOTIFY placeChanged)
    Q_PROPERTY(double y READ y NOTIFY placeChanged)
    // The unit point of the card it grows from: its leading or trailing middle, or its top middle.
    Q_PROPERTY(QPointF growAnchor READ growAnchor NOTIFY placeChanged)
    // The overlay's height less 24.
    Q_PROPERTY(double maxCardHeight READ maxCardHeight NOTIFY placeChanged)
    // The anchor's bounds in the overlay (a rect), or undefined.
    Q_PROPERTY(QVariant anchorRect READ anchorRect NOTIFY placeChanged)

public:
    explicit EventCardHostModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QQuickItem* overlay() const { return m_overlay; }
    void setOverlay(QQuickItem* overlay);
    double cardHeight() const { return m_cardHeight; }
    void setCardHeight(double height);
    const QString& eventID() const { return m_eventID; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    QPointF growAnchor() const { return m_growAnchor; }
    double maxCardHeight() const;
    QVariant anchorRect() const;

    // Closes the details: no selected event, no inspector, no popover.
    Q_INVOKABLE void close();

signals:
    void storeChanged();
    void overlayChanged();
    void eventIDChanged();
    void placeChanged();

private:
    void attach();
    void update();

    QPointer<AppStore> m_store;
    QPointer<QQuickItem> m_overlay;
    QPointer<EventCardAnchors> m_anchors;
    QList<QMetaObject::Connection> m_storeWatches;
    QList<QMetaObject::Connection> m_overlayWatches;
    double m_cardHeight = 380;
    QString m_eventID;
    double m_x = 0;
    double m_y = 0;
    double m_maxHeight = 0;
    QPointF m_growAnchor{0.5, 0};
    std::optional<QRectF> m_anchorRect;
};
