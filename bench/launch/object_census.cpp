// Preloaded into the program (LD_PRELOAD) by bench/launch/users_memory.py's
// --census: it follows every QObject made and destroyed through Qt's object
// hooks and, on SIGUSR1, writes to PLENWICK_CENSUS_OUT.<n> the live objects
// by class, the QML contexts by the class of their context object and by the
// component they came from, the items by the QML file that declared them
// (and those not shown), the program's QML files whose types the engine has
// loaded (made or not), the event dispatchers by the thread they serve,
// and glibc's heap in use beside what it holds.
// Nothing here makes objects of its own while counting, so the counts are the
// program's. With PLENWICK_CENSUS_COLLECT set, it then collects the script
// engine's garbage and counts the contexts whose object is gone once more.

#include <QCoreApplication>
#include <QDirIterator>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QThread>
#include <QtCore/private/qhooks_p.h>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qthread_p.h>
#include <QtQml/private/qqmlcontextdata_p.h>
#include <QtQml/private/qqmldata_p.h>
#include <QtQml/private/qqmlengine_p.h>

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

std::mutex g_lock;
std::unordered_set<QObject*>* g_live = nullptr;
QHooks::AddQObjectCallback g_nextAdd = nullptr;
QHooks::RemoveQObjectCallback g_nextRemove = nullptr;
int g_pipe[2] = {-1, -1};
std::atomic<int> g_dumps{0};

void added(QObject* object) {
    {
        std::lock_guard guard(g_lock);
        g_live->insert(object);
    }
    if (g_nextAdd) g_nextAdd(object);
}

void removed(QObject* object) {
    {
        std::lock_guard guard(g_lock);
        g_live->erase(object);
    }
    if (g_nextRemove) g_nextRemove(object);
}

void writeTop(FILE* out, const char* title, const QHash<QByteArray, int>& counts, int limit) {
    std::vector<std::pair<int, QByteArray>> sorted;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) sorted.emplace_back(it.value(), it.key());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(out, "## %s\n", title);
    for (int i = 0; i < int(sorted.size()) && i < limit; ++i)
        std::fprintf(out, "%7d %s\n", sorted[i].first, sorted[i].second.constData());
}

// The main thread's QML contexts whose context object is gone, by the component that made them.
QHash<QByteArray, int> orphanedContextsByUrl() {
    QHash<QByteArray, int> byUrl;
    std::lock_guard guard(g_lock);
    for (QObject* object : *g_live) {
        if (object->thread() != QThread::currentThread()) continue;
        if (auto* context = qobject_cast<QQmlContext*>(object); context && !context->contextObject())
            ++byUrl[context->baseUrl().toString().toUtf8()];
    }
    return byUrl;
}

// The main thread's items by the QML file that declared them: all of them, and
// those not shown (hidden themselves or under a hidden parent, or in no window),
// which cost their objects and bindings for nothing on screen.
struct ItemCounts {
    QHash<QByteArray, int> all;
    QHash<QByteArray, int> unseen;
};

ItemCounts itemsByUrl() {
    ItemCounts counts;
    std::lock_guard guard(g_lock);
    for (QObject* object : *g_live) {
        if (object->thread() != QThread::currentThread()) continue;
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item) continue;
        // Read from the object's data: asking for its QQmlContext would make one.
        const QQmlData* data = QQmlData::get(item);
        const QQmlContextData* context = data ? data->outerContext : nullptr;
        const QByteArray url = context ? context->url().toString().toUtf8() : QByteArray("(no context)");
        ++counts.all[url];
        if (!item->window() || !item->isVisible()) ++counts.unseen[url];
    }
    return counts;
}

// The event dispatchers alive, by the thread they serve: its class and name,
// and whether it still runs, has finished or is gone.
QHash<QByteArray, int> dispatchersByThread() {
    QHash<QByteArray, int> byThread;
    std::lock_guard guard(g_lock);
    for (QObject* object : *g_live) {
        if (!object->inherits("QAbstractEventDispatcher")) continue;
        QThreadData* data = QObjectPrivate::get(object)->threadData.loadRelaxed();
        QThread* thread = data ? data->thread.loadAcquire() : nullptr;
        QByteArray label = data && data->isAdopted ? "adopted " : "";
        if (!thread) {
            label += "(thread gone)";
        } else {
            label += QByteArray(thread->metaObject()->className()) + " \"" + thread->objectName().toUtf8() + "\" " +
                     (thread->isFinished()  ? "finished"
                      : thread->isRunning() ? "running"
                                            : "not started");
        }
        ++byThread[label];
    }
    return byThread;
}

