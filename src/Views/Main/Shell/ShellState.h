#pragma once

// The main window's navigation and panel state: which page the main column
// shows, whether the assistant's panel on the right is open and on which tab,
// which overlay is open (command palette, notices card, a dock tray, the
// find-time card), and the counters through which one view asks another to
// take the keyboard focus. One instance per main window, made by the window's
// root view and kept for the window's life; nothing of it is persisted.
//
// A write of an equal value stores it and notifies nobody; the three request
// counters only ever grow by one, and every step notifies. Main thread only.

#include "Models/FindTimeRequest.h"
#include "Models/QuickCreateKind.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// What ask() reaches of the assistant: its composer's text, the central store's
// clearing of the right-hand side, and the composer's focus request. The
// assistant's store provides it; until that store exists nothing can ask.
class ShellAssistant {
public:
    virtual ~ShellAssistant() = default;
    // The composer's text (the assistant store's draft).
    virtual void setDraft(const QString& text) = 0;
    // The central store's clearPanelForPlenwick(), on the store the assistant belongs to.
    virtual void clearPanelForPlenwick() = 0;
    // Marks the composer's focus as pending and raises the assistant store's
    // focus request by one, so a composer on screen or one that comes on screen
    // takes the keyboard focus.
    virtual void requestComposerFocus() = 0;
};

class ShellState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Page page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool panelOpen READ panelOpen WRITE setPanelOpen NOTIFY panelOpenChanged)
    Q_PROPERTY(PanelTab panelTab READ panelTab WRITE setPanelTab NOTIFY panelTabChanged)
    Q_PROPERTY(bool paletteOpen READ paletteOpen WRITE setPaletteOpen NOTIFY paletteOpenChanged)
    Q_PROPERTY(bool notificationsOpen READ notificationsOpen WRITE setNotificationsOpen NOTIFY notificationsOpenChanged)
    Q_PROPERTY(bool findTimeMorph READ findTimeMorph WRITE setFindTimeMorph NOTIFY findTimeMorphChanged)
    Q_PROPERTY(DockTray dockTray READ dockTray WRITE setDockTray NOTIFY dockTrayChanged)
    Q_PROPERTY(bool inboxOpen READ inboxOpen WRITE setInboxOpen NOTIFY dockTrayChanged)
    Q_PROPERTY(QuickCreateKinds::Kind newKind READ qmlNewKind NOTIFY newKindChanged)
    Q_PROPERTY(qint64 newKindRequest READ newKindRequest NOTIFY newKindRequestChanged)
    Q_PROPERTY(qint64 taskSearchFocusRequest READ taskSearchFocusRequest NOTIFY taskSearchFocusRequestChanged)
    Q_PROPERTY(qint64 newTaskFocusRequest READ newTaskFocusRequest NOTIFY newTaskFocusRequestChanged)
    // The task whose row on the Tasks page takes the keys once it is on screen
    // (the palette opened it there); empty when none waits.
    Q_PROPERTY(QString taskToFocus READ taskToFocus NOTIFY taskToFocusChanged)
    // The find-time request on show: whether there is one, its id and its text.
    Q_PROPERTY(bool hasFindTime READ hasFindTime NOTIFY findTimeChanged)
    Q_PROPERTY(QString findTimeId READ qmlFindTimeId NOTIFY findTimeChanged)

