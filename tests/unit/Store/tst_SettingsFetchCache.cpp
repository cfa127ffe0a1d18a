// The settings pages' fetch cache: 600 s of life, typed entries, teams kept in
// the pages' order, and emptied when the user changes.
#include "Store/AppStoreSetup.h"
#include "Store/Integrations/Integrations.h"
#include "Store/Integrations/SettingsFetchCache.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QTemporaryDir>
#include <QTest>

namespace tst_SettingsFetchCache {
using namespace Qt::StringLiterals;

namespace {

LinearAPI::TeamInfo team(const QString& id, const QString& name) { return {id, id.toUpper(), name}; }

UserSession user(const QString& sub) {
    UserSession s;
    s.sub = sub;
    s.email = sub + u"@example.com"_s;
    return s;
}

}  // namespace

class TestSettingsFetchCache : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
    }

    // The age at which a stored list is read back; negative: stored "in the future".
    void lifetime_data() {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("hit");
        QTest::newRow("just stored") << qint64(0) << true;
        QTest::newRow("599 s") << qint64(599'000) << true;
        QTest::newRow("599.999 s") << qint64(599'999) << true;
        QTest::newRow("600 s") << qint64(600'000) << false;
        QTest::newRow("an hour") << qint64(3'600'000) << false;
        QTest::newRow("clock set back") << qint64(-120'000) << true;
    }
    void lifetime() {
        QFETCH(qint64, ageMs);
        QFETCH(bool, hit);
        async::ManualClock clock;
        SettingsFetchCache cache(clock);
        const QDateTime start = clock.now();
        if (ageMs < 0) clock.setNow(start.addMSecs(-ageMs));
        cache.putRepos(u"gh1"_s, {{u"acme/widgets"_s, true, false}});
        cache.putStates(u"lin1"_s, {});
        clock.setNow(ageMs < 0 ? start : start.addMSecs(ageMs));
        QCOMPARE(cache.repos(u"gh1"_s).has_value(), hit);
        // A stored empty list is a hit like any other.
        QCOMPARE(cache.states(u"lin1"_s).has_value(), hit);
        if (hit) {
            QCOMPARE(cache.repos(u"gh1"_s)->first().fullName, u"acme/widgets"_s);
            QVERIFY(cache.states(u"lin1"_s)->isEmpty());
        }
        // A stale entry stays until the next put replaces it, which starts its 600 s anew.
        cache.putRepos(u"gh1"_s, {});
        QCOMPARE(cache.repos(u"gh1"_s), std::optional(QList<GitHubAPI::RepoInfo>()));
        clock.setNow(clock.now().addSecs(599));
        QVERIFY(cache.repos(u"gh1"_s).has_value());
    }

    // Entries are kept per connection and per kind: one kind's key never answers for another.
    void keysAndKinds() {
        async::ManualClock clock;
        SettingsFetchCache cache(clock);
        QVERIFY(!cache.teams(u"never"_s));
        cache.putTeams(u"lin1"_s, {team(u"t2"_s, u"Web"_s), team(u"t1"_s, u"Mobile"_s), team(u"t3"_s, u"api"_s),
                                   team(u"t4"_s, u"Design"_s)});
        QVERIFY(!cache.teams(u"lin2"_s));
        QVERIFY(!cache.states(u"lin1"_s));
        QVERIFY(!cache.repos(u"lin1"_s));
        // Plain order: upper-case letters before lower-case ones.
        QStringList names;
        const std::optional<QList<LinearAPI::TeamInfo>> teams = cache.teams(u"lin1"_s);
        QVERIFY(teams);
        for (const LinearAPI::TeamInfo& t : *teams) names << t.name;
        QCOMPARE(names, (QStringList{u"Design"_s, u"Mobile"_s, u"Web"_s, u"api"_s}));
        // The later writer wins.
        cache.putTeams(u"lin1"_s, {team(u"t9"_s, u"Ops"_s)});
        QCOMPARE(cache.teams(u"lin1"_s)->size(), 1);
    }

    // The store's cache follows the session: signing out, or another user signing
    // in, empties it (the personal-key connection has one id for every user);
    // a profile update of the same user keeps it.
    void emptiedWhenTheUserChanges() {
        async::ManualClock clock;
        AppStore store(AppStore::Setup{.clock = &clock});
        store.setSession(user(u"ana"_s));
        SettingsFetchCache& cache = store.integrationsPart()->fetchCache();
        const auto fill = [&] {
            cache.putTeams(u"legacy-personal-key"_s, {team(u"t1"_s, u"Web"_s)});
            cache.putRepos(u"gh1"_s, {});
        };
        fill();
        UserSession renamed = user(u"ana"_s);
        renamed.name = u"Ana Lima"_s;
        store.setSession(renamed);
        QVERIFY(cache.teams(u"legacy-personal-key"_s));

        store.setSession(std::nullopt);
        QVERIFY(cache.isEmpty());

        store.setSession(user(u"ana"_s));
        fill();
        store.setSession(user(u"ben"_s));
        QVERIFY(cache.isEmpty());
        QVERIFY(!cache.teams(u"legacy-personal-key"_s));
    }
};

QTEST_MAIN(TestSettingsFetchCache)
}  // namespace tst_SettingsFetchCache
#include "tst_SettingsFetchCache.moc"
