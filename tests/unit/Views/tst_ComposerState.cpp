// The event composer's C++ side on a store with held calendar writes: the
// sheet's copy of the store's draft and its create, and the guests field's
// typed addresses, keys, free/busy requests folded over their pause, and the
// suggested times while a guest is busy.

#include "TimeZoneScope.h"
#include "WritesWorld.h"

#include "Views/Main/NewEventSheet/GuestAvailability.h"
#include "Views/Main/NewEventSheet/GuestsFieldState.h"
#include "Views/Main/NewEventSheet/NewEventSheetModel.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_ComposerState {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

calendarwriter::BusyMap busyAnswer(const QStringList& emails, const QString& busy, const QDateTime& from,
                                   const QDateTime& to) {
    calendarwriter::BusyMap map;
    for (const QString& e : emails) map.insert(e.toLower(), QList<calendarwriter::BusyInterval>());
    map.insert(busy.toLower(), QList<calendarwriter::BusyInterval>{{from, to}});
    return map;
}

void turn() { QCoreApplication::processEvents(); }

}  // namespace

class TestComposerState : public QObject {
    Q_OBJECT

    std::unique_ptr<World> m_world;
    std::unique_ptr<NewEventSheetModel> m_sheet;
    std::unique_ptr<GuestsFieldState> m_field;
    World& w() { return *m_world; }
    HeldCalls& writes() { return w().writers.calls; }

    // The composer opened at 14:00 and its sheet made, with its guests field.
    void open() {
        w().events().composeEvent(kNow.addSecs(5 * 3600));
        m_sheet = std::make_unique<NewEventSheetModel>();
        m_sheet->setStore(w().store.get());
        m_field = std::make_unique<GuestsFieldState>();
        // No contact search: it would reach for a token.
        m_field->setPeopleSetup(PeopleAPI::Setup{.token = [](QString) -> QCoro::Task<QString> { co_return QString(); },
                                                 .root = QUrl(u"http://127.0.0.1:9/"_s)});
        m_field->setSheet(m_sheet.get());
    }

    void addByTyping(const QString& address) {
        m_field->setQuery(address);
        m_field->submit();
    }

private slots:
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() {
        m_field.reset();
        m_sheet.reset();
        m_world.reset();
    }

    // ---- the sheet ----------------------------------------------------------------------------

    void theSheetReadsTheDraftOnce() {
        open();
        QVERIFY(m_sheet->loaded());
        QCOMPARE(m_sheet->calendarKey(), kPrimary);
        QCOMPARE(m_sheet->summary(), u"30 min · Meet"_s);
        // Later changes of the store's draft are not the sheet's.
        EventDraft changed = *w().selection().composer();
        changed.title = u"Elsewhere"_s;
        w().selection().setComposer(changed);
        QCOMPARE(m_sheet->title(), QString());
        // A calendar that has gone: the row asks for one and Create waits for it.
        m_sheet->chooseCalendar(kAnn + u"|gone"_s);
        QCOMPARE(m_sheet->calendarName(), u"Choose a calendar"_s);
        QCOMPARE(m_sheet->calendarColor(), u"#7A7AE8"_s);
        QVERIFY(!m_sheet->canCreate());
    }

    void createHandsTheWholeDraftOnce() {
        open();
        QSignalSpy created(m_sheet.get(), &NewEventSheetModel::created);
        m_sheet->setTitle(u"Planning"_s);
        m_sheet->setDuration(45);
        addByTyping(u"maya@acme.com"_s);
        QCOMPARE(m_sheet->createLabel(), u"Create & Send"_s);
        m_sheet->create();
        m_sheet->create();
        QVERIFY(m_sheet->creating());
        QCOMPARE(writes().pending().filter(u"create"_s),
                 QStringList{u"create "_s + kPrimary + u" Planning 45m guests=1 meet"_s});
        writes().complete(u"create"_s);
        turn();
        QCOMPARE(created.count(), 1);
        QCOMPARE(w().selection().composer(), std::nullopt);
        QCOMPARE(w().selection().selectedEventID(), std::optional(kPrimary + u"|created-1"_s));
    }

