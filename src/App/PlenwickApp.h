#pragma once

#include "App/AppCommands.h"
#include "App/MenuBarItem.h"
#include "App/MenuBarLabel.h"
#include "App/UpdateAlert.h"
#include "Support/AsyncClock.h"
#include "Support/SignalQuitter.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>

class AppStore;
class CardWarmup;
class ConnectLinkQuestion;
class SystemEvents;

class Updater;
class WindowFrameSaver;
class ShadowFrame;

// The application object: it starts the process-wide services in their order,
// creates the one central store, and shows the program's three windows (the
// main window, the menu-bar item with its panel, and the settings window) with
// the menu commands. It lives for the whole process, on the main thread.
class PlenwickApp : public QObject {
    Q_OBJECT

public:
    // The main window's default size, and the settings window's the first time it opens.
    static constexpr QSize kMainWindowSize{1400, 880};
    static constexpr QSize kSettingsWindowSize{920, 660};
    // The user defaults keys under which the main window's frame and the settings window's are kept.
    static constexpr auto kMainFrameKey = "window.main";
    static constexpr auto kSettingsFrameKey = "PlenwickSettingsV8";

    // The store's timers and the commands' delayed posts run on `clock`.
    explicit PlenwickApp(async::Clock& clock = async::Clock::system(), QObject* parent = nullptr);
    ~PlenwickApp() override;

    // False when the main window could not be created (the errors are logged).
    bool isReady() const { return m_ready; }

    AppStore& store() const { return *m_store; }
    Updater& updater() const { return *m_updater; }
    AppCommands& commands() const { return *m_commands; }
    MenuBarLabel& menuBarLabel() const { return *m_label; }
    MenuBarItem& menuBarItem() const { return *m_menuBarItem; }

    QQuickWindow* mainWindow() const { return m_mainWindow; }
    // What fills the main window, once built (right after its first frame).
    QQuickItem* mainContent() const { return m_mainContent; }
    // These three are made when first asked for; null when their scene fails.
    QQuickWindow* panelWindow();
    QQuickWindow* settingsWindow();
    // The answer to a check for updates the user asked for; hidden until then.
    QQuickWindow* updateAlertWindow();
    // Asks before a connect link replaces the connection in progress; hidden until then.
    QQuickWindow* linkQuestionWindow();

    // Opens the main window, showing it again when it was closed.
    void openWindow();
    // Opens the main window and brings it to the front.
    void openMain();
    // Opens the settings window on the store's page, or brings it forward.
    void showSettingsWindow();
    // Brings the program's most recently active window to the front.
    void activate();

    // Links from the launch arguments or a later launch; none at all means the
    // user started the program again, which brings the main window forward.
    void openLinks(const QStringList& links);

signals:
    void mainContentBuilt();

private:
    // How long the main window's content waits for the window's first frame
    // and for the store's stored feed and session.
    static constexpr int kMainContentPatience = 1500;
    // How long the content waits for the warm-up's frame to be synchronised, in ms.
    static constexpr int kWarmupPatience = 100;
    // From the content's first frame until its arrival has played, in ms.
    static constexpr int kArrivalTrimDelay = 2500;

    // The store's operations behind the menu commands.
    AppCommands::Operations storeOperations() const;
    // Compiles and makes a scene's window.
    QQuickWindow* createScene(const QString& name, const QVariantMap& properties);
    // Makes the window of a compiled scene.
    QQuickWindow* createScene(QQmlComponent& component, const QString& name, const QVariantMap& properties);
    // Makes the QML engine and compiles the main window's scene and content.
    void compileScenes();
    void buildScenes();
    // Starts compiling what fills the main window.
    void compileMainContent();
    void prepareMainContent();
    // Registers the bundled fonts and installs the menu-bar item: after the
    // main window's first frame is synchronised, or before its content is
    // built when it never draws. Once.
    void finishLaunch();
    // Badges the window icon of a development build once the frame that shows
    // the built content is synchronised (at once when the window is hidden).
    void badgeIconSoon();
    void wantMainContent();
    // Draws the warm-up's frame (CardWarmup) once, for a user signed in or
    // being restored; `waitForPieces` waits for its pieces' compile first.
    void warmUp(bool waitForPieces);
    void buildMainContent();
    // Where the main window's content goes: inside its drawn frame's card when it has one.
    QQuickItem* mainContentHost();

    Updater* m_updater = nullptr;
    std::function<void()> m_openWindow;
    AppStore* m_store = nullptr;
    SystemEvents* m_systemEvents = nullptr;
    SignalQuitter* m_signals = nullptr;
    QQmlEngine* m_engine = nullptr;
    AppCommands* m_commands = nullptr;
    MenuBarLabel* m_label = nullptr;
    MenuBarItem* m_menuBarItem = nullptr;
    UpdateAlert* m_updateAlert = nullptr;
    ConnectLinkQuestion* m_linkQuestion = nullptr;
    QQmlComponent* m_mainScene = nullptr;
    QPointer<QQuickWindow> m_mainWindow;
    QQmlComponent* m_contentComponent = nullptr;
    // What the window draws once while its content is made (CardWarmup).
    QQmlComponent* m_warmupPieces = nullptr;
    bool m_warmedUp = false;
    QPointer<CardWarmup> m_warmup;
    bool m_warmupWaited = false;
    QPointer<QQuickItem> m_mainContent;
    bool m_contentWanted = false;
    bool m_contentPatienceOver = false;
    bool m_toolTipsPlain = false;
    bool m_launchFinished = false;
    // Set once the program is quitting: what is not built by then never is.
    bool m_quitting = false;
    QPointer<QQuickWindow> m_panelWindow;
    QPointer<QQuickWindow> m_settingsWindow;
    QPointer<WindowFrameSaver> m_mainFrame;
    QPointer<WindowFrameSaver> m_settingsFrame;
    // The main window's shadowed frame, where the desktop composites.
    QPointer<ShadowFrame> m_mainShadow;
    QPointer<QQuickWindow> m_updateAlertWindow;
    QPointer<QQuickWindow> m_linkQuestionWindow;
    QPointer<QWindow> m_lastActive;
    bool m_ready = false;
};
