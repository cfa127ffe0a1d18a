#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The process's in-process notifications: a name, and optionally a text as its
// object, handed to everyone who listens. Menu commands use them to reach the
// views of the main window, which act on their own state; nothing answers.
// Main thread only.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    // The one centre of the process.
    static NotificationCenter& defaultCenter();

    // Emits `posted` at once; `object` is a string, or invalid for none.
    Q_INVOKABLE void post(const QString& name, const QVariant& object = {});

signals:
    void posted(const QString& name, const QVariant& object);

private:
    using QObject::QObject;
};

// The names the menu commands, the menu-bar panel and the main window's shell exchange.
namespace NotificationNames {

// Object "event" or "task": opens the new-item tray for that kind (an event for anything else).
inline constexpr auto openNewTray = "app.plenwick.mac.openNewTray";
// Shows the calendar page.
inline constexpr auto showCalendarPage = "app.plenwick.mac.showCalendarPage";
// Puts the focus in the tasks page's add-task field.
inline constexpr auto focusNewTask = "app.plenwick.mac.focusNewTask";

// Observed by the main window's shell.
inline constexpr auto toggleSidebar = "app.plenwick.mac.toggleSidebar";
inline constexpr auto toggleMiniMonth = "app.plenwick.mac.toggleMiniMonth";
inline constexpr auto focusSearch = "app.plenwick.mac.focusSearch";
inline constexpr auto toggleTaskPanel = "app.plenwick.mac.toggleTaskPanel";
// Observed by the main window's shell and the tasks page: today's list was asked for.
inline constexpr auto revealToday = "app.plenwick.mac.revealToday";
// Posted by the tasks page on Return: the selected task's row renames it.
inline constexpr auto renameSelectedTask = "app.plenwick.mac.renameSelectedTask";
// Observed by the find-time host.
inline constexpr auto openFindTime = "app.plenwick.mac.openFindTime";
// Opens the assistant's panel; the object names a tab by its raw value ("chat"),
// the needs-you tab when it names none.
inline constexpr auto openPlenwickPanel = "app.plenwick.mac.openPlenwickPanel";
// Posted by the main window's keys: the assistant's side column starts a new chat.
inline constexpr auto plenwickNewChat = "plenwickNewChat";

}  // namespace NotificationNames
