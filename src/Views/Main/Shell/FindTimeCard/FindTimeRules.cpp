/*
 * Turns a plan, a slot index, an edited title and a clock time into the times, texts, positions
 * and drafts a find-time card needs, and a key press into an action. Nothing is remembered between
 * calls; the caller passes the state in. selectedSlot is the root of the proposal's times:
 * draftStart and shownDay fall back from it to the plan's own values, and draftEnd builds on
 * draftStart. On the timeline, window sets the range and fraction maps an instant into it, so
 * bars, blocks and tick labels line up only when given the same window. Both draft builders take
 * their length from minutes and their video meeting from meets.
 */
#include "Views/Main/Shell/FindTimeCard/FindTimeRules.h"

#include "Services/Server/AssistantAPIError.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Kit/Palettes.h"
#include "Support/ServiceError.h"
#include "Views/Calendar/QuickCreate/QC.h"

#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace findtime {

namespace {

// The beginning of the clock hour that holds `t`.
QDateTime hourStart(const QDateTime& t, const Calendar& calendar) {
    // The hour is cut on the calendar's wall clock, so 9:40 there gives 9:00 there. If that date
    // comes out invalid, the instant itself is returned and the result need not lie on a whole
    // hour.
    const QDateTime start = calendar.date(calendar.day(t), QTime(calendar.wallTime(t).hour(), 0));
    return start.isValid() ? start : t;
}

// The first user-perceived character of a text, upper-cased.
QString firstCharacter(const QString& text) {
    // Cutting at a grapheme boundary keeps a letter with its combining accent, or a joined emoji,
    // in one piece; taking one UTF-16 unit could split it. That single unit is only the fallback
    // when the finder reports no boundary.
    if (text.isEmpty()) return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1).toUpper();
}

int twelveHour(int hour) {
    // 0 and 12 both leave no remainder and read as 12, while 13 gives 1.
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

// Carries no am or pm; timeRange adds those, since it may need one or two of them.
QString clockText(const QDateTime& t, const Calendar& calendar) {
    const QTime wall = calendar.wallTime(t);
    return QString::asprintf("%d:%02d", twelveHour(wall.hour()), wall.minute());
}

QString suffix(const QDateTime& t, const Calendar& calendar) {
    return calendar.wallTime(t).hour() < 12 ? u"am"_s : u"pm"_s;
}

}  // namespace

// ---- the model -----------------------------------------------------------------------------------

QString describe(std::exception_ptr failure) {
    // Rethrowing is the way to sort an exception_ptr by type, and it needs a non-null pointer. An
    // AssistantAPIError returns from its own handler; anything else is swallowed by the empty one
    // and reaches the last line, which describes the pointer itself.
    try {
        std::rethrow_exception(failure);
    } catch (const AssistantAPIError& error) {
        // The status counts only for the http kind; other http failures, a 500 for instance, go on
        // to the general text below.
        if (error.kind() == AssistantAPIError::Kind::http && error.status() == 404)
            return u"Finding time isn't on the server yet."_s;
        if (error.kind() == AssistantAPIError::Kind::unavailable) return u"Plenwick is off on the server."_s;
        return u"Couldn't check calendars: "_s + describeFailure(error).text;
    } catch (...) {
    }
    return u"Couldn't check calendars: "_s + describeFailure(failure).text;
}

QString blankPrompt() { return u"Who should I find time with?"_s; }

QString query(const QString& text) { return text.trimmed(); }

int bestSlot(const FindTimePlan& plan) {
    // The index 0 also comes back for an empty list, where it names no slot; selectedSlot rejects
    // it by its range check.
    const auto best = std::find_if(plan.slotList.cbegin(), plan.slotList.cend(), [](const auto& s) { return s.best; });
    return best == plan.slotList.cend() ? 0 : int(best - plan.slotList.cbegin());
}

