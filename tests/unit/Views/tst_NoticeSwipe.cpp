// Two-finger swipes on notice rows: the direction lock, the rubber band, what
// a release does at each threshold, momentum, a vertical scroll, a second row,
// and Qt's wheel events with and without phases.

#include "Views/Main/NotificationCenter/NoticeSwipe.h"

#include <QTest>

namespace tst_NoticeSwipe {
using namespace noticeswipe;

namespace {

const QUuid kRow = QUuid::createUuidV5(QUuid(), QStringLiteral("row"));
const QUuid kOther = QUuid::createUuidV5(QUuid(), QStringLiteral("other"));

// Records what the machine asks of the centre.
class Recorder final : public Host {
public:
    Machine* machine = nullptr;
    bool present = true;
    QStringList calls;
    int gestures = 0;
    int resets = 0;
    QList<Motion> motions;

    bool exists(const QUuid&) const override { return present; }
    void remove(const QUuid&) override {
        calls << QStringLiteral("remove");
        machine->reset();
    }
    void toggleRead(const QUuid&) override { calls << QStringLiteral("toggle"); }
    void levelChange() override { calls << QStringLiteral("haptic"); }
    void countGesture() override { ++gestures; }
    void scheduleReset() override { ++resets; }
    void changed(Motion motion) override { motions << motion; }
};

Scroll began(double dx = 0, double dy = 0) { return {true, false, Phase::began, dx, dy, true}; }
Scroll moved(double dx, double dy = 0) { return {true, false, Phase::changed, dx, dy, true}; }
Scroll ended() { return {true, false, Phase::ended, 0, 0, true}; }
Scroll momentum(double dx) { return {true, true, Phase::none, dx, 0, true}; }

// Drives one gesture over `row`: `steps` moves of `dx` (fingers to the right
// positive, as natural scrolling reports them).
void swipe(Machine& m, const QUuid& row, double total, int steps = 10) {
    m.handle(began(), row);
    for (int i = 0; i < steps; ++i) m.handle(moved(total / steps), row);
}

}  // namespace

class TestNoticeSwipe : public QObject {
    Q_OBJECT

    Recorder m_host;
    std::unique_ptr<Machine> m_machine;

    Machine& machine() { return *m_machine; }

private slots:
    void init() {
        m_host = {};
        m_machine = std::make_unique<Machine>(m_host);
        m_host.machine = m_machine.get();
    }

    void rubberBand() {
        QCOMPARE(rubberBanded(-400), -376.0);
        QCOMPARE(rubberBanded(400), 376.0);
        QCOMPARE(rubberBanded(-368), -368.0);
        QCOMPARE(rubberBanded(100), 100.0);
        swipe(machine(), kRow, -400, 40);
        QCOMPARE(machine().state().offset, -376.0);
    }

    void releases_data() {
        QTest::addColumn<double>("travel");
        QTest::addColumn<double>("offset");  // after the release
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("closing");  // the row springs shut (a reset is scheduled)
        QTest::newRow("-60 closes") << -60.0 << 0.0 << QStringList{} << true;
        QTest::newRow("-60.5 opens") << -60.5 << kOpenOffset << QStringList{} << false;
        QTest::newRow("-150 opens") << -150.0 << -148.0 << QStringList{} << false;
        QTest::newRow("-220.8 deletes") << -220.8 << 0.0 << QStringList{QStringLiteral("remove")} << false;
        QTest::newRow("-221 deletes") << -221.0 << 0.0 << QStringList{QStringLiteral("remove")} << false;
        QTest::newRow("128 closes") << 128.0 << 0.0 << QStringList{} << true;
        QTest::newRow("128.8 toggles") << 128.8 << 0.0
                                       << QStringList{QStringLiteral("haptic"), QStringLiteral("toggle")} << true;
        QTest::newRow("a small move springs back") << 20.0 << 0.0 << QStringList{} << true;
    }

