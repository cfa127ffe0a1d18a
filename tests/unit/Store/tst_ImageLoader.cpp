// The image loader against a small local server: one download for many
// callers, refusals and non-images leave nothing behind, the disk cache serves
// whatever its age, and only web addresses are fetched, never with a token.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Store/Avatars/ImageLoader.h"
#include "Support/AppPaths.h"
#include "Support/PrivateNetwork.h"

#include <QBuffer>
#include <QDirIterator>
#include <QHostInfo>
#include <QTemporaryDir>
#include <QTest>

namespace tst_ImageLoader {
using namespace Qt::StringLiterals;

namespace {

// Runs ImageLoader against one local server and looks at three things: the image handed back, what
// memory and the disk folder hold afterwards, and how many requests the server saw. Loads go
// through asynctest::run, which waits for the result, or through collect() where several must be
// under way at once. The server and the temporary directory are shared by all tests, so a test
// with a disk cache takes a folder of its own, and one that changes the server's handler or the
// hosts counted as public puts the usual state back before it ends.
QByteArray png(QColor color) {
    // PNG loses nothing, so tests may compare a pixel with the exact colour. The unequal sides, 8
    // by 6, make a swapped width and height show.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The address and the list are taken by value because the coroutine outlives the statement that
// starts it. The loader is a reference and must stay alive until the load has ended. A failed load
// still appends, as a null image, so the list counts answers and not successes.
QCoro::Task<> collect(ImageLoader& loader, QUrl url, std::shared_ptr<QList<QImage>> out) {
    out->append(co_await loader.load(std::move(url)));
}

}  // namespace

class TestImageLoader : public QObject {
    Q_OBJECT

    HttpResponder m_responder;
    // Removed with everything in it when the test object goes. Tests that count downloads must not
    // share a folder here, or a photo kept by one would spare another its request.
    QTemporaryDir m_cache;

    QUrl url(const QString& path) const { return QUrl(m_responder.baseUrl() + path); }

    // Every folder under `root` (itself included) that others may enter, and
    // every file they may read or write.
    static QStringList openToOthers(const QString& root) {
        // Any one of these bits is enough to report an entry; the owner's own rights are not
        // looked at.
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
        QStringList open;
        // The iterator yields what lies below the root but not the root itself, so that is checked
        // first.
        if (QFileInfo(root).permissions() & others) open << root;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QFileInfo entry(it.next()); entry.permissions() & others) open << entry.filePath();
        return open;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_responder.start());
        QVERIFY(m_cache.isValid());
        useDefaultHandler();
    }
    // Runs before each test function and each data row, so request counts start at zero. The
    // handler is not reset here.
    void init() { m_responder.clearRequests(); }

private:
    // Stands outside the slots sections because Qt Test would run a private slot without arguments
    // as a test. Tests that set a handler of their own call this when they are done.
    void useDefaultHandler() {
        m_responder.setHandler([](const HttpResponder::Request& r) {
            const QByteArray path = r.target;
            // Matched by prefix, so a test can invent as many photo addresses as it needs:
            // /photo/red-7.png is red, and anything with "blue" in it is blue.
            if (path.startsWith("/photo")) {
                // Told not to keep it: the loader keeps it all the same.
                return HttpResponder::Reply{200,
                                            png(path.contains("blue") ? Qt::blue : Qt::red),
                                            {{"Content-Type", "image/png"}, {"Cache-Control", "no-store, max-age=0"}},
                                            false,
                                            false};
            }
            // The header claims a PNG and the status is 200, so the loader can find out only from
            // the bytes that this is no image.
            if (path == "/text")
                return HttpResponder::Reply{200, "not an image", {{"Content-Type", "image/png"}}, false, false};
            // The target is plain http on another host, which the loader does not fetch, so
            // following this redirect would break its rule on addresses.
            if (path == "/away")
                return HttpResponder::Reply{302, {}, {{"Location", "http://example.com/photo.png"}}, false, false};
            if (path == "/hop-same")
                return HttpResponder::Reply{302, {}, {{"Location", "/photo/red.png"}}, false, false};
            return HttpResponder::Reply{404, "gone", {}, false, false};
        });
    }

private slots:

