#include "App/PlenwickApp.h"

#include "App/ConnectLinkQuestion.h"
#include "App/DesktopCompositing.h"
#include "App/ExternalLinks.h"
#include "App/GraphicsWarmup.h"
#include "App/LaunchTimes.h"
#include "App/WindowFrame.h"
#include "App/WindowOpener.h"
#include "App/WindowShadow.h"
#include "Services/Desktop/CrashReporting.h"
#include "Services/Desktop/SystemEvents.h"
#include "Services/Desktop/Updater.h"
#include "Services/Server/ServerFeed.h"
#include "Services/SignIn/LoopbackServer.h"
#include "Store/AppStoreSetup.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Providers/ProviderCalendarWriters.h"
#include "Store/Selection/Selection.h"
#include "Support/AppActions.h"
#include "Support/AppInfo.h"
#include "Support/DebugLog.h"
#include "Support/DevIcon.h"
#include "Support/Kit/Fonts.h"
#include "Support/LaunchHeap.h"
#include "Support/Logging.h"
#include "Support/ServerAddress.h"
#include "Views/Calendar/CalendarView/Warmup/CardWarmup.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/PlainToolTips.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.h"
#include "Views/Main/WindowSceneRelease.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

PlenwickApp::PlenwickApp(async::Clock& clock, QObject* parent) : QObject(parent) {
    // The update checker comes first: this is where it is created and starts its schedule.
    m_updater = &Updater::shared();
    m_openWindow = [this] { openWindow(); };
    CrashReporting::start();
    // Which server this run talks to, before anything is sent there.
    {
        const QString server = ServerAddress::describe(ServerAddress::configuredBase());
        qCInfo(lcApp).noquote() << server;
        DebugLog::log(server);
    }
    m_store = new AppStore(AppStore::Setup{.clock = &clock,
                                           .ports = {.calendarWriters = &ProviderCalendarWriters::program()},
                                           .restoreFeedInBackground = true},
                           this);
    LaunchTimes::mark("store-made");
    // QML's `Store` is this store, before any QML loads.
    AppStore::registerForQml(m_store);
    // The main window's scenes compile while the store launches below.
    compileScenes();
    // The appearance setting takes effect through the design kit, at launch and on every change.
    connect(m_store, &AppStore::settingsChanged, this,
            [store = m_store] { KitAppearance::instance().apply(store->settings().appearance); });
    // plenwick: links act on this store from now on.
    ExternalLinks::shared().setStore(m_store);
    ExternalLinks::shared().setConnectStarter([store = QPointer<AppStore>(m_store)](ConnectFlow flow) {
        if (!store || !store->connectionsPart()) return false;
        switch (flow) {
        case ConnectFlow::google: store->startGoogleConnect(); return true;
        case ConnectFlow::microsoft: store->startMicrosoftConnect(); return true;
        case ConnectFlow::linear: store->connectionsPart()->startLinearConnect(); return true;
        case ConnectFlow::slack: store->connectionsPart()->startSlackConnect(); return true;
        case ConnectFlow::github: store->connectionsPart()->startGitHubConnect(); return true;
        }
        return false;
    });
    ExternalLinks::shared().setClock(&clock);
    // SIGTERM and SIGINT end the event loop normally, so pending writes are flushed.
    m_signals = new SignalQuitter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_quitting = true; });

    AppActions::setActivateApplication([this] { activate(); });
    AppActions::setShowSettingsWindow([this] { showSettingsWindow(); });
    AppActions::setOpenMainWindow([this] { openMain(); });
    // After a consent in the browser, the window that started it comes back.
    LoopbackServer::setActivator([this] { activate(); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window) m_lastActive = window;
    });

    m_label = new MenuBarLabel(this);
    m_updateAlert = new UpdateAlert(*m_updater, this);
    m_linkQuestion = new ConnectLinkQuestion(ExternalLinks::shared(), this);
    m_commands = new AppCommands(*m_store, *m_updater,
                                 {.openMain = m_openWindow,
                                  .showSettings = [this] { showSettingsWindow(); },
                                  .showPanel = [this] { m_menuBarItem->showPanel(); },
                                  .quit = [] { QCoreApplication::quit(); }},
                                 clock, this);
    if (const auto website = AppInfo::value(AppInfo::kWebsiteURL)) m_commands->setWebsite(QUrl(website->trimmed()));
    m_commands->setOperations(storeOperations());
    // The event details command follows the selection, the inspector and the composer.
    for (auto signal :
         {&Selection::selectedEventChanged, &Selection::showInspectorChanged, &Selection::composerChanged})
        connect(m_store->selectionPart(), signal, m_commands, &AppCommands::update);

    // The menu-bar item counts down to the store's meeting.
    connect(m_store->eventsPart(), &CalendarEvents::menuBarChanged, this,
            [this] { m_label->setCountdown(m_store->eventsPart()->menuBarCountdown()); });

    m_menuBarItem = new MenuBarItem(*m_label, *m_store->dockBadge(),
                                    {.labelShown = [this] { m_store->setOpenMainWindow([this] { openMain(); }); },
                                     .openMain = [this] { openMain(); },
                                     .quit = [] { QCoreApplication::quit(); }},
                                    this);

    // Sleep, lock, clock and activation events from the desktop; the store
    // follows them for as long as it lives. It launches before the window is
    // made, so the window opens already waiting for the stored session rather
    // than on the sign-in form.
    m_systemEvents = new DBusSystemEvents(clock, this);
    m_store->launch(*m_systemEvents);
    LaunchTimes::mark("store-launched");
    if (LaunchTimes::wanted()) {
        connect(m_store, &AppStore::hasLoadedChanged, this, [] { LaunchTimes::mark("feed-published"); });
        connect(m_store, &AppStore::isRestoringSessionChanged, this, [] { LaunchTimes::mark("session-restored"); });
    }

    buildScenes();
}

