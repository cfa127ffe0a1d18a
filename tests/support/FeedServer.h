#pragma once

// The server's change feed on loopback, holding the calendar mirror a test
// sets: each pull gets what changed since its cursor. Every other request is
// answered 404.

#include "HttpResponder.h"

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Services/SyncAPI.h"

#include <QHash>
#include <QList>

class FeedServer {
public:
    // Listens on a free loopback port; false when it cannot.
    bool start();
    // A sync client of this server with a fixed token.
    SyncAPI api() const;

    // The mirror from now on: the events and calendars named, nothing else. An
    // all-day event's item names its days as the UTC dates of its times.
    void setMirror(const QList<CalendarEvent>& events, const QList<GCalendar>& calendars);
    // How many feed pulls reached the server.
    int pulls() const;
    // While down, every pull is answered 503.
    void setDown(bool down) { m_down = down; }

private:
    struct Change {
        QString collection;
        QString key;
        // Absent: removed.
        std::optional<QByteArray> data;
    };

    HttpResponder::Reply answer(const HttpResponder::Request& request);
    template <class T>
    void mirror(const QString& collection, const QHash<QString, T>& now, QHash<QString, QByteArray>& held);

    HttpResponder m_http;
    QList<Change> m_log;
    QHash<QString, QByteArray> m_events;
    QHash<QString, QByteArray> m_calendars;
    int m_pulls = 0;
    bool m_down = false;
};
