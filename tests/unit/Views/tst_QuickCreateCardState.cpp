// One quick-create card on a store without a server: the typed line moving
// the slot and adding the with-guest, the kind and its keys, the slot's moves
// and length, the inbox tasks offered for a blank line, the event draft and
// creating a task, and the unused line parked for the next card.

#include "Models/EventDraft.h"
#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardState.h"
#include "Views/Kit/NewIntent.h"
#include "Views/Main/Shell/NewTray/NewTray.h"
#include "Views/Main/Shell/ShellState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tst_QuickCreateCardState {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace readmodel;

namespace {

const QString kMe = u"me@acme.com"_s;

// A wall-clock time ("2026-03-04 10:14") in New York.
QDateTime wallAt(const QString& text) {
    // Only the date and time of the parsed value are used. The instant is rebuilt through the
    // current calendar, so the same text means a different instant in each zone that
    // typedLineAtAnyHour sets.
    const QDateTime wall = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    return Calendar::current().date(wall.date(), wall.time());
}

// The reverse of wallAt, to the minute. Seconds are dropped, and so is the offset: the two 1:30s
// of a night when the clocks go back give the same text, which is why the repeated-hour test
// compares instants instead.
QString wallOf(const QDateTime& t) {
    const Calendar cal = Calendar::current();
    return cal.day(t).toString(u"yyyy-MM-dd"_s) + u' ' + cal.wallTime(t).toString(u"HH:mm"_s);
}

GuestPick person(const QString& email, const QString& name) { return GuestPick{email, name, std::nullopt}; }

// The shared intent outlives any one test, so a kind, text or draft left in it would reach the
// next card that reads it. typedLineAtAnyHour clears it at both ends: a failed check returns early
// and skips the second call, and the first call of the next row makes up for that.
void clearSharedIntent() {
    NewIntent& shared = NewIntent::shared();
    shared.pendingKind.reset();
    shared.pendingText.reset();
    shared.draft.reset();
}

}  // namespace

// Each test, and each data row, gets its own store, clock and intent from init(). The card is made
// later by open(), so a test can first change the calendars or events the card will find. Now is
// 10:00 on Wednesday 4 March 2026 and the slot starts at 10:30, which most expected times below
// are counted from.
class TestQuickCreateCardState : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"America/New_York"};
    // The hints are compared as whole sentences, and "Fri, Mar 6, 1:00 PM" is the US English form
    // of that moment.
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    // From here on the members stand in the order they are made. The store is handed a plain
    // pointer to the clock, and the card plain pointers to the intent and the store, so each must
    // outlive the ones after it.
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<NewIntent> m_intent;
    std::unique_ptr<QuickCreateCardState> m_card;

    Selection& selection() { return *m_store->selectionPart(); }
    // Returns a copy, so it has to be called again after each change. It needs an open prompt:
    // tests that expect the slot to be gone ask slotPrompt().has_value() instead.
    SlotPrompt prompt() { return *selection().slotPrompt(); }

    // A card on the grid prompt at Wednesday 4 March 2026, 10:30, the week on show.
    void open(bool docked = false) {
        // The prompt is set before the card appears, so the card finds its slot there: freshCard
        // reads the origin 10:30 back from it. The first value is the day's midnight, the second
        // the start, then 30 minutes.
        selection().setSlotPrompt(
            SlotPrompt{wallAt(u"2026-03-04 00:00"_s), wallAt(u"2026-03-04 10:30"_s), 30, std::nullopt, docked});
        // A second open() in the same test replaces the card but keeps the intent, the store and
        // the clock. That is how the tests for a parked line get their "next card".
        m_card = std::make_unique<QuickCreateCardState>();
        m_card->setIntent(m_intent.get());
        m_card->setStore(m_store.get());
        m_card->setDocked(docked);
        m_card->setReduceMotion(true);
        m_card->appear();
        // The names are picked for the tests: "Ben" and "Bea" differ only in the last letter, so
        // one typed letter changes the guest, and all three contain an "a", so the query "a" finds
        // at least three people.
        m_card->setColleagues({person(u"maya@acme.com"_s, u"Maya Chen"_s), person(u"ben@acme.com"_s, u"Ben Okafor"_s),
                               person(u"bea@acme.com"_s, u"Bea Ruiz"_s)});
    }