public:
    // The page in the main column. QML names them ShellState.Today …; their
    // raw values are "today", "calendar", "tasks" and "plenwick" (the assistant's page).
    enum class Page { Today, Calendar, Tasks, Plenwick };
    Q_ENUM(Page)
    // The tab of the assistant's panel; raw values "needsYou", "toSchedule", "chat", "done".
    enum class PanelTab { NeedsYou, ToSchedule, Chat, Done };
    Q_ENUM(PanelTab)
    // The dock tray that is open: the inbox of tasks waiting to be scheduled or
    // the new-item tray; at most one at a time. NoTray: none.
    enum class DockTray { NoTray, Inbox, New };
    Q_ENUM(DockTray)
    // The keys the keyboard routing offers an open find-time card: Escape, Tab,
    // Ctrl+E and Return or keypad Enter.
    enum class FindTimeKey { Escape, Tab, Edit, Submit };
    Q_ENUM(FindTimeKey)

    // Installed by the find-time card while it is on screen; true means the card used the key.
    using FindTimeKeyHandler = std::function<bool(FindTimeKey)>;

    explicit ShellState(QObject* parent = nullptr);

    static QString rawValue(Page page);
    static QString rawValue(PanelTab tab);
    // The case with exactly this raw value (letter case counts), or none.
    static std::optional<Page> pageFromRawValue(const QString& text);
    static std::optional<PanelTab> panelTabFromRawValue(const QString& text);
    // The tab an open-panel notification names: its object as a tab's raw value
    // text; needs-you when the object is missing or names no tab.
    Q_INVOKABLE static ShellState::PanelTab panelTabFromObject(const QVariant& object);
    // The kind an open-new-tray notification asks for: a task for the text
    // "task", an event for anything else or nothing.
    static QuickCreateKind newKindFromObject(const QVariant& object);
    Q_INVOKABLE static QString pageName(ShellState::Page page) { return rawValue(page); }

    Page page() const { return m_page; }
    void setPage(Page page);
    bool panelOpen() const { return m_panelOpen; }
    void setPanelOpen(bool open);
    PanelTab panelTab() const { return m_panelTab; }
    void setPanelTab(PanelTab tab);
    bool paletteOpen() const { return m_paletteOpen; }
    void setPaletteOpen(bool open);
    bool notificationsOpen() const { return m_notificationsOpen; }
    void setNotificationsOpen(bool open);
    bool findTimeMorph() const { return m_findTimeMorph; }
    void setFindTimeMorph(bool morph);
    DockTray dockTray() const { return m_dockTray; }
    void setDockTray(DockTray tray);
    // Escape on the New tray: the card is told it was cancelled (its line is
    // dropped, not kept for the next card), then the tray closes.
    void cancelNewTray();
    // True exactly while the inbox tray is open. Setting true opens it in place
    // of a new-item tray; setting false closes it and leaves a new-item tray open.
    bool inboxOpen() const { return m_dockTray == DockTray::Inbox; }
    void setInboxOpen(bool open);
    QuickCreateKind newKind() const { return m_newKind; }
    void setNewKind(QuickCreateKind kind);
    qint64 newKindRequest() const { return m_newKindRequest; }
    qint64 taskSearchFocusRequest() const { return m_taskSearchFocusRequest; }
    qint64 newTaskFocusRequest() const { return m_newTaskFocusRequest; }
    QString taskToFocus() const { return m_taskToFocus; }
    // Asks the Tasks page to give this task's row the keys; a page other than
    // Tasks, or the row taking them, ends the wait.
    void focusTask(const QUuid& id);
    Q_INVOKABLE void taskFocusTaken();
    const std::optional<FindTimeRequest>& findTime() const { return m_findTime; }
    // Two requests are equal when both ids and both texts are.
    void setFindTime(std::optional<FindTimeRequest> request);
    bool hasFindTime() const { return m_findTime.has_value(); }

    // Not observed: writing it redraws nothing.
    const FindTimeKeyHandler& findTimeKey() const { return m_findTimeKey; }
    // `owner` names who installed the handler, so that it alone takes it away:
    // two cards of one request overlap while the host swaps them.
    void setFindTimeKey(FindTimeKeyHandler handler, const void* owner = nullptr) {
        m_findTimeKey = std::move(handler);
        m_findTimeKeyOwner = m_findTimeKey ? owner : nullptr;
    }
    void releaseFindTimeKey(const void* owner) {
        if (owner == m_findTimeKeyOwner) setFindTimeKey({});
    }

    // Raise a counter by one; every call notifies.
    Q_INVOKABLE void requestTaskSearchFocus();
    Q_INVOKABLE void requestNewTaskFocus();

    // Opens the new-item tray for a kind: the kind, one more request, the
    // palette closed, the new-item tray open.
    void openNew(QuickCreateKind kind);
    // "task" or "event" (anything else: an event).
    Q_INVOKABLE void openNew(const QString& kind);
    // Opens the assistant's panel on the chat tab with the composer focused. A
    // non-empty prompt becomes the composer's text exactly, spaces included;
    // an empty one leaves a half-typed message as it is.
    void ask(const QString& prompt, ShellAssistant& assistant);
    // Opens the find-time card for a text; it grows out of the palette when the
    // palette was open. Every call is a new request, the same text included.
    Q_INVOKABLE void openFindTime(const QString& text);
    // Shows the day of `on` in the calendar: the store's calendar jumps there,
    // in day mode, and the calendar page comes up.
    Q_INVOKABLE void openCalendar(const QDateTime& on, AppStore* store);

    // Another user takes the computer (the ids of both): the page and the
    // assistant panel the one `leaving` left are kept for her return; the one
    // `arriving` finds hers, or the defaults. No palette, card or tray of the
    // one leaving stays open.
    void switchUser(const QString& leaving, const QString& arriving);

signals:
    void pageChanged();
    void panelOpenChanged();
    void panelTabChanged();
    void paletteOpenChanged();
    void notificationsOpenChanged();
    void findTimeMorphChanged();
    void dockTrayChanged();
    void newKindChanged();
    void newKindRequestChanged();
    void newCancelled();
    void taskSearchFocusRequestChanged();
    void newTaskFocusRequestChanged();
    void taskToFocusChanged();
    void findTimeChanged();

private:
    QuickCreateKinds::Kind qmlNewKind() const { return QuickCreateKinds::Kind(int(m_newKind)); }
    QString qmlFindTimeId() const;

    Page m_page = Page::Calendar;
    bool m_panelOpen = true;
    PanelTab m_panelTab = PanelTab::NeedsYou;
    bool m_paletteOpen = false;
    bool m_notificationsOpen = false;
    bool m_findTimeMorph = false;
    DockTray m_dockTray = DockTray::NoTray;
    QuickCreateKind m_newKind = QuickCreateKind::event;
    qint64 m_newKindRequest = 0;
    qint64 m_taskSearchFocusRequest = 0;
    qint64 m_newTaskFocusRequest = 0;
    QString m_taskToFocus;
    std::optional<FindTimeRequest> m_findTime;
    FindTimeKeyHandler m_findTimeKey;  // untracked
    const void* m_findTimeKeyOwner = nullptr;

    struct Place {
        Page page = Page::Calendar;
        bool panelOpen = true;
        PanelTab panelTab = PanelTab::NeedsYou;
    };
    QHash<QString, Place> m_places;  // by user id
};
