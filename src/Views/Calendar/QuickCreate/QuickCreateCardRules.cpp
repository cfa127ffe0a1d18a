/*
 * Works out what the quick-create card shows and does from the values passed in, keeping nothing
 * between calls except one compiled pattern. A typed line goes through slotLine for its parsed
 * date and target start, and through withPhrase, withGuest and person for the guest it names; hint
 * then turns those results into the sentence under the title. Availability answers are looked up
 * by lower-cased address throughout, so whoever fills that map must use lower-cased keys.
 * Durations are in minutes and are multiplied by 60 wherever they meet a QDateTime. Day boundaries
 * and minutes of the day come from the Calendar passed in rather than from the date's own clock
 * fields.
 */
#include "Views/Calendar/QuickCreate/QuickCreateCardRules.h"

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/TaskItem.h"
#include "Services/Microsoft/GraphCalendarAPI.h"
#include "Support/Calendar.h"
#include "Support/DateDetector.h"
#include "Support/Fmt.h"
#include "Support/Kit/KitText.h"
#include "Views/Calendar/QuickCreate/QC.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qcrules {
namespace {

// Word edges and blanks are Unicode's, not only ASCII's.
const QRegularExpression& withPattern() {
    static const QRegularExpression re(
        u"\\bwith\\s+([\\p{L}][\\p{L}'’.\\-]*)(?:\\s+([\\p{L}][\\p{L}'’.\\-]*))?"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Sorting makes the text the same whatever order the guests were added in, so reordering them does
// not change a key built from it.
QString rulesSortedAddresses(const QList<GuestPick>& guests) {
    QStringList emails;
    emails.reserve(guests.size());
    for (const GuestPick& g : guests) emails << g.email;
    std::sort(emails.begin(), emails.end());
    QStringList quoted;
    for (const QString& e : std::as_const(emails)) quoted << u'"' + e + u'"';
    return u'[' + quoted.join(u", "_s) + u']';
}

// Three decimals keep the milliseconds, so two starts less than a second apart still give
// different text.
QString rulesSeconds(const QDateTime& t) { return QString::number(double(t.toMSecsSinceEpoch()) / 1000.0, 'f', 3); }

}  // namespace

// ---- new requests ----------------------------------------------------------------------------

QDateTime eventStart(const QDateTime& now) { return snapped(now, 30).addSecs(1800); }

// With a base of 60, a start at 23:30 leaves 30 minutes of room and gives 30. A start at 23:50
// leaves 10, and the minimum of 15 wins, so the slot may run past midnight.
qint64 gridDuration(qint64 base, const QDateTime& start, const QDateTime& day, const Calendar& calendar) {
    const QDateTime dayStart = calendar.startOfDay(day);
    QDateTime next = calendar.endOfDay(dayStart);
    // Falls back to 24 hours when the calendar gives no usable end of day; an end at or before the
    // day's start would otherwise leave no room.
    if (!next.isValid() || !(next > dayStart)) next = dayStart.addSecs(86400);
    // An invalid start has no distance to midnight, so the room is taken as 60 minutes and a
    // longer base is cut to that.
    const qint64 room = start.isValid() ? start.secsTo(next) / 60 : 60;
    return std::max<qint64>(15, std::min(base, room));
}

// ---- the typed line --------------------------------------------------------------------------

QString oneLine(const QString& text) {
    const auto isBreak = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar(0x2028) ||
               c == QChar(0x2029) || c == QChar(0x85);
    };
    // Text without a break is returned untouched, so double spaces the user typed stay.
    if (std::none_of(text.cbegin(), text.cend(), isBreak)) return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isBreak(text[i]) && text[i] != u' ') {
            out += text[i++];
            continue;
        }
        // A run of blanks: one space when it holds a break or a tab, else as it is.
        qsizetype end = i;
        bool broken = false;
        while (end < text.size() && (isBreak(text[end]) || text[end] == u' ')) broken |= isBreak(text[end++]);
        // "a \n b" becomes "a b", while two plain spaces elsewhere in the same text are copied as
        // they are. A run at either end is shortened too, not trimmed away.
        out += broken ? QString(u' ') : text.mid(i, end - i);
        i = end;
    }
    return out;
}

bool onVisibleDay(const QList<QDateTime>& visibleDays, const QDateTime& date, const Calendar& calendar) {
    return std::any_of(visibleDays.cbegin(), visibleDays.cend(),
                       [&](const QDateTime& d) { return calendar.isSameDay(d, date); });
}

