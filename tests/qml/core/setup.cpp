// The QML tests' fixture: a store with a signed-in user, a few notices and
// its settings, on a manual clock and a scratch data folder, installed as
// QML's Store before any test file loads.

#include "Services/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/Digests.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)

using namespace Qt::StringLiterals;

namespace {

Notice notice(const QString& title, Notice::Kind kind, const QDateTime& date) {
    Notice n;
    n.title = title;
    n.kind = kind;
    n.date = date;
    return n;
}

// Answers a digest banner with today's notice of its kind.
class Digests final : public ports::Digests {
public:
    void refresh() override {}
    Notice notice(Notice::Kind kind) override { return ::notice(u"Your day"_s, kind, QDateTime()); }
};

}  // namespace

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);

        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = &m_clock, .ports = {.digests = &m_digests}});
        UserSession ann;
        ann.sub = u"u1"_s;
        ann.email = u"ann@example.com"_s;
        ann.name = u"Ann"_s;
        ann.signedInAt = m_clock.now();
        m_store->setSession(ann);
        AppSettings settings;
        settings.hourHeight = 64;
        m_store->setSettings(settings);
        m_store->setNotices({notice(u"Standup moved"_s, Notice::Kind::invite, m_clock.now()),
                             notice(u"Morning brief"_s, Notice::Kind::morning, m_clock.now())});
        AppStore::registerForQml(m_store.get());
    }

    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(u"qrc:/qt/qml"_s); }

    void cleanupTestCase() {
        m_store.reset();
        Persistence::Testing::reset();
    }

private:
    QTemporaryDir m_dir;
    async::ManualClock m_clock;
    Digests m_digests;
    std::unique_ptr<AppStore> m_store;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_Qml, Setup)

#include "setup.moc"