PlenwickApp::~PlenwickApp() {
    // Hiding the window below must not start building its content.
    m_quitting = true;
    AppActions::setActivateApplication({});
    AppActions::setShowSettingsWindow({});
    AppActions::setOpenMainWindow({});
    LoopbackServer::setActivator({});
    delete m_mainContent;
    delete m_mainWindow;
    delete m_panelWindow;
    delete m_settingsWindow;
    delete m_updateAlertWindow;
    delete m_linkQuestionWindow;
    delete m_linkQuestion;
    if (ExternalLinks::shared().store() == m_store) {
        ExternalLinks::shared().setStore(nullptr);
        ExternalLinks::shared().setConnectStarter({});
        ExternalLinks::shared().setClock(nullptr);
    }
}

AppCommands::Operations PlenwickApp::storeOperations() const {
    AppStore* store = m_store;
    CalendarNavigation* navigation = store->navigationPart();
    Selection* selection = store->selectionPart();
    AppCommands::Operations operations;
    operations.refreshAll = [store](bool userInitiated, bool catchUp) {
        return store->refreshAll(userInitiated, catchUp);
    };
    operations.signOut = [store] { return store->signOut(); };
    operations.zoomEventText = [navigation](int step) { navigation->zoomEventText(step); };
    operations.openTaskList = [selection] { selection->openTaskList(); };
    operations.setShowTaskSearch = [selection](bool shown) { selection->setShowTaskSearch(shown); };
    operations.showToday = [selection] { selection->showToday(); };
    operations.hasSelectedEvent = [selection] { return selection->selectedEvent().has_value(); };
    operations.hasComposer = [selection] { return selection->hasComposer(); };
    operations.showInspector = [selection] { return selection->showInspector(); };
    operations.setShowInspector = [selection](bool shown) { selection->setShowInspector(shown); };
    operations.setMode = [navigation](CalendarMode mode) { navigation->setMode(mode); };
    operations.goToToday = [navigation] { navigation->goToToday(); };
    operations.step = [navigation](int n) { navigation->step(n); };
    return operations;
}

namespace {

QUrl sceneUrl(const QString& name) { return QUrl(u"qrc:/qt/qml/Plenwick/App/"_s + name + u".qml"_s); }

}  // namespace

QQuickWindow* PlenwickApp::createScene(const QString& name, const QVariantMap& properties) {
    QQmlComponent component(m_engine, sceneUrl(name));
    return createScene(component, name, properties);
}