std::optional<WithPhrase> withPhrase(const QString& line) {
    const QRegularExpressionMatch m = withPattern().match(line);
    if (!m.hasMatch()) return std::nullopt;
    WithPhrase phrase{m.captured(1), std::nullopt, std::nullopt};
    // The character right after group 1 decides the case: "@" means the name was the start of an
    // address, and a second word is then not considered.
    const qsizetype end = m.capturedEnd(1);
    if (end < line.size() && line[end] == u'@') {
        // "with sam@example.com": the whole run up to a blank or a comma is the address.
        qsizetype stop = end;
        while (stop < line.size() && !line[stop].isSpace() && line[stop] != u',' && line[stop] != u';') ++stop;
        QString address = line.mid(m.capturedStart(1), stop - m.capturedStart(1));
        while (!address.isEmpty() && address.back().isPunct() && address.back() != u'@') address.chop(1);
        phrase.address = address;
        return phrase;
    }
    // The start is -1 when the optional second word did not take part in the match, so second
    // stays unset instead of holding an empty string.
    if (m.capturedStart(2) >= 0) phrase.second = m.captured(2);
    return phrase;
}

bool completeAddress(const QString& address) {
    const qsizetype at = address.indexOf(u'@');
    // Refuses both a missing "@" (-1) and one with nothing before it (0).
    if (at <= 0) return false;
    // A name before the "@", and after it a domain with a full stop and two letters or more past the last one.
    const qsizetype dot = address.lastIndexOf(u'.');
    return dot > at + 1 && dot < address.size() - 2;
}

std::optional<GuestPick> personByAddress(const QString& address, const QList<GuestPick>& colleagues,
                                         const QList<GuestPick>& known, const QString& accountEmail) {
    if (address.compare(accountEmail, Qt::CaseInsensitive) == 0) return std::nullopt;
    // Colleagues are searched first, so their entry wins when both lists hold the address.
    for (const QList<GuestPick>* list : {&colleagues, &known})
        for (const GuestPick& p : *list)
            if (p.email.compare(address, Qt::CaseInsensitive) == 0) return p;
    return GuestPick{address, std::nullopt, std::nullopt};
}

