// The quick-create card against the stand-in: Return on a typed line creates
// the event through the store in the simulated Google calendar, with its guest,
// place and video call, shown on the grid at once; near midnight in any zone,
// New and a typed line make the event the card's when line says; changes of
// the slot 0.1 s apart ask the guests' free/busy state once, and a busy guest
// brings free times.
#include "CalendarStandIn.h"
#include "Models/EventDraft.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Calendar/QuickCreate/QC.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardState.h"
#include "Views/Kit/NewIntent.h"
#include "Views/Main/Shell/NewTray/NewTray.h"
#include "Views/Main/Shell/ShellState.h"

#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace tst_QuickCreateStandIn {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kAnn = u"ann@acme.example"_s;
const QString kMaya = u"maya@acme.example"_s;

}  // namespace

class TestQuickCreateStandIn : public QObject {
    Q_OBJECT

    calendarstandin::Cases m_cases;
    DevServerProcess& m_server = m_cases.server;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<calendarstandin::World> m_world;
    std::unique_ptr<QuickCreateCardState> m_card;
    // Google's calls fail from the token on, as with a lapsed grant.
    bool m_refuseGoogle = false;

    // Ann with a Google account on the stand-in, and a card on a prompt next
    // Wednesday at 10:00 (a working day in every zone).
    void open(bool manualClock) {
        const Calendar calendar = Calendar::current();
        QDateTime day = calendar.startOfDay(QDateTime::currentDateTimeUtc().addDays(7));
        while (calendar.day(day).dayOfWeek() != Qt::Wednesday) day = calendar.addingDays(1, day);
        if (manualClock) m_clock = std::make_unique<async::ManualClock>(QDateTime::currentDateTimeUtc());
        m_world = std::make_unique<calendarstandin::World>(
            m_server, calendarstandin::Options{.keychainPrefix = u"tst_QuickCreateStandIn.%1."_s.arg(m_cases.counter),
                                               .accounts = {{.email = kAnn}},
                                               .clock = m_clock.get(),
                                               .refuseGoogle = [this] { return m_refuseGoogle; }});
        GoogleAuth* google = m_world->google.get();
        m_world->store->selectionPart()->setSlotPrompt(
            SlotPrompt{day, calendar.dateAtMinute(600, day), 30, std::nullopt, false});
        m_card = std::make_unique<QuickCreateCardState>();
        m_card->setStore(m_world->store.get());
        m_card->setPeopleSetup({.token = [google](QString email) { return google->accessToken(email); },
                                .root = ProviderRoots::root(ProviderRoots::Service::googlePeople, m_server.baseUrl())});
        m_card->setReduceMotion(true);
        m_card->appear();
    }

    int freeBusyRequests() {
        const auto reply = m_server.request("GET", u"/_dev/requests?since=0"_s);
        int count = 0;
        for (const QJsonValue v : reply.json.toObject().value(u"requests"_s).toArray())
            if (v.toObject().value(u"path"_s).toString().endsWith(u"/freeBusy"_s)) ++count;
        return count;
    }

private slots:
    void initTestCase() { QVERIFY(m_cases.start()); }
    void init() { QVERIFY(m_cases.begin()); }
    void cleanup() {
        m_card.reset();
        m_world.reset();
        m_clock.reset();
        m_refuseGoogle = false;
        QCOMPARE(m_cases.end(), 0);
    }

    void returnCreatesTheEvent() {
        open(false);
        QVERIFY(!m_world->store->calendars().isEmpty());
        m_card->setTitle(u"Lunch at Corner Cafe"_s);
        QCOMPARE(m_card->primaryLabel(), u"Create"_s);
        QVERIFY(!m_card->primarySendsInvite());
        m_card->add(GuestPick{kMaya, u"Maya Chen"_s, std::nullopt});
        QCOMPARE(m_card->primaryLabel(), u"Send invite"_s);
        QVERIFY(m_card->primarySendsInvite());
        m_card->primary();
        QTRY_VERIFY_WITH_TIMEOUT(m_card->made(), 30000);
        QCOMPARE(m_card->errorText(), std::nullopt);
        // On the grid at once, before any feed pull.
        std::optional<CalendarEvent> shown;
        for (const CalendarEvent& e : m_world->store->events())
            if (e.title == u"Lunch"_s) shown = e;
        QVERIFY(shown.has_value());
        QVERIFY(shown->location.has_value());
        QCOMPARE(*shown->location, u"Corner Cafe"_s);
        QVERIFY(shown->meetingURL.has_value());
        bool invited = false;
        for (const Attendee& a : shown->attendees) invited = invited || a.email == kMaya;
        QVERIFY(invited);
    }

