// The connect card's companions over a real store: only the newest card of a
// service follows the connect state; a landed account opens its picker, whose
// defaults switch shared calendars off once for the card (a picker made again
// leaves a calendar switched back on alone); confirming settles the card; a
// failure and a cancellation show their notes.

#include "ReadModelFixtures.h"
#include "Services/Server/AssistantAPI.h"
#include "Store/AppStore.h"
#include "Store/AppStoreSetup.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AsyncClock.h"
#include "Views/Main/Plenwick/PlenwickConnectCard/ConnectCardModels.h"

#include <QTest>

#include <memory>

namespace tst_ConnectCardModels {

using namespace Qt::StringLiterals;
using namespace readmodel;
using Service = PlenwickConnectCard::Service;

namespace {

// Drives connect card models and a calendars picker against a real store on a manual clock, both
// built afresh for each test. A test puts messages in the assistant's thread, binds a model to one
// of them through store, card value and message id, then arms the service and reports an outcome
// to the store. The models are not handed the outcome directly; the checks read what they took
// from the store. The picker shares store and card, so its effect shows in the settings.
PlenwickMessage reply(const QString& id, Service service) {
    PlenwickMessage m;
    m.id = id;
    m.role = PlenwickMessage::Role::assistant;
    m.text = u"Connect it here."_s;
    m.at = QDateTime(QDate(2025, 3, 4), QTime(9, 0), Qt::UTC);
    m.connect << PlenwickConnectCard{service, u"So I can see your week."_s};
    return m;
}

QVariantMap cardValue(const QString& service) {
    return {{u"service"_s, service}, {u"reason"_s, u"So I can see your week."_s}};
}

}  // namespace

class TestConnectCardModels : public QObject {
    Q_OBJECT

    std::optional<ScratchData> m_data;
    // The store gets a raw pointer to this clock, so the clock is declared first and, as members
    // are destroyed in reverse, outlives the store.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;

    AppStore& store() { return *m_store; }

    void showThread(const QList<PlenwickMessage>& messages) {
        AssistantAPI::TodayResult result;
        PlenwickThread thread;
        thread.id = u"thread-1"_s;
        thread.messages = messages;
        result.today.thread = thread;
        result.raw = "day";
        store().assistantPart()->takeToday(result, u"2025-03-04"_s);
    }

private slots:
    void init() {
        m_data.emplace();
        // 10:00 at +01:00 is 09:00 UTC, the very time reply() gives its messages.
        m_clock = std::make_unique<async::ManualClock>(at("2025-03-04T10:00:00+01:00"));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        store().setSession(ana());
        // One Google account exists before any flow, which is why the card starts out as Connected
        // and later counts two.
        store().setAccounts({account(u"ana@acme.com"_s)});
    }
    void cleanup() {
        // The store goes before the scratch data it was built after; the clock stays until the
        // next init() replaces it.
        m_store.reset();
        m_data.reset();
    }

