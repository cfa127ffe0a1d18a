#pragma once

// The event details card's rules: where the card stands beside the card that
// was clicked, which card it opens at, and every text and decision of its
// sections (title block and status, join button, guests and their answers,
// place and notes, the assistant's note, the foot and the inline editor).
// Pure functions of their inputs; EventCardModel and EventCardHostModel give
// them to QML.

#include "Models/Attendee.h"
#include "Models/CalendarEvent.h"
#include "Models/EventPopoverAnchor.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Store/Events/EventEdits.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

class Calendar;

namespace eventcard {

// ---- the host ------------------------------------------------------------------------------------

constexpr double kCardWidth = 380;
// The card's height before it has been measured.
constexpr double kUnmeasuredHeight = 380;

// The edge the card grows in from and shrinks back to.
enum class GrowAnchor { leading, trailing, top };

struct Place {
    double x = 0;
    double y = 0;
    GrowAnchor growAnchor = GrowAnchor::top;
    bool operator==(const Place&) const = default;
};

// Beside the clicked card (`anchor`, in the overlay's coordinates) in an
// overlay of `overlay` size: right of it when the card fits there with 12
// points to spare, else left of it, else against the right edge; centred on
// the anchor's middle, 12 points clear of the bottom, never above 56. Without
// an anchor: centred across, 96 from the top. A card taller than the overlay
// less 24 counts as that high.
Place placement(const std::optional<QRectF>& anchor, QSizeF overlay, double cardHeight);

// What the store says is open.
struct Opened {
    std::optional<EventPopoverAnchor> popover;
    bool showInspector = false;
    std::optional<QString> selectedEventID;
};

// Whether the card of `eventID` drawn at `anchor` is the one the details open
// beside: the recorded popover's own card, or, for details shown without one,
// every card of the selected event.
bool shows(const Opened& opened, const QString& eventID, const QString& anchor);
// Whether the host shows the selected event at all.
bool hostShowsSelection(const Opened& opened);

// The scrolling body's height: its content's, at least 60, at most the card's
// room less head and foot (90), which is never under 120.
double bodyHeight(double contentHeight, double maxHeight);

// ---- title block and join ------------------------------------------------------------------------

// "Tue, Mar 4 · 9:30 AM – 10:15 AM", or "Tue, Mar 4 · All day" (with " · 3 days").
QString whenText(const CalendarEvent& event, const Calendar& calendar);
QString allDayText(const QDateTime& start, const QDateTime& end, const Calendar& calendar);

// Started and not ended: the start at or before now, the end after it.
bool isLive(const CalendarEvent& event, const QDateTime& now);

struct Status {
    QString text;
    bool live = false;
    bool operator==(const Status&) const = default;
};
// "Now · 25 min left" while live (whole minutes cut toward zero, at least
// one), "Ended" once over, nothing before the start and at the end itself.
std::optional<Status> status(const CalendarEvent& event, const QDateTime& now);

// The join block shows for a meeting link until the meeting has ended.
bool showsJoin(const CalendarEvent& event, const QDateTime& now);
// "Join Meet", "Join Zoom", "Join Teams", "Join Webex", else "Join meeting".
QString joinLabel(const CalendarEvent& event);
// "Opens as <account>".
QString opensAs(const CalendarEvent& event);
// The user's own answer for the badge under the title: only when the user is
// not among the guests (their row carries it) and has answered.
std::optional<QString> ownAnswerBadge(const CalendarEvent& event);

// A text that begins with a meeting link (letter case aside).
bool isMeetingLink(const QString& text);

// ---- guests --------------------------------------------------------------------------------------

// The attendees that are people, and those that are rooms or equipment, in the event's order.
QList<Attendee> guests(const CalendarEvent& event);
QList<Attendee> rooms(const CalendarEvent& event);
// "3 yes · 1 no · 2 maybe · 4 awaiting", leaving out the zero parts.
QString rsvpSummary(const QList<Attendee>& guests);
// "1 guest", "2 guests".
QString guestCountText(qsizetype count);
// The faces in the folded row: all of them up to five, else four and a "+N" bubble.
struct Faces {
    qsizetype shown = 0;
    qsizetype extra = 0;
    bool operator==(const Faces&) const = default;
};
Faces faces(qsizetype guestCount);

// The name on a guest's row: "You" for the user, else the attendee's own
// name, the directory's name for the address, or the address's local part.
QString rowName(const Attendee& attendee, const std::optional<QString>& directoryName);

// How an answer is drawn: the dot's symbol, the colour role ("accent",
// "danger", "sand", "faint"), and the badge word, for the user's own answer
// ("Going", "Declined", "Maybe", "Not responded") or a guest's ("Yes", "No",
// "Maybe", "Awaiting"). Unknown statuses read as awaiting.
struct ResponseLook {
    QString symbol;
    QString tone;
    QString word;
    // The symbol as it is drawn: a character of the interface font.
    QString glyph;
    bool operator==(const ResponseLook&) const = default;
};
ResponseLook responseLook(const QString& status, bool mine);
// The character a symbol of the answers is drawn with: "checkmark" ✓,
// "xmark" ✕, "questionmark" ?, "minus" –.
QString symbolGlyph(QStringView symbol);

// A mail link to exactly this address: the whole address one encoded
// recipient, so a "?" or "&" in it adds no header, body or other recipient.
// Nothing for a text without an at sign.
std::optional<QUrl> mailLink(const QString& address);

// ---- place, notes and the assistant's note --------------------------------------------------------

// The event's place: its location unless empty or itself a meeting link.
std::optional<QString> place(const CalendarEvent& event);
// A map search for the place: `searchBase` with the place as its only query
// value `q`, every character but the unreserved ones encoded, so "&", "=" and
// "+" stay inside the value. Nothing for a base that is no web address.
std::optional<QUrl> mapLink(const QString& place, const QUrl& searchBase);

// The notes shown: trimmed; read as HTML when they hold a "<" and a ">",
// which keeps the text, drops the tags and decodes entities, and turns
// paragraphs and line breaks into line breaks. Nothing for no notes.
std::optional<QString> descriptionText(const std::optional<QString>& notes);
// The HTML reading on its own. It reads only the text it is given: nothing a
// tag names (style sheets, images, frames) is ever fetched.
QString plainTextOfHtml(QStringView html);

// "Prep me for “<title>” (<when>)".
QString prepPrompt(const QString& displayTitle, const QString& whenText);

// ---- the foot ------------------------------------------------------------------------------------

// The reply control for an event the user is a guest of (organiser or not),
// else the calendar's name with a link to the event at its provider.
bool footReplies(const CalendarEvent& event);
// The user's answer: "accepted", "declined", "tentative", else "needsAction".
QString currentAnswer(const CalendarEvent& event);
QString replyHelp(const CalendarEvent& event);
// "On your calendar", "On <calendar>" or "On <account e-mail>".
QString calendarFootText(const std::optional<GoogleAccount>& account, const std::optional<GCalendar>& calendar);
// The answer a click on a segment sends: nothing while a reply runs or for the answer already given.
std::optional<QString> replyToSend(const QString& chosen, const CalendarEvent& event, bool replying);

// ---- the editor ----------------------------------------------------------------------------------

// Save is possible once the edits differ from where editing began (or from
// the event, without a baseline) and the end is after the start.
bool canSave(const std::optional<EventEdits>& edits, const std::optional<EventEdits>& baseline,
             const CalendarEvent& event);
// What Save hands to the store: the fields the user changed laid over the
// event as it is now; nothing without edits.
std::optional<EventEdits> savedEdits(const std::optional<EventEdits>& edits, const std::optional<EventEdits>& baseline,
                                     const CalendarEvent& event);
// The "Ends" field of an all-day event shows its last day; picking a day ends
// the event at the midnight after it. A timed event's end is shown and set as it is.
QDateTime endsShown(const QDateTime& end, bool allDay);
QDateTime endPicked(const QDateTime& picked, bool allDay, const Calendar& calendar);
// "2 guests will be asked about the change."; nothing without other guests.
std::optional<QString> guestChangeNote(qsizetype otherGuests);
// A time field's value after the user picked a day: the day at the same wall time.
QDateTime withDay(const QDateTime& value, QDate day, const Calendar& calendar);
// After the user typed a time: the value's day at hour (1–12, with `pm`) and
// minute (0–59); nothing when the texts are no such time.
std::optional<QDateTime> withClock(const QDateTime& value, const QString& hour, const QString& minute, bool pm,
                                   const Calendar& calendar);

}  // namespace eventcard
