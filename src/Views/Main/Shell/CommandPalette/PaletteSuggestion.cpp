// The ready-made event of a typed request ("lunch with sam tomorrow"), and the
// two readings of the text that decide how prominently scheduling is offered.

#include "Views/Main/Shell/CommandPalette/CommandPaletteRules.h"

#include "Models/FindTimePlan.h"
#include "Support/Calendar.h"
#include "Support/GridTexts.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardRules.h"
#include "Views/Main/Shell/CommandPalette/PaletteFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace pw {

namespace {

using Item = CommandPalette::Item;

// Starts are minutes after midnight: 720 is 12:00, 750 is 12:30 and 1110 is 18:30. When a title
// holds several meal words, the order of the table decides and not their order in the title.
struct MealTimes {
    const char* word;
    std::array<int, 3> minutes;  // 0 ends the list
};
// The first meal word the title holds gives its candidate starts, in this order.
constexpr std::array<MealTimes, 4> kMealTimes{{
    {"lunch", {720, 750, 780}},
    {"breakfast", {510, 540, 0}},
    {"dinner", {1110, 1140, 0}},
    {"coffee", {600, 900, 0}},
}};

// Has no case-insensitive option, so the text must be in lower case. The word boundaries keep
// "booking" from counting as "book".
const QRegularExpression& suggestionRequestWords() {
    static const QRegularExpression re(u"\\b(find|schedule|book|set up)\\b"_s);
    return re;
}

// Group 1 is the number and group 2 the unit, for text in lower case. The closing boundary makes
// the whole unit match, so "3 months" is not read as three minutes.
const QRegularExpression& suggestionLength() {
    static const QRegularExpression re(u"\\b(\\d+)\\s*(m|min|mins|minutes|h|hr|hrs|hour|hours)\\b"_s);
    return re;
}

// The length a request names ("30 min", "2h", "half an hour"), else an hour.
int suggestionMinutes(const QString& lowered) {
    constexpr int kShortest = 5;
    constexpr int kLongest = 8 * 60;
    if (const QRegularExpressionMatch m = suggestionLength().match(lowered); m.hasMatch()) {
        // Four digits are plenty and keep the number from overflowing: "123456 min" is read as
        // 1234 and clamped to 480. "2h" gives 120, and "0 min" is raised to 5.
        const qint64 n = m.captured(1).left(4).toLongLong();
        const qint64 minutes = m.captured(2).startsWith(u'h') ? n * 60 : n;
        return int(std::clamp<qint64>(minutes, kShortest, kLongest));
    }
    // Reached only when no length in digits was found, so "45 min, not half an hour" gives 45.
    if (lowered.contains("half an hour"_L1)) return 30;
    return 60;
}

// The text in lower case without blanks at either end.
QString suggestionLowered(const QString& text) { return CommandPalette::trimmed(text.toLower()); }

// Each opener needs a blank behind it: "find sam" counts, while "findings" and a lone "find" do
// not.
bool suggestionOpensWith(const QString& q, std::initializer_list<const char*> openers) {
    for (const char* opener : openers)
        if (q.startsWith(QLatin1StringView(opener) + u' ')) return true;
    return false;
}

// Declined and cancelled events leave their time free; everything else blocks it.
bool suggestionBusyIn(const CalendarEvent& event) {
    return event.myResponse != u"declined"_s && event.status != "cancelled"_L1;
}

// Both comparisons are strict, so events that merely touch do not overlap: one ending at 12:30
// leaves a 12:30 start free.
bool suggestionOverlaps(const CalendarEvent& event, const QDateTime& start, const QDateTime& end) {
    return event.start < end && event.end > start;
}

QString suggestionCapitalised(QString text) {
    if (!text.isEmpty()) text.replace(0, 1, text.left(1).toUpper());
    return text;
}

}  // namespace

// Group 1 is a single word that starts with a letter and may go on with letters, apostrophes, dots
// and hyphens, as in "with Jean-Luc tomorrow". Callers must check for null, which stands for a
// pattern that failed to compile.
const QRegularExpression* CommandPalette::withPattern() {
    static const QRegularExpression re(u"\\bwith\\s+([\\p{L}][\\p{L}'’.\\-]*)"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re.isValid() ? &re : nullptr;
}

// Any one sign is enough: an opening request word, a phrase such as "30 min with", a request word
// anywhere, or an address together with a length. A single word is never taken as scheduling.
bool CommandPalette::readsLikeScheduling(const QString& text) {
    const QString q = suggestionLowered(text);
    const QStringList words = q.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2) return false;
    if (suggestionOpensWith(q, {"find", "schedule", "book", "set up", "setup", "meet"})) return true;
    for (const char* phrase : {"time with", "min with", "mins with", "minutes with", "hour with", "hours with",
                               "hr with", "meet with", "call with", "find time", "find a time"})
        if (q.contains(QLatin1StringView(phrase))) return true;
    // Away from the start a request word needs at least three words around it: "team schedule"
    // stays a search, "team schedule today" does not.
    if (words.size() >= 3 && suggestionRequestWords().match(q).hasMatch()) return true;
    return FindTimePlan::firstEmail(text).has_value() &&
           (suggestionLength().match(q).hasMatch() || q.contains("an hour"_L1));
}

