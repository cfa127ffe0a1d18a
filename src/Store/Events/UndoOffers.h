#pragma once

// The three undo slots' records: a create to take back, a general change with
// its undo action (held by the slot's owner), a cancel held back from sending.
// Each carries its turn (AppStore::nextUndoTurn): the newest offer is undone first.

#include "Models/CalendarEvent.h"
#include "Store/Events/PendingEventChange.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QtQmlIntegration/qqmlintegration.h>

struct UndoableCreate {
    Q_GADGET
    QML_VALUE_TYPE(undoableCreate)
    Q_PROPERTY(QString id READ qmlId CONSTANT)
    Q_PROPERTY(QString eventKey MEMBER eventKey CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(bool invitedGuests MEMBER invitedGuests CONSTANT)

public:
    QUuid id = QUuid::createUuid();
    // The created event's id.
    QString eventKey;
    QString message;
    // Created with guests: taking it back tells them.
    bool invitedGuests = false;
    quint64 turn = 0;

    bool operator==(const UndoableCreate&) const = default;

private:
    QString qmlId() const { return id.toString(QUuid::WithoutBraces); }
};

struct UndoableEdit {
    Q_GADGET
    QML_VALUE_TYPE(undoableEdit)
    Q_PROPERTY(QString id READ qmlId CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)

public:
    QUuid id = QUuid::createUuid();
    QString message;
    quint64 turn = 0;

    bool operator==(const UndoableEdit&) const = default;

private:
    QString qmlId() const { return id.toString(QUuid::WithoutBraces); }
};

struct UndoableCancel {
    Q_GADGET
    QML_VALUE_TYPE(undoableCancel)
    Q_PROPERTY(QString id READ qmlId CONSTANT)
    // The cancelled event's title, as the toast names it.
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    QUuid id = QUuid::createUuid();
    PendingEventChange change;
    // What the cancel took off the calendar, in list order.
    QList<CalendarEvent> removed;
    quint64 turn = 0;

    QString title() const { return change.event.title; }

    bool operator==(const UndoableCancel&) const = default;

private:
    QString qmlId() const { return id.toString(QUuid::WithoutBraces); }
};