QQuickWindow* PlenwickApp::createScene(QQmlComponent& component, const QString& name, const QVariantMap& properties) {
    if (component.isError()) {
        qCCritical(lcApp, "%s", qUtf8Printable(component.errorString()));
        return nullptr;
    }
    // A window sets up the display's graphics as it is made.
    GraphicsWarmup::finish();
    LaunchTimes::mark("graphics-ready");
    QObject* object = component.createWithInitialProperties(properties);
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window) {
        qCCritical(lcApp, "The %s scene did not make a window: %s", qUtf8Printable(name),
                   qUtf8Printable(component.errorString()));
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // Whether frames are drawn in software decides how the minute's tick moves.
    KitAppearance::instance().watchRenderer(window);
    // Clipped to the window itself, where nothing is cut off, every piece it
    // draws is drawn the one way a clipped piece is: a piece outside any clip
    // needs the same kind's drawing set up a second time, unclipped, which
    // costs a compiled shader program each (over a MiB in a software renderer).
    if (QQuickItem* root = window->contentItem()) root->setClip(true);
    return window;
}

void PlenwickApp::compileScenes() {
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(u"qrc:/qt/qml"_s);
    LaunchTimes::mark("engine-made");
    // The icon name "plenwick" draws the assistant's glyph.
    pk::installAssistantGlyph(*m_engine);
    // QML's dates keep the zone the engine started in until told of another:
    // the day pickers would show and pick their days in it.
    connect(m_store, &AppStore::timeZoneFollowed, m_engine,
            [engine = m_engine] { engine->evaluate(u"Date.timeZoneUpdated()"_s); });

    // The scenes reach the store as QML's singleton Store, registered before
    // this; nothing is made from them until the store has launched. The main
    // window maps first with only its canvas; what fills it compiles on the QML
    // loader's thread from as soon as the scene is compiled, while the store
    // reads what it keeps and the window is made (which loads the graphics
    // driver first, and takes long), and is built after the window's first
    // frame. The other windows are compiled and made when first shown.
    m_mainScene = new QQmlComponent(m_engine, sceneUrl(u"MainScene"_s), this);
    LaunchTimes::mark("scene-compiled");
    // Small, and ahead of the content on the loader's thread.
    m_warmupPieces = new QQmlComponent(m_engine, this);
    m_warmupPieces->loadUrl(QUrl(QString::fromLatin1(CardWarmup::piecesUrl)), QQmlComponent::Asynchronous);
    compileMainContent();
}

