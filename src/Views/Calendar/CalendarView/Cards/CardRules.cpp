/*
 * Turns events, tasks and card measurements into the texts, flags, links and pixel positions that
 * calendar cards show. The functions keep nothing between calls but constant tables, so they can
 * be called in any order. Where the present moment matters it is passed in, while the time zone
 * and locale come from the current settings. An event's emphasis is worked out first and then
 * handed to the text functions, where its label replaces or follows the time. An empty optional
 * means there is nothing to show.
 */
#include "Views/Calendar/CalendarView/Cards/CardRules.h"

#include "Models/MeetingProvider.h"
#include "Models/URLHelpers.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Support/Calendar.h"
#include "Support/Characters.h"
#include "Support/Fmt.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace cards {

namespace {

// The zone and locale are the caller's: a week of cards formats hundreds of
// times, and reading the system's zone each time costs more than the text.
QString timeOnGrid(const QDateTime& t, const QTimeZone& zone, const QLocale& locale) {
    // The minute is read after the conversion because a zone can shift it: 10:00 UTC is 15:30 at
    // +5:30 and must keep its minutes.
    const QDateTime local = t.toTimeZone(zone);
    return (local.time().minute() == 0 ? Fmt::hourOnly() : Fmt::shortTime()).string(t, locale, zone) +
           Fmt::zoneSuffix(t, zone);
}

// A tab is a control character, not a space separator, so it needs its own test. Line breaks do
// not match.
bool isHorizontalBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Everything is lowercased first, so "IN PROGRESS" becomes "In Progress".
QString capitalized(const QString& text) {
    QString out = text.toLower();
    bool atWordStart = true;
    for (QChar& c : out) {
        if (atWordStart && c.isLetter()) c = c.toUpper();
        // A digit continues a word, so "2nd" stays as it is, while a hyphen ends one: "in-review"
        // becomes "In-Review".
        atWordStart = !c.isLetterOrNumber();
    }
    return out;
}

}  // namespace

// ---- both cards --------------------------------------------------------------------------------

bool isCompact(double height, double textScale) { return height <= 32.0 * textScale; }

// A face that cannot draw the card's state asks for the live card even at rest; otherwise any
// single activity is enough.
bool needsLiveCard(const CardActivity& a) {
    return !a.faceDraws || a.hovered || a.pressed || a.selected || a.dragSource || a.resizing || a.landing ||
           a.liveBusy;
}

// The strip is measured up from the bottom edge, which itself is outside. On a card shorter than
// the strip the whole height resizes.
bool inResizeZone(double y, double height, bool canResize) {
    return canResize && y >= height - kResizeZoneHeight && y < height;
}

// Held cards are refused first, whatever their kind. Events then fail only when declined or when
// they carry a note in the day view; tasks fail only when they are tall in the day view.
bool restFaceDraws(bool isEvent, bool declined, bool held, bool compact, bool dayView, bool noted) {
    if (held) return false;
    if (isEvent) return !declined && !(noted && dayView);
    return compact || !dayView;
}

// Raising lifts a card within its depth only: a raised card at depth 1 gets 110, still below the
// 200 of depth 2.
int stackingOrder(int depth, bool raised) { return depth * 100 + (raised ? 10 : 0); }

// Order 110 at layout place 3 gives 110.0003. Places past 9999 share one fraction, so they no
// longer break ties among themselves.
double columnZ(int stackingOrder, int layoutIndex) {
    // The layout's place only breaks ties: it stays under one step of the order.
    return stackingOrder + std::clamp(layoutIndex, 0, 9999) / 10000.0;
}

