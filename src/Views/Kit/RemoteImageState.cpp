/*
 * Gives QML an address for a decoded image by storing the image in a process-wide table under a
 * number and putting that number in the address. show() picks the image, swaps the table entry and
 * announces the new source; load() asks the image loader when there is nothing to show, then calls
 * show() again. Each state owns at most one entry and removes it when it is replaced or destroyed.
 * The table has a mutex because Qt Quick may request images on another thread.
 */
#include "Views/Kit/RemoteImageState.h"

#include "Store/Avatars/ImageLoader.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

// ---- the provider -------------------------------------------------------------------------

RemoteImageProvider::RemoteImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QMutex& RemoteImageProvider::lock() {
    static QMutex mutex;
    return mutex;
}

QHash<quint64, QImage>& RemoteImageProvider::images() {
    static QHash<quint64, QImage> kept;
    return kept;
}

quint64 RemoteImageProvider::put(const QImage& image) {
    static quint64 next = 0;
    QMutexLocker locker(&lock());
    // Counts from 1, which leaves 0 free to mean that a state has no entry. The counter is guarded
    // by the same lock as the table.
    const quint64 number = ++next;
    images().insert(number, image);
    return number;
}

void RemoteImageProvider::remove(quint64 number) {
    QMutexLocker locker(&lock());
    images().remove(number);
}

QImage RemoteImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QImage image;
    {
        QMutexLocker locker(&lock());
        // An id that isn't a number reads as 0, which is never handed out, so it gives a null
        // image just as a removed number does.
        image = images().value(id.toULongLong());
    }
    if (size) *size = image.size();
    // Scaled outside the lock, to cover the requested size: a 400x200 image asked for at 100x100
    // comes back as 200x100. The size reported above stays the unscaled one.
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image;
}

// ---- the state ----------------------------------------------------------------------------

RemoteImageState::RemoteImageState(QObject* parent) : QObject(parent) {
    // Another view's download of the same address shows here too.
    connect(&ImageLoader::shared(), &ImageLoader::imageLoaded, this, [this](const QUrl& url) {
        if (url == m_url) show();
    });
}

RemoteImageState::~RemoteImageState() {
    if (m_shown) RemoteImageProvider::remove(m_shown);
}

void RemoteImageState::classBegin() {
    // An image provider belongs to one engine, so the first state created in an engine registers
    // it and the engine takes ownership. This runs before the component's bindings can produce a
    // source.
    if (QQmlEngine* engine = qmlEngine(this);
        engine && !engine->imageProvider(QString::fromLatin1(RemoteImageProvider::kName)))
        engine->addImageProvider(QString::fromLatin1(RemoteImageProvider::kName), new RemoteImageProvider);
}

void RemoteImageState::componentComplete() {
    m_complete = true;
    show();
    load();
}

void RemoteImageState::setUrl(const QUrl& url) {
    if (url == m_url) return;
    m_url = url;
    emit urlChanged();
    // While the component is still being built the address is only stored; componentComplete()
    // then shows and loads it once.
    if (!m_complete) return;
    show();
    load();
}

QImage RemoteImageState::imageToShow() const {
    if (m_url.isEmpty()) return {};
    if (m_loaded && m_loaded->first == m_url) return m_loaded->second;
    return ImageLoader::shared().cached(m_url);
}

void RemoteImageState::show() {
    const QImage image = imageToShow();
    // The same pixels keep their number, so a repeated show() doesn't change the source and make
    // the view reload.
    if (!image.isNull() && m_shown && image.cacheKey() == m_shownKey) return;
    if (m_shown) RemoteImageProvider::remove(std::exchange(m_shown, 0));
    QUrl source;
    if (!image.isNull()) {
        m_shown = RemoteImageProvider::put(image);
        m_shownKey = image.cacheKey();
        source =
            QUrl(u"image://"_s + QString::fromLatin1(RemoteImageProvider::kName) + u'/' + QString::number(m_shown));
    }
    if (source == m_source) return;
    m_source = source;
    emit sourceChanged();
}

void RemoteImageState::load() {
    // A new address calls off the wait for the last one (not its download).
    const quint64 task = ++m_task;
    if (m_url.isEmpty() || !imageToShow().isNull()) return;
    const QPointer<RemoteImageState> self(this);
    const QUrl url = m_url;
    // Takes everything as parameters and captures nothing: parameters are copied into the
    // coroutine, while captures would die with the lambda before the download ends.
    const auto run = [](QPointer<RemoteImageState> self, QUrl url, quint64 task) -> QCoro::Task<> {
        auto loading = ImageLoader::shared().load(url);
        const QImage image = co_await std::move(loading);
        // The item may have been destroyed during the wait, so the guarded pointer is tested
        // before any member is touched.
        if (!self || image.isNull()) co_return;
        // Kept with its own address: shown only while that is the address asked for.
        self->m_loaded = std::pair{url, image};
        if (self->m_task == task) self->show();
    };
    async::detach(run(self, url, task), lcApp, u"Remote image"_s);
}
