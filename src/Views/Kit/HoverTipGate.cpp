#include "HoverTipGate.h"

#include <algorithm>
#include <iterator>

template <typename Change>
void HoverTipGate::update(Change change) {
    const bool before[] = {m_hovered, m_busy, shows()};
    change();
    const bool after[] = {m_hovered, m_busy, shows()};
    if (!std::equal(std::begin(before), std::end(before), std::begin(after))) emit changed();
}

void HoverTipGate::setHovered(bool hovered) {
    update([&] {
        m_hovered = hovered;
        // Leaving ends a hold, unless the item is still busy (a dragged card's
        // pointer is elsewhere while the drag runs).
        if (!hovered && !m_busy) m_held = false;
    });
}

void HoverTipGate::setBusy(bool busy) {
    update([&] {
        m_busy = busy;
        // A tip waits for a fresh hover after the busy spell, unless the pointer is already away.
        if (busy) m_held = true;
        else if (!m_hovered) m_held = false;
    });
}

void HoverTipGate::pressed() {
    update([&] {
        if (m_hovered) m_held = true;
    });
}
