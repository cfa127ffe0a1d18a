#pragma once

#include "Accounts.h"
#include "Broker.h"
#include "DevControl.h"
#include "DevServer.h"
#include "Feed.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>
#include <string>
#include <vector>

namespace devserver {

// The calendar and people simulators: Google Calendar v3, Microsoft Graph v1.0
// (calendars of "/me") and Google People v1, over one store of calendars,
// events (SimEvents.h), people and busy ranges; the mirror of a calendar
// account into the user's feed; and the photos the simulators hand out.
//
// Every fake checks the bearer against the broker's provider tokens and
// answers as its service does for an unknown or expired one (401), with the
// service's own error shape. Writes do not reach the feed by themselves: the
// next poll (or connect) mirrors them, as the real server does.
//
//   Google Calendar, root /_sim/google/calendar/v3
//     GET    users/me/calendarList
//     GET    calendars/<cal>/events?timeMin&timeMax&singleEvents     POST calendars/<cal>/events
//     GET|PATCH|DELETE calendars/<cal>/events/<id>                    POST freeBusy
//   Microsoft Graph, root /_sim/graph/v1.0/me
//     GET calendars   GET calendarView, calendars/<cal>/calendarView   GET|PATCH|DELETE events/<id>
//     POST calendars/<cal>/events   POST events/<id>/accept|tentativelyAccept|decline
//     POST calendar/getSchedule
//   Google People, root /_sim/google/people/v1
//     GET people:listDirectoryPeople, people:searchDirectoryPeople, people:searchContacts, otherContacts:search
//   GET /_sim/assets/<kind>/<name>.png[=s…]   a small generated picture (no bearer)
//
// A Google account connected for the first time gets a believable working
// week around today (knob "calendarFixture", on by default); every calendar
// account gets its primary calendar. Control API:
//   POST /_dev/sim/calendars {"provider","account","calendars":[{"id"?,"summary","colorHex"?,"isPrimary"?,
//                            "accessRole"?,"onlineMeetingProviders"?}]}            → {"ids": […]}
//   POST /_dev/sim/events    {"provider","account","calendarId","events":[event…]} → {"ids": […]}
//   GET  /_dev/sim/events?provider=&account=&calendarId=   {"events": [event with "deleted"…]}
//   POST /_dev/sim/people    {"account","people":[{"emails":[…],"name"?,"photo"?: true|url,"sources"?:[…]}]}
//   POST /_dev/sim/busy      {"email","ranges":[{"start","end"}]}
//   POST /_dev/sim/fixture   {"account"}   the working week, now
//   POST /_dev/mirror        {"user", "connection"?}   mirrors without a poll → counts
class Calendars {
public:
    Calendars(DevServer& server, DevControl& dev, Accounts& accounts, Feed& feed, Broker& broker);

    // Renders the account's calendars and events into the feed, tombstones
    // what is gone, announces the collections that moved.
    Broker::MirrorCounts mirror(const Broker::ConnectionRef& c);

    // Ids the simulators make.
    static std::string googleEventId();
    static std::string graphId(const std::string& prefix);

    // What the free/busy fakes answer for a person: the merged busy ranges
    // between `from` and `to`; `known` tells whether any calendar of theirs is known.
    QJsonArray busyOf(const QString& email, const QDateTime& from, const QDateTime& to, bool* known);

private:
    struct CalendarRow {
        std::string id;
        QJsonObject data;
    };
    struct EventRow {
        std::string calendarId;
        bool deleted = false;
        QJsonObject data;
    };

    // ---- store ----
    std::vector<CalendarRow> calendars(const std::string& provider, const std::string& account);
    std::optional<CalendarRow> calendar(const std::string& provider, const std::string& account, const std::string& id);
    void putCalendar(const std::string& provider, const std::string& account, const std::string& id,
                     const QJsonObject& data);
    std::vector<EventRow> events(const std::string& provider, const std::string& account,
                                 const std::optional<std::string>& calendarId, bool withDeleted = false);
    // An event by id: in one calendar, or (calendarId empty) in any of the account's.
    std::optional<EventRow> event(const std::string& provider, const std::string& account,
                                  const std::string& calendarId, const std::string& id);
    // The event a write names: stored, or an occurrence of a stored series (not stored yet).
    std::optional<EventRow> writable(const std::string& provider, const std::string& account,
                                     const std::string& calendarId, const std::string& id);
    void putEvent(const std::string& provider, const std::string& account, const std::string& calendarId,
                  QJsonObject data, bool deleted = false);
    QHash<QString, QJsonObject> exceptionsOf(const std::vector<EventRow>& rows, const QString& seriesId);
    void ensurePrimary(const Broker::ConnectionRef& c);
    void seedFixture(const std::string& account);

    // ---- faces ----
    Broker::ConnectionRef authenticate(const httplib::Request& req, const std::string& provider);
    void googleRoutes();
    void graphRoutes();
    void peopleRoutes();
    void assetRoutes();
    void controlRoutes();
    // Applies a reply's self answer to every stored exception of a series.
    void spreadAnswer(const std::string& provider, const std::string& account, const std::string& calendarId,
                      const QString& seriesId, const QString& email, const QString& response);

    DevServer& m_server;
    DevControl& m_dev;
    Accounts& m_accounts;
    Feed& m_feed;
    Broker& m_broker;
};

}  // namespace devserver
