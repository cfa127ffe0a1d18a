/*
 * Loads pictures over the network and keeps them decoded in m_memory. load() is the shared way:
 * one download per address at a time, with the raw bytes also kept in m_bytes and on disk.
 * loadReporting() takes a token and a host rule, runs by itself, tells the caller status and
 * error, and leaves the bytes out of those caches. Both go through transfer(), which follows
 * redirects by hand and caps the size, then through decode() on a worker. Both store an image only
 * if m_generation is still the one they started with; clear() changes it.
 */
#include "Store/Avatars/ImageLoader.h"

#include "Support/AppPaths.h"
#include "Support/AsyncNetwork.h"
#include "Support/AsyncWorker.h"
#include "Support/Logging.h"
#include "Support/PrivateNetwork.h"
#include "Support/ServerAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>

#include <QCoroFuture>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString keyOf(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

QUrl& publicForTesting() {
    static QUrl origin;
    return origin;
}

}  // namespace

ImageLoader& ImageLoader::shared() {
    // The application object owns the loader and deletes it with itself; the QPointer then reads
    // null, and a later call makes a new loader instead of returning a dangling one.
    static QPointer<ImageLoader> loader;
    if (!loader)
        loader = new ImageLoader(QDir(AppPaths::cacheDirectory()).filePath(u"PlenwickImages"_s),
                                 QCoreApplication::instance());
    return *loader;
}

ImageLoader::ImageLoader(const QString& cacheDirectory, QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)) {
    // Redirects are followed by hand, so each hop's address is checked before it is reached.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    if (!cacheDirectory.isEmpty()) {
        // Whose pictures this machine showed is the owner's business alone: the
        // folders are made 0700 before the cache lays out its own inside.
        AppPaths::makeTreePrivate(cacheDirectory);
        m_disk = new QNetworkDiskCache(this);
        m_disk->setCacheDirectory(cacheDirectory);
        m_disk->setMaximumCacheSize(kDiskBytes);
        AppPaths::makeTreePrivate(cacheDirectory);
    }
}

ImageLoader::~ImageLoader() = default;

bool ImageLoader::isFetchable(const QUrl& url) {
    // Addresses without a host, such as data URLs, are turned away before the scheme is looked at.
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s) return true;
    // The local stand-in serves plain HTTP; nothing else may.
    return scheme == u"http"_s && ServerAddress::carriesSecretsSafely(url);
}

