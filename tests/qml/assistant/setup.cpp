// The assistant chat's Quick Tests: a store on the stand-in (plenwick-devserver
// on a free port), signed in through the program's own account client, and
// hooks the tests call as AssistantTest (reset the stand-in, set its knobs,
// seed the assistant's rules, write a file to attach, the kit's motion).

#include "DevServerProcess.h"
#include "QuickTestTeardown.h"
#include "RunFolders.h"
#include "SecretService.h"
#include "Services/AuthClient.h"
#include "Services/Keychain.h"
#include "Services/Persistence.h"
#include "Services/SyncEngine.h"
#include "Services/SyncStream.h"
#include "Store/AppStoreSetup.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Kit/PlainToolTips.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.h"

#include <QFile>
#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

// Runs the chat's QML tests against a real store that talks to a local server process. Quick Test
// calls the slots of Setup: first the application's, which starts the server and builds the store,
// then the engine's, which gives the tests their hooks, and the cleanup at the end. If the server
// or the secret service is missing, no store is made and the hooks answer false or do nothing, so
// tests have to look at `serverReady` first.
Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

using namespace Qt::StringLiterals;

class AssistantTestHooks : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool serverReady READ serverReady CONSTANT)

public:
    DevServerProcess server;
    // Borrowed from Setup, which owns it; null until the server runs and the store is built.
    AppStore* store = nullptr;
    QTemporaryDir files;
    bool ready = false;

    bool serverReady() const { return ready; }

    Q_INVOKABLE bool resetServer() {
        return ready && server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}});
    }
    Q_INVOKABLE bool setKnobs(const QVariantMap& knobs) {
        return ready && server.postJson(u"/_dev/knobs"_s, QJsonObject::fromVariantMap(knobs)).status == 200;
    }
    Q_INVOKABLE bool createUser(const QString& email, const QString& password) {
        // Accepts any 2xx answer through integer division: 201 / 100 is 2, 404 / 100 is 4.
        return ready && server.postJson(u"/_dev/users"_s, {{"email", email}, {"password", password}}).status / 100 == 2;
    }
    Q_INVOKABLE void signIn(const QString& email, const QString& password) {
        // Returns before the sign-in is done and reports no result to the caller, so a test has to
        // wait for the store's state to change.
        if (store) async::detach(store->signIn(email, password), lcStore, u"Sign-in"_s);
    }
    // Rules the stand-in's assistant plays before its own, for the next turns.
    Q_INVOKABLE bool seedRules(const QVariantList& rules) {
        return ready &&
               server.postJson(u"/_dev/assistant/scripts"_s, {{"rules", QJsonArray::fromVariantList(rules)}}).status /
                       100 ==
                   2;
    }
    // A file with `bytes` (as Latin-1) to attach; its address.
    Q_INVOKABLE QUrl writeFile(const QString& name, const QString& text) {
        QFile file(files.filePath(name));
        // An existing file of that name is emptied first; if opening fails, the caller gets an
        // empty address.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        file.write(text.toUtf8());
        return QUrl::fromLocalFile(file.fileName());
    }
    // The titles of the store's tasks that are not in the trash.
    Q_INVOKABLE QStringList taskTitles() const {
        QStringList out;
        if (store)
            for (const TaskItem& t : store->tasks())
                if (!t.deletedAt) out << t.title;
        return out;
    }
    Q_INVOKABLE void setReduceMotion(bool reduce) { KitAppearance::instance().setReduceMotionOverride(reduce); }
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        // The folder and the settings file are switched before anything below can read or write
        // the user's own.
        runfolders::useFolder(m_dir.path());
        UserDefaults::useFileForTesting(m_dir.filePath(u"defaults.ini"_s));
        KitAppearance::instance().setReduceMotionOverride(true);

        // Twelve characters of a fresh UUID give each run its own keychain entries, so parallel
        // runs do not share a session.
        m_prefix = u"tst_assistant_qml.%1."_s.arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        // The server is not even started without a secret service, because the sign-in keeps its
        // session in the keychain.
        m_hooks.ready = secretServiceAvailable() && m_hooks.server.start();
        if (!m_hooks.ready) return;
        const QUrl base = m_hooks.server.baseUrl();
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, base.toString());
        AuthClient& auth = AuthClient::shared();
        auth.setKeychainPrefixForTesting(m_prefix);
        // The client gets functions and not a token, so each call asks the account client anew and
        // picks up a renewed token.
        SyncAPI api(
            base, [] { return AuthClient::shared().accessToken(); },
            [](QString rejected) { return AuthClient::shared().renewAccessToken(std::move(rejected)); });
        m_store =
            std::make_unique<AppStore>(AppStore::Setup{.server = api, .serviceClock = &m_serviceClock, .auth = &auth});
        m_store->sync().setKeychainPrefixForTesting(m_prefix);
        m_hooks.store = m_store.get();
        AppStore::registerForQml(m_store.get());
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(u"qrc:/qt/qml"_s);
        // The engine does not own the hooks; they are a member of Setup and have to outlive it.
        engine->rootContext()->setContextProperty(u"AssistantTest"_s, &m_hooks);
        kit::makeToolTipsPlain(*engine);
        pk::installAssistantGlyph(*engine);
    }

    void cleanupTestCase() {
        // What QML still holds goes before the store it is bound to.
        deleteWhatQmlLetGo();
        // Deleting an object can post further deferred deletions, so the queue is worked through
        // several times.
        for (int pass = 0; pass < 8; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The stream is stopped while the store that owns it still exists.
        if (m_store) m_store->stream().stop();
        m_store.reset();
        // The run's prefix limits the deletion to the entries this run made.
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::sessionAccount));
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::tokensAccount));
        Persistence::Testing::reset();
        UserDefaults::useFileForTesting(QString());
    }

private:
    QTemporaryDir m_dir;
    QString m_prefix;
    // Declared before m_store, which holds a pointer to it, so it is destroyed after the store.
    async::ManualClock m_serviceClock;
    AssistantTestHooks m_hooks;
    std::unique_ptr<AppStore> m_store;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_assistant_qml, Setup)

#include "setup.moc"