// Lays cells side by side on whole pixels while keeping the gaps. Two cells of 50.3 with spacing 2
// in a row of 102.6 start at 0 and 52.3; the second snaps to 52, the first shrinks to 50, and the
// second takes the remaining 50.6, rounded to 51.
std::vector<PlacedCell> snapToPixels(std::span<const LayoutCell> cells, double spacing, double rowWidth) {
    std::vector<PlacedCell> placed(cells.size());
    if (cells.empty()) return placed;
    // Halves go up for negative values too, unlike std::round: -0.5 becomes 0, not -1.
    const auto round = [](double value) { return std::floor(value + 0.5); };
    // The empty case has returned already, so the unsigned subtraction cannot wrap. A row narrower
    // than the minimums plus gaps is treated as that wide, so the cells overflow it instead of
    // shrinking further.
    double minimums = spacing * double(cells.size() - 1);
    for (const LayoutCell& cell : cells) minimums += cell.minimum;
    const double width = std::max(rowWidth, minimums);
    double at = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        placed[i] = {at, cells[i].size};
        at += cells[i].size + spacing;
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const double snapped = round(placed[i].position);
        // What a cell's start moves by is taken from its own size and given to the cell before it,
        // which leaves the gap between them unchanged.
        const double delta = snapped - placed[i].position;
        placed[i].position = snapped;
        placed[i].size -= delta;
        if (i > 0) placed[i - 1].size += delta;
    }
    // The last cell fills the row to its end, whatever size it came with. This has to follow the
    // snapping, since it uses the final position.
    placed.back().size = width - placed.back().position;
    // The minimum is applied after rounding, so a fractional minimum can leave a fractional size.
    for (size_t i = 0; i < placed.size(); ++i) placed[i].size = std::max(cells[i].minimum, round(placed[i].size));
    return placed;
}

QString compactRange(const QDateTime& start, const QDateTime& end) {
    const QTimeZone zone = Calendar::current().timeZone();
    const QLocale locale = Fmt::locale();
    return timeOnGrid(start, zone, locale) + u" – "_s + timeOnGrid(end, zone, locale);
}

// ---- event cards -------------------------------------------------------------------------------

bool isDeclined(const CalendarEvent& event) { return event.myResponse == u"declined"_s; }

// The order of the checks sets the priority: declined beats held, and held beats cancelled. Only
// an event that lists the user as an attendee can wait for an answer, and a missing response
// counts as unanswered.
CardEmphasis emphasis(const CalendarEvent& event, bool isHeld) {
    if (isDeclined(event)) return CardEmphasis::normal;
    if (isHeld) return CardEmphasis::held;
    if (event.status == u"cancelled"_s) return CardEmphasis::normal;
    const bool invited =
        std::any_of(event.attendees.begin(), event.attendees.end(), [](const Attendee& a) { return a.isSelf; });
    if (!invited) return CardEmphasis::normal;
    if (!event.myResponse || *event.myResponse == u"needsAction"_s) return CardEmphasis::waiting;
    return CardEmphasis::normal;
}

std::optional<QString> emphasisLabel(CardEmphasis emphasis) {
    switch (emphasis) {
    case CardEmphasis::held: return u"Held by Plenwick"_s;
    case CardEmphasis::waiting: return u"Waiting on you"_s;
    case CardEmphasis::normal: break;
    }
    return std::nullopt;
}

// Counts the title lines that fit once the padding and the time line are taken off. At scale 1 a
// height of 80 leaves 52.7, which is 3.38 lines of 15.6, so 3.
int weekTitleLines(double height, double textScale) {
    const double lines = std::trunc((height - 11.0 - 16.3 * textScale) / (15.6 * textScale));
    if (!(lines >= 1)) return 1;  // also NaN
    // The cap is tested before the cast, so an infinite count from a zero scale never reaches the
    // conversion to int.
    return lines > 4 ? 4 : int(lines);
}

// At scale 1 the limit is 42.9, the height at which weekTitleLines has room for exactly one line
// beside the time. Keep the numbers of both in step.
bool weekShowsTime(double height, double textScale) { return height >= 11.0 + (15.6 + 16.3) * textScale; }

// Being the organizer is required in every case. An unknown calendar does not block the change,
// but a known one must grant the owner or writer role.
bool mayChange(const CalendarEvent& event, const std::optional<GCalendar>& calendar) {
    if (!event.isOrganizedByMe()) return false;
    return !calendar || calendar->accessRole == u"owner"_s || calendar->accessRole == u"writer"_s;
}

QString helpText(const CalendarEvent& event, const std::optional<GCalendar>& calendar) {
    QStringList lines{event.title, Fmt::range(event.start, event.end), event.accountEmail};
    if (mayChange(event, calendar) && !event.isAllDay)
        lines << u"Drag to move · drag the bottom edge to change the length"_s;
    return lines.join(u'\n');
}

