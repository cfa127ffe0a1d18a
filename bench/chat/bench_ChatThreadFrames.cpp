// The chat's thread while a long reply streams in: 20,000 characters in 2,000
// deltas handed to the assistant store as a turn's stream hands them over, each
// once the frame of the one before is on screen. A figure is the main thread's time from the store's
// change to the end of the frame's synchronisation (the bindings, the reply's
// rows, polish and layout, and the sync itself), in milliseconds: the time it
// spent on the processor (`cpu_…`), and the time that passed (`wall_…`, which
// on a loaded machine also holds the waits for the render thread and for a
// turn on the processor). `remade`
// counts message and block delegates made again while the reply grew (none
// should be). Run under an X server (xvfb-run) with Mesa; the render loop is
// the one the program gets there.

#include "FixtureStore.h"
#include "LongReply.h"
#include "Store/Assistant/AssistantStore.h"

#include "../QmlScene.h"
#include "../grid/FixtureBench.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <memory>

#include <pthread.h>
#include <time.h>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

using namespace Qt::StringLiterals;

namespace {

FixtureStore* fixture = nullptr;

// The delegates that must stay made: the thread's message rows and the reply's block rows.
// Nanoseconds of processor time the thread behind `clock` has used.
qint64 cpuNanos(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool isDelegate(QObject* o) {
    if (o->objectName().startsWith(u"message:"_s)) return true;
    return qobject_cast<QQuickItem*>(o) && o->property("kind").isValid() && o->property("isLead").isValid();
}

void BM_ChatThreadFrames(benchmark::State& state) {
    AssistantStore* assistant = fixture->store().assistantPart();
    const QString reply = chatbench::longReply();
    const QDateTime at = fixture->fixture().now;
    clockid_t mainCpu{};
    pthread_getcpuclockid(pthread_self(), &mainCpu);
    chatbench::Runs wallRuns, cpuRuns;
    int remade = 0, missed = 0, blocks = 0;
    for (auto _ : state) {
        PlenwickMessage asked{.id = u"bench-user"_s,
                              .role = PlenwickMessage::Role::user,
                              .text = u"Plan my week in detail"_s,
                              .at = at};
        PlenwickMessage answer{.id = u"bench-reply"_s,
                               .role = PlenwickMessage::Role::assistant,
                               .at = at,
                               .isStreaming = true};
        assistant->chat()->setMessagesForTesting({});
        QQuickWindow window;
        window.resize(460, 820);
        window.show();
        QQmlComponent component(qmlscene::engine());
        component.setData("import Plenwick.Views\nPlenwickChatView { width: 460; height: 820 }\n", QUrl());
        std::unique_ptr<QObject> view(component.create());
        auto* item = qobject_cast<QQuickItem*>(view.get());
        if (!item) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        item->setParentItem(window.contentItem());
        assistant->chat()->setMessagesForTesting({asked, answer});
        qmlscene::drawFrame(window);

        QElapsedTimer clock;
        // Stamped on the render thread (the main thread waits meanwhile) or on the main thread.
        QAtomicInteger<qint64> synced(-1), syncedCpu(-1);
        const auto stamp = QObject::connect(
            &window, &QQuickWindow::afterSynchronizing, &window,
            [&] {
                if (synced.loadAcquire() >= 0) return;
                syncedCpu.storeRelease(cpuNanos(mainCpu));
                synced.storeRelease(clock.nsecsElapsed());
            },
            Qt::DirectConnection);
        QAtomicInteger<int> gone(0);
        QList<QMetaObject::Connection> watched;
        std::vector<double>& wall = wallRuns.emplace_back();
        std::vector<double>& cpu = cpuRuns.emplace_back();
        for (qsizetype d = 1; d <= chatbench::kDeltas; ++d) {
            // From the first block on, every delegate then made must last the reply.
            if (d == chatbench::kDeltas / 20)
                for (QObject* o : qmlscene::reachable(item))
                    if (isDelegate(o)) watched << QObject::connect(o, &QObject::destroyed, [&gone] { gone.ref(); });
            const qsizetype from = chatbench::shownAfter(reply, d - 1).size();
            const QString delta = chatbench::shownAfter(reply, d).mid(from);
            QEventLoop loop;
            // A frame already under way when the change came may be swapped first.
            const auto swapped = QObject::connect(
                &window, &QQuickWindow::frameSwapped, &loop,
                [&] {
                    if (synced.loadAcquire() >= 0) loop.quit();
                },
                Qt::QueuedConnection);
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            synced = -1;
            const qint64 cpuStart = cpuNanos(mainCpu);
            clock.start();
            assistant->chat()->streamForTesting(delta, answer.id);
            window.update();
            loop.exec();
            QObject::disconnect(swapped);
            const qint64 ns = synced.loadAcquire();
            if (ns < 0) {
                ++missed;
                continue;
            }
            wall.push_back(double(ns) / 1e6);
            cpu.push_back(double(syncedCpu.loadAcquire() - cpuStart) / 1e6);
        }
        QObject::disconnect(stamp);
        for (const auto& c : watched) QObject::disconnect(c);
        blocks = 0;
        for (QObject* o : qmlscene::reachable(item))
            if (isDelegate(o) && !o->objectName().startsWith(u"message:"_s)) ++blocks;
        remade += gone.loadRelaxed();
        view.reset();
        assistant->chat()->endStreamForTesting();
        assistant->chat()->setMessagesForTesting({});
    }
    chatbench::report(state, cpuRuns, "ms", 0.95, "cpu_");
    chatbench::report(state, wallRuns, "ms", 0.95, "wall_");
    state.counters["remade"] = remade;
    state.counters["missed_frames"] = missed;
    // The reply's blocks on screen at its end.
    state.counters["blocks"] = blocks;
}
BENCHMARK(BM_ChatThreadFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return runWithFixture(argc, argv, FixtureStore::Variant::oneAccount, fixture); }
