/*
 * Turns each calendar write, lookup and poll into a line of text held in a HeldCalls until it is
 * settled there. HeldWriters hands out HeldWriter objects that share its one call list, so calls
 * for different accounts queue up together in the order made; HeldPoller has a list of its own. A
 * method builds its text, passes it to hold() and awaits the result: a failure comes out of that
 * await as an exception, and a value given on completion replaces the default answer where the
 * method returns one.
 */
#include "HeldWriter.h"

#include "Models/JsonCodec.h"

using namespace Qt::StringLiterals;

namespace {

// Holds only a reference to its owner, so the HeldWriters must outlive every writer it made and
// every call still waiting.
class HeldWriter final : public CalendarWriter {
public:
    HeldWriter(HeldWriters& owner, QString email) : m_owner(owner), m_email(std::move(email)) {}

    // QCoro tasks start at once, so hold() has recorded the text before the await. Arguments come
    // by value, as in the other methods, because the coroutine may outlast the caller's own
    // copies.
    QCoro::Task<> setResponse(QString response, CalendarEvent event) override {
        const QString text = u"respond "_s + event.id + u' ' + response;
        auto task = calls().hold(text);
        co_await std::move(task);
    }
    QCoro::Task<> setOccurrenceResponse(QString response, CalendarEvent event) override {
        // Names the event by eventId where setResponse() uses id. The prefix "respond " matches
        // both kinds, so a narrower prefix is needed when both are waiting.
        const QString text = u"respond occurrence "_s + event.eventId + u' ' + response;
        auto task = calls().hold(text);
        co_await std::move(task);
    }
    QCoro::Task<> updateEvent(CalendarEvent event, std::optional<QString> title, std::optional<QString> location,
                              std::optional<QString> notes, std::optional<QDateTime> start,
                              std::optional<QDateTime> end, GuestNotice notify) override {
        // An absent field shows as "-", while a field set to empty text shows as nothing. Changing
        // only the title to Lunch gives "Lunch|-|-|---" after the id: three fields, then "-" for
        // each time around the joining dash.
        const auto value = [](const std::optional<QString>& v) { return v.value_or(u"-"_s); };
        const auto time = [](const std::optional<QDateTime>& t) { return t ? HeldWriters::clock(*t) : u"-"_s; };
        const QString text = u"edit "_s + event.id + u' ' + value(title) + u'|' + value(location) + u'|' +
                             value(notes) + u'|' + time(start) + u'-' + time(end) + u' ' + HeldWriters::notice(notify);
        auto task = calls().hold(text);
        co_await std::move(task);
    }
    QCoro::Task<> updateEventTime(CalendarEvent event, QDateTime start, QDateTime end, GuestNotice notify) override {
        // Only the UTC hours and minutes appear, so moves to the same time on different days have
        // the same text.
        const QString text = u"move "_s + event.id + u' ' + HeldWriters::clock(start) + u'-' + HeldWriters::clock(end) +
                             u' ' + HeldWriters::notice(notify);
        auto task = calls().hold(text);
        co_await std::move(task);
    }
    QCoro::Task<> deleteEvent(CalendarEvent event, GuestNotice notify) override {
        const QString text = u"delete "_s + event.id + u' ' + HeldWriters::notice(notify);
        auto task = calls().hold(text);
        co_await std::move(task);
    }
    QCoro::Task<CalendarEvent> createEvent(EventDraft draft, GCalendar calendar) override {
        // A 30-minute draft titled Standup with two guests and a meeting link ends in "Standup 30m
        // guests=2 meet".
        const QString text = u"create "_s + calendar.key() + u' ' + draft.title + u' ' +
                             QString::number(draft.durationMinutes) + u"m guests="_s +
                             QString::number(draft.guests.size()) + (draft.addMeet ? u" meet"_s : QString());
        auto task = calls().hold(text);
        const std::any given = co_await std::move(task);
        // Runs after the wait, so ids are numbered in the order creates complete, not the order
        // they were made. A failed create never gets here and uses no number; one completed with
        // an event of the test's own still uses one.
        CalendarEvent made = m_owner.stored(draft, calendar);
        if (const auto* event = std::any_cast<CalendarEvent>(&given)) made = *event;
        co_return made;
    }
    QCoro::Task<QString> createBlock(QString title, QDateTime start, QDateTime end, QString calendarId,
                                     QUuid taskId) override {
        const QString text = u"create block "_s + calendarId + u' ' + title + u' ' + HeldWriters::clock(start) + u'-' +
                             HeldWriters::clock(end) + u' ' + taskId.toString(QUuid::WithoutBraces);
        auto task = calls().hold(text);
        const std::any given = co_await std::move(task);
        // Derived from the task alone, so creating a block again for the same task gives the same
        // id unless the test supplies another.
        QString id = u"block-"_s + taskId.toString(QUuid::WithoutBraces);
        if (const auto* given_id = std::any_cast<QString>(&given)) id = *given_id;
        co_return id;
    }
    QCoro::Task<> updateBlock(QString eventId, QString calendarId, QString title, QDateTime start, QDateTime end,
                              QUuid) override {
        const QString text = u"update block "_s + calendarId + u' ' + eventId + u' ' + title + u' ' +
                             HeldWriters::clock(start) + u'-' + HeldWriters::clock(end);
        auto task = calls().hold(text);
        co_await std::move(task);
    }
    // The test answers with the found event id (a QString), or nothing for none.
    QCoro::Task<std::optional<QString>> findBlock(QString calendarId, QUuid taskId) override {
        const QString text = u"find block "_s + calendarId + u' ' + taskId.toString(QUuid::WithoutBraces);
        auto task = calls().hold(text);
        const std::any given = co_await std::move(task);
        // The cast needs exactly a QString: a string literal or any other type in the std::any
        // counts as not found.
        if (const auto* id = std::any_cast<QString>(&given)) co_return *id;
        co_return std::nullopt;
    }
    QCoro::Task<> deleteBlock(QString eventId, QString calendarId) override {
        const QString text = u"delete block "_s + calendarId + u' ' + eventId;
        auto task = calls().hold(text);
        co_await std::move(task);
    }
    QCoro::Task<calendarwriter::AvailabilityMap> freeBusy(QStringList emails, QDateTime from, QDateTime to) override {
        // Goes through busyIntervals(), so the held call reads "busy ..." and is completed with a
        // BusyMap, from which the availability is then worked out.
        auto task = busyIntervals(emails, from, to);
        const calendarwriter::BusyMap busy = co_await std::move(task);
        co_return calendarwriter::availabilityFrom(emails, busy);
    }
    QCoro::Task<calendarwriter::BusyMap> busyIntervals(QStringList emails, QDateTime, QDateTime) override {
        // The time window is left out of the text, so queries for the same people over different
        // ranges look alike.
        const QString text = u"busy "_s + emails.join(u',');
        auto task = calls().hold(text);
        const std::any given = co_await std::move(task);
        // Named copies: GCC 12 moves from the operand of `co_return *x`.
        calendarwriter::BusyMap busy;
        if (const auto* answer = std::any_cast<calendarwriter::BusyMap>(&given)) busy = *answer;
        co_return busy;
    }

private:
    HeldCalls& calls() { return m_owner.calls; }