    // New (Ctrl+N) on a Monday evening or just before midnight, a line typed,
    // Return: the stand-in's event starts and ends where the card's when line
    // said, on the day the line meant.
    void whatTheCardSaysIsCreated_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("days");  // from the Monday
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("title");
        for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Kolkata"}) {
            const QByteArray z(zone);
            QTest::addRow("%s 23:01 monday 7pm", zone)
                << z << u"23:01"_s << u"Poll trigger monday 7pm"_s << 7 << u"19:00"_s << u"Poll trigger"_s;
            QTest::addRow("%s 23:59 12:30am", zone)
                << z << u"23:59"_s << u"Call 12:30am"_s << 1 << u"00:30"_s << u"Call"_s;
            QTest::addRow("%s 23:59 no time", zone) << z << u"23:59"_s << u"Poll"_s << 1 << u"00:30"_s << u"Poll"_s;
        }
    }
    void whatTheCardSaysIsCreated() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, line);
        QFETCH(int, days);
        QFETCH(QString, start);
        TimeZoneScope tz(zone);
        const Calendar calendar = Calendar::current();
        // A Monday at least a week ahead, at the row's hour.
        QDateTime monday = calendar.startOfDay(QDateTime::currentDateTimeUtc().addDays(7));
        while (calendar.day(monday).dayOfWeek() != Qt::Monday) monday = calendar.addingDays(1, monday);
        const QDateTime at = calendar.date(calendar.day(monday), QTime::fromString(now, u"HH:mm"_s));
        m_world = std::make_unique<calendarstandin::World>(
            m_server, calendarstandin::Options{.keychainPrefix = u"tst_QuickCreateStandIn.%1."_s.arg(m_cases.counter),
                                               .accounts = {{.email = kAnn}}});
        AppStore& store = *m_world->store;
        store.setNow(at);
        store.navigationPart()->setSelectedDate(at);
        NewIntent::shared().pendingText.reset();
        NewIntent::shared().draft.reset();
        ShellState shell;
        shell.openNew(QuickCreateKind::event);
        newtray::route(store, shell);
        QVERIFY(store.selectionPart()->slotPrompt().has_value());
        m_card = std::make_unique<QuickCreateCardState>();
        m_card->setStore(&store);
        m_card->setReduceMotion(true);
        m_card->appear();
        m_card->setTitle(line);

        const QDateTime said = m_card->start();
        const QDateTime saidEnd = said.addSecs(m_card->duration() * 60);
        QCOMPARE(said, calendar.date(calendar.day(monday).addDays(days), QTime::fromString(start, u"HH:mm"_s)));
        const QString when = QC::dayFormat().string(said) + u" · "_s + QC::range(said, saidEnd);
        const QString title = m_card->cleanTitle();
        QTEST(title, "title");
        m_card->primary();
        QTRY_VERIFY_WITH_TIMEOUT(m_card->made(), 30000);
        QCOMPARE(m_card->errorText(), std::nullopt);

        const auto reply = m_server.request("GET", u"/_dev/sim/events?provider=google&account="_s + kAnn);
        QJsonObject made;
        for (const QJsonValue v : reply.json.toObject().value(u"events"_s).toArray())
            if (v.toObject().value(u"summary"_s).toString() == title) made = v.toObject();
        QVERIFY2(!made.isEmpty(), reply.body.constData());
        const QDateTime madeStart =
            QDateTime::fromString(made.value(u"start"_s).toObject().value(u"dateTime"_s).toString(), Qt::ISODate);
        const QDateTime madeEnd =
            QDateTime::fromString(made.value(u"end"_s).toObject().value(u"dateTime"_s).toString(), Qt::ISODate);
        QCOMPARE(madeStart, said);
        QCOMPARE(madeEnd, saidEnd);
        QCOMPARE(QC::dayFormat().string(madeStart) + u" · "_s + QC::range(madeStart, madeEnd), when);
    }

    void slotChangesAskFreeBusyOnce() {
        open(true);
        const int before = freeBusyRequests();
        m_card->add(GuestPick{kMaya, u"Maya Chen"_s, std::nullopt});
        const QDateTime start = m_card->start();
        m_clock->advance(100ms);
        m_card->moveSlot(start.addSecs(900));
        m_clock->advance(100ms);
        m_card->moveSlot(start.addSecs(1800));
        m_clock->advance(300ms);
        QTRY_VERIFY_WITH_TIMEOUT(m_card->availability().contains(kMaya), 20000);
        QCOMPARE(freeBusyRequests() - before, 1);
    }

    // Maya busy at the slot: the conflict names her, three free times are
    // offered, and the first moves the slot to a time she is free.
    void busyGuestBringsFreeTimes() {
        open(false);
        const QDateTime start = m_card->start();
        const auto busy = m_server.postJson(
            u"/_dev/sim/busy"_s,
            {{"email", kMaya},
             {"ranges", QJsonArray{QJsonObject{{"start", start.addSecs(-3600).toString(Qt::ISODate)},
                                               {"end", start.addSecs(3600).toString(Qt::ISODate)}}}}});
        QCOMPARE(busy.status, 204);
        m_card->add(GuestPick{kMaya, u"Maya Chen"_s, std::nullopt});
        QTRY_COMPARE_WITH_TIMEOUT(m_card->conflictSentence(), u"Maya Chen is busy"_s, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_card->freeTimes().size(), 3, 20000);
        const QDateTime first = m_card->freeTimes().first();
        QVERIFY(first >= start.addSecs(3600) || first.addSecs(m_card->duration() * 60) <= start.addSecs(-3600));
        m_card->moveSlot(first);
        QCOMPARE(m_card->start(), first);
        QTRY_VERIFY_WITH_TIMEOUT(m_card->busyGuests().isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_card->conflictSentence().isEmpty(), 20000);
    }
    int peopleSearches(const QString& query) {
        const auto reply = m_server.request("GET", u"/_dev/requests?since=0"_s);
        int count = 0;
        for (const QJsonValue v : reply.json.toObject().value(u"requests"_s).toArray()) {
            const QString path = v.toObject().value(u"path"_s).toString();
            if (path.contains(u"query="_s + query + u'&')) ++count;
        }
        return count;
    }

    static QStringList emails(const QList<GuestPick>& picks) {
        QStringList list;
        for (const GuestPick& p : picks) list << p.email.toLower();
        return list;
    }
    static QStringList names(const QList<GuestPick>& picks) {
        QStringList list;
        for (const GuestPick& p : picks) list << p.name.value_or(p.email);
        return list;
    }

    // A typed name lists the people the card knows at once (Maya, from the
    // sample week's meetings), then those the account's contacts find, each
    // person once; an answer for a name the user has typed past is dropped.
    void remoteSuggestionsMergeAndStaleAnswersDrop() {
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"calendarFixture", true}}));
        open(true);
        const auto contact = [](const char* email, const char* name) {
            return QJsonObject{{"emails", QJsonArray{QString::fromLatin1(email)}},
                               {"name", QString::fromLatin1(name)},
                               {"sources", QJsonArray{u"contacts"_s}}};
        };
        QCOMPARE(m_server
                     .postJson(u"/_dev/sim/people"_s,
                               {{"account", kAnn},
                                {"people", QJsonArray{contact("mara.lind@partner.example", "Mara Lind"),
                                                      contact("rivka.stone@partner.example", "Rivka Stone")}}})
                     .status,
                 204);

        m_card->setPeopleQuery(u"ma"_s);
        QVERIFY(names(m_card->suggestions()).contains(u"Maya Chen"_s));
        QVERIFY(!names(m_card->suggestions()).contains(u"Mara Lind"_s));
        m_clock->advance(220ms);
        QTRY_VERIFY_WITH_TIMEOUT(names(m_card->suggestions()).contains(u"Mara Lind"_s), 20000);
        QVERIFY(names(m_card->suggestions()).contains(u"Maya Chen"_s));
        const QStringList listed = emails(m_card->suggestions());
        QCOMPARE(QSet<QString>(listed.cbegin(), listed.cend()).size(), listed.size());
        QVERIFY(listed.size() <= 4);

        // "rivka" is asked; the user types on to "mar" before it answers.
        m_card->setPeopleQuery(u"rivka"_s);
        m_clock->advance(220ms);
        m_card->setPeopleQuery(u"mar"_s);
        QVERIFY(!names(m_card->suggestions()).contains(u"Mara Lind"_s));
        m_clock->advance(220ms);
        QTRY_VERIFY_WITH_TIMEOUT(names(m_card->suggestions()).contains(u"Mara Lind"_s), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(peopleSearches(u"rivka"_s) > 0, 20000);
        // The stand-in has answered both; let the last replies reach the card.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        QVERIFY(!names(m_card->suggestions()).contains(u"Rivka Stone"_s));
        QCOMPARE(m_card->peopleQuery(), u"mar"_s);
    }

    // Maya is busy, and the request for everyone's busy times then fails: the
    // card still offers three free times, from the own calendar alone.
    void freeTimesWhenTheGuestsRequestFails() {
        open(true);
        const QDateTime start = m_card->start();
        QCOMPARE(
            m_server
                .postJson(u"/_dev/sim/busy"_s,
                          {{"email", kMaya},
                           {"ranges", QJsonArray{QJsonObject{{"start", start.addSecs(-3600).toString(Qt::ISODate)},
                                                             {"end", start.addSecs(3600).toString(Qt::ISODate)}}}}})
                .status,
            204);
        m_card->add(GuestPick{kMaya, u"Maya Chen"_s, std::nullopt});
        m_clock->advance(300ms);
        QTRY_VERIFY_WITH_TIMEOUT(!m_card->busyGuests().isEmpty(), 20000);
        QCOMPARE(m_card->conflictSentence(), u"Maya Chen is busy"_s);
        const int asked = freeBusyRequests();
        m_refuseGoogle = true;
        m_clock->advance(300ms);
        QTRY_COMPARE_WITH_TIMEOUT(m_card->freeTimes().size(), 3, 20000);
        QCOMPARE(freeBusyRequests(), asked);
        QCOMPARE(m_card->conflictSentence(), u"Maya Chen is busy"_s);
    }
};

QTEST_GUILESS_MAIN(TestQuickCreateStandIn)
}  // namespace tst_QuickCreateStandIn
#include "tst_QuickCreateStandIn.moc"