// The id is built from the seconds since the start of 2001 in UTC, so one second past it gives
// "block-1.0". A missing or invalid day counts as zero and gives "block-0.0".
QString anchorId(const std::optional<QDateTime>& day) {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const double seconds = day && day->isValid() ? double(reference.msecsTo(*day)) / 1000.0 : 0.0;
    // Shortest text that reads back as the same number, always with a point.
    QString text = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    // The general format may switch to an exponent for large or tiny values; the fixed format
    // writes the same number out in digits.
    if (text.contains(u'e')) text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.')) text += u".0"_s;
    return u"block-"_s + text;
}

// A note of 34 characters still fits a chip, one of 35 does not.
bool noteAsChip(const std::optional<QString>& note, bool declined, bool isHeld) {
    return note && !declined && !isHeld && Characters::count(*note) < 35;
}

std::optional<QUrl> joinLink(const CalendarEvent& event) {
    if (!event.meetingURL) return std::nullopt;
    const QUrl link = event.meetingURL->url();
    if (!GoogleCalendarAPI::isMeetingLink(link)) return std::nullopt;
    return addingAuthUser(link, event.accountEmail);
}

// There is no check on the start, so the button is offered before the event begins. It stays
// through the exact end time and goes after it.
bool showsJoin(const CalendarEvent& event, bool hover, const QDateTime& now) {
    return hover && joinLink(event) && !(event.end < now);
}

JoinPlace joinPlace(double cardHeight, bool compact, bool dayView) {
    // The ring's width and a gap as wide.
    constexpr double inset = 3;
    if (!compact) return dayView ? JoinPlace{24, 7, 7} : JoinPlace{18, inset, inset};
    // A compact button shrinks with its card and is centred: a card 20 high gets a button of 14
    // placed 3 down. From 24 up the button stays at 18, and below 16 it stays at 10, so the margin
    // gets thinner than the inset.
    const double height = std::clamp(cardHeight - 2 * inset, 10.0, 18.0);
    return {height, (cardHeight - height) / 2, inset};
}

QString joinText(const CalendarEvent& event) {
    const MeetingProvider provider = meetingProviderForURL(event.meetingURL);
    if (const std::optional<QString> name = meetingServiceName(provider)) return u"Join "_s + *name;
    return provider == MeetingProvider::other ? u"Join"_s : u"Join "_s;
}

QString openInText(const CalendarEvent& event) {
    return event.calendarProvider == u"microsoft"_s ? u"Open in Outlook"_s : u"Open in Google Calendar"_s;
}

// The label takes the place of the time here, while eventDayTimeText keeps the time and adds the
// label after it.
QString eventTimeText(const CalendarEvent& event, CardEmphasis emphasis) {
    if (const std::optional<QString> label = emphasisLabel(emphasis)) return *label;
    return compactRange(event.start, event.end);
}

QString eventDayTimeText(const CalendarEvent& event, CardEmphasis emphasis) {
    QString text = compactRange(event.start, event.end);
    if (const std::optional<QString> label = emphasisLabel(emphasis)) text += u" · "_s + *label;
    return text;
}

QString eventSpokenTime(const CalendarEvent& event, CardEmphasis emphasis, const std::optional<QDateTime>& day) {
    const Calendar cal = Calendar::current();
    // Without a usable day the event is judged against the day it starts on.
    const QDateTime column = day && day->isValid() ? *day : event.start;
    const QDateTime columnEnd = cal.endOfDay(column);
    // An event that ends exactly at the column's end still counts as inside it. One from 22:00 to
    // 02:00 takes the long form in both columns it touches.
    if (cal.isSameDay(event.start, column) && (!columnEnd.isValid() || event.end <= columnEnd))
        return eventDayTimeText(event, emphasis);
    // The card shows only its share of the day; the short "10 – 2" would not say
    // which day either end lies on, so both are said in full.
    const QTimeZone zone = cal.timeZone();
    const auto full = [&](const QDateTime& t) {
        const QString clock = Fmt::time().string(t) + Fmt::zoneSuffix(t, zone);
        // The weekday is spoken only for an end that lies outside the column's day.
        return cal.isSameDay(t, column) ? clock : Fmt::weekday().string(t) + u' ' + clock;
    };
    QString text = u"from "_s + full(event.start) + u" until "_s + full(event.end);
    if (const std::optional<QString> label = emphasisLabel(emphasis)) text += u" · "_s + *label;
    return text;
}

