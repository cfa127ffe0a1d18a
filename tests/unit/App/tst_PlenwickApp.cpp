#include "App/ExternalLinks.h"
#include "App/PlenwickApp.h"
#include "App/WindowFrame.h"
#include "App/WindowOpener.h"
#include "AsyncTest.h"
#include "BrowserStandIn.h"
#include "HttpResponder.h"
#include "Services/Desktop/Updater.h"
#include "Services/SignIn/LoopbackServer.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStore.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Support/AppActions.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Support/Kit/Fonts.h"
#include "Support/NotificationCenter.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Main/Shell/ShellState.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/private/qqmlengine_p.h>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_AppPlugin)

namespace tst_PlenwickApp {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// How long a window's QML may take to be built and shown: seconds on a loaded machine.
constexpr int kWindowWait = 30000;

UserSession ann() {
    UserSession s;
    s.sub = u"u1"_s;
    s.email = u"ann@acme.com"_s;
    s.name = u"Ann"_s;
    return s;
}

// The titles of the menus in the main window's menu button, each with its
// number of items. The menu is built when it first opens: this opens it once.
QStringList menuBar(QQuickWindow* window) {
    QStringList menus;
    QObject* button = window->findChild<QObject*>(u"windowMenuButton"_s);
    if (!button) return menus;
    if (!button->property("menu").value<QObject*>()) {
        QMetaObject::invokeMethod(button, "toggleMenu");
        QMetaObject::invokeMethod(button, "toggleMenu");
    }
    QObject* main = button->property("menu").value<QObject*>();
    if (!main || main->objectName() != u"windowMenu"_s) return menus;
    const int count = main->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(main, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        QObject* menu = item ? item->property("subMenu").value<QObject*>() : nullptr;
        if (!menu) continue;
        menus << menu->property("title").toString() + u' ' + QString::number(menu->property("count").toInt());
    }
    return menus;
}

QObject* findNamed(QObject* root, const QString& name) {
    const QList<QQuickItem*> items = root->findChildren<QQuickItem*>(name);
    for (QQuickItem* item : items)
        if (item->isVisible()) return item;
    return nullptr;
}

bool typeLoaded(QObject* inside, const QString& file) {
    QQmlEngine* engine = qmlEngine(inside);
    return engine &&
           QQmlEnginePrivate::get(engine)->typeLoader.isTypeLoaded(QUrl(u"qrc:/qt/qml/Plenwick/Views/Main/"_s + file));
}

}  // namespace