namespace {

bool isPublicForTesting(const QUrl& url) {
    const QUrl& allowed = publicForTesting();
    return !allowed.isEmpty() && url.scheme() == allowed.scheme() && url.host() == allowed.host() &&
           url.port() == allowed.port();
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Turns the callback of lookupHost() into a future that a coroutine can wait for. The callback
// shares ownership of the promise, so it still has one to fulfil if the waiting frame is gone.
QCoro::Task<QHostInfo> lookUp(QString host) {
    auto promise = std::make_shared<QPromise<QHostInfo>>();
    QFuture<QHostInfo> future = promise->future();
    promise->start();
    QHostInfo::lookupHost(host, QCoreApplication::instance(), [promise](const QHostInfo& info) {
        promise->addResult(info);
        promise->finish();
    });
    const QHostInfo info = co_await future;
    co_return info;
}

}  // namespace

// Judges the address as written, without a name look-up: a name that resolves to a private address
// can pass here and is left to publicRefusal(). Hosts::any lifts the private-address test but not
// isFetchable().
bool ImageLoader::mayFetch(const QUrl& url, Hosts hosts) {
    if (!isFetchable(url)) return false;
    if (hosts == Hosts::any || !PrivateNetwork::isPrivateHost(url.host())) return true;
    return isPublicForTesting(url);
}

// Gives an empty text when the address may be fetched and the reason otherwise. The test of the
// address as written comes first, so a name it refuses is not looked up; a failed look-up is a
// refusal too.
QCoro::Task<QString> ImageLoader::publicRefusal(QUrl url) {
    const QString host = url.host();
    if (!mayFetch(url, Hosts::publicOnly)) co_return u"Refused to load an image from %1: a private address"_s.arg(host);
    if (isPublicForTesting(url) || !QHostAddress(host).isNull()) co_return QString();
    auto looking = lookUp(host);
    const QHostInfo info = co_await std::move(looking);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        co_return u"Couldn't look up %1: %2"_s.arg(host, info.errorString());
    // Every address counts: the connection may go to any of them.
    for (const QHostAddress& address : info.addresses())
        if (PrivateNetwork::isPrivateAddress(address))
            co_return u"Refused to load an image from %1: it resolves to a private address"_s.arg(host);
    co_return QString();
}

void ImageLoader::treatAsPublicForTesting(const QUrl& origin) { publicForTesting() = origin; }

QImage ImageLoader::cached(const QUrl& url) const {
    const QImage* image = m_memory.object(url);
    return image ? *image : QImage();
}

// Downloads of loadReporting() do not show here, as they bypass m_inFlight.
bool ImageLoader::isLoading(const QUrl& url) const { return m_inFlight.isRunning(keyOf(url)); }

void ImageLoader::clear() {
    // A download under way still gives its image to the callers waiting for it, but fetch() and
    // loadReporting() then store nothing.
    ++m_generation;
    m_memory.clear();
    m_bytes.clear();
    if (m_disk) {
        m_disk->clear();
        AppPaths::makeTreePrivate(m_disk->cacheDirectory());
    }
}

QCoro::Task<QImage> ImageLoader::load(QUrl url) {
    if (const QImage* image = m_memory.object(url)) {
        // A copy: GCC 12 moves from the operand of co_return, even from the cached image.
        QImage kept = *image;
        co_return kept;
    }
    if (!isFetchable(url)) co_return QImage();
    const QPointer<ImageLoader> self(this);
    const quint64 generation = m_generation;
    async::KeyedSharedOperations<QImage>::Start start = [self, url, generation] {
        return fetch(self, url, generation);
    };
    auto task = m_inFlight.run(keyOf(url), std::move(start));
    const QImage image = co_await std::move(task);
    co_return image;
}

QCoro::Task<QImage> ImageLoader::fetch(QPointer<ImageLoader> self, QUrl url, quint64 generation) {
    auto bytesTask = download(self, url);
    const std::optional<QByteArray> bytes = co_await std::move(bytesTask);
    if (!bytes) co_return QImage();
    auto decoding = decode(*bytes);
    const QImage image = co_await std::move(decoding);
    // Only this run, the one that downloaded, writes to memory; a clear() meanwhile drops it.
    if (!image.isNull() && self && self->m_generation == generation) {
        // Kept only after decoding worked, so a page sent with status 200 in place of a picture is
        // not cached as one. Memory is filled before the signal, so a slot that calls cached() can
        // find the image.
        self->keepBytes(url, *bytes);
        self->m_memory.insert(url, new QImage(image));
        emit self->imageLoaded(url);
    }
    co_return image;
}

std::optional<QByteArray> ImageLoader::cachedBytes(const QUrl& url) {
    if (const QByteArray* bytes = m_bytes.object(url)) return *bytes;
    if (!m_disk) return std::nullopt;
    std::unique_ptr<QIODevice> device(m_disk->data(url));
    if (!device) return std::nullopt;
    QByteArray bytes = device->readAll();
    // An item costs its size in bytes; one above kMemoryBytes stays out of memory, here and in
    // keepBytes(), but is still returned.
    if (bytes.size() <= kMemoryBytes) m_bytes.insert(url, new QByteArray(bytes), bytes.size());
    return bytes;
}

void ImageLoader::keepBytes(const QUrl& url, const QByteArray& bytes) {
    if (bytes.size() <= kMemoryBytes && !m_bytes.contains(url))
        m_bytes.insert(url, new QByteArray(bytes), bytes.size());
    // Bytes read from the disk cache pass through here again after decoding; finding them there
    // saves writing the file a second time.
    if (!m_disk || m_disk->metaData(url).isValid()) return;
    // Kept as long as the disk cache holds it: the photo is served from here
    // from now on, whatever the answer said about its age.
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    meta.setLastModified(QDateTime::currentDateTimeUtc());
    // prepare() may give no device, and then nothing is written to disk. The device belongs to the
    // cache and insert() hands it back finished, so it is not deleted here.
    if (QIODevice* device = m_disk->prepare(meta)) {
        device->write(bytes);
        m_disk->insert(device);
        // The cache lays out a folder as a write first needs it, with the
        // default modes; its few folders are cheap to look over.
        AppPaths::makeTreePrivate(m_disk->cacheDirectory(), true);
    }
}

QCoro::Task<std::optional<QByteArray>> ImageLoader::download(QPointer<ImageLoader> self, QUrl url) {
    if (!self) co_return std::nullopt;
    if (std::optional<QByteArray> cached = self->cachedBytes(url)) co_return cached;
    ++self->m_networkFetches;
    auto getting = transfer(self, url, {}, Hosts::any, false);
    const Transfer got = co_await std::move(getting);
    if (!got.error.isEmpty()) qCWarning(lcStore).noquote() << got.error;
    // transfer() also returns the body of an error page, such as a 404, so the status must be
    // tested before the bytes are used.
    if (!got.bytes || !got.status || *got.status < 200 || *got.status > 299) co_return std::nullopt;
    co_return got.bytes;
}

// A final answer gives bytes and status, whatever the status; a refusal, an oversized body or too
// many redirects give an error text; no HTTP answer, or a loader that is gone, gives neither. A
// redirect without a usable Location gives its status alone.
QCoro::Task<ImageLoader::Transfer> ImageLoader::transfer(QPointer<ImageLoader> self, QUrl url, QByteArray authorization,
                                                         Hosts hosts, bool reporting) {
    // The token is sent again at each hop, so a redirect target is checked against the first url,
    // the one the token was given for, before it becomes current.
    const bool carriesToken = !authorization.isEmpty();
    QUrl current = url;
    for (int hop = 0;; ++hop) {
        // Under this rule the check runs at every hop, the first included, since a public host can
        // redirect to a private one.
        if (hosts == Hosts::publicOnly) {
            auto checking = publicRefusal(current);
            const QString refusal = co_await std::move(checking);
            if (!refusal.isEmpty()) co_return Transfer{std::nullopt, std::nullopt, refusal};
        }
        if (!self) co_return Transfer{};
        QNetworkRequest request(current);
        request.setTransferTimeout(kTimeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (reporting) {
            // Nothing private goes to the disk cache.
            request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        }
        if (carriesToken) request.setRawHeader("Authorization", authorization);
        QNetworkReply* reply = self->m_network->get(request);
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply,
                                                                       [](QNetworkReply* r) { r->deleteLater(); });
        // Read as it arrives, so an answer past the cap stops there instead of filling memory.
        struct Body {
            QByteArray bytes;
            bool tooLarge = false;
        };
        auto body = std::make_shared<Body>();
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, body] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > kMaxImageBytes) {
                body->tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
            if (body->tooLarge) return;
            body->bytes += reply->readAll();
            if (body->bytes.size() > kMaxImageBytes) {
                body->tooLarge = true;
                body->bytes.clear();
                reply->abort();
            }
        });
        QPointer<QNetworkReply> guard(reply);
        co_await async::finished(reply);
        // The reply is a child of the network manager and goes with the loader. The owner must
        // then let go of its pointer, or it would call deleteLater() on a deleted object.
        if (!guard) {
            (void)owner.release();
            co_return Transfer{};
        }
        if (body->tooLarge)
            co_return Transfer{
                std::nullopt, std::nullopt,
                u"The image at %1 is larger than %2 MiB"_s.arg(current.host()).arg(kMaxImageBytes >> 20)};
        const std::optional<int> status = async::httpStatus(*reply);
        if (!status || !isRedirect(*status)) {
            if (!status) co_return Transfer{std::nullopt, std::nullopt, {}};
            // Takes what arrived after the last readyRead, so the cap is tested once more.
            body->bytes += reply->readAll();
            if (body->bytes.size() > kMaxImageBytes)
                co_return Transfer{
                    std::nullopt, std::nullopt,
                    u"The image at %1 is larger than %2 MiB"_s.arg(current.host()).arg(kMaxImageBytes >> 20)};
            co_return Transfer{std::move(body->bytes), status, {}};
        }
        const QByteArray location = reply->rawHeader("Location");
        const QUrl target = current.resolved(QUrl::fromEncoded(location));
        if (location.isEmpty() || !target.isValid()) co_return Transfer{std::nullopt, status, {}};
        // With a limit of 3, the redirects at hops 0, 1 and 2 are followed and one at hop 3 is
        // refused, so at most 4 requests go out.
        if (hop >= kMaxRedirects)
            co_return Transfer{std::nullopt, std::nullopt, u"Too many redirects from %1"_s.arg(url.host())};
        // A token goes no further than the rule of every client allows.
        if (!mayFetch(target, hosts) || (carriesToken && !ServerAddress::mayFollowRedirect(url, target)))
            co_return Transfer{std::nullopt, std::nullopt, u"Refused a redirect to %1"_s.arg(target.host())};
        current = target;
    }
}

