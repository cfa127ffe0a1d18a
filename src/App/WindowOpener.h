#pragma once

#include <QString>

#include <functional>

// Brings the main window to the front, for the menu commands, the menu-bar
// panel, the signed-out placeholder and the store's own show-the-main-window hook.
namespace WindowOpener {

// The main window's identifier (its object name) and title.
inline constexpr auto kMainIdentifier = "main";
inline constexpr auto kMainTitle = "Plenwick";

// True for a window whose identifier contains "main" or whose title is exactly
// "Plenwick" (letter case counts in both).
bool isMainWindow(const QString& identifier, const QString& title);

// Opens the main window through `openWindow` (which shows it again when it was
// closed), activates the program and makes the first main window among the
// program's windows the active one, in front. Main thread only.
void openMain(const std::function<void()>& openWindow);

}  // namespace WindowOpener