    void manyCallersOneDownload() {
        ImageLoader loader(m_cache.filePath(u"one"_s));
        auto images = std::make_shared<QList<QImage>>();
        std::vector<QCoro::Task<>> callers;
        // The loads are under way as soon as collect() returns, without the event loop having run,
        // which is why isLoading() can be asked on the next line.
        for (int i = 0; i < 10; ++i) callers.push_back(collect(loader, url(u"/photo/red.png"_s), images));
        QVERIFY(loader.isLoading(url(u"/photo/red.png"_s)));
        // Spins the event loop until all ten have their answer. The single request counted below
        // then proves that nine of them shared a download begun by the first.
        QTRY_COMPARE(images->size(), 10);
        for (const QImage& image : *images) QCOMPARE(image.size(), QSize(8, 6));
        QCOMPARE(m_responder.requests().size(), 1);
        QCOMPARE(loader.cached(url(u"/photo/red.png"_s)).pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(!loader.isLoading(url(u"/photo/red.png"_s)));
        // Served from memory as often as asked, and still there afterwards.
        for (int i = 0; i < 2; ++i) QCOMPARE(asynctest::run(loader.load(url(u"/photo/red.png"_s))).size(), QSize(8, 6));
        QVERIFY(!loader.cached(url(u"/photo/red.png"_s)).isNull());
        // Plain GET: no token, no cookie.
        const auto& headers = m_responder.requests().first().headers;
        QVERIFY(!headers.contains("authorization") && !headers.contains("cookie"));
    }

    void failuresLeaveNothingBehind_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("refused") << u"/missing.png"_s;
        QTest::newRow("not an image") << u"/text"_s;
        QTest::newRow("redirected elsewhere") << u"/away"_s;
    }
    void failuresLeaveNothingBehind() {
        QFETCH(QString, path);
        ImageLoader loader(m_cache.filePath(u"failures"_s));
        // The image must be missing from the answer and from memory. For the redirect row the two
        // requests counted below are the two first hops; the target is another host and would not
        // be counted here.
        QVERIFY(asynctest::run(loader.load(url(path))).isNull());
        QVERIFY(loader.cached(url(path)).isNull());
        QVERIFY(asynctest::run(loader.load(url(path))).isNull());
        // Tried again: nothing was remembered of the failure.
        QCOMPARE(m_responder.requests().size(), 2);
    }

    // Another run finds the photo on disk and asks nobody.
    void diskCacheOutlivesTheLoader() {
        const QString folder = m_cache.filePath(u"disk"_s);
        {
            // The inner scope ends this loader before the next one opens the folder, so nothing
            // held in its memory can help the second.
            ImageLoader first(folder);
            QVERIFY(!asynctest::run(first.load(url(u"/photo/blue.png"_s))).isNull());
        }
        ImageLoader second(folder);
        const QImage image = asynctest::run(second.load(url(u"/photo/blue.png"_s)));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(m_responder.requests().size(), 1);
        // The server's count of one covers both loaders; this one belongs to the second loader
        // alone and shows that it never went to the network.
        QCOMPARE(second.networkFetches(), 0);

        // Cleared: memory and disk.
        second.clear();
        QVERIFY(second.cached(url(u"/photo/blue.png"_s)).isNull());
        // A fresh loader starts with empty memory, so if the photo had survived on disk it would
        // be found there. The server's count going from one to two shows that it was not.
        ImageLoader third(folder);
        QVERIFY(!asynctest::run(third.load(url(u"/photo/blue.png"_s))).isNull());
        QCOMPARE(m_responder.requests().size(), 2);
    }

    // Whose photos were shown stays the owner's: the cache folder and all the
    // folders and files in it are 0700 and 0600, those left open by an
    // earlier run included, and so is the cache folder of the program.
    void cacheIsTheOwnersAlone() {
        const QString folder = m_cache.filePath(u"modes"_s);
        // Mode 0755: others may enter and list, as with a folder made under a common umask.
        constexpr QFileDevice::Permissions open =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
            QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QDir().mkpath(folder + u"/earlier"_s));
        QFile left(folder + u"/earlier/left.d"_s);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        // The modes are set explicitly, after everything has been created, so that the test does
        // not depend on the umask of the machine it runs on.
        for (const QString& path : {folder, folder + u"/earlier"_s}) QVERIFY(QFile::setPermissions(path, open));
        QVERIFY(QFile::setPermissions(left.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadGroup | QFileDevice::ReadOther));