class TestPlenwickApp : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    HttpResponder m_appcast;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_root.isValid());
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path());
        UserDefaults::useFileForTesting(m_root.filePath(u"defaults.ini"_s));
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, u"http://localhost:3000"_s);

        // The update feed offers 2.0 to this 1.0.
        QVERIFY(m_appcast.start());
        m_appcast.setReplies({{200,
                               "<rss version=\"2.0\"><channel><item><title>2.0</title><version>200</version>"
                               "<shortVersionString>2.0</shortVersionString>"
                               "<link>https://plenwick.app/releases/2.0</link></item></channel></rss>",
                               {}}});
        AppInfo::overrideForTesting(AppInfo::kAppcastURL, m_appcast.baseUrl() + u"/appcast.xml"_s);
        AppInfo::overrideForTesting(AppInfo::kShortVersion, u"1.0"_s);
        AppInfo::overrideForTesting(AppInfo::kBuildVersion, u"100"_s);
    }

    void cleanupTestCase() {
        UserDefaults::useFileForTesting(QString());
        Persistence::Testing::reset();
    }

    // First, while the window icon and the fonts are still the process's own.
    // The bundled fonts wait for the main window's first frame and are in
    // before its content is built; the badge waits for the content.
    void developmentBadgeAndFontsWaitForTheFirstFrame() {
        QVERIFY(QGuiApplication::windowIcon().isNull());
        QVERIFY(kit::BundledFonts::shared().family(u"Geist"_s).isEmpty());
        async::ManualClock clock;
        PlenwickApp app(clock);
        bool fontsBeforeContent = false;
        bool badgeBeforeContent = true;
        connect(&app, &PlenwickApp::mainContentBuilt, this, [&] {
            fontsBeforeContent = !kit::BundledFonts::shared().family(u"Geist"_s).isEmpty();
            badgeBeforeContent = !QGuiApplication::windowIcon().isNull();
        });
        QVERIFY(QGuiApplication::windowIcon().isNull());
        QVERIFY(kit::BundledFonts::shared().family(u"Geist"_s).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(app.mainContent(), kWindowWait);
        QVERIFY(fontsBeforeContent);
        QVERIFY(!badgeBeforeContent);
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
    }

    // The content waits for the store to publish its stored feed and to have
    // its stored session back (none here), so the window opens on the state it
    // shows rather than on the restoring step. The compile alone is quicker.
    void contentIsBuiltOnceTheStoreHasSettled() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        bool settled = false;
        connect(&app, &PlenwickApp::mainContentBuilt, this,
                [&] { settled = app.store().hasLoaded() && !app.store().isRestoringSession(); });
        QTRY_VERIFY_WITH_TIMEOUT(app.mainContent(), kWindowWait);
        QVERIFY(settled);
        QVERIFY(app.store().hasLoaded());
    }

    void scenes() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        QVERIFY(app.isReady());

        QQuickWindow* main = app.mainWindow();
        QVERIFY(main->isVisible());
        QCOMPARE(main->title(), u"Plenwick"_s);
        QCOMPARE(main->objectName(), u"main"_s);
        QCOMPARE(main->size(), PlenwickApp::kMainWindowSize);
        // What fills it is built after it maps, inside it and filling it.
        QTRY_VERIFY_WITH_TIMEOUT(app.mainContent(), kWindowWait);
        QCOMPARE(app.mainContent()->parentItem(), main->contentItem());
        QTRY_COMPARE_WITH_TIMEOUT(app.mainContent()->size(), QSizeF(PlenwickApp::kMainWindowSize), kWindowWait);

        QQuickWindow* settings = app.settingsWindow();
        QVERIFY(!settings->isVisible());
        QCOMPARE(settings->size(), PlenwickApp::kSettingsWindowSize);

        QQuickWindow* panel = app.panelWindow();
        QVERIFY(!panel->isVisible());
        QVERIFY(panel->flags() & Qt::FramelessWindowHint);
        QCOMPARE(panel->width(), 360);
        QVERIFY(!WindowOpener::isMainWindow(panel->objectName(), panel->title()));
        QVERIFY(!WindowOpener::isMainWindow(settings->objectName(), settings->title()));
        // Each window clips to itself, so that it draws every piece clipped.
        for (QQuickWindow* window : {main, settings, panel}) QVERIFY(window->contentItem()->clip());

        // The offscreen desktop has no tray: closing the last window quits, and
        // the store can already reach the main window.
        QVERIFY(!app.menuBarItem().isInstalled());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(bool(app.store().openMainWindow()));
    }

    // The settings window opens where the user left it, under its own key; a
    // frame saved on a screen that is gone comes back on an attached one.
    void settingsFrameComesBackOnAnAttachedScreen() {
        const QString key = WindowFrameSaver::frameKey(QString::fromLatin1(PlenwickApp::kSettingsFrameKey));
        UserDefaults::instance().setValue(key, QRect(9000, 7000, 1000, 700));
        async::ManualClock clock;
        PlenwickApp app(clock);
        QVERIFY(app.isReady());
        QQuickWindow* settings = app.settingsWindow();
        QVERIFY(settings);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(settings->size(), QSize(1000, 700));
        QVERIFY2(screen.contains(settings->geometry()), qPrintable(u"%1,%2"_s.arg(settings->x()).arg(settings->y())));
        UserDefaults::instance().remove(key);
    }

    // The shared tool tip lays its text out plain: after the first frame with
    // the content when the main window is on screen, and at once when it is
    // hidden before it draws (the other windows share the tip).
    void toolTipsArePlain_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("on screen") << false;
        QTest::newRow("hidden at once") << true;
    }
    void toolTipsArePlain() {
        QFETCH(bool, hidden);
        async::ManualClock clock;
        PlenwickApp app(clock);
        QVERIFY(app.isReady());
        if (hidden) app.mainWindow()->hide();
        QTRY_VERIFY_WITH_TIMEOUT(app.mainContent(), kWindowWait);
        QQmlComponent probe(qmlEngine(app.mainWindow()));
        probe.setData(
            "import QtQuick\nimport QtQuick.Controls\n"
            "QtObject { function format() { return ToolTip.toolTip.contentItem.textFormat } }",
            QUrl());
        std::unique_ptr<QObject> reader(probe.create());
        QVERIFY2(reader, qPrintable(probe.errorString()));
        const auto format = [&] {
            QVariant result;
            QMetaObject::invokeMethod(reader.get(), "format", Q_RETURN_ARG(QVariant, result));
            return result.toInt();
        };
        if (hidden) QCOMPARE(format(), int(Qt::PlainText));
        QTRY_COMPARE(format(), int(Qt::PlainText));
    }

    void menuCommandsFillTheMenuBar() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        // The window's content, menu button included, comes after its first frame.
        QTRY_VERIFY_WITH_TIMEOUT(app.mainContent(), kWindowWait);
        // Its menu is built when it first opens.
        QObject* button = app.mainWindow()->findChild<QObject*>(u"windowMenuButton"_s);
        QVERIFY(button);
        QVERIFY(!button->property("menu").value<QObject*>());
        QCOMPARE(menuBar(app.mainWindow()), (QStringList{u"Plenwick 7"_s, u"File 3"_s, u"View 20"_s, u"Help 5"_s}));
        QVERIFY(!app.commands().command(u"refresh"_s)->isEnabled());
        // Sign In… gives way to Sign Out: the menu keeps its length.
        app.store().setSession(ann());
        QCOMPARE(menuBar(app.mainWindow()).first(), u"Plenwick 7"_s);
        // Refresh reaches the store's refresh round.
        QVERIFY(app.commands().command(u"refresh"_s)->isEnabled());
    }

    void commandsAndTheMenuBarLabelFollowTheStoresParts() {
        // 6 January 2025, 09:00 UTC.
        async::ManualClock clock;
        PlenwickApp app(clock);
        AppStore& store = app.store();
        store.setSession(ann());
        GoogleAccount account;
        account.email = ann().email;
        account.isEnabled = true;
        account.addedAt = clock.now();
        store.setAccounts({account});
        GCalendar primary;
        primary.id = u"primary"_s;
        primary.accountEmail = account.email;
        primary.accessRole = u"owner"_s;
        store.setCalendars({primary});
        CalendarEvent review;
        review.id = account.email + u"|primary|r"_s;
        review.accountEmail = account.email;
        review.calendarId = u"primary"_s;
        review.title = u"Review"_s;
        review.start = clock.now().addSecs(-600);
        review.end = clock.now().addSecs(1200);
        store.setEvents({review});
        QCOMPARE(app.menuBarLabel().text(), u"Review \u00B7 20m left"_s);

        // The View menu's commands reach the navigation and the selection.
        QVERIFY(app.commands().command(u"biggerText"_s)->trigger());
        QCOMPARE(store.settings().eventTextScale, 1.1);
        QVERIFY(app.commands().command(u"day"_s)->trigger());
        QCOMPARE(store.navigationPart()->calendarMode(), CalendarMode::day);
        QVERIFY(!app.commands().command(u"eventDetails"_s)->isEnabled());
        store.selectionPart()->revealEvent(review.id);
        QVERIFY(app.commands().command(u"eventDetails"_s)->isEnabled());
        QVERIFY(app.commands().command(u"eventDetails"_s)->trigger());
        QVERIFY(!store.selectionPart()->showInspector());
    }

    // Bringing the main window forward keeps its state: show() would be showNormal().
    void bringingTheMainWindowForwardKeepsItMaximised() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        QQuickWindow* main = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->showMaximized();
        QTRY_VERIFY(main->windowStates() & Qt::WindowMaximized);
        app.openMain();
        QVERIFY(main->windowStates() & Qt::WindowMaximized);
        app.showSettingsWindow();
        app.activate();
        AppActions::openMainWindow();
        app.openLinks({});
        QVERIFY(main->windowStates() & Qt::WindowMaximized);
        app.settingsWindow()->close();
    }

    // The first time the settings window opens centred over the main window,
    // framed by the desktop when nothing composites (the offscreen desktop);
    // closed and opened again, it comes back where the user left it.
    void settingsWindowOpensOverTheMainWindowThenWhereItWas() {
        UserDefaults::instance().remove(
            WindowFrameSaver::frameKey(QString::fromLatin1(PlenwickApp::kSettingsFrameKey)));
        async::ManualClock clock;
        PlenwickApp app(clock);
        QQuickWindow* main = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->setGeometry(10, 20, 700, 600);
        app.showSettingsWindow();
        QQuickWindow* settings = app.settingsWindow();
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->geometry().center(), main->geometry().center());
        QVERIFY(!(settings->flags() & Qt::FramelessWindowHint));
        QObject* buttons = settings->findChild<QObject*>(u"settingsWindowButtons"_s);
        QVERIFY(buttons);
        QVERIFY(!buttons->property("visible").toBool());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect moved(screen.left() + 5, screen.top() + 5, settings->width(), settings->height());
        settings->setGeometry(moved);
        settings->close();
        main->setGeometry(50, 60, 700, 600);
        app.showSettingsWindow();
        QCOMPARE(settings->geometry(), moved);
        settings->close();
    }

    // A connect started in Settings: once the browser's consent comes back, Settings
    // is the window that comes forward, not the first window the program made.
    void aConsentBringsBackTheWindowThatStartedIt() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        QQuickWindow* main = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        app.showSettingsWindow();
        QQuickWindow* settings = app.settingsWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), settings, kWindowWait);

        const std::shared_ptr<LoopbackServer> server = LoopbackServer::create(std::nullopt);
        BrowserStandIn browser;
        const auto tab = browser.visit(QUrl(u"http://127.0.0.1:%1/?code=c1&state=s1"_s.arg(server->port())));
        QCOMPARE(asynctest::run(server->waitForCode(u"s1"_s, 20s)), u"c1"_s);
        QSignalSpy focus(qGuiApp, &QGuiApplication::focusWindowChanged);
        server->report(LoopbackServer::Outcome::connected(u"Acme"_s, {}));
        // The tab's page arrives after the program was brought forward.
        QTRY_VERIFY_WITH_TIMEOUT(tab->done, kWindowWait);
        QCOMPARE(tab->status, 200);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY2(focus.isEmpty(), "the focus moved to another window");
        QCOMPARE(QGuiApplication::focusWindow(), settings);
        settings->close();
    }

    void storeReopensAClosedMainWindow() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        app.mainWindow()->close();
        QVERIFY(!app.mainWindow()->isVisible());
        // The store gets its way to the window once the tray has answered.
        QTRY_VERIFY_WITH_TIMEOUT(app.store().openMainWindow(), kWindowWait);
        app.store().openMainWindow()();
        QTRY_VERIFY_WITH_TIMEOUT(app.mainWindow()->isVisible(), kWindowWait);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), app.mainWindow(), kWindowWait);
    }

    void shortcutsWorkFromEveryWindow() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        app.store().setSession(ann());
        QList<QPair<QString, QVariant>> posts;
        const auto listening = connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted, this,
                                       [&posts](const QString& name, const QVariant& object) {
                                           posts.append({name, object});
                                       });

        // "New Task…" from the settings window, with the main window closed
        // before it drew: its content, and so the shortcuts, still come.
        app.mainWindow()->close();
        QTRY_VERIFY_WITH_TIMEOUT(app.mainContent(), kWindowWait);
        AppActions::showSettingsWindow();
        QVERIFY(app.settingsWindow()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), app.settingsWindow(), kWindowWait);
        QTest::keyClick(app.settingsWindow(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);

        QTRY_VERIFY_WITH_TIMEOUT(app.mainWindow()->isVisible(), kWindowWait);
        QVERIFY(posts.isEmpty());
        clock.advance(250ms);
        QCOMPARE(posts, (QList<QPair<QString, QVariant>>{{u"app.plenwick.mac.openNewTray"_s, u"task"_s}}));

        // A disabled command's key does nothing.
        posts.clear();
        app.store().setSession(std::nullopt);
        QTest::keyClick(app.mainWindow(), Qt::Key_S, Qt::ControlModifier | Qt::MetaModifier);
        QVERIFY(posts.isEmpty());
        disconnect(listening);
    }

    void linksActOnTheStore() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        QCOMPARE(ExternalLinks::shared().store(), &app.store());

        // Signed out, a link only brings the program forward.
        app.openLinks({u"plenwick://integrations"_s});
        QVERIFY(!app.settingsWindow()->isVisible());

        app.store().setSession(ann());
        app.openLinks({u"plenwick://integrations"_s});
        QTRY_VERIFY_WITH_TIMEOUT(app.settingsWindow()->isVisible(), kWindowWait);
        QCOMPARE(app.store().settingsSection(), SettingsSection::integrations);

        // A link opens the main window once the store has its way to it, when the tray has answered.
        QTRY_VERIFY_WITH_TIMEOUT(app.store().openMainWindow(), kWindowWait);
        app.mainWindow()->close();
        app.openLinks({u"plenwick://today"_s});
        // Shown once the window's graphics are ready, which a loaded machine delays.
        QTRY_VERIFY_WITH_TIMEOUT(app.mainWindow()->isVisible(), kWindowWait);
    }

    void checkForUpdatesAnswersInItsOwnWindow() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        QVERIFY(app.updater().isConfigured());
        // The updater is the process's own: a scheduled check that another suite's
        // stored check date made due must not count as this one.
        const bool automatic = app.updater().automaticallyChecks();
        app.updater().setAutomaticallyChecks(false);
        const auto restore = qScopeGuard([&] { app.updater().setAutomaticallyChecks(automatic); });
        QTRY_VERIFY(app.updater().canCheckForUpdates());
        const qsizetype before = m_appcast.requests().size();
        QQuickWindow* alert = app.updateAlertWindow();
        QVERIFY(!alert->isVisible());
        QVERIFY(!WindowOpener::isMainWindow(alert->objectName(), alert->title()));

        QVERIFY(app.commands().command(u"checkForUpdates"_s)->trigger());
        QTRY_VERIFY_WITH_TIMEOUT(alert->isVisible(), kWindowWait);
        const QObject* title = alert->findChild<QObject*>(u"updateAlertTitle"_s);
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), u"Plenwick 2.0 is available"_s);
        QVERIFY(alert->findChild<QObject*>(u"updateAlertOpenPage"_s)->property("visible").toBool());
        QCOMPARE(m_appcast.requests().size(), before + 1);
    }

    // A connect link while a sign-in runs asks in its own window; Escape keeps
    // the sign-in, and nothing starts.
    void connectLinkDuringASignInAsksFirst() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        QTRY_VERIFY_WITH_TIMEOUT(app.store().openMainWindow(), kWindowWait);
        UserSession ann;
        ann.sub = u"u1"_s;
        ann.email = u"ann@acme.com"_s;
        app.store().setSession(ann);
        app.store().setIsSigningIn(true);
        app.store().setConnecting(ConnectFlow::slack);
        const auto restore = qScopeGuard([&] {
            app.store().setIsSigningIn(false);
            app.store().setConnecting(std::nullopt);
            app.store().setSession(std::nullopt);
        });

        app.openLinks({u"plenwick://connect/github"_s});
        QQuickWindow* question = app.linkQuestionWindow();
        QVERIFY(question);
        QTRY_VERIFY_WITH_TIMEOUT(question->isVisible(), kWindowWait);
        QCOMPARE(question->findChild<QObject*>(u"connectLinkQuestionTitle"_s)->property("text").toString(),
                 u"Connect GitHub instead?"_s);
        QObject* keep = question->findChild<QObject*>(u"connectLinkQuestionKeep"_s);
        QCOMPARE(keep->property("text").toString(), u"Keep Slack"_s);
        QCOMPARE(question->findChild<QObject*>(u"connectLinkQuestionReplace"_s)->property("text").toString(),
                 u"Connect GitHub"_s);
        QTRY_VERIFY_WITH_TIMEOUT(keep->property("activeFocus").toBool(), kWindowWait);

        QTest::keyClick(question, Qt::Key_Escape);
        QTRY_VERIFY(!question->isVisible());
        QVERIFY(!ExternalLinks::shared().question());
        QCOMPARE(app.store().connecting(), std::optional(ConnectFlow::slack));
    }

    // The views a signed-in window does not show at first are made from their
    // files when first opened, not compiled with its content, and open as
    // before: in place, with the keyboard where it was.
    void viewsNotOnTheFirstScreenCompileWhenFirstOpened_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("compiledLater");
        QTest::newRow("palette") << u"palette"_s << u"Shell/CommandPalette/CommandPalette.qml"_s << u"commandPalette"_s
                                 << u"field"_s << false;
        QTest::newRow("find a time") << u"findTime"_s << u"Shell/FindTimeCard/FindTimeCard.qml"_s << u"findTimeCard"_s
                                     << u"requestField"_s << false;
        QTest::newRow("composer") << u"composer"_s << u"NewEventSheet/NewEventSheet.qml"_s << u"newEventSheet"_s
                                  << QString() << false;
        QTest::newRow("to schedule") << u"toSchedule"_s << u"Shell/InboxTray/InboxTray.qml"_s << u"inboxTray"_s
                                     << QString() << false;
        QTest::newRow("handled quietly") << u"done"_s << u"Plenwick/PlenwickInspector/PlenwickDoneList.qml"_s
                                         << u"doneList"_s << QString() << false;
        // The assistant's page compiles in the background once the week is drawn, and with it the chat.
        QTest::newRow("chat") << u"chat"_s << u"Plenwick/AssistantPanel/PlenwickChatView.qml"_s << u"threadList"_s
                              << QString() << true;
    }

    void viewsNotOnTheFirstScreenCompileWhenFirstOpened() {
        QFETCH(QString, open);
        QFETCH(QString, file);
        QFETCH(QString, view);
        QFETCH(QString, focused);
        QFETCH(bool, compiledLater);
        UserDefaults::instance().setValue(u"onboarding.v4.finished"_s, true);
        const auto forget = qScopeGuard([] { UserDefaults::instance().remove(u"onboarding.v4.finished"_s); });
        async::ManualClock clock;
        PlenwickApp app(clock);
        app.store().setSession(ann());
        app.store().skipCalendarConnect();
        QTRY_VERIFY_WITH_TIMEOUT(app.mainContent(), kWindowWait);
        ShellState* shell = app.mainContent()->findChild<ShellState*>();
        QVERIFY(shell);
        shell->setPanelOpen(true);
        QTRY_VERIFY_WITH_TIMEOUT(findNamed(app.mainContent(), u"plenwickInspector"_s), kWindowWait);
        if (!compiledLater) QVERIFY2(!typeLoaded(app.mainContent(), file), qPrintable(file));
        // Nothing waits for the user here: the needs-you list shows no card and
        // has not compiled the cards' types (their menus, read panels, calendar pick).
        QTRY_VERIFY_WITH_TIMEOUT(findNamed(app.mainContent(), u"needsYouEmpty"_s), kWindowWait);
        QVERIFY(!typeLoaded(app.mainContent(), u"Plenwick/PlenwickInspector/NeedsYouCard.qml"_s));

        if (open == u"palette"_s) {
            shell->setPaletteOpen(true);
        } else if (open == u"findTime"_s) {
            shell->openFindTime(QString());
        } else if (open == u"composer"_s) {
            EventDraft draft;
            draft.start = QDateTime::currentDateTime();
            draft.durationMinutes = 30;
            app.store().selectionPart()->setComposer(draft);
        } else {
            shell->setPanelTab(open == u"toSchedule"_s ? ShellState::PanelTab::ToSchedule
                               : open == u"done"_s     ? ShellState::PanelTab::Done
                                                       : ShellState::PanelTab::Chat);
        }
        QTRY_VERIFY_WITH_TIMEOUT(findNamed(app.mainContent(), view), kWindowWait);
        QVERIFY(typeLoaded(app.mainContent(), file));
        auto* shown = qobject_cast<QQuickItem*>(findNamed(app.mainContent(), view));
        QTRY_VERIFY_WITH_TIMEOUT(shown->width() > 0 && shown->height() > 0, kWindowWait);
        if (!focused.isEmpty()) {
            auto* field = shown->property(focused.toUtf8().constData()).value<QQuickItem*>();
            QVERIFY(field);
            QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), kWindowWait);
        }
    }

    void secondLaunchWithoutLinksShowsTheMainWindow() {
        async::ManualClock clock;
        PlenwickApp app(clock);
        app.mainWindow()->close();
        app.openLinks({});
        QTRY_VERIFY_WITH_TIMEOUT(app.mainWindow()->isVisible(), kWindowWait);
    }
};

QTEST_MAIN(TestPlenwickApp)
}  // namespace tst_PlenwickApp
#include "tst_PlenwickApp.moc"
