// The palette's fixed actions, running a row and the list for a query.

#include "Views/Main/Shell/CommandPalette/CommandPaletteRules.h"

#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace pw {

namespace {

using Item = CommandPalette::Item;
using Page = CommandPalette::Actions::Page;

// Separator_Space takes in the no-break and ideographic spaces, but not the tab, which Unicode
// classes as a control character, hence its own test. Line breaks are control characters too and
// so don't count as blank.
bool paletteBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

}  // namespace

// Keeps references, not copies: the snapshot, the actions and the index must all outlive this
// object.
CommandPalette::CommandPalette(const Snapshot& snapshot, Actions& actions, PaletteIndex& index)
    : m_snapshot(snapshot), m_actions(actions), m_index(index) {}

// Two indexes close in from both ends and the text is cut once. The second loop stops at `from`,
// so a text of blanks only ends with from == to and gives an empty string.
QString CommandPalette::trimmed(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && paletteBlank(text[from])) ++from;
    while (to > from && paletteBlank(text[to - 1])) --to;
    return text.mid(from, to - from);
}

// Skipping empty parts lets "  Sam  Lee" give "Sam". A name that is empty or only spaces has no
// parts and comes back unchanged.
QString CommandPalette::firstName(const QString& displayName) {
    const QStringList pieces = displayName.split(u' ', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? displayName : pieces.first();
}

// Holds one parse, replaced when another text is asked for. The text alone is a sufficient key
// because `now` comes from the snapshot, which is constant here.
QuickAddParser::Result CommandPalette::parsed(const QString& text) {
    if (!m_parsed || m_parsed->first != text) m_parsed.emplace(text, QuickAddParser::parse(text, m_snapshot.now));
    return m_parsed->second;
}

// ---- fixed actions ------------------------------------------------------------------------------

QList<Item> CommandPalette::actions() const {
    // The rows capture the Actions object itself and not `this`, so a row may run after this
    // CommandPalette is gone, as long as the Actions object still lives.
    Actions& act = m_actions;
    const auto row = [](const char* id, const QString& title, const char* glyph, const char* key, const QString& verb,
                        std::function<void()> run) {
        Item item;
        item.id = QString::fromLatin1(id);
        item.kind = Item::Kind::action;
        item.title = title;
        item.glyph = Item::Glyph::lucide(QString::fromLatin1(glyph));
        // A null key leaves the label unset. The shortcut glyphs lie outside Latin-1, so they need
        // fromUtf8, unlike the ids and icon names.
        if (key) item.key = QString::fromUtf8(key);
        item.verb = verb;
        item.run = std::move(run);
        return item;
    };
    const auto calendarIn = [&act](CalendarMode mode) {
        return [&act, mode] {
            act.showPage(Page::calendar);
            act.setMode(mode);
        };
    };
    const QString run = u"Run"_s;
    const QString open = u"Open"_s;
    QList<Item> out;
    out << row("a.newEvent", u"New event"_s, "plus", "⌘N", run, [&act] { act.openNew(QuickCreateKind::event); });
    out << row("a.newTask", u"New task"_s, "circle-check", "⇧⌘N", run, [&act] { act.openNew(QuickCreateKind::task); });
    out << row("a.findTime", u"Find a time\u2026"_s, "calendar-search", "⌥⌘F", u"Find a time"_s,
               [&act] { act.openFindTime(QString()); });
    // The list depends on the query here: once text is typed, results() adds its own "p.ask" row
    // that carries the text, and this one would double it.
    if (trimmed(query).isEmpty())
        out << row("a.ask", u"Ask Plenwick\u2026"_s, "sparkles", "⌘J", u"Ask Plenwick"_s,
                   [&act] { act.ask(QString()); });
    out << row("a.today", u"Go to today"_s, "sun", "⌘T", run, [&act] {
        act.showPage(Page::calendar);
        act.goToToday();
    });
    out << row("a.day", u"Day view"_s, "rectangle-vertical", "⌘1", run, calendarIn(CalendarMode::day));
    out << row("a.week", u"Week view"_s, "columns-3", "⌘2", run, calendarIn(CalendarMode::week));
    out << row("a.month", u"Month view"_s, "calendar", "⌘3", run, calendarIn(CalendarMode::month));
    out << row("a.brief", u"Open today's brief"_s, "sunrise", nullptr, open, [&act] { act.showPage(Page::today); });
    out << row("a.inbox", u"Show what needs you"_s, "inbox", nullptr, open, [&act] { act.showNeedsYou(); });
    out << row("a.refresh", u"Refresh"_s, "refresh-cw", "⌘R", run, [&act] { act.refresh(); });
    out << row("a.settings", u"Settings"_s, "settings", "⌘,", open, [&act] { act.openSettings(); });
    return out;
}

// ---- running ----------------------------------------------------------------------------------

void CommandPalette::run(const QList<Item>& items, std::optional<int> index) {
    // An index that is given but out of range doesn't fall back to the highlight; it goes on to
    // the assistant below. With no rows, the default highlight of 0 fails the same test.
    const int at = index.value_or(highlighted);
    if (at >= 0 && at < items.size()) {
        // The row runs on a copy: closing may drop the list it came from.
        const std::function<void()> action = items[at].run;
        close();
        if (action) action();
        return;
    }
    if (!trimmed(query).isEmpty()) askPlenwick();
}

void CommandPalette::close() { m_actions.closePalette(); }

void CommandPalette::askPlenwick() {
    // The text is taken before close(), so nothing that closing does to the query can change what
    // is asked.
    const QString text = trimmed(query);
    close();
    m_actions.ask(text);
}

void CommandPalette::tab(const QList<Item>& items) {
    if (highlighted >= 0 && highlighted < items.size() && items[highlighted].edit) {
        // Copied before closing for the same reason as in run(): `items` may not survive it.
        const std::function<void()> edit = items[highlighted].edit;
        close();
        edit();
        return;
    }
    askPlenwick();
}

// Finds the row by its exact key label, so the label set in results() is also what makes
// Alt+Return work; the two spellings must stay the same.
std::optional<int> CommandPalette::altReturnRow(const QList<Item>& items) {
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].key == u"⌥⏎"_s) return int(i);
    return std::nullopt;
}

