// The avatar store over the People client and the stand-in's People fake,
// with time on a manual clock: what a resolve answers and when it looks
// again, one directory listing per account, the account marks, the two
// files, and the debug log without other people's addresses or photo links.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "ProviderAccounts.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Sync/Persistence.h"
#include "Store/Avatars/AvatarPeople.h"
#include "Store/Avatars/AvatarStore.h"
#include "Store/Avatars/ImageLoader.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"
#include "Support/ProviderRoots.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_Avatars {
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kAccount = u"ann@acme.example"_s;

}  // namespace

class TestAvatars : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    QByteArray m_user;
    provideraccounts::Connected m_google;
    async::ManualClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
    QSet<QString> m_scopes;
    std::unique_ptr<ImageLoader> m_images;
    qint64 m_mark = 0;

    AvatarStore::Services services() {
        const PeopleAPI::Setup people{[t = m_google.accessToken](QString) -> QCoro::Task<QString> { co_return t; },
                                      ProviderRoots::root(ProviderRoots::Service::googlePeople, m_server.baseUrl())};
        AvatarStore::Services s;
        s.directory = [people](QString account) { return PeopleAPI(account, people).directory(); };
        s.warmUp = [people](QString account) { return PeopleAPI(account, people).warmUp(); };
        s.lookup = [people](QString account, QString email) { return PeopleAPI(account, people).lookup(email); };
        s.grantedScopes = [this](QString) -> QCoro::Task<QSet<QString>> {
            // A named copy: GCC 12 moves from the operand of co_return.
            const QSet<QString> scopes = m_scopes;
            co_return scopes;
        };
        s.images = m_images.get();
        s.clock = &m_clock;
        return s;
    }

    QStringList peopleRequests() {
        const auto reply = m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(m_mark));
        QStringList out;
        for (const QJsonValue v : reply.json.toObject().value(u"requests"_s).toArray()) {
            const QString path = v.toObject().value(u"path"_s).toString();
            if (path.startsWith(u"/_sim/google/people/v1/"_s)) out << path.mid(23).section(u'?', 0, 0);
        }
        return out;
    }
    void mark() {
        m_mark = m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value(u"last"_s).toInteger();
    }

    QStringList avatarLines() {
        QCoreApplication::processEvents();
        QStringList out;
        for (const QString& line : DebugLog::shared().lines()) {
            const qsizetype gap = line.indexOf(u"  "_s);
            const QString message = gap >= 0 ? line.mid(gap + 2) : line;
            if (message.startsWith(u"avatars: "_s)) out << message;
        }
        return out;
    }

    // Resolves until the answer is in (the look-up runs in the background).
    std::optional<QUrl> settled(AvatarStore& store, const QString& email) {
        QDeadlineTimer deadline(20000);
        while ((store.isFetching(email) || !store.entries().contains(email.toLower())) && !deadline.hasExpired())
            QTest::qWait(10);
        if (!store.entries().contains(email.toLower()))
            qWarning("no answer for %s (fetching %d) %s", qPrintable(email), store.isFetching(email),
                     qPrintable(peopleRequests().join(u", "_s)));
        return store.resolve(email, kAccount);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.filePath(u"data"_s));
        QVERIFY(m_server.start());
    }

    void init() {
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"calendarFixture", false}}));
        m_user = provideraccounts::signUp(m_server, u"owner@example.com"_s);
        m_google = provideraccounts::connect(m_server, m_user, u"google"_s, kAccount, u"Ann Lee"_s);
        m_scopes = GoogleAuth::scopeSet(m_google.scope);
        QVERIFY(m_scopes.intersects(GoogleAuth::photoScopes()));
        const auto seeded = m_server.postJson(
            u"/_dev/sim/people"_s,
            {{"account", kAccount},
             {"people",
              QJsonArray{
                  QJsonObject{{"emails", QJsonArray{"maya.chen@acme.example"}}, {"name", "Maya Chen"}, {"photo", true}},
                  QJsonObject{{"emails", QJsonArray{"sam@acme.example"}}, {"name", "Sam Okafor"}},
                  QJsonObject{{"emails", QJsonArray{"alex@elsewhere.example"}},
                              {"name", "alex Rivera"},
                              {"photo", true},
                              {"sources", QJsonArray{"contacts"}}}}}});
        QVERIFY2(seeded.status == 204, seeded.body.constData());
        m_images = std::make_unique<ImageLoader>(m_dir.filePath(u"images"_s));
        Persistence::Testing::reset();
        QFile::remove(Persistence::filePath(Persistence::Key::avatars));
        QFile::remove(Persistence::filePath(Persistence::Key::peopleDirectories));
        QCoreApplication::processEvents();
        DebugLog::shared().clear();
        mark();
    }

    // From the directory at once; a contact by the single look-up after the warm-up;
    // one listing and one warm-up however many addresses are asked at once.
    void resolvesThroughDirectoryAndLookup() {
        AvatarStore store(services());
        QSignalSpy changed(&store, &AvatarStore::versionChanged);
        QCOMPARE(store.resolve(u"Maya.Chen@acme.example"_s, kAccount), std::nullopt);
        QCOMPARE(store.resolve(u"alex@elsewhere.example"_s, kAccount), std::nullopt);
        QCOMPARE(store.resolve(u"sam@acme.example"_s, kAccount), std::nullopt);
        QCOMPARE(store.resolve(u"nobody@acme.example"_s, kAccount), std::nullopt);
        // Nothing changes while the view that asked is drawing.
        QCOMPARE(changed.size(), 0);

        const std::optional<QUrl> maya = settled(store, u"maya.chen@acme.example"_s);
        QVERIFY(maya);
        QCOMPARE(maya->path(), u"/_sim/assets/people/mayachenacmeexample.png=s128-c"_s);
        QVERIFY(settled(store, u"alex@elsewhere.example"_s));
        QCOMPARE(settled(store, u"sam@acme.example"_s), std::nullopt);
        QCOMPARE(store.entries().value(u"sam@acme.example"_s).name, u"Sam Okafor"_s);
        QCOMPARE(settled(store, u"nobody@acme.example"_s), std::nullopt);
        QCOMPARE(store.entries().value(u"nobody@acme.example"_s),
                 (AvatarEntry{std::nullopt, std::nullopt, m_clock.now()}));
        QVERIFY(changed.size() > 0);

        const QStringList requests = peopleRequests();
        QCOMPARE(requests.count(u"people:listDirectoryPeople"_s), 1);
        // One warm-up; two look-ups went as far as the other contacts (Alex is a contact).
        QCOMPARE(requests.count(u"otherContacts:search"_s), 3);
        // The listing goes first; the searches after it may reach the stand-in in any order.
        QCOMPARE(requests.first(), u"people:listDirectoryPeople"_s);

        // The photo itself, through the image loader, from the stand-in.
        const QImage photo = asynctest::run(m_images->load(*maya));
        QCOMPARE(photo.size(), QSize(64, 64));

        // The log names other people only in part, and photos only by their host.
        const QString log = avatarLines().join(u'\n');
        QVERIFY2(log.contains(u"avatars: m…@acme.example via ann@acme.example → photo=http://127.0.0.1"_s),
                 qPrintable(log));
        QVERIFY(log.contains(u"avatars: n…@acme.example via ann@acme.example → photo=none name=-"_s));
        QVERIFY(!log.contains(u"maya"_s, Qt::CaseInsensitive));
        QVERIFY(!log.contains(u".png"_s));
    }

    // Fresh answers serve without asking; stale ones are asked again, a stale
    // photo shown while its look-up runs.
    void freshness() {
        AvatarStore store(services());
        store.resolve(u"sam@acme.example"_s, kAccount);
        store.resolve(u"maya.chen@acme.example"_s, kAccount);
        settled(store, u"sam@acme.example"_s);
        const std::optional<QUrl> photo = settled(store, u"maya.chen@acme.example"_s);

        m_clock.advance(59min);
        QCOMPARE(store.resolve(u"sam@acme.example"_s, kAccount), std::nullopt);
        QVERIFY(!store.isFetching(u"sam@acme.example"_s));
        m_clock.advance(1min);
        store.resolve(u"sam@acme.example"_s, kAccount);
        QVERIFY(store.isFetching(u"sam@acme.example"_s));
        settled(store, u"sam@acme.example"_s);

        m_clock.advance(std::chrono::hours(24 * 6));
        QCOMPARE(store.resolve(u"maya.chen@acme.example"_s, kAccount), photo);
        QVERIFY(!store.isFetching(u"maya.chen@acme.example"_s));
        m_clock.advance(std::chrono::hours(24));
        QCOMPARE(store.resolve(u"maya.chen@acme.example"_s, kAccount), photo);
        QCOMPARE(store.resolve(u"maya.chen@acme.example"_s, kAccount), std::nullopt);
        QCOMPARE(settled(store, u"maya.chen@acme.example"_s), photo);
        QCOMPARE(store.entries().value(u"maya.chen@acme.example"_s).fetchedAt, m_clock.now());
        // The directory was listed once for the whole run.
        QCOMPARE(peopleRequests().count(u"people:listDirectoryPeople"_s), 1);
    }

    // Without a photo scope: marked, nothing stored, nothing asked, and the
    // line for the address written once, however often it is drawn.
    void accountWithoutPeopleScopes() {
        m_scopes = {u"https://www.googleapis.com/auth/calendar"_s, u"openid"_s};
        AvatarStore store(services());
        store.resolve(u"maya.chen@acme.example"_s, kAccount);
        QTRY_VERIFY(store.accountsWithoutPeopleScope().contains(kAccount));
        QTRY_VERIFY(!store.isFetching(u"maya.chen@acme.example"_s));
        for (int i = 0; i < 5; ++i) QCOMPARE(store.resolve(u"maya.chen@acme.example"_s, kAccount), std::nullopt);
        QVERIFY(!store.isFetching(u"maya.chen@acme.example"_s));
        QVERIFY(store.entries().isEmpty());
        QVERIFY(peopleRequests().isEmpty());
        QCOMPARE(
            avatarLines(),
            (QStringList{
                u"avatars: resolve m…@acme.example via ann@acme.example (scopeBlocked=false)"_s,
                u"avatars: ann@acme.example lacks People scopes; granted: https://www.googleapis.com/auth/calendar openid"_s}));
        QVERIFY(asynctest::run(store.directoryPeople(kAccount)).isEmpty());

        // Marks clear: forget for the account, refresh for all.
        m_scopes = GoogleAuth::scopeSet(m_google.scope);
        store.forget(kAccount);
        QVERIFY(store.accountsWithoutPeopleScope().isEmpty());
        store.resolve(u"maya.chen@acme.example"_s, kAccount);
        QVERIFY(settled(store, u"maya.chen@acme.example"_s));
    }

    // The people directory the store hands the calendar sign-ins forgets for an
    // account as the avatar store does.
    void peopleDirectoryForgetsAnAccount() {
        m_scopes = {u"https://www.googleapis.com/auth/calendar"_s, u"openid"_s};
        AvatarStore store(services());
        AvatarPeople people(&store);
        store.resolve(u"maya.chen@acme.example"_s, kAccount);
        QTRY_VERIFY(store.accountsWithoutPeopleScope().contains(kAccount));
        m_scopes = GoogleAuth::scopeSet(m_google.scope);
        people.forgetAccount(kAccount);
        QVERIFY(store.accountsWithoutPeopleScope().isEmpty());
        store.resolve(u"maya.chen@acme.example"_s, kAccount);
        QVERIFY(settled(store, u"maya.chen@acme.example"_s));
    }

    void directoryPeopleAndRefresh() {
        AvatarStore store(services());
        const QList<GuestPick> people = asynctest::run(store.directoryPeople(kAccount));
        QCOMPARE(people.size(), 2);
        QCOMPARE(people[0].displayName(), u"Maya Chen"_s);
        QCOMPARE(people[1], (GuestPick{u"sam@acme.example"_s, u"Sam Okafor"_s, std::nullopt}));
        store.resolve(u"sam@acme.example"_s, kAccount);
        settled(store, u"sam@acme.example"_s);
        // Served from the directory listed for the guests: no second listing.
        QCOMPARE(peopleRequests().count(u"people:listDirectoryPeople"_s), 1);
        store.refresh({u"SAM@acme.example"_s});
        QVERIFY(!store.entries().contains(u"sam@acme.example"_s));
    }

    // Both files written, read back by the next run; old negative answers and
    // day-old directories are not.
    void filesOutliveTheRun() {
        {
            AvatarStore store(services());
            store.resolve(u"maya.chen@acme.example"_s, kAccount);
            store.resolve(u"sam@acme.example"_s, kAccount);
            settled(store, u"maya.chen@acme.example"_s);
            settled(store, u"sam@acme.example"_s);
        }
        Persistence::flushAll();
        {
            AvatarStore next(services());
            QCOMPARE(next.entries().size(), 2);
            QVERIFY(next.hasDirectory(kAccount));
            QVERIFY(next.resolve(u"maya.chen@acme.example"_s, kAccount));
        }
        m_clock.advance(std::chrono::seconds(86399));
        QVERIFY(AvatarStore(services()).hasDirectory(kAccount));
        m_clock.advance(1s);
        QVERIFY(!AvatarStore(services()).hasDirectory(kAccount));

        // A file of another format keeps only its photos.
        QFile file(Persistence::filePath(Persistence::Key::avatars));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject cache = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        cache.insert(u"version"_s, 1);
        Persistence::Testing::reset();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(cache).toJson());
        file.close();
        AvatarStore older(services());
        QCOMPARE(older.entries().keys(), QStringList{u"maya.chen@acme.example"_s});
    }

    // Resetting local data forgets everything in memory and the image caches.
    void clearForgetsEverything() {
        AvatarStore store(services());
        store.resolve(u"maya.chen@acme.example"_s, kAccount);
        const std::optional<QUrl> photo = settled(store, u"maya.chen@acme.example"_s);
        asynctest::run(m_images->load(*photo));
        QVERIFY(!m_images->cached(*photo).isNull());
        store.resolve(u"sam@acme.example"_s, kAccount);
        store.clear();
        QVERIFY(store.entries().isEmpty());
        QVERIFY(!store.hasDirectory(kAccount));
        QVERIFY(m_images->cached(*photo).isNull());
        // The look-up under way when it was cleared keeps nothing.
        QTest::qWait(200);
        QVERIFY(!store.entries().contains(u"sam@acme.example"_s));
        // A later resolve starts over, listing the directory again.
        store.resolve(u"maya.chen@acme.example"_s, kAccount);
        QVERIFY(settled(store, u"maya.chen@acme.example"_s));
        QTRY_COMPARE(peopleRequests().count(u"people:listDirectoryPeople"_s), 2);
    }
};

QTEST_GUILESS_MAIN(TestAvatars)
}  // namespace tst_Avatars
#include "tst_Avatars.moc"