QCoro::Task<QImage> ImageLoader::decode(QByteArray bytes) {
    // Named, not a temporary of the co_await: GCC 12 destroys such a temporary twice.
    auto work = [bytes = std::move(bytes)] { return QImage::fromData(bytes); };
    QImage image = co_await async::onWorker(std::move(work), async::WorkerPriority::low);
    co_return image;
}

QCoro::Task<ImageLoader::Outcome> ImageLoader::loadReporting(QUrl url, QByteArray authorization, Hosts hosts) {
    // Tested before memory, unlike in load(), so an image held there is not given out for an
    // address that this caller's host rule refuses.
    if (!mayFetch(url, hosts)) co_return Outcome{};
    if (const QImage* image = m_memory.object(url)) {
        // An image from memory comes without a status, as no request was made for it.
        Outcome kept{*image, std::nullopt, {}};
        co_return kept;
    }
    const QPointer<ImageLoader> self(this);
    const quint64 generation = m_generation;
    ++m_networkFetches;
    auto downloading = transfer(self, url, authorization, hosts, true);
    const Transfer got = co_await std::move(downloading);
    // Status 200 is required here, where download() takes 200 to 299. Bytes that fail to decode
    // come back as a null image with status 200 and no error text, so callers must look at the
    // image too.
    if (!got.bytes || got.status != 200) co_return Outcome{QImage(), got.status, got.error};
    auto decoding = decode(*got.bytes);
    const QImage image = co_await std::move(decoding);
    if (!image.isNull() && self && self->m_generation == generation) {
        // Without keepBytes(), a picture fetched with a token stays out of the disk cache.
        self->m_memory.insert(url, new QImage(image));
        emit self->imageLoaded(url);
    }
    co_return Outcome{image, got.status, {}};
}
