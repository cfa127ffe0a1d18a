/*
 * Answers questions about one event (whose it is, whether it awaits a reply, which series it
 * belongs to) from its stored fields, and moves it through JSON, drag data and hashing. The
 * answers are computed on demand and change nothing. decode is where memory is saved: repeated
 * texts, optional values and guest lists go through the decoder's sharing, and the event id is
 * placed inside the key's own block. Drag data is the same JSON, so a field added to decode and
 * encode travels with a drag too.
 */
#include "Models/CalendarEvent.h"
#include "Support/Characters.h"

#include "Models/RecordHash.h"

#include "Models/DragPayload.h"
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

// A stored organizer settles the question alone, by its own flag or by an address equal to the
// account's in all but case; the guests are then not consulted.
bool CalendarEvent::isOrganizedByMe() const {
    if (organizer) {
        if (organizer->isSelf) return true;
        return organizer->email.toLower() == accountEmail.toLower();
    }
    // No organiser and no guests: a private event of the user's own.
    if (attendees.isEmpty()) return true;
    // Reached only with guests but no organizer record, where one entry must carry both flags.
    for (const Attendee& a : attendees)
        if (a.isSelf && a.isOrganizer) return true;
    return false;
}

QList<Attendee> CalendarEvent::otherGuests() const {
    QList<Attendee> out;
    for (const Attendee& a : attendees)
        if (!a.isSelf && !a.isResource) out.append(a);
    return out;
}

// The user must be among the guests for a reply to be due. A missing response counts as
// unanswered, just as "needsAction" does, and a cancelled event needs none.
bool CalendarEvent::needsMyReply() const {
    if (status == "cancelled"_L1) return false;
    bool invited = false;
    for (const Attendee& a : attendees)
        if (a.isSelf) invited = true;
    if (!invited) return false;
    return !myResponse || *myResponse == "needsAction"_L1;
}

// A stored, non-empty series id wins. Otherwise the id is taken apart: "abc_20240105T090000Z" and
// "abc_20240105" both give "abc". Microsoft events stop before that step, while an event with no
// provider goes through it.
std::optional<QString> CalendarEvent::recurringSeriesId() const {
    if (seriesId && !seriesId->isEmpty()) return seriesId;
    if (calendarProvider == u"microsoft"_s) return std::nullopt;
    // The last underscore is the one that counts, since the series part may hold others:
    // "a_b_20240105" gives "a_b".
    const qsizetype underscore = eventId.lastIndexOf(u'_');
    if (underscore < 0) return std::nullopt;
    // The instance part: 8 digits of a date, optionally "T", six characters and "Z".
    const QList<uint> suffix = QStringView(eventId).mid(underscore + 1).toUcs4();
    if (suffix.size() != 8 && suffix.size() != 16) return std::nullopt;
    for (qsizetype i = 0; i < 8; ++i)
        if (!QChar::isNumber(char32_t(suffix[i]))) return std::nullopt;
    if (suffix.size() == 16 && (suffix[8] != u'T' || suffix[15] != u'Z')) return std::nullopt;
    return eventId.left(underscore);
}

QString CalendarEvent::outOfOfficeName() const {
    // Without a separator the whole title is the name; a title that begins with one gives an empty
    // name.
    qsizetype cut = title.size();
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        if (c == u'-' || c == u'\u2013' || c == u'\u2014' || c == u':' || c == u'(') {
            cut = i;
            break;
        }
    }
    // Spaces and tabs only; line breaks stay.
    qsizetype begin = 0;
    qsizetype end = cut;
    while (begin < end && (title[begin] == u' ' || title[begin] == u'\t')) ++begin;
    while (end > begin && (title[end - 1] == u' ' || title[end - 1] == u'\t')) --end;
    return title.mid(begin, end - begin);
}

QString CalendarEvent::outOfOfficePerson() const {
    const QString name = outOfOfficeName();
    if (name.isEmpty()) return {};
    return Characters::first(name).toUpper();
}

namespace {

// The provider's id as it ends the event's key ("<account>|<calendar>|<id>"),
// in the key's own block: one allocation fewer for each of thousands of
// events. Any other id is kept as read.
QString eventIdWithin(const QString& key, QString eventId) {
    const QString::DataPointer& whole = key.data_ptr();
    // isMutable is false when the key has no reference-counted block, as with a string literal, so
    // there would be nothing to share. The id must also be a true, non-empty ending of the key, or
    // the shortened view would show other text.
    if (!whole.isMutable() || eventId.isEmpty() || eventId.size() >= key.size() || !key.endsWith(eventId))
        return eventId;
    // A second reference to the key's block, starting where the id does; the
    // key's terminating null ends it too.
    QString::DataPointer tail = whole;
    // For the key "a|b|xyz" and the id "xyz" the start moves on by 7 - 3 = 4 characters. The
    // copied pointer holds its own reference, so the block outlives whichever string goes first,
    // and a later change to either string copies it.
    tail.setBegin(tail.data() + (key.size() - eventId.size()));
    tail.size = eventId.size();
    return QString(std::move(tail));
}

// A value read here shares its block with an equal one read before it.
template <class T>
SharedOptional<T> shared(json::ObjectReader& r, std::optional<T> value) {
    // An absent value needs no block, so the decoder is not asked to share one.
    if (!value) return {};
    return r.decoder().sharedValue(SharedOptional<T>(std::move(value)));
}

}  // namespace

