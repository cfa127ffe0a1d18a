#include "Views/Kit/KitAppearance.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)

// Lets a test case switch the appearance the kit resolves against.
class KitTestHooks : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void setAppearance(const QString& raw) {
        KitAppearance::instance().apply(raw == u"dark" ? Appearance::dark
                                        : raw == u"light" ? Appearance::light
                                                          : Appearance::system);
    }
    Q_INVOKABLE void setReduceMotion(bool reduce) { KitAppearance::instance().setReduceMotionOverride(reduce); }
    Q_INVOKABLE void followReduceMotion() { KitAppearance::instance().setReduceMotionOverride(std::nullopt); }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        // Qt 6.4 does not look in the modules' resource folder by itself.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("KitTest"), &m_hooks);
    }

private:
    KitTestHooks m_hooks;
};

QUICK_TEST_MAIN_WITH_SETUP(kit, Setup)
#include "tst_kit_qml.moc"
