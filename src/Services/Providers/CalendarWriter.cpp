/*
 * Holds the parts of calendar writing that don't depend on a provider: the guest notice texts, the
 * step from busy intervals to availability, and the error type with its messages. A writer
 * supplies busyIntervals(), and freeBusy() reduces its answer to one state per address.
 */
#include "Services/Providers/CalendarWriter.h"

using namespace Qt::StringLiterals;

namespace calendarwriter {

QString sendUpdatesValue(GuestNotice notice) {
    switch (notice) {
    case GuestNotice::all: return u"all"_s;
    case GuestNotice::externalOnly: return u"externalOnly"_s;
    case GuestNotice::none: return u"none"_s;
    }
    // Reached only by a value outside the enum, which then mails nobody.
    return u"none"_s;
}

AvailabilityMap availabilityFrom(const QStringList& emails, const BusyMap& busy) {
    AvailabilityMap result;
    for (const QString& email : emails) {
        // Lower case matches the keys of BusyMap; two spellings of an address that differ only in
        // case end as one entry.
        const QString key = email.toLower();
        const auto it = busy.constFind(key);
        if (it == busy.constEnd() || !it->has_value()) result.insert(key, Availability::unknown);
        else result.insert(key, (*it)->isEmpty() ? Availability::free : Availability::busy);
    }
    return result;
}

}  // namespace calendarwriter

namespace {

// Holds nothing of the writer: it may be gone before the answer comes.
QCoro::Task<calendarwriter::AvailabilityMap> availabilityOf(QCoro::Task<calendarwriter::BusyMap> asked,
                                                            QStringList emails) {
    const calendarwriter::BusyMap busy = co_await std::move(asked);
    co_return calendarwriter::availabilityFrom(emails, busy);
}

}  // namespace

QCoro::Task<calendarwriter::AvailabilityMap> CalendarWriter::freeBusy(QStringList emails, QDateTime from,
                                                                      QDateTime to) {
    // This call must copy emails, because the next line moves the list into the coroutine that
    // reads the answer.
    auto asked = busyIntervals(emails, std::move(from), std::move(to));
    return availabilityOf(std::move(asked), std::move(emails));
}

// The what() text is built from message(), so it is set once kind, status and text are in place.
APIError::APIError(Kind kind, int status, QString text) : m_kind(kind), m_status(status), m_text(std::move(text)) {
    setWhatFromMessage();
}

APIError APIError::http(int status, QString body) { return APIError(Kind::http, status, std::move(body)); }

APIError APIError::decoding(QString message) { return APIError(Kind::decoding, 0, std::move(message)); }

APIError APIError::notInvited(QString email) { return APIError(Kind::notInvited, 0, std::move(email)); }

QString APIError::message() const {
    if (m_kind == Kind::decoding) return u"Decoding failed: "_s + m_text;
    if (m_kind == Kind::notInvited) return u"This event has no invitation for "_s + m_text + u'.';
    // Only the message is cut; body() still returns the whole text.
    return u"HTTP "_s + QString::number(m_status) + u": "_s + m_text.left(300);
}
