// Frame times of the time grid while it moves: scrolling the fixture's busy
// week (300 events) by touchpad, and dragging one of its cards, against
// scrolling an empty week, all in one run and one window, so the machine's load
// weighs on each alike. Each input step is sent once the frame of the one
// before is on screen, so a frame interval is what a frame costs from the input
// to its swap: the hover the moving cards bring, polish, synchronising,
// rendering and the swap. Counters are milliseconds at the 50th and 99th
// percentile over every frame of the run, and the busy week's over the empty
// week's. Run under an X server (xvfb-run); the render loop is the one the
// program gets there. With GRID_FRAMES_LIST=1 in the environment it lists
// every frame interval on stderr (the run, its iteration, the frame's number
// from the first input, milliseconds), to find which frames are the slow ones.

#include "FixtureBench.h"
#include "Store/Navigation/CalendarNavigation.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMutex>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

#include "../QmlScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

namespace {

FixtureStore* fixture = nullptr;

// Steps of one scroll: up, then back down, a few points each. From the
// opening hour (08:00) that stays within the day, so every step moves the
// week (a step past the day's top or bottom edge would move nothing).
constexpr int kScrollSteps = 60;
constexpr int kScrollPoints = 6;
// Steps of one drag: down, then back to where it was grabbed (so the drop
// moves nothing), two points each.
constexpr int kDragSteps = 40;
constexpr int kDragPoints = 2;
// Where the pointer rests over the week while it scrolls: over Tuesday.
const QPointF kPointer(420, 520);

// The grid on a week in a shown window, settled: its late scroll to the
// opening hour is done and the columns beside the window have their cards.
struct Grid {
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    QQuickItem* flickable = nullptr;

    bool make(const QDateTime& week, benchmark::State& state) {
        fixture->store().navigationPart()->jump(week);
        QQmlComponent component(qmlscene::engine());
        if (!loadTimeGrid(component, state)) return false;
        window.resize(1400, 880);
        window.show();
        object.reset(component.create());
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            state.SkipWithError("the time grid was not made");
            return false;
        }
        item->setParentItem(window.contentItem());
        flickable = item->property("flickable").value<QQuickItem*>();
        // Its opening scroll is held for about a second, and what it draws while
        // it moves warms up a few seconds after its first frame.
        QEventLoop wait;
        QTimer::singleShot(1500, &wait, &QEventLoop::quit);
        wait.exec();
        QElapsedTimer waited;
        waited.start();
        while (!warmedUp() && waited.elapsed() < 10000) {
            QTimer::singleShot(50, &wait, &QEventLoop::quit);
            wait.exec();
        }
        qmlscene::drawFrame(window);
        return flickable != nullptr;
    }

    bool warmedUp() const {
        const QList<QQuickItem*> items = window.contentItem()->childItems();
        return std::any_of(items.begin(), items.end(), [](const QQuickItem* item) {
            return item->objectName() == QLatin1String("movingWarmup") && item->property("done").toBool();
        });
    }
};

// Sends `steps` inputs to `window`, each once the frame of the one before is
// on screen, and adds the intervals between those frames to `intervals`.
void timeFrames(QQuickWindow& window, int steps, const std::function<void(int)>& input, std::vector<double>& intervals,
                const char* run, int iteration) {
    QMutex mutex;
    std::vector<qint64> swaps;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    int step = 0;
    const auto stamp = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            const QMutexLocker lock(&mutex);
            swaps.push_back(clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    // The next input goes once the main thread hears of the swap.
    const auto next = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &loop,
        [&] {
            if (step >= steps) {
                loop.quit();
                return;
            }
            input(step++);
            window.update();
        },
        Qt::QueuedConnection);
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, &loop, &QEventLoop::quit);
    stuck.start(120000);
    input(step++);
    window.update();
    loop.exec();
    QObject::disconnect(stamp);
    QObject::disconnect(next);
    const QMutexLocker lock(&mutex);
    static const bool listed = qEnvironmentVariableIsSet("GRID_FRAMES_LIST");
    for (size_t i = 1; i < swaps.size(); ++i) {
        intervals.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);
        if (listed) std::fprintf(stderr, "%s %d %zu %.1f\n", run, iteration, i, intervals.back());
    }
}

void sendMouse(QQuickWindow& window, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, at, window.mapToGlobal(at), button, buttons, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(&window, &event);
}

