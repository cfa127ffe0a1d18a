#pragma once

// The press on one calendar card, for the card's pointer area: tells its click
// and menu from a drag of the card (the rule is CardPress).

#include "Views/Calendar/CalendarView/Grid/DayColumnGestures.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class CardPressTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool carrying READ carrying NOTIFY carryingChanged)

public:
    enum Step { None = 0, BeginDrag, Drag };
    Q_ENUM(Step)
    enum Outcome { Nothing = 0, Click, Menu, EndDrag };
    Q_ENUM(Outcome)

    using QObject::QObject;

    Q_INVOKABLE void press(double x, double y, bool secondary);
    Q_INVOKABLE int move(double x, double y, bool draggable);
    Q_INVOKABLE int release();
    Q_INVOKABLE bool cancel();
    bool carrying() const { return m_press.carrying(); }

signals:
    void carryingChanged();

private:
    void noteCarrying(bool before);
    CardPress m_press;
};
