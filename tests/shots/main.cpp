// plenwick-shots: draws named scenes into PNG files, light and dark, for looking at.
//   plenwick-shots [--scene NAME]… [--appearance light|dark|both] [--size WxH] [--out DIR] [--list]
//   plenwick-shots --app-icons DIR   (the application icon set, DIR/hicolor/NxN/apps/…)
//   plenwick-shots --showcase DIR    (the product pictures beside the sign-in form, light and dark)
// Without --scene it draws every scene. Run it under an X server with Mesa
// (scripts/shots.sh does) so the effects draw as they do on a desktop.

#include "FeedbackScene.h"
#include "FixtureStore.h"
#include "SamplesModule.h"
#include "Scenes.h"
#include "SignedOutStore.h"
#include "Store/AppStore.h"
#include "Support/Kit/Indicators.h"
#include "Support/Kit/LogoMark.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitClock.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Kit/PlainToolTips.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.h"

#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <ctime>
#include <optional>

Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ShotsPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

// A loopback server that takes every request and answers 204, as the product's
// contact endpoint does: the feedback sheet's thank-you scene sends to it.
class AcceptingServer : public QTcpServer {
public:
    AcceptingServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray seen = socket->peek(socket->bytesAvailable());
                    const qsizetype end = seen.indexOf("\r\n\r\n");
                    if (end < 0) return;
                    qsizetype length = 0;
                    for (const QByteArray& line : seen.left(end).split('\n'))
                        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
                    if (seen.size() < end + 4 + length) return;
                    socket->readAll();
                    socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }
};

bool waitForFrames(QQuickView& view, int frames) {
    int seen = 0;
    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        if (++seen >= frames) loop.quit();
        else view.update();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    view.update();
    loop.exec();
    return seen >= frames;
}

// Lets the scene move for `ms` before it is drawn.
void settle(QQuickView& view, int ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    view.update();
}

