#pragma once

#include "Models/CalendarEvent.h"
#include "Store/Events/EventEdits.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <variant>

// One requested change to an existing event: the event as the caller saw it
// (its old values, to put back after a failure) and what changes.
struct PendingEventChange {
    Q_GADGET
    QML_VALUE_TYPE(pendingEventChange)
    Q_PROPERTY(QString id READ qmlId CONSTANT)
    Q_PROPERTY(CalendarEvent event MEMBER event CONSTANT)
    // "move", "edit" or "cancel".
    Q_PROPERTY(QString kind READ kindName CONSTANT)

public:
    // New times (a resize is a move that keeps the start).
    struct Move {
        QDateTime start;
        QDateTime end;
        bool operator==(const Move&) const = default;
    };
    struct Cancel {
        bool operator==(const Cancel&) const = default;
    };
    using Kind = std::variant<Move, EventEdits, Cancel>;

    QUuid id = QUuid::createUuid();
    CalendarEvent event;
    Kind kind = Cancel{};

    bool isCancel() const { return std::holds_alternative<Cancel>(kind); }
    QString kindName() const;

    bool operator==(const PendingEventChange&) const = default;

private:
    QString qmlId() const { return id.toString(QUuid::WithoutBraces); }
};
