// The view tests' setup: the fixture store (Ana on a Tuesday at 10:12 with a week
// of events and her tasks) installed as QML's Store before any test file loads.

#include "FixtureStore.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        m_fixture = std::make_unique<FixtureStore>();
        m_fixture->installForQml();
    }

    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void cleanupTestCase() { m_fixture.reset(); }

private:
    std::unique_ptr<FixtureStore> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_views_qml, Setup)

#include "setup.moc"
