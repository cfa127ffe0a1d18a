#include "App/LaunchTimes.h"

#include <QEvent>
#include <QFile>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <utility>

#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <unistd.h>

bool LaunchTimes::wanted() { return qEnvironmentVariableIsSet(kVariable); }

void LaunchTimes::mark(const char* what) {
    if (wanted()) print(what, monotonicNanoseconds());
}

LaunchTimes::LaunchTimes(QQuickWindow* window, std::function<bool()> loaded, QObject* parent)
    : QObject(parent), m_window(window), m_loaded(std::move(loaded)) {
    window->installEventFilter(this);
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kSettleMs);
    connect(&m_quiet, &QTimer::timeout, this, &LaunchTimes::settle);
    // These come on the render thread when there is one: stamped there, printed
    // here. Each frame is asked about until the window has settled.
    connect(
        window, &QQuickWindow::beforeSynchronizing, this,
        [this] {
            if (!m_settled) m_syncedLoaded = m_loaded();
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::afterRendering, this,
        [this] {
            if (m_settled) return;
            const std::optional<quint64> digest = renderedDigest();
            m_renderedChanged = !digest || !m_shownDigest || *digest != *m_shownDigest;
            m_shownDigest = digest;
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            const qint64 now = monotonicNanoseconds();
            const bool loaded = m_syncedLoaded;
            const bool changed = m_renderedChanged;
            if (!m_framed.exchange(true)) {
                QMetaObject::invokeMethod(
                    this, [now] { print("frame", now); }, Qt::QueuedConnection);
            }
            if (loaded && !m_loadedFramed.exchange(true)) {
                QMetaObject::invokeMethod(
                    this, [this, now] { print("loaded-frame", now, programResidentKiB()); }, Qt::QueuedConnection);
            }
            if (!m_settled && changed)
                QMetaObject::invokeMethod(
                    this, [this, now, loaded] { frameShown(now, loaded); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void LaunchTimes::frameShown(qint64 nanoseconds, bool loaded) {
    if (m_settled) return;
    m_lastChange = nanoseconds;
    m_lastChangeLoaded = loaded;
    m_changed = true;
    m_quiet.start();
}

void LaunchTimes::answersMoved() {
    // Answers that change nothing on screen still end the wait: a second from now.
    if (!m_settled && m_changed && !m_quiet.isActive()) m_quiet.start();
}

void LaunchTimes::settle() {
    // A quiet window that does not show the data yet waits for its next change,
    // and one whose answers are still to come for them.
    if (m_settled || !m_lastChangeLoaded) return;
    if (m_answered && !m_answered() && !m_answersOverdue) {
        // Answers that never come (a server that keeps silent) end the wait after a while.
        if (!std::exchange(m_awaitingAnswers, true))
            QTimer::singleShot(kAnswerPatienceMs, this, [this] {
                m_answersOverdue = true;
                if (!m_quiet.isActive()) settle();
            });
        return;
    }
    m_settled = true;
    print("settled-frame", m_lastChange, programResidentKiB());
}

std::optional<qint64> LaunchTimes::programResidentKiB() const {
    const std::optional<qint64> kib = residentKiB();
    if (!kib) return std::nullopt;
    return std::max<qint64>(0, *kib - m_readBackKiB.load());
}

namespace {

// Page faults the calling thread has taken so far.
long threadPageFaults() {
    rusage usage{};
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_minflt + usage.ru_majflt : 0;
}

}  // namespace

std::optional<quint64> LaunchTimes::renderedDigest() {
    if (m_window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) return std::nullopt;
    // The scene graph's commands are recorded until the frame ends: these run
    // them, so the back buffer holds the frame about to be swapped.
    m_window->beginExternalCommands();
    QOpenGLContext* context = QOpenGLContext::currentContext();
    std::optional<quint64> digest;
    if (context) {
        QOpenGLFunctions* gl = context->functions();
        const QSize size = m_window->size() * m_window->effectiveDevicePixelRatio();
        // A few rows at a time, so the read-back adds little to the memory measured.
        constexpr int kRows = 32;
        m_strip.resize(size_t(size.width()) * kRows * 4);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Desktop OpenGL reads the window's own byte order without converting it.
        constexpr GLenum kBgra = 0x80E1;
        const GLenum format = context->isOpenGLES() ? GL_RGBA : kBgra;
        // Four lanes, so the hashing keeps up with the reading.
        quint64 lanes[4] = {1469598103934665603ull, 2, 3, 4};
        // What the driver keeps for reading back is this tool's, not the
        // program's: the frame is finished first, so only the reading counts.
        gl->glFinish();
        const std::optional<qint64> before = residentKiB();
        const long faultsBefore = threadPageFaults();
        for (int y = 0; y < size.height(); y += kRows) {
            const int rows = std::min(kRows, size.height() - y);
            gl->glReadPixels(0, y, size.width(), rows, format, GL_UNSIGNED_BYTE, m_strip.data());
            const size_t words = size_t(size.width()) * rows * 4 / sizeof(quint64);
            const auto* data = reinterpret_cast<const quint64*>(m_strip.data());
            for (size_t i = 0; i < words; ++i) lanes[i % 4] = (lanes[i % 4] ^ data[i]) * 1099511628211ull;
        }
        if (gl->glGetError() == GL_NO_ERROR) digest = lanes[0] ^ (lanes[1] << 1) ^ (lanes[2] << 2) ^ (lanes[3] << 3);
        // The growth while reading, but no more than the pages this thread
        // touched meanwhile: the other threads allocate as the launch goes on.
        const qint64 touchedKiB = qint64(threadPageFaults() - faultsBefore) * (sysconf(_SC_PAGESIZE) / 1024);
        if (const std::optional<qint64> after = residentKiB(); before && after && *after > *before)
            m_readBackKiB += std::min(*after - *before, touchedKiB);
    }
    m_window->endExternalCommands();
    return digest;
}

bool LaunchTimes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed() && !m_exposed.exchange(true))
        print("exposed", monotonicNanoseconds());
    return false;
}

namespace {

bool showsCard(const QQuickItem* item, qreal opacity) {
    opacity *= item->opacity();
    if (!item->isVisible() || opacity <= 0) return false;
    // A card draws its face itself (laid out as it is made), or has its full card over it.
    if (item->objectName().startsWith(QLatin1String("card:")) && item->width() > 0 && item->height() > 0 &&
        (!item->childItems().isEmpty() ||
         (item->property("faceShown").toBool() && item->property("hasBlock").toBool())))
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [opacity](const QQuickItem* child) { return showsCard(child, opacity); });
}

const QQuickItem* findShown(const QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (const QQuickItem* child : item->childItems())
        if (const QQuickItem* found = findShown(child, name)) return found;
    return nullptr;
}

}  // namespace

bool LaunchTimes::showsWeekCards(QQuickWindow* window) {
    return window && window->contentItem() && showsCard(window->contentItem(), 1);
}

bool LaunchTimes::showsWelcome(QQuickWindow* window) {
    if (!window || !window->contentItem()) return false;
    const QQuickItem* title = findShown(window->contentItem(), QStringLiteral("welcomeTitle"));
    if (!title || title->width() <= 0) return false;
    // Fully in: every item above it opaque.
    qreal opacity = 1;
    for (const QQuickItem* item = title; item; item = item->parentItem()) opacity *= item->opacity();
    return opacity >= 0.99;
}

qint64 LaunchTimes::monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::optional<qint64> LaunchTimes::residentKiB(const QByteArray& status) {
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        QByteArray value = line.mid(6).trimmed();
        if (!value.endsWith(" kB")) return std::nullopt;
        value.chop(3);
        bool ok = false;
        const qint64 kib = value.trimmed().toLongLong(&ok);
        return ok && kib >= 0 ? std::optional(kib) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<qint64> LaunchTimes::residentKiB() {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return residentKiB(file.readAll());
}

void LaunchTimes::print(const char* what, qint64 nanoseconds, std::optional<qint64> kib) {
    if (kib)
        std::printf("launch-time %s %lld %lld\n", what, static_cast<long long>(nanoseconds),
                    static_cast<long long>(*kib));
    else std::printf("launch-time %s %lld\n", what, static_cast<long long>(nanoseconds));
    std::fflush(stdout);
}