std::optional<FindTimePlan::Slot> selectedSlot(const std::optional<FindTimePlan>& plan, int selected) {
    // at() needs an index inside the list. With no slots even index 0 yields nothing, which is
    // what lets the callers fall back to the plan's draft.
    if (!plan || selected < 0 || selected >= plan->slotList.size()) return std::nullopt;
    return plan->slotList.at(selected);
}

std::optional<QDateTime> draftStart(const std::optional<FindTimePlan>& plan, int selected) {
    if (const auto slot = selectedSlot(plan, selected)) return slot->start;
    if (plan) return plan->draft.start;
    return std::nullopt;
}

std::optional<QDateTime> draftEnd(const std::optional<FindTimePlan>& plan, int selected) {
    const auto start = draftStart(plan, selected);
    if (!start) return std::nullopt;
    // Reading the plan unchecked relies on draftStart having a value only when there is a plan.
    // The length is the draft's, not the slot's: a 30-minute draft in a slot from 10:00 to 11:00
    // ends at 10:30. The floor of 300,000 ms also covers a draft whose end is not after its start.
    const qint64 length = std::max<qint64>(plan->draft.start.msecsTo(plan->draft.end), 300'000);
    return start->addMSecs(length);
}

QDateTime shownDay(const std::optional<FindTimePlan>& plan, int selected, const QDateTime& now,
                   const Calendar& calendar) {
    // A plan whose day text gives no date falls through to today, just as a missing plan does.
    if (const auto slot = selectedSlot(plan, selected)) return calendar.startOfDay(slot->start);
    if (plan)
        if (const auto day = FindTimePlan::dayDate(plan->day)) return *day;
    return calendar.startOfDay(now);
}

QString draftTitle(const std::optional<QString>& title, const std::optional<FindTimePlan>& plan) {
    if (title) {
        const QString edited = title->trimmed();
        if (!edited.isEmpty()) return edited;
    }
    return plan ? plan->draft.title : QString();
}

// ---- the timeline ----------------------------------------------------------------------------------

Window window(const FindTimePlan& plan, const QDateTime& day, const std::optional<FindTimePlan::Slot>& selected,
              const Calendar& calendar) {
    QDateTime from = FindTimePlan::time(plan.request.workStart, day);
    QDateTime to = FindTimePlan::time(plan.request.workEnd, day);
    // Equal times count as reversed too. Hours from 22:00 to 06:00 on the same day become 22:00 to
    // 07:00 on the next.
    if (!(to > from)) to = from.addSecs(9 * 3600);
    // A slot on another day must not stretch this day's range.
    if (selected && calendar.isSameDay(selected->start, day)) {
        if (selected->start < from) from = hourStart(selected->start, calendar);
        if (selected->end > to) {
            // The end goes to the hour after the one that holds it: with work ending at 17:00, a
            // slot ending at 17:30 moves the edge to 18:00, and one ending at exactly 18:00 moves
            // it to 19:00.
            const QDateTime hour = hourStart(selected->end, calendar);
            to = hour.isValid() ? hour.addSecs(3600) : selected->end;
        }
    }
    return {from, to};
}

QList<QDateTime> hours(const QDateTime& from, const QDateTime& to) {
    QList<QDateTime> ticks;
    // The extra second keeps the closing tick when the range ends on a step: 9:00 to 17:00 gives
    // nine ticks, both ends included.
    const QDateTime last = to.addSecs(1);
    for (QDateTime t = from; t.isValid() && t <= last; t = t.addSecs(3600)) ticks << t;
    return ticks;
}

QString axisLabel(const QDateTime& tick, const Calendar& calendar) {
    return QString::number(twelveHour(calendar.wallTime(tick).hour()));
}

QList<FindTimePlan::Person> orderedPeople(const FindTimePlan& plan) {
    QList<FindTimePlan::Person> people;
    for (const auto& p : plan.people)
        if (p.isSelf) people << p;
    for (const auto& p : plan.people)
        if (!p.isSelf) people << p;
    return people;
}

QList<Suggestion> suggestions(const FindTimePlan& plan, const QDateTime& shownDay, int selected,
                              const std::optional<QDateTime>& draftEnd, const Calendar& calendar) {
    QList<Suggestion> out;
    // The limit applies to the plan's list before the day is checked, so a fourth slot is left out
    // even when it is the only one on this day. Skipping with continue keeps i as the plan's
    // index, which the comparison with selected depends on.
    for (int i = 0; i < std::min<qsizetype>(3, plan.slotList.size()); ++i) {
        const FindTimePlan::Slot& slot = plan.slotList.at(i);
        if (!calendar.isSameDay(slot.start, shownDay)) continue;
        const bool chosen = i == selected;
        out << Suggestion{slot.start, chosen && draftEnd ? *draftEnd : slot.end, chosen};
    }
    return out;
}

Track track(const FindTimePlan::Person& person, const std::optional<QList<FindTimePlan::Busy>>& day, bool failed) {
    Track t;
    t.unknown = person.availability == u"unknown"_s;
    // A loaded day without an entry for this person gives an empty track, neither failed nor
    // loading. Without a loaded day exactly one of those two flags is set, so a day nobody has
    // asked for yet reads as loading.
    if (day) {
        const QString id = person.email.toLower();
        const auto entry =
            std::find_if(day->cbegin(), day->cend(), [&](const auto& b) { return b.email.toLower() == id; });
        if (entry != day->cend()) t.ranges = entry->ranges;
    } else {
        t.failed = failed;
        t.loading = !failed;
    }
    return t;
}

double fraction(const QDateTime& t, const QDateTime& from, const QDateTime& to) {
    // The one-second minimum keeps the division away from zero and from a reversed range. Instants
    // outside are pinned to the nearer edge. In a window from 9:00 to 17:00, 11:00 gives 0.25.
    const double span = double(std::max<qint64>(from.msecsTo(to), 1000));
    return std::clamp(double(from.msecsTo(t)) / span, 0.0, 1.0);
}

std::optional<Span> barSpan(const QDateTime& start, const QDateTime& end, const Window& window, double width) {
    // Since fraction clamps, a range that sticks out is clipped and one wholly outside shrinks to
    // nothing and is dropped. On a track 800 wide showing 9:00 to 17:00, busy time from 8:00 to
    // 10:00 becomes x 0, width 100.
    const double x0 = width * fraction(start, window.from, window.to);
    const double x1 = width * fraction(end, window.from, window.to);
    if (x1 - x0 <= 0.5) return std::nullopt;
    return Span{x0, x1 - x0};
}

Span blockSpan(const QDateTime& start, const QDateTime& end, const Window& window, double width) {
    const double x0 = width * fraction(start, window.from, window.to);
    const double x1 = width * fraction(end, window.from, window.to);
    // A short block is widened to the right from its true start, not dropped as in barSpan. Five
    // minutes of an eight-hour window on a track 400 wide come to about 4.2 and are drawn as 6.
    return Span{x0, std::max(x1 - x0, 6.0)};
}

// Sweeps left to right over the gaps between blocks. With width 300, text 100 wide and blocks at
// 50 to 100 and 150 to 200, the gaps offer 34, 34 and 80; none holds the text, so the result is x
// 210, width 80. Text 70 wide would get x 210, width 70.
Span textSpan(QList<Span> blocks, double width, double textWidth) {
    constexpr double lead = 10;  // from the track's start or a block's end
    constexpr double trail = 6;  // before the next block
    // The sweep relies on this order; the list is taken by value, so the caller's stays as it was.
    std::sort(blocks.begin(), blocks.end(), [](const Span& a, const Span& b) { return a.x < b.x; });
    Span widest{lead, 0};
    double from = 0;
    // Measures the room from the end of the covered part up to `to`, less both margins and never
    // below zero, then moves `from` on. With overlapping blocks `to` can lie behind `from`, hence
    // the max.
    const auto stretch = [&](double to, double before) {
        const Span room{from + lead, std::max(0.0, to - from - lead - before)};
        from = std::max(from, to);
        return room;
    };
    for (const Span& block : blocks) {
        const Span room = stretch(block.x, trail);
        if (room.width >= textWidth) return {room.x, textWidth};
        if (room.width > widest.width) widest = room;
        // A block inside a longer one ends earlier, and must not pull the covered part back.
        from = std::max(from, block.x + block.width);
    }
    // No block follows the last stretch, so the track's end gets the wider margin, the same as its
    // start.
    const Span room = stretch(width, lead);
    if (room.width >= textWidth) return {room.x, textWidth};
    return room.width > widest.width ? room : widest;
}

double labelX(const QDateTime& tick, const Window& window, double width, double labelWidth) {
    // Scaling by the width less the label keeps labels inside the axis: the first starts at 0 and
    // the last ends at the full width. A label 20 wide at the middle of 800 starts at 390.
    return fraction(tick, window.from, window.to) * (width - labelWidth);
}

int tintIndex(const QString& email) { return int(kit::AvatarPalette::hash(email.toLower().toUtf8()) % 4); }

QString initials(const FindTimePlan::Person& person) {
    const QString name = person.displayName();
    const QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    // The user and one-word names get a single character. Longer names use the first two words,
    // not the last, so "Mary Ann Lee" gives "MA".
    if (person.isSelf || pieces.size() < 2) return firstCharacter(name);
    return firstCharacter(pieces.at(0)) + firstCharacter(pieces.at(1));
}

QString hourWord(const QString& text) {
    QList<int> numbers;
    // Pieces that are not whole numbers are skipped. "17:00" gives "5", "13:30" gives "1:30", and
    // a text without any number falls back to "9".
    for (const QString& piece : text.split(u':')) {
        bool ok = false;
        const int n = piece.toInt(&ok);
        if (ok) numbers << n;
    }
    const int hour = numbers.value(0, 9);
    const int minute = numbers.value(1, 0);
    if (minute != 0) return QString::asprintf("%d:%02d", twelveHour(hour), minute);
    return QString::number(twelveHour(hour));
}

QString nameLine(const FindTimePlan::Person& person) { return person.isSelf ? u"You"_s : person.displayName(); }

QString detailLine(const FindTimePlan::Person& person) {
    if (person.isSelf) return person.email;
    return person.availability == u"unknown"_s ? u"Calendar not shared"_s : u"Calendar shared"_s;
}

QString skeletonStep(int step, const std::optional<QString>& name) {
    const QStringList steps{u"Reading your request"_s,
                            name ? u"Checking "_s + *name + u"'s calendar"_s : u"Checking calendars"_s,
                            u"Finding times that work for both of you"_s};
    // Clamping keeps the index within the three texts, so a step past the last stays on the last.
    return steps.at(std::clamp(step, 0, 2)) + u'\u2026';
}

std::optional<QString> skeletonName(const QString& text) {
    const auto email = FindTimePlan::firstEmail(text);
    if (!email) return std::nullopt;
    return FindTimePlan::nameGuess(*email);
}

// ---- the header --------------------------------------------------------------------------------

QString scope(const FindTimePlan& plan, const QDateTime& shownDay) {
    QStringList notShared;
    // A guest counts as shared only when the availability is exactly "checked"; any other value
    // lands in this list. One such guest is named, more are only counted.
    for (const auto& guest : plan.guests())
        if (guest.availability != u"checked"_s) notShared << guest.firstName();
    QString calendars;
    if (notShared.isEmpty())
        calendars = plan.people.size() == 2 ? u"both calendars"_s
                                            : u"all "_s + QString::number(plan.people.size()) + u" calendars"_s;
    else if (notShared.size() == 1) calendars = notShared.first() + u"'s calendar not shared"_s;
    else calendars = QString::number(notShared.size()) + u" calendars not shared"_s;
    return QStringList{
        shortDay(shownDay),
        u"working hours "_s + hourWord(plan.request.workStart) + u" \u2013 "_s + hourWord(plan.request.workEnd),
        calendars}
        .join(u" \u00B7 "_s);
}

QString scopeHelp(const FindTimePlan& plan) { return plan.summary.title + u" \u2014 "_s + plan.summary.detail; }

QStringList samplePrompts() {
    return {u"Find 30 min with priya@northwind.example this week about Q4 dates"_s,
            u"An hour with jonas@fabrikam.example next Tuesday afternoon"_s,
            u"Coffee with lucia@contoso.example sometime next week"_s};
}

// ---- slots, calendars and the invitation ---------------------------------------------------------

QString shortDay(const QDateTime& day) { return QC::dayFormat().string(day); }

QString timeRange(const QDateTime& start, const QDateTime& end, const Calendar& calendar) {
    // The first suffix is shown only when it differs from the second. No date appears, so a range
    // past midnight reads as "11:30 pm – 12:30 am".
    const QString from = suffix(start, calendar);
    const QString to = suffix(end, calendar);
    return clockText(start, calendar) + (from != to ? u' ' + from : QString()) + u" \u2013 "_s +
           clockText(end, calendar) + u' ' + to;
}

QString slotKey(int index) { return QString::number(index + 1); }

std::optional<GCalendar> pickedCalendar(const std::optional<QString>& key, const QList<GCalendar>& writable) {
    if (!key) return std::nullopt;
    // A pick whose calendar is no longer among the writable ones gives nothing, the same as no
    // pick.
    for (const GCalendar& c : writable)
        if (c.key() == *key) return c;
    return std::nullopt;
}

QList<GCalendar> offeredCalendars(const QList<GCalendar>& writable, const QSet<QString>& disabled) {
    QList<GCalendar> out;
    for (const GCalendar& c : writable)
        if (!disabled.contains(c.key())) out << c;
    return out;
}

QStringList menuAccounts(const QList<GCalendar>& offered) {
    QStringList accounts;
    for (const GCalendar& c : offered)
        if (!accounts.contains(c.accountEmail)) accounts << c.accountEmail;
    std::sort(accounts.begin(), accounts.end());
    return accounts;
}

QString calendarLabel(const FindTimePlan::Draft& draft, const std::optional<GCalendar>& calendar) {
    // An empty name is passed over like a missing one, so the label is never blank.
    if (calendar && !calendar->summary.isEmpty()) return calendar->summary;
    if (draft.calendarName && !draft.calendarName->isEmpty()) return *draft.calendarName;
    return u"Calendar"_s;
}

QString menuLabel(const FindTimePlan::Draft& draft, const std::optional<GCalendar>& calendar,
                  const QList<GCalendar>& offered) {
    const QString label = calendarLabel(draft, calendar);
    // The account is left out when the label already is that address, compared without regard to
    // case, so it doesn't appear twice.
    if (menuAccounts(offered).size() > 1 && calendar && !calendar->accountEmail.isEmpty() &&
        label.toLower() != calendar->accountEmail.toLower())
        return label + u" \u00B7 "_s + calendar->accountEmail;
    return label;
}

QString firstName(const std::optional<FindTimePlan>& plan, const QString& email) {
    if (plan) {
        const QString id = email.toLower();
        for (const auto& p : plan->people)
            if (p.email.toLower() == id) return p.firstName();
    }
    return FindTimePlan::nameGuess(email);
}

bool meets(const FindTimePlan::Draft& draft) { return draft.addMeet && !draft.guests.isEmpty(); }

QString sendLabel(qsizetype guests) {
    if (guests == 0) return u"Add to calendar"_s;
    return guests == 1 ? u"Send invite"_s : u"Send invites"_s;
}

QString sentMessage(const std::optional<FindTimePlan>& plan, const QString& title) {
    // A missing plan is treated as one without guests and gives the "Added" text.
    const QList<QString> guests = plan ? plan->draft.guests : QList<QString>();
    if (guests.isEmpty()) return u"Added "_s + title;
    if (guests.size() == 1) return u"Invited "_s + firstName(plan, guests.first()) + u" to "_s + title;
    return u"Sent invites for "_s + title;
}

// Part minutes are dropped, so 30 minutes 59 seconds count as 30; an end before the start gives 5.
qint64 minutes(const QDateTime& start, const QDateTime& end) { return std::max<qint64>(5, start.secsTo(end) / 60); }

EventDraft inviteDraft(const FindTimePlan::Draft& draft, const QString& title, const GCalendar& calendar,
                       const QDateTime& start, const QDateTime& end) {
    EventDraft d;
    // Each call makes a new id, so two calls for the same proposal give two distinct drafts.
    // Guests carry their address alone here, while editedDraft looks up their names.
    d.id = QUuid::createUuid();
    d.title = title;
    d.calendarKey = calendar.key();
    d.start = start;
    d.durationMinutes = minutes(start, end);
    d.addMeet = meets(draft);
    for (const QString& address : draft.guests) d.guests << GuestPick{address, std::nullopt, std::nullopt};
    d.notes = draft.description.value_or(QString());
    return d;
}

EventDraft editedDraft(EventDraft base, const FindTimePlan& plan, const QString& title,
                       const std::optional<GCalendar>& calendar, const QDateTime& start, const QDateTime& end) {
    const FindTimePlan::Draft& d = plan.draft;
    // Without a calendar the draft keeps the one it came with. `start` and `end` serve only to
    // measure the length; the draft's own start is not moved to `start`.
    if (calendar) base.calendarKey = calendar->key();
    base.title = title;
    base.durationMinutes = minutes(start, end);
    // The plan's guests replace those already in the draft and are not merged with them.
    base.guests.clear();
    for (const QString& address : d.guests) {
        // Stays empty when nobody in the plan has this address; the guest is still added.
        std::optional<QString> name;
        for (const auto& p : plan.people)
            if (p.email.compare(address, Qt::CaseInsensitive) == 0) {
                name = p.name;
                break;
            }
        base.guests << GuestPick{address, name, std::nullopt};
    }
    base.addMeet = meets(d);
    base.notes = d.description.value_or(QString());
    return base;
}

QString followUpPrompt(const QString& text, const QDateTime& start, const QDateTime& end, const Calendar& calendar) {
    // The closing space lets further typing follow directly, as in "Coffee with Ana — looking at
    // Tue, Oct 14 · 9:30 – 10:00 am. ".
    return query(text) + u" \u2014 looking at "_s + shortDay(start) + u" \u00B7 "_s + timeRange(start, end, calendar) +
           u". "_s;
}

// ---- keys ----------------------------------------------------------------------------------------

KeyResult handle(Key key, const KeyState& state) {
    // This comes first so that, during or after a send, escape cannot close the card and submit
    // cannot send again. Escape is still reported as used; the other keys are not.
    if (state.sending) return {Action::none, key == Key::escape};
    // A plan can be present in a phase other than ready, and then neither tab nor edit acts on it.
    const bool shown = state.phase == Phase::ready && state.hasPlan;
    switch (key) {
    case Key::escape: return {Action::close, true};
    case Key::tab:
        if (!state.titleFocused && shown && !state.dirty) return {Action::followUp, true};
        return {Action::none, false};
    case Key::edit:
        if (shown) return {Action::edit, true};
        return {Action::none, false};
    case Key::submit:
        // Submit in the title field only leaves the field; it takes another press to send.
        if (state.titleFocused) return {Action::blurTitle, true};
        // Changed text or a missing plan means planning before sending. While the unchanged text
        // is already being planned, the key is used up without an action, so repeated presses
        // don't restart the request.
        if (state.dirty || !state.hasPlan) {
            if (state.phase == Phase::loading && !state.dirty) return {Action::none, true};
            return {Action::run, true};
        }
        if (state.phase == Phase::ready) return {Action::send, true};
        // Here a plan exists for unchanged text but the phase is not ready, so nothing is sent.
        return {Action::none, true};
    }
    return {};
}

}  // namespace findtime
