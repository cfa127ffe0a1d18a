#pragma once

#include "Support/AsyncTokenCache.h"

#include <QByteArray>
#include <QCache>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkDiskCache;

// Downloads and decodes the photos the program shows (people's and accounts'
// avatars). Decoded images stay in memory (up to 600); the downloaded bytes
// stay in a response cache of their own (20 MiB in memory, 100 MiB on disk in
// the caches folder's "PlenwickImages"), served whenever present, whatever
// their age. Concurrent loads of one address share one download.
//
// Only web addresses are fetched: https, and http to this machine (the local
// stand-in); loads for pictures in others' text reach no private host: a name
// is looked up first and every address it gives is checked, before the first
// request and before each redirect. Nothing is sent but a plain GET: no token,
// no cookie; a redirect is followed only to an address that may be fetched,
// at most kMaxRedirects times. An answer longer than kMaxImageBytes is cut off
// and fails. Decoding runs on a worker thread; everything else on the main
// thread.
class ImageLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int kMemoryImages = 600;
    static constexpr qint64 kMemoryBytes = 20 * 1024 * 1024;
    static constexpr qint64 kDiskBytes = 100 * 1024 * 1024;
    static constexpr int kTimeoutMs = 30'000;
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;
    static constexpr int kMaxRedirects = 10;

    // The process-wide loader over the caches folder.
    static ImageLoader& shared();
    // A loader whose response cache lives in `cacheDirectory` (empty: memory only).
    explicit ImageLoader(const QString& cacheDirectory, QObject* parent = nullptr);
    ~ImageLoader() override;

    // The decoded image of `url`, or a null image when it cannot be had (not
    // fetchable, refused, not an image). A failure leaves nothing behind: the
    // next call tries again. Never fails.
    QCoro::Task<QImage> load(QUrl url);
    // Which hosts a load may reach: its first address and every redirect alike.
    enum class Hosts {
        // Any fetchable address: the program's own pictures (photos, logos),
        // the local stand-in's included.
        any,
        // None on this machine or on a private or link-local network: pictures
        // in text someone else wrote, which must not make this machine reach there.
        publicOnly,
    };
    // What a load that reports its outcome came to: the image (null when there
    // is none), the HTTP status of the answer (absent without one: nothing
    // fetchable, no network, a time-out) and, when the loader itself refused or
    // cut off the transfer, why (an address that may not be reached, an image
    // too large).
    struct Outcome {
        QImage image;
        std::optional<int> status;
        QString error;
    };
    // Loads `url` with `authorization` as the request's Authorization header
    // (none when empty), for images a service shows only to its signed-in
    // users. Such a request is never shared with another, follows no redirect
    // to another host, and its bytes stay in memory only; the decoded image is
    // kept like any other. An image already in memory is returned without a
    // request, if `hosts` allows its address.
    QCoro::Task<Outcome> loadReporting(QUrl url, QByteArray authorization, Hosts hosts);
    // The decoded image held in memory for `url`; null when there is none.
    QImage cached(const QUrl& url) const;
    bool isLoading(const QUrl& url) const;

    // Forgets every image and every downloaded byte, in memory and on disk;
    // loads running now keep nothing. (Resetting local data and signing in as
    // another user call this.)
    void clear();

    // Whether `url` is fetched at all: https, or http to this machine.
    static bool isFetchable(const QUrl& url);
    // Whether a load that may reach `hosts` fetches `url`.
    static bool mayFetch(const QUrl& url, Hosts hosts);
    // Tests: addresses with this origin's scheme, host and port count as public.
    static void treatAsPublicForTesting(const QUrl& origin);

    // How many downloads went to the network (tests).
    int networkFetches() const { return m_networkFetches; }

signals:
    // An image arrived in memory for `url`.
    void imageLoaded(const QUrl& url);

private:
    static QCoro::Task<QImage> fetch(QPointer<ImageLoader> self, QUrl url, quint64 generation);
    static QCoro::Task<std::optional<QByteArray>> download(QPointer<ImageLoader> self, QUrl url);
    static QCoro::Task<QImage> decode(QByteArray bytes);
    // What one GET (with its redirects) brought.
    struct Transfer {
        std::optional<QByteArray> bytes;
        std::optional<int> status;
        QString error;
    };
    static QCoro::Task<Transfer> transfer(QPointer<ImageLoader> self, QUrl url, QByteArray authorization, Hosts hosts,
                                          bool reporting);
    // Why `url` may not be reached by a load of public hosts; empty when it may.
    static QCoro::Task<QString> publicRefusal(QUrl url);
    std::optional<QByteArray> cachedBytes(const QUrl& url);
    void keepBytes(const QUrl& url, const QByteArray& bytes);

    QCache<QUrl, QImage> m_memory{kMemoryImages};
    QCache<QUrl, QByteArray> m_bytes{kMemoryBytes};
    async::KeyedSharedOperations<QImage> m_inFlight;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkDiskCache* m_disk = nullptr;
    quint64 m_generation = 0;
    int m_networkFetches = 0;
};