QQmlEngine* findEngine() {
    std::lock_guard guard(g_lock);
    for (QObject* object : *g_live)
        if (object->thread() == QThread::currentThread())
            if (auto* engine = qobject_cast<QQmlEngine*>(object)) return engine;
    return nullptr;
}

void dump() {
    const char* base = std::getenv("PLENWICK_CENSUS_OUT");
    if (!base) return;
    const QByteArray path = QByteArray(base) + '.' + QByteArray::number(g_dumps.fetch_add(1));
    QHash<QByteArray, int> byClass;
    QHash<QByteArray, int> contextsByObject;
    QHash<QByteArray, int> contextsByUrl;
    int total = 0;
    QQmlEngine* engine = nullptr;
    {
        std::lock_guard guard(g_lock);
        for (QObject* object : *g_live) {
            // Objects still in their constructor or of another thread are counted by what they are so far.
            const QMetaObject* meta = object->metaObject();
            ++byClass[meta->className()];
            ++total;
            if (!engine) engine = qobject_cast<QQmlEngine*>(object);
            if (object->thread() != QThread::currentThread()) continue;
            if (auto* context = qobject_cast<QQmlContext*>(object)) {
                QObject* owner = context->contextObject();
                ++contextsByObject[owner ? owner->metaObject()->className() : "(none)"];
                ++contextsByUrl[context->baseUrl().toString().toUtf8()];
            }
        }
    }
    const QHash<QByteArray, int> orphaned = orphanedContextsByUrl();
    const QHash<QByteArray, int> dispatchers = dispatchersByThread();
    const ItemCounts items = itemsByUrl();
    const struct mallinfo2 heap = mallinfo2();
    FILE* out = std::fopen((path + ".tmp").constData(), "w");
    if (!out) return;
    std::fprintf(out, "objects %d\nheap_in_use %zu\nheap_free %zu\nheap_arena %zu\nheap_mmapped %zu\n", total,
                 heap.uordblks, heap.fordblks, heap.arena, heap.hblkhd);
    writeTop(out, "classes", byClass, 400);
    writeTop(out, "contexts by context object", contextsByObject, 200);
    writeTop(out, "contexts by url", contextsByUrl, 200);
    writeTop(out, "contexts without their object, by url", orphaned, 200);
    writeTop(out, "event dispatchers by thread", dispatchers, 200);
    writeTop(out, "items by url", items.all, 200);
    writeTop(out, "items not shown (hidden or in no window), by url", items.unseen, 200);
    // Whether those are garbage the script engine has yet to collect, or held:
    // with PLENWICK_CENSUS_COLLECT set, what is left after a full collection.
    if (std::getenv("PLENWICK_CENSUS_COLLECT"))
        if (QQmlEngine* collecting = findEngine()) {
            collecting->collectGarbage();
            const struct mallinfo2 after = mallinfo2();
            std::fprintf(out, "## after a collection\nheap_in_use %zu\n", after.uordblks);
            writeTop(out, "contexts without their object after a collection, by url", orphanedContextsByUrl(), 200);
        }
    if (engine) {
        // Every QML file in the resources, and whether the engine holds its type.
        QStringList loaded;
        QStringList unloaded;
        QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QUrl url(QStringLiteral("qrc") + file);
            (QQmlEnginePrivate::get(engine)->typeLoader.isTypeLoaded(url) ? loaded : unloaded).append(url.toString());
        }
        loaded.sort();
        unloaded.sort();
        std::fprintf(out, "## qml files loaded %lld\n", static_cast<long long>(loaded.size()));
        for (const QString& url : loaded) std::fprintf(out, "%s\n", url.toUtf8().constData());
        std::fprintf(out, "## qml files not loaded %lld\n", static_cast<long long>(unloaded.size()));
        for (const QString& url : unloaded) std::fprintf(out, "%s\n", url.toUtf8().constData());
    }
    std::fclose(out);
    std::rename((path + ".tmp").constData(), path.constData());
}

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &byte, 1);
}

void waitForSignals() {
    char byte;
    while (::read(g_pipe[0], &byte, 1) == 1)
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, dump, Qt::QueuedConnection);
}

__attribute__((constructor)) void install() {
    g_live = new std::unordered_set<QObject*>;
    g_live->reserve(1 << 16);
    g_nextAdd = reinterpret_cast<QHooks::AddQObjectCallback>(qtHookData[QHooks::AddQObject]);
    g_nextRemove = reinterpret_cast<QHooks::RemoveQObjectCallback>(qtHookData[QHooks::RemoveQObject]);
    qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&removed);
    if (::pipe(g_pipe) != 0) return;
    std::thread(waitForSignals).detach();
    signal(SIGUSR1, onSignal);
}

}  // namespace
