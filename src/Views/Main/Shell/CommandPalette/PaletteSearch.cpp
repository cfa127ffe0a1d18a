// The palette's three searches: people ranked by the meetings shared with the
// user, events by title (coming ones soonest first, then past ones latest
// first, one row per title), tasks by title or notes (open before done).

#include "Views/Main/Shell/CommandPalette/CommandPaletteRules.h"

#include "Support/GridTexts.h"
#include "Views/Main/Shell/CommandPalette/PaletteFormat.h"
#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QSet>

#include <cstring>
#include <string_view>

using namespace Qt::StringLiterals;

namespace pw {

namespace {

using Item = CommandPalette::Item;
using Page = CommandPalette::Actions::Page;

// Words that never count as search terms for people.
const QSet<QString>& searchFillerWords() {
    // Built once on first call and shared afterwards. Callers look up lower-case words, so a new
    // entry has to be in lower case too.
    static const QSet<QString> words{
        u"with"_s,    u"min"_s,       u"mins"_s,      u"minutes"_s,  u"hour"_s,     u"hours"_s,    u"find"_s,
        u"time"_s,    u"meet"_s,      u"call"_s,      u"book"_s,     u"schedule"_s, u"about"_s,    u"the"_s,
        u"and"_s,     u"for"_s,       u"next"_s,      u"this"_s,     u"week"_s,     u"today"_s,    u"tomorrow"_s,
        u"monday"_s,  u"tuesday"_s,   u"wednesday"_s, u"thursday"_s, u"friday"_s,   u"saturday"_s, u"sunday"_s,
        u"morning"_s, u"afternoon"_s, u"evening"_s,   u"coffee"_s,   u"lunch"_s,    u"sync"_s,     u"chat"_s,
    };
    return words;
}

// Both texts are already in lower case, so a plain comparison of their code units will do.
bool searchHasPrefix(const QString& text, const QString& prefix) {
    // The n == 0 test must come before front(), which may not be called on an empty string.
    // Comparing the first character spares most texts the memcmp, and size_t(n) * 2 is the byte
    // count of n UTF-16 code units.
    const qsizetype n = prefix.size();
    return text.size() >= n && (n == 0 || (text.front() == prefix.front() &&
                                           std::memcmp(text.constData(), prefix.constData(), size_t(n) * 2) == 0));
}

// Looks through views on the strings' own storage, so nothing is copied. An empty part is found at
// position 0 and gives true.
bool searchHolds(const QString& text, const QString& part) {
    const auto view = [](const QString& s) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size()));
    };
    return view(text).find(view(part)) != std::u16string_view::npos;
}

// Expects q and terms in lower case and qLetters made from the same q. The tests run from the
// whole text to single terms: for "lunch with sam" the whole text opens no name, but the term
// "sam" still finds a person who has a word beginning with it.
bool searchPersonMatches(const PaletteIndex::Person& p, const QString& q, quint64 qLetters, const QStringList& terms) {
    if (searchHasPrefix(p.nameLower, q) || searchHasPrefix(p.emailLower, q)) return true;
    // A match inside the name needs three characters, so "an" does not find "joanna" while "ann"
    // does. The letter mask is a cheap first test: a name lacking one of q's mask bits cannot hold
    // q, and the slower search is skipped.
    if (q.size() >= 3 && (p.nameLetters & qLetters) == qLetters && searchHolds(p.nameLower, q)) return true;
    for (const QString& term : terms) {
        if (searchHasPrefix(p.emailLower, term)) return true;
        for (const QString& word : p.words)
            if (searchHasPrefix(word, term)) return true;
    }
    return false;
}

QString searchClock(const QDateTime& date) { return PaletteFormat::clock(date) + u' ' + PaletteFormat::meridiem(date); }

bool searchIsMeal(const QString& title) {
    const QString lower = title.toLower();
    for (const char* meal : {"lunch", "dinner", "breakfast", "brunch", "coffee"})
        if (lower.contains(QLatin1StringView(meal))) return true;
    return false;
}

}  // namespace

