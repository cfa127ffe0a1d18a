#pragma once

#include "App/MenuBarLabel.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

class DockBadge;

// The program's menu-bar item: a tray icon whose tool tip carries the label's
// line and the launcher badge's count, and the frameless panel it opens. A left
// click on the icon opens or closes the panel; its context menu opens the panel
// or the main window, or quits. The item is always there when the desktop has a
// tray; without one the panel opens from the main window's menu.
class MenuBarItem : public QObject {
    Q_OBJECT

public:
    struct Actions {
        // Called each time the item comes on screen, and each time the panel opens.
        std::function<void()> labelShown;
        std::function<void()> openMain;
        std::function<void()> quit;
    };

    MenuBarItem(MenuBarLabel& label, DockBadge& badge, Actions actions, QObject* parent = nullptr);
    ~MenuBarItem() override;

    // Gives the panel window to open, made on first use (null when it cannot be).
    void setPanel(std::function<QWindow*()> panel) { m_panel = std::move(panel); }

    // Puts the icon into the tray when the desktop has one. Returns whether it did.
    bool install();
    // Installs once the desktop's tray watcher, if there is one, has answered
    // whether a tray shows items, and then calls `done` with whether the item
    // is in a tray. The question is asked without waiting: Qt's own check waits
    // on the watcher with the main thread held, for the bus's 25 s time-out
    // when the watcher has hung. A watcher that says nothing within `patience`
    // counts as no tray.
    void installWhenTrayAnswers(std::function<void(bool)> done,
                                std::chrono::milliseconds patience = std::chrono::seconds(2));
    bool isInstalled() const;
    QString toolTip() const;

    // Opens the panel under the tray icon (or at the top right of the screen
    // without one) and gives it the focus.
    void showPanel();
    // Opens the panel at `anchor` (an icon's place on screen; empty for the top
    // right). While it is open it is placed again whenever its height changes,
    // so a panel above a tray at the bottom keeps its lower edge by the icon.
    void showPanelAt(const QRect& anchor);
    void togglePanel();

    // Where the panel's top-left corner goes: under `anchor` when it sits in
    // the upper half of `screen`, above it otherwise, centred on it and kept
    // inside `screen`; without an anchor, at the screen's top-right corner.
    static QPoint panelPosition(const QRect& anchor, const QSize& panel, const QRect& screen);

private:
    void updateToolTip();
    void placePanel();

    MenuBarLabel& m_label;
    DockBadge& m_badge;
    Actions m_actions;
    std::function<QWindow*()> m_panel;
    QPointer<QWindow> m_panelShown;
    QMetaObject::Connection m_heightWatch;
    QRect m_anchor;
    QRect m_area;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_tray = nullptr;
};