QString spokenName(const QString& title, const std::optional<QString>& time) {
    // An empty time counts as none, so the name never ends in a stray comma.
    return time && !time->isEmpty() ? title + u", "_s + *time : title;
}

QString allDaySpokenName(const QString& title, CardEmphasis emphasis) {
    QString time = u"All day"_s;
    if (const std::optional<QString> label = emphasisLabel(emphasis)) time += u" · "_s + *label;
    return spokenName(title, time);
}

// Tells whether a proposal that has just left matches this start. Starts 30 seconds apart with a
// departure 1 second ago match; a full minute apart, or 2.5 seconds ago, does not. A departure
// stamped later than now also counts as recent.
bool solidified(const QDateTime& start, const QList<std::pair<QDateTime, QDateTime>>& left, const QDateTime& now) {
    for (const auto& [proposalStart, at] : left) {
        const qint64 apart = std::llabs(proposalStart.msecsTo(start));
        const qint64 ago = at.msecsTo(now);
        if (apart < 60'000 && ago < 2'500) return true;
    }
    return false;
}

// ---- task cards --------------------------------------------------------------------------------

std::optional<QString> taskTimeText(const TaskItem& task, bool compact, bool dayView) {
    if (!task.scheduledStart) return std::nullopt;
    const QDateTime start = *task.scheduledStart;
    // A compact card outside the day view shows only the start; the others show the range.
    if (compact && !dayView) return Fmt::shortTime().string(start) + Fmt::zoneSuffix(start);
    return compactRange(start, start.addSecs(task.durationMinutes * 60));
}

std::optional<QString> taskSourceLine(const TaskItem& task) {
    // The refs are used without a null check, so each kind must come with its matching ref.
    switch (task.source.kind()) {
    case TaskSource::Kind::linear: return u"Linear · "_s + task.source.linearRef()->identifier;
    case TaskSource::Kind::github: {
        const GitHubRef* ref = task.source.githubRef();
        return u"GitHub · "_s + GitHubRef::identifier(ref->repo, ref->number);
    }
    case TaskSource::Kind::slack: return u"From Slack"_s;
    case TaskSource::Kind::local: break;
    }
    // Only local tasks get this far, so a transcript never replaces the line of another source.
    if (task.fireflies) return u"From "_s + task.fireflies->transcriptTitle;
    return std::nullopt;
}

// Returns the new title only if there is something to save. A draft of blanks gives nothing, and "
// Plan " on a task called "Plan" counts as unchanged.
std::optional<QString> renamedTitle(const QString& draft, const QString& title) {
    qsizetype begin = 0, end = draft.size();
    while (begin < end && isHorizontalBlank(draft[begin])) ++begin;
    while (end > begin && isHorizontalBlank(draft[end - 1])) --end;
    const QString trimmed = draft.mid(begin, end - begin);
    if (trimmed.isEmpty() || trimmed == title) return std::nullopt;
    return trimmed;
}

// ---- task detail card --------------------------------------------------------------------------

std::optional<QString> detailNotes(const TaskItem& task) {
    const QString notes = task.notes.trimmed();
    // Notes that merely repeat the title would show the same text twice.
    if (notes.isEmpty() || notes == task.title) return std::nullopt;
    return notes;
}

std::optional<QUrl> sourceURL(const TaskItem& task) {
    if (const LinearRef* ref = task.source.linearRef()) return ref->url;
    if (const GitHubRef* ref = task.source.githubRef()) return ref->url;
    // A Slack source without a permalink does not end the search; a transcript link may still be
    // found below.
    if (const SlackRef* ref = task.source.slackRef(); ref && ref->permalink) return ref->permalink;
    if (task.fireflies && task.fireflies->transcriptUrl) return task.fireflies->transcriptUrl;
    return std::nullopt;
}

