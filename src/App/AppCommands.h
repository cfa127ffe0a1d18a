#pragma once

#include "Models/CalendarMode.h"
#include "Support/AsyncClock.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class AppCommands;
class AppStore;
class Updater;

// One item of the main menu, with its key equivalent. Commands are application
// wide: their shortcuts work from every window of the program.
class AppCommand : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString shortcut READ shortcut CONSTANT)
    Q_PROPERTY(QString shortcutText READ shortcutText CONSTANT)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(bool separator READ isSeparator CONSTANT)

public:
    // Identifies the command ("newTask"); empty for a separator.
    QString key() const { return m_key; }
    QString title() const { return m_title; }
    // The key equivalent in portable form ("Ctrl+Shift+N"); empty for none.
    QString shortcut() const { return m_shortcut; }
    // The key equivalent as the desktop writes it.
    QString shortcutText() const;
    bool isEnabled() const { return m_enabled; }
    // Whether the menu lists it now ("Sign Out" only while signed in, "Sign In…" only while signed out).
    bool isPresent() const { return m_present; }
    bool isSeparator() const { return m_key.isEmpty(); }

    // Runs the command when it is present and enabled; returns whether it ran.
    Q_INVOKABLE bool trigger();

signals:
    void changed();

private:
    friend class AppCommands;
    AppCommand(AppCommands* owner, QString key, QString shortcut);

    AppCommands* m_owner;
    QString m_key;
    QString m_shortcut;
    QString m_title;
    bool m_enabled = false;
    bool m_present = true;
};

// One menu of the main menu bar: its present items, separators included, in order.
class AppMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QList<QObject*> items READ items NOTIFY itemsChanged)

public:
    QString title() const { return m_title; }
    QList<QObject*> items() const;

signals:
    void itemsChanged();

private:
    friend class AppCommands;
    AppMenu(QString title, QObject* parent) : QObject(parent), m_title(std::move(title)) {}

    QString m_title;
    QList<AppCommand*> m_all;
};

// The program's menu commands: the "Plenwick", "File", "View" and "Help" menus of
// the main window with their key equivalents (Command as Ctrl, Option as Alt,
// Control as Meta). Each calls an operation of the store, posts an in-process
// notification for the views of the main window, opens the main window, or opens
// a page of the product's web site. Most need somebody signed in; enabled states
// and titles follow the store and the update checker as they change.
// Main thread only.
class AppCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> menus READ menus CONSTANT)
    Q_PROPERTY(QList<QObject*> commands READ commandObjects CONSTANT)

public:
    // The delay between opening the main window and the notification that follows.
    static constexpr std::chrono::milliseconds kPostDelay{250};

    // Store operations built with other parts of the store (session, refresh
    // rounds, calendar and task views). Each is empty until its part supplies it,
    // and a command that needs an empty one stays disabled.
    struct Operations {
        std::function<QCoro::Task<>()> signOut;
        std::function<QCoro::Task<>(bool userInitiated, bool catchUp)> refreshAll;
        // Changes the event text scale by a step; 0 resets it.
        std::function<void(int step)> zoomEventText;
        std::function<void()> openTaskList;
        std::function<void(bool shown)> setShowTaskSearch;
        std::function<void()> showToday;
        std::function<bool()> hasSelectedEvent;
        std::function<bool()> hasComposer;
        std::function<bool()> showInspector;
        std::function<void(bool shown)> setShowInspector;
        std::function<void(CalendarMode mode)> setMode;
        std::function<void()> goToToday;
        // Moves the calendar by n days, weeks or months.
        std::function<void(int n)> step;
    };

    // What the application object does for the commands that act on its windows.
    struct Windows {
        // Opens the main window, showing it again when it was closed.
        std::function<void()> openMain;
        std::function<void()> showSettings;
        std::function<void()> showPanel;
        std::function<void()> quit;
    };

    AppCommands(AppStore& store, Updater& updater, Windows windows, async::Clock& clock = async::Clock::system(),
                QObject* parent = nullptr);

    const Operations& operations() const { return m_ops; }
    // Call again with more members filled as their parts arrive, and call update()
    // when the state behind hasSelectedEvent, hasComposer or showInspector changes.
    void setOperations(Operations operations);

    // The web site's address; the help and contact items open pages below it.
    void setWebsite(const QUrl& website);

    QList<QObject*> menus() const;
    QList<QObject*> commandObjects() const;
    // The command with this key, or null.
    AppCommand* command(const QString& key) const;

    // Re-evaluates every title, presence and enabled state.
    void update();

private:
    struct Rule {
        std::function<QString()> title;
        std::function<bool()> enabled;
        std::function<bool()> present;
        std::function<void()> action;
    };

    friend class AppCommand;
    bool run(AppCommand* command);

    AppMenu* addMenu(const QString& title);
    void add(AppMenu* menu, const char* key, const char* shortcut, Rule rule);
    void add(AppMenu* menu, const char* key, const char16_t* glyphs, Rule rule);
    void addCommand(AppMenu* menu, const char* key, const QString& shortcut, Rule rule);
    void separator(AppMenu* menu);
    void build();

    bool signedIn() const;
    void openMainThenPost(const char* name, std::optional<QString> object);
    void postNow(const char* name);
    void postSoon(const char* name, std::optional<QString> object);
    void showCalendar(const std::function<void()>& move);
    QUrl websitePage(const QString& path) const;
    // Opens a page of the web site, or logs why it could not.
    void openWebsitePage(const QString& path) const;

    AppStore& m_store;
    Updater& m_updater;
    Windows m_windows;
    async::Clock& m_clock;
    Operations m_ops;
    QUrl m_website;
    QList<AppMenu*> m_menus;
    QList<AppCommand*> m_commands;
    QHash<AppCommand*, Rule> m_rules;
};
