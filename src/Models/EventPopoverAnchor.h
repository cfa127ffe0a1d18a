#pragma once

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The event whose details popover is open, and the view it hangs from.
struct EventPopoverAnchor {
    Q_GADGET
    QML_VALUE_TYPE(eventPopoverAnchor)
    Q_PROPERTY(QString eventID MEMBER eventID CONSTANT)
    Q_PROPERTY(QString anchor MEMBER anchor CONSTANT)

public:
    // The event's key.
    QString eventID;
    // Names the view: a prefix for the surface ("block-", "month-") and the item.
    QString anchor;

    bool operator==(const EventPopoverAnchor&) const = default;
};