// Filters everyone in the index by bit masks, confirms the survivors with searchPersonMatches,
// keeps the kPeopleRows lowest ranks and turns those into rows.
QList<Item> CommandPalette::personResults(const QString& text) {
    // Has to run first, because people(), personMasks() and nextEvent() are all read from the
    // index further down.
    m_index.refreshEvents(m_snapshot);
    const QString q = text.toLower();
    const quint64 qLetters = PaletteIndex::letterMask(q);
    // "lunch with sam tomorrow" leaves the single term "sam"; the full text stays in q and is
    // tested as well.
    QStringList terms;
    for (const QString& word : q.split(u' ', Qt::SkipEmptyParts))
        if (word.size() >= 3 && !searchFillerWords().contains(word)) terms << word;

    // Whom the masks cannot rule out: a name or address opening as the text
    // does, a name holding all its runs of three letters, or a word or address opening as a
    // term does (terms have three letters at least). An empty text opens every name.
    const bool testAll = q.isEmpty();
    const bool shortText = q.size() < 3;
    // A text of one or two characters has its opening bit in a mask of its own and takes no part
    // in the trigram test. Terms go into openings whatever the length of q.
    quint64 openings = shortText ? 0 : PaletteIndex::openingBit(q);
    const quint64 shortOpenings = shortText ? PaletteIndex::openingBit(q) : 0;
    for (const QString& term : std::as_const(terms)) openings |= PaletteIndex::openingBit(term);
    const PaletteIndex::Trigrams qTrigrams = PaletteIndex::trigramMask(q);
    // May let through someone who does not match, since searchPersonMatches decides afterwards. It
    // must not reject anyone that function would accept, so a new way of matching there needs its
    // counterpart here.
    const auto mayMatch = [&](const PaletteIndex::PersonMasks& m) {
        return testAll || (m.openings & openings) || (m.shortOpenings & shortOpenings) ||
               (!shortText && (m.nameTrigrams[0] & qTrigrams[0]) == qTrigrams[0] &&
                (m.nameTrigrams[1] & qTrigrams[1]) == qTrigrams[1]);
    };

    // The best few by rank, in one pass.
    const std::vector<PaletteIndex::Person>& people = m_index.people();
    // Runs parallel to people: masks[i] describes people[i].
    const std::vector<PaletteIndex::PersonMasks>& masks = m_index.personMasks();
    std::vector<std::pair<int, const PaletteIndex::Person*>> ranked;
    // One place more than the rows kept, because a new entry is inserted before the worst one is
    // dropped.
    ranked.reserve(kPeopleRows + 1);
    for (size_t i = 0; i < people.size(); ++i) {
        const PaletteIndex::PersonMasks& m = masks[i];
        // With a full list, a rank above the worst kept one cannot get in, so both matching tests
        // are skipped. A lower number is the better rank.
        if (ranked.size() == size_t(kPeopleRows) && m.rank > ranked.back().first) continue;
        if (!mayMatch(m) || !searchPersonMatches(people[i], q, qLetters, terms)) continue;
        // Inserting behind equal ranks keeps the people's own order among ties. If three rows were
        // kept with ranks 0, 2, 2, a new rank 1 would give 0, 1, 2, 2 and the last would go.
        const auto at = std::upper_bound(ranked.begin(), ranked.end(), m.rank,
                                         [](int rank, const auto& entry) { return rank < entry.first; });
        ranked.insert(at, {m.rank, &people[i]});
        if (ranked.size() > size_t(kPeopleRows)) ranked.pop_back();
    }

    // The row's action keeps this reference, not a copy, so it must not run once the object behind
    // m_actions is gone.
    Actions& act = m_actions;
    QList<Item> out;
    for (const auto& [rank, p] : ranked) {
        Item item;
        item.id = u"p."_s + p->emailLower;
        item.kind = Item::Kind::person;
        item.title = p->displayName;
        item.detail = p->attendee.email;
        // A position in m_snapshot.events, negative when there is no event to show. Snapshot and
        // index therefore have to agree here.
        const int next = m_index.nextEvent(*p, m_snapshot.now);
        if (next >= 0) {
            const QDateTime start = m_snapshot.events[next].start;
            item.detail +=
                u" \u00B7 next "_s + PaletteFormat::dayWord(start, m_snapshot.now) + u' ' + searchClock(start);
        }
        item.glyph = Item::Glyph::initials(p->displayName, p->attendee.email);
        item.verb = u"Find a time"_s;
        // Built now and captured by value, because p points into the index, whose contents may
        // change before the row is run.
        const QString prompt = u"Find 30 min with "_s + p->attendee.email;
        item.run = [&act, prompt] { act.openFindTime(prompt); };
        out << item;
    }
    return out;
}

