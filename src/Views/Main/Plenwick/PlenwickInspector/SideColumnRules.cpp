/*
 * Turns inbox entries, each either a triage item or an action the program proposes, into the text,
 * icons, buttons and menus of a side column. Most functions are pure: they take the entry plus
 * time, zone, locale and a set of optional lookup callbacks, and hand back plain values to draw.
 * Entries are first gathered into groups, then each card gets its meta row, title and context
 * lines, and buttons() assembles its row from the primary, extra, draft and secondary choices.
 * Code that finds no triage item uses the entry's action unchecked, so an entry must hold one of
 * the two. Only AcceptFlow and Arrivals keep state between calls.
 */
#include "SideColumnRules.h"

#include "Models/PlenwickPayload.h"
#include "Models/PlenwickTriageSource.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Calendar/CalendarView/Cards/CardRules.h"
#include "Views/Calendar/CalendarView/Grid/DayAxis.h"
#include "Views/Main/Plenwick/AssistantPanel/ActionBatch.h"
#include "Views/Main/Plenwick/AssistantPanel/ActionRowRules.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"
#include "Views/Main/Plenwick/PlenwickQuietState/QuietRules.h"

#include <QRegularExpression>
#include <algorithm>

#include <cmath>

using namespace Qt::StringLiterals;