        ImageLoader loader(folder);
        // Enough photos for the cache to lay out several folders of its own.
        for (int i = 0; i < 24; ++i) QVERIFY(!asynctest::run(loader.load(url(u"/photo/red-%1.png"_s.arg(i)))).isNull());
        int files = 0;
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next()) ++files;
        // An empty folder would pass the check on modes as well, so this first makes sure that the
        // photos were really written.
        QVERIFY(files > 24);
        QCOMPARE(openToOthers(folder), QStringList());

        loader.clear();
        // Clearing may take folders away, and those made again for the next photo need the same
        // modes, so the check is repeated after a new load.
        QVERIFY(!asynctest::run(loader.load(url(u"/photo/blue.png"_s))).isNull());
        QCOMPARE(openToOthers(folder), QStringList());

        const QString programCache = m_cache.filePath(u"program-cache"_s);
        QVERIFY(QDir().mkpath(programCache));
        QVERIFY(QFile::setPermissions(programCache, open));
        // The folder already exists with mode 0755, so it has to be tightened and not just created
        // properly. The override is lifted again before the result is compared, because a failed
        // comparison would leave the function.
        AppPaths::setCacheDirectoryForTesting(programCache);
        QCOMPARE(AppPaths::cacheDirectory(), programCache);
        AppPaths::setCacheDirectoryForTesting({});
        QCOMPARE(openToOthers(programCache), QStringList());
    }

    // A load under way when the loader is cleared keeps nothing.
    void clearDropsLoadsUnderWay() {
        ImageLoader loader({});
        auto images = std::make_shared<QList<QImage>>();
        auto caller = collect(loader, url(u"/photo/red.png"_s), images);
        // No event loop has run since the load began, so its answer cannot have come in yet. The
        // caller must still be answered, or the wait below times out; what it receives is not
        // checked, only that memory keeps nothing.
        loader.clear();
        QTRY_COMPARE(images->size(), 1);
        QVERIFY(loader.cached(url(u"/photo/red.png"_s)).isNull());
    }

    // Loads that report their outcome: the Authorization header goes with the
    // request, the status comes back, and a token never follows a redirect to
    // another host or reaches the disk cache.
    void reportingLoads_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<bool>("image");
        QTest::addColumn<int>("status");
        QTest::newRow("image with a token") << u"/photo/red.png"_s << QByteArray("Bearer t0k") << true << 200;
        QTest::newRow("image without") << u"/photo/blue.png"_s << QByteArray() << true << 200;
        QTest::newRow("refused") << u"/missing.png"_s << QByteArray("Bearer t0k") << false << 404;
        // Status and image are reported apart: a 200 whose body cannot be read as a picture has a
        // status but no image.
        QTest::newRow("not an image") << u"/text"_s << QByteArray("Bearer t0k") << false << 200;
        // The status is that of the last answer, 200, and not the 302 on the way.
        QTest::newRow("redirect on the same host") << u"/hop-same"_s << QByteArray("Bearer t0k") << true << 200;
    }
    void reportingLoads() {
        QFETCH(QString, path);
        QFETCH(QByteArray, authorization);
        QFETCH(bool, image);
        QFETCH(int, status);
        const QString folder = m_cache.filePath(u"reporting"_s);
        ImageLoader loader(folder);
        const ImageLoader::Outcome outcome =
            asynctest::run(loader.loadReporting(url(path), authorization, ImageLoader::Hosts::any));
        QCOMPARE(!outcome.image.isNull(), image);
        QCOMPARE(outcome.status, std::optional<int>(status));
        // Without this an empty list would let the loop below pass unseen. On the redirect row
        // there are two requests, and both must carry the header, since the host stays the same. A
        // missing header reads as an empty value, which is what the row without a token expects.
        QVERIFY(!m_responder.requests().isEmpty());
        for (const HttpResponder::Request& r : m_responder.requests())
            QCOMPARE(r.headers.value("authorization"), authorization);
        // In memory for this loader, never on disk for the next one.
        QCOMPARE(!loader.cached(url(path)).isNull(), image);
        if (!image) return;
        // Same folder, new memory: the picture has to be fetched again, and this holds for the row
        // without a token too, so loads that report never write to disk. One load counts as one
        // fetch even where a redirect adds a second request.
        ImageLoader next(folder);
        QVERIFY(next.cached(url(path)).isNull());
        (void)asynctest::run(next.loadReporting(url(path), authorization, ImageLoader::Hosts::any));
        QCOMPARE(next.networkFetches(), 1);
    }

    void tokenFollowsNoRedirectElsewhere() {
        QUrl other = url(u"/photo/red.png"_s);
        // The same server under its other name. To the loader it is a different host, but a
        // redirect that was followed would still arrive here and be counted.
        other.setHost(other.host() == u"127.0.0.1"_s ? u"localhost"_s : u"127.0.0.1"_s);
        m_responder.setHandler([other](const HttpResponder::Request& r) {
            if (r.target == "/hop-other")
                return HttpResponder::Reply{302, {}, {{"Location", other.toEncoded()}}, false, false};
            return HttpResponder::Reply{200, png(Qt::red), {{"Content-Type", "image/png"}}, false, false};
        });
        ImageLoader loader({});
        const ImageLoader::Outcome withToken =
            asynctest::run(loader.loadReporting(url(u"/hop-other"_s), "Bearer t0k", ImageLoader::Hosts::any));
        QVERIFY(withToken.image.isNull());
        // One request means that the load stopped at the redirect: the picture was not fetched
        // without the token either.
        QCOMPARE(m_responder.requests().size(), 1);
        // Without a token the same redirect is followed.
        const ImageLoader::Outcome plain =
            asynctest::run(loader.loadReporting(url(u"/hop-other"_s), {}, ImageLoader::Hosts::any));
        QVERIFY(!plain.image.isNull());
        useDefaultHandler();
    }

    // Loads for pictures in others' text reach nothing on this machine or a
    // private network, however the address is written; the program's own
    // pictures still come from the local stand-in.
    void publicHostsOnly_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the stand-in") << u"http://127.0.0.1:3000/_sim/assets/people/a.png"_s << false;
        QTest::newRow("loopback over https") << u"https://127.0.0.1/a.png"_s << false;
        // A short form whose missing parts are zero, so it means 127.0.0.1. The next row is the
        // same address as one number, 127 × 16777216 + 1 = 2130706433, and the one after writes
        // 127 as 0x7f.
        QTest::newRow("loopback, short form") << u"https://127.1/a.png"_s << false;
        QTest::newRow("loopback as one number") << u"https://2130706433/a.png"_s << false;
        QTest::newRow("loopback in hex") << u"https://0x7f.0.0.1/a.png"_s << false;
        QTest::newRow("loopback, trailing dot") << u"https://127.0.0.1./a.png"_s << false;
        QTest::newRow("the rest of 127/8") << u"https://127.255.0.9/a.png"_s << false;
        QTest::newRow("localhost") << u"http://localhost:3000/a.png"_s << false;
        QTest::newRow("localhost, capitals and dot") << u"https://LOCALHOST./a.png"_s << false;
        QTest::newRow("a name under localhost") << u"https://img.localhost/a.png"_s << false;
        QTest::newRow("0.0.0.0") << u"https://0.0.0.0/a.png"_s << false;
        QTest::newRow("0/8") << u"https://0.1.2.3/a.png"_s << false;
        QTest::newRow("::1") << u"https://[::1]/a.png"_s << false;
        QTest::newRow("::1 written out") << u"https://[0:0:0:0:0:0:0:1]/a.png"_s << false;
        QTest::newRow("::") << u"https://[::]/a.png"_s << false;
        QTest::newRow("mapped loopback") << u"https://[::ffff:127.0.0.1]/a.png"_s << false;
        QTest::newRow("mapped loopback in hex") << u"https://[::ffff:7f00:1]/a.png"_s << false;
        QTest::newRow("mapped private") << u"https://[::ffff:192.168.0.1]/a.png"_s << false;
        QTest::newRow("fe80::/10") << u"https://[fe80::1]/a.png"_s << false;
        // Ten fixed bits leave fe80 to febf as the first group, so a comparison with "fe80" alone
        // would let this one through.
        QTest::newRow("fe80::/10, last block") << u"https://[febf:ffff::1]/a.png"_s << false;
        // %25 is the percent sign in its URL encoding, so the host carries the zone eth0.
        QTest::newRow("link-local with a zone") << u"https://[fe80::1%25eth0]/a.png"_s << false;
        QTest::newRow("fc00::/7") << u"https://[fc00::1]/a.png"_s << false;
        QTest::newRow("fd00::/8") << u"https://[fdff:1::2]/a.png"_s << false;
        QTest::newRow("10/8") << u"https://10.0.0.1/a.png"_s << false;
        QTest::newRow("10/8, last") << u"https://10.255.255.255/a.png"_s << false;
        QTest::newRow("172.16/12") << u"https://172.16.0.1/a.png"_s << false;
        QTest::newRow("172.16/12, last") << u"https://172.31.255.255/a.png"_s << false;
        QTest::newRow("192.168/16") << u"https://192.168.1.1/a.png"_s << false;
        // Link-local, and the address at which cloud machines commonly offer their metadata.
        QTest::newRow("169.254/16") << u"https://169.254.169.254/latest/meta-data"_s << false;
        QTest::newRow("100.64/10 (carrier NAT)") << u"https://100.64.0.1/a.png"_s << false;
        QTest::newRow("100.64/10, last") << u"https://100.127.255.255/a.png"_s << false;
        QTest::newRow("mapped 100.64/10") << u"https://[::ffff:100.100.1.1]/a.png"_s << false;
        QTest::newRow("198.18/15 (benchmarking)") << u"https://198.18.0.1/a.png"_s << false;
        QTest::newRow("198.18/15, last") << u"https://198.19.255.255/a.png"_s << false;
        QTest::newRow("multicast") << u"https://224.0.0.1/a.png"_s << false;
        QTest::newRow("multicast, last") << u"https://239.255.255.250/a.png"_s << false;
        QTest::newRow("broadcast") << u"https://255.255.255.255/a.png"_s << false;
        QTest::newRow("IPv6 multicast") << u"https://[ff02::1]/a.png"_s << false;
        QTest::newRow("NAT64 to link-local") << u"https://[64:ff9b::a9fe:a9fe]/a.png"_s << false;
        QTest::newRow("NAT64 to a public address") << u"https://[64:ff9b::808:808]/a.png"_s << false;
        // From here on most rows lie just outside a refused range, so that a mask one bit too wide
        // fails a row. For 100.64/10 the second number runs from 64 to 127, which leaves 63 and
        // 128 free.
        QTest::newRow("below 100.64/10") << u"https://100.63.255.255/a.png"_s << true;
        QTest::newRow("above 100.64/10") << u"https://100.128.0.1/a.png"_s << true;
        QTest::newRow("below 198.18/15") << u"https://198.17.255.255/a.png"_s << true;
        QTest::newRow("above 198.18/15") << u"https://198.20.0.1/a.png"_s << true;
        QTest::newRow("below multicast") << u"https://223.255.255.255/a.png"_s << true;
        // The sixth group is 1, and the NAT64 prefix needs zero there, so this is an ordinary
        // address.
        QTest::newRow("beside NAT64") << u"https://[64:ff9b:0:0:0:1::1]/a.png"_s << true;
        QTest::newRow("below 172.16/12") << u"https://172.15.255.255/a.png"_s << true;
        QTest::newRow("above 172.16/12") << u"https://172.32.0.1/a.png"_s << true;
        QTest::newRow("beside 192.168/16") << u"https://192.169.0.1/a.png"_s << true;
        QTest::newRow("beside 169.254/16") << u"https://169.255.0.1/a.png"_s << true;
        QTest::newRow("public IPv4") << u"https://8.8.8.8/a.png"_s << true;
        QTest::newRow("public IPv6") << u"https://[2001:db8::1]/a.png"_s << true;
        // Falls in the gap between two refused ranges: fc00::/7 ends with fdff, and fe80::/10 has
        // not begun.
        QTest::newRow("beside fc00::/7") << u"https://[fe00::1]/a.png"_s << true;
        QTest::newRow("mapped public") << u"https://[::ffff:8.8.8.8]/a.png"_s << true;
        // mayFetch() judges a name by its text, without looking it up. Where the name leads is
        // settled later, when the load is made.
        QTest::newRow("a name") << u"https://uploads.linear.app/a.png"_s << true;
        QTest::newRow("a name beginning with localhost") << u"https://localhost.example.com/a.png"_s << true;
        // Refused for its scheme, not its host: example.com is no private address, but plain http
        // is allowed to this machine alone.
        QTest::newRow("plain http elsewhere is still not fetched") << u"http://example.com/a.png"_s << false;
    }
    void publicHostsOnly() {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        const QUrl url(address);
        QVERIFY(url.isValid());
        QCOMPARE(ImageLoader::mayFetch(url, ImageLoader::Hosts::publicOnly), allowed);
        // Hosts::any adds no rule of its own, so it must agree with isFetchable() on each row,
        // refused ones included.
        QCOMPARE(ImageLoader::mayFetch(url, ImageLoader::Hosts::any), ImageLoader::isFetchable(url));
        // Allowed addresses end here, so the test contacts no real host. The refused ones go on to
        // a real load, which must end without a status, since nothing was asked.
        if (allowed) return;
        ImageLoader loader({});
        const ImageLoader::Outcome outcome =
            asynctest::run(loader.loadReporting(url, {}, ImageLoader::Hosts::publicOnly));
        QVERIFY(outcome.image.isNull());
        QCOMPARE(outcome.status, std::nullopt);
        QCOMPARE(loader.networkFetches(), 0);
    }

    // Over real HTTP: the test server on 127.0.0.1 gives photos, but never to a
    // load of public hosts, neither at once, nor from memory, nor by a redirect.
    void publicHostsOnlyOverHttp() {
        ImageLoader loader({});
        const QUrl photo = url(u"/photo/red.png"_s);
        const ImageLoader::Outcome refused =
            asynctest::run(loader.loadReporting(photo, {}, ImageLoader::Hosts::publicOnly));
        QVERIFY(refused.image.isNull());
        QVERIFY(m_responder.requests().isEmpty());
        // Fetched this time with the ordinary load, which puts the photo in memory. The
        // public-only load that follows must be refused although the picture is at hand; otherwise
        // one load could open a private address for another.
        QVERIFY(!asynctest::run(loader.load(photo)).isNull());
        QCOMPARE(m_responder.requests().size(), 1);
        QVERIFY(asynctest::run(loader.loadReporting(photo, {}, ImageLoader::Hosts::publicOnly)).image.isNull());

        // Counted as public, the server may answer; its redirect to this machine under another name is not followed.
        QUrl away = url(u"/photo/blue.png"_s);
        // The override set below names the server by its base address, so the same machine called
        // localhost still counts as private.
        away.setHost(u"localhost"_s);
        m_responder.setHandler([away](const HttpResponder::Request& r) {
            if (r.target == "/inward")
                return HttpResponder::Reply{302, {}, {{"Location", away.toEncoded()}}, false, false};
            return HttpResponder::Reply{200, png(Qt::red), {{"Content-Type", "image/png"}}, false, false};
        });
        ImageLoader::treatAsPublicForTesting(QUrl(m_responder.baseUrl()));
        m_responder.clearRequests();
        const auto inward = asynctest::run(loader.loadReporting(url(u"/inward"_s), {}, ImageLoader::Hosts::publicOnly));
        QVERIFY(inward.image.isNull());
        // The request for /inward alone. With Hosts::any the redirect is followed, which adds two
        // requests and brings the total to three.
        QCOMPARE(m_responder.requests().size(), 1);
        QVERIFY(!asynctest::run(loader.loadReporting(url(u"/inward"_s), {}, ImageLoader::Hosts::any)).image.isNull());
        QCOMPARE(m_responder.requests().size(), 3);
        // The override belongs to the class and not to this loader, so left in place it would
        // change the answers in later tests.
        ImageLoader::treatAsPublicForTesting({});
        useDefaultHandler();
    }

    // A name is looked up before it is reached, at first and after a redirect:
    // this machine's own name leads to this machine, and is refused.
    void namesThatLeadInwardAreRefused_data() {
        QTest::addColumn<bool>("redirected");
        QTest::newRow("first request") << false;
        QTest::newRow("redirect") << true;
    }
    void namesThatLeadInwardAreRefused() {
        QFETCH(bool, redirected);
        const QString name = QHostInfo::localHostName();
        const QHostInfo info = QHostInfo::fromName(name);
        // std::all_of is true for an empty list, so a name that does not resolve is ruled out
        // separately. One public address among the others would let the load go ahead, hence the
        // skip.
        if (name.isEmpty() || info.addresses().isEmpty() ||
            !std::all_of(info.addresses().cbegin(), info.addresses().cend(), PrivateNetwork::isPrivateAddress))
            QSKIP("this machine's name does not resolve to private addresses only");
        QUrl inward = url(u"/photo/red.png"_s);
        // Plain http to a name other than this machine's usual ones is refused before any lookup,
        // so https is needed to get as far as the lookup.
        inward.setScheme(u"https"_s);
        inward.setHost(name);
        // The name itself passes, which shows that the refusal further down comes from its
        // addresses and not from its spelling.
        QVERIFY(ImageLoader::mayFetch(inward, ImageLoader::Hosts::publicOnly));
        m_responder.setHandler([inward](const HttpResponder::Request& r) {
            if (r.target == "/to-name")
                return HttpResponder::Reply{302, {}, {{"Location", inward.toEncoded()}}, false, false};
            return HttpResponder::Reply{200, png(Qt::red), {{"Content-Type", "image/png"}}, false, false};
        });
        // Without this the redirect row would already be refused at its first hop and would never
        // reach the name.
        ImageLoader::treatAsPublicForTesting(QUrl(m_responder.baseUrl()));
        ImageLoader loader({});
        const ImageLoader::Outcome outcome = asynctest::run(
            loader.loadReporting(redirected ? url(u"/to-name"_s) : inward, {}, ImageLoader::Hosts::publicOnly));
        // Put back before the checks, because a failed check returns at once and would leave both
        // settings to the next test.
        ImageLoader::treatAsPublicForTesting({});
        useDefaultHandler();
        QVERIFY(outcome.image.isNull());
        // The server speaks no https, so the load would have failed in any case; the text proves
        // that it was refused for the address.
        QVERIFY2(outcome.error.contains(u"resolves to a private address"_s), qPrintable(outcome.error));
        // The redirect row sees the request for /to-name and nothing after it; the direct row
        // never reaches the server.
        QCOMPARE(m_responder.requests().size(), redirected ? 1 : 0);
    }

    // An answer past the cap is cut off with a clear error, whether it says its
    // length or streams without one.
    void tooLargeIsCutOff_data() {
        QTest::addColumn<bool>("stream");
        QTest::newRow("with a length") << false;
        QTest::newRow("streamed without a length") << true;
    }
    void tooLargeIsCutOff() {
        QFETCH(bool, stream);
        // One byte past the cap, the smallest body that has to be refused.
        const QByteArray huge(ImageLoader::kMaxImageBytes + 1, 'x');
        // Holds `huge` by reference, so this handler has to be replaced before the function
        // returns.
        m_responder.setHandler([&huge, stream](const HttpResponder::Request&) {
            return HttpResponder::Reply{200, huge, {{"Content-Type", "image/png"}}, false, stream};
        });
        ImageLoader loader({});
        const ImageLoader::Outcome outcome =
            asynctest::run(loader.loadReporting(url(u"/huge.png"_s), {}, ImageLoader::Hosts::any));
        QVERIFY(outcome.image.isNull());
        // These bytes are no image either and would give a null picture at any size, so the error
        // text is what shows that the cap stopped the load.
        QVERIFY2(outcome.error.contains(u"larger than 16 MiB"_s), qPrintable(outcome.error));
        // A second address, so that nothing from the first load can play a part, this time through
        // load(), which has no error to report and gives a null image.
        QVERIFY(asynctest::run(loader.load(url(u"/huge2.png"_s))).isNull());
        QVERIFY(loader.cached(url(u"/huge2.png"_s)).isNull());
        m_responder.closeStreams();
        useDefaultHandler();
    }

    void onlyWebAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("fetchable");
        QTest::newRow("https") << u"https://lh3.googleusercontent.com/a/x=s128-c"_s << true;
        QTest::newRow("http to this machine") << u"http://127.0.0.1:3000/_sim/assets/people/a.png"_s << true;
        QTest::newRow("http to localhost") << u"http://localhost:3000/a.png"_s << true;
        QTest::newRow("http elsewhere") << u"http://example.com/a.png"_s << false;
        // Qt could open this and the two addresses after it without any network, so the scheme
        // itself has to be refused.
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("data") << u"data:image/png;base64,AAAA"_s << false;
        QTest::newRow("qrc") << u"qrc:/plenwick/Info.json"_s << false;
    }
    void onlyWebAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, fetchable);
        QCOMPARE(ImageLoader::isFetchable(QUrl(address)), fetchable);
        // The fetchable rows stop here, so no outside host is contacted. For the others load()
        // must still answer, with a null image, and count no fetch.
        if (fetchable) return;
        ImageLoader loader({});
        QVERIFY(asynctest::run(loader.load(QUrl(address))).isNull());
        QCOMPARE(loader.networkFetches(), 0);
    }
};

QTEST_GUILESS_MAIN(TestImageLoader)
}  // namespace tst_ImageLoader
#include "tst_ImageLoader.moc"
