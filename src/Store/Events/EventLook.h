#pragma once

// What one event looks like where its calendar decides it, for a view that
// draws a single event:
//   EventLook { source: Store.events; event: row.event }
// `palette` (a kit::EventPalette), `title` (the display title) and `calendar`
// (its gCalendar, or undefined) notify when the event or what the store
// derives from its calendars changes.

#include "Models/CalendarEvent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class CalendarEvents;

class EventLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CalendarEvents* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QVariant event READ event WRITE setEvent NOTIFY eventChanged)
    Q_PROPERTY(QVariant palette READ palette NOTIFY lookChanged)
    Q_PROPERTY(QString title READ title NOTIFY lookChanged)
    Q_PROPERTY(QVariant calendar READ calendar NOTIFY lookChanged)

public:
    explicit EventLook(QObject* parent = nullptr);

    CalendarEvents* source() const;
    void setSource(CalendarEvents* source);
    QVariant event() const { return m_event; }
    void setEvent(const QVariant& event);
    QVariant palette() const;
    QString title() const;
    QVariant calendar() const;

signals:
    void sourceChanged();
    void eventChanged();
    void lookChanged();

private:
    void invalidate();
    std::optional<CalendarEvent> record() const;

    QPointer<CalendarEvents> m_source;
    QVariant m_event;
    // Each found on its first read after the event or the store changed.
    mutable std::optional<QVariant> m_palette;
    mutable std::optional<QString> m_title;
    mutable std::optional<QVariant> m_calendar;
};
