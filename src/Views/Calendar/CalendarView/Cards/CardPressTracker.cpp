/*
 * Forwards each step of a press to the shared press rule and turns the rule's answer into the
 * integer enums declared for QML. Each call samples carrying before and after the rule runs, so
 * carryingChanged goes out only on a real change, and before the result is returned.
 */
#include "CardPressTracker.h"

void CardPressTracker::press(double x, double y, bool secondary) {
    const bool before = carrying();
    m_press.press(QPointF(x, y), secondary);
    noteCarrying(before);
}

int CardPressTracker::move(double x, double y, bool draggable) {
    const bool before = carrying();
    const CardPress::Step step = m_press.move(QPointF(x, y), draggable);
    noteCarrying(before);
    switch (step) {
    case CardPress::Step::none: return None;
    case CardPress::Step::beginDrag: return BeginDrag;
    case CardPress::Step::drag: return Drag;
    }
    // Reached only by a value outside the enum; the switch has no default.
    return None;
}

int CardPressTracker::release() {
    const bool before = carrying();
    const CardPress::Outcome outcome = m_press.release();
    noteCarrying(before);
    switch (outcome) {
    case CardPress::Outcome::none: return Nothing;
    case CardPress::Outcome::click: return Click;
    case CardPress::Outcome::menu: return Menu;
    case CardPress::Outcome::endDrag: return EndDrag;
    }
    return Nothing;
}

bool CardPressTracker::cancel() {
    const bool before = carrying();
    const bool was = m_press.cancel();
    noteCarrying(before);
    return was;
}

void CardPressTracker::noteCarrying(bool before) {
    if (before != carrying()) emit carryingChanged();
}
