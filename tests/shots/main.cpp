// plenwick-shots: draws named scenes into PNG files, light and dark, for looking at.
//   plenwick-shots [--scene NAME]… [--appearance light|dark|both] [--size WxH] [--out DIR] [--list]
//   plenwick-shots --app-icons DIR   (the application icon set, DIR/hicolor/NxN/apps/…)
// Without --scene it draws every scene. Run it under an X server with Mesa
// (scripts/shots.sh does) so the effects draw as they do on a desktop.

#include "FixtureStore.h"
#include "Scenes.h"
#include "Support/Kit/LogoMark.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitClock.h"
#include "Support/Kit/Indicators.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ShotsPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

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

bool draw(QQmlEngine& engine, const ShotScene& scene, Appearance appearance, QSize size, const QDir& out) {
    KitAppearance::instance().apply(appearance);
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::transparent);
    view.resize(size);
    view.setSource(QUrl(scene.source));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return false;
    }
    view.show();
    if (!waitForFrames(view, 3)) {
        std::fprintf(stderr, "%s: no frame was drawn\n", qPrintable(scene.name));
        return false;
    }
    const QString file = out.filePath(scene.name + u'-' + (appearance == Appearance::dark ? u"dark"_s : u"light"_s) + u".png"_s);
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
    const QCommandLineOption appearanceOption(u"appearance"_s, u"light, dark or both (default)."_s, u"appearance"_s, u"both"_s);
    const QCommandLineOption sizeOption(u"size"_s, u"Window size WxH (default: the scene's own)."_s, u"size"_s);
    const QCommandLineOption outOption(u"out"_s, u"Folder for the PNG files (default: shots)."_s, u"dir"_s, u"shots"_s);
    const QCommandLineOption listOption(u"list"_s, u"Lists the scenes."_s);
    const QCommandLineOption iconsOption(u"app-icons"_s, u"Writes the application icon set (hicolor PNGs) under dir."_s, u"dir"_s);
    parser.addOptions({sceneOption, appearanceOption, sizeOption, outOption, listOption, iconsOption});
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
        for (const ShotScene& s : shotScenes()) std::printf("%-24s %s\n", qPrintable(s.name), qPrintable(s.description));
        return 0;
    }

    QList<ShotScene> chosen;
    const QStringList names = parser.values(sceneOption);
    for (const QString& name : names) {
        const auto it = std::find_if(shotScenes().begin(), shotScenes().end(), [&](const ShotScene& s) { return s.name == name; });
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

    // Every scene reads the fixture through the store, as the program's views read theirs.
    FixtureStore fixture;
    fixture.installForQml();

    // The indicators draw from a fixed time, so every run draws the same pictures.
    KitClock::instance().setManual(kit::Indicators::referenceSeconds(fixture.fixture().now.toMSecsSinceEpoch()));

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    bool ok = true;
    for (const ShotScene& scene : chosen)
        for (Appearance a : appearances) ok = draw(engine, scene, a, size.value_or(scene.defaultSize), out) && ok;
    return ok ? 0 : 1;
}
