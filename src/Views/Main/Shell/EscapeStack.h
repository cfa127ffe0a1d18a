#pragma once

// What one Escape closes in the main window: everything that is open, from the
// innermost out (a menu or popover drawn over the window, the command palette,
// the notices card, a dock tray, the find-time card, a view that takes Escape
// itself, the event details, the assistant's side column), and the innermost
// of it. The key monitor asks; the surface found either is closed by the window's
// keys or takes the key itself.

#include <QList>

#include <optional>

namespace escapestack {

enum class Layer {
    // A menu or popover in the window's overlay.
    popup,
    palette,
    notices,
    dockTray,
    findTime,
    // What the user is typing into, over the event details and the side
    // column: a quick-create card on the grid, an open composer, a task title
    // being edited, a focused field that clears itself.
    viewOfItsOwn,
    eventDetails,
    panel,
};

// A menu or popover that is on screen and closes on Escape.
struct Popup {
    // The keyboard focus is inside it: its own keys close it.
    bool holdsFocus = false;
};

// What is open.
struct Scene {
    // Topmost first.
    QList<Popup> popups;
    bool paletteOpen = false;
    bool noticesOpen = false;
    bool dockTrayOpen = false;
    bool findTimeOpen = false;
    bool viewOfItsOwn = false;
    bool eventDetailsOpen = false;
    bool panelOpen = false;
};

struct Open {
    Layer layer = Layer::panel;
    // For a popup: its place from the topmost (0).
    int index = 0;
    // It takes Escape itself: the window passes the key on.
    bool takesEscape = false;

    bool operator==(const Open&) const = default;
};

// Everything open, innermost first.
QList<Open> stack(const Scene& scene);
// What one Escape is for; none when nothing is open.
std::optional<Open> innermost(const Scene& scene);

}  // namespace escapestack
