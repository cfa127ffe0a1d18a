#pragma once

// The undo toasts' rules: which offers show, in which order, how long each
// ring runs, which one toast answers Ctrl+Z, and which key presses it takes.
//
// Four offers can stand at once, one per slot, top to bottom: a held-back
// cancel, a created event, the assistant's last action, any other change.
// Ctrl+Z belongs to exactly one of them whenever any shows: the lowest, so by
// priority the change, then the assistant's action, then the create, then the
// cancel.

#include <QString>
#include <Qt>

#include <optional>

namespace undotoast {

enum class Slot { cancel, create, assistant, edit };

// Which offers are present, whatever their content.
struct Offers {
    bool cancel = false;
    bool create = false;
    bool assistant = false;
    bool edit = false;
    bool has(Slot slot) const;
};

// The slot's name in the views ("cancel", "create", "assistant", "edit").
QString name(Slot slot);
std::optional<Slot> slotNamed(const QString& name);
// How long the slot's ring takes to empty, in seconds: the time its store keeps the offer.
double lifetime(Slot slot);
// Whether the slot's toast has a close button that keeps the change (all but the cancel).
bool dismissable(Slot slot);

// The toast that answers Ctrl+Z, or none while no offer stands.
std::optional<Slot> shortcutOwner(const Offers& offers);

// Whether the owning toast takes a key press: Z with Ctrl and no other of Shift,
// Alt and Meta (other flags, the keypad's among them, never count), and never
// while a text input or text edit has the focus, whose own undo it is.
bool takesKey(int key, Qt::KeyboardModifiers modifiers, bool textFocused);

}  // namespace undotoast