// A touchpad's scroll over the week: up by `steps` steps, then back down.
void scroll(Grid& grid, std::vector<double>& intervals, const char* run, int iteration) {
    sendMouse(grid.window, QEvent::MouseMove, kPointer, Qt::NoButton, Qt::NoButton);
    const auto wheel = [&grid](int step) {
        const int dy = step < kScrollSteps ? kScrollPoints : -kScrollPoints;
        const Qt::ScrollPhase phase = step == 0                      ? Qt::ScrollBegin
                                      : step == 2 * kScrollSteps - 1 ? Qt::ScrollEnd
                                                                     : Qt::ScrollUpdate;
        QWheelEvent event(kPointer, grid.window.mapToGlobal(kPointer), QPoint(0, dy), QPoint(0, dy * 3), Qt::NoButton,
                          Qt::NoModifier, phase, false, Qt::MouseEventSynthesizedBySystem);
        QCoreApplication::sendEvent(&grid.window, &event);
    };
    timeFrames(grid.window, 2 * kScrollSteps, wheel, intervals, run, iteration);
}

// The centre of a resting card wholly inside the window's middle, in window
// coordinates; none when the week shows no such card.
std::optional<QPointF> cardToGrab(QQuickWindow& window) {
    const QRectF middle(200, 250, 1000, 400);
    for (QObject* o : qmlscene::reachable(window.contentItem())) {
        auto* card = qobject_cast<QQuickItem*>(o);
        if (!card || !card->objectName().startsWith(QLatin1String("card:")) || !card->isVisible()) continue;
        if (card->height() < 30) continue;
        const QRectF rect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        if (middle.contains(rect) && card->property("isEvent").toBool()) return rect.center();
    }
    return std::nullopt;
}

// A card carried down and back to where it was grabbed, then let go.
bool drag(Grid& grid, std::vector<double>& intervals, int iteration) {
    const std::optional<QPointF> grab = cardToGrab(grid.window);
    if (!grab) return false;
    sendMouse(grid.window, QEvent::MouseMove, *grab, Qt::NoButton, Qt::NoButton);
    sendMouse(grid.window, QEvent::MouseButtonPress, *grab, Qt::LeftButton, Qt::LeftButton);
    const auto move = [&grid, grab](int step) {
        const int travelled = step < kDragSteps ? step + 1 : 2 * kDragSteps - step - 1;
        sendMouse(grid.window, QEvent::MouseMove, *grab + QPointF(0, travelled * kDragPoints), Qt::NoButton,
                  Qt::LeftButton);
    };
    timeFrames(grid.window, 2 * kDragSteps, move, intervals, "drag", iteration);
    sendMouse(grid.window, QEvent::MouseButtonRelease, *grab, Qt::LeftButton, Qt::NoButton);
    qmlscene::drawFrame(grid.window);
    return true;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

void BM_GridFrames(benchmark::State& state) {
    const QDateTime busyWeek = fixture->fixture().now;
    const QDateTime emptyWeek = busyWeek.addDays(7 * 52 * 5);
    std::vector<double> empty, busy, dragged;
    int iteration = 0;
    for (auto _ : state) {
        {
            Grid grid;
            if (!grid.make(emptyWeek, state)) return;
            scroll(grid, empty, "empty", iteration);
        }
        Grid grid;
        if (!grid.make(busyWeek, state)) return;
        scroll(grid, busy, "scroll", iteration);
        if (!drag(grid, dragged, iteration++)) {
            state.SkipWithError("no card to drag on the busy week");
            return;
        }
    }
    const double emptyP50 = percentile(empty, 0.5);
    const double emptyP99 = percentile(empty, 0.99);
    state.counters["empty_p50_ms"] = emptyP50;
    state.counters["empty_p99_ms"] = emptyP99;
    state.counters["scroll_p50_ms"] = percentile(busy, 0.5);
    state.counters["scroll_p99_ms"] = percentile(busy, 0.99);
    state.counters["drag_p50_ms"] = percentile(dragged, 0.5);
    state.counters["drag_p99_ms"] = percentile(dragged, 0.99);
    if (emptyP50 > 0 && emptyP99 > 0) {
        state.counters["scroll_p50_x"] = percentile(busy, 0.5) / emptyP50;
        state.counters["scroll_p99_x"] = percentile(busy, 0.99) / emptyP99;
        state.counters["drag_p50_x"] = percentile(dragged, 0.5) / emptyP50;
        state.counters["drag_p99_x"] = percentile(dragged, 0.99) / emptyP99;
    }
}

}  // namespace

BENCHMARK(BM_GridFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return runWithFixture(argc, argv, FixtureStore::Variant::busyWeek, fixture); }
