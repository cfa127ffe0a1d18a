#pragma once

// What the quick-create scenes lay over the fixture store (QML singleton
// QuickCreateShots of Plenwick.Shots): Maya Chen among the design review's
// guests, so a line's "with Maya" names someone the user meets; and the
// store's clock moved on, since the fixture's time stands still and the card
// waits on it a moment before it asks for free times. `release` takes the
// guest back.

#include "Models/CalendarEvent.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <optional>

class QuickCreateShots : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    ~QuickCreateShots() override;
    Q_INVOKABLE void meetMaya();
    // Moves the store's clock on by `ms`, running what falls due meanwhile.
    Q_INVOKABLE void advance(int ms);
    Q_INVOKABLE void release();

private:
    std::optional<QList<CalendarEvent>> m_events;
};