    void releases() {
        QFETCH(double, travel);
        QFETCH(double, offset);
        QFETCH(QStringList, calls);
        QFETCH(bool, closing);
        machine().handle(began(), kRow);
        QVERIFY(machine().handle(moved(travel), kRow));
        QCOMPARE(machine().state().offset, travel);
        QVERIFY(machine().handle(ended(), kRow));
        QCOMPARE(machine().state().offset, offset);
        QCOMPARE(m_host.calls, calls);
        QCOMPARE(m_host.resets, closing ? 1 : 0);
        // Every settled swipe of a notice counts, a spring back included.
        QCOMPARE(m_host.gestures, 1);
        // The momentum after the fingers lift is swallowed, even after a delete.
        QVERIFY(machine().handle(momentum(-30), std::nullopt));
        QCOMPARE(machine().state().offset, offset);
        if (calls.contains(QStringLiteral("remove"))) QVERIFY(!machine().state().id);
    }

    void directionLock_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<int>("horizontal");  // -1 undecided, 0 vertical, 1 horizontal
        QTest::addColumn<bool>("consumed");
        QTest::newRow("6 points stay undecided") << -3.0 << 3.0 << -1 << true;
        QTest::newRow("past 6 points, sideways") << -7.0 << 0.0 << 1 << true;
        QTest::newRow("exactly 1.2 times is vertical") << -12.0 << 10.0 << 0 << false;
        QTest::newRow("just over 1.2 times is horizontal") << -12.1 << 10.0 << 1 << true;
        QTest::newRow("mostly down") << -2.0 << 20.0 << 0 << false;
    }

    void directionLock() {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(int, horizontal);
        QFETCH(bool, consumed);
        QVERIFY(machine().handle(began(), kRow));
        QCOMPARE(machine().handle(moved(dx, dy), kRow), consumed);
        const std::optional<bool> lock = machine().state().horizontal;
        QCOMPARE(lock ? int(*lock) : -1, horizontal);
        QCOMPARE(machine().state().offset, horizontal == 1 ? dx : 0.0);
    }

    void aLockIsNeverRevised() {
        machine().handle(began(), kRow);
        QVERIFY(!machine().handle(moved(0, 20), kRow));
        // Reversed towards the side: still a scroll, the row stays.
        QVERIFY(!machine().handle(moved(-200, 0), kRow));
        QCOMPARE(machine().state().offset, 0.0);
        QVERIFY(!machine().handle(ended(), kRow));
        QCOMPARE(m_host.gestures, 0);
        QVERIFY(!machine().state().id);
    }

    void aReversedSwipeSettlesWhereItEnds() {
        machine().handle(began(), kRow);
        machine().handle(moved(-200), kRow);
        machine().handle(moved(190), kRow);
        QCOMPARE(machine().state().offset, -10.0);
        machine().handle(ended(), kRow);
        QCOMPARE(machine().state().offset, 0.0);
        QVERIFY(m_host.calls.isEmpty());
    }

    void anOpenRowResumesAndOthersShutIt() {
        swipe(machine(), kRow, -150);
        machine().handle(ended(), kRow);
        QCOMPARE(machine().state().offset, kOpenOffset);

        // Over no row, a new gesture drives the open one from where it stands.
        machine().handle(began(), std::nullopt);
        machine().handle(moved(-20), std::nullopt);
        QCOMPARE(machine().state().offset, kOpenOffset - 20);
        machine().handle(moved(20), std::nullopt);
        machine().handle(ended(), std::nullopt);
        QCOMPARE(machine().state().offset, kOpenOffset);

        // A vertical scroll over it leaves it open.
        machine().handle(began(), kRow);
        QVERIFY(!machine().handle(moved(0, 30), kRow));
        QVERIFY(!machine().handle(ended(), kRow));
        QCOMPARE(machine().state().offset, kOpenOffset);
        QCOMPARE(machine().state().id, kRow);

        // A gesture on another row springs the open one shut.
        const int resets = m_host.resets;
        QVERIFY(machine().handle(began(), kOther));
        QCOMPARE(m_host.resets, resets + 1);
        QCOMPARE(machine().state().id, kOther);
        QCOMPARE(machine().state().offsetFor(kRow), 0.0);
        // Not moved 0.35 s later: the delayed reset clears the record, and the rest reaches the list.
        machine().resetIfClosed();
        QVERIFY(!machine().state().id);
        QVERIFY(!machine().handle(moved(-30), kOther));
    }

