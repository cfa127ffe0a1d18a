// The store's error line: the work that put a report there takes it away when
// that kind of work next succeeds, and a success of another kind leaves it; a
// refresh round that reaches the feed clears whatever is there.

#include "WritesWorld.h"

#include "AsyncTest.h"

#include "Store/AppStore.h"
#include "Store/Ports/ProviderRemovals.h"
#include "Store/Ports/ProviderStatus.h"

#include <QTest>

#include <functional>

namespace tst_ErrorLine {
using namespace Qt::StringLiterals;
using namespace writes;

namespace {

// Runs one piece of work to its end, succeeding or failing.
using Work = std::function<void(World&, bool succeed)>;

// A round's steps after the feed, kept off the network: they report nothing here.
class QuietBroker final : public ports::ProviderStatus, public ports::ProviderRemovals {
public:
    QCoro::Task<> mirrorProviderStatus() override { co_return; }
    QCoro::Task<> refreshScopeStatus() override { co_return; }
    QCoro::Task<> takeInGoogleAccount(GoogleAccount) override { co_return; }
    QCoro::Task<> retryDeferredRemovals() override { co_return; }
};

APIError down() { return APIError::http(500, u"down"_s); }

CalendarEvent standup(World& w) { return w.find(kPrimary + u"|standup"_s).value(); }

void refreshRound(World& w, bool succeed) {
    w.feed.setDown(!succeed);
    asynctest::run(w.store->refreshAll(false, false));
}

// A pull after a change notice: it never fails on the line, so only its success is asked for.
void streamPull(World& w, bool) {
    w.feed.setDown(false);
    const QDateTime before = w.store->lastRefresh().value_or(QDateTime());
    w.store->pullFeedSoon();
    QVERIFY(settle([&] { return !w.store->isPullingFeed(); }));
    QVERIFY(w.store->lastRefresh() != before);
}

void move(World& w, bool succeed) {
    const CalendarEvent event = standup(w);
    w.events().moveEvent(event, event.start.addSecs(3600));
    if (succeed) w.writers.calls.complete(u"move"_s);
    else w.writers.calls.fail(u"move"_s, down());
}

// Moving someone else's meeting is refused before anything is written.
void refusedMove(World& w, bool) {
    const CalendarEvent review = w.find(kPrimary + u"|review"_s).value();
    w.events().moveEvent(review, review.start.addSecs(3600));
}

void reply(World& w, bool succeed) {
    auto answer = w.events().respond(w.find(kPrimary + u"|invite"_s).value(), succeed ? u"accepted"_s : u"declined"_s);
    if (succeed) w.writers.calls.complete(u"respond"_s);
    else w.writers.calls.fail(u"respond"_s, down());
    asynctest::run(std::move(answer));
}

void create(World& w, bool succeed) {
    // A composer left open by a failed create is used again: opening one would clear that failure's line.
    if (!w.selection().composer()) w.events().composeEvent(kNow);
    auto made = w.events().createEvent(*w.selection().composer(), true);
    if (succeed) w.writers.calls.complete(u"create"_s);
    else w.writers.calls.fail(u"create"_s, down());
    QCOMPARE(asynctest::run(std::move(made)), succeed);
}

}  // namespace

class TestErrorLine : public QObject {
    Q_OBJECT

    QuietBroker m_broker;
    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }

private slots:
    void init() {
        m_world = std::make_unique<World>([this](StorePorts& ports) {
            ports.providerStatus = &m_broker;
            ports.providers = &m_broker;
        });
        // Re-reads after a write ask the server at once; the feed answers them.
        w().poller.calls.answerAtOnce();
        CalendarEvent invite = meeting(kPrimary, u"invite"_s, u"Weekly"_s, 2);
        invite = organisedBy(invite, u"cat@acme.com"_s);
        invite.myResponse = u"needsAction"_s;
        const QList<CalendarEvent> events{
            meeting(kPrimary, u"standup"_s, u"Standup"_s),
            organisedBy(meeting(kPrimary, u"review"_s, u"Review"_s, 1), u"cat@acme.com"_s), invite};
        w().feed.setMirror(events, World::calendars());
        w().store->setEvents(events);
    }
    void cleanup() { m_world.reset(); }

    void aSuccessClearsOnlyItsOwnKindsReport_data() {
        QTest::addColumn<Work>("failing");
        QTest::addColumn<Work>("then");
        QTest::addColumn<bool>("cleared");

        QTest::newRow("refresh, then a round that reaches the feed")
            << Work(refreshRound) << Work(refreshRound) << true;
        QTest::newRow("refresh, then a pull after a change notice") << Work(refreshRound) << Work(streamPull) << true;
        QTest::newRow("refresh, then a move while the feed is still down") << Work(refreshRound) << Work(move) << false;
        QTest::newRow("refresh, then an answer") << Work(refreshRound) << Work(reply) << false;
        QTest::newRow("move, then a move") << Work(move) << Work(move) << true;
        QTest::newRow("refused move, then a move") << Work(refusedMove) << Work(move) << true;
        QTest::newRow("move, then an answer") << Work(move) << Work(reply) << false;
        QTest::newRow("move, then a create") << Work(move) << Work(create) << false;
        QTest::newRow("move, then a pull after a change notice") << Work(move) << Work(streamPull) << false;
        // A round that reaches the feed clears any report.
        QTest::newRow("move, then a round") << Work(move) << Work(refreshRound) << true;
        QTest::newRow("answer, then an answer") << Work(reply) << Work(reply) << true;
        QTest::newRow("answer, then a move") << Work(reply) << Work(move) << false;
        QTest::newRow("create, then a create") << Work(create) << Work(create) << true;
        QTest::newRow("create, then an answer") << Work(create) << Work(reply) << false;
    }

    void aSuccessClearsOnlyItsOwnKindsReport() {
        QFETCH(Work, failing);
        QFETCH(Work, then);
        QFETCH(bool, cleared);

        failing(w(), false);
        if (QTest::currentTestFailed()) return;
        const std::optional<QString> report = w().store->lastError();
        QVERIFY(report && !report->isEmpty());

        then(w(), true);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(w().store->lastError(), cleared ? std::nullopt : report);
    }
};

QTEST_GUILESS_MAIN(TestErrorLine)
}  // namespace tst_ErrorLine
#include "tst_ErrorLine.moc"
