#pragma once

#include <QDateTime>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The one open prompt to create an item at a slot of the time grid.
struct SlotPrompt {
    Q_GADGET
    QML_VALUE_TYPE(slotPrompt)
    Q_PROPERTY(QDateTime day MEMBER day CONSTANT)
    Q_PROPERTY(QDateTime start MEMBER start CONSTANT)
    Q_PROPERTY(qint64 duration MEMBER duration CONSTANT)
    // The task's id as text; undefined for a new item.
    Q_PROPERTY(QVariant taskID READ qmlTaskID CONSTANT)
    Q_PROPERTY(bool docked MEMBER docked CONSTANT)

public:
    QDateTime day;
    QDateTime start;
    qint64 duration = 0;          // minutes
    std::optional<QUuid> taskID;  // the task being scheduled; absent for a new item
    bool docked = false;          // shown docked in the New tray instead of beside the slot

    bool operator==(const SlotPrompt&) const = default;

private:
    QVariant qmlTaskID() const { return taskID ? QVariant(taskID->toString(QUuid::WithoutBraces)) : QVariant(); }
};
