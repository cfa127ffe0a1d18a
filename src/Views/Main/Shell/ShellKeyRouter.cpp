#include "Views/Main/Shell/ShellKeyRouter.h"

namespace {

using Press = ShellKeyRouter::Press;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

bool is(const Press& press, int key, Qt::KeyboardModifiers exactly) {
    return press.key == key && ShellKeyRouter::significant(press.modifiers) == exactly;
}

bool isPlainEscape(const Press& press) { return is(press, Qt::Key_Escape, kNone); }

}  // namespace

Qt::KeyboardModifiers ShellKeyRouter::significant(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool ShellKeyRouter::textFieldFirst(const Press& press, const Focus& focus, const Surroundings& around) {
    if (around.sheetOpen() || !focus.textField) return false;
    const Qt::KeyboardModifiers mods = significant(press.modifiers);
    return (mods & Qt::ControlModifier) && !(mods & Qt::MetaModifier) &&
           (press.key == Qt::Key_Left || press.key == Qt::Key_Right);
}

ShellKeyRouter::Result ShellKeyRouter::route(const Press& press, const Focus& focus, ShellState& shell,
                                             Surroundings& around) {
    if (around.sheetOpen()) return Result::pass;

    if (textFieldFirst(press, focus, around)) return Result::textFieldFirst;

    // The notices card in front takes its own Escape.
    if (isPlainEscape(press) && shell.notificationsOpen()) return Result::pass;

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

    if (isPlainEscape(press) && shell.dockTray() != ShellState::DockTray::NoTray && !shell.paletteOpen()) {
        if (focus.composing) return Result::pass;
        shell.cancelNewTray();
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
        } else if (isPlainEscape(press)) {
            if (const auto& handler = shell.findTimeKey()) handler(ShellState::FindTimeKey::Escape);
            else shell.setFindTime(std::nullopt);
            return Result::swallow;
        } else if (is(press, Qt::Key_E, kCtrl)) {
            offered = ShellState::FindTimeKey::Edit;
        } else if (is(press, Qt::Key_Return, kNone) || is(press, Qt::Key_Enter, kNone)) {
            if (focus.composing) return Result::pass;
            offered = ShellState::FindTimeKey::Submit;
        }
        // Unused by the card: on to the rules below.
        if (offered && shell.findTimeKey() && shell.findTimeKey()(*offered)) return Result::swallow;
    }

    if (isPlainEscape(press) && !shell.paletteOpen() && around.eventDetailsOpen()) {
        if (focus.composing) return Result::pass;
        around.closeEventDetails();
        return Result::swallow;
    }

    if (isPlainEscape(press) && !shell.paletteOpen() && shell.panelOpen()) {
        if (focus.composing || focus.ownsEscape || around.slotPromptOpen() || around.composerFloating() ||
            around.editingTaskTitle())
            return Result::pass;
        shell.setPanelOpen(false);
        return Result::swallow;
    }

    return Result::pass;
}
