// The command palette's fixed actions, running rows, the list for a query, the
// ready-made event of a typed request and the two readings of the text, over a
// small world of Ana's (Tuesday 14 January 2025, 10:12, New York, en_US).

#include "PaletteTestWorld.h"

#include <QTest>

namespace tst_CommandPaletteRules {
using namespace Qt::StringLiterals;
using namespace palettetest;

namespace {

// The fixed actions in the order the palette lists them. The order is part of the expectation:
// fixedActions compares whole id lists, and the blank queries in results_data expect exactly these
// twelve rows. A new or moved action has to be placed here at the same position.
const QStringList kAllActions{u"a.newEvent"_s, u"a.newTask"_s, u"a.findTime"_s, u"a.ask"_s,
                              u"a.today"_s,    u"a.day"_s,     u"a.week"_s,     u"a.month"_s,
                              u"a.brief"_s,    u"a.inbox"_s,   u"a.refresh"_s,  u"a.settings"_s};

// Sam Lee and Samantha Ortiz met on Monday; a daily stand-up; two tasks.
void furnish(World& w) {
    // Both guests have first names that begin with sam, so a query with "sam" lists two person
    // rows, while a lookup by that first name has to settle on one of them.
    w.addEvent(
        u"Planning with Sam"_s, u"2025-01-13 15:00"_s, 60,
        {person(u"sam.lee@example.com"_s, u"Sam Lee"_s), person(u"samantha@example.com"_s, u"Samantha Ortiz"_s)});
    // A guest who shares the user's own first name. personByFirstName needs her to show that "ana"
    // finds another person and not the user.
    w.addEvent(u"1:1 with Ana"_s, u"2025-01-13 16:00"_s, 30, {person(u"ana.mills@example.com"_s, u"Ana Mills"_s)});
    // The expected rows name this event by the id ending in ev2, and it is the third one added, so
    // an event put in before it would shift the ids in results_data. It lies on Thursday the 16th
    // and leaves Wednesday, the day the suggestion rows ask for, free.
    w.addEvent(u"Weekly sync"_s, u"2025-01-16 09:00"_s, 30);
    w.addTask(u"Write the weekly notes"_s);
}

}  // namespace

// Most tests build a World of their own, set up its snapshot, ask w.rules(query) for a palette and
// compare either the rows it returns or what running a row wrote into w.actions. There, calls is
// one log in order of execution and drafts holds the events handed to the editor. Because the log
// grows for the life of a World, a test that acts twice clears it or looks at the last entry. The
// last two tests call static functions on plain text and need no World.
class TestCommandPaletteRules : public QObject {
    Q_OBJECT

    std::optional<WrittenIn> m_writtenIn;

private slots:
    // QtTest calls init before every data row, not once per test function, so each row gets a
    // freshly built WrittenIn. The _data functions run before init, outside its lifetime, which is
    // why their rows hold finished strings.
    void init() { m_writtenIn.emplace(); }
    // Runs after a failed row as well, since a failing QCOMPARE or QVERIFY merely returns from the
    // test function. The object is therefore gone before the next row builds its own.
    void cleanup() { m_writtenIn.reset(); }

    void fixedActions_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("withAsk");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("spaces and tabs") << u" \t  "_s << true;
        // Blank is wider than ASCII here: U+00A0 and U+3000 count as nothing typed, just like a
        // space or a tab.
        QTest::newRow("no-break and ideographic spaces") << u"\u00A0\u3000"_s << true;
        QTest::newRow("text") << u"lunch"_s << false;
        // The line break is the exception among the white space: it counts as typed text, so the
        // fixed ask action disappears.
        QTest::newRow("a line break is text") << u"\n"_s << false;
    }
    void fixedActions() {
        QFETCH(QString, query);
        QFETCH(bool, withAsk);
        World w;
        const QList<Item> actions = w.rules(query).actions();
        QStringList expected = kAllActions;
        // Once there is text, results() offers the p.ask row that carries it, so the fixed ask
        // action drops out and eleven of the twelve remain.
        if (!withAsk) expected.removeAll(u"a.ask"_s);
        QCOMPARE(World::ids(actions), expected);
        for (const Item& item : actions) {
            QCOMPARE(item.kind, Item::Kind::action);
            QVERIFY(item.detail.isEmpty());
            // No edit step means that Tab has no editor to open from a fixed action.
            QVERIFY(!item.edit);
        }
        // The brief and what needs you carry no key label.
        for (const Item& item : actions) QCOMPARE(bool(item.key), item.id != "a.brief"_L1 && item.id != "a.inbox"_L1);
        // The rules keep the label in its Mac form. The model's test expects Ctrl+N for the same
        // first row, so the conversion for display happens above the rules. Indexing is fine here
        // because the id comparison has already ended the test if the list was empty.
        QCOMPARE(*actions[0].key, u"⌘N"_s);
    }