QString sourceVerb(const TaskItem& task) {
    if (task.source.linearRef()) return u"Open in Linear"_s;
    if (task.source.githubRef()) return u"Open on GitHub"_s;
    if (task.fireflies) return u"Open in Fireflies"_s;
    return u"Open in Slack"_s;
}

std::optional<PriorityLabel> priority(qint64 number) {
    switch (number) {
    case 1: return PriorityLabel{u"Urgent"_s, u"exclamationmark.square.fill"_s, true};
    case 2: return PriorityLabel{u"High"_s, u"chart.bar.fill"_s, false};
    case 3: return PriorityLabel{u"Medium"_s, u"chart.bar.fill"_s, false};
    case 4: return PriorityLabel{u"Low"_s, u"chart.bar"_s, false};
    // Zero and numbers outside 1 to 4 have no label.
    default: return std::nullopt;
    }
}

// All conditions must hold before the token goes out: a connection id, a known upload host, https,
// and a link host within the upload host. The empty upload host is turned down before any host
// comparison.
bool sendsLinearToken(const QUrl& url, const std::optional<QString>& connectionID, QStringView uploadHost) {
    if (!connectionID || connectionID->isEmpty() || uploadHost.isEmpty()) return false;
    if (url.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0) return false;
    return hostIsWithin(url.host(), uploadHost);
}

QString iconForSymbol(QStringView symbol) {
    // Built on the first call and kept. Symbols used by priority() and taskFacts() need an entry
    // here, or they show as the plain circle.
    static const QHash<QString, QString> icons{
        {u"clock"_s, u"clock"_s},
        {u"flag"_s, u"flag"_s},
        {u"tag"_s, u"tag"_s},
        {u"checkmark.circle"_s, u"circle-check"_s},
        {u"exclamationmark.square.fill"_s, u"square-exclamation-point"_s},
        {u"chart.bar.fill"_s, u"chart-no-axes-column-increasing"_s},
        {u"chart.bar"_s, u"chart-no-axes-column"_s},
        {u"arrow.up.right"_s, u"arrow-up-right"_s},
        {u"trash"_s, u"trash"_s},
        {u"person"_s, u"person"_s},
        {u"checklist"_s, u"list-checks"_s},
        {u"video.fill"_s, u"video"_s},
        {u"photo"_s, u"image"_s},
    };
    return icons.value(symbol.toString(), u"circle"_s);
}

// Facts come in a fixed order: schedule, deadline, labels, completion. Each is left out when the
// task has no data for it.
QList<TaskFact> taskFacts(const TaskItem& task, const QDateTime& now, const QDateTime& today) {
    QList<TaskFact> facts;
    if (task.scheduledStart) {
        const QDateTime start = *task.scheduledStart;
        const QDateTime end = start.addSecs(task.durationMinutes * 60);
        // The last flag marks a missed slot: a 30-minute task at 9:00 is flagged once 9:30 has
        // passed, unless it is completed.
        facts << TaskFact{u"clock"_s, Fmt::fullDay().string(start),
                          Fmt::range(start, end) + u" · "_s + Fmt::duration(int(task.durationMinutes)),
                          !task.isCompleted && end < now};
    }
    // The deadline is compared with today, not with now, so one equal to today is not yet late.
    if (const std::optional<QDateTime> due = task.deadline())
        facts << TaskFact{u"flag"_s, u"Due "_s + Fmt::fullDay().string(*due), std::nullopt,
                          !task.isCompleted && *due < today};
    // This row carries no text, only a flag, so the labels have to be read from the task itself.
    if (const LinearRef* ref = task.source.linearRef(); ref && !ref->labels.isEmpty())
        facts << TaskFact{u"tag"_s, {}, std::nullopt, false, true};
    // A completed task without a completion date gets no row.
    if (task.isCompleted && task.completedAt)
        facts << TaskFact{u"checkmark.circle"_s, u"Completed "_s + Fmt::fullDay().string(*task.completedAt),
                          Fmt::time().string(*task.completedAt).toLower(), false};
    return facts;
}

QString capitalizedState(const QString& state) { return capitalized(state); }

}  // namespace cards
