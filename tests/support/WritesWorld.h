#pragma once

// A store for the tests of the calendar's writes: signed in as Ann, with her
// Google account (ann@acme.com: calendars "primary" and "team", which she
// owns, and "shared", which she only reads), Bob's
// Microsoft account (bob@corp.com, "calendar"), a manual clock, a held
// calendar writer and a held poller, and a feed on loopback that holds
// whatever mirror the test sets (empty until then).

#include "FeedServer.h"
#include "HeldWriter.h"
#include "ReadModelFixtures.h"

#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Ports/NotificationWithdrawals.h"
#include "Store/Selection/Selection.h"
#include "Support/AsyncClock.h"

#include <QTest>

#include <functional>
#include <memory>

namespace writes {

inline const QString kAnn = QStringLiteral("ann@acme.com");
inline const QString kBob = QStringLiteral("bob@corp.com");
inline const QString kPrimary = kAnn + QStringLiteral("|primary");
inline const QString kTeam = kAnn + QStringLiteral("|team");
inline const QString kShared = kAnn + QStringLiteral("|shared");
inline const QString kOutlook = kBob + QStringLiteral("|calendar");
// Monday 6 January 2025, 09:00 UTC.
inline const QDateTime kNow = QDateTime(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC);

// 10:00 (plus `hours`) for half an hour, organised by the calendar's account, no guests.
inline CalendarEvent meeting(const QString& calendarKey, const QString& eventId, const QString& title, int hours = 0) {
    const QDateTime start = kNow.addSecs(3600 * (1 + hours));
    return readmodel::event(calendarKey + u'|' + eventId, title, start, start.addSecs(1800));
}

inline Attendee person(const QString& email, bool self = false, bool organizer = false) {
    Attendee a;
    a.email = email;
    a.isSelf = self;
    a.isOrganizer = organizer;
    a.responseStatus = self ? QStringLiteral("accepted") : QStringLiteral("needsAction");
    return a;
}

inline Attendee room(const QString& email) {
    Attendee a = person(email);
    a.isResource = true;
    return a;
}

// The event with the account's user as its organiser and these others invited.
inline CalendarEvent withGuests(CalendarEvent event, const QList<Attendee>& others) {
    event.attendees = {person(event.accountEmail, true, true)};
    event.attendees += others;
    event.attendeeCount = event.attendees.size();
    return event;
}

inline CalendarEvent organisedBy(CalendarEvent event, const QString& organiser) {
    event.attendees = {person(event.accountEmail, true), person(organiser, false, true)};
    event.organizer = person(organiser, false, true);
    return event;
}

inline CalendarEvent onOutlook(CalendarEvent event) {
    event.calendarProvider = QStringLiteral("microsoft");
    return event;
}

// "<id> <hh:mm>-<hh:mm> <title>" per event, in list order (times in UTC).
inline QStringList describe(const QList<CalendarEvent>& events) {
    QStringList out;
    for (const CalendarEvent& e : events)
        out << e.id + u' ' + HeldWriters::clock(e.start) + u'-' + HeldWriters::clock(e.end) + u' ' + e.title;
    return out;
}

// Records what the store withdraws of the invitation notifications.
class NotificationLog final : public ports::NotificationWithdrawals {
public:
    QStringList calls;
    void clearInvite(const QString& eventID) override { calls << QStringLiteral("clear ") + eventID; }
    void clearInviteReminders() override { calls << QStringLiteral("clear reminders"); }
};

class World {
public:
    readmodel::ScratchData data;
    async::ManualClock clock{kNow};
    // The sync engine's timers: never moved, so no document push starts.
    async::ManualClock serviceClock{kNow};
    HeldWriters writers;
    HeldPoller poller;
    FeedServer feed;
    NotificationLog notifications;
    std::unique_ptr<AppStore> store;
    // What the tests' own callbacks did, in order.
    QStringList log;

    // `morePorts` adds the test's own ports to the setup.
    explicit World(const std::function<void(StorePorts&)>& morePorts = {}) {
        if (!feed.start()) qFatal("the feed server could not listen");
        StorePorts ports{.notifications = &notifications, .calendarWriters = &writers, .providerPoller = &poller};
        if (morePorts) morePorts(ports);
        store = std::make_unique<AppStore>(
            AppStore::Setup{.server = feed.api(), .clock = &clock, .serviceClock = &serviceClock, .ports = ports});
        store->setNow(kNow);
        UserSession ann;
        ann.sub = QStringLiteral("ann");
        ann.email = kAnn;
        ann.name = QStringLiteral("Ann");
        store->setSession(ann);
        GoogleAccount bob = readmodel::account(kBob);
        bob.provider = CalendarProvider::microsoft;
        store->setAccounts({readmodel::account(kAnn), bob});
        store->setCalendars(calendars());
    }

    static QList<GCalendar> calendars() {
        GCalendar bob = readmodel::calendar(kBob, QStringLiteral("calendar"));
        bob.isPrimary = true;
        bob.calendarProvider = QStringLiteral("microsoft");
        return {readmodel::calendar(kAnn, QStringLiteral("primary")), readmodel::calendar(kAnn, QStringLiteral("team")),
                readmodel::calendar(kAnn, QStringLiteral("shared"), QStringLiteral("reader")), bob};
    }

    CalendarEvents& events() { return *store->eventsPart(); }
    Selection& selection() { return *store->selectionPart(); }
    QStringList shown() { return describe(store->events()); }
    QString error() { return store->lastError().value_or(QString()); }
    std::optional<CalendarEvent> find(const QString& id) {
        for (const CalendarEvent& e : store->events())
            if (e.id == id) return e;
        return std::nullopt;
    }
    // Moves the clock and fires what comes due.
    void advance(std::chrono::milliseconds by) { clock.advance(by); }
};

// Lets the event loop run until `done` holds (network replies and queued resumptions), at most 10 s.
template <class Done>
bool settle(Done done) {
    return QTest::qWaitFor(done, 10000);
}

}  // namespace writes