// Walks two orders of the same events, coming ones first, and stops at kEventRows over both
// together. Past events get the rows that coming ones leave free.
QList<Item> CommandPalette::eventResults(const QString& text) {
    const QuickAddParser::Result parse = parsed(text);
    // When a date was read from the text, the search uses the title the parser left over;
    // otherwise it uses the whole text.
    const QString needle = trimmed(parse.date ? parse.title : text);
    if (needle.isEmpty()) return {};
    m_index.refreshEvents(m_snapshot);
    // The needle is kept in the index, and titleMatches() below tests against it, so it must be
    // set before either walk.
    if (!m_index.setTitleNeedle(needle)) return {};
    const qint64 now = m_snapshot.now.toMSecsSinceEpoch();
    const PaletteIndex::Walks walks = m_index.walksFrom(now);

    struct Found {
        int event;
        bool last;
    };
    QList<Found> found;
    QSet<QString> keys;
    // The suffix gives the "last time" row a key of its own, so it can stand beside a coming event
    // of the same title. Without it the coming row would suppress it.
    const auto take = [&](int event, bool last) {
        const QString key = last ? m_index.titleKey(event) + u"|last"_s : m_index.titleKey(event);
        if (keys.contains(key)) return;
        keys.insert(key);
        found << Found{event, last};
    };
    const std::vector<int>& coming = m_index.byStart();
    for (size_t i = walks.coming; i < coming.size(); ++i) {
        if (found.size() >= kEventRows) break;
        const int event = coming[i];
        // The end decides, not the start: a meeting from 9:00 to 10:00 still counts as coming at
        // 9:30. The second walk uses the opposite test, so no event is taken by both.
        if (m_index.endOf(event) >= now && m_index.titleMatches(event)) take(event, false);
    }
    bool first = true;
    const std::vector<int>& past = m_index.byStartDescending();
    for (size_t i = walks.past; i < past.size(); ++i) {
        if (found.size() >= kEventRows) break;
        const int event = past[i];
        if (m_index.endOf(event) >= now || !m_index.titleMatches(event)) continue;
        // This order runs from the latest start back, so the first match is the most recent
        // occurrence and the one marked as last time.
        take(event, first);
        first = false;
    }

    Actions& act = m_actions;
    QList<Item> out;
    for (const Found& f : std::as_const(found)) {
        const CalendarEvent& event = m_snapshot.events[f.event];
        Item item;
        item.id = u"e."_s + event.id;
        item.kind = Item::Kind::event;
        // displayTitle may be unset, and the event's own title then stands in. The glyph below is
        // chosen from the event's own title in either case.
        item.title = m_snapshot.displayTitle ? m_snapshot.displayTitle(event) : event.title;
        item.detail = PaletteFormat::dayLabel(event.start, m_snapshot.now) + u" \u00B7 "_s +
                      (event.isAllDay ? u"All day"_s : gridtext::gridRange(event.start, event.end));
        if (f.last) item.detail += u" \u00B7 last time"_s;
        if (event.needsMyReply()) item.detail += u" \u00B7 waiting on you"_s;
        else if (event.myResponse == u"declined"_s) item.detail += u" \u00B7 declined"_s;
        item.glyph = Item::Glyph::lucide(searchIsMeal(event.title) ? u"utensils"_s : u"calendar"_s);
        item.verb = u"Open"_s;
        // A copy of the id, so that the action does not depend on the snapshot's event list.
        const QString id = event.id;
        item.run = [&act, id] {
            act.showPage(Page::calendar);
            act.revealEvent(id);
        };
        out << item;
    }
    return out;
}

QList<Item> CommandPalette::taskResults(const QString& text) {
    m_index.refreshTasks(m_snapshot);
    // taskMatches() tests against this needle, so it has to be set before the loop.
    m_index.setTaskNeedle(text);
    // Open tasks in store order, then done ones: the first few of each are enough.
    QList<int> open;
    QList<int> done;
    const std::vector<PaletteIndex::Task>& tasks = m_index.tasks();
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Ends only when the open list is full. A full done list just skips further done tasks,
        // because an open one may still follow and takes precedence.
        if (open.size() >= kTaskRows) break;
        QList<int>& into = tasks[i].completed ? done : open;
        if (into.size() >= kTaskRows) continue;
        // i counts within the index, while tasks[i].index is the position in m_snapshot.tasks used
        // for the rows below.
        if (m_index.taskMatches(i)) into << tasks[i].index;
    }
    QList<int> rows = open;
    // Done tasks fill what is left: with room for five rows and two open matches, at most three
    // done ones follow.
    for (int index : std::as_const(done))
        if (rows.size() < kTaskRows) rows << index;

    Actions& act = m_actions;
    QList<Item> out;
    for (int index : std::as_const(rows)) {
        const TaskItem& task = m_snapshot.tasks[index];
        Item item;
        item.id = u"t."_s + task.id.toString(QUuid::WithoutBraces).toUpper();
        item.kind = Item::Kind::task;
        item.title = task.title;
        // Completion is tested first, so a finished task that still has a scheduled start reads
        // "Done" and not its time.
        if (task.isCompleted) item.detail = u"Done"_s;
        else if (!task.scheduledStart) item.detail = u"Inbox \u00B7 not scheduled"_s;
        else
            item.detail =
                PaletteFormat::dayWord(*task.scheduledStart, m_snapshot.now) + u' ' + searchClock(*task.scheduledStart);
        item.glyph = Item::Glyph::lucide(task.isCompleted ? u"square-check"_s : u"circle-check"_s);
        item.verb = u"Open"_s;
        // Captures the whole task by value; the action shows it as it was when the search ran.
        item.run = [&act, task] {
            act.showPage(Page::tasks);
            act.showTask(task);
        };
        out << item;
    }
    return out;
}

}  // namespace pw
