#pragma once

#include <QDateTime>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

struct CalendarEvent;

// The five fields of an event the user edits, as they were on screen right
// after a change.
struct EventEdits {
    Q_GADGET
    QML_VALUE_TYPE(eventEdits)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(QDateTime start MEMBER start)
    Q_PROPERTY(QDateTime end MEMBER end)

public:
    QString title;
    // "" for none.
    QString location;
    // "" for none.
    QString notes;
    QDateTime start;
    QDateTime end;

    // The event's own values.
    static EventEdits of(const CalendarEvent& event);

    // The edits differ in any field from the event's values.
    Q_INVOKABLE bool changed(const CalendarEvent& event) const;
    // These edits, begun from `baseline`, laid over the event as it is now:
    // each text the user touched, and both times when either was touched;
    // everything else from the event.
    Q_INVOKABLE EventEdits applied(const CalendarEvent& event, const EventEdits& baseline) const;

    bool operator==(const EventEdits&) const = default;
};