std::optional<GuestPick> person(const QString& name, const QList<GuestPick>& colleagues, const QList<GuestPick>& known,
                                const QString& accountEmail) {
    const QString needle = name.toLower();
    // A single letter would match too early, while the name is still being typed.
    if (needle.size() < 2) return std::nullopt;
    // A name with a space must equal the person's whole name; a single word is compared with the
    // first word alone, so "sam" finds "Sam Lee" but not "Lee Sam".
    const bool whole = needle.contains(u' ');
    const QString me = accountEmail.toLower();
    QSet<QString> seen;
    for (const QList<GuestPick>* list : {&colleagues, &known}) {
        for (const GuestPick& p : *list) {
            const QString id = p.email.toLower();
            if (seen.contains(id)) continue;
            // Marked as seen before the name is checked, so an entry without a name also hides a
            // later one with the same address.
            seen.insert(id);
            if (id == me || !p.name || p.name->isEmpty()) continue;
            const QString lower = p.name->toLower();
            if (whole) {
                if (lower == needle) return p;
            } else {
                const QStringList words = lower.split(u' ', Qt::SkipEmptyParts);
                if (!words.isEmpty() && words.first() == needle) return p;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::pair<QString, GuestPick>> withGuest(const QString& line, const QList<GuestPick>& colleagues,
                                                       const QList<GuestPick>& known, const QString& accountEmail) {
    const auto phrase = withPhrase(line);
    if (!phrase) return std::nullopt;
    if (phrase->address) {
        // An address still being typed gives no guest, and the code does not fall back to looking
        // up its first part as a name.
        if (!completeAddress(*phrase->address)) return std::nullopt;
        if (auto p = personByAddress(*phrase->address, colleagues, known, accountEmail))
            return std::pair{*phrase->address, *p};
        return std::nullopt;
    }
    // The pattern takes whatever word follows the name, so the pair is tried first and may fail:
    // "with Sam tomorrow" looks for "Sam tomorrow", then for "Sam" below. The string returned is
    // the one that matched, which hint quotes back.
    if (phrase->second) {
        const QString pair = phrase->first + u' ' + *phrase->second;
        if (auto p = person(pair, colleagues, known, accountEmail)) return std::pair{pair, *p};
    }
    if (auto p = person(phrase->first, colleagues, known, accountEmail)) return std::pair{phrase->first, *p};
    return std::nullopt;
}

std::optional<int> keptMinute(const QDateTime& slot, const QDateTime& now, const Calendar& calendar) {
    // A slot up to kLateSeconds before now still counts as current, so a start that has just gone
    // by keeps its time of day.
    if (!slot.isValid() || slot < now.addSecs(-DateDetector::kLateSeconds)) return std::nullopt;
    return calendar.minutesSinceMidnight(slot);
}

SlotLine slotLine(const QString& line, const QDateTime& now, const std::optional<QDateTime>& origin,
                  const Calendar& calendar) {
    SlotLine out;
    out.parsed = QuickAddParser::parse(line, now, calendar, Fmt::locale(),
                                       origin ? keptMinute(*origin, now, calendar) : std::nullopt);
    // A target needs both a slot to move and a date in the line; without either it stays empty and
    // the caller still gets the parse.
    if (origin && out.parsed.date) out.target = typedTarget(*out.parsed.date, out.parsed.hasTime, *origin, calendar);
    return out;
}

QDateTime typedTarget(const QDateTime& date, bool hasTime, const QDateTime& origin, const Calendar& calendar) {
    // Integer division cuts down to a multiple of 5: 14:37 is minute 877, 877 / 5 * 5 is 875, so
    // 14:35. The origin's minute is used uncut.
    const int minute = hasTime ? calendar.minutesSinceMidnight(date) / 5 * 5 : calendar.minutesSinceMidnight(origin);
    return calendar.dateAtMinute(minute, date);
}

QDateTime alignedToFive(const QDateTime& date, const Calendar& calendar) {
    return calendar.dateAtMinuteNear(calendar.minutesSinceMidnight(date) / 5 * 5, date);
}

qint64 clampedDuration(qint64 minutes, const QDateTime& start, const QDateTime& day, const Calendar& calendar) {
    const QDateTime dayStart = calendar.startOfDay(day);
    QDateTime end = calendar.endOfDay(dayStart);
    if (!end.isValid()) end = dayStart.addSecs(86400);
    // Without a valid start or end the minutes asked for count as the room, so only the minimum of
    // 15 applies. gridDuration instead assumes 60 there.
    const qint64 room = start.isValid() && end.isValid() ? start.secsTo(end) / 60 : minutes;
    return std::max<qint64>(15, std::min(minutes, room));
}

// ---- title line --------------------------------------------------------------------------------

QString hint(const HintInput& in, const Calendar& calendar) {
    // The order of the appends is the order of the sentence: unused date words, the move, then the
    // length for a task or the guests and place for an event.
    QStringList parts;
    // Date words that stay in the title are never left there silently.
    if (in.unused) {
        const QString quoted = u"“"_s + in.unused->phrase + u"”"_s;
        parts << (in.unused->why == QuickAddParser::Unused::Why::passed ? quoted + u" has already passed"_s
                                                                        : u"Add a title to use "_s + quoted);
    }
    if (in.parsedStart && in.originStart && *in.parsedStart != *in.originStart) {
        QString moved = u"Moved to "_s;
        // The day is named when the line moves the slot to another day or the original day is
        // unknown; a move within the day shows the time alone.
        if (!in.originDay || !calendar.isSameDay(*in.parsedStart, *in.originDay))
            moved += QC::dayFormat().string(*in.parsedStart) + u", "_s;
        parts << moved + Fmt::time().string(*in.parsedStart);
    }
    const QString length = kit::KitText::shortDuration(int(in.duration));
    if (in.kind == QuickCreateKind::task) {
        parts << (in.blockCalendarForTasks ? u"Blocks "_s + length + u" on your calendar · only you see it"_s
                                           : u"Takes "_s + length + u" in your plan · not on your calendar"_s);
        // A task ends here, so guests and place do not show in its hint even when they are set.
        return parts.join(u" · "_s);
    }
    const auto isGuest = [&](const GuestPick& p) {
        return std::any_of(in.guests.cbegin(), in.guests.cend(),
                           [&](const GuestPick& g) { return g.email.compare(p.email, Qt::CaseInsensitive) == 0; });
    };
    // The guest found in the line may since have been removed from the list; the hint then falls
    // through to the plain guest texts.
    if (in.autoGuest && isGuest(in.autoGuest->second)) {
        const GuestPick& pick = in.autoGuest->second;
        QString guest = u"Added "_s + pick.displayName() + u" from “with "_s + in.autoGuest->first + u"”"_s;
        // A guest with no answer yet, or one answered unknown, gets neither suffix.
        const auto state = in.availability.constFind(pick.email.toLower());
        if (state != in.availability.cend() && *state == Availability::free) guest += u" · free then"_s;
        if (state != in.availability.cend() && *state == Availability::busy) guest += u" · busy then"_s;
        parts << guest;
    } else if (in.guests.isEmpty()) {
        parts << u"Just you · add people to send an invite"_s;
    } else if (in.guests.size() == 1) {
        parts << u"Invites "_s + in.guests.first().displayName();
    } else {
        parts << u"Invites %1 people"_s.arg(in.guests.size());
    }
    if (in.place) parts << u"at "_s + *in.place;
    return parts.join(u" · "_s);
}

bool sameHalf(const QDateTime& start, qint64 duration, const Calendar& calendar) {
    // Compares the hours of both ends: 11:00 for 60 minutes ends at 12:00, which is already the
    // other half.
    const int a = calendar.wallTime(start).hour();
    const int b = calendar.wallTime(start.addSecs(duration * 60)).hour();
    return (a < 12) == (b < 12);
}

// ---- clashes -----------------------------------------------------------------------------------

QStringList clashes(const QList<CalendarEvent>& events, const QList<TaskItem>& tasks, const QDateTime& start,
                    qint64 duration) {
    const QDateTime end = start.addSecs(duration * 60);
    QStringList out;
    for (const CalendarEvent& e : events) {
        if (e.myResponse && *e.myResponse == u"declined") continue;
        if (e.status == u"cancelled") continue;
        // Both comparisons are strict, so an event ending at 10:00 does not clash with a slot
        // starting at 10:00.
        if (!(e.start < end && e.end > start)) continue;
        out << (e.title.isEmpty() ? u"Busy"_s : e.title);
    }
    for (const TaskItem& t : tasks) {
        if (t.isCompleted || !t.scheduledStart) continue;
        if (!(*t.scheduledStart < end && t.scheduledStart->addSecs(t.durationMinutes * 60) > start)) continue;
        // A task whose title is already listed is left out, so it does not raise the "and N more"
        // count; events with equal titles are each listed.
        if (!out.contains(t.title)) out << t.title;
    }
    return out;
}

QList<GuestPick> busyGuests(QuickCreateKind kind, const QList<GuestPick>& guests, const Availabilities& availability) {
    QList<GuestPick> out;
    // Guests do not apply to a task, so any answers left in the map are ignored.
    if (kind == QuickCreateKind::task) return out;
    for (const GuestPick& g : guests)
        if (availability.value(g.email.toLower(), Availability::unknown) == Availability::busy &&
            availability.contains(g.email.toLower()))
            out << g;
    return out;
}

QString freeChipTip(const QDateTime& time, qint64 duration) {
    return u"Move to "_s + QC::dayFormat().string(time) + u", "_s + QC::range(time, time.addSecs(duration * 60));
}

QString conflictSentence(const QStringList& clashList, const QList<GuestPick>& busy) {
    QStringList parts;
    if (!clashList.isEmpty()) {
        QString s = u"Overlaps "_s + clashList.first();
        // The first title is spelled out and the rest counted: three clashes give "Overlaps
        // Standup and 2 more".
        if (clashList.size() > 1) s += u" and %1 more"_s.arg(clashList.size() - 1);
        parts << s;
    }
    if (busy.size() == 1) parts << busy.first().displayName() + u" is busy"_s;
    if (busy.size() > 1) parts << u"%1 people are busy"_s.arg(busy.size());
    return parts.join(u" · "_s);
}

// ---- guests ----------------------------------------------------------------------------------

FreeStatus freeStatus(const QList<GuestPick>& guests, const Availabilities& availability) {
    int busy = 0;
    int unanswered = 0;
    int unknown = 0;
    for (const GuestPick& g : guests) {
        const auto it = availability.constFind(g.email.toLower());
        // No entry means the answer is still awaited; an entry of unknown means it came without a
        // result. The two are counted apart because only the first can show "Checking…".
        if (it == availability.cend()) ++unanswered;
        else if (*it == Availability::unknown) ++unknown;
        else if (*it == Availability::busy) ++busy;
    }
    // One busy guest outranks all other answers, even while some are still awaited.
    if (busy > 0) return {u"%1 busy"_s.arg(busy), FreeTone::danger};
    const int open = unanswered + unknown;
    // Also the result for an empty guest list, since nothing is counted.
    if (open == 0) return {u"All free"_s, FreeTone::free};
    // "Unknown" (an outside calendar) is an answer: the check is over for that guest.
    if (unanswered == guests.size()) return {u"Checking…"_s, FreeTone::quiet};
    // Awaited and unknown guests are added together here: of three guests with one free, one
    // awaited and one unknown, the text is "2 unknown".
    return {u"%1 unknown"_s.arg(open), FreeTone::quiet};
}

QString spokenPerson(const GuestPick& pick) {
    return kit::KitText::spokenParts({pick.name.value_or(QString()), pick.email});
}

QString spokenCalendar(const std::optional<QString>& summary) {
    return summary ? u"Calendar: "_s + *summary : u"No calendar you can add to"_s;
}

std::optional<QString> meetingName(const std::optional<GCalendar>& calendar) {
    // No calendar at all, or one without a provider, is treated like a Google calendar.
    if (!calendar || calendar->calendarProvider.value_or(QString()) != u"microsoft") return u"Google Meet"_s;
    const std::optional<QString> provider = GraphCalendarAPI::meetingProvider(*calendar);
    if (!provider) return std::nullopt;
    // Any provider that does not start with "teams" is named as Skype.
    return provider->startsWith(u"teams"_s) ? u"Teams meeting"_s : u"Skype meeting"_s;
}

bool meets(const std::optional<QString>& name, bool meetTouched, bool addMeet, qsizetype guestCount) {
    if (!name) return false;
    // Until the user touches the switch the call follows the guests, on with the first one and off
    // without any; after that the user's choice holds whatever the guest count.
    return meetTouched ? addMeet : guestCount > 0;
}

QString availabilityKey(const QString& account, const QList<GuestPick>& guests, const QDateTime& start,
                        qint64 duration) {
    // A change to the account, guests, start or length gives a different key, so results can be
    // matched to the request they belong to.
    return account + u'|' + rulesSortedAddresses(guests) + u'|' + rulesSeconds(start) + u'|' +
           QString::number(duration);
}

QString freeTimesKey(bool conflict, QuickCreateKind kind, const QList<GuestPick>& guests, const QDateTime& start,
                     qint64 duration) {
    // A task writes an empty list in place of its guests, so editing them while the card is a task
    // leaves the key unchanged.
    return (conflict ? u"true"_s : u"false"_s) + u'|' +
           (kind == QuickCreateKind::event ? rulesSortedAddresses(guests) : u"[]"_s) + u'|' + rulesSeconds(start) +
           u'|' + QString::number(duration);
}

// ---- inbox tasks -----------------------------------------------------------------------------

QString planIcon(const TaskItem& task) {
    if (task.isGitHub()) return u"git-pull-request"_s;
    if (task.isLinear()) return u"square-kanban"_s;
    if (task.isSlack()) return u"message-square"_s;
    if (task.isFireflies()) return u"file-text"_s;
    return u"circle-check"_s;
}

QString planTitle(const TaskItem& task) {
    // A Linear task shows its identifier before the title, joined with " · ".
    if (const LinearRef* ref = task.source.linearRef()) return ref->identifier + u" · "_s + task.title;
    return task.title;
}

QString planMeta(const TaskItem& task, const QDateTime& now, const Calendar& calendar) {
    QStringList parts;
    if (task.isGitHub()) parts << u"GitHub"_s;
    else if (task.isLinear()) parts << u"Linear"_s;
    else if (task.isSlack()) parts << u"Slack"_s;
    else if (task.isFireflies()) parts << u"Fireflies"_s;
    const std::optional<QDateTime> deadline = task.deadline();
    // Details from the source, such as the channel or author, show only when there is no deadline;
    // otherwise the due text takes their place.
    if (!deadline) {
        // Set once a Slack channel or author is named, which keeps the transcript title from being
        // added as well.
        bool done = false;
        if (const GitHubRef* gh = task.source.githubRef()) parts << gh->reasonText();
        if (const SlackRef* slack = task.source.slackRef()) {
            if (!slack->channelName.isEmpty()) {
                parts << (slack->channelName.startsWith(u'#') ? slack->channelName : u'#' + slack->channelName);
                done = true;
            } else if (!slack->authorName.isEmpty()) {
                parts << u"from "_s + slack->authorName;
                done = true;
            }
        }
        if (!done && task.fireflies) parts << task.fireflies->transcriptTitle;
    } else {
        // Counts calendar days, not spans of 24 hours: at 23:00 a deadline at 01:00 the next day
        // is 1 day away and reads "due tomorrow". Days 2 to 6 use the weekday's name and later
        // ones the date, with the text before the first ", " cut off.
        const qint64 days = calendar.day(now).daysTo(calendar.day(*deadline));
        if (days == 0) parts << u"due today"_s;
        else if (days < 0) parts << u"overdue"_s;
        else if (days == 1) parts << u"due tomorrow"_s;
        else if (days < 7) parts << u"due "_s + Fmt::weekday().string(*deadline);
        else parts << u"due "_s + QC::dayFormat().string(*deadline).section(u", "_s, 1);
    }
    // Empty texts are removed before joining, or they would leave a separator with nothing beside
    // it. If nothing remains, the row reads "Inbox".
    parts.removeAll(QString());
    return parts.isEmpty() ? u"Inbox"_s : parts.join(u" · "_s);
}

int litPlan(std::optional<int> hovered, std::optional<int> cursor, qsizetype count) {
    if (hovered && *hovered >= 0 && *hovered < count) return *hovered;
    // A cursor left past the end of a shortened list lands on its last row. With no rows the upper
    // bound is 0 rather than -1, so the result does not show that a row exists.
    return int(std::min<qsizetype>(std::max<qsizetype>(count - 1, 0), cursor.value_or(0)));
}

std::optional<int> movedCursor(std::optional<int> cursor, int delta, bool blank, qsizetype count) {
    if (!blank || count == 0) return std::nullopt;
    // Without a cursor the count starts at -1, so down gives row 0; up gives -2, which is clamped
    // to 0 as well. The cursor stops at both ends instead of wrapping. The check above guarantees
    // at least one row, which clamp needs for a valid range.
    return int(std::clamp<qsizetype>(cursor.value_or(-1) + delta, 0, count - 1));
}

QString planHeader(qint64 duration) {
    // Exactly 60 minutes reads "hour"; other lengths read "time".
    return u"Or give this "_s + (duration == 60 ? u"hour"_s : u"time"_s) + u" to something in your Inbox"_s;
}

// ---- task fields -----------------------------------------------------------------------------

QString relative(const QDateTime& date, const QDateTime& now, const Calendar& calendar) {
    // Compares calendar days, so 23:00 today and 01:00 tomorrow are one day apart.
    const qint64 days = calendar.day(now).daysTo(calendar.day(date));
    if (days == -1) return u"yesterday"_s;
    if (days == 0) return u"today"_s;
    if (days == 1) return u"tomorrow"_s;
    if (days >= 2) return u"in %1 days"_s.arg(days);
    // Reached with -2 or less, so the number shown is positive and at least 2.
    return u"%1 days ago"_s.arg(-days);
}

// ---- keys ------------------------------------------------------------------------------------

KeyResult cardKey(const KeyInput& in) {
    // Checked before the focus test, so Escape closes the card from inside a text field too.
    if (in.key == Qt::Key_Escape) return {KeyAction::close, -1};
    const bool isReturn = in.key == Qt::Key_Return || in.key == Qt::Key_Enter;
    // Command-Return sends an invite from anywhere in the card.
    if (isReturn && in.commandLike) return in.invites ? KeyResult{KeyAction::primary, -1} : KeyResult{};
    // From here on plain keys act as shortcuts, so this must come before them: in a focused field
    // "t", "1" or Tab belong to the field.
    if (in.textFieldFocused || in.commandLike) return {};
    if (in.key == Qt::Key_Tab || in.key == Qt::Key_Backtab) return {KeyAction::toggleKind, -1};
    if (isReturn) return {KeyAction::primary, -1};
    const QString c = in.text.toLower();
    if (c == u"t") return {KeyAction::chooseTask, -1};
    if (c == u"e") return {KeyAction::chooseEvent, -1};
    if ((c == u"1" || c == u"2" || c == u"3") && in.blank) {
        // "1" to "3" map to rows 0 to 2. With two rows, "3" gives index 2, which is out of range,
        // and the press falls through to no action.
        const int index = c.toInt() - 1;
        if (index < in.planCount) return {KeyAction::plan, index};
    }
    return {};
}

}  // namespace qcrules
