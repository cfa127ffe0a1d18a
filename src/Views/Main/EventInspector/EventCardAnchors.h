#pragma once

// Where the event details card stands: the bounds of the calendar card it
// opens at. A card that can open the details (a grid block, an all-day chip,
// an out-of-office row, a month row) holds an EventPopoverModifier; while the
// details are open at that very card (EventPopoverModifier::shows), the
// modifier publishes its bounds, in the coordinates of the window's details
// host, to the window's EventCardAnchors, and publishes them again whenever
// the card or anything around it moves. A card scrolled out of sight, clipped
// away or hidden publishes nothing, so the details hide with it. The first
// card still publishing is the anchor. Main thread only.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AppStore;
class EventPopoverModifier;

// Connections that call `react` on `context` whenever the store opens, closes
// or moves the event details (popover, inspector, selected event); none
// without a store.
QList<QMetaObject::Connection> watchEventDetails(AppStore* store, QObject* context, const std::function<void()>& react);

class QQuickWindow;
Q_MOC_INCLUDE("Store/AppStore.h")

class EventCardAnchors : public QObject {
    Q_OBJECT

public:
    // The window's registry, made on first use and owned by the window.
    static EventCardAnchors* of(QQuickWindow* window);

    // The item the details are drawn in; published bounds are in its coordinates.
    QQuickItem* host() const { return m_host; }
    void setHost(QQuickItem* host);

    // The bounds of the first card that publishes a place on screen.
    const std::optional<QRectF>& anchor() const { return m_anchor; }

    // A card's bounds, or none while it is off screen; the first call puts it in line.
    void publish(const EventPopoverModifier* card, std::optional<QRectF> bounds);
    void withdraw(const EventPopoverModifier* card);

signals:
    void anchorChanged();
    void hostChanged();

private:
    explicit EventCardAnchors(QQuickWindow* window);
    void settle();

    struct Entry {
        const EventPopoverModifier* card = nullptr;
        std::optional<QRectF> bounds;
    };
    QList<Entry> m_entries;
    QPointer<QQuickItem> m_host;
    std::optional<QRectF> m_anchor;
};

class EventPopoverModifier : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The card's event's key, and the card's place: a prefix for the surface
    // and its day (the text the card gives the store when it is clicked).
    Q_PROPERTY(QString eventID READ eventID WRITE setEventID NOTIFY eventIDChanged)
    Q_PROPERTY(QString anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(bool shows READ shows NOTIFY showsChanged)

public:
    explicit EventPopoverModifier(QQuickItem* parent = nullptr);
    ~EventPopoverModifier() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    const QString& eventID() const { return m_eventID; }
    void setEventID(const QString& id);
    const QString& anchor() const { return m_anchor; }
    void setAnchor(const QString& anchor);
    bool shows() const { return m_shows; }

    // The card's bounds in the host's coordinates; none when the clipping items
    // around it and the host leave none of its width in sight.
    std::optional<QRectF> visibleBounds() const;

signals:
    void storeChanged();
    void eventIDChanged();
    void anchorChanged();
    void showsChanged();

private:
    void evaluate();
    void track();
    void untrack();
    void measure();

    QPointer<AppStore> m_store;
    QString m_eventID;
    QString m_anchor;
    bool m_shows = false;
    QPointer<EventCardAnchors> m_registry;
    QList<QMetaObject::Connection> m_storeWatches;
    QList<QMetaObject::Connection> m_watches;
};
