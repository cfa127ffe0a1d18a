// The find-time model on a store whose meeting planner the test answers: the
// phases of a run (a blank request, a question back with and without a plan,
// failures, a superseded run), the skeleton's steps on the store's clock,
// choosing a slot and the busy time of its day, and a day's answer that comes
// for an earlier plan.

#include "HeldCalls.h"
#include "ReadModelFixtures.h"

#include "Models/FindTimeNeedsInput.h"
#include "Models/PlenwickWire.h"
#include "Services/Server/AssistantAPIError.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/MeetingPlanner.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Main/Shell/FindTimeCard/FindTimeModel.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_FindTimeModel {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Phase = FindTimeModel::Phase;

namespace {

// Each request waits for the test: "plan <text>" or "day <yyyy-MM-dd> <text>".
class HeldPlanner final : public ports::MeetingPlanner {
public:
    HeldCalls calls;
    QCoro::Task<FindTimePlan> findTime(QString text, std::optional<QDateTime> day) override {
        auto held = calls.hold(day ? u"day "_s + PlenwickWire::day(*day) + u' ' + text : u"plan "_s + text);
        const std::any answer = co_await std::move(held);
        FindTimePlan plan;
        if (const auto* given = std::any_cast<FindTimePlan>(&answer)) plan = *given;
        co_return plan;
    }
};

QDateTime wall(const QString& text) {
    const QDateTime w = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    return Calendar::current().date(w.date(), w.time());
}

FindTimePlan::Slot slot(const QString& start, bool best = false) {
    return {wall(start), wall(start).addSecs(1800), u"label"_s, QString(), best};
}

// A plan for Tuesday 14 October 2025 whose busy list names `who`.
FindTimePlan plan(const QString& who, QList<FindTimePlan::Slot> offered) {
    FindTimePlan p;
    p.day = u"2025-10-14"_s;
    p.busy = {{who, {}}};
    p.slotList = std::move(offered);
    p.draft.title = u"Sync"_s;
    p.draft.start = wall(u"2025-10-14 09:00"_s);
    p.draft.end = wall(u"2025-10-14 09:30"_s);
    return p;
}

QStringList busyNames(const QList<FindTimePlan::Busy>& busy) {
    QStringList out;
    for (const auto& b : busy) out << b.email;
    return out;
}

// Lets resumed coroutines finish their turn.
void turn() { QCoreApplication::processEvents(); }

}  // namespace

class TestFindTimeModel : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"America/New_York"};
    std::optional<readmodel::ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<HeldPlanner> m_planner;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<FindTimeModel> m_model;

    FindTimeModel& model() { return *m_model; }
    HeldCalls& calls() { return m_planner->calls; }