    HeldWriters& m_owner;
    QString m_email;
};

}  // namespace

std::unique_ptr<CalendarWriter> HeldWriters::calendarAPI(const QString& email, CalendarProvider provider) {
    made << json::rawValue(provider) + u' ' + email;
    return std::make_unique<HeldWriter>(*this, email);
}

CalendarEvent HeldWriters::stored(const EventDraft& draft, const GCalendar& calendar) {
    CalendarEvent event;
    // Counted up before use, so the first is "created-1". The counter belongs to the HeldWriters
    // and runs on across accounts and calendars.
    event.eventId = u"created-"_s + QString::number(++m_created);
    event.id = calendar.key() + u'|' + event.eventId;
    event.accountEmail = calendar.accountEmail;
    event.calendarId = calendar.id;
    event.title = draft.title;
    event.start = draft.start;
    event.end = draft.start.addSecs(draft.durationMinutes * 60);
    event.status = u"confirmed"_s;
    event.colorHex = calendar.colorHex;
    // Empty location and notes are not copied, so those fields keep their default rather than
    // holding an empty string.
    if (!draft.location.isEmpty()) event.location = draft.location;
    if (!draft.notes.isEmpty()) event.descriptionText = draft.notes;
    for (const GuestPick& guest : draft.guests) {
        Attendee attendee;
        attendee.email = guest.email;
        attendee.responseStatus = u"needsAction"_s;
        event.attendees.append(attendee);
    }
    return event;
}

QCoro::Task<> HeldPoller::poll(ProviderKind kind, QString externalId, QStringList calendarIds) {
    const QString text = u"poll "_s + json::rawValue(kind) + u' ' + externalId + u' ' + calendarIds.join(u',');
    auto task = calls.hold(text);
    co_await std::move(task);
}