CalendarEvent CalendarEvent::decode(json::ObjectReader& r) {
    CalendarEvent e;
    // Everything but the ids repeats across events (accounts, calendars, a
    // series' occurrences, answers), so those texts are shared within a read.
    e.id = r.required<QString>("id"_L1);
    // The key has to be read first, because eventIdWithin looks for the id at its end.
    e.eventId = eventIdWithin(e.id, r.required<QString>("eventId"_L1));
    e.accountEmail = r.requiredShared("accountEmail"_L1);
    e.calendarId = r.requiredShared("calendarId"_L1);
    e.title = r.requiredShared("title"_L1);
    e.start = r.required<QDateTime>("start"_L1);
    e.end = r.required<QDateTime>("end"_L1);
    e.isAllDay = r.required<bool>("isAllDay"_L1);
    e.colorHex = r.requiredShared("colorHex"_L1);
    // Sharing happens twice here: optionalShared for the text, then shared for the block that
    // holds the optional.
    e.location = shared(r, r.optionalShared("location"_L1));
    e.descriptionText = shared(r, r.optionalShared("descriptionText"_L1));
    // This link is a plain optional held in the record itself, so it does not pass through shared.
    e.htmlLink = r.optional<LinkText>("htmlLink"_L1);
    e.meetingURL = shared(r, r.optional<LinkText>("meetingURL"_L1));
    e.status = r.requiredShared("status"_L1);
    e.myResponse = shared(r, r.optionalShared("myResponse"_L1));
    e.attendeeCount = r.required<qint64>("attendeeCount"_L1);
    // The list is shared as a whole, on top of the texts Attendee::decode shares within each
    // guest.
    e.attendees = r.decoder().sharedValue(r.required<QList<Attendee>>("attendees"_L1));
    e.organizer = shared(r, r.optional<Attendee>("organizer"_L1));
    e.creatorEmail = shared(r, r.optionalShared("creatorEmail"_L1));
    e.seriesId = shared(r, r.optionalShared("seriesId"_L1));
    e.calendarProvider = shared(r, r.optionalShared("calendarProvider"_L1));
    e.eventColorHex = shared(r, r.optionalShared("eventColorHex"_L1));
    return e;
}

void CalendarEvent::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("eventId"_L1, eventId);
    w.put("accountEmail"_L1, accountEmail);
    w.put("calendarId"_L1, calendarId);
    w.put("title"_L1, title);
    w.put("start"_L1, start);
    w.put("end"_L1, end);
    w.put("isAllDay"_L1, isAllDay);
    w.put("colorHex"_L1, colorHex);
    // A SharedOptional is handed to the writer as a plain optional; how it is shared in memory
    // leaves no mark in the JSON.
    w.put("location"_L1, location.optional());
    w.put("descriptionText"_L1, descriptionText.optional());
    w.put("htmlLink"_L1, htmlLink);
    w.put("meetingURL"_L1, meetingURL.optional());
    w.put("status"_L1, status);
    w.put("myResponse"_L1, myResponse.optional());
    w.put("attendeeCount"_L1, attendeeCount);
    w.put("attendees"_L1, attendees);
    w.put("organizer"_L1, organizer.optional());
    w.put("creatorEmail"_L1, creatorEmail.optional());
    w.put("seriesId"_L1, seriesId.optional());
    w.put("calendarProvider"_L1, calendarProvider.optional());
    w.put("eventColorHex"_L1, eventColorHex.optional());
}

QByteArray CalendarEvent::dragPayload() const { return DragPayload::bytes(*this); }

CalendarEvent CalendarEvent::fromDragPayload(const QByteArray& payload) {
    return DragPayload::decode<CalendarEvent>(payload);
}

void CalendarEvent::writeDragData(QMimeData& mime) const { DragPayload::write(mime, dragMimeType, *this); }

// Looks under the same content type that writeDragData sets. Unlike fromDragPayload, it turns a
// decoding error into an absent result.
std::optional<CalendarEvent> CalendarEvent::fromDragData(const QMimeData& mime) {
    return DragPayload::read<CalendarEvent>(mime, dragMimeType);
}

// Takes in the fields that the defaulted equality compares. Equal events must hash alike, so a
// field taken out of the comparison has to leave this list as well.
size_t qHash(const CalendarEvent& e, size_t seed) {
    return recordhash::combine(seed, e.id, e.eventId, e.accountEmail, e.calendarId, e.title, e.start, e.end, e.isAllDay,
                               e.colorHex, e.location, e.descriptionText, e.htmlLink, e.meetingURL, e.status,
                               e.myResponse, e.attendeeCount, e.attendees, e.organizer, e.creatorEmail, e.seriesId,
                               e.calendarProvider, e.eventColorHex);
}