private slots:
    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(wall(u"2025-10-10 12:00"_s));
        m_planner = std::make_unique<HeldPlanner>();
        m_store = std::make_unique<AppStore>(
            AppStore::Setup{.clock = m_clock.get(), .ports = {.meetingPlanner = m_planner.get()}});
        m_store->setNow(wall(u"2025-10-10 12:00"_s));
        m_model = std::make_unique<FindTimeModel>(m_store.get(), u" 30 min with maya@acme.com "_s);
    }
    void cleanup() {
        m_model.reset();
        m_store.reset();
        m_planner.reset();
        m_clock.reset();
        m_data.reset();
    }

    void aBlankRequestAsksWhoAndSendsNothing() {
        model().setText(u" \n "_s);
        model().setTitle(u"Kept?"_s);
        model().run();
        QCOMPARE(model().message(), std::optional(u"Who should I find time with?"_s));
        QCOMPARE(model().title(), std::nullopt);
        QCOMPARE(model().phase(), Phase::Empty);
        QCOMPARE(model().plannedText(), std::nullopt);
        QVERIFY(calls().all().isEmpty());
    }

    void aPlanArrives() {
        QVERIFY(model().isDirty());
        model().run();
        QCOMPARE(model().phase(), Phase::Loading);
        QCOMPARE(model().plannedText(), std::optional(u"30 min with maya@acme.com"_s));
        QVERIFY(!model().isDirty());
        // The server picks the day: the request carries only the text.
        QCOMPARE(calls().pending(), QStringList{u"plan 30 min with maya@acme.com"_s});
        calls().complete(u"plan"_s,
                         plan(u"maya@acme.com"_s, {slot(u"2025-10-14 10:00"_s), slot(u"2025-10-14 11:00"_s, true)}));
        turn();
        QCOMPARE(model().phase(), Phase::Ready);
        QCOMPARE(model().selected(), 1);
        QCOMPARE(model().shownDay(), wall(u"2025-10-14 00:00"_s));
        QCOMPARE(busyNames(model().dayBusy().value(u"2025-10-14"_s)), QStringList{u"maya@acme.com"_s});
        // The best slot lies on the plan's day: nothing more is asked.
        QCOMPARE(calls().pending(), QStringList());
        // Changing only the spaces around it changes nothing.
        model().setText(u"30 min with maya@acme.com  "_s);
        QVERIFY(!model().isDirty());
        model().setText(u"45 min with maya@acme.com"_s);
        QVERIFY(model().isDirty());
    }

    void theSkeletonStepsOnTheStoresClock() {
        model().run();
        m_clock->advance(549ms);
        QCOMPARE(model().loadingStep(), 0);
        m_clock->advance(1ms);
        QCOMPARE(model().loadingStep(), 1);
        m_clock->advance(1100ms);
        QCOMPARE(model().loadingStep(), 2);
        // An answer stops the steps where they are; the next run starts them afresh.
        calls().complete(u"plan"_s, plan(u"maya@acme.com"_s, {}));
        turn();
        model().run();
        QCOMPARE(model().loadingStep(), 0);
        calls().complete(u"plan"_s, plan(u"maya@acme.com"_s, {}));
        turn();
        m_clock->advance(2s);
        QCOMPARE(model().loadingStep(), 0);
    }

    void failures_data() {
        QTest::addColumn<bool>("planFirst");
        QTest::addColumn<int>("error");  // 0: asks for input, else an HTTP status (503: assistant off)
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("message");

        QTest::newRow("a question back, no plan") << false << 0 << int(Phase::Empty) << u"Who is Maya?"_s;
        QTest::newRow("a question back over a plan") << true << 0 << int(Phase::Ready) << u"Who is Maya?"_s;
        QTest::newRow("not on the server")
            << false << 404 << int(Phase::Failed) << u"Finding time isn't on the server yet."_s;
        QTest::newRow("assistant off") << false << 503 << int(Phase::Failed) << u"Plenwick is off on the server."_s;
        QTest::newRow("a server error over a plan")
            << true << 500 << int(Phase::Ready) << u"Couldn't check calendars: The server answered 500."_s;
    }

    void failures() {
        QFETCH(bool, planFirst);
        QFETCH(int, error);
        if (planFirst) {
            model().run();
            calls().complete(u"plan"_s, plan(u"maya@acme.com"_s, {slot(u"2025-10-14 10:00"_s)}));
            turn();
            model().setText(u"an hour with maya@acme.com"_s);
        }
        const std::optional<FindTimePlan> before = model().plan();
        model().run();
        if (error == 0) calls().fail(u"plan"_s, FindTimeNeedsInput(u"Who is Maya?"_s));
        else if (error == 503) calls().fail(u"plan"_s, AssistantAPIError::of(AssistantAPIError::Kind::unavailable));
        else calls().fail(u"plan"_s, AssistantAPIError::http(error, QString()));
        turn();
        QTEST(int(model().phase()), "phase");
        QTEST(*model().message(), "message");
        // The plan held before stays, and the request reads as changed again.
        QCOMPARE(model().plan(), before);
        QCOMPARE(model().plannedText(), planFirst ? std::optional(u"30 min with maya@acme.com"_s) : std::nullopt);
        QVERIFY(model().isDirty());
        // The next run takes the message away.
        model().run();
        QCOMPARE(model().message(), std::nullopt);
    }

    void aSupersededRunChangesNothing() {
        model().run();
        model().setText(u"lunch with omar@acme.com"_s);
        model().run();
        calls().complete(u"plan 30"_s, plan(u"maya@acme.com"_s, {}));
        turn();
        QCOMPARE(model().phase(), Phase::Loading);
        QCOMPARE(model().plan(), std::nullopt);
        QCOMPARE(model().plannedText(), std::optional(u"lunch with omar@acme.com"_s));
        calls().complete(u"plan lunch"_s, plan(u"omar@acme.com"_s, {}));
        turn();
        QCOMPARE(busyNames(model().dayBusy().value(u"2025-10-14"_s)), QStringList{u"omar@acme.com"_s});
    }

    void choosingASlotOnAnotherDayReadsThatDay() {
        model().run();
        calls().complete(u"plan"_s, plan(u"maya@acme.com"_s, {slot(u"2025-10-14 10:00"_s), slot(u"2025-10-15 10:00"_s),
                                                              slot(u"2025-10-14 15:00"_s)}));
        turn();
        // The chosen one, one past the end, a negative one: nothing.
        model().select(0);
        model().select(3);
        model().select(-1);
        QCOMPARE(calls().pending(), QStringList());
        model().select(1);
        QCOMPARE(model().shownDay(), wall(u"2025-10-15 00:00"_s));
        QCOMPARE(calls().pending(), QStringList{u"day 2025-10-15 30 min with maya@acme.com"_s});
        QVERIFY(model().loadingDays().contains(u"2025-10-15"_s));
        // Back and forth while it loads asks nothing more.
        model().select(2);
        model().select(1);
        QCOMPARE(calls().pending().size(), 1);
        calls().fail(u"day"_s, AssistantAPIError::http(500, QString()));
        turn();
        QVERIFY(model().failedDays().contains(u"2025-10-15"_s));
        QVERIFY(!model().loadingDays().contains(u"2025-10-15"_s));
        QCOMPARE(model().message(), std::nullopt);
        // A failed day is asked again when it is chosen again.
        model().select(0);
        model().select(1);
        QVERIFY(!model().failedDays().contains(u"2025-10-15"_s));
        calls().complete(u"day"_s, plan(u"ben@acme.com"_s, {}));
        turn();
        QCOMPARE(busyNames(model().dayBusy().value(u"2025-10-15"_s)), QStringList{u"ben@acme.com"_s});
    }

    void aDaysAnswerForAnEarlierPlanIsDropped() {
        model().run();
        calls().complete(u"plan"_s,
                         plan(u"maya@acme.com"_s, {slot(u"2025-10-14 10:00"_s), slot(u"2025-10-15 10:00"_s)}));
        turn();
        model().select(1);
        QCOMPARE(calls().pending(), QStringList{u"day 2025-10-15 30 min with maya@acme.com"_s});
        // A new plan, whose chosen slot lies on the same further day.
        model().setText(u"45 min with maya@acme.com"_s);
        model().run();
        calls().complete(u"plan 45"_s,
                         plan(u"maya@acme.com"_s, {slot(u"2025-10-15 11:00"_s, true), slot(u"2025-10-14 10:00"_s)}));
        turn();
        QCOMPARE(calls().pending(), (QStringList{u"day 2025-10-15 30 min with maya@acme.com"_s,
                                                 u"day 2025-10-15 45 min with maya@acme.com"_s}));
        // The old plan's answer comes first: it files nothing and the newer fetch still loads.
        calls().complete(u"day 2025-10-15 30"_s, plan(u"old@acme.com"_s, {}));
        turn();
        QVERIFY(!model().dayBusy().contains(u"2025-10-15"_s));
        QVERIFY(model().loadingDays().contains(u"2025-10-15"_s));
        calls().complete(u"day 2025-10-15 45"_s, plan(u"new@acme.com"_s, {}));
        turn();
        QCOMPARE(busyNames(model().dayBusy().value(u"2025-10-15"_s)), QStringList{u"new@acme.com"_s});
    }

    void theProposalsTimes() {
        model().run();
        QCOMPARE(model().draftStart(), std::nullopt);
        FindTimePlan p = plan(u"maya@acme.com"_s, {});
        p.draft.end = p.draft.start.addSecs(180);
        calls().complete(u"plan"_s, p);
        turn();
        // No slots: the draft's own start, and never under five minutes.
        QCOMPARE(model().selectedSlot(), std::nullopt);
        QCOMPARE(model().draftStart(), std::optional(p.draft.start));
        QCOMPARE(model().draftEnd(), std::optional(p.draft.start.addSecs(300)));
        model().setTitle(u"  "_s);
        QCOMPARE(model().draftTitle(), u"Sync"_s);
    }
};

QTEST_GUILESS_MAIN(TestFindTimeModel)
}  // namespace tst_FindTimeModel
#include "tst_FindTimeModel.moc"
