// What a resting card's face costs, per card: a busy week's 300 cards (events
// and tasks, titles short and long, tall and compact) made and laid out, then
// their first frame drawn. Counters: the layout's time and the frame's time a
// card, and the heap a drawn card keeps. Rendering is on the main thread so
// the heap counted is the one the scene graph's nodes live in. Run under an X
// server (xvfb-run).

#include "Views/Calendar/CalendarView/Cards.h"
#include "Views/Calendar/CalendarView/RestCard.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int cardCount = 300;

const QStringList titles{
    u"Stand-up"_s,
    u"Design review"_s,
    u"1:1 with Sam"_s,
    u"Quarterly planning review with the design and research teams"_s,
    u"Call the plumber about the kitchen sink"_s,
    u"Lunch"_s,
    u"Candidate interview – senior engineer"_s,
    u"Retrospective"_s,
    u"Focus block"_s,
    u"Roadmap sync for the next two quarters"_s,
};

QList<GridBlock> weekBlocks() {
    QList<GridBlock> blocks;
    const QDateTime monday(QDate(2026, 12, 14), QTime(8, 0));
    for (int i = 0; i < cardCount; ++i) {
        const QDateTime start = monday.addDays(i % 5).addSecs(60 * 15 * (i / 5 % 40));
        const QString title = titles[i % titles.size()];
        if (i % 7 == 3) {
            TaskItem task;
            task.title = title;
            task.scheduledStart = start;
            blocks << GridBlock(task);
            continue;
        }
        CalendarEvent event;
        event.id = u"bench-"_s + QString::number(i);
        event.title = title;
        event.start = start;
        event.end = start.addSecs(i % 3 == 0 ? 20 * 60 : 60 * (30 + 15 * (i % 4)));
        event.status = u"confirmed"_s;
        blocks << GridBlock(event);
    }
    return blocks;
}

// Draws one frame of `window` and returns once it is on screen.
void drawFrame(QQuickWindow& window) {
    QEventLoop loop;
    const auto done = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
    QObject::disconnect(done);
}

void BM_RestCardFaces(benchmark::State& state) {
    QQmlEngine engine;
    Cards* rules = Cards::of(&engine);
    QQuickWindow window;
    window.resize(1400, 900);
    window.show();
    drawFrame(window);
    const QList<GridBlock> blocks = weekBlocks();
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 12));

    double layoutSeconds = 0;
    double frameSeconds = 0;
    double heapBytes = 0;
    for (auto _ : state) {
        auto layer = std::make_unique<QQuickItem>(window.contentItem());
        layer->setSize(window.size());
        malloc_trim(0);
        const size_t heapBefore = mallinfo2().uordblks;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < cardCount; ++i) {
            auto* card = new RestCard(layer.get());
            card->setCards(rules);
            card->setBlock(blocks[i]);
            card->setNow(now);
            const qreal height = i % 3 == 0 ? 20 : 40 + 12 * (i % 5);
            card->setPosition(QPointF(10 + 200 * (i % 5) + (i % 2) * 40, 4 * (i / 5)));
            card->setSize(QSizeF(i % 2 ? 180 : 84, height));
            card->layoutFace();
        }
        layoutSeconds += double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        drawFrame(window);
        frameSeconds += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        heapBytes += double(mallinfo2().uordblks) - double(heapBefore);
        layer.reset();
        drawFrame(window);
        state.ResumeTiming();
    }
    const double perCard = state.iterations() ? 1.0 / (double(state.iterations()) * cardCount) : 0;
    state.counters["layout_us_per_card"] = layoutSeconds * 1e6 * perCard;
    state.counters["frame_us_per_card"] = frameSeconds * 1e6 * perCard;
    state.counters["heap_KiB_per_card"] = heapBytes / 1024 * perCard;
}

BENCHMARK(BM_RestCardFaces)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    // The frame is drawn on the main thread: its nodes are counted in the main heap.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
