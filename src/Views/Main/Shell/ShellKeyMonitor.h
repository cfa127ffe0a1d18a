#pragma once

// The main window's key monitor: an invisible item that, while it is in a
// window, sees every key press of that window before any item does and hands it
// to ShellKeyRouter, which acts on the window's shell state and the store and
// swallows the key or passes it on. Key presses of other windows never reach it.

#include "Views/Main/Shell/ShellKeyRouter.h"

#include <QPointer>
#include <QQuickItem>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")
class QQuickWindow;

class ShellKeyMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ShellState* shell READ shell WRITE setShell NOTIFY shellChanged)
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // A sheet or dialog of the window is up, so every key is its own. A popup
    // holding the keyboard focus (a menu) counts too, without being named here.
    Q_PROPERTY(bool sheetOpen READ sheetOpen WRITE setSheetOpen NOTIFY sheetOpenChanged)
    // The event details on show can open their editor; E then asks for it
    // (editEventRequested) while they are the innermost surface.
    Q_PROPERTY(bool eventEditable READ eventEditable WRITE setEventEditable NOTIFY eventEditableChanged)

public:
    // How long after Ctrl+Shift+J the assistant's side column is asked for a new chat.
    static constexpr int kNewChatDelayMs = 120;

    explicit ShellKeyMonitor(QQuickItem* parent = nullptr);
    ~ShellKeyMonitor() override;

    ShellState* shell() const { return m_shell; }
    void setShell(ShellState* shell);
    AppStore* store() const;
    void setStore(AppStore* store);
    bool sheetOpen() const { return m_sheetOpen; }
    void setSheetOpen(bool open);
    bool eventEditable() const { return m_eventEditable; }
    void setEventEditable(bool editable);

signals:
    void shellChanged();
    void storeChanged();
    void sheetOpenChanged();
    void eventEditableChanged();
    void editEventRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    class Surroundings;
    void watch(QQuickWindow* window);
    ShellKeyRouter::Focus focus() const;
    bool focusInPopup() const;
    bool inWindow(QObject* receiver) const;

    QPointer<ShellState> m_shell;
    QPointer<AppStore> m_store;
    QPointer<QQuickWindow> m_window;
    bool m_sheetOpen = false;
    bool m_eventEditable = false;
};
