#pragma once

// Writing a field that readers watch, the one way every store and part does it:
// the value is stored; the field's observer runs on every write, an equal value
// included, after the value is stored; then the change signal goes out, only
// when the value differs from the one before.

#include <utility>

namespace notifying {

// Stores `value`, runs `observer(previous)`, then emits `changed` of `owner` when the value changed.
template <class Owner, class T, class Observer>
void assign(Owner& owner, T& field, T value, void (Owner::*changed)(), Observer&& observer) {
    const T previous = std::exchange(field, std::move(value));
    std::forward<Observer>(observer)(previous);
    if (!(previous == field)) (owner.*changed)();
}

// Stores `value`; emits `changed` of `owner` when it differs from the value before.
template <class Owner, class T>
void assign(Owner& owner, T& field, T value, void (Owner::*changed)()) {
    const bool differs = !(field == value);
    field = std::move(value);
    if (differs) (owner.*changed)();
}

}  // namespace notifying