    // Running each fixed action: the palette closes before the action runs.
    void runningFixedActions_data() {
        QTest::addColumn<QString>("id");
        // The complete log, in order. It is compared as a whole, so an additional call fails the
        // row just as a missing one does.
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("new event") << u"a.newEvent"_s << QStringList{u"close"_s, u"new event"_s};
        QTest::newRow("new task") << u"a.newTask"_s << QStringList{u"close"_s, u"new task"_s};
        // The trailing space belongs to the entry: the log holds "find " followed by the text
        // handed over, and with an empty query that text is empty.
        QTest::newRow("find a time") << u"a.findTime"_s << QStringList{u"close"_s, u"find "_s};
        QTest::newRow("ask") << u"a.ask"_s << QStringList{u"close"_s, u"ask"_s};
        // Two steps after closing: the calendar page has to be shown before it can go to today.
        // The brief's "page today" below is a different page, not this jump.
        QTest::newRow("today") << u"a.today"_s << QStringList{u"close"_s, u"page calendar"_s, u"today"_s};
        QTest::newRow("month") << u"a.month"_s << QStringList{u"close"_s, u"page calendar"_s, u"mode month"_s};
        QTest::newRow("brief") << u"a.brief"_s << QStringList{u"close"_s, u"page today"_s};
        QTest::newRow("needs you") << u"a.inbox"_s << QStringList{u"close"_s, u"needs you"_s};
        QTest::newRow("refresh") << u"a.refresh"_s << QStringList{u"close"_s, u"refresh"_s};
        QTest::newRow("settings") << u"a.settings"_s << QStringList{u"close"_s, u"settings"_s};
    }
    void runningFixedActions() {
        QFETCH(QString, id);
        QFETCH(QStringList, calls);
        World w;
        pw::CommandPalette& palette = w.rules();
        const QList<Item> items = palette.results();
        // Looks the row up by id, so these rows do not depend on the list order. indexOf gives -1
        // for an id that is not there, and the check below stops the test before run gets that
        // index.
        const int index = int(World::ids(items).indexOf(id));
        QVERIFY(index >= 0);
        palette.run(items, index);
        QCOMPARE(w.actions.calls, calls);
    }