    void newestCardFollowsTheFlow() {
        // Both messages carry the same service, so the message id alone tells the two models
        // apart.
        showThread({reply(u"m1"_s, Service::google), reply(u"m2"_s, Service::google)});
        PlenwickConnectCardModel older;
        older.setStore(m_store.get());
        older.setCard(cardValue(u"google"_s));
        older.setMessageID(u"m1"_s);
        PlenwickConnectCardModel newer;
        newer.setStore(m_store.get());
        newer.setCard(cardValue(u"google"_s));
        newer.setMessageID(u"m2"_s);
        QCOMPARE(newer.title(), u"Google Calendar"_s);
        QCOMPARE(newer.subtitle(), u"Connected"_s);
        QCOMPARE(newer.headerButton(), ConnectHeader::NoButton);

        // Both cards wait while the flow runs; only the newer takes the outcome.
        store().assistantPart()->connects()->arm(Service::google);
        store().setConnecting(ConnectFlow::google);
        QVERIFY(older.isWaiting() && newer.isWaiting());
        QCOMPARE(newer.headerButton(), ConnectHeader::Cancel);
        // The new account is in the store before the outcome that names it, and the connecting
        // state is cleared last, so the waiting check below sees the finished flow.
        store().setAccounts({account(u"ana@acme.com"_s), account(u"bo@acme.com"_s)});
        store().reportConnect(ConnectFlow::google, ConnectOutcome::Result::connected(u"bo@acme.com"_s));
        store().setConnecting(std::nullopt);
        QVERIFY(!newer.isWaiting());
        QVERIFY(newer.isConnected());
        QCOMPARE(newer.openID(), u"bo@acme.com"_s);
        // Defaults apply to the account that just landed and not to the one connected before it.
        QVERIFY(newer.appliesDefaults(u"bo@acme.com"_s));
        QVERIFY(!newer.appliesDefaults(u"ana@acme.com"_s));
        QCOMPARE(older.phase(), ConnectPhase::Idle);
        QCOMPARE(older.openID(), QString());
        QCOMPARE(newer.subtitle(), u"2 connected"_s);

        // Another account's toggle while the new one's picker is open changes nothing.
        newer.togglePicker(u"ana@acme.com"_s);
        QCOMPARE(newer.openID(), u"bo@acme.com"_s);

        // The picker switches the shared calendar off once, for the card.
        store().setCalendars(
            {calendar(u"bo@acme.com"_s, u"primary"_s), calendar(u"bo@acme.com"_s, u"holidays"_s, u"reader"_s)});
        ConnectCalendarsModel picker;
        picker.setStore(m_store.get());
        picker.setCard(&newer);
        picker.setEmail(u"bo@acme.com"_s);
        // Set before show(), the call after which the defaults are expected: holidays has the role
        // reader and goes off, primary stays on, hence 1 of 2.
        picker.setAppliesDefaults(true);
        picker.show();
        QCOMPARE(store().settings().disabledCalendarKeys, QSet<QString>{u"bo@acme.com|holidays"_s});
        QCOMPARE(picker.countText(), u"1 of 2 on"_s);
        picker.toggle(u"bo@acme.com|holidays"_s);
        QVERIFY(store().settings().disabledCalendarKeys.isEmpty());
        // This second picker starts with no memory of its own, yet leaves holidays on: that the
        // defaults ran is kept outside the picker.
        ConnectCalendarsModel again;
        again.setStore(m_store.get());
        again.setCard(&newer);
        again.setEmail(u"bo@acme.com"_s);
        again.setAppliesDefaults(true);
        again.show();
        QVERIFY(store().settings().disabledCalendarKeys.isEmpty());

        // Done settles the card and reports its note once.
        const ConnectCalendarsChoice choice = again.choice();
        newer.calendarsConfirmed(u"bo@acme.com"_s, choice.shown, choice.hidden);
        QCOMPARE(newer.phase(), ConnectPhase::Idle);
        QCOMPARE(newer.openID(), QString());

        // Opened by hand later, the picker runs no defaults.
        newer.togglePicker(u"bo@acme.com"_s);
        QCOMPARE(newer.openID(), u"bo@acme.com"_s);
        // The same address answered true before the confirmation, so the answer rests on the
        // card's state and not on the address alone.
        QVERIFY(!newer.appliesDefaults(u"bo@acme.com"_s));
    }

    void failureAndCancellation() {
        showThread({reply(u"m1"_s, Service::slack)});
        PlenwickConnectCardModel card;
        card.setStore(m_store.get());
        card.setCard(cardValue(u"slack"_s));
        card.setMessageID(u"m1"_s);
        // No Slack workspace is connected here, so the title invites and the subtitle falls back
        // to the card's reason.
        QCOMPARE(card.title(), u"Connect Slack"_s);
        QCOMPARE(card.subtitle(), u"So I can see your week."_s);
        QCOMPARE(card.headerButton(), ConnectHeader::Connect);
        store().assistantPart()->connects()->arm(Service::slack);
        store().reportConnect(ConnectFlow::slack, ConnectOutcome::Result::failed(u"Denied."_s));
        QCOMPARE(card.noteText(), u"Couldn't connect: Denied."_s);
        QVERIFY(card.noteIsError());
        QCOMPARE(card.headerButton(), ConnectHeader::TryAgain);
        // Arming again wipes the failure before a new outcome comes in, so the cancellation starts
        // from an idle card.
        store().assistantPart()->connects()->arm(Service::slack);
        QCOMPARE(card.phase(), ConnectPhase::Idle);
        store().reportConnect(ConnectFlow::slack, ConnectOutcome::Result::cancelled());
        QCOMPARE(card.noteText(), u"Cancelled \u2014 connect whenever you're ready."_s);
        QCOMPARE(card.headerButton(), ConnectHeader::Connect);
    }
};

QTEST_MAIN(TestConnectCardModels)
}  // namespace tst_ConnectCardModels
#include "tst_ConnectCardModels.moc"
