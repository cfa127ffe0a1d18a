#include "HttpResponder.h"
#include "Support/AppPaths.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitClock.h"
#include "Views/Kit/PlainToolTips.h"

#include <QBuffer>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)

// Lets a test case switch the appearance the kit resolves against.
class KitTestHooks : public QObject {
    Q_OBJECT
public:
    // A small web server for RemoteImage: "/green.png" and "/blue.png" are
    // pictures (the blue one after `photoDelayMs`), anything else is refused.
    Q_INVOKABLE QString photoServer() {
        if (!m_photos) {
            m_photos = std::make_unique<HttpResponder>();
            m_photos->start();
            m_photos->setHandler([](const HttpResponder::Request& r) {
                const QColor color = r.target == "/green.png"  ? QColor(Qt::green)
                                     : r.target == "/blue.png" ? QColor(Qt::blue)
                                                               : QColor();
                if (!color.isValid()) return HttpResponder::Reply{404, "gone", {}, false, false};
                QImage image(16, 16, QImage::Format_RGB32);
                image.fill(color);
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
                return HttpResponder::Reply{200, bytes, {{"Content-Type", "image/png"}}, false, false};
            });
        }
        return m_photos->baseUrl();
    }
    // How many requests asked for `path`.
    Q_INVOKABLE int photoRequests(const QString& path) const {
        int n = 0;
        if (m_photos)
            for (const auto& r : m_photos->requests())
                if (r.target == path.toUtf8()) ++n;
        return n;
    }

    Q_INVOKABLE void setAppearance(const QString& raw) {
        KitAppearance::instance().apply(raw == u"dark"    ? Appearance::dark
                                        : raw == u"light" ? Appearance::light
                                                          : Appearance::system);
    }
    Q_INVOKABLE void setReduceMotion(bool reduce) { KitAppearance::instance().setReduceMotionOverride(reduce); }
    Q_INVOKABLE void followReduceMotion() { KitAppearance::instance().setReduceMotionOverride(std::nullopt); }
    // Frames seen as drawn in software (arrivals in place at once) while the
    // scene still draws with the graphics API; followSoftwareScene() goes by the scene.
    Q_INVOKABLE void setSoftwareScene(bool software) { KitAppearance::instance().setSoftwareSceneOverride(software); }
    Q_INVOKABLE void followSoftwareScene() { KitAppearance::instance().setSoftwareSceneOverride(std::nullopt); }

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

private:
    std::unique_ptr<HttpResponder> m_photos;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        // The image loader's response cache goes to a scratch folder, not the user's.
        AppPaths::setCacheDirectoryForTesting(m_cache.path());
        // Qt 6.4 does not look in the modules' resource folder by itself.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("KitTest"), &m_hooks);
        // Tool tips as the program shows them.
        kit::makeToolTipsPlain(*engine);
    }

private:
    QTemporaryDir m_cache;
    KitTestHooks m_hooks;
};

QUICK_TEST_MAIN_WITH_SETUP(kit, Setup)
#include "tst_kit_qml.moc"