    void aFailedCreateShowsItsLineAndKeepsTheDraft() {
        open();
        m_sheet->setTitle(u"Planning"_s);
        m_sheet->create();
        writes().fail(u"create"_s, APIError::http(500, u"down"_s));
        turn();
        QCOMPARE(m_sheet->errorText().toString(), u"Couldn't create event: HTTP 500: down"_s);
        QCOMPARE(m_sheet->title(), u"Planning"_s);
        QVERIFY(w().selection().composer());
        m_sheet->close();
        QCOMPARE(w().selection().composer(), std::nullopt);
        QCOMPARE(w().store->lastError(), std::nullopt);
    }

    // The when card's time chips, and what a screen reader says of them, name
    // the pass of a time the clocks show twice, as the lists' rows do; every
    // other time reads as before.
    void theTimeChipsNameTheirPass_data() {
        QTest::addColumn<QString>("start");  // an instant with its offset
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("startLabel");
        QTest::addColumn<QString>("endLabel");
        QTest::newRow("first pass to second")
            << u"2026-11-01T01:30:00-07:00"_s << 60 << u"1:30 am PDT"_s << u"1:30 am PST"_s;
        QTest::newRow("second pass") << u"2026-11-01T01:15:00-08:00"_s << 30 << u"1:15 am PST"_s << u"1:45 am PST"_s;
        QTest::newRow("into the repeated hour")
            << u"2026-11-01T00:30:00-07:00"_s << 45 << u"12:30 am"_s << u"1:15 am PDT"_s;
        QTest::newRow("out of it") << u"2026-11-01T01:45:00-08:00"_s << 30 << u"1:45 am PST"_s << u"2:15 am"_s;
        QTest::newRow("the same day's afternoon")
            << u"2026-11-01T14:00:00-08:00"_s << 30 << u"2:00 pm"_s << u"2:30 pm"_s;
        QTest::newRow("the spring gap's day") << u"2026-03-08T01:30:00-08:00"_s << 60 << u"1:30 am"_s << u"3:30 am"_s;
    }
    void theTimeChipsNameTheirPass() {
        QFETCH(QString, start);
        QFETCH(int, minutes);
        TimeZoneScope zone("America/Los_Angeles");
        LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
        open();
        QSignalSpy moved(m_sheet.get(), &NewEventSheetModel::timeChanged);
        m_sheet->pickStart(QDateTime::fromString(start, Qt::ISODate));
        m_sheet->setDuration(minutes);
        QVERIFY(!moved.isEmpty());
        QTEST(m_sheet->startLabel(), "startLabel");
        QTEST(m_sheet->endLabel(), "endLabel");
    }

    // ---- the guests field ------------------------------------------------------------------------

    void keysAndTypedAddresses() {
        open();
        // Tab with nothing listed lets the keyboard move on; a text without an at sign is not added.
        QVERIFY(!m_field->tab());
        m_field->setQuery(u"jo"_s);
        m_field->submit();
        QCOMPARE(m_sheet->guestCount(), 0);
        QCOMPARE(m_field->query(), u"jo"_s);
        addByTyping(u"  Jo@New.org "_s);
        QCOMPARE(m_sheet->guests(), (QList<GuestPick>{GuestPick{u"Jo@New.org"_s, std::nullopt, std::nullopt}}));
        QCOMPARE(m_field->query(), QString());
        // The same person again in other letters: nothing added, the text cleared.
        addByTyping(u"jo@new.org"_s);
        QCOMPARE(m_sheet->guestCount(), 1);
        QCOMPARE(m_field->query(), QString());
        QCOMPARE(m_field->placeholder(), u"Add more\u2026"_s);
        m_field->removeGuest(u"JO@new.org"_s);
        QCOMPARE(m_sheet->guestCount(), 0);
    }

