/*
 * Boils the state of a drag down to one look, from which the pill's words, symbol and border
 * follow, and works out the crumbs' flight as functions of an index and a progress t. Nothing here
 * keeps state, so frames of the burst may be asked for in any order.
 */
#include "DragTrashLook.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace trash {

// The order of the tests is the priority: a confirmation outranks a drag, and being targeted
// counts only with an item in hand. A task not yet over the pill falls through to idle, and
// `recurring` matters only for an untargeted event.
Look look(bool confirmed, bool targeted, bool eventDragged, bool taskDragged, bool recurring) {
    if (confirmed) return Look::confirmed;
    if (targeted && eventDragged) return Look::targetedEvent;
    if (targeted && taskDragged) return Look::targetedTask;
    if (eventDragged) return recurring ? Look::recurringEvent : Look::event;
    return Look::idle;
}

QString label(Look look, const QString& confirmedText) {
    switch (look) {
    case Look::confirmed: return confirmedText;
    case Look::targetedEvent: return u"Release to cancel"_s;
    case Look::targetedTask: return u"Release to delete"_s;
    case Look::recurringEvent: return u"Cancel this one"_s;
    case Look::event: return u"Cancel event"_s;
    case Look::idle: break;
    }
    return u"Move to Trash"_s;
}

QString symbol(Look look) {
    switch (look) {
    case Look::confirmed: return u"checkmark.circle.fill"_s;
    case Look::targetedEvent:
    case Look::targetedTask: return u"trash.fill"_s;
    default: return u"trash"_s;
    }
}

bool filled(Look look) { return look == Look::confirmed || look == Look::targetedEvent || look == Look::targetedTask; }

// An unknown calendar does not refuse: only a known role other than owner or writer does.
bool acknowledgesCancel(const CalendarEvent& event, const std::optional<GCalendar>& calendar) {
    if (!event.isOrganizedByMe()) return false;
    if (calendar && calendar->accessRole != u"owner" && calendar->accessRole != u"writer") return false;
    return event.otherGuests().isEmpty();
}

namespace {
constexpr std::array<Crumb, kCrumbCount> kCrumbs{{
    {0.3, -34, -26, 4, 0},
    {0.42, -14, -40, 3, 0.03},
    {0.5, 4, -46, 4.5, 0},
    {0.58, 18, -36, 3, 0.04},
    {0.7, 38, -22, 3.5, 0.02},
    {0.36, -24, -12, 2.5, 0.06},
    {0.64, 28, -8, 2.5, 0.05},
}};
}

// Clamped, so -1 gives the first crumb and 7 the last instead of reading outside the table.
const Crumb& crumb(int index) { return kCrumbs[size_t(std::clamp(index, 0, kCrumbCount - 1))]; }

// Sideways travel slows down as 1 - (1 - t)², while the 92 t² term pulls the crumb down. Crumb 0
// in a 100 × 40 pill is at (4.5, 14.8) for t = 0.5 and at (-4, 70.8) for t = 1.
QPointF crumbCentre(int index, double t, double width, double height) {
    const Crumb& c = crumb(index);
    const double e = 1 - t;
    return {c.x * width + c.vx * (1 - e * e), 0.12 * height + c.vy * t + 92 * t * t};
}

// Stays fully opaque until t = 0.375, then fades evenly to 0 at t = 1.
double crumbOpacity(double t) { return std::min((1 - t) * 1.6, 1.0); }

double crumbRotation(int index, double t) { return index % 2 == 0 ? t * 160 : t * -120; }

}  // namespace trash
