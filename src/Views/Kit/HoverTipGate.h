#pragma once

// Whether a hover tooltip may show. The tip shows while the pointer hovers its
// item, except while the item is busy (a drag or resize under way, a landing
// just played) and after a click or a busy spell, until the pointer has left the
// item and come back. So a tip never hangs over a drag, and one shown before a
// click does not come back with the old text the moment the click lands.

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class HoverTipGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY changed)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY changed)
    Q_PROPERTY(bool shows READ shows NOTIFY changed)

public:
    using QObject::QObject;

    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    bool shows() const { return m_hovered && !m_busy && !m_held; }

    // A press on the item: a tip up closes and stays away until the pointer comes back.
    Q_INVOKABLE void pressed();

signals:
    void changed();

private:
    template <typename Change>
    void update(Change change);

    bool m_hovered = false;
    bool m_busy = false;
    bool m_held = false;
};
