#pragma once

// What the working shell does beyond drawing: it answers the in-process
// notifications through which the menu commands, the menu-bar panel and the
// store drive it (the rail, the right-hand panel, the pages, the trays), and it
// holds the texts and answers of the notify-guests prompt: when a calendar
// change to an event with other guests waits for the user to say whether the
// guests are told, the prompt names the change, the event and the number of
// guests, says what changes and what the choice decides, and reports the
// answer. Main thread only.

#include "Models/CalendarEvent.h"
#include "Store/Events/PendingEventChange.h"
#include "Views/Main/Shell/ShellState.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class ShellLayoutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ShellState* shell READ shell WRITE setShell NOTIFY inputsChanged)
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY inputsChanged)
    // The pages whose views exist, by raw value; the shell never switches to another.
    Q_PROPERTY(QStringList pages READ pages WRITE setPages NOTIFY inputsChanged)
    Q_PROPERTY(bool hasPendingChange READ hasPendingChange NOTIFY pendingChangeChanged)
    Q_PROPERTY(QString guestPromptTitle READ guestPromptTitle NOTIFY pendingChangeChanged)
    Q_PROPERTY(QString guestPromptMessage READ guestPromptMessage NOTIFY pendingChangeChanged)
    // The parked change is a cancellation of an Outlook event: the prompt only
    // asks whether to go ahead.
    Q_PROPERTY(bool microsoftEvent READ microsoftEvent NOTIFY pendingChangeChanged)

public:
    // The user default that keeps the rail open (true) or collapsed.
    static constexpr auto kRailOpenKey = "v8.railOpen";

    explicit ShellLayoutModel(QObject* parent = nullptr);

    ShellState* shell() const { return m_shell; }
    void setShell(ShellState* shell);
    AppStore* store() const;
    void setStore(AppStore* store);
    QStringList pages() const { return m_pages; }
    void setPages(const QStringList& pages);
    bool hasPage(ShellState::Page page) const;

    // Acts on an in-process notification; the layout hears every one posted.
    void handle(const QString& name, const QVariant& object);

    // "Change “T” and tell 2 guests?", "Move …", "Save changes to …", "Cancel …".
    static QString guestPromptTitle(const PendingEventChange& change);
    // What changes and what the answer decides.
    static QString guestPromptBody(const PendingEventChange& change);
    // The body, and for an event of a recurring series that only this occurrence changes.
    static QString guestPromptMessage(const PendingEventChange& change);

    // The store's parked change, while there is one.
    std::optional<PendingEventChange> pendingChange() const;
    bool hasPendingChange() const { return pendingChange().has_value(); }
    // Empty while nothing is parked.
    QString guestPromptTitle() const;
    QString guestPromptMessage() const;
    bool microsoftEvent() const;

    // The after-decline prompt's title: "You declined " and the event's title;
    // empty without an event.
    Q_INVOKABLE static QString declineTitle(const QVariant& event);

    // The user's answers, passed to the store: tell the guests or not ("Send
    // update", "Don't send", "Cancel event"), or drop the change ("Cancel",
    // "Keep it", or the prompt dismissed). Nothing happens while nothing is parked.
    Q_INVOKABLE void resolve(bool notify);
    Q_INVOKABLE void drop();

    // The shell's housekeeping when it comes on screen: trashed tasks older than
    // `kTrashDays` days go for good, then the dock badge is brought up to date.
    Q_INVOKABLE void shown();
    static constexpr int kTrashDays = 30;

signals:
    void inputsChanged();
    void pendingChangeChanged();

private:
    QPointer<ShellState> m_shell;
    QPointer<AppStore> m_store;
    QStringList m_pages;
    QMetaObject::Connection m_pendingConnection;
};
