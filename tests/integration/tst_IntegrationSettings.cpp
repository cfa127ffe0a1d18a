// The integration settings' models against the stand-in: the personal Linear
// key tested before it is kept (a good key, a refused one, a keyring that will
// not keep it, an empty field, two saves at once), and a Linear card's teams and
// columns fetched once, kept for 600 s, and not kept when the fetch fails; a
// Slack card's capture emoji refused with a word when it cannot be one.

#include "AsyncTest.h"
#include "KeyringStandIn.h"
#include "ProviderAccounts.h"
#include "SecretService.h"
#include "StoreFixture.h"

#include "Services/Desktop/Keychain.h"
#include "Services/Linear/LinearAPI.h"
#include "Store/AppStore.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Views/Settings/Integrations/KeyFormModels.h"
#include "Views/Settings/Integrations/ToolCardModels.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_IntegrationSettings {
using namespace Qt::StringLiterals;

namespace {

const QString kGoodKey = u"lin_api_good_0123456789"_s;
const QString kOtherKey = u"lin_api_other_0123456789"_s;
const QString kKeyAccount = QString::fromLatin1(LinearAPI::kAPIKeyAccount);

QStringList teamNames(const ToolScopeSection& section) {
    QStringList names;
    for (const QVariant& chip : section.chips) names << chip.value<ToolScopeChip>().title;
    return names;
}

}  // namespace

class tst_IntegrationSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    DevServerProcess m_server;
    KeyringStandIn m_keyring;
    std::unique_ptr<storefixture::StoreFixture> m_fixture;
    provideraccounts::Connected m_linear;
    provideraccounts::Connected m_other;

    storefixture::StoreFixture& f() { return *m_fixture; }
    AppStore& store() { return *f().store; }

    std::optional<LinearConnection> personal() {
        for (const LinearConnection& c : store().linearConnections())
            if (c.id == u"legacy-personal-key"_s) return c;
        return std::nullopt;
    }
    QString storedKey() { return QString::fromUtf8(Keychain::get(kKeyAccount).value_or(QByteArray())); }
    void settle(LegacyLinearKeyModel& form) { QTRY_VERIFY_WITH_TIMEOUT(!form.busy(), 20000); }

