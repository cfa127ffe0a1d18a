/*
 * Picks the main window out of the program's top-level windows by object name or title, once the
 * caller's hook has run, then shows, raises and activates it.
 */
#include "App/WindowOpener.h"

#include "Support/AppActions.h"

#include <QGuiApplication>
#include <QWindow>

namespace WindowOpener {

bool isMainWindow(const QString& identifier, const QString& title) {
    return identifier.contains(QLatin1String(kMainIdentifier)) || title == QLatin1String(kMainTitle);
}

void openMain(const std::function<void()>& openWindow) {
    if (openWindow) openWindow();
    AppActions::activateApplication();
    // Listed after the hook has run, so a window it has just made is found too.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (!isMainWindow(window->objectName(), window->title())) continue;
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        // Not show(): that is showNormal(), which un-maximises the window.
        window->setVisible(true);
        window->raise();
        window->requestActivate();
        return;
    }
}

}  // namespace WindowOpener
