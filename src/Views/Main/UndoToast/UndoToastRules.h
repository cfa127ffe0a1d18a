#pragma once

// The undo toasts' rules: which offers show, in which order, how long each
// ring runs, which one toast answers Ctrl+Z, and which key presses it takes.
//
// Four offers can stand at once, one per slot: a held-back cancel, a created
// event, the assistant's last action, any other change. They stack in the
// order they were made, the newest lowest, and Ctrl+Z belongs to the newest:
// undo takes back the last change first, whatever kind it was.

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace undotoast {

enum class Slot { cancel, create, assistant, edit };

// Which offers stand, each as the turn it was made in (AppStore::nextUndoTurn,
// from 1), 0 for none; whatever their content.
struct Offers {
    quint64 cancel = 0;
    quint64 create = 0;
    quint64 assistant = 0;
    quint64 edit = 0;
    quint64 turn(Slot slot) const;
    bool has(Slot slot) const { return turn(slot) != 0; }
};

// The slot's name in the views ("cancel", "create", "assistant", "edit").
QString name(Slot slot);
std::optional<Slot> slotNamed(const QString& name);
// How long the slot's ring takes to empty, in seconds: the time its store keeps the offer.
double lifetime(Slot slot);
// Whether the slot's toast has a close button that keeps the change (all but the cancel).
bool dismissable(Slot slot);

// The slots that hold an offer, oldest first: the stack top to bottom.
QList<Slot> order(const Offers& offers);
// The toast that answers Ctrl+Z: the newest offer's, or none while no offer stands.
std::optional<Slot> shortcutOwner(const Offers& offers);

// Whether the owning toast takes a key press: Z with Ctrl and no other of Shift,
// Alt and Meta (other flags, the keypad's among them, never count), and never
// while a text input or text edit has the focus, whose own undo it is.
bool takesKey(int key, Qt::KeyboardModifiers modifiers, bool textFocused);

}  // namespace undotoast
