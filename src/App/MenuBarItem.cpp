/*
 * Puts an icon with a context menu into the desktop's tray and opens a panel window beside it.
 * Installation builds the menu first and the icon second; until the icon exists, tool tip updates
 * do nothing. Icon clicks and the menu's panel entry lead to one opening routine, which asks a
 * supplied function for the window, records it with its anchor and the usable screen area, and
 * then positions it. Later height changes reuse those records, so they must be set before any
 * placement.
 */
#include "App/MenuBarItem.h"

#include "Services/Desktop/DockBadge.h"
#include "Support/Kit/Menus.h"
#include "Views/Kit/KitAppearance.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Space between the panel and the icon or the screen's edge.
constexpr int kGap = 6;

QIcon trayIcon() {
    // Falls back to a generic calendar icon; when the theme has neither, the result is null and
    // install() gives up.
    QIcon icon = QIcon::fromTheme(QGuiApplication::desktopFileName());
    if (icon.isNull()) icon = QIcon::fromTheme(u"x-office-calendar"_s);
    return icon;
}

}  // namespace

MenuBarItem::MenuBarItem(MenuBarLabel& label, DockBadge& badge, Actions actions, QObject* parent)
    : QObject(parent), m_label(label), m_badge(badge), m_actions(std::move(actions)) {
    connect(&m_label, &MenuBarLabel::textChanged, this, &MenuBarItem::updateToolTip);
    connect(&m_badge, &DockBadge::changed, this, &MenuBarItem::updateToolTip);
}

// Defined here, where QMenu is a complete type: the header only declares it, and the unique_ptr
// must be able to delete it.
MenuBarItem::~MenuBarItem() = default;

bool MenuBarItem::install() {
    // A repeated call keeps the existing icon. The failures below return before anything is made,
    // so a later call can try again.
    if (m_tray) return true;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    const QIcon icon = trayIcon();
    if (icon.isNull()) return false;

    m_menu = std::make_unique<QMenu>();
    // Where the menu is drawn here (not by the desktop's tray), it wears the kit's look.
    const auto style = [menu = m_menu.get()] {
        menu->setStyleSheet(kit::Menus::styleSheet(KitAppearance::instance().dark()));
    };
    style();
    // With the menu as context object the connection ends when the menu is destroyed, so the raw
    // pointer in the lambda is not used after that.
    connect(&KitAppearance::instance(), &KitAppearance::changed, m_menu.get(), style);
    m_menu->addAction(u"Open Menu-Bar Panel"_s, this, &MenuBarItem::showPanel);
    m_menu->addAction(u"Open Plenwick"_s, this, [this] {
        if (m_actions.openMain) m_actions.openMain();
    });
    m_menu->addSeparator();
    m_menu->addAction(u"Quit Plenwick"_s, this, [this] {
        if (m_actions.quit) m_actions.quit();
    });

    m_tray = new QSystemTrayIcon(icon, this);
    // The tray icon does not take ownership of the menu; m_menu keeps it alive.
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) togglePanel();
    });
    // Changes signalled before m_tray was set were dropped, so the current text is fetched here.
    updateToolTip();
    m_tray->show();
    if (m_actions.labelShown) m_actions.labelShown();
    return true;
}

void MenuBarItem::installWhenTrayAnswers(std::function<void(bool)> done, std::chrono::milliseconds patience) {
    const QString watcher = u"org.kde.StatusNotifierWatcher"_s;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a watcher Qt looks for a tray on the X display, which answers at once.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher)) {
        // On this path `done` runs before the function returns; otherwise it runs later from the
        // event loop, and not at all if this item is destroyed first.
        done(install());
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(watcher, u"/StatusNotifierWatcher"_s,
                                                      u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    ask << u"org.kde.StatusNotifierWatcher"_s << u"IsStatusNotifierHostRegistered"_s;
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(ask, int(patience.count())), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, done = std::move(done)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                // Any answer will do: with no host registered Qt looks on the X display.
                const bool answered = !call->isError();
                // After an error or time-out install() is skipped, since its availability check
                // could block on the same watcher.
                done(answered && install());
            });
}

bool MenuBarItem::isInstalled() const { return m_tray != nullptr; }

QString MenuBarItem::toolTip() const { return MenuBarLabel::toolTip(m_badge.toolTip(), m_label.text()); }

void MenuBarItem::updateToolTip() {
    if (m_tray) m_tray->setToolTip(toolTip());
}

void MenuBarItem::togglePanel() {
    if (m_panelShown && m_panelShown->isVisible()) m_panelShown->hide();
    else showPanel();
}

void MenuBarItem::showPanel() { showPanelAt(m_tray ? m_tray->geometry() : QRect()); }

void MenuBarItem::showPanelAt(const QRect& anchor) {
    QWindow* panel = m_panel ? m_panel() : nullptr;
    if (!panel) return;
    // Reopening the same window keeps its one connection; a different window replaces it, so the
    // old one no longer triggers placement.
    if (m_panelShown != panel) {
        disconnect(m_heightWatch);
        m_heightWatch = connect(panel, &QWindow::heightChanged, this, &MenuBarItem::placePanel);
    }
    m_panelShown = panel;
    m_anchor = anchor;
    // screenAt() gives null for a point outside every screen, hence the fallbacks to the pointer's
    // screen and then the primary one.
    QScreen* screen = anchor.isValid() ? QGuiApplication::screenAt(anchor.center()) : nullptr;
    if (!screen) screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    m_area = screen ? screen->availableGeometry() : QRect();
    if (screen) panel->setScreen(screen);
    placePanel();
    panel->show();
    panel->raise();
    panel->requestActivate();
    if (m_actions.labelShown) m_actions.labelShown();
}

void MenuBarItem::placePanel() {
    if (m_panelShown && m_area.isValid())
        m_panelShown->setPosition(panelPosition(m_anchor, m_panelShown->size(), m_area));
}

QPoint MenuBarItem::panelPosition(const QRect& anchor, const QSize& panel, const QRect& screen) {
    int x = 0;
    int y = 0;
    if (anchor.isValid()) {
        // On a 1920x1080 area at the origin, a 24x24 icon at (1800, 0) and a 360x480 panel give x
        // = 1811 - 180 = 1631 and y = 23 + 1 + 6 = 30; the bounds below then pull x back to 1560.
        x = anchor.center().x() - panel.width() / 2;
        y = anchor.center().y() < screen.center().y() ? anchor.bottom() + 1 + kGap
                                                      : anchor.top() - kGap - panel.height();
    } else {
        x = screen.right() + 1 - kGap - panel.width();
        y = screen.top() + kGap;
    }
    // QRect's right() and bottom() are one less than the true edge, hence the + 1. The qMax keeps
    // the upper bound from falling below the lower, so an oversized panel starts at the left or
    // top edge.
    x = qBound(screen.left(), x, qMax(screen.left(), screen.right() + 1 - panel.width()));
    y = qBound(screen.top(), y, qMax(screen.top(), screen.bottom() + 1 - panel.height()));
    return {x, y};
}
