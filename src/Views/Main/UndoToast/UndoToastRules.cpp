/*
 * Sorts the standing undo offers into their stacking order and decides which one answers Ctrl+Z.
 * order() keeps the slots whose turn is not 0 and sorts them by turn; shortcutOwner() takes the
 * last of that same list, so the lowest toast and the shortcut agree. The rest maps a slot to its
 * word, ring time and close button, and tests a key press. Nothing here holds state.
 */
#include "Views/Main/UndoToast/UndoToastRules.h"

#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace undotoast {

quint64 Offers::turn(Slot slot) const {
    switch (slot) {
    case Slot::cancel: return cancel;
    case Slot::create: return create;
    case Slot::assistant: return assistant;
    case Slot::edit: return edit;
    }
    // Only a value outside the enum gets here; 0 makes has() false for it.
    return 0;
}

QString name(Slot slot) {
    switch (slot) {
    case Slot::cancel: return u"cancel"_s;
    case Slot::create: return u"create"_s;
    case Slot::assistant: return u"assistant"_s;
    case Slot::edit: return u"edit"_s;
    }
    return {};
}

std::optional<Slot> slotNamed(const QString& text) {
    // Compares with the words name() gives, so the two directions cannot drift apart; the match is
    // case-sensitive.
    for (Slot slot : {Slot::cancel, Slot::create, Slot::assistant, Slot::edit})
        if (name(slot) == text) return slot;
    return std::nullopt;
}

double lifetime(Slot slot) {
    using Seconds = std::chrono::duration<double>;
    switch (slot) {
    case Slot::cancel: return Seconds(CalendarEvents::kUndoCancelWindow).count();
    case Slot::create: return Seconds(CalendarEvents::kUndoCreateWindow).count();
    case Slot::assistant: return Seconds(AssistantStore::kUndoOfferTime).count();
    case Slot::edit: return Seconds(CalendarEvents::kUndoEditWindow).count();
    }
    return 6.0;
}

bool dismissable(Slot slot) { return slot != Slot::cancel; }

QList<Slot> order(const Offers& offers) {
    // With cancel 5, create 0, assistant 2 and edit 9 the result is assistant, cancel, edit.
    QList<Slot> out;
    for (Slot slot : {Slot::cancel, Slot::create, Slot::assistant, Slot::edit})
        if (offers.has(slot)) out << slot;
    // Turns never repeat; were two alike, the slots' own order would stand.
    std::stable_sort(out.begin(), out.end(), [&](Slot a, Slot b) { return offers.turn(a) < offers.turn(b); });
    return out;
}

std::optional<Slot> shortcutOwner(const Offers& offers) {
    const QList<Slot> standing = order(offers);
    if (standing.isEmpty()) return std::nullopt;
    return standing.last();
}

bool takesKey(int key, Qt::KeyboardModifiers modifiers, bool textFocused) {
    // Ctrl+Shift+Z leaves two flags here, so the equality below fails.
    const Qt::KeyboardModifiers significant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key == Qt::Key_Z && significant == Qt::ControlModifier && !textFocused;
}

}  // namespace undotoast
