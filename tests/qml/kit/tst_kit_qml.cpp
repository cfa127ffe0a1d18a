#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitClock.h"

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

    // The kit's clock, stopped at `seconds` (since 2001) and moved by hand; frames
    // come only from advanceTime(). followClock() returns to the wall clock.
    Q_INVOKABLE void stopClock(double seconds) { KitClock::instance().setManual(seconds); }
    Q_INVOKABLE void advanceTime(double seconds) { KitClock::instance().advance(seconds); }
    Q_INVOKABLE void followClock() { KitClock::instance().setManual(std::nullopt); }
    Q_INVOKABLE double clockTime() const { return KitClock::instance().now(); }
    // Whether the shared timeline runs, and the frames it has delivered.
    Q_INVOKABLE bool timelineTicking() const { return KitClock::instance().isTicking(); }
    Q_INVOKABLE double framesDelivered() const { return double(KitClock::instance().frames()); }
    // Windows seen as inactive (as when the user switches to another program) or
    // active; followWindows() goes by the windows again.
    Q_INVOKABLE void setWindowsActive(bool active) { KitClock::instance().setWindowsActiveOverride(active); }
    Q_INVOKABLE void followWindows() { KitClock::instance().setWindowsActiveOverride(std::nullopt); }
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
