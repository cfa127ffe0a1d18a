/*
 * Decides what becomes of one key press and acts on it at once. The rules in route() run in a
 * fixed order and the first that returns a result ends the search, so an earlier rule takes
 * precedence over those below it. Escape and E both take a fresh snapshot of the open surfaces
 * through sceneOf() and let escapestack::innermost() name the one in front. Nothing is remembered
 * between presses: state comes in through the shell and the surroundings, and changes go back
 * through them.
 */
#include "Views/Main/Shell/ShellKeyRouter.h"

namespace {

using Press = ShellKeyRouter::Press;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The modifiers must match exactly, so Ctrl+Shift+J never satisfies the Ctrl+J rule. Keypad Enter
// still counts as unmodified, because significant() drops the keypad flag first.
bool is(const Press& press, int key, Qt::KeyboardModifiers exactly) {
    return press.key == key && ShellKeyRouter::significant(press.modifiers) == exactly;
}

bool isPlainEscape(const Press& press) { return is(press, Qt::Key_Escape, kNone); }

// What is open in the window, for the keys that go to the innermost surface.
escapestack::Scene sceneOf(const ShellKeyRouter::Focus& focus, const ShellState& shell,
                           const ShellKeyRouter::Surroundings& around) {
    return {
        .popups = around.openPopups(),
        .paletteOpen = shell.paletteOpen(),
        .noticesOpen = shell.notificationsOpen(),
        .dockTrayOpen = shell.dockTray() != ShellState::DockTray::NoTray,
        .findTimeOpen = shell.hasFindTime(),
        .viewOfItsOwn =
            focus.ownsEscape || around.slotPromptOpen() || around.composerFloating() || around.editingTaskTitle(),
        .eventDetailsOpen = around.eventDetailsOpen(),
        .panelOpen = shell.panelOpen(),
    };
}

// Escape closes the innermost open surface, or leaves the key to it when it takes Escape itself.
ShellKeyRouter::Result escape(const ShellKeyRouter::Focus& focus, ShellState& shell,
                              ShellKeyRouter::Surroundings& around) {
    using Result = ShellKeyRouter::Result;
    using escapestack::Layer;
    // The composition gets the key.
    if (focus.composing) return Result::pass;
    const std::optional<escapestack::Open> top = escapestack::innermost(sceneOf(focus, shell, around));
    // With nothing open, or a surface in front that handles Escape itself, the key must travel on
    // to the items.
    if (!top || top->takesEscape) return Result::pass;
    switch (top->layer) {
    case Layer::popup: around.closePopup(top->index); break;
    case Layer::dockTray: shell.cancelNewTray(); break;
    case Layer::findTime:
        // The card's own handler decides what Escape does, and its return value is ignored: the
        // key is swallowed either way. Without a handler the card is closed here.
        if (const auto& handler = shell.findTimeKey()) handler(ShellState::FindTimeKey::Escape);
        else shell.setFindTime(std::nullopt);
        break;
    case Layer::eventDetails: around.closeEventDetails(); break;
    case Layer::panel: shell.setPanelOpen(false); break;
    // These are not closed from here, so swallowing the key would leave Escape without effect.
    case Layer::palette:
    case Layer::notices:
    case Layer::viewOfItsOwn: return Result::pass;
    }
    return Result::swallow;
}

}  // namespace

Qt::KeyboardModifiers ShellKeyRouter::significant(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool ShellKeyRouter::textFieldFirst(const Press& press, const Focus& focus, const Surroundings& around) {
    if (around.sheetOpen() || !focus.textField) return false;
    const Qt::KeyboardModifiers mods = significant(press.modifiers);
    // Shift and Alt may be held as well: Ctrl+Shift+Left qualifies, Ctrl+Meta+Left does not.
    return (mods & Qt::ControlModifier) && !(mods & Qt::MetaModifier) &&
           (press.key == Qt::Key_Left || press.key == Qt::Key_Right);
}

ShellKeyRouter::Result ShellKeyRouter::route(const Press& press, const Focus& focus, ShellState& shell,
                                             Surroundings& around) {
    if (around.sheetOpen()) return Result::pass;

    if (textFieldFirst(press, focus, around)) return Result::textFieldFirst;

    // The result of escape() is final, so a plain Escape never reaches the find-time rule below.
    if (isPlainEscape(press)) return escape(focus, shell, around);

    // Unlike Ctrl+J below, this works with the palette open too.
    if (is(press, Qt::Key_J, kCtrlShift)) {
        ShellAssistant* assistant = around.assistant();
        if (!assistant) return Result::pass;
        shell.ask(QString(), *assistant);
        around.postNewChatSoon();
        return Result::swallow;
    }

    if (is(press, Qt::Key_I, kCtrlShift)) {
        shell.setInboxOpen(!shell.inboxOpen());
        return Result::swallow;
    }

    if (is(press, Qt::Key_J, kCtrl) && !shell.paletteOpen()) {
        ShellAssistant* assistant = around.assistant();
        if (!assistant) return Result::pass;
        shell.ask(QString(), *assistant);
        return Result::swallow;
    }

    if (shell.hasFindTime() && !shell.paletteOpen()) {
        std::optional<ShellState::FindTimeKey> offered;
        if (is(press, Qt::Key_Tab, kNone)) {
            offered = ShellState::FindTimeKey::Tab;
        } else if (is(press, Qt::Key_E, kCtrl)) {
            offered = ShellState::FindTimeKey::Edit;
        } else if (is(press, Qt::Key_Return, kNone) || is(press, Qt::Key_Enter, kNone)) {
            // Return belongs to the composition here, so the card must not submit on it.
            if (focus.composing) return Result::pass;
            offered = ShellState::FindTimeKey::Submit;
        }
        // Unused by the card: on to the rules below.
        if (offered && shell.findTimeKey() && shell.findTimeKey()(*offered)) return Result::swallow;
    }

    // E opens the editor of the event details in front, unless a field has the keys.
    if (is(press, Qt::Key_E, kNone) && !focus.textField) {
        const escapestack::Scene scene = sceneOf(focus, shell, around);
        const std::optional<escapestack::Open> top = escapestack::innermost(scene);
        // viewOfItsOwn is tested apart from the layer in front, so E stays an ordinary letter
        // while such a view is open.
        if (top && top->layer == escapestack::Layer::eventDetails && !scene.viewOfItsOwn &&
            around.eventDetailsEditable()) {
            around.editEventDetails();
            return Result::swallow;
        }
    }

    return Result::pass;
}