// Judges by the opening words alone. "meet" is not among them, so "meet sam" reads like scheduling
// above but does not start with a request here.
bool CommandPalette::startsWithRequest(const QString& text) {
    return suggestionOpensWith(suggestionLowered(text),
                               {"find", "schedule", "book", "set up", "setup", "get time", "grab time"});
}

// Finds the first known person whose first name is the typed word, ignoring case. The whole word
// has to agree: "sam" finds "Sam Lee" but not "Samantha Lee".
std::optional<GuestPick> CommandPalette::person(const QString& name, const QString& account) const {
    const QString n = name.toLower();
    if (n.size() < 2 || !m_snapshot.knownPeople) return std::nullopt;
    // Asked on every keystroke over everyone met: compared in place, nothing copied.
    const auto own = [this](const QString& email) {
        return std::any_of(m_snapshot.accounts.cbegin(), m_snapshot.accounts.cend(),
                           [&](const GoogleAccount& a) { return a.email.compare(email, Qt::CaseInsensitive) == 0; });
    };
    // Returns a view into the string it was given, which must outlive the result; a temporary
    // argument would leave it dangling.
    const auto firstWord = [](const std::optional<QString>& name) {
        const QStringView text = name ? QStringView(*name) : QStringView();
        qsizetype from = 0;
        while (from < text.size() && text[from] == u' ') ++from;
        qsizetype to = from;
        while (to < text.size() && text[to] != u' ') ++to;
        return text.mid(from, to - from);
    };
    // The given account comes first, so its people win over namesakes known to the other accounts.
    QStringList order{account};
    for (const GoogleAccount& a : m_snapshot.accounts)
        if (a.email != account) order << a.email;
    for (const QString& email : std::as_const(order)) {
        // Held by name: a loop over the returned list would copy the store's kept one.
        const QList<GuestPick> known = m_snapshot.knownPeople(email);
        for (const GuestPick& pick : known) {
            const QStringView word = firstWord(pick.name);
            if (word.isEmpty() || word.compare(n, Qt::CaseInsensitive) != 0 || own(pick.email)) continue;
            return pick;
        }
    }
    return std::nullopt;
}

// For a meal, tries the usual times of that meal in table order; otherwise, or when none of them
// is both ahead and free, leaves the choice to nextFreeSlot. Without that callback the day is
// returned as it came.
QDateTime CommandPalette::suitableStart(const QString& title, const QDateTime& day, int minutes) const {
    const QString lower = title.toLower();
    const MealTimes* meal = nullptr;
    for (const MealTimes& m : kMealTimes)
        if (lower.contains(QLatin1StringView(m.word))) {
            meal = &m;
            break;
        }
    if (meal) {
        const Calendar calendar = Calendar::current();
        QList<CalendarEvent> busy;
        if (m_snapshot.myTimedEvents)
            for (const CalendarEvent& event : m_snapshot.myTimedEvents(day))
                if (suggestionBusyIn(event)) busy << event;
        for (int minute : meal->minutes) {
            if (minute == 0) break;
            const QDateTime start = calendar.dateAtMinute(minute, day);
            const QDateTime end = start.addSecs(qint64(minutes) * 60);
            // A candidate must lie strictly ahead, so a start equal to now is passed over.
            if (!(start > m_snapshot.now)) continue;
            // For an hour's lunch with a meeting from 12:00 to 12:30, the 12:00 start overlaps and
            // 12:30 is returned, as touching the meeting's end is no overlap.
            const bool free = std::none_of(busy.cbegin(), busy.cend(),
                                           [&](const CalendarEvent& e) { return suggestionOverlaps(e, start, end); });
            if (free) return start;
        }
    }
    return m_snapshot.nextFreeSlot ? m_snapshot.nextFreeSlot(day, minutes) : day;
}