private slots:
    void init() {
        m_data.emplace();
        // The manual clock stands still until a test advances it, so "passed", "nearest" and "ten
        // minutes" do not depend on how fast the test runs.
        m_clock = std::make_unique<async::ManualClock>(wallAt(u"2026-03-04 10:00"_s));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        // The store's now is set apart from its clock, so both are given the same 10:00. Advancing
        // the clock later does not go through this call.
        m_store->setNow(wallAt(u"2026-03-04 10:00"_s));
        // Puts the week of 4 March on show. Friday the 6th is therefore on the grid, while the
        // 17th and the 20th are off it, which dayOffTheGrid and moveSlotAndDuration rely on.
        m_store->navigationPart()->setSelectedDate(wallAt(u"2026-03-04 10:00"_s));
        m_store->setAccounts({account(kMe)});
        m_store->setCalendars({calendar(kMe, u"primary"_s)});
        // A private intent instead of the shared one, so a line parked by one card can reach only
        // the later cards of the same test.
        m_intent = std::make_unique<NewIntent>(*m_clock);
    }
    // Takes things down in the reverse order of init(), the card first because it was given
    // pointers to the intent and the store. Qt Test also calls this after a test that failed
    // halfway.
    void cleanup() {
        m_card.reset();
        m_intent.reset();
        m_store.reset();
        m_clock.reset();
        m_data.reset();
    }

    void freshCard() {
        open();
        QCOMPARE(m_card->kind(), QuickCreateKind::event);
        QVERIFY(!m_card->kindChosen());
        // addMeet is the wish and meets tells whether it takes effect. The wish is on from the
        // start but waits for a guest; typedLineMovesSlotAndAddsGuest sees meets turn true once
        // Maya is on the card.
        QVERIFY(m_card->addMeet());
        QVERIFY(!m_card->meetTouched());
        QVERIFY(!m_card->meets());  // no guests yet
        QCOMPARE(m_card->origin()->start, wallAt(u"2026-03-04 10:30"_s));
        QCOMPARE(selection().quickCreateLook(), std::optional(QuickCreateLook{QuickCreateKind::event, QString()}));
        QCOMPARE(m_card->hint(), u"Just you · add people to send an invite"_s);
    }

    // With a second account the card says whose calendar the event goes on:
    // an Outlook "Calendar" sorts first and becomes the default.
    void namesTheAccountOnceThereAreTwo_data() {
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("account");
        QTest::newRow("one account") << false << QString() << u"primary"_s << QString();
        // "Calendar" does not tell whose it is, so the account is named beside it. In the next row
        // the calendar's name is already the address, and the account stays empty so it is not
        // said twice.
        QTest::newRow("two, the other's Calendar") << true << u"Calendar"_s << u"Calendar"_s << u"robin@outlook.test"_s;
        QTest::newRow("two, named after its address")
            << true << u"robin@outlook.test"_s << u"robin@outlook.test"_s << QString();
    }

    void namesTheAccountOnceThereAreTwo() {
        QFETCH(bool, second);
        QFETCH(QString, summary);
        QFETCH(QString, name);
        QFETCH(QString, account);
        if (second) {
            const QString outlook = u"robin@outlook.test"_s;
            GCalendar other = calendar(outlook, u"primary"_s);
            other.summary = summary;
            GCalendar mine = calendar(kMe, u"primary"_s);
            mine.summary = kMe;
            // The fetched string named account hides the fixture function of that name in this
            // scope, so the calls need the namespace in front.
            m_store->setAccounts({readmodel::account(kMe), readmodel::account(outlook)});
            m_store->setCalendars({other, mine});
        }
        open();
        QCOMPARE(m_card->calendarName(), name);
        QCOMPARE(m_card->calendarAccount(), account);
    }

    // The card's QML follows the shell's new-kind request by name, with a bool.
    void followsTheShellsNewKind() {
        open();
        // invokeMethod finds the method by name and argument type at run time and returns false
        // when nothing matches. The check therefore catches a rename or a changed parameter that
        // the compiler would let through.
        QVERIFY(QMetaObject::invokeMethod(m_card.get(), "followNewKind", Q_ARG(bool, true)));
        QCOMPARE(m_card->kind(), QuickCreateKind::task);
        QVERIFY(QMetaObject::invokeMethod(m_card.get(), "followNewKind", Q_ARG(bool, false)));
        QCOMPARE(m_card->kind(), QuickCreateKind::event);
    }

    // From Wednesday the 4th, "Fri 1pm" is the 6th at 13:00. The day, the time and "at Corner
    // Cafe" leave the title, but "with Maya" stays in it although it also adds the guest.
    void typedLineMovesSlotAndAddsGuest() {
        open();
        m_card->setTitle(u"Lunch with Maya Fri 1pm at Corner Cafe"_s);
        QCOMPARE(wallOf(prompt().start), u"2026-03-06 13:00"_s);
        QCOMPARE(m_card->cleanTitle(), u"Lunch with Maya"_s);
        QCOMPARE(m_card->place(), std::optional(u"Corner Cafe"_s));
        QCOMPARE(m_card->guests().size(), 1);
        QCOMPARE(m_card->guests().first().email, u"maya@acme.com"_s);
        QVERIFY(m_card->meets());
        QCOMPARE(m_card->hint(), u"Moved to Fri, Mar 6, 1:00 PM · Added Maya Chen from “with Maya” · at Corner Cafe"_s);
        QCOMPARE(selection().quickCreateLook()->title, u"Lunch with Maya"_s);
        // The line's move is not a move by hand.
        QCOMPARE(m_card->origin()->start, wallAt(u"2026-03-04 10:30"_s));

        const auto draft = m_card->draft();
        QVERIFY(draft.has_value());
        QCOMPARE(draft->title, u"Lunch with Maya"_s);
        QCOMPARE(draft->calendarKey, kMe + u"|primary"_s);
        QCOMPARE(draft->start, wallAt(u"2026-03-06 13:00"_s));
        // The line gives a start but no end, so the length is still the prompt's 30 minutes.
        QCOMPARE(draft->durationMinutes, qint64(30));
        QVERIFY(draft->addMeet);
        QCOMPARE(draft->location, u"Corner Cafe"_s);

        // Taking the words out undoes what they did.
        m_card->setTitle(u"Lunch"_s);
        // The slot goes back to the origin, which the typed move had left at 10:30. Had the line
        // overwritten the origin, there would be nothing to return to.
        QCOMPARE(wallOf(prompt().start), u"2026-03-04 10:30"_s);
        QVERIFY(m_card->guests().isEmpty());
        QCOMPARE(m_card->place(), std::nullopt);
    }

    // Each line is read against the origin and not against the result of the line before. 1:07 is
    // cut down to 13:05, yet once the time is deleted Friday gets the origin's 10:30 and not
    // 13:05.
    void typedDayKeepsTimeAndTimeIsCutToFive() {
        open();
        m_card->setTitle(u"Lunch Fri 1:07pm"_s);
        QCOMPARE(wallOf(prompt().start), u"2026-03-06 13:05"_s);
        m_card->setTitle(u"Lunch Fri"_s);
        QCOMPARE(wallOf(prompt().start), u"2026-03-06 10:30"_s);
        m_card->setTitle(u"Lunch"_s);
        QCOMPARE(wallOf(prompt().start), u"2026-03-04 10:30"_s);
    }

    // New (Ctrl+N) on the week of Monday 1 June 2026 at an hour near midnight,
    // at noon, or just after midnight, then a typed line: the day and time the
    // card then says (its start, on the grid or held off it), the title left,
    // and the phrase it says has passed. The same wall clock in every zone.
    void typedLineAtAnyHour_data() {
        // 1 June 2026 is itself a Monday, so "monday" depends on the hour. At 23:01 the card's
        // 23:30 is still ahead and the answer is the 1st; at 23:59 the card already stands at
        // Tuesday 00:30, so it is the 8th. With "7pm" added, 23:01 also gives the 8th, because
        // 19:00 on the 1st is over.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("passed");
        // Plain character pointers let the table be constexpr; the loop below turns them into the
        // strings the columns hold. An empty last field means that no phrase was refused.
        struct Case {
            const char* now;
            const char* line;
            const char* start;
            const char* title;
            const char* passed;
        };
        // The card opens at 23:30 at 23:01, at Tuesday's 00:30 at 23:59, at 00:30
        // at 00:00, at 01:00 at 00:15 and at 12:30 at noon.
        static constexpr Case kCases[] = {
            {"23:01", "Poll trigger monday 7pm", "2026-06-08 19:00", "Poll trigger", ""},
            {"23:59", "Poll trigger monday 7pm", "2026-06-08 19:00", "Poll trigger", ""},
            {"00:00", "Poll trigger monday 7pm", "2026-06-01 19:00", "Poll trigger", ""},
            {"00:15", "Poll trigger monday 7pm", "2026-06-01 19:00", "Poll trigger", ""},
            {"12:00", "Poll trigger monday 7pm", "2026-06-01 19:00", "Poll trigger", ""},
            {"23:01", "Poll trigger monday", "2026-06-01 23:30", "Poll trigger", ""},
            {"23:59", "Poll trigger monday", "2026-06-08 00:30", "Poll trigger", ""},
            {"00:00", "Poll trigger monday", "2026-06-01 00:30", "Poll trigger", ""},
            {"00:15", "Poll trigger monday", "2026-06-01 01:00", "Poll trigger", ""},
            {"12:00", "Poll trigger monday", "2026-06-01 12:30", "Poll trigger", ""},
            {"23:01", "Call 12:30am", "2026-06-02 00:30", "Call", ""},
            {"23:59", "Call 12:30am", "2026-06-02 00:30", "Call", ""},
            {"00:00", "Call 12:30am", "2026-06-01 00:30", "Call", ""},
            {"00:15", "Call 12:30am", "2026-06-01 00:30", "Call", ""},
            {"12:00", "Call 12:30am", "2026-06-02 00:30", "Call", ""},
            {"23:01", "Poll tonight", "2026-06-01 23:30", "Poll", ""},
            {"23:59", "Poll tonight", "2026-06-02 00:30", "Poll", ""},
            {"00:00", "Poll tonight", "2026-06-01 00:30", "Poll", ""},
            {"00:15", "Poll tonight", "2026-06-01 01:00", "Poll", ""},
            {"12:00", "Poll tonight", "2026-06-01 12:30", "Poll", ""},
            {"23:01", "Poll tomorrow", "2026-06-02 23:30", "Poll", ""},
            {"23:59", "Poll tomorrow", "2026-06-02 00:30", "Poll", ""},
            {"00:00", "Poll tomorrow", "2026-06-02 00:30", "Poll", ""},
            {"00:15", "Poll tomorrow", "2026-06-02 01:00", "Poll", ""},
            {"12:00", "Poll tomorrow", "2026-06-02 12:30", "Poll", ""},
            {"23:01", "Poll today", "2026-06-01 23:30", "Poll", ""},
            {"23:59", "Poll today", "2026-06-02 00:30", "Poll today", "today"},
            {"00:00", "Poll today", "2026-06-01 00:30", "Poll", ""},
            {"12:00", "Poll today", "2026-06-01 12:30", "Poll", ""},
            {"23:01", "Poll today 9am", "2026-06-01 23:30", "Poll today 9am", "today 9am"},
            {"00:15", "Poll today 9am", "2026-06-01 09:00", "Poll", ""},
            {"12:00", "Poll today 9am", "2026-06-01 12:30", "Poll today 9am", "today 9am"},
            {"23:01", "Standup 9am", "2026-06-02 09:00", "Standup", ""},
            {"00:00", "Standup 9am", "2026-06-01 09:00", "Standup", ""},
            {"12:00", "Standup 9am", "2026-06-02 09:00", "Standup", ""},
        };
        // Every case runs in each zone with the same expected wall clock, so a result that slipped
        // by a zone's offset shows up. The row name holds zone, hour and line, enough to find the
        // failing case.
        for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Kolkata"})
            for (const Case& c : kCases)
                QTest::addRow("%s %s %s", zone, c.now, c.line)
                    << QByteArray(zone) << (u"2026-06-01 "_s + QLatin1StringView(c.now)) << QString::fromUtf8(c.line)
                    << QString::fromUtf8(c.start) << QString::fromUtf8(c.title) << QString::fromUtf8(c.passed);
    }
    void typedLineAtAnyHour() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, line);
        QFETCH(QString, passed);
        // The store made by init() belongs to New York, so this test builds its own. Locals are
        // destroyed in reverse order, so declaring the zone first puts it back last.
        TimeZoneScope tz(zone);
        // Made in the zone, and gone before it is put back.
        async::ManualClock clock(wallAt(now));
        AppStore store(AppStore::Setup{.clock = &clock});
        store.setNow(wallAt(now));
        store.navigationPart()->setSelectedDate(wallAt(now));
        store.setAccounts({account(kMe)});
        store.setCalendars({calendar(kMe, u"primary"_s)});
        ShellState shell;
        clearSharedIntent();
        // The slot comes from the shell's request, which route turns into a prompt on the store,
        // and not from a prompt made by hand as in open(). The hour the card opens at is thus
        // tested along with the line.
        shell.openNew(QuickCreateKind::event);
        newtray::route(store, shell);
        QVERIFY(store.selectionPart()->slotPrompt().has_value());
        QuickCreateCardState card;
        card.setStore(&store);
        card.setReduceMotion(true);
        card.appear();

        card.setTitle(line);
        // Asks the card and not the prompt: for a result such as 8 June, outside the week on show,
        // the grid's prompt does not move and only the card knows the start.
        QTEST(wallOf(card.start()), "start");
        QTEST(card.cleanTitle(), "title");
        if (passed.isEmpty()) {
            QVERIFY(!card.unusedPhrase().has_value());
        } else {
            // A phrase that has passed changes nothing: "Poll today 9am" at noon keeps the slot at
            // 12:30 and its words in the title, and the hint explains why.
            QCOMPARE(card.unusedPhrase()->phrase, passed);
            QVERIFY2(card.hint().startsWith(u"“"_s + passed + u"” has already passed"_s), qPrintable(card.hint()));
        }
        // The card's day is the one the grid draws it on, or the one it says it holds off the grid.
        const SlotPrompt prompt = *store.selectionPart()->slotPrompt();
        // The prompt stores its day apart from its start, so a move over midnight must change
        // both. At 23:59 the card opens at Tuesday 00:30 and the day has to be the 2nd.
        QCOMPARE(prompt.day, Calendar::current().startOfDay(prompt.start));
        if (!card.offscreenStart()) QCOMPARE(prompt.start, card.start());
        clearSharedIntent();
    }

    void dayOffTheGrid_data() {
        QTest::addColumn<bool>("docked");
        QTest::newRow("grid card holds it") << false;
        QTest::newRow("docked card moves") << true;
    }
    // The 17th is outside the week on show. A docked card moves the prompt there, while a card on
    // the grid would lose its place, so its prompt stays at 10:30 and the date is kept as
    // offscreenStart. start() gives the typed time in both cases.
    void dayOffTheGrid() {
        QFETCH(bool, docked);
        open(docked);
        m_card->setTitle(u"Review 3/17 2pm"_s);
        QCOMPARE(m_card->parsedStart(), std::optional(wallAt(u"2026-03-17 14:00"_s)));
        QCOMPARE(m_card->start(), wallAt(u"2026-03-17 14:00"_s));
        QCOMPARE(m_card->offscreenStart().has_value(), !docked);
        QCOMPARE(wallOf(prompt().start), docked ? u"2026-03-17 14:00"_s : u"2026-03-04 10:30"_s);
    }

    // The pointer lights any suggestion it enters; adding one hands the keys
    // back to the people field.
    void pointerLightsASuggestionAndAddingFocusesPeople() {
        open();
        QSignalSpy focus(m_card.get(), &QuickCreateCardState::focusPeople);
        m_card->setPeopleQuery(u"a"_s);
        QVERIFY(m_card->suggestions().size() >= 3);
        QCOMPARE(m_card->highlighted(), 0);
        m_card->highlight(2);
        QCOMPARE(m_card->highlighted(), 2);
        // The size is the first index without a row. The light has to stay on a real row, since
        // commitSuggestion adds whoever is lit.
        m_card->highlight(int(m_card->suggestions().size()));  // past the list
        QCOMPARE(m_card->highlighted(), 2);
        // Read before the commit, which empties the query the suggestions were found with.
        const QString lit = m_card->suggestions().at(2).email;
        QVERIFY(m_card->commitSuggestion());
        QCOMPARE(m_card->guests().size(), 1);
        QCOMPARE(m_card->guests().first().email, lit);
        QVERIFY(m_card->peopleQuery().isEmpty());
        QCOMPARE(focus.count(), 1);
    }

    void withGuestFollowsTheLine() {
        open();
        m_card->setTitle(u"Sync with Ben"_s);
        QCOMPARE(m_card->guests().first().email, u"ben@acme.com"_s);
        m_card->setTitle(u"Sync with Bea"_s);
        // Still one guest: the person the line added before is swapped for the new one, not kept
        // beside her.
        QCOMPARE(m_card->guests().size(), 1);
        QCOMPARE(m_card->guests().first().email, u"bea@acme.com"_s);
        // Removed by hand: never added again by the line.
        m_card->remove(m_card->guests().first());
        // The space at the end makes this a different title that still names Bea, so the line gets
        // a fresh chance to add her and must not take it.
        m_card->setTitle(u"Sync with Bea "_s);
        QVERIFY(m_card->guests().isEmpty());
        QCOMPARE(m_card->autoGuest(), std::nullopt);
    }

    // "with ben@example.com" invites that address, never the Ben found by the first part of it.
    void aTypedAddressWinsOverAName() {
        open();
        m_card->setTitle(u"Lunch with ben"_s);
        QCOMPARE(m_card->guests().first().email, u"ben@acme.com"_s);
        // With the "@" the word is no longer a name, and it is not yet an address, so the Ben
        // added a moment ago has to go.
        m_card->setTitle(u"Lunch with ben@"_s);
        QVERIFY(m_card->guests().isEmpty());
        m_card->setTitle(u"Lunch with ben@example.com"_s);
        QCOMPARE(m_card->guests().size(), 1);
        QCOMPARE(m_card->guests().first().email, u"ben@example.com"_s);
        // The address matches no colleague, yet it still counts as the line's own guest; the first
        // half of autoGuest holds its email.
        QCOMPARE(m_card->autoGuest()->first, u"ben@example.com"_s);
        QVERIFY(m_card->draft()->guests.size() == 1 && m_card->draft()->guests.first().email == u"ben@example.com"_s);
    }

    // Pasted lines and tabs make one line: the field takes the cleaned title back.
    void aPastedBlockBecomesOneLine() {
        open();
        QSignalSpy changed(m_card.get(), &QuickCreateCardState::changed);
        // Each run of breaks and tabs becomes a single space: the newline with the tab after it
        // gives one, and so does the carriage return with its newline.
        m_card->setTitle(u"Lunch\n\twith Maya\r\nFri 1pm"_s);
        QCOMPARE(m_card->title(), u"Lunch with Maya Fri 1pm"_s);
        QCOMPARE(m_card->cleanTitle(), u"Lunch with Maya"_s);
        QCOMPARE(selection().quickCreateLook()->title, u"Lunch with Maya"_s);
        QCOMPARE(m_card->draft()->title, u"Lunch with Maya"_s);
        // The next paste cleans up to exactly the title already held. The signal must come all the
        // same, or a field showing the pasted text would never be told to take the clean line
        // back.
        changed.clear();
        m_card->setTitle(u"Lunch with Maya\nFri 1pm"_s);
        QCOMPARE(m_card->title(), u"Lunch with Maya Fri 1pm"_s);
        QVERIFY(changed.count() > 0);
    }

    // Escape (and the exit command) drop the line: the next card starts empty.
    void escapeDropsTheLine() {
        open(true);
        m_card->setTitle(u"Plan the offsite"_s);
        // The last argument is true here, the value that keeps E from switching the kind in
        // keys(). Escape is taken regardless.
        QVERIFY(m_card->handleKey(Qt::Key_Escape, QString(), 0, true));
        // Going away is what parks an unused line, so this shows that Escape dropped it
        // beforehand. The clock is not advanced either, so the empty title below cannot come from
        // the ten-minute limit.
        m_card->disappear();
        m_intent->pendingKind = QuickCreateKind::event;
        open(true);
        QCOMPARE(m_card->title(), QString());
    }

    // A view repeats these lists: a change elsewhere in the card must not remake their rows.
    void listsSignalOnlyTheirOwnChanges() {
        open();
        QSignalSpy guests(m_card.get(), &QuickCreateCardState::guestsChanged);
        QSignalSpy freeTimes(m_card.get(), &QuickCreateCardState::freeTimesChanged);
        QSignalSpy suggestions(m_card.get(), &QuickCreateCardState::suggestionsChanged);
        QSignalSpy changed(m_card.get(), &QuickCreateCardState::changed);
        m_card->setTitle(u"Sync with Ben"_s);
        QCOMPARE(guests.count(), 1);
        m_card->setNotes(u"Bring the numbers"_s);
        // The line is read again and finds the same Ben. The card changes, but the guest list is
        // equal to the old one and must stay silent.
        m_card->setTitle(u"Sync with Ben today"_s);
        QVERIFY(changed.count() >= 3);
        QCOMPARE(guests.count(), 1);
        QCOMPARE(freeTimes.count(), 0);
        QCOMPARE(suggestions.count(), 0);
        m_card->setTitle(u"Sync"_s);
        // The second signal is for Ben leaving along with his words; the first was for adding him.
        QCOMPARE(guests.count(), 2);
    }

    void withGuestTurnsUnchosenTaskIntoEvent_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("touched");
        QTest::newRow("unchosen task") << false << false;
        QTest::newRow("chosen task") << true << true;
    }
    // A guest in the line makes the card an event only while the kind is open; a kind picked by
    // hand stands. The same goes for the meeting switch, which the line may turn on only if nobody
    // has touched it.
    void withGuestTurnsUnchosenTaskIntoEvent() {
        QFETCH(bool, chosen);
        QFETCH(bool, touched);
        open();
        if (chosen) m_card->choose(QuickCreateKind::task);
        else {
            // A task without an explicit choice: as the line's own switch leaves it.
            m_card->setTitle(u"Lunch with Ben"_s);
            m_card->setTitle(u"Lunch"_s);
        }
        if (touched) m_card->toggleMeet();
        // Read after the toggle, so in the touched row it holds the value set by hand, which the
        // new guest must leave alone.
        const bool meetBefore = m_card->addMeet();
        m_card->setTitle(u"Lunch with Ben"_s);
        QCOMPARE(m_card->kind(), chosen ? QuickCreateKind::task : QuickCreateKind::event);
        QCOMPARE(m_card->addMeet(), touched ? meetBefore : true);
    }

    void keys() {
        open();
        QVERIFY(m_card->handleKey(Qt::Key_T, u"t"_s, 0, false));
        QCOMPARE(m_card->kind(), QuickCreateKind::task);
        QVERIFY(m_card->kindChosen());
        // The same kind of bare letter that worked above is refused when the last argument is
        // true, and again with Ctrl held. Returning false leaves the key for others, and the kind
        // stays a task.
        QVERIFY(!m_card->handleKey(Qt::Key_E, u"e"_s, 0, true));
        QVERIFY(!m_card->handleKey(Qt::Key_E, u"e"_s, Qt::ControlModifier, false));
        QCOMPARE(m_card->kind(), QuickCreateKind::task);
        QVERIFY(m_card->handleKey(Qt::Key_Tab, u"\t"_s, 0, false));
        QCOMPARE(m_card->kind(), QuickCreateKind::event);
        QCOMPARE(selection().quickCreateLook()->kind, QuickCreateKind::event);
    }

    // A move by hand sets the origin too, unlike a typed one, and is cut down to five minutes:
    // 09:07 becomes 09:05.
    void moveSlotAndDuration() {
        open();
        m_card->moveSlot(wallAt(u"2026-03-05 09:07"_s));
        QCOMPARE(wallOf(prompt().start), u"2026-03-05 09:05"_s);
        QCOMPARE(m_card->origin()->start, wallAt(u"2026-03-05 09:05"_s));
        m_card->moveSlot(wallAt(u"2026-03-05 23:00"_s));
        // From 23:00 only 60 minutes are left in the day, so 120 is cut to 60. At the other end, 5
        // is raised to the shortest length of 15.
        m_card->setDuration(120);
        QCOMPARE(prompt().duration, qint64(60));
        m_card->setDuration(5);
        QCOMPARE(prompt().duration, qint64(15));
        // The pickers: a day keeps the time of day; an end gives whole minutes, 15 at least.
        m_card->moveToDay(wallAt(u"2026-03-06 00:00"_s));
        QCOMPARE(wallOf(prompt().start), u"2026-03-06 23:00"_s);
        m_card->moveSlot(wallAt(u"2026-03-05 23:00"_s));
        m_card->setEnd(wallAt(u"2026-03-05 23:40"_s));
        QCOMPARE(prompt().duration, qint64(40));
        // This end lies an hour before the start. The length falls back to 15 minutes; it does not
        // turn negative, and the start does not move.
        m_card->setEnd(wallAt(u"2026-03-05 22:00"_s));
        QCOMPARE(prompt().duration, qint64(15));
        // A day off the grid changes the card, not the preview; a shown day again moves it.
        m_card->moveSlot(wallAt(u"2026-03-20 09:00"_s));
        QCOMPARE(wallOf(prompt().start), u"2026-03-05 23:00"_s);
        QCOMPARE(m_card->start(), wallAt(u"2026-03-20 09:00"_s));
        m_card->moveSlot(wallAt(u"2026-03-04 14:00"_s));
        QCOMPARE(m_card->offscreenStart(), std::nullopt);
        QCOMPARE(wallOf(prompt().start), u"2026-03-04 14:00"_s);
    }

    // The second 1:30 of the night the clocks go back stays the second.
    void moveSlotKeepsThePassOfARepeatedHour_data() {
        // New York goes from 02:00 back to 01:00 on this night, so 01:30 comes twice, first at
        // -04:00 and then at -05:00. Cutting 01:32 to 01:30 from the wall clock alone would lose
        // which one was picked.
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("start");
        QTest::newRow("second pass, cut to 5") << u"2026-11-01T01:32:00-05:00"_s << u"2026-11-01T01:30:00-05:00"_s;
        QTest::newRow("second pass on the grid") << u"2026-11-01T01:45:00-05:00"_s << u"2026-11-01T01:45:00-05:00"_s;
        QTest::newRow("first pass") << u"2026-11-01T01:32:00-04:00"_s << u"2026-11-01T01:30:00-04:00"_s;
    }
    void moveSlotKeepsThePassOfARepeatedHour() {
        QFETCH(QString, picked);
        QFETCH(QString, start);
        // Docked, because November is far outside the week on show and a card on the grid would
        // leave its prompt in March.
        open(true);
        m_card->moveSlot(QDateTime::fromString(picked, Qt::ISODate));
        // Equality of date-times compares instants, so an answer one hour off fails here although
        // both would read 01:30.
        QCOMPARE(prompt().start, QDateTime::fromString(start, Qt::ISODate));
        QCOMPARE(m_card->start(), QDateTime::fromString(start, Qt::ISODate));
    }

    // Standup runs until 10:45 and the slot is 10:30 to 11:00, so they share 15 minutes. Moved to
    // 10:45 the slot only touches Standup's end, which is no clash, and with no clash left there
    // are no free times to offer.
    void clashesAndConflict() {
        m_store->setEvents({readmodel::event(kMe + u"|primary|a"_s, u"Standup"_s, wallAt(u"2026-03-04 10:00"_s),
                                             wallAt(u"2026-03-04 10:45"_s))});
        open();
        QCOMPARE(m_card->clashes(), QStringList{u"Standup"_s});
        QCOMPARE(m_card->conflictSentence(), u"Overlaps Standup"_s);
        // Free times come from the own calendar, nearest first, never in the past.
        QTRY_VERIFY(!m_card->freeTimes().isEmpty());
        QCOMPARE(m_card->freeTimes().first(), wallAt(u"2026-03-04 10:45"_s));
        m_card->moveSlot(m_card->freeTimes().first());
        QVERIFY(m_card->clashes().isEmpty());
        QTRY_VERIFY(m_card->freeTimes().isEmpty());
    }

    // With no calendar service to ask (a store without writers), a guest stays
    // pending and free times still come from the own calendar.
    void aGuestWithNoCalendarServiceToAsk() {
        m_store->setEvents({readmodel::event(kMe + u"|primary|a"_s, u"Standup"_s, wallAt(u"2026-03-04 10:00"_s),
                                             wallAt(u"2026-03-04 10:45"_s))});
        open();
        m_card->setTitle(u"Sync with Ben"_s);
        QCOMPARE(m_card->guests().size(), 1);
        m_clock->advance(std::chrono::seconds(1));
        QTRY_VERIFY(!m_card->freeTimes().isEmpty());
        QCOMPARE(m_card->freeTimes().first(), wallAt(u"2026-03-04 10:45"_s));
        // Read by property name, as QML does. The own calendar has already given its times, but
        // the text keeps saying that Ben's answer is still awaited.
        QCOMPARE(m_card->property("freeStatus").toString(), u"Checking…"_s);
    }

    void plan() {
        for (const QString& title : {u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s})
            m_store->taskStorePart()->addTask(title);
        open();
        QVERIFY(m_card->showsPlan());
        // Four tasks are waiting but three are offered, so key 4 has no row and is not taken,
        // while key 2 schedules the second one.
        QCOMPARE(m_card->planTasks().size(), 3);
        // Return needs the cursor.
        m_card->primary();
        QVERIFY(selection().slotPrompt().has_value());
        QVERIFY(!m_card->handleKey(Qt::Key_4, u"4"_s, 0, false));
        QVERIFY(m_card->handleKey(Qt::Key_2, u"2"_s, 0, false));
        QVERIFY(m_card->made());
        QVERIFY(!selection().slotPrompt().has_value());
        const auto two = m_store->taskStorePart()->tasks(SidebarItem::inbox);
        const auto scheduled =
            std::find_if(two.cbegin(), two.cend(), [](const TaskItem& t) { return t.title == u"Two"_s; });
        // The inbox may or may not still list a task that has a time. Both are accepted, as long
        // as a listed one carries its start.
        QVERIFY(scheduled == two.cend() || scheduled->scheduledStart);
        bool found = false;
        for (const TaskItem& t : m_store->tasks())
            if (t.title == u"Two"_s) {
                QCOMPARE(t.scheduledStart, std::optional(wallAt(u"2026-03-04 10:30"_s)));
                found = true;
            }
        // Without this flag the loop would pass when no task is called "Two", since its check
        // would never run.
        QVERIFY(found);
    }

    void createTask_data() {
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("with a time") << true;
        QTest::newRow("without") << false;
    }
    // The argument alone decides whether the task gets the slot's 10:30. The length is taken from
    // the slot either way, so a task without a time still has its 30 minutes.
    void createTask() {
        QFETCH(bool, scheduled);
        open();
        m_card->choose(QuickCreateKind::task);
        m_card->setTitle(u"Write report"_s);
        m_card->setNotes(u"two pages"_s);
        m_card->createTask(scheduled);
        QVERIFY(m_card->made());
        QVERIFY(!selection().slotPrompt().has_value());
        std::optional<TaskItem> task;
        for (const TaskItem& t : m_store->tasks())
            if (t.title == u"Write report"_s) task = t;
        QVERIFY(task.has_value());
        QCOMPARE(task->notes, u"two pages"_s);
        QCOMPARE(task->durationMinutes, qint64(30));
        QCOMPARE(task->scheduledStart.has_value(), scheduled);
        if (scheduled) QCOMPARE(*task->scheduledStart, wallAt(u"2026-03-04 10:30"_s));
    }

    // The row flips the application's setting, which later cards and the hint read.
    void privateBlockIsTheSetting() {
        open();
        m_card->choose(QuickCreateKind::task);
        QVERIFY(!m_card->privateBlock());
        m_card->togglePrivateBlock();
        QVERIFY(m_store->settings().blockCalendarForTasks);
        QCOMPARE(m_card->hint(), u"Blocks 30m on your calendar · only you see it"_s);
        // Without a calendar there is nothing to block time on. The second toggle must then do
        // nothing, so the setting is still on from the first.
        m_store->setCalendars({});
        QVERIFY(!m_card->canBlock());
        m_card->togglePrivateBlock();
        QVERIFY(m_store->settings().blockCalendarForTasks);
    }

    void draftWithOnlyADate() {
        open();
        m_card->setTitle(u"  Fri 1pm "_s);
        // The whole line is a date and a time, and taking them out would leave no title. The draft
        // uses the typed words instead, without the spaces around them.
        QCOMPARE(m_card->draft()->title, u"Fri 1pm"_s);
    }

    void noCalendarNoDraft() {
        m_store->setCalendars({});
        open();
        m_card->setTitle(u"Lunch"_s);
        QCOMPARE(m_card->draft(), std::nullopt);
        m_card->primary();
        // The message may come after primary() has returned, hence the waiting check. The prompt
        // stays open, so the typed line is not lost with the failed attempt.
        QTRY_COMPARE(m_card->errorText(), std::optional(u"No calendar you can add to"_s));
        QVERIFY(selection().slotPrompt().has_value());
    }

    void unusedLineComesBackWithinTenMinutes_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("line");
        // 9 and 11 minutes lie on either side of the limit; the exact tenth minute is not pinned
        // down here.
        QTest::newRow("within") << 9 << u"Plan the offsite"_s;
        QTest::newRow("after") << 11 << QString();
    }
    void unusedLineComesBackWithinTenMinutes() {
        QFETCH(int, minutes);
        open(true);
        m_card->setTitle(u"  Plan the offsite "_s);
        m_card->disappear();
        // The preview on the grid goes with the card, even though its line is kept for later.
        QCOMPARE(selection().quickCreateLook(), std::nullopt);
        // The intent was built on this clock, so advancing it ages the parked line. The line comes
        // back without the spaces typed around it.
        m_clock->advance(std::chrono::minutes(minutes));
        m_intent->pendingKind = QuickCreateKind::event;
        open(true);
        QTEST(m_card->title(), "line");
    }
};

QTEST_MAIN(TestQuickCreateCardState)
}  // namespace tst_QuickCreateCardState
#include "tst_QuickCreateCardState.moc"