private slots:
    void initTestCase() {
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        const QString name = u"app.plenwick.test.settingskeyring%1"_s.arg(QCoreApplication::applicationPid());
        QVERIFY(m_keyring.start(name));
        qputenv("SECRET_SERVICE_BUS_NAME", name.toUtf8());
        QVERIFY(m_server.start());
        // The Linear client's endpoint is the stand-in's.
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, m_server.baseUrl().toString());
    }

    void init() {
        m_keyring.setMode(KeyringStandIn::Mode::pass);
        Keychain::deleteItem(kKeyAccount);
        m_server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}});
        m_fixture = std::make_unique<storefixture::StoreFixture>(m_server, u"ann@acme.example"_s);
        f().signIn();
        m_linear = provideraccounts::connect(m_server, f().accessToken.toUtf8(), u"linear"_s, u"ann@acme.example"_s);
        m_other = provideraccounts::connect(m_server, f().accessToken.toUtf8(), u"linear"_s, u"bob@globex.example"_s);
        for (const auto& [key, conn] : {std::pair(kGoodKey, m_linear), std::pair(kOtherKey, m_other)})
            QCOMPARE(
                m_server.postJson(u"/_dev/sim/linear/keys"_s, {{"key", key}, {"externalId", conn.externalId}}).status,
                204);
    }

    void cleanup() {
        m_fixture.reset();
        Keychain::deleteItem(kKeyAccount);
    }

    // A new personal-key connection takes the "only assigned to me" default; one made again keeps its own.
    void personalKeyFollowsTheAssignedDefault_data() {
        QTest::addColumn<bool>("onlyMine");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void personalKeyFollowsTheAssignedDefault() {
        QFETCH(bool, onlyMine);
        AppSettings settings = store().settings();
        settings.linearOnlyAssignedToMe = onlyMine;
        store().setSettings(settings);
        const LinearAPI::Viewer viewer{u"usr"_s, u"Ann"_s, u"ann@acme.example"_s};
        store().integrationsPart()->addLegacyLinearConnection(viewer, {u"org"_s, u"Acme"_s, u"acme"_s});
        QVERIFY(personal());
        QCOMPARE(personal()->onlyAssignedToMe, onlyMine);

        settings.linearOnlyAssignedToMe = !onlyMine;
        store().setSettings(settings);
        store().integrationsPart()->addLegacyLinearConnection(viewer, {u"org"_s, u"Acme"_s, u"acme"_s});
        QCOMPARE(personal()->onlyAssignedToMe, onlyMine);
    }

    // A good key is kept and connects; a key Linear refuses changes nothing and says
    // why; so does a keyring that will not keep it; an empty field forgets the key
    // and leaves the connection.
    void personalKeyOutcomes() {
        LegacyLinearKeyModel form;
        form.setStore(&store());
        form.save(kGoodKey);
        QCOMPARE(form.status(), u"Testing…"_s);
        settle(form);
        QCOMPARE(form.status(), u"Connected as ann@acme.example"_s);
        QCOMPARE(storedKey(), kGoodKey);
        const std::optional<LinearConnection> made = personal();
        QVERIFY(made);
        QVERIFY(!made->usesOAuth);
        QCOMPARE(made->viewerEmail, u"ann@acme.example"_s);

        form.save(u"lin_api_mistyped"_s);
        settle(form);
        // The client's own words for the refusal.
        QVERIFY2(
            !form.status().isEmpty() && form.status() != u"Testing…"_s && !form.status().startsWith(u"Connected"_s),
            qPrintable(form.status()));
        QCOMPARE(storedKey(), kGoodKey);
        QCOMPARE(personal()->viewerEmail, u"ann@acme.example"_s);

        m_keyring.setMode(KeyringStandIn::Mode::refuse);
        form.save(kOtherKey);
        settle(form);
        m_keyring.setMode(KeyringStandIn::Mode::pass);
        QVERIFY2(form.status().startsWith(u"The keyring did not keep the key"_s), qPrintable(form.status()));
        QCOMPARE(storedKey(), kGoodKey);
        QCOMPARE(personal()->viewerEmail, u"ann@acme.example"_s);

        form.save(QString());
        settle(form);
        QCOMPARE(form.status(), u"Connect a Linear workspace in Settings → Integrations."_s);
        QVERIFY(!Keychain::get(kKeyAccount));
        QVERIFY(personal());
    }

    // Two saves at once: the second waits for the first, so the key kept and the
    // connection made are the second's, together.
    void savesRunOneAfterAnother() {
        LegacyLinearKeyModel form;
        form.setStore(&store());
        form.save(kGoodKey);
        form.save(kOtherKey);
        settle(form);
        QCOMPARE(form.status(), u"Connected as bob@globex.example"_s);
        QCOMPARE(storedKey(), kOtherKey);
        QCOMPARE(personal()->viewerEmail, u"bob@globex.example"_s);
        QCOMPARE(store().linearConnections().size(), 1);
    }

    // A capture emoji that cannot be a Slack emoji name is refused on the card
    // with a line saying why, and the stored one stays; a good one clears it.
    void slackCardRefusesANameThatCannotBeAnEmoji() {
        SlackConnection slack;
        slack.id = u"T1|U1"_s;
        slack.teamId = u"T1"_s;
        slack.emoji = u"eyes"_s;
        store().setSlackConnections({slack});
        SlackCardModel card;
        card.setStore(&store());
        card.setConnectionID(slack.id);
        QCOMPARE(card.emoji(), u"eyes"_s);
        QVERIFY(card.emojiError().isEmpty());

        card.saveEmoji(u"not an emoji!! <>"_s);
        QCOMPARE(
            card.emojiError(),
            u"\u201Cnot an emoji!! <>\u201D can't be an emoji name. Use letters, digits, - _ or +, as in bookmark."_s);
        QCOMPARE(card.emoji(), u"eyes"_s);
        QCOMPARE(store().slackConnections().first().emoji, u"eyes"_s);

        card.saveEmoji(u":bookmark:"_s);
        QVERIFY(card.emojiError().isEmpty());
        QCOMPARE(store().slackConnections().first().emoji, u"bookmark"_s);
    }

    // The card fetches the workspace's teams (sorted by name) and columns once; a
    // card made again within 600 s takes them from the cache; a failed fetch keeps
    // nothing, so the next card asks again.
    void cardListsAreFetchedAndKept() {
        const auto teams = m_server.postJson(
            u"/_dev/sim/linear/teams"_s,
            {{"externalId", m_linear.externalId},
             {"replace", true},
             {"teams", QJsonArray{QJsonObject{{"id", "t_web"}, {"key", "WEB"}, {"name", "Web"}},
                                  QJsonObject{{"id", "t_api"}, {"key", "API"}, {"name", "API"}},
                                  QJsonObject{{"id", "t_mob"}, {"key", "MOB"}, {"name", "Mobile"}},
                                  QJsonObject{{"id", "t_des"}, {"key", "DES"}, {"name", "Design"}}}}});
        QCOMPARE(teams.status, 200);
        QJsonArray states;
        for (const char* team : {"t_web", "t_api", "t_mob", "t_des"}) {
            int position = 0;
            for (const auto& [name, type] :
                 {std::pair("Todo", "unstarted"), std::pair("Doing", "started"), std::pair("Done", "completed")})
                states.append(QJsonObject{{"teamId", team}, {"name", name}, {"type", type}, {"position", position++}});
        }
        QCOMPARE(
            m_server.postJson(u"/_dev/sim/linear/states"_s, {{"externalId", m_linear.externalId}, {"states", states}})
                .status,
            200);
        Keychain::set(kGoodKey.toUtf8(), kKeyAccount);
        LinearAPI::Viewer viewer{u"usr"_s, u"Ann"_s, u"ann@acme.example"_s};
        store().integrationsPart()->addLegacyLinearConnection(viewer, {u"org"_s, u"Acme"_s, u"acme"_s});

        const auto card = [&] {
            auto c = std::make_unique<LinearCardModel>();
            c->setStore(&store());
            c->setConnectionID(u"legacy-personal-key"_s);
            return c;
        };
        // The first fetch fails: nothing is kept.
        m_server.postJson(u"/_dev/knobs"_s,
                          {{"workToolFailures", QJsonObject{{"linear", QJsonObject{{"status", 500}, {"times", 2}}}}}});
        auto first = card();
        first->load();
        QTRY_VERIFY_WITH_TIMEOUT(!first->teams().loading && !first->columns().loading, 20000);
        QCOMPARE(first->teams().emptyText, u"No teams came back for this workspace."_s);
        QVERIFY(!first->teams().hasCount);
        QVERIFY(!store().integrationsPart()->fetchCache().teams(u"legacy-personal-key"_s));

        const qint64 mark = f().requestLog(0).size();
        auto second = card();
        second->load();
        QTRY_VERIFY_WITH_TIMEOUT(second->teams().hasCount && second->columns().hasCount, 20000);
        QCOMPARE(teamNames(second->teams()), (QStringList{u"API"_s, u"Design"_s, u"Mobile"_s, u"Web"_s}));
        QCOMPARE(teamNames(second->columns()), (QStringList{u"Todo"_s, u"Doing"_s, u"Done"_s}));
        QCOMPARE(second->teams().countText, u"all 4"_s);
        QVERIFY(f().requestLog(0).size() > mark);

        const qint64 before = f().requestLog(0).size();
        auto third = card();
        third->load();
        QCOMPARE(teamNames(third->teams()).size(), 4);
        QVERIFY(!third->teams().loading);
        QCoreApplication::processEvents();
        QCOMPARE(f().requestLog(0).size(), before);

        // One team off: the others are stored as the selection, with their names.
        third->toggleTeam(u"t_api"_s);
        const LinearConnection c = *personal();
        QCOMPARE(c.teamFilter, LinearSelection::only({u"t_des"_s, u"t_mob"_s, u"t_web"_s}));
        QCOMPARE(c.teamNames.value(u"t_mob"_s), u"Mobile"_s);
        QCOMPARE(third->teams().countText, u"3 of 4"_s);
    }
};

QTEST_MAIN(tst_IntegrationSettings)
}  // namespace tst_IntegrationSettings
#include "tst_IntegrationSettings.moc"