// ---- the list ---------------------------------------------------------------------------------

QString CommandPalette::withGuestAddress(const QString& text, const std::optional<GuestPick>& guest) const {
    // The card plans with the person the palette knows, not whoever else the name may fit.
    const QRegularExpression* pattern = withPattern();
    // A guest without an address leaves nothing to put in. No guest at all is different: then the
    // first typed name that fits a known person with an address is used.
    if (!pattern || (guest && guest->email.isEmpty())) return text;
    for (auto it = pattern->globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (const GoogleAccount& account : m_snapshot.accounts) {
            const std::optional<GuestPick> found = person(m.captured(1), account.email);
            if (found && !found->email.isEmpty() &&
                (!guest || found->email.compare(guest->email, Qt::CaseInsensitive) == 0)) {
                // "with Sam Lee" gives way as a whole, not only "Sam".
                qsizetype length = m.capturedLength(1);
                // With "lunch with sam lee friday", the name captured as "sam" and the person "Sam
                // Lee", rest is " Lee". The text after the capture matches it ignoring case, so
                // length grows from 3 to 7 and the whole name is replaced.
                const QString rest = found->displayName().mid(length);
                if (!rest.isEmpty() && text.mid(m.capturedEnd(1), rest.size()).compare(rest, Qt::CaseInsensitive) == 0)
                    length += rest.size();
                QString out = text;
                // Returns after one replacement, so the match's offsets, which refer to the
                // unchanged text, still hold in the copy.
                return out.replace(m.capturedStart(1), length, found->email);
            }
        }
    }
    return text;
}

QList<Item> CommandPalette::results() {
    const QString q = trimmed(query);
    const QList<Item> fixed = actions();
    QList<Item> matching;
    // Matches anywhere in the title: "view" keeps the day, week and month rows. A blank query
    // keeps every fixed action and needs no search.
    for (const Item& item : fixed)
        if (q.isEmpty() || item.title.contains(q, Qt::CaseInsensitive)) matching << item;
    if (q.isEmpty()) return matching;

    Actions& act = m_actions;
    Item ask;
    ask.id = u"p.ask"_s;
    ask.kind = Item::Kind::plenwick;
    ask.title = u"Ask Plenwick: \u201C"_s + q + u"\u201D"_s;
    ask.glyph = Item::Glyph::lucide(u"sparkles"_s);
    ask.key = u"⌘J"_s;
    ask.verb = u"Ask Plenwick"_s;
    // The trimmed text is captured by value, since the row runs later, when `query` may have
    // changed.
    ask.run = [&act, q] { act.ask(q); };

    const std::optional<Suggestion> suggestion = eventSuggestion(q);
    const bool scheduling = readsLikeScheduling(q);

    QList<Item> head;
    // A request that neither reads like scheduling nor names a guest gets at most the ready-made
    // event. Otherwise the find-a-time row leads, and the event follows it only when the text
    // doesn't start with a request.
    if (!scheduling && (!suggestion || !suggestion->guest)) {
        if (suggestion) head << suggestion->item;
    } else {
        Item find;
        find.id = u"p.findTimes"_s;
        find.kind = Item::Kind::plenwick;
        find.title = suggestion && suggestion->guest
                         ? u"Find a time with "_s + firstName(suggestion->guest->displayName())
                         : u"Find a time: \u201C"_s + q + u"\u201D"_s;
        find.detail = u"See every option on both calendars before the invite goes"_s;
        find.glyph = Item::Glyph::lucide(u"calendar-search"_s);
        find.verb = u"See times"_s;
        // The address is put in now, while the snapshot is at hand; the row then carries only the
        // finished text.
        const QString request = withGuestAddress(q, suggestion ? suggestion->guest : std::nullopt);
        find.run = [&act, request] { act.openFindTime(request); };
        head << find;
        if (suggestion && !startsWithRequest(q)) {
            Item row = suggestion->item;
            // Labels a copy of the suggestion's row, which altReturnRow() then finds.
            row.key = u"⌥⏎"_s;
            head << row;
        }
    }

    QList<Item> found = personResults(q);
    found << eventResults(q);
    found << taskResults(q);

    QList<Item> out;
    // With a head, the assistant's rows come before anything found. Without one, "p.ask" goes
    // last, so the first row is a found item or a matching action; when there are none, it is the
    // only row and still takes Return.
    if (!head.isEmpty()) {
        out << head << ask << found;
        for (const Item& item : std::as_const(matching))
            if (item.id != "a.findTime"_L1) out << item;
    } else {
        out << found << matching << ask;
    }
    return out;
}

}  // namespace pw