// Gives nothing unless the text holds a date, some title remains and there is a calendar to write
// to. The steps on the title depend on their order: the place is split off, then the guest is
// looked up, then the first letter is raised.
std::optional<CommandPalette::Suggestion> CommandPalette::eventSuggestion(const QString& text) {
    const QuickAddParser::Result parse = parsed(text);
    if (!parse.date) return std::nullopt;

    const QList<GCalendar>& writable = m_snapshot.writableCalendars;
    const auto primary =
        std::find_if(writable.cbegin(), writable.cend(), [](const GCalendar& c) { return c.isPrimary; });
    if (writable.isEmpty()) return std::nullopt;
    // Prefers the first calendar marked primary and falls back on the first writable one. Its
    // account also decides whose contacts are asked first.
    const GCalendar calendar = primary != writable.cend() ? *primary : writable.first();

    QString title = trimmed(parse.title);
    if (title.isEmpty()) return std::nullopt;

    std::optional<QString> place;
    if (const qcrules::PlaceSplit split = qcrules::splitPlace(title); split.place) {
        place = split.place;
        title = trimmed(split.text);
    }

    std::optional<GuestPick> guest;
    QString guestName;
    if (const QRegularExpression* pattern = withPattern()) {
        const QRegularExpressionMatch m = pattern->match(title);
        if (m.hasMatch()) {
            const QString typed = m.captured(1);
            guest = person(typed, calendar.accountEmail);
            // Only a known person changes the title: the name as typed gives way to the person's
            // first name, so "lunch with sam" becomes "lunch with Sam". The captured offsets hold
            // because title has not changed since the match.
            if (guest) {
                guestName = firstName(guest->displayName());
                if (guestName.isEmpty()) guestName = typed;
                title.replace(m.capturedStart(1), m.capturedLength(1), guestName);
            }
        }
    }
    title = suggestionCapitalised(title);

    // "30 min with priya tomorrow" is half an hour, not the usual hour.
    const int minutes = suggestionMinutes(suggestionLowered(text));
    const Calendar cal = Calendar::current();
    // A typed time is kept, aligned by alignedToFive, even if it collides with something. Only a
    // request without a time goes looking for a free start.
    const QDateTime start =
        parse.hasTime ? qcrules::alignedToFive(*parse.date, cal) : suitableStart(title, *parse.date, minutes);
    const QDateTime end = start.addSecs(qint64(minutes) * 60);

    // The first overlapping event is enough; it is named in the detail line and does not prevent
    // the suggestion.
    std::optional<CalendarEvent> conflict;
    if (m_snapshot.myTimedEvents)
        for (const CalendarEvent& event : m_snapshot.myTimedEvents(start))
            if (suggestionBusyIn(event) && suggestionOverlaps(event, start, end)) {
                conflict = event;
                break;
            }

    QStringList parts;
    if (place) parts << *place;
    if (!conflict) parts << u"you\u2019re free"_s;
    else parts << u"overlaps "_s + (m_snapshot.displayTitle ? m_snapshot.displayTitle(*conflict) : conflict->title);
    if (guest) parts << u"invite goes to "_s + guestName;

    EventDraft draft;
    draft.title = title;
    draft.calendarKey = calendar.accountEmail + u'|' + calendar.id;
    draft.start = start;
    draft.durationMinutes = minutes;
    // Needs a guest and a calendar whose provider is not "microsoft"; a calendar without a
    // provider counts as not being one.
    draft.addMeet = guest && calendar.calendarProvider.value_or(QString()) != "microsoft"_L1;
    if (guest) draft.guests = {*guest};
    draft.location = place.value_or(QString());

    Actions& act = m_actions;
    Item item;
    item.id = u"p.create"_s;
    item.kind = Item::Kind::plenwick;
    item.title =
        title + u", "_s + PaletteFormat::weekdayWord(start, m_snapshot.now) + u' ' + gridtext::gridRange(start, end);
    // Raised after joining, so whichever part comes first gets the capital: "You’re free" without
    // a place, the place's name with one.
    item.detail = suggestionCapitalised(parts.join(u" \u00B7 "_s));
    item.glyph = Item::Glyph::lucide(u"sparkles"_s);
    item.verb = guest ? u"Send invite"_s : u"Create"_s;
    // Holds its own copy of the draft, so running the row creates what was worked out here,
    // whatever is typed later.
    item.run = [&act, start, draft] {
        act.showPage(Actions::Page::calendar);
        act.jump(start);
        act.createEvent(draft);
    };
    // Hands over the raw text instead of the draft. It is set before openNew, so that it is
    // already waiting when the card opens.
    item.edit = [&act, text] {
        act.setPendingText(text);
        act.showPage(Actions::Page::calendar);
        act.openNew(QuickCreateKind::event);
    };
    return Suggestion{std::move(item), guest, minutes};
}

}  // namespace pw
