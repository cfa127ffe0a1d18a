// The main window's renderer made afresh once it has rested: when the frames
// since the last renewal make one due, that it waits for a rest, and that the
// new renderer draws the same frame and follows later changes.

#include "SceneWindow.h"
#include "Views/Main/RestRenewal.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace tst_RestRenewal {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Clock = RestRenewalPolicy::Clock;

// A frame shown at `at` (from the start), or a renewal's frame.
struct Step {
    std::chrono::milliseconds at;
    bool renewal = false;
};

class TestRestRenewal : public QObject {
    Q_OBJECT

private slots:
    void due_data() {
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<std::chrono::milliseconds>("now");
        QTest::addColumn<bool>("due");
        const auto minutes = [](int m) { return std::chrono::milliseconds(std::chrono::minutes(m)); };
        // The policy below: rest 20 s, spacing 3 minutes, 30 frames make a stretch of use.
        QTest::newRow("nothing drawn") << std::vector<Step>{} << minutes(10) << false;
        QTest::newRow("one frame, spacing not reached") << std::vector<Step>{{minutes(1)}} << minutes(2) << false;
        QTest::newRow("one frame, rested until the spacing") << std::vector<Step>{{minutes(1)}} << minutes(3) << true;
        QTest::newRow("frames each minute, spacing reached at rest")
            << std::vector<Step>{{minutes(1)}, {minutes(2)}, {minutes(3)}} << minutes(3) + 20s << true;
        QTest::newRow("spacing reached but not yet rested")
            << std::vector<Step>{{minutes(1)}, {minutes(4)}} << minutes(4) + 19s << false;
        std::vector<Step> use;
        for (int i = 0; i < 30; ++i) use.push_back({minutes(1) + std::chrono::milliseconds(16 * i)});
        QTest::newRow("a stretch of use, rested") << use << minutes(1) + 21s << true;
        QTest::newRow("a stretch of use, still drawing") << use << minutes(1) + 1s << false;
        use.pop_back();
        QTest::newRow("short of a stretch of use") << use << minutes(1) + 21s << false;
        QTest::newRow("just renewed, nothing drawn since")
            << std::vector<Step>{{minutes(1)}, {minutes(4)}, {minutes(4) + 21s, true}} << minutes(9) << false;
        QTest::newRow("frames since the renewal, spacing counted from it")
            << std::vector<Step>{{minutes(4)}, {minutes(4) + 21s, true}, {minutes(5)}, {minutes(6)}} << minutes(6) + 30s
            << false;
        QTest::newRow("frames since the renewal, spacing reached")
            << std::vector<Step>{{minutes(4)}, {minutes(4) + 21s, true}, {minutes(5)}, {minutes(7)}} << minutes(7) + 30s
            << true;
    }

    void due() {
        QFETCH(std::vector<Step>, steps);
        QFETCH(std::chrono::milliseconds, now);
        QFETCH(bool, due);
        const Clock::time_point start{std::chrono::hours(100)};
        RestRenewalPolicy policy(start, 20s, 3min, 30);
        for (const Step& step : steps)
            step.renewal ? policy.renewed(start + step.at) : policy.frameShown(start + step.at);
        QCOMPARE(policy.due(start + now), due);
    }

    // Once the window rests, its renderer is new, its frame the same, and a
    // later change shows and is followed by another renewal.
    void renewsAtRest() {
        SceneWindow scene(R"(
            import QtQuick
            Rectangle {
                color: "white"
                Text { x: 20; y: 20; text: "Checked 2 min ago"; font.pixelSize: 18 }
                Rectangle { objectName: "swatch"; x: 240; y: 150; width: 40; height: 40; radius: 8; color: "red" }
            })"_ba,
                          QSize(320, 220));
        QVERIFY2(scene.root, qPrintable(scene.error));
        QQuickWindow& window = scene.window;
        RestRenewal renewal(50ms, 0ms, 1);
        QSignalSpy renewed(&renewal, &RestRenewal::renewed);
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        renewal.setWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!swapped.isEmpty());
        QPointer<QSGRenderer> old = scene.renderer();
        QVERIFY(old);
        const QImage before = window.grabWindow();

        QTRY_COMPARE(renewed.size(), 1);
        QVERIFY(old.isNull());
        QCOMPARE(window.grabWindow(), before);

        old = scene.renderer();
        auto* swatch = scene.root->findChild<QQuickItem*>(u"swatch"_s);
        QVERIFY(swatch);
        swatch->setProperty("color", QColor(Qt::blue));
        QTRY_VERIFY(old.isNull());
        QCOMPARE(window.grabWindow().pixelColor(260 * window.devicePixelRatio(), 170 * window.devicePixelRatio()),
                 QColor(Qt::blue));
    }

    // A motion that keeps drawing is never interrupted: every renewal's frame
    // follows a rest (a loaded machine may pause the motion that long), and
    // one comes once the motion ends.
    void waitsForMotionToEnd() {
        SceneWindow scene(R"(
            import QtQuick
            Rectangle {
                color: "white"
                property alias running: motion.running
                Rectangle {
                    width: 40; height: 40; color: "green"
                    NumberAnimation on x { id: motion; from: 0; to: 200; duration: 1000; loops: Animation.Infinite }
                }
            })"_ba,
                          QSize(320, 220));
        QVERIFY2(scene.root, qPrintable(scene.error));
        QQuickWindow& window = scene.window;
        constexpr std::chrono::milliseconds rest = 1s;
        RestRenewal renewal(rest, 0ms, 1);
        // Seen as the renewal sees them, on this thread.
        std::vector<Clock::time_point> frames;
        std::vector<Clock::duration> pausesBeforeRenewals;
        connect(
            &window, &QQuickWindow::frameSwapped, &renewal, [&frames] { frames.push_back(Clock::now()); },
            Qt::QueuedConnection);
        connect(&renewal, &RestRenewal::renewed, &renewal, [&] {
            if (frames.size() >= 2) pausesBeforeRenewals.push_back(frames.back() - frames[frames.size() - 2]);
        });
        renewal.setWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 60, 30000);
        QPointer<QSGRenderer> old = scene.renderer();
        const size_t duringMotion = pausesBeforeRenewals.size();

        scene.root->setProperty("running", false);
        QTRY_VERIFY_WITH_TIMEOUT(pausesBeforeRenewals.size() > duringMotion, 30000);
        QVERIFY(old.isNull());
        // A coarse timer may fire up to a twentieth early.
        for (Clock::duration pause : pausesBeforeRenewals) QVERIFY(pause >= rest * 19 / 20);
    }
};
}  // namespace tst_RestRenewal

Q_DECLARE_METATYPE(std::vector<tst_RestRenewal::Step>)

QTEST_MAIN(tst_RestRenewal::TestRestRenewal)
#include "tst_RestRenewal.moc"