    void runningWithoutARow_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("calls");
        // The text is trimmed before it is handed over: "  lunch " arrives as "lunch".
        QTest::newRow("text goes to the assistant") << u"  lunch "_s << QStringList{u"close"_s, u"ask lunch"_s};
        // An empty log means that not even close was called: Return on a blank query with no row
        // leaves the palette open.
        QTest::newRow("blank does nothing") << u"   "_s << QStringList{};
    }
    void runningWithoutARow() {
        QFETCH(QString, query);
        QFETCH(QStringList, calls);
        World w;
        pw::CommandPalette& palette = w.rules(query);
        // An index left over from a longer list. With no rows and no index passed, run has to fall
        // back to the text instead of using this value to reach into the empty list.
        palette.highlighted = 3;  // stale
        palette.run({}, std::nullopt);
        QCOMPARE(w.actions.calls, calls);
    }

    void tabAndAltReturn() {
        World w;
        furnish(w);
        pw::CommandPalette& palette = w.rules(u"lunch tomorrow"_s);
        const QList<Item> items = palette.results();
        QCOMPARE(items.first().id, u"p.create"_s);
        QVERIFY(!pw::CommandPalette::altReturnRow(items));  // not scheduling, no guest: its own (absent) key
        // tab takes its row from highlighted, not from an argument, so this has to be set before
        // the call.
        palette.highlighted = 0;
        // Tab opens the editor with the typed text as pending input instead of creating the event.
        // The pending text is stored before "new event", so it is there when the editor opens.
        palette.tab(items);
        QCOMPARE(w.actions.calls,
                 (QStringList{u"close"_s, u"pending lunch tomorrow"_s, u"page calendar"_s, u"new event"_s}));

        // Both palettes write to the same log, so it is emptied before the second one acts.
        w.actions.calls.clear();
        pw::CommandPalette& other = w.rules(u"lunch tomorrow"_s);
        other.highlighted = 1;  // the ask row: no editor
        other.tab(other.results());
        QCOMPARE(w.actions.calls, (QStringList{u"close"_s, u"ask lunch tomorrow"_s}));
    }

    // The list for a query, by row id.
    void results_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("nothing typed") << QString() << kAllActions;
        QTest::newRow("only spaces") << u"   "_s << kAllActions;
        QTest::newRow("nothing matches") << u"zzqx"_s << QStringList{u"p.ask"_s};
        // When neither a find-time row nor a ready-made event leads the list, what was found comes
        // first and the ask row closes it. In the rows below that do have such a head, ask follows
        // directly after it and the found rows come last.
        QTest::newRow("week: found, actions, ask last")
            << u"week"_s << QStringList{u"e.ana@example.com|primary|ev2"_s, u"t."_s, u"a.week"_s, u"p.ask"_s};
        // One word does not read as scheduling, so there is no p.findTimes row and the fixed
        // action remains.
        QTest::newRow("find with an empty head keeps Find a time")
            << u"find"_s << QStringList{u"a.findTime"_s, u"p.ask"_s};
        // The text names no day, so eventSuggestion has nothing to offer and p.create is absent.
        QTest::newRow("scheduling without a suggestion")
            << u"find time with sam"_s
            << QStringList{u"p.findTimes"_s, u"p.ask"_s, u"p.sam.lee@example.com"_s, u"p.samantha@example.com"_s};
        QTest::newRow("a known guest: find-time, the event, ask")
            << u"lunch with sam tomorrow"_s
            << QStringList{u"p.findTimes"_s, u"p.create"_s, u"p.ask"_s, u"p.sam.lee@example.com"_s,
                           u"p.samantha@example.com"_s};
        // Same text as the row above but for the leading verb. startsWithRequest is true for it,
        // which removes p.create even though a day and a known guest are present.
        QTest::newRow("opened with a request verb: no event row")
            << u"schedule lunch with sam tomorrow"_s
            << QStringList{u"p.findTimes"_s, u"p.ask"_s, u"p.sam.lee@example.com"_s, u"p.samantha@example.com"_s};
        QTest::newRow("no guest, not scheduling: the event, ask, found")
            << u"sync tomorrow"_s << QStringList{u"p.create"_s, u"p.ask"_s, u"e.ana@example.com|primary|ev2"_s};
        // The no-break space and the tab are trimmed too, so the rows equal those for plain
        // "week".
        QTest::newRow("spaces never reach the rows")
            << u"  \u00A0week\t "_s
            << QStringList{u"e.ana@example.com|primary|ev2"_s, u"t."_s, u"a.week"_s, u"p.ask"_s};
    }
    void results() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        World w;
        furnish(w);
        // A task's id has a part that the expectations do not fix, so the loop below cuts it to
        // the prefix "t." before comparing. Event ids stay whole.
        QStringList got = World::ids(w.rules(query).results());
        for (QString& id : got)
            if (id.startsWith(u"t."_s)) id = u"t."_s;
        QCOMPARE(got, ids);
    }

    void assistantRows() {
        World w;
        furnish(w);
        // The indexes below rely on the order proved in results(): 0 is p.findTimes, 1 is p.create
        // and 2 is p.ask.
        const QList<Item> items = w.rules(u"lunch with sam tomorrow"_s).results();
        QCOMPARE(items[0].title, u"Find a time with Sam"_s);
        QCOMPARE(items[0].verb, u"See times"_s);
        QCOMPARE(*items[1].key, u"⌥⏎"_s);
        // The index has to match the row that shows the Option-Return label, or the key would run
        // a different row from the one that advertises it.
        QCOMPARE(pw::CommandPalette::altReturnRow(items), 1);
        QCOMPARE(items[2].title, u"Ask Plenwick: \u201Clunch with sam tomorrow\u201D"_s);
        QCOMPARE(*items[2].key, u"⌘J"_s);

        // With no guest to name, the title quotes the typed text instead.
        const QList<Item> plain = w.rules(u"find time"_s).results();
        QCOMPARE(plain[0].title, u"Find a time: \u201Cfind time\u201D"_s);
        plain[0].run();
        // The first "find " is the log's own prefix, the rest is the query. Only the last entry is
        // compared.
        QCOMPARE(w.actions.calls.last(), u"find find time"_s);
    }

    // The ready-made event for a typed request on Wednesday 15 January.
    void suggestion_data() {
        QTest::addColumn<QString>("text");
        // An empty string leaves the day free. The status word is optional and separated from the
        // times by one space.
        QTest::addColumn<QString>("busy");  // "HH:mm-HH:mm[ declined|cancelled]" on the 15th, comma separated
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("meet");
        QTest::addColumn<QString>("location");

        QTest::newRow("lunch with a known guest, free")
            << u"lunch with sam tomorrow"_s << QString() << u"google"_s << u"Lunch with Sam, tomorrow 12:00 – 1:00"_s
            << u"You\u2019re free \u00B7 invite goes to Sam"_s << u"12:00"_s << true << QString();
        // Lunch starts at noon by default. A meeting until 12:30 pushes it to the next free lunch
        // time, and the length stays an hour.
        QTest::newRow("a busy noon moves to 12:30")
            << u"lunch with sam tomorrow"_s << u"12:00-12:30"_s << u"google"_s
            << u"Lunch with Sam, tomorrow 12:30 – 1:30"_s << u"You\u2019re free \u00B7 invite goes to Sam"_s
            << u"12:30"_s << true << QString();
        // Busy from 12:00 to 14:00 leaves no lunch time, so the general search decides. In this
        // world it answers 16:00, as it does in the searched rows of suggestionLength_data.
        QTest::newRow("every lunch time busy: the free-slot search")
            << u"lunch with sam tomorrow"_s << u"12:00-14:00"_s << u"google"_s
            << u"Lunch with Sam, tomorrow 4:00 – 5:00"_s << u"You\u2019re free \u00B7 invite goes to Sam"_s
            << u"16:00"_s << true << QString();
        // Both meetings cover noon, yet the suggestion stays at 12:00 and still says free.
        QTest::newRow("a declined and a cancelled meeting do not count")
            << u"lunch with sam tomorrow"_s << u"11:30-13:30 declined,11:00-14:00 cancelled"_s << u"google"_s
            << u"Lunch with Sam, tomorrow 12:00 – 1:00"_s << u"You\u2019re free \u00B7 invite goes to Sam"_s
            << u"12:00"_s << true << QString();
        // 3:07 is rounded down to 3:05, and an hour later is 4:05. A typed time is kept even when
        // something is in the way: the meeting from 15:30 to 16:00 is reported in the detail and
        // does not move the start.
        QTest::newRow("a typed time cut to five minutes, overlapping")
            << u"review tomorrow 3:07pm"_s << u"15:30-16:00"_s << u"google"_s << u"Review, tomorrow 3:05 – 4:05"_s
            << u"Overlaps busy"_s << u"15:05"_s << false << QString();
        // The place leaves the title and goes to the location and the detail. It does not stop the
        // call from being added, which depends on there being a guest and on the calendar's
        // provider.
        QTest::newRow("a place") << u"coffee with sam at Blue Bottle tomorrow"_s << QString() << u"google"_s
                                 << u"Coffee with Sam, tomorrow 10:00 – 11:00"_s
                                 << u"Blue Bottle \u00B7 you\u2019re free \u00B7 invite goes to Sam"_s << u"10:00"_s
                                 << true << u"Blue Bottle"_s;
        // Text after "at" that contains a comma is not taken as a place, so it stays in the title
        // and the location is empty. There is no guest either, hence no call.
        QTest::newRow("a place with a comma is none")
            << u"coffee at Main St, Suite 4 tomorrow"_s << QString() << u"google"_s
            << u"Coffee at Main St, Suite 4, tomorrow 10:00 – 11:00"_s << u"You\u2019re free"_s << u"10:00"_s << false
            << QString();
        QTest::newRow("a Microsoft calendar adds no call")
            << u"lunch with sam tomorrow"_s << QString() << u"microsoft"_s << u"Lunch with Sam, tomorrow 12:00 – 1:00"_s
            << u"You\u2019re free \u00B7 invite goes to Sam"_s << u"12:00"_s << false << QString();
        // A name that matches nobody keeps its typed spelling in the title, and the draft gets no
        // guest and no call.
        QTest::newRow("an unknown name invites nobody")
            << u"lunch with zed tomorrow"_s << QString() << u"google"_s << u"Lunch with zed, tomorrow 12:00 – 1:00"_s
            << u"You\u2019re free"_s << u"12:00"_s << false << QString();
    }
    void suggestion() {
        QFETCH(QString, text);
        QFETCH(QString, busy);
        QFETCH(QString, provider);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, start);
        QFETCH(bool, meet);
        QFETCH(QString, location);
        World w;
        furnish(w);
        // Changed before rules() is asked for, so that the suggestion sees the provider of this
        // row.
        w.snapshot.writableCalendars[0].calendarProvider = provider;
        // SkipEmptyParts matters for the rows without meetings: an empty string would otherwise
        // yield one empty part, and times[1] below would be out of range.
        for (const QString& desc : busy.split(u',', Qt::SkipEmptyParts)) {
            const QStringList words = desc.split(u' ');
            const QStringList times = words[0].split(u'-');
            const QDateTime from = at(u"2025-01-15 "_s + times[0]);
            const QDateTime to = at(u"2025-01-15 "_s + times[1]);
            // The length comes from the two times: "11:30-13:30 declined" gives 7200 seconds, so
            // 120 minutes. The reference lets the next lines change the stored event, and it is
            // not used past this round of the loop.
            CalendarEvent& e = w.addEvent(u"busy"_s, u"2025-01-15 "_s + times[0], int(from.secsTo(to) / 60));
            // value(1) gives an empty string when no status word follows, where words[1] would run
            // past the end.
            if (words.value(1) == "declined"_L1) e.myResponse = u"declined"_s;
            if (words.value(1) == "cancelled"_L1) e.status = u"cancelled"_s;
        }
        // The text is passed in directly, while the palette's own query is empty.
        const std::optional<pw::CommandPalette::Suggestion> s = w.rules().eventSuggestion(text);
        QVERIFY(s);
        QCOMPARE(s->item.id, u"p.create"_s);
        QCOMPARE(s->item.title, title);
        QCOMPARE(s->item.detail, detail);
        QCOMPARE(s->minutes, 60);
        QCOMPARE(s->item.verb, s->guest ? u"Send invite"_s : u"Create"_s);
        // The suggestion itself has no key. The Option-Return label seen in assistantRows appears
        // once results() has placed the row in a list.
        QVERIFY(!s->item.key);

        // Runs the item itself and not palette.run, so the log starts with "page calendar" instead
        // of "close".
        s->item.run();
        QCOMPARE(w.actions.drafts.size(), 1);
        const EventDraft& draft = w.actions.drafts.first();
        QCOMPARE(wall(draft.start), u"2025-01-15 "_s + start);
        QCOMPARE(draft.durationMinutes, 60);
        QCOMPARE(draft.addMeet, meet);
        QCOMPARE(draft.location, location);
        QCOMPARE(draft.calendarKey, u"ana@example.com|primary"_s);
        QCOMPARE(draft.guests.size(), s->guest ? 1 : 0);
        // Just the first two entries are fixed: the calendar page is shown, then it jumps to the
        // start of the draft.
        QCOMPARE(w.actions.calls.mid(0, 2), (QStringList{u"page calendar"_s, u"jump 2025-01-15 "_s + start}));
    }

    // A request that names its length gets that length, in the slot search too.
    void suggestionLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("searched");  // the length the free-slot search was asked for; 0: not asked
        QTest::newRow("30 min with a guest")
            << u"30 min with sam tomorrow"_s << u"30 min with Sam, tomorrow 4:00 – 4:30"_s << 30 << 30;
        // Noon is free, so the meal time is used and the search is not asked, which leaves 0.
        QTest::newRow("45 min at a meal time")
            << u"45 min lunch with sam tomorrow"_s << u"45 min lunch with Sam, tomorrow 12:00 – 12:45"_s << 45 << 0;
        QTest::newRow("half an hour") << u"half an hour with sam tomorrow"_s
                                      << u"Half an hour with Sam, tomorrow 4:00 – 4:30"_s << 30 << 30;
        QTest::newRow("hours at a typed time")
            << u"2h review tomorrow 3pm"_s << u"2h review, tomorrow 3:00 – 5:00"_s << 120 << 0;
        QTest::newRow("no length: an hour")
            << u"review with sam tomorrow"_s << u"Review with Sam, tomorrow 4:00 – 5:00"_s << 60 << 60;
        // 900 minutes are capped at 480, so 9:00 runs to 5:00. The title still repeats the typed
        // length.
        QTest::newRow("at most eight hours")
            << u"900 min offsite tomorrow 9am"_s << u"900 min offsite, tomorrow 9:00 – 5:00"_s << 480 << 0;
    }
    void suggestionLength() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, minutes);
        QFETCH(int, searched);
        World w;
        furnish(w);
        const std::optional<pw::CommandPalette::Suggestion> s = w.rules().eventSuggestion(text);
        QVERIFY(s);
        QCOMPARE(s->item.title, title);
        QCOMPARE(s->minutes, minutes);
        // Shows that the typed length reaches the search and not just the draft. If the search got
        // 60 for a 30 minute request, it could pass over a gap that is long enough.
        QCOMPARE(w.freeSlotMinutes, searched);
        s->item.run();
        QCOMPARE(w.actions.drafts.size(), 1);
        QCOMPARE(w.actions.drafts.first().durationMinutes, minutes);
    }

    // The find-time row hands over the person it names by address.
    void findTimeHandsTheGuest_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("handed");
        QTest::newRow("a known guest") << u"30 min with sam tomorrow"_s << u"Find a time with Sam"_s
                                       << u"30 min with sam.lee@example.com tomorrow"_s;
        // The name matches in any case, and the rest of the text keeps its capitals.
        QTest::newRow("typed in capitals") << u"Lunch with SAM tomorrow"_s << u"Find a time with Sam"_s
                                           << u"Lunch with sam.lee@example.com tomorrow"_s;
        // Without a day there is no suggestion to supply a guest for the title, so it quotes the
        // text. The name is still replaced in what is handed over.
        QTest::newRow("no suggestion: a known name all the same")
            << u"find time with sam"_s << u"Find a time: “find time with sam”"_s
            << u"find time with sam.lee@example.com"_s;
        // Both words of the name are replaced together. Replacing just the first name would leave
        // the surname standing behind the address.
        QTest::newRow("the full name gives way whole")
            << u"find time with Sam Lee"_s << u"Find a time: “find time with Sam Lee”"_s
            << u"find time with sam.lee@example.com"_s;
        // The "sam" inside an address must not be replaced again.
        QTest::newRow("an address stays")
            << u"find time with sam.lee@example.com"_s << u"Find a time: “find time with sam.lee@example.com”"_s
            << u"find time with sam.lee@example.com"_s;
        QTest::newRow("an unknown name: the text as typed")
            << u"30 min with zed tomorrow"_s << u"Find a time: “30 min with zed tomorrow”"_s
            << u"30 min with zed tomorrow"_s;
    }
    void findTimeHandsTheGuest() {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, handed);
        World w;
        furnish(w);
        const QList<Item> items = w.rules(query).results();
        QCOMPARE(items[0].id, u"p.findTimes"_s);
        QCOMPARE(items[0].title, title);
        items[0].run();
        QCOMPARE(w.actions.calls.last(), u"find "_s + handed);
    }

    void noSuggestion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("writable");
        QTest::newRow("no date") << u"lunch with sam"_s << true;
        // Once the day and the time are taken out, no words remain to name the event.
        QTest::newRow("a date alone") << u"tomorrow 3pm"_s << true;
        QTest::newRow("no writable calendar") << u"lunch tomorrow"_s << false;
    }
    void noSuggestion() {
        QFETCH(QString, text);
        QFETCH(bool, writable);
        World w;
        // eventSuggestion needs a calendar to write to. This text has a day and a title, so the
        // empty list is what makes it return nothing.
        if (!writable) w.snapshot.writableCalendars.clear();
        QVERIFY(!w.rules().eventSuggestion(text));
    }

    void personByFirstName() {
        World w;
        furnish(w);
        // The user's own address is never a guest, even under another account's events.
        w.addEvent(u"Team"_s, u"2025-01-10 09:00"_s, 30, {person(u"Ana@example.com"_s, u"Ana Lima"_s)});
        pw::CommandPalette& palette = w.rules();
        QCOMPARE(palette.person(u"Sam"_s, World::kMe)->email, u"sam.lee@example.com"_s);
        QCOMPARE(palette.person(u"samantha"_s, World::kMe)->email, u"samantha@example.com"_s);
        // Both people's names begin with these letters, but a beginning this short finds nobody.
        QVERIFY(!palette.person(u"sa"_s, World::kMe));
        QVERIFY(!palette.person(u"s"_s, World::kMe));
        // The team event stores the user's own address with a capital A, so it must be recognised
        // as the user's whatever its case. The lookup then reaches the other guest with this first
        // name.
        QCOMPARE(palette.person(u"ana"_s, World::kMe)->email, u"ana.mills@example.com"_s);
        QVERIFY(!palette.person(u"lima"_s, World::kMe));
    }

    void personOnOtherAccounts() {
        World w;
        GoogleAccount work;
        work.email = u"ana@work.example"_s;
        // The second address becomes one of the user's own by being in the account list, which is
        // the ground for the last check below.
        w.snapshot.accounts << work;
        CalendarEvent& e =
            w.addEvent(u"Review"_s, u"2025-01-10 09:00"_s, 30,
                       {person(u"jo@work.example"_s, u"Jo Park"_s), person(u"ana@example.com"_s, u"Ana Lima"_s)});
        e.accountEmail = u"ana@work.example"_s;
        // The account passed is not the one that holds the event, so the lookup also covers the
        // events of the other accounts.
        QCOMPARE(w.rules().person(u"jo"_s, World::kMe)->email, u"jo@work.example"_s);
        // Here the address passed is the second account's, and the guest called Ana has the first
        // account's. She is still left out: every account of the user counts as the user, not just
        // the one passed.
        QVERIFY(!w.rules().person(u"ana"_s, u"ana@work.example"_s));
    }

    void readsLikeScheduling_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scheduling");
        QTest::newRow("one word") << u"book"_s << false;
        QTest::newRow("an opener") << u"book lunch"_s << true;
        QTest::newRow("a word that only starts like one") << u"booking lunch"_s << false;
        QTest::newRow("no phrase, no opener") << u"lunch with sam"_s << false;
        // The phrase "min with" is enough by itself, although the text has no opener at the front.
        QTest::newRow("min with") << u"30 min with sam"_s << true;
        // A request word further inside counts from three words on. The two-word "lunch book"
        // below stays an ordinary search.
        QTest::newRow("a request word among three") << u"please book lunch"_s << true;
        QTest::newRow("but not among two") << u"lunch book"_s << false;
        // An address needs a length beside it to read as scheduling, whichever of the two comes
        // first. Alone, as in the "ping" row, it does not.
        QTest::newRow("an address and a length") << u"ana@example.com 1h"_s << true;
        QTest::newRow("an address and half an hour") << u"half an hour ana@example.com"_s << true;
        QTest::newRow("an address alone") << u"ping ana@example.com"_s << false;
        QTest::newRow("upper case, padded") << u"  FIND A TIME  "_s << true;
    }
    void readsLikeScheduling() {
        QFETCH(QString, text);
        QFETCH(bool, scheduling);
        QCOMPARE(pw::CommandPalette::readsLikeScheduling(text), scheduling);
    }

    void startsWithRequest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("request");
        QTest::newRow("grab time") << u"grab time with ana"_s << true;
        // The verb needs something after it, so a lone word still works as a search.
        QTest::newRow("an opener alone") << u"setup"_s << false;
        QTest::newRow("set up") << u"Set up a call"_s << true;
        // A narrower reading than readsLikeScheduling: a true result removes the ready-made event
        // from the list, as the "schedule lunch" row of results_data shows.
        QTest::newRow("meet is no request verb") << u"meet ana"_s << false;
    }
    void startsWithRequest() {
        QFETCH(QString, text);
        QFETCH(bool, request);
        QCOMPARE(pw::CommandPalette::startsWithRequest(text), request);
    }
};

QTEST_MAIN(TestCommandPaletteRules)
}  // namespace tst_CommandPaletteRules
#include "tst_CommandPaletteRules.moc"