void PlenwickApp::buildScenes() {
    m_mainWindow =
        createScene(*m_mainScene, u"MainScene"_s, {{u"commands"_s, QVariant::fromValue<QObject*>(m_commands)}});
    delete m_mainScene;
    m_mainScene = nullptr;
    m_ready = m_mainWindow;
    if (!m_ready) return;
    LaunchTimes::mark("window-made");
    // Where the desktop composites, its drawn frame has a border and a shadow.
    if (DesktopCompositing::active() && ShadowFrame::supported()) {
        QSurfaceFormat format = m_mainWindow->format();
        format.setAlphaBufferSize(8);
        m_mainWindow->setFormat(format);
        m_mainShadow = new ShadowFrame(*m_mainWindow, m_mainWindow);
        m_mainWindow->setProperty("shadowFrame", QVariant::fromValue<QObject*>(m_mainShadow.data()));
        m_mainShadow->setActive(true);
    }
    // It opens where the user left it.
    m_mainFrame = new WindowFrameSaver(*m_mainWindow, QString::fromLatin1(kMainFrameKey), m_mainWindow);

    connect(m_updateAlert, &UpdateAlert::shouldShow, this, [this] {
        QQuickWindow* alert = updateAlertWindow();
        if (!alert) return;
        alert->setVisible(true);
        alert->raise();
        alert->requestActivate();
    });

    connect(m_linkQuestion, &ConnectLinkQuestion::shouldShow, this, [this] {
        QQuickWindow* window = linkQuestionWindow();
        // Nothing to ask with: the running flow stays, and later links may ask again.
        if (!window) {
            m_linkQuestion->answer(false);
            return;
        }
        window->setVisible(true);
        window->raise();
        window->requestActivate();
    });

    m_menuBarItem->setPanel([this]() -> QWindow* {
        QQuickWindow* panel = panelWindow();
        // The desktop may have started or stopped compositing since the last opening.
        if (panel) panel->setProperty("rounded", DesktopCompositing::active());
        return panel;
    });
    if (LaunchTimes::wanted()) {
        auto* times = new LaunchTimes(
            m_mainWindow,
            [store = m_store, window = m_mainWindow.data()] {
                // Signed out, the launch ends on the first run's welcome.
                if (!store->isSignedIn() && !store->isRestoringSession()) return LaunchTimes::showsWelcome(window);
                return store->hasLoaded() && LaunchTimes::showsWeekCards(window);
            },
            this);
        // Signed in, the launch ends after the first round and the assistant's
        // first refresh have answered, and whatever they changed is drawn.
        auto assistantAnswered = std::make_shared<bool>(false);
        times->setAnswered([store = m_store, assistantAnswered] {
            if (!store->isSignedIn() && !store->isRestoringSession()) return true;
            const bool roundAnswered = !store->isRefreshing() && (store->lastRefresh() || store->lastError());
            return roundAnswered && *assistantAnswered;
        });
        connect(m_store, &AppStore::isRefreshingChanged, times, [store = m_store, times, marked = false]() mutable {
            if (!store->isRefreshing() && !std::exchange(marked, true)) LaunchTimes::mark("round-answered");
            times->answersMoved();
        });
        for (auto signal : {&AppStore::isSignedInChanged, &AppStore::isRestoringSessionChanged})
            connect(m_store, signal, times, &LaunchTimes::answersMoved);
        connect(m_store->assistantPart(), &AssistantStore::refreshFinished, times, [times, assistantAnswered] {
            if (!*assistantAnswered) LaunchTimes::mark("assistant-answered");
            *assistantAnswered = true;
            times->answersMoved();
        });
    }
    prepareMainContent();
    // The first frame is the canvas alone: what it does not need waits until the
    // frame is synchronised, and runs while it renders.
    connect(m_mainWindow, &QQuickWindow::afterSynchronizing, this, &PlenwickApp::finishLaunch,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // Not show(), which is showNormal(): the window may open maximised.
    m_mainWindow->setVisible(true);
    LaunchTimes::mark("window-shown");
}

void PlenwickApp::finishLaunch() {
    if (m_launchFinished || m_quitting) return;
    m_launchFinished = true;
    // A font registered while a window has text lays all of it out again at the
    // window's next frame: the faces the main window shows are registered
    // before its content is built, while it has none.
    for (const QString& face : {u"Geist"_s, u"GeistMono"_s, u"Newsreader"_s}) kit::BundledFonts::shared().ensure(face);

    // The tray's menu sets up the widget style, and the tray registers over
    // D-Bus: neither is needed for the window to appear. With a tray the
    // program keeps running when its windows close, as a menu-bar program
    // does; without one, closing the last window quits it.
    m_menuBarItem->installWhenTrayAnswers([this](bool inTray) {
        QGuiApplication::setQuitOnLastWindowClosed(!inTray);
        if (!inTray) {
            // The label has nowhere to appear but the panel; the store still needs its way to the main window.
            m_store->setOpenMainWindow([this] { openMain(); });
        }
    });
    // The badge is drawn for every size of the icon the desktop is given, which
    // takes a while: it waits until the content's first frame is synchronised.
    connect(this, &PlenwickApp::mainContentBuilt, this, &PlenwickApp::badgeIconSoon, Qt::SingleShotConnection);
}

void PlenwickApp::badgeIconSoon() {
    if (!m_mainWindow || !m_mainWindow->isVisible()) {
        DevIcon::applyIfLocal();
        return;
    }
    connect(
        m_mainWindow, &QQuickWindow::afterSynchronizing, this, [] { DevIcon::applyIfLocal(); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void PlenwickApp::compileMainContent() {
    m_contentComponent = new QQmlComponent(m_engine, this);
    if (LaunchTimes::wanted())
        connect(m_contentComponent, &QQmlComponent::statusChanged, this, [](QQmlComponent::Status status) {
            if (status == QQmlComponent::Ready) LaunchTimes::mark("content-compiled");
        });
    connect(m_contentComponent, &QQmlComponent::statusChanged, this, &PlenwickApp::buildMainContent);
    // Compiled on the QML loader's thread while the window is made and maps.
    m_contentComponent->loadUrl(QUrl(u"qrc:/qt/qml/Plenwick/App/MainContent.qml"_s), QQmlComponent::Asynchronous);
}

void PlenwickApp::prepareMainContent() {
    // Built after the window's first frame; a window hidden or never drawn
    // still gets it (its shortcuts serve every window). The warm-up's frame
    // follows the first one at once, so that the render thread's compiling
    // runs while the content compiles and is made.
    connect(
        m_mainWindow, &QQuickWindow::frameSwapped, this,
        [this] {
            if (m_contentWanted) return;
            finishLaunch();
            warmUp(true);
            wantMainContent();
        },
        Qt::QueuedConnection);
    connect(m_mainWindow, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) wantMainContent();
    });
    // Built once the store has published its stored feed and has the stored
    // session back, so the window opens on what it shows (the week with its
    // cards) rather than on a step it then fades out of; the compile can
    // finish before either. A keyring that takes long waits for the patience.
    for (auto changed : {&AppStore::hasLoadedChanged, &AppStore::isRestoringSessionChanged})
        connect(m_store, changed, this, &PlenwickApp::buildMainContent, Qt::QueuedConnection);
    QTimer::singleShot(kMainContentPatience, this, [this] {
        m_contentPatienceOver = true;
        wantMainContent();
        buildMainContent();
    });
}

void PlenwickApp::wantMainContent() {
    if (m_contentWanted) return;
    m_contentWanted = true;
    finishLaunch();
    buildMainContent();
}

void PlenwickApp::buildMainContent() {
    const bool storeSettled = m_store->hasLoaded() && !m_store->isRestoringSession();
    if (m_quitting || !m_contentWanted || m_mainContent || !m_mainWindow || !m_contentComponent ||
        m_contentComponent->isLoading() || (!storeSettled && !m_contentPatienceOver))
        return;
    if (m_contentComponent->isError()) {
        qCCritical(lcApp, "%s", qUtf8Printable(m_contentComponent->errorString()));
        return;
    }
    // The content is made once the warm-up's frame is synchronised, so that
    // the content's making is not in that frame.
    warmUp(false);
    if (m_warmup && !m_warmup->synchronised() && !m_warmupWaited && m_mainWindow->isExposed()) {
        m_warmupWaited = true;
        const auto soon = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
        connect(m_mainWindow, &QQuickWindow::afterSynchronizing, this, &PlenwickApp::buildMainContent, soon);
        // Should the window stop drawing meanwhile.
        QTimer::singleShot(kWarmupPatience, this, &PlenwickApp::buildMainContent);
        return;
    }
    LaunchTimes::mark("content-begin");
    QObject* object = m_contentComponent->beginCreate(m_engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qCCritical(lcApp, "The main window's content is not an item: %s",
                   qUtf8Printable(m_contentComponent->errorString()));
        delete object;
        return;
    }
    m_contentComponent->setInitialProperties(item, {{u"commands"_s, QVariant::fromValue<QObject*>(m_commands)}});
    // In the window before its bindings run, so they see the window from the start.
    QQuickItem* host = mainContentHost();
    item->setParentItem(host);
    item->setParent(host);
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    m_mainContent = item;
    m_contentComponent->completeCreate();
    LaunchTimes::mark("content-made");
    // Once the content has loaded the controls the tip is made from. A window on
    // screen has it set up after its first frame with the content, long before
    // the pointer can rest on anything; a hidden one at once, or as it hides:
    // the other windows share the tip and may show before it draws.
    const auto makeToolTipsPlain = [this] {
        if (m_toolTipsPlain || m_quitting) return;
        m_toolTipsPlain = true;
        kit::makeToolTipsPlain(*m_engine);
    };
    if (!m_mainWindow->isExposed()) {
        makeToolTipsPlain();
    } else {
        connect(m_mainWindow, &QQuickWindow::frameSwapped, this, makeToolTipsPlain,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        connect(m_mainWindow, &QWindow::visibleChanged, this, makeToolTipsPlain, Qt::SingleShotConnection);
    }
    // Compiling and building the content leaves freed memory in the allocator's
    // pools (the QML loader's thread has one of its own); give it back.
    // A launch that read no stored feed (nobody signed in) ends its padding here.
    LaunchHeap::settle();
#ifdef __GLIBC__
    malloc_trim(0);
    // The content's first frame builds its scene graph, and the arrival that
    // plays after it its own layers: both leave more of the same behind.
    if (m_mainWindow->isExposed())
        connect(
            m_mainWindow, &QQuickWindow::frameSwapped, this,
            [this] {
                malloc_trim(0);
                QTimer::singleShot(kArrivalTrimDelay, this, [] { malloc_trim(0); });
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
#endif
    emit mainContentBuilt();
}

void PlenwickApp::warmUp(bool waitForPieces) {
    if (m_warmedUp || m_quitting || !m_mainWindow) return;
    // Signed out, the window opens on the first run, which draws no cards: a
    // warm-up frame would only hold the first run's own first frame back.
    if (!m_store->isSignedIn() && !m_store->isRestoringSession()) {
        m_warmedUp = true;
        if (m_warmupPieces) m_warmupPieces->deleteLater();
        m_warmupPieces = nullptr;
        return;
    }
    // Whoever the keyring gives back decides whether the first run shows
    // instead; a stored feed that was pulled (a sign-out empties it) tells sooner.
    const bool pulledBefore = m_store->hasLoaded() && m_store->feed().cursor() != u"0"_s;
    if (waitForPieces && m_store->isRestoringSession() && !pulledBefore) {
        for (auto changed : {&AppStore::isRestoringSessionChanged, &AppStore::hasLoadedChanged})
            connect(
                m_store, changed, this, [this] { warmUp(true); }, Qt::SingleShotConnection);
        return;
    }
    // Small, and ahead of the content on the loader's thread.
    if (waitForPieces && m_warmupPieces && m_warmupPieces->isLoading()) {
        connect(
            m_warmupPieces, &QQmlComponent::statusChanged, this, [this] { warmUp(false); }, Qt::SingleShotConnection);
        return;
    }
    // The render thread makes what the content's first frame draws (CardWarmup)
    // while the main thread compiles and makes the content. Its frames wait
    // meanwhile, rather than holding the main thread (and with it the QML
    // loader, which needs the main thread for each module it imports).
    m_warmedUp = true;
    LaunchTimes::mark("warmup-begin");
    m_warmup = CardWarmup::warm(m_mainWindow, m_engine, m_warmupPieces);
    if (m_warmupPieces) m_warmupPieces->deleteLater();
    m_warmupPieces = nullptr;
    if (m_mainWindow->isExposed()) m_mainWindow->update();
}

QQuickItem* PlenwickApp::mainContentHost() {
    QQuickItem* window = m_mainWindow->contentItem();
    if (!m_mainShadow || !m_mainShadow->isActive()) return window;
    // The frame's component compiled with the content, which uses the same module.
    QQmlComponent component(m_engine, QUrl(u"qrc:/qt/qml/Plenwick/Views/Main/Chrome/ShadowedFrame.qml"_s));
    auto* frame = qobject_cast<QQuickItem*>(component.beginCreate(m_engine->rootContext()));
    if (!frame) {
        qCWarning(lcApp, "The main window's frame was not made: %s", qUtf8Printable(component.errorString()));
        return window;
    }
    component.setInitialProperties(frame, {{u"frame"_s, QVariant::fromValue<QObject*>(m_mainShadow.data())}});
    frame->setParentItem(window);
    frame->setParent(window);
    QQmlEngine::setObjectOwnership(frame, QQmlEngine::CppOwnership);
    component.completeCreate();
    auto* card = frame->property("contentArea").value<QQuickItem*>();
    return card ? card : window;
}

QQuickWindow* PlenwickApp::panelWindow() {
    if (!m_panelWindow && m_ready) {
        m_panelWindow = createScene(u"MenuBarScene"_s, {});
        if (m_panelWindow) {
            // With an alpha channel the rounded corners can be see-through once a
            // compositor draws the window; without one they are simply opaque.
            QSurfaceFormat format = m_panelWindow->format();
            format.setAlphaBufferSize(8);
            m_panelWindow->setFormat(format);
        }
    }
    return m_panelWindow;
}

QQuickWindow* PlenwickApp::settingsWindow() {
    if (!m_settingsWindow && m_ready) {
        m_settingsWindow = createScene(u"SettingsScene"_s, {{u"updater"_s, QVariant::fromValue<QObject*>(m_updater)}});
        if (m_settingsWindow) {
            // Without a compositor a frame drawn by the program has no shadow
            // and no border: the desktop's own frame stands out on any backdrop.
            // With one, the drawn frame has both, in a see-through margin.
            if (!DesktopCompositing::active()) {
                m_settingsWindow->setFlags(m_settingsWindow->flags() & ~Qt::FramelessWindowHint);
                m_settingsWindow->setProperty("desktopFrame", true);
            } else if (ShadowFrame::supported()) {
                QSurfaceFormat format = m_settingsWindow->format();
                format.setAlphaBufferSize(8);
                m_settingsWindow->setFormat(format);
                auto* shadow = new ShadowFrame(*m_settingsWindow, m_settingsWindow);
                m_settingsWindow->setProperty("shadowFrame", QVariant::fromValue<QObject*>(shadow));
                shadow->setActive(true);
            }
            m_settingsFrame =
                new WindowFrameSaver(*m_settingsWindow, QString::fromLatin1(kSettingsFrameKey), m_settingsWindow);
            // Kept for the whole run but seldom shown: what it draws goes while it
            // is off screen, and a sign-out or sign-in swaps all of its content.
            auto* release = new WindowSceneRelease(*m_settingsWindow);
            connect(m_store, &AppStore::isSignedInChanged, release, &WindowSceneRelease::contentSwapped);
        }
    }
    return m_settingsWindow;
}

QQuickWindow* PlenwickApp::updateAlertWindow() {
    if (!m_updateAlertWindow && m_ready)
        m_updateAlertWindow =
            createScene(u"UpdateAlert"_s, {{u"alert"_s, QVariant::fromValue<QObject*>(m_updateAlert)}});
    return m_updateAlertWindow;
}

QQuickWindow* PlenwickApp::linkQuestionWindow() {
    if (!m_linkQuestionWindow && m_ready)
        m_linkQuestionWindow =
            createScene(u"ConnectLinkQuestion"_s, {{u"question"_s, QVariant::fromValue<QObject*>(m_linkQuestion)}});
    return m_linkQuestionWindow;
}

void PlenwickApp::openWindow() {
    if (!m_mainWindow) return;
    if (m_mainWindow->windowStates() & Qt::WindowMinimized)
        m_mainWindow->setWindowStates(m_mainWindow->windowStates() & ~Qt::WindowMinimized);
    // A window that was closed opens as it was, maximised or not.
    if (!m_mainWindow->isVisible() && m_mainFrame) m_mainFrame->reopen();
    m_mainWindow->setVisible(true);
}

void PlenwickApp::openMain() { WindowOpener::openMain(m_openWindow); }

void PlenwickApp::showSettingsWindow() {
    QQuickWindow* settings = settingsWindow();
    if (!settings) return;
    // Where it was when it closed; the first time, centred over the main window.
    if (!settings->isVisible() && m_settingsFrame)
        m_settingsFrame->reopen(m_mainWindow && m_mainWindow->isVisible() ? m_mainWindow->geometry() : QRect());
    settings->setVisible(true);
    settings->raise();
    settings->requestActivate();
}

void PlenwickApp::activate() {
    QWindow* window = m_lastActive;
    if (!window || !window->isVisible()) {
        window = nullptr;
        for (QWindow* candidate : {static_cast<QWindow*>(m_mainWindow), static_cast<QWindow*>(m_settingsWindow)})
            if (candidate && candidate->isVisible()) {
                window = candidate;
                break;
            }
    }
    if (!window) return;
    window->raise();
    window->requestActivate();
}

void PlenwickApp::openLinks(const QStringList& links) {
    if (links.isEmpty()) {
        openMain();
        return;
    }
    for (const QString& link : links) ExternalLinks::shared().handle(link);
}