    void freeBusyIsAskedOnceForABurst() {
        open();
        addByTyping(u"maya@acme.com"_s);
        w().advance(100ms);
        addByTyping(u"omar@acme.com"_s);
        w().advance(249ms);
        QCOMPARE(writes().pending().filter(u"busy"_s), QStringList());
        w().advance(1ms);
        QCOMPARE(writes().pending().filter(u"busy"_s), QStringList{u"busy maya@acme.com,omar@acme.com"_s});
        QCOMPARE(m_field->summaryText(), u"Checking availability\u2026"_s);
        const QDateTime start = m_sheet->start();
        writes().complete(u"busy"_s, busyAnswer({u"maya@acme.com"_s, u"omar@acme.com"_s}, u"maya@acme.com"_s, start,
                                                start.addSecs(1800)));
        turn();
        QCOMPARE(m_field->summaryText(), u"1 busy at this time"_s);
        QCOMPARE(m_field->chips().first().toMap().value(u"availability"_s).toInt(), int(GuestAvailability::Busy));
    }

    void aBusyGuestBringsTimesThatSuitEveryone() {
        open();
        addByTyping(u"maya@acme.com"_s);
        w().advance(250ms);
        const QDateTime start = m_sheet->start();
        writes().complete(u"busy"_s, busyAnswer({u"maya@acme.com"_s}, u"maya@acme.com"_s, start, start.addSecs(3600)));
        turn();
        QVERIFY(m_field->showsSlots());
        QVERIFY(m_field->findingSlots());
        // The account first: a time offered is free for the user too.
        w().advance(250ms);
        QCOMPARE(writes().pending().filter(u"busy"_s), QStringList{u"busy ann@acme.com,maya@acme.com"_s});
        writes().complete(u"busy"_s, busyAnswer({u"ann@acme.com"_s, u"maya@acme.com"_s}, u"maya@acme.com"_s, start,
                                                start.addSecs(3600)));
        turn();
        QVERIFY(!m_field->findingSlots());
        const QList<QDateTime> offered = m_field->freeSlots();
        QVERIFY(!offered.isEmpty() && offered.size() <= 4);
        QCOMPARE(m_field->slotsIgnoring(), 0);

        // A chip moves the start only; the search waits for a new day, length or guest.
        m_field->pickSlot(offered.first());
        QCOMPARE(m_sheet->start(), offered.first());
        QCOMPARE(m_sheet->durationMinutes(), qint64(30));
        w().advance(600ms);
        QCOMPARE(writes().pending().filter(u"busy ann"_s), QStringList());
        m_sheet->setStart(start.addDays(1));
        w().advance(600ms);
        QCOMPARE(writes().pending().filter(u"busy ann"_s), QStringList{u"busy ann@acme.com,maya@acme.com"_s});
    }

    // An event on the user's other account, which the composer's account does not answer for.
    void theUsersOwnEventsAreBusyTime() {
        const QDateTime own = kNow.addSecs(5 * 3600 + 1800);
        w().store->setEvents({readmodel::event(kOutlook + u"|dentist"_s, u"Dentist"_s, own, own.addSecs(3600))});
        open();
        addByTyping(u"maya@acme.com"_s);
        w().advance(250ms);
        const QDateTime start = m_sheet->start();
        writes().complete(u"busy"_s, busyAnswer({u"maya@acme.com"_s}, u"maya@acme.com"_s, start, start.addSecs(1800)));
        turn();
        w().advance(250ms);
        writes().complete(u"busy"_s, busyAnswer({u"ann@acme.com"_s, u"maya@acme.com"_s}, u"maya@acme.com"_s, start,
                                                start.addSecs(1800)));
        turn();
        const QList<QDateTime> offered = m_field->freeSlots();
        QVERIFY(!offered.isEmpty());
        for (const QDateTime& slot : offered)
            QVERIFY2(slot.addSecs(30 * 60) <= own || slot >= own.addSecs(3600), qPrintable(slot.toString(Qt::ISODate)));
    }
};

QTEST_GUILESS_MAIN(TestComposerState)
}  // namespace tst_ComposerState
#include "tst_ComposerState.moc"