    void gesturesThatAreNotSwipes() {
        // A mouse wheel always scrolls.
        QVERIFY(!machine().handle(Scroll{false, false, Phase::none, -40, 0, false}, kRow));
        // Over no row with none open, nothing of the gesture is taken.
        QVERIFY(!machine().handle(began(-10), std::nullopt));
        QVERIFY(!machine().handle(moved(-50), std::nullopt));
        QVERIFY(!machine().handle(ended(), std::nullopt));
        QVERIFY(!machine().handle(momentum(-20), std::nullopt));
        QCOMPARE(m_host.gestures, 0);
    }

    void aNoticeGoneBeforeTheReleaseOnlyCloses() {
        swipe(machine(), kRow, -250);
        m_host.present = false;
        machine().handle(ended(), kRow);
        QCOMPARE(machine().state().offset, 0.0);
        QVERIFY(m_host.calls.isEmpty());
        QCOMPARE(m_host.gestures, 0);
    }

    void directionFollowsTheFingers() {
        // Not inverted: the deltas move the content, the opposite way to the fingers.
        machine().handle(Scroll{true, false, Phase::began, 0, 0, false}, kRow);
        machine().handle(Scroll{true, false, Phase::changed, 150, 0, false}, kRow);
        QCOMPARE(machine().state().offset, -150.0);
    }

    // ---- Qt's wheel events --------------------------------------------------------------------

    void qtPhases() {
        QtScrollPhases phases;
        QtScrollPhases::Read r = phases.read(Qt::ScrollBegin, true, 0, 0, true, 0);
        QCOMPARE(r.scroll.phase, Phase::began);
        r = phases.read(Qt::ScrollUpdate, true, -10, 0, true, 8);
        QCOMPARE(r.scroll.phase, Phase::changed);
        QCOMPARE(r.scroll.deltaX, -10.0);
        r = phases.read(Qt::ScrollEnd, true, 0, 0, true, 16);
        QCOMPARE(r.scroll.phase, Phase::ended);
        r = phases.read(Qt::ScrollMomentum, true, -5, 0, true, 24);
        QVERIFY(r.scroll.momentum);
        r = phases.read(Qt::ScrollEnd, true, 0, 0, true, 32);
        QVERIFY(r.scroll.momentum);
        QVERIFY(!phases.phaselessOpen());
        // A wheel without phases is not grouped.
        r = phases.read(Qt::NoScrollPhase, false, 0, -120, false, 40);
        QVERIFY(!r.scroll.precise);
        QVERIFY(!phases.phaselessOpen());
    }

    void qtWithoutPhases() {
        QtScrollPhases phases;
        QtScrollPhases::Read r = phases.read(Qt::NoScrollPhase, true, -10, 0, true, 1000);
        QCOMPARE(r.scroll.phase, Phase::began);
        QVERIFY(!r.endedBefore);
        r = phases.read(Qt::NoScrollPhase, true, -10, 0, true, 1100);
        QCOMPARE(r.scroll.phase, Phase::changed);
        QVERIFY(!phases.idle(1200));
        // Quiet for the idle gap: the gesture ends.
        const std::optional<Scroll> end = phases.idle(1250);
        QVERIFY(end);
        QCOMPARE(end->phase, Phase::ended);
        QVERIFY(!phases.idle(1400));
        // A pause between events ends one gesture and begins the next.
        phases.read(Qt::NoScrollPhase, true, -10, 0, true, 2000);
        r = phases.read(Qt::NoScrollPhase, true, -10, 0, true, 2200);
        QVERIFY(r.endedBefore);
        QCOMPARE(r.scroll.phase, Phase::began);
    }

    void aPhaselessSwipeDeletesWithoutMomentum() {
        QtScrollPhases phases;
        qint64 at = 1000;
        for (int i = 0; i < 25; ++i) {
            const QtScrollPhases::Read r = phases.read(Qt::NoScrollPhase, true, -10, 0, true, at);
            QVERIFY(machine().handle(r.scroll, kRow));
            at += 16;
        }
        QCOMPARE(machine().state().offset, -250.0);
        const std::optional<Scroll> end = phases.idle(at + 150);
        QVERIFY(end);
        machine().handle(*end, kRow);
        QCOMPARE(m_host.calls, QStringList{QStringLiteral("remove")});
    }
};

QTEST_GUILESS_MAIN(TestNoticeSwipe)
}  // namespace tst_NoticeSwipe
#include "tst_NoticeSwipe.moc"