// The zone the scenes are drawn in: the one the tool started in, or for the
// clock-change scenes Berlin, whose nights the clocks change they show.
class SceneZone {
public:
    SceneZone() : m_had(qEnvironmentVariableIsSet("TZ")), m_started(qgetenv("TZ")) {}
    void use(const ShotScene& scene) {
        if (scene.store == ShotScene::StoreKind::clocksChange) qputenv("TZ", "Europe/Berlin");
        else if (m_had) qputenv("TZ", m_started);
        else qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_started;
};

// `file`: where the picture goes; empty for the scene's own name in `out`.
bool draw(QQmlEngine& engine, const ShotScene& scene, Appearance appearance, QSize size, const QDir& out,
          QString file = {}) {
    KitAppearance::instance().apply(appearance);
    KitAppearance::instance().setReduceMotionOverride(scene.reduceMotion ? std::optional(true) : std::nullopt);
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::transparent);
    view.resize(size);
    view.setSource(QUrl(scene.source));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return false;
    }
    // The pointer waits in the screen's far corner, so no hover or tool tip
    // shows where the X server happened to leave it.
    if (QScreen* screen = view.screen()) QCursor::setPos(screen, screen->geometry().bottomRight());
    view.show();
    if (!waitForFrames(view, 3)) {
        std::fprintf(stderr, "%s: no frame was drawn\n", qPrintable(scene.name));
        return false;
    }
    settle(view, scene.settleMs);
    waitForFrames(view, 2);
    if (file.isEmpty())
        file = out.filePath(scene.name + u'-' + (appearance == Appearance::dark ? u"dark"_s : u"light"_s) + u".png"_s);
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(file)) {
        std::fprintf(stderr, "%s: could not write %s\n", qPrintable(scene.name), qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Draws named scenes of Plenwick's views into PNG files."_s);
    parser.addHelpOption();
    const QCommandLineOption sceneOption(u"scene"_s, u"A scene to draw (repeatable; default: all)."_s, u"name"_s);
    const QCommandLineOption appearanceOption(u"appearance"_s, u"light, dark or both (default)."_s, u"appearance"_s,
                                              u"both"_s);
    const QCommandLineOption sizeOption(u"size"_s, u"Window size WxH (default: the scene's own)."_s, u"size"_s);
    const QCommandLineOption outOption(u"out"_s, u"Folder for the PNG files (default: shots)."_s, u"dir"_s, u"shots"_s);
    const QCommandLineOption listOption(u"list"_s, u"Lists the scenes."_s);
    const QCommandLineOption iconsOption(u"app-icons"_s, u"Writes the application icon set (hicolor PNGs) under dir."_s,
                                         u"dir"_s);
    const QCommandLineOption showcaseOption(
        u"showcase"_s, u"Draws the product pictures beside the sign-in form into dir (src/Views/Main/Resources)."_s,
        u"dir"_s);
    parser.addOptions({sceneOption, appearanceOption, sizeOption, outOption, listOption, iconsOption, showcaseOption});
    parser.process(app);

    if (parser.isSet(iconsOption)) {
        const QDir root(parser.value(iconsOption));
        for (int px : V8LogoMark::iconSizes()) {
            const QString folder = u"hicolor/%1x%1/apps"_s.arg(px);
            const QString file = root.filePath(folder + u"/app.plenwick.Plenwick.png"_s);
            if (!root.mkpath(folder) || !V8LogoMark::render(px).save(file)) {
                std::fprintf(stderr, "Cannot write %s.\n", qPrintable(file));
                return 1;
            }
            std::printf("%s\n", qPrintable(file));
        }
        return 0;
    }

    if (parser.isSet(listOption)) {
        for (const ShotScene& s : shotScenes())
            std::printf("%-24s %s\n", qPrintable(s.name), qPrintable(s.description));
        return 0;
    }

    QList<ShotScene> chosen;
    const QStringList names = parser.values(sceneOption);
    for (const QString& name : names) {
        const auto it =
            std::find_if(shotScenes().begin(), shotScenes().end(), [&](const ShotScene& s) { return s.name == name; });
        if (it == shotScenes().end()) {
            std::fprintf(stderr, "No scene named \"%s\" (see --list).\n", qPrintable(name));
            return 2;
        }
        chosen << *it;
    }
    if (chosen.isEmpty()) chosen = shotScenes();

    QList<Appearance> appearances;
    const QString appearance = parser.value(appearanceOption);
    if (appearance == u"light" || appearance == u"both") appearances << Appearance::light;
    if (appearance == u"dark" || appearance == u"both") appearances << Appearance::dark;
    if (appearances.isEmpty()) {
        std::fprintf(stderr, "--appearance takes light, dark or both.\n");
        return 2;
    }

    std::optional<QSize> size;
    if (parser.isSet(sizeOption)) {
        const QStringList wh = parser.value(sizeOption).split(u'x');
        bool okW = false, okH = false;
        const int w = wh.value(0).toInt(&okW), h = wh.value(1).toInt(&okH);
        if (wh.size() != 2 || !okW || !okH || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "--size takes WIDTHxHEIGHT, for example 1400x880.\n");
            return 2;
        }
        size = QSize(w, h);
    }

    QDir out(parser.value(outOption));
    if (!out.mkpath(u"."_s)) {
        std::fprintf(stderr, "Cannot create %s.\n", qPrintable(out.path()));
        return 2;
    }

    // Scenes read the fixture through the store, as the program's views read theirs;
    // the sign-in screens read a signed-out store.
    FixtureStore fixture;
    FixtureStore outlookToReconnect(FixtureStore::Variant::outlookToReconnect);
    FixtureStore noCalendar(FixtureStore::Variant::noCalendar);
    FixtureStore clearEvening(FixtureStore::Variant::clearEvening);
    FixtureStore integrations(FixtureStore::Variant::integrations);
    registerSamplesForQml();
    // The assistant scenes finish and fail the fixture's reads through AssistantSamples.
    fixture.assistant().installForQml();
    const std::shared_ptr<AppStore> signedOut = SignedOutStore::install();
    // The scenes' user defaults (the rail open or not) never reach this machine's.
    QTemporaryDir defaultsDir;
    UserDefaults::useFileForTesting(defaultsDir.filePath(u"defaults.ini"_s));

    // The indicators draw from a fixed time, so every run draws the same pictures.
    KitClock::instance().setManual(kit::Indicators::referenceSeconds(fixture.fixture().now.toMSecsSinceEpoch()));

    // An engine keeps the Store it first met: one engine for each store.
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlEngine signedOutEngine;
    signedOutEngine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlEngine outlookEngine;
    outlookEngine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlEngine noCalendarEngine;
    noCalendarEngine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlEngine eveningEngine;
    eveningEngine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlEngine integrationsEngine;
    integrationsEngine.addImportPath(u"qrc:/qt/qml"_s);
    // Tool tips as the program shows them.
    for (QQmlEngine* each :
         {&engine, &signedOutEngine, &outlookEngine, &noCalendarEngine, &eveningEngine, &integrationsEngine}) {
        kit::makeToolTipsPlain(*each);
        pk::installAssistantGlyph(*each);
    }
    // The clock-change scenes' store and engine, made in Berlin when first drawn.
    std::optional<FixtureStore> clocksChange;
    std::optional<QQmlEngine> clocksEngine;
    SceneZone zone;
    AcceptingServer accepting;
    FeedbackScene::setServer(accepting.url());
    const auto engineFor = [&](const ShotScene& scene) -> QQmlEngine& {
        switch (scene.store) {
        case ShotScene::StoreKind::signedOut: AppStore::registerForQml(signedOut.get()); return signedOutEngine;
        case ShotScene::StoreKind::outlookToReconnect:
            AppStore::registerForQml(&outlookToReconnect.store());
            return outlookEngine;
        case ShotScene::StoreKind::noCalendar: AppStore::registerForQml(&noCalendar.store()); return noCalendarEngine;
        case ShotScene::StoreKind::clearEvening: AppStore::registerForQml(&clearEvening.store()); return eveningEngine;
        case ShotScene::StoreKind::integrations:
            AppStore::registerForQml(&integrations.store());
            return integrationsEngine;
        case ShotScene::StoreKind::clocksChange:
            if (!clocksChange) {
                clocksChange.emplace(FixtureStore::Variant::clocksChange);
                clocksEngine.emplace();
                clocksEngine->addImportPath(u"qrc:/qt/qml"_s);
                kit::makeToolTipsPlain(*clocksEngine);
                pk::installAssistantGlyph(*clocksEngine);
            }
            AppStore::registerForQml(&clocksChange->store());
            return *clocksEngine;
        case ShotScene::StoreKind::fixture: break;
        }
        AppStore::registerForQml(&fixture.store());
        return engine;
    };

    if (parser.isSet(showcaseOption)) {
        const QDir target(parser.value(showcaseOption));
        if (!target.mkpath(u"."_s)) {
            std::fprintf(stderr, "Cannot create %s.\n", qPrintable(target.path()));
            return 2;
        }
        bool ok = true;
        for (const ShowcasePicture& picture : showcasePictures()) {
            const auto it = std::find_if(shotScenes().begin(), shotScenes().end(),
                                         [&](const ShotScene& s) { return s.name == picture.scene; });
            for (Appearance a : {Appearance::light, Appearance::dark}) {
                const QString name = picture.picture + (a == Appearance::dark ? u"-dark"_s : QString()) + u".png"_s;
                zone.use(*it);
                ok = draw(engineFor(*it), *it, a, it->defaultSize, target, target.filePath(name)) && ok;
            }
        }
        return ok ? 0 : 1;
    }

    bool ok = true;
    for (const ShotScene& scene : chosen) {
        zone.use(scene);
        for (Appearance a : appearances)
            ok = draw(engineFor(scene), scene, a, size.value_or(scene.defaultSize), out) && ok;
    }
    return ok ? 0 : 1;
}