namespace side {

namespace {

using Kind = PlenwickAction::Kind;
using Status = PlenwickAction::Status;
using Source = PlenwickTriageSource;

// Serves both as the joiner for display text and as the separator metaParts() splits on, spaces
// included. Changing it therefore also changes how an item's meta string is read.
const QString kDot = u" \u00B7 "_s;

// Matches the whole piece, ignoring case: "Slack" is a source word, "Slack team" is not. person()
// and placeParts() skip these pieces because the source is shown separately.
bool isSourceWord(const QString& piece) {
    static const QStringList words = {u"invite"_s, u"linear"_s, u"github"_s, u"slack"_s, u"conflict"_s, u"calendar"_s};
    return words.contains(piece.toLower());
}

// The Unicode space-separator category takes in the no-break space as well as the ordinary one.
// Line breaks are not in it, so trimHorizontal() leaves them, where QString::trimmed() would strip
// them.
bool isHorizontalSpace(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QString trimHorizontal(const QString& text) {
    // Closes in from both ends. For blank text the first loop runs to the end, the second stops at
    // once, and the result is empty.
    qsizetype from = 0, to = text.size();
    while (from < to && isHorizontalSpace(text[from])) ++from;
    while (to > from && isHorizontalSpace(text[to - 1])) --to;
    return text.mid(from, to - from);
}

// Leaves out empty parts before joining, so a missing time or note never leaves a stray dot at
// either end.
QString joinPresent(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty()) kept << p;
    return kept.join(kDot);
}

// Both moments are moved into the zone before their dates are compared, since the same two
// instants can share a day in one zone and not in another: 23:30 and 00:30 UTC are one evening in
// New York.
bool sameDay(const QDateTime& a, const QDateTime& b, const QTimeZone& zone) {
    return a.toTimeZone(zone).date() == b.toTimeZone(zone).date();
}

// The date an entry is sorted into a day by: the item's own time, or the moment the action was
// created. Either can be absent, so callers must handle an empty result.
std::optional<QDateTime> dateOf(const PlenwickNeedsEntry& entry) {
    if (const PlenwickTriageItem* item = entry.item()) return item->at;
    return entry.action()->createdAt;
}

// Names what a proposal is about. There is no default label, so a compiler that checks enum
// coverage can point out a newly added kind; until it gets a case it shows the fallback after the
// switch.
QString kindText(Kind kind) {
    switch (kind) {
    case Kind::holdTime: return u"Hold on your calendar"_s;
    case Kind::createTask:
    case Kind::scheduleTask:
    case Kind::completeTask:
    case Kind::deleteTask:
    case Kind::updateTask: return u"Task"_s;
    case Kind::moveEvent: return u"Move an event"_s;
    case Kind::createEvent: return u"New event"_s;
    case Kind::updateEvent: return u"Edit an event"_s;
    case Kind::deleteEvent: return u"Delete an event"_s;
    case Kind::rsvp: return u"Reply to an invitation"_s;
    case Kind::replySlack: return u"Slack message"_s;
    case Kind::updateLinearIssue:
    case Kind::createLinearIssue: return u"Linear"_s;
    case Kind::reviewGitHubPR: return u"GitHub"_s;
    case Kind::unknown: break;
    }
    return u"Plenwick"_s;
}

// Icon for an action still being suggested; handledIcon() has its own choices for finished ones.
// Here the text after the switch is the calendar icon that the event kinds share, and unknown is
// answered inside the switch.
QString proposalIcon(Kind kind) {
    switch (kind) {
    case Kind::createTask:
    case Kind::scheduleTask:
    case Kind::completeTask:
    case Kind::deleteTask:
    case Kind::updateTask: return u"list-checks"_s;
    case Kind::rsvp: return u"calendar-plus"_s;
    case Kind::replySlack: return u"pen-line"_s;
    case Kind::updateLinearIssue:
    case Kind::createLinearIssue: return u"square-kanban"_s;
    case Kind::reviewGitHubPR: return u"git-pull-request"_s;
    case Kind::unknown: return u"sparkles"_s;
    case Kind::holdTime:
    case Kind::moveEvent:
    case Kind::createEvent:
    case Kind::updateEvent:
    case Kind::deleteEvent: break;
    }
    return u"calendar-clock"_s;
}

QString sourceIcon(Source source) {
    switch (source) {
    case Source::slack: return u"message-square"_s;
    case Source::linear: return u"square-kanban"_s;
    case Source::github: return u"git-pull-request"_s;
    case Source::fireflies: return u"file-text"_s;
    case Source::invite: return u"calendar-plus"_s;
    case Source::conflict:
    case Source::calendar: return u"calendar-clock"_s;
    case Source::other: break;
    }
    return u"inbox"_s;
}

QString clockTime(const QDateTime& date, const QTimeZone& zone, const QLocale& locale) {
    // The pattern is fixed, so one formatter is built on first use and kept; locale and zone are
    // passed on each call and may differ between calls.
    static const Fmt::DateFormatter f(u"h:mm a");
    return f.string(date, locale, zone);
}

}  // namespace

// ---- triage display parts -----------------------------------------------------------------------

QStringList metaParts(const PlenwickTriageItem& item) {
    // Splits only on the dot with its surrounding spaces, so a dot inside a word stays put. Blank
    // pieces are dropped, which lets callers look at the first character of a piece freely.
    QStringList out;
    for (const QString& piece : item.meta.split(kDot)) {
        const QString trimmed = trimHorizontal(piece);
        if (!trimmed.isEmpty()) out << trimmed;
    }
    return out;
}

// Finds the sender in the meta pieces; the first piece that qualifies wins. An e-mail address
// counts for any source, while a bare name counts only for Slack, where a piece starting with # is
// a channel. Gives nothing when no piece qualifies.
std::optional<QString> person(const PlenwickTriageItem& item) {
    for (const QString& piece : metaParts(item)) {
        if (isSourceWord(piece)) continue;
        const qsizetype at = piece.indexOf(u'@');
        // Greater than zero, so there must be text before the @. A piece that begins with @ is not
        // taken for an address, and on a Slack item it is returned as it stands.
        if (at > 0) {
            QStringList words;
            // Builds a readable name from the part before the @: "mary_jones" becomes "Mary
            // Jones". Only first letters are raised; the rest keeps its case, and repeated
            // separators yield no empty words.
            for (const QString& word : piece.left(at).split(QRegularExpression(u"[._-]"_s), Qt::SkipEmptyParts))
                words << word.left(1).toUpper() + word.mid(1);
            return words.join(u' ');
        }
        if (item.source == Source::slack && !piece.startsWith(u'#')) return piece;
    }
    return std::nullopt;
}

// What remains of the meta pieces once source words and the person are taken out, in their
// original order.
QStringList placeParts(const PlenwickTriageItem& item) {
    const std::optional<QString> who = person(item);
    QStringList out;
    for (const QString& piece : metaParts(item)) {
        if (isSourceWord(piece)) continue;
        // Two tests are needed because person() may have rewritten an address into a name that no
        // longer equals its piece. Once a person is known, every piece with an @ is left out; with
        // no person, such pieces stay as places.
        if (who && (piece == *who || piece.contains(u'@'))) continue;
        out << piece;
    }
    return out;
}

// ---- the list's groups --------------------------------------------------------------------------

QString stackKey(const PlenwickNeedsEntry& entry) {
    // Items from one source share a key and so stack together, while a proposal's key carries its
    // own id and keeps it apart. The prefixes stop a source name and an action id from ever
    // matching.
    if (const PlenwickTriageItem* item = entry.item()) return u"source:"_s + rawValue(item->source);
    return u"proposal:"_s + entry.action()->id;
}

QString sourceName(Source source) {
    switch (source) {
    case Source::slack: return u"Slack"_s;
    case Source::linear: return u"Linear"_s;
    case Source::github: return u"GitHub"_s;
    case Source::fireflies: return u"Fireflies"_s;
    case Source::invite: return u"Invitation"_s;
    case Source::conflict: return u"Clash"_s;
    case Source::calendar: return u"Calendar"_s;
    case Source::other: break;
    }
    return u"Plenwick"_s;
}

QString sourceName(const PlenwickNeedsEntry& entry) {
    if (const PlenwickTriageItem* item = entry.item()) return sourceName(item->source);
    return u"Plenwick"_s;
}

// Groups by stackKey() in order of first appearance, even when members are not adjacent: slack,
// proposal, slack gives a slack group of two followed by the proposal. A group is created with its
// first entry, so none is empty, which stackHeader() depends on.
QList<CardGroup> groups(const QList<PlenwickNeedsEntry>& entries) {
    QList<CardGroup> out;
    for (const PlenwickNeedsEntry& entry : entries) {
        const QString key = stackKey(entry);
        auto found = std::find_if(out.begin(), out.end(), [&](const CardGroup& g) { return g.key == key; });
        if (found != out.end()) found->entries << entry;
        else out << CardGroup{key, {entry}};
    }
    return out;
}

// Names the earliest entry dated today in the given zone. When no entry has a date falling today,
// the label makes no claim about time.
QString sectionLabel(const QList<PlenwickNeedsEntry>& entries, const QDateTime& now, const QTimeZone& zone,
                     const QLocale& locale) {
    std::optional<QDateTime> earliest;
    for (const PlenwickNeedsEntry& entry : entries) {
        const std::optional<QDateTime> date = dateOf(entry);
        // Entries without a date, or dated on another day, are passed over; otherwise an old item
        // left in the list would push the "New since" time back to an earlier day.
        if (!date || !sameDay(*date, now, zone)) continue;
        if (!earliest || *date < *earliest) earliest = date;
    }
    if (!earliest) return u"Waiting on your OK"_s;
    return u"New since "_s + pk::plenwickClock(earliest, now, zone, locale);
}

// Here n counts the whole stack, the visible card included, so a stack of 4 says 3 more.
QString stackHint(int n) { return QString::number(n - 1) + u" more from the same place; click to show them"_s; }
// Here more counts only the hidden cards, unlike n in stackHint(). With 2 hidden, this tip reads
// "Show all 3" and peekCount() reads "+2".
QString peekTip(int more) { return u"Show all "_s + QString::number(more + 1); }
QString peekCount(int more) { return u"+"_s + QString::number(more); }

// Reads the first entry without a check, so the group must not be empty. The first entry can speak
// for the rest because items grouped together share a source.
QString stackHeader(const CardGroup& group) {
    return sourceName(group.entries.first()) + kDot + QString::number(group.entries.size());
}

// The offset stays 0 for the first two positions and then grows by 26 upwards: k = 4 gives -26 * 2
// = -52. The delay grows by 0.055 per position, 0.165 for k = 4, and the clamp keeps it from going
// negative when k is below 1.
FanIn fanIn(int k) { return {k >= 3 ? -26.0 * (k - 2) : 0.0, std::max(k - 1, 0) * 0.055}; }

// Equals the delay fanIn() gives to position n, so the header is timed with the last card of a
// stack of n. It has no clamp, so n should be at least 1.
double headerDelay(int n) { return (n - 1) * 0.055; }

// ---- the card's meta row ------------------------------------------------------------------------

QString metaIcon(const PlenwickNeedsEntry& entry) {
    if (const PlenwickTriageItem* item = entry.item()) return sourceIcon(item->source);
    return proposalIcon(entry.action()->kind);
}

QString tileHelp(const PlenwickNeedsEntry& entry) {
    if (const PlenwickTriageItem* item = entry.item()) return sourceName(item->source);
    return u"Plenwick suggests"_s + kDot + kindText(entry.action()->kind);
}

// A proposal shows its kind, except a Slack reply, which lists recipients by first name. An item
// shows as much as its meta tells: "Mary Jones in #design" with person and place, "Mary Jones ·
// slack" with the person alone, "Slack · #design" with the place alone, and just "Slack" with
// neither.
QString metaLine(const PlenwickNeedsEntry& entry) {
    if (const PlenwickAction* action = entry.action()) {
        if (action->kind != Kind::replySlack) return kindText(action->kind);
        QStringList names;
        for (const PlenwickAction::SlackRecipient& r : action->slackRecipients()) names << r.firstName();
        const QString joined = names.join(u", "_s);
        return joined.isEmpty() ? u"Draft reply"_s : u"Draft reply"_s + kDot + joined;
    }
    const PlenwickTriageItem& item = *entry.item();
    const std::optional<QString> who = person(item);
    const QStringList places = placeParts(item);
    const QString name = sourceName(item.source);
    if (who && !places.isEmpty()) return *who + u" in "_s + places.join(kDot);
    if (who) return *who + kDot + name.toLower();
    const QString where = places.join(kDot);
    return where.isEmpty() ? name : name + kDot + where;
}

// Whole units, rounded down: 59 seconds is "now", 60 is "1m", 3599 is "59m" and 43199 is "11h".
// From 12 hours on, a clock text takes over. A date ahead of now gives a negative difference and
// also reads "now".
QString ago(const QDateTime& date, const QDateTime& now, const QTimeZone& zone, const QLocale& locale) {
    const qint64 elapsed = date.secsTo(now);
    if (elapsed < 60) return u"now"_s;
    if (elapsed < 3600) return QString::number(elapsed / 60) + u"m"_s;
    if (elapsed < 43200) return QString::number(elapsed / 3600) + u"h"_s;
    return pk::plenwickClock(date, now, zone, locale);
}

std::optional<QString> when(const PlenwickNeedsEntry& entry, const QDateTime& now, const QTimeZone& zone,
                            const QLocale& locale) {
    const std::optional<QDateTime> date = dateOf(entry);
    if (!date) return std::nullopt;
    return ago(*date, now, zone, locale);
}

// ---- the card's content -------------------------------------------------------------------------

QString cardID(const PlenwickNeedsEntry& entry) {
    // The prefix keeps a triage item and an action with equal ids from sharing one card identity.
    if (const PlenwickTriageItem* item = entry.item()) return u"triage-"_s + item->id;
    return u"proposal-"_s + entry.action()->id;
}

// The first choice that carries an action id stands for the whole item; later linked choices are
// not considered by the functions built on this one.
std::optional<PlenwickTriageItem::Choice> linkedChoice(const PlenwickTriageItem& item) {
    for (const PlenwickTriageItem::Choice& c : item.choices)
        if (c.actionId) return c;
    return std::nullopt;
}

// A proposal is its own action. For a triage item the linked id must be resolved through the
// lookup, so the result is empty when no choice is linked, no callback is set, or the callback
// finds nothing.
std::optional<PlenwickAction> linkedAction(const PlenwickNeedsEntry& entry, const CardLookups& lookups) {
    if (const PlenwickAction* action = entry.action()) return *action;
    const std::optional<PlenwickTriageItem::Choice> choice = linkedChoice(*entry.item());
    if (!choice || !lookups.action) return std::nullopt;
    return lookups.action(*choice->actionId);
}

// Limited to triage items whose linked action is work time. Proposals are turned away first,
// because linkedAction() would otherwise return the proposal itself.
std::optional<PlenwickAction> workAction(const PlenwickNeedsEntry& entry, const CardLookups& lookups) {
    if (entry.action()) return std::nullopt;
    std::optional<PlenwickAction> action = linkedAction(entry, lookups);
    if (action && action->isWorkTime()) return action;
    return std::nullopt;
}

// Yields one of two sorts of key: the action's own id while it is still proposed and has a time
// span, otherwise the event key read from its payload. Callers must be ready for either.
std::optional<QString> calendarTarget(const PlenwickNeedsEntry& entry, const CardLookups& lookups) {
    const std::optional<PlenwickAction> action = linkedAction(entry, lookups);
    if (!action) return std::nullopt;
    if (action->status == Status::proposed && action->span()) return action->id;
    return assistant::payloadEventKey(*action);
}

// Unlike linkedAction(), this takes the id straight from the choice without looking the action up,
// so it still answers when the lookup has nothing for that id.
std::optional<QString> performedID(const PlenwickNeedsEntry& entry) {
    if (const PlenwickAction* action = entry.action()) return action->id;
    if (const std::optional<PlenwickTriageItem::Choice> c = linkedChoice(*entry.item())) return c->actionId;
    return std::nullopt;
}

// A Slack reply counts as an editable draft only when the lookup returns some text; with no
// callback or empty text, buttons() offers no Edit.
bool isSlackDraft(const PlenwickNeedsEntry& entry, const CardLookups& lookups) {
    const PlenwickAction* action = entry.action();
    return action && action->kind == Kind::replySlack && lookups.slackText && !lookups.slackText(*action).isEmpty();
}

QString headTitle(const PlenwickNeedsEntry& entry) {
    if (const PlenwickAction* action = entry.action()) return action->summary;
    const PlenwickTriageItem& item = *entry.item();
    static const QString quotes = u"\u201C\"'\u2018"_s;
    // The emptiness test must come first, since front() may not be called on an empty string. A
    // title that already opens with a quote mark is not wrapped a second time.
    const bool quoted = !item.title.isEmpty() && quotes.contains(item.title.front());
    // Slack titles are shown as speech only when a person is known to have said them; otherwise
    // the title stays bare.
    if (item.source == Source::slack && !item.title.isEmpty() && !quoted && person(item))
        return u"\u201C"_s + item.title + u"\u201D"_s;
    return item.title;
}

// Gives the text to keep, trimmed, or nothing when the edit is blank or matches what the action
// already proposes. An empty result therefore means there is no change to save, not that the
// message should be cleared.
std::optional<QString> committedDraft(const PlenwickAction& action, const QString& text) {
    const QString trimmed = text.trimmed();
    const QString proposed = payload::replySlackAsGiven(action.payload).text;
    if (trimmed.isEmpty() || trimmed == proposed) return std::nullopt;
    return trimmed;
}

QString spanText(const PlenwickAction::Span& span, const QDateTime& now, const QTimeZone& zone, const QLocale& locale) {
    // Only the start decides the day word, so a span running past midnight is named after the day
    // it begins. Days other than today and tomorrow, past ones included, get the short weekday
    // name.
    const QDate day = span.start.toTimeZone(zone).date();
    const QDate today = now.toTimeZone(zone).date();
    QString word;
    if (day == today) word = u"Today"_s;
    else if (day == today.addDays(1)) word = u"Tomorrow"_s;
    else word = locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
    return word + u' ' + quiet::span(span.start, span.end, zone, locale);
}

// Collects the lines under the title in display order. A proposal gives its time, target, failure
// and detail; an item gives the linked action's time and target, then its suggestion. Anything
// without data is left out, so the list may be empty.
QList<ContextLine> contextLines(const PlenwickNeedsEntry& entry, bool accepting, const CardLookups& lookups,
                                const QTimeZone& zone, const QLocale& locale) {
    QList<ContextLine> out;
    // What a tap does and to whom, read from what will run.
    const auto targetLine = [&](const PlenwickAction& a) {
        // A retry is carried out as it stands too, so a failed card says where it goes.
        if (!lookups.target ||
            (a.status != Status::proposed && a.status != Status::pending && a.status != Status::failed))
            return;
        const assistant::Target t = lookups.target(a);
        // Drawn again from a copy that changed under the user's OK: it says so, in warning colours.
        if (lookups.askedAgain && lookups.askedAgain(a.id)) {
            // Replaces the ordinary target line rather than adding to it, hence the return right
            // after.
            out << ContextLine{u"triangle-alert"_s, ActionRowRules::changedLine(t.text), ContextLine::Tone::danger};
            return;
        }
        // An unresolved target borrows the warning icon and danger tone, matching primary(), which
        // offers no accept button for a proposal in that state unless it has failed.
        out << ContextLine{t.resolved ? u"arrow-right"_s : u"triangle-alert"_s, t.text,
                           t.resolved ? ContextLine::Tone::ink2 : ContextLine::Tone::danger};
    };
    if (const PlenwickAction* action = entry.action()) {
        if (const auto span = action->span())
            out << ContextLine{u"calendar"_s, spanText(*span, lookups.now, zone, locale)};
        targetLine(*action);
        // Added after the target line, so a failed proposal shows both where it goes and what went
        // wrong.
        if (action->status == Status::failed)
            out << ContextLine{u"triangle-alert"_s, action->error.value_or(u"Couldn't do that."_s),
                               ContextLine::Tone::danger};
        // The detail of a Slack reply is held back here; other kinds show theirs whenever it is
        // not empty.
        if (action->detail && !action->detail->isEmpty() && action->kind != Kind::replySlack)
            out << ContextLine{u"sparkles"_s, *action->detail, ContextLine::Tone::washed};
        return out;
    }
    const PlenwickTriageItem& item = *entry.item();
    if (const std::optional<PlenwickAction> linked = linkedAction(entry, lookups)) {
        if (const auto span = linked->span()) {
            ContextLine line{u"calendar"_s, spanText(*span, lookups.now, zone, locale)};
            // Offering another time makes sense only for work time that is still proposed, and it
            // is withdrawn while an accept is under way so that the time cannot be changed beneath
            // it.
            line.anotherTime = linked->isWorkTime() && linked->status == Status::proposed && !accepting;
            out << line;
        }
        targetLine(*linked);
    }
    if (item.suggestion && !item.suggestion->isEmpty()) {
        // The "done" tone marks the suggestion as something settled, with a check and the line's
        // default tone; primary() reads the same tone to choose "Got it".
        if (item.suggestionTone == u"done"_s) out << ContextLine{u"check"_s, *item.suggestion};
        else out << ContextLine{u"sparkles"_s, *item.suggestion, ContextLine::Tone::washed};
    }
    return out;
}

// ---- the card's actions -------------------------------------------------------------------------

CardAction CardAction::of(const PlenwickTriageItem::Choice& choice) {
    // Inside this member, Kind means CardAction::Kind, not the file-wide alias for action kinds.
    // Reply is the starting value, so a kind string not listed below behaves as a reply.
    Kind kind = Kind::reply;
    if (choice.kind == u"accept"_s) kind = Kind::accept;
    else if (choice.kind == u"open"_s) kind = Kind::open;
    else if (choice.kind == u"dismiss"_s) kind = Kind::dismiss;
    else if (choice.kind == u"join"_s) kind = Kind::join;
    return {choice.label, kind, choice};
}

QString kindName(CardAction::Kind kind) {
    switch (kind) {
    case CardAction::Kind::accept: return u"accept"_s;
    case CardAction::Kind::reply: return u"reply"_s;
    case CardAction::Kind::open: return u"open"_s;
    case CardAction::Kind::dismiss: return u"dismiss"_s;
    case CardAction::Kind::join: return u"join"_s;
    case CardAction::Kind::acceptProposal: return u"acceptProposal"_s;
    case CardAction::Kind::gotIt: break;
    }
    return u"gotIt"_s;
}

// An invitation without choices does not count, so buttons() and menuItems() treat it like any
// other item.
bool isInvite(const PlenwickNeedsEntry& entry) {
    const PlenwickTriageItem* item = entry.item();
    return item && item->source == Source::invite && !item->choices.isEmpty();
}

CardAction labelled(const PlenwickTriageItem::Choice& choice, const PlenwickNeedsEntry& entry,
                    const CardLookups& lookups) {
    // Starts from the choice's own label and only overwrites it when the needed callbacks are set
    // and an action is found, so the original wording is the fallback.
    CardAction out = CardAction::of(choice);
    // A choice that accepts an action says so in the program's words, whatever the server labelled it.
    if (out.kind == CardAction::Kind::accept && choice.actionId && lookups.action && lookups.target)
        if (const std::optional<PlenwickAction> accepted = lookups.action(*choice.actionId))
            out.label = assistant::acceptChoiceLabel(lookups.target(*accepted));
    // Runs after the accept wording and therefore wins when a choice qualifies for both.
    if (choice.mode == u"block"_s && lookups.blockLabel)
        if (const std::optional<PlenwickAction> work = workAction(entry, lookups))
            out.label = lookups.blockLabel(*work);
    return out;
}

// Chooses the card's main button. For a proposal the order of tests matters: failure first, then
// the target, then Slack timing, with "Accept" as the last resort. An item uses its first choice,
// or a made-up button when it has none. An empty result means the card gets no main button.
std::optional<CardAction> primary(const PlenwickNeedsEntry& entry, const CardLookups& lookups) {
    if (const PlenwickAction* action = entry.action()) {
        CardAction out{u"Accept"_s, CardAction::Kind::acceptProposal, std::nullopt};
        // Checked before the target is looked up, so a failed proposal keeps its Retry even when
        // its destination cannot be resolved.
        if (action->status == Status::failed) {
            out.label = u"Retry"_s;
            return out;
        }
        if (lookups.target) {
            const assistant::Target t = lookups.target(*action);
            // Where it would go cannot be told: nothing offers to carry it out.
            if (!t.resolved) return std::nullopt;
            if (!t.button.isEmpty()) {
                out.label = t.button;
                return out;
            }
        }
        if (action->kind == Kind::replySlack) {
            // Reached only when there is no target lookup or the target supplies no button text.
            // Without a send-time lookup the time is empty, and schedulesLater() decides from that
            // and now.
            const std::optional<QDateTime> at = lookups.slackSendAt ? lookups.slackSendAt(*action) : std::nullopt;
            out.label = ActionRowRules::schedulesLater(at, lookups.now) ? u"Schedule"_s : u"Send"_s;
        }
        return out;
    }
    const PlenwickTriageItem& item = *entry.item();
    if (!item.choices.isEmpty()) return labelled(item.choices.first(), entry, lookups);
    // With no choices, a settled item or one without a link can only be acknowledged; the rest
    // open their source.
    if (item.suggestionTone == u"done"_s || !item.url) return CardAction{u"Got it"_s, CardAction::Kind::gotIt, {}};
    return CardAction{::openLabel(item.source), CardAction::Kind::open, {}};
}

std::optional<CardAction> secondary(const PlenwickNeedsEntry& entry) {
    const PlenwickTriageItem* item = entry.item();
    if (!item) return std::nullopt;
    // Starts at 1 because choice 0 belongs to primary(). Accepts are skipped here, since
    // extraAccepts() handles them: for accept, accept, open, this returns open.
    for (qsizetype i = 1; i < item->choices.size(); ++i)
        if (item->choices[i].kind != u"accept"_s) return CardAction::of(item->choices[i]);
    return std::nullopt;
}

// Further accept choices appear beside the first one only when the main button is itself an
// accept; otherwise the list is empty. They go through labelled(), so they are worded the same way
// as the main button.
QList<CardAction> extraAccepts(const PlenwickNeedsEntry& entry, const CardLookups& lookups) {
    QList<CardAction> out;
    const PlenwickTriageItem* item = entry.item();
    if (!item || item->choices.isEmpty() || item->choices.first().kind != u"accept"_s) return out;
    for (qsizetype i = 1; i < item->choices.size(); ++i)
        if (item->choices[i].kind == u"accept"_s) out << labelled(item->choices[i], entry, lookups);
    return out;
}

// The first three choices with their labels as given, whatever their kinds. An item without
// choices falls back to its primary button.
QList<CardAction> rsvpChoices(const PlenwickNeedsEntry& entry, const CardLookups& lookups) {
    QList<CardAction> out;
    const PlenwickTriageItem* item = entry.item();
    if (!item) return out;
    if (item->choices.isEmpty()) {
        if (const std::optional<CardAction> p = primary(entry, lookups)) out << *p;
        return out;
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(3, item->choices.size()); ++i)
        out << CardAction::of(item->choices[i]);
    return out;
}

QList<CardButton> buttons(const PlenwickNeedsEntry& entry, bool editingDraft, const CardLookups& lookups) {
    using Style = CardButton::Style;
    QList<CardButton> out;
    if (isInvite(entry)) {
        // One style per position. rsvpChoices() returns at most three entries, which is what keeps
        // i inside this array; raising that limit means adding styles here too.
        const Style styles[] = {Style::ink, Style::ghost, Style::text};
        int i = 0;
        for (const CardAction& a : rsvpChoices(entry, lookups)) {
            CardButton b{a.label, styles[i++], CardButton::Does::run, a};
            b.waitsForTurn = a.kind == CardAction::Kind::reply;
            out << b;
        }
        return out;
    }
    // The order of the appends is the order of the row: main button, extra accepts, draft editing,
    // secondary choice, then skip. Any of them may be missing.
    if (const std::optional<CardAction> p = primary(entry, lookups)) {
        CardButton b{p->label, Style::ink, CardButton::Does::run, p};
        b.waitsForTurn = p->kind == CardAction::Kind::reply;
        out << b;
    }
    for (const CardAction& a : extraAccepts(entry, lookups))
        out << CardButton{a.label, Style::ghost, CardButton::Does::run, a};
    const bool draft = isSlackDraft(entry, lookups);
    if (draft) {
        CardButton b{editingDraft ? u"Done"_s : u"Edit"_s, Style::ghost, CardButton::Does::editDraft, {}};
        // Editing the text carries nothing out, so it does not have to wait for an action in
        // progress.
        b.waitsForPerform = false;
        out << b;
    }
    if (const std::optional<CardAction> s = secondary(entry)) {
        CardButton b{s->label, Style::ghost, CardButton::Does::run, s};
        b.waitsForPerform = false;
        // The store drops a turn asked for while one runs: the button would look taken and do nothing.
        b.waitsForTurn = s->kind == CardAction::Kind::reply;
        out << b;
    }
    // Only proposals get this button; triage items are skipped from the menu instead. A Slack
    // draft says Dismiss, though what the button does is the same.
    if (entry.action()) out << CardButton{draft ? u"Dismiss"_s : u"Skip"_s, Style::text, CardButton::Does::skip, {}};
    return out;
}

QList<MenuItem> menuItems(const PlenwickNeedsEntry& entry) {
    QList<MenuItem> out;
    if (const PlenwickAction* action = entry.action()) {
        if (action->span()) out << MenuItem{u"Show on calendar"_s, MenuItem::Does::showOnCalendar, {}};
        out << MenuItem{u"Ask Plenwick about this"_s, MenuItem::Does::ask, {}};
        return out;
    }
    const PlenwickTriageItem& item = *entry.item();
    // The menu takes over where the buttons normally leave off: an invitation shows up to three
    // choices as buttons, so its menu starts at the fourth, and for other items it starts at the
    // third.
    for (qsizetype i = isInvite(entry) ? 3 : 2; i < item.choices.size(); ++i)
        out << MenuItem{item.choices[i].label, MenuItem::Does::run, CardAction::of(item.choices[i])};
    if (item.url) out << MenuItem{::openLabel(item.source), MenuItem::Does::openLink, {}};
    out << MenuItem{{}, MenuItem::Does::divider, {}};
    out << MenuItem{u"Skip for now"_s, MenuItem::Does::skip, {}};
    out << MenuItem{u"Ignore \u2014 don't bring this up again"_s, MenuItem::Does::ignore, {}};
    return out;
}

QString askPrompt(const PlenwickAction& action) { return u"About \""_s + action.summary + u"\": "_s; }

// ---- accept and celebrate -----------------------------------------------------------------------

void AcceptFlow::beginAccept() {
    // Cancels a celebration that may still be running, so that advance() stays quiet while the new
    // accept is under way.
    m_celebrating = false;
    m_phase = Phase::acceptRunning;
}

void AcceptFlow::acceptSucceeded() {
    // Counts only while an accept is running; a late success cannot pull the phase back once
    // celebrating has begun.
    if (m_phase == Phase::acceptRunning) m_phase = Phase::acceptSucceeded;
}

void AcceptFlow::acceptFailed() {
    // Also accepted after a success, which lets the phase be withdrawn until the celebration
    // starts. From then on a failure leaves the phase alone.
    if (m_phase == Phase::acceptRunning || m_phase == Phase::acceptSucceeded) m_phase = Phase::idle;
}

// With reduced motion the work is due at once and neither phase nor flags change, so no advance()
// calls are needed. Otherwise this returns none and the work is handed out later by advance(),
// which the caller must keep calling.
AcceptFlow::Step AcceptFlow::beginCelebrate(bool reduceMotion) {
    if (reduceMotion) return Step::runWork;
    m_phase = Phase::celebrating;
    m_celebrating = true;
    m_workRan = false;
    return Step::none;
}

// Takes the elapsed time from the caller and tells it when to run the work, at most once per
// celebration. Outside a celebration it does nothing.
AcceptFlow::Step AcceptFlow::advance(qint64 elapsedMs) {
    if (!m_celebrating) return Step::none;
    Step step = Step::none;
    // m_workRan makes the step one-off however many ticks follow. A tick that arrives late enough
    // to pass both delays still returns runWork while also moving the phase on.
    if (!m_workRan && elapsedMs >= kWorkDelay) {
        m_workRan = true;
        step = Step::runWork;
    }
    // Ends the celebration, after which later ticks return none. This delay must not be shorter
    // than kWorkDelay, or a tick between the two would end things before the work was handed out.
    if (elapsedMs >= kStillWorkingDelay) {
        m_phase = Phase::stillWorking;
        m_celebrating = false;
    }
    return step;
}

// ---- the done list ------------------------------------------------------------------------------

QList<DoneRow> doneRows(const QList<PlenwickAction>& done, const QList<PlenwickTriageItem>& handled) {
    QList<DoneRow> out;
    for (const ActionBatch::Part& part : ActionBatch::group(done)) {
        if (const PlenwickAction* single = part.single()) {
            out << DoneRow{DoneRow::Kind::action, u"a-"_s + single->id, {*single}, {}};
            continue;
        }
        const ActionBatch& batch = *part.batch();
        DoneRow row{DoneRow::Kind::batch, u"b-"_s + batch.id(), {}, {}};
        // Walks the done list rather than the batch's ids, so the actions keep the list's order
        // and an id with no matching action adds nothing.
        for (const PlenwickAction& a : done)
            if (batch.ids.contains(a.id)) row.actions << a;
        out << row;
    }
    for (const PlenwickTriageItem& item : handled) out << DoneRow{DoneRow::Kind::handled, u"h-"_s + item.id, {}, item};
    return out;
}

QString showMoreLabel(int rows, bool showingAll) {
    // An empty label means no toggle is needed because everything already fits. With four rows
    // over the limit, the collapsed label is "Show 4 more".
    if (rows <= kDoneRowsShown) return {};
    return showingAll ? u"Show fewer"_s : u"Show "_s + QString::number(rows - kDoneRowsShown) + u" more"_s;
}

// Icons for finished actions, which differ from proposalIcon() in several places: a hold gets a
// shield, a deletion a crossed calendar and an answered invitation a checked one.
QString handledIcon(Kind kind) {
    switch (kind) {
    case Kind::holdTime: return u"shield"_s;
    case Kind::createTask:
    case Kind::scheduleTask:
    case Kind::completeTask:
    case Kind::deleteTask:
    case Kind::updateTask: return u"list-checks"_s;
    case Kind::moveEvent:
    case Kind::updateEvent: return u"calendar-clock"_s;
    case Kind::createEvent: return u"calendar-plus"_s;
    case Kind::rsvp: return u"calendar-check"_s;
    case Kind::replySlack: return u"message-square"_s;
    case Kind::updateLinearIssue:
    case Kind::createLinearIssue: return u"square-kanban"_s;
    case Kind::reviewGitHubPR: return u"git-pull-request"_s;
    case Kind::deleteEvent: return u"calendar-x"_s;
    case Kind::unknown: break;
    }
    return u"sparkles"_s;
}

// Counterpart of sourceIcon() for items already filed. GitHub and other sources share the archive
// icon after the switch.
QString handledSourceIcon(Source source) {
    switch (source) {
    case Source::slack: return u"message-square"_s;
    case Source::linear: return u"square-kanban"_s;
    case Source::fireflies: return u"file-text"_s;
    case Source::invite: return u"calendar-check"_s;
    case Source::conflict:
    case Source::calendar: return u"calendar-clock"_s;
    case Source::github:
    case Source::other: break;
    }
    return u"archive"_s;
}

QString showHelp(Source source) { return ::openLabel(source); }

// The outcome outranks the kind: a failed or undone action shows that, and only the rest show what
// sort of action it was.
QString doneIcon(const PlenwickAction& action) {
    if (action.status == Status::failed) return u"triangle-alert"_s;
    if (action.status == Status::undone) return u"rotate-ccw"_s;
    return handledIcon(action.kind);
}

QString doneMeta(const PlenwickAction& action, const QTimeZone& zone, const QLocale& locale) {
    QString note;
    // The first match wins, so an undone action never shows its old detail. "you accepted" appears
    // only for shared actions with no detail set; a detail that is set but empty leaves just the
    // time.
    if (action.status == Status::undone) note = u"Undone"_s;
    else if (action.status == Status::failed) note = action.error.value_or(u"Couldn't do that"_s);
    else if (action.detail) note = *action.detail;
    else if (action.scope == PlenwickAction::Scope::shared) note = u"you accepted"_s;
    return joinPresent({action.createdAt ? clockTime(*action.createdAt, zone, locale) : QString(), note});
}

QString handledMeta(const PlenwickTriageItem& item, const QTimeZone& zone, const QLocale& locale) {
    // A handled note that is set replaces the meta text even when it is empty, in which case only
    // the time remains.
    const QString note = item.handledNote ? *item.handledNote : item.meta;
    return joinPresent({item.at ? clockTime(*item.at, zone, locale) : QString(), note});
}

// Undo needs both an action that is still undoable at this moment and a known local way to reverse
// it. Retry is offered only for failures that happened here. An empty word means the row has no
// button.
QString doneWord(const PlenwickAction& action, bool hasLocalInverse, bool failedHere, const QDateTime& now) {
    if (action.isUndoable(now) && hasLocalInverse) return u"Undo"_s;
    if (action.status == Status::failed && failedHere) return u"Retry"_s;
    return {};
}

QString doneSubtitle(int count) {
    if (count == 0) return u"Nothing yet today. Anything Plenwick does can be undone."_s;
    return QString::number(count) + u" thing"_s + (count == 1 ? u""_s : u"s"_s) +
           u" today. Anything Plenwick did can be undone."_s;
}

QString handledPlaceholder(bool loadFailed, bool loaded, qint64 handledCount) {
    // Failure is tested first so that a failed load is not shown as still loading. A count of 0
    // skips the loading text, because there is nothing to wait for.
    if (loadFailed) return u"Couldn't load what I sorted."_s;
    if (!loaded && handledCount != 0) return u"Loading what I sorted\u2026"_s;
    return u"FYIs, bot noise and things already on your calendar are filed here."_s;
}

// ---- the column and its pill --------------------------------------------------------------------

QString composerContext(PanelTab tab, bool noEntries) {
    switch (tab) {
    case PanelTab::needsYou: return noEntries ? u"quiet"_s : u"cards"_s;
    case PanelTab::toSchedule: return u"cards"_s;
    case PanelTab::chat: return u"chat"_s;
    case PanelTab::done: break;
    }
    return u"handled"_s;
}

// Relies on the order in which PanelTab declares its values, so reordering that enum changes which
// way tabs slide. The same tab twice gives false.
bool forward(PanelTab from, PanelTab to) { return int(to) > int(from); }

kit::Transition tabSlide(bool forward, bool reduceMotion) {
    // The leaving tab fades on the short exit curve either way: on a spring its
    // long tail kept it on screen (with frame-locked animations, for seconds).
    kit::Transition out;
    out.removal.curve = kit::V8Motion::exit();
    // Reduced motion keeps the fade and drops movement and blur.
    if (reduceMotion) {
        out.insertion.active.opacity = 0;
        out.removal.active.opacity = 0;
        return out;
    }
    // Opposite signs make both tabs travel the same way: going forward the new tab is offset by 12
    // and the old one by -6, half as far. Going back mirrors both.
    const double d = forward ? 12 : -12;
    out.insertion.active.x = d;
    out.insertion.active.opacity = 0;
    out.insertion.active.blur = 6;
    out.removal.active.x = -d / 2;
    out.removal.active.opacity = 0;
    return out;
}

LivePill livePill(const QString& availability, bool sending, bool slack, bool linear, bool github) {
    LivePill out;
    // "unknown" is treated like "on", so the pill does not report trouble before the state is
    // known. Anything other than on, unknown or off reads as Offline.
    const bool listening = availability == u"on"_s || availability == u"unknown"_s;
    const bool off = availability == u"off"_s;
    out.label = listening ? u"Listening"_s : off ? u"Paused"_s : u"Offline"_s;
    // Sending takes over the dot's colour in any state, while label and subtitle still follow
    // availability.
    out.dot = sending ? u"accent"_s : listening ? u"sage"_s : off ? u"ink3"_s : u"sand"_s;
    if (off) {
        out.subtitle = u"Plenwick isn't available right now"_s;
    } else if (!listening) {
        out.subtitle = u"Can't reach the server"_s;
    } else {
        QStringList sources{u"calendar"_s};
        if (slack) sources << u"Slack"_s;
        if (linear) sources << u"Linear"_s;
        if (github) sources << u"GitHub"_s;
        // The last name is split off so it can be joined with an ampersand: "calendar, Slack &
        // GitHub". The calendar is always in the list, so there is something to take, and on its
        // own it reads "Watching your calendar".
        const QString last = sources.takeLast();
        out.subtitle = u"Watching your "_s + (sources.isEmpty() ? last : sources.join(u", "_s) + u" & "_s + last);
    }
    return out;
}

// ---- proposals on the calendar ------------------------------------------------------------------

QRectF ghostFrame(const PlenwickAction::Span& span, const QDateTime& day, const QTimeZone& zone, double hourHeight,
                  double columnWidth, bool overlapping) {
    // On the column's own axis, as the cards are placed: a ghost is as tall as
    // it lasts, also across a change of the clocks, and an end on a later day
    // is the column's bottom.
    const gridgeo::DayAxis axis(Calendar(zone, Qt::Monday), day, hourHeight);
    const double top = axis.y(span.start) + 1;
    // Leaves a gap of 1 above and 2 below: a span from 100 to 160 gets top 101 and height 57,
    // ending at 158. Very short spans are held at 18 and may reach past their end.
    const double height = std::max(18.0, axis.y(span.end) - top - 2);
    // A clash pushes the ghost into the right half. In a column 200 wide it sits at 100 with width
    // 96; without a clash it sits at 4 with width 192.
    const double x = overlapping ? columnWidth / 2 : 4;
    return {x, top, std::max(10.0, columnWidth - x - 4), height};
}

bool overlapping(const PlenwickAction::Span& span, const QList<LaidBlock>& blocks) {
    for (const LaidBlock& b : blocks) {
        // Events are given at least 15 minutes, so one that starts and ends at 10:00 still clashes
        // with a span beginning at 10:10. Other blocks keep their real end.
        const QDateTime end = b.isEvent ? std::max(b.end, b.start.addSecs(15 * 60)) : b.end;
        // Strict comparisons on both sides, so a span that begins exactly when a block ends does
        // not clash with it.
        if (b.start < span.end && end > span.start) return true;
    }
    return false;
}

// Remembers where a ghost stood and when it went, for solidified() to compare with a card's start.
// Actions without a span had no place on the grid and are ignored.
void Arrivals::ghostLeft(const PlenwickAction& action, const QDateTime& now) {
    const std::optional<PlenwickAction::Span> span = action.span();
    if (!span) return;
    // Records older than 3 seconds are cleared only when a new one is added, so solidified() may
    // still see stale ones; each departure time is passed along to be judged against now.
    m_left.removeIf([&](const Left& l) { return l.at.msecsTo(now) > 3000; });
    m_left << Left{span->start, now};
}

// Repackages the records as pairs of start and departure time; the matching itself is left to
// cards::solidified().
bool Arrivals::solidified(const QDateTime& start, const QDateTime& now) const {
    QList<std::pair<QDateTime, QDateTime>> pairs;
    pairs.reserve(m_left.size());
    for (const Left& l : m_left) pairs.append({l.start, l.at});
    return cards::solidified(start, pairs, now);
}

Arrivals& Arrivals::shared() {
    // Created on first use and shared for the life of the program. m_left is read and written
    // without a lock, so keep to one thread.
    static Arrivals arrivals;
    return arrivals;
}

// A 1.6 second cycle: the band sweeps for 0.9 and is then flagged off for the remaining 0.7.
// Negative times count as 0.
SheenBand sheenBand(double t, double width) {
    const double phase = std::fmod(std::max(t, 0.0), 1.6);
    const double progress = std::min(phase / 0.9, 1.0);
    const double w = std::max(width, 1.0);
    // For a width of 200 the band is 90 wide and travels from -120 to 220, so it starts and ends
    // fully outside. Below a width of about 133 the minimum of 60 applies instead of 0.45 of the
    // width.
    return {std::max(60.0, 0.45 * w), progress * w * 1.7 - w * 0.6, phase < 0.9};
}

}  // namespace side
