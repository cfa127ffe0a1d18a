// Creating the time grid on a week of 300 events and drawing its first frame,
// against the same on an empty week, in the same run (the fixture store, its
// week made busy). Goal: the busy week costs at most a few times the empty one;
// the layout itself is bench_GridLayout's. The busy week with 20 of the
// assistant's proposals standing as ghosts against the same week without any:
// goal at most 1.15 times. Run under an X server (xvfb-run) or offscreen.

#include "FixtureBench.h"
#include "Models/PlenwickWire.h"
#include "Services/Server/AssistantAPI.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Navigation/CalendarNavigation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>

#include "../QmlScene.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

namespace {

FixtureStore* fixture = nullptr;

using qmlscene::engine;

using qmlscene::reachable;

void createGrid(benchmark::State& state, const QDateTime& week) {
    fixture->store().navigationPart()->jump(week);
    QQmlComponent component(engine());
    if (!loadTimeGrid(component, state)) return;
    qsizetype objects = 0;
    qsizetype cards = 0;
    double heapBytes = 0;
    // Shown, so that the grid is laid out (its columns make their cards then).
    QQuickWindow window;
    window.resize(1400, 880);
    window.show();
    qmlscene::drawFrame(window);
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        std::unique_ptr<QObject> object(component.create());
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (item) item->setParentItem(window.contentItem());
        QCoreApplication::processEvents();
        qmlscene::drawFrame(window);
        benchmark::DoNotOptimize(item);
        state.PauseTiming();
        heapBytes += double(mallinfo2().uordblks) - double(heapBefore);
        const QSet<QObject*> all = reachable(object.get());
        objects = all.size();
        cards = std::count_if(all.begin(), all.end(),
                              [](const QObject* o) { return o->objectName().startsWith(QLatin1String("card:")); });
        state.ResumeTiming();
    }
    // What a card costs in objects: the whole grid's over its cards.
    state.counters["objects"] = double(objects);
    state.counters["cards"] = double(cards);
    // What the grid keeps on the C heap once made (the script engine's own heap aside).
    state.counters["heap_KiB"] = state.iterations() ? heapBytes / double(state.iterations()) / 1024 : 0;
}

// The assistant's day with `count` proposed holds spread over the busy week's
// working days (none: no actions at all).
void seedProposals(int count) {
    const QDateTime now = fixture->fixture().now;
    const QDate monday = now.date().addDays(1 - now.date().dayOfWeek());
    QJsonArray actions;
    for (int i = 0; i < count; ++i) {
        const QDateTime start(monday.addDays(i % 5), QTime(8 + 2 * (i / 5), 30), now.timeZone());
        actions.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("bench-%1").arg(i)},
            {QStringLiteral("kind"), QStringLiteral("hold_time")},
            {QStringLiteral("scope"), QStringLiteral("own")},
            {QStringLiteral("status"), QStringLiteral("proposed")},
            {QStringLiteral("summary"), QStringLiteral("Hold time for focus %1").arg(i)},
            {QStringLiteral("createdAt"), now.toUTC().toString(Qt::ISODate)},
            {QStringLiteral("payload"), QJsonObject{{QStringLiteral("title"), QStringLiteral("Focus %1").arg(i)},
                                                    {QStringLiteral("start"), start.toUTC().toString(Qt::ISODate)},
                                                    {QStringLiteral("durationMinutes"), 60}}}});
    }
    AssistantAPI::TodayResult result;
    result.raw = QJsonDocument(QJsonObject{{QStringLiteral("actions"), actions}}).toJson(QJsonDocument::Compact);
    result.today = AssistantAPI::decodeToday(result.raw);
    fixture->store().assistantPart()->takeToday(result, PlenwickWire::day(now));
}

void BM_BusyWeekWithoutProposals(benchmark::State& state) {
    seedProposals(0);
    createGrid(state, fixture->fixture().now);
}

void BM_BusyWeekWithTwentyProposals(benchmark::State& state) {
    seedProposals(20);
    createGrid(state, fixture->fixture().now);
    state.counters["proposals"] = double(fixture->store().assistantPart()->proposals().size());
}

void BM_EmptyWeekGrid(benchmark::State& state) { createGrid(state, fixture->fixture().now.addDays(7 * 52 * 5)); }

void BM_BusyWeekGrid(benchmark::State& state) { createGrid(state, fixture->fixture().now); }

}  // namespace

BENCHMARK(BM_EmptyWeekGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyWeekGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyWeekWithoutProposals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyWeekWithTwentyProposals)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The frame is drawn on the main thread: its nodes are counted in the main heap.
    qputenv("QSG_RENDER_LOOP", "basic");
    return runWithFixture(argc, argv, FixtureStore::Variant::busyWeek, fixture);
}
