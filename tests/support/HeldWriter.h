#pragma once

// A calendar writer for the store's tests whose every call waits for the test
// (HeldCalls), and the provider poller the same way. Give them to a store as
// its ports:
//
//   HeldWriters writers;
//   HeldPoller poller;
//   AppStore store({..., .ports = {.calendarWriters = &writers, .providerPoller = &poller}});
//   store.eventsPart()->moveEvent(event, start);
//   writers.calls.fail(u"move"_s, APIError::http(500, u"down"_s));

#include "HeldCalls.h"

#include "Models/CalendarEvent.h"
#include "Models/CalendarProvider.h"
#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "Services/Providers/CalendarWriter.h"
#include "Store/Ports/CalendarWriters.h"
#include "Store/Ports/ProviderPoller.h"

#include <QStringList>

#include <memory>

class HeldWriters final : public ports::CalendarWriters {
public:
    // Every write of every writer made.
    HeldCalls calls;
    // "<google|microsoft> <e-mail>" for each writer the store asked for.
    QStringList made;

    std::unique_ptr<CalendarWriter> calendarAPI(const QString& email, CalendarProvider provider) override;

    // "hh:mm" in UTC, as the call texts show times.
    static QString clock(const QDateTime& t) { return t.toUTC().toString(QStringLiteral("hh:mm")); }
    static QString notice(CalendarWriter::GuestNotice notice) { return calendarwriter::sendUpdatesValue(notice); }
    // What a create returns unless the test gives an event: the draft as stored
    // in the calendar, keyed "<e-mail>|<calendar>|created-<n>".
    CalendarEvent stored(const EventDraft& draft, const GCalendar& calendar);

private:
    int m_created = 0;
};

class HeldPoller final : public ports::ProviderPoller {
public:
    // "poll <google|microsoft> <e-mail> <calendar ids joined by ','>".
    HeldCalls calls;

    QCoro::Task<> poll(ProviderKind kind, QString externalId, QStringList calendarIds) override;
};
