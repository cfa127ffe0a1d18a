#include "App/GraphicsWarmup.h"
#include "App/LaunchTimes.h"
#include "App/PlenwickApp.h"
#include "Services/Desktop/SingleInstance.h"
#include "Services/Sync/Persistence.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/AppPaths.h"
#include "Support/Kit/LogoMark.h"
#include "Support/LaunchArguments.h"
#include "Support/LaunchHeap.h"
#include "Support/Logging.h"
#include "Support/QuitDeadline.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_AppPlugin)

using namespace std::chrono_literals;

// Seeing a quit, and then the quit itself, may each take this long: a second
// more than the longest work a quit waits for on purpose (a held-back cancel
// still being sent).
constexpr auto kQuitStepLimit = CalendarEvents::kQuitSendLimit + 1s;

#ifdef __GLIBC__
// Blocks from this size on are mapped on their own and unmapped when freed.
constexpr int kMmapThreshold = 256 * 1024;
#endif

int main(int argc, char* argv[]) {
    LaunchTimes::mark("main");
#ifdef __GLIBC__
    // glibc raises the size from which a block gets a mapping of its own each
    // time such a block is freed, until the scene graph's and the images'
    // large buffers all land in the heap, where the holes they leave keep the
    // memory of content long gone: each sign-out and sign-in swaps the
    // window's whole content and left some 100 MB more behind. At a fixed
    // size they go back to the system when freed. A size set from outside stays.
    if (!qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_") &&
        !qEnvironmentVariable("GLIBC_TUNABLES").contains(QLatin1String("mmap_threshold")))
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
    LaunchHeap::pad();
    // The scene graph packs small images into one shared texture sized to the
    // window by default (2048 × 1024 for the main window, 8 MiB); the few icons
    // of a window fit in a 512 × 512 one, and more are added as they fill up.
    // Larger images get textures of their own either way.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    // Quitting never waits longer than that for whatever holds the main thread
    // or the teardown; what is pending is written first.
    QuitDeadline quitDeadline(kQuitStepLimit, [] { Persistence::flushForQuit(); });
    // Widgets for the tray icon and its menu; every window is Qt Quick.
    QApplication app(argc, argv);
    LaunchTimes::mark("application");
    // Before any other about-to-quit work: the quit's countdown starts here.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&quitDeadline] { quitDeadline.restart(); });
    QGuiApplication::setApplicationName(QStringLiteral("Plenwick"));
    QGuiApplication::setOrganizationName(QStringLiteral("Plenwick"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("plenwick.app"));
    // The settings hold private things too: the file and its folder are the user's alone.
    AppPaths::makeSettingsPrivate(QSettings().fileName());
    QGuiApplication::setDesktopFileName(QStringLiteral("app.plenwick.Plenwick"));
    // The logo mark; the development badge is painted over it.
    QGuiApplication::setWindowIcon(V8LogoMark::applicationIcon());

    // "-PlenwickFixtures" stays among the process's arguments for whoever asks for it.
    const LaunchArguments launch = LaunchArguments::parse(QCoreApplication::arguments());

    SingleInstance instance;
    if (!instance.claim()) {
        if (SingleInstance::handOver(instance.directory(), launch.links, 10s)) return 0;
        qCCritical(lcApp, "Plenwick is already running and did not answer.");
        return 1;
    }

    // What the last run could not write at quit (a full disk) is pending again
    // before anything is read.
    Persistence::takeBackUnsaved();

    // The graphics driver loads meanwhile; the main window waits for it.
    GraphicsWarmup graphics(app);
    PlenwickApp plenwick;
    if (!plenwick.isReady()) return 1;
    QObject::connect(&instance, &SingleInstance::received, &plenwick, &PlenwickApp::openLinks);
    if (!launch.links.isEmpty())
        QMetaObject::invokeMethod(
            &plenwick, [&plenwick, &launch] { plenwick.openLinks(launch.links); }, Qt::QueuedConnection);
    const int code = app.exec();
    // The teardown is left, within the quit's countdown: the windows wait for
    // their render threads, the QML engine for its loader thread.
    quitDeadline.setExitCode(code);
    return code;
}
