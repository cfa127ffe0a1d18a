#pragma once

// The main window's window-wide keys: the assistant (Ctrl+J), a new assistant
// chat (Ctrl+Shift+J), the inbox tray (Ctrl+Shift+I), the keys of an open
// find-time card (Tab, Escape, Ctrl+E, Return), a layered Escape that closes
// the innermost open surface (EscapeStack: a menu or popover, a dock tray, the
// find-time card, a view being typed into, the event details, the assistant's
// panel), E on the event
// details when they are the innermost surface (their editor), and Ctrl+Left/Ctrl+Right for a focused text field before
// the menu commands that use them.
//
// Every key press of the window is offered to route() before any item sees it;
// it acts and swallows the key, or passes it on unchanged. Keys are Qt's, with
// Command as Ctrl, Option as Alt and Control as Meta; the modifiers compared are
// Shift, Ctrl, Alt and Meta only (keypad and group-switch flags never count).
// Main thread only.

#include "Views/Main/Shell/EscapeStack.h"
#include "Views/Main/Shell/ShellState.h"

#include <Qt>

class ShellKeyRouter {
public:
    struct Press {
        int key = 0;  // Qt::Key
        Qt::KeyboardModifiers modifiers;
    };

    // The item with the keyboard focus.
    struct Focus {
        bool textField = false;
        // An input method is composing text in it; the composition gets the key.
        bool composing = false;
        // It takes Escape itself (a search box that clears): the panel stays open.
        bool ownsEscape = false;
    };

    // What the router reads and changes outside the shell state.
    class Surroundings {
    public:
        virtual ~Surroundings() = default;
        // A sheet or dialog of the window is up: every key is its own.
        virtual bool sheetOpen() const = 0;
        // The event popover is open, or the inspector shows a selected event.
        virtual bool eventDetailsOpen() const = 0;
        // Clears the selected event, hides the inspector and closes the popover.
        virtual void closeEventDetails() = 0;
        // The event details on show can open their editor: the user may change
        // the event and the editor is not open yet.
        virtual bool eventDetailsEditable() const = 0;
        virtual void editEventDetails() = 0;
        // The window's menus and popovers on screen that close on Escape, topmost first.
        virtual QList<escapestack::Popup> openPopups() const = 0;
        // Closes one of them, by its place in openPopups().
        virtual void closePopup(int index) = 0;
        // Views that own Escape while they are open.
        virtual bool slotPromptOpen() const = 0;
        virtual bool composerFloating() const = 0;
        virtual bool editingTaskTitle() const = 0;
        // The assistant ask() opens; null while there is none.
        virtual ShellAssistant* assistant() = 0;
        // Asks the assistant's side column for a new chat, 0.12 s from now.
        virtual void postNewChatSoon() = 0;
    };

    enum class Result {
        pass,
        swallow,
        // The focused text field takes the key before any shortcut of the program.
        textFieldFirst,
    };

    // The modifiers the rules compare.
    static Qt::KeyboardModifiers significant(Qt::KeyboardModifiers modifiers);

    // Whether the focused text field takes the key before the program's
    // shortcuts; no side effects, for the shortcut check that precedes the
    // key press.
    static bool textFieldFirst(const Press& press, const Focus& focus, const Surroundings& around);

    // Acts on the key and says what becomes of it.
    static Result route(const Press& press, const Focus& focus, ShellState& shell, Surroundings& around);
};
