// Memory over a long chat: 50 turns, each a question and the 20,000-character
// reply streamed in 20 deltas, in the chat as it stands in the side column
// (460 × 820), which follows the newest reply as the program's does. After the
// first, the tenth and the fiftieth turn it reads the process's resident memory
// (`rss_…`), the heap in use (`heap_…`, the allocator's figure, which does not
// wait for pages to be given back) and the items the chat holds made
// (`items_…`). The chat's memory should follow what is on screen, not the
// turns behind it: `heap_10_to_50_MiB` and `items_10_to_50` near nothing.
// Run under an X server (xvfb-run) with Mesa.

#include "FixtureStore.h"
#include "LongReply.h"
#include "Store/Assistant/AssistantStore.h"

#include "../QmlScene.h"
#include "../grid/FixtureBench.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

using namespace Qt::StringLiterals;

namespace {

FixtureStore* fixture = nullptr;

constexpr int kTurns = 50;
constexpr int kDeltasPerReply = 20;

double residentMiB() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

double heapMiB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024 * 1024);
}

int itemsUnder(QObject* root) {
    int items = 0;
    for (QObject* o : qmlscene::reachable(root))
        if (qobject_cast<QQuickItem*>(o)) ++items;
    return items;
}

// Frames until the list has followed to its end (or a few seconds have passed).
void settle(QQuickWindow& window, QObject* list) {
    for (int frame = 0; frame < 120; ++frame) {
        qmlscene::drawFrame(window);
        if (list->property("atYEnd").toBool() && !list->property("moving").toBool()) break;
    }
    qmlscene::drawFrame(window);
}

void BM_ChatTurns(benchmark::State& state) {
    AssistantStore* assistant = fixture->store().assistantPart();
    AssistantChat* chat = assistant->chat();
    const QString reply = chatbench::longReply();
    const QDateTime at = fixture->fixture().now;
    for (auto _ : state) {
        chat->setMessagesForTesting({});
        QQuickWindow window;
        window.resize(460, 820);
        window.show();
        QQmlComponent component(qmlscene::engine());
        component.setData("import Plenwick.Views\nPlenwickChatView { width: 460; height: 820 }\n", QUrl());
        std::unique_ptr<QObject> view(component.create());
        auto* item = qobject_cast<QQuickItem*>(view.get());
        QObject* list = item ? item->findChild<QObject*>(u"threadList"_s) : nullptr;
        if (!list) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        item->setParentItem(window.contentItem());
        qmlscene::drawFrame(window);

        QList<PlenwickMessage> messages;
        for (int turn = 1; turn <= kTurns; ++turn) {
            const QString n = QString::number(turn);
            messages << PlenwickMessage{.id = u"ask-"_s + n,
                                        .role = PlenwickMessage::Role::user,
                                        .text = u"Plan my week in detail, take "_s + n,
                                        .at = at};
            PlenwickMessage answer{.id = u"reply-"_s + n,
                                   .role = PlenwickMessage::Role::assistant,
                                   .at = at,
                                   .isStreaming = true};
            messages << answer;
            chat->setMessagesForTesting(messages);
            qmlscene::drawFrame(window);
            for (int d = 1; d <= kDeltasPerReply; ++d) {
                const qsizetype from = reply.size() * (d - 1) / kDeltasPerReply;
                const qsizetype to = reply.size() * d / kDeltasPerReply;
                chat->streamForTesting(reply.mid(from, to - from), answer.id);
                qmlscene::drawFrame(window);
            }
            // The turn ends: the reply holds its whole text and streams no more.
            chat->endStreamForTesting();
            messages.last().text = reply;
            messages.last().isStreaming = false;
            chat->setMessagesForTesting(messages);
            settle(window, list);
            if (turn == 1 || turn == 10 || turn == kTurns) {
                const std::string after = std::to_string(turn);
                state.counters["rss_" + after + "_MiB"] = residentMiB();
                state.counters["heap_" + after + "_MiB"] = heapMiB();
                state.counters["items_" + after] = itemsUnder(item);
            }
        }
        state.counters["rss_10_to_50_MiB"] = state.counters["rss_50_MiB"] - state.counters["rss_10_MiB"];
        state.counters["heap_10_to_50_MiB"] = state.counters["heap_50_MiB"] - state.counters["heap_10_MiB"];
        state.counters["items_10_to_50"] = state.counters["items_50"] - state.counters["items_10"];
        view.reset();
        chat->setMessagesForTesting({});
    }
}
BENCHMARK(BM_ChatTurns)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return runWithFixture(argc, argv, FixtureStore::Variant::oneAccount, fixture); }
