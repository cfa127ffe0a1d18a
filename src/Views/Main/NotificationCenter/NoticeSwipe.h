#pragma once

// Two-finger swipes on the notices centre's rows, without a view. A swipe to
// the right marks the notice read (or unread), a short one to the left opens
// the row on its Read and Delete buttons, a long one deletes the notice.
//
// The machine takes scroll events one by one and says whether each is
// consumed (the row moves) or passed on (the list scrolls). A gesture's
// direction is decided once more than 6 points have gathered; until then its
// events are held back. When the fingers lift, settle() decides the outcome.
// What it does to the notices, and the timed reset after a row closes, go
// through its Host.
//
// QtScrollPhases turns Qt's wheel events into the machine's: Qt's own phases
// where the platform reports them, and for a touchpad that reports none (X11)
// a gesture that begins with the first event after a pause of
// swipe::Tracker::kIdleGapMs and ends after such a pause, without momentum.

#include <QUuid>
#include <qnamespace.h>

#include <optional>

namespace noticeswipe {

// The row swipe in progress, or the row that stands open.
struct SwipeState {
    std::optional<QUuid> id;
    double offset = 0;  // points; negative uncovers the buttons on the right
    double base = 0;    // the offset when the gesture began
    std::optional<bool> horizontal;
    double accumX = 0;  // fingers to the right count positive
    double accumY = 0;

    // The displacement of the row of `notice`: 0 for every row but the one named.
    double offsetFor(const QUuid& notice) const { return id == notice ? offset : 0; }
    bool operator==(const SwipeState&) const = default;
};

enum class Phase { none, began, changed, ended, cancelled, other };

// One scroll event as the machine reads it.
struct Scroll {
    // Pixel-precise deltas (a touchpad); a mouse wheel's are not.
    bool precise = true;
    // Part of the coasting after the fingers lifted.
    bool momentum = false;
    Phase phase = Phase::none;
    double deltaX = 0;
    double deltaY = 0;
    // The deltas follow the fingers (natural scrolling) rather than the content.
    bool inverted = false;
};

// How the row moves to its new offset.
enum class Motion { follow, open, close };

constexpr double kLockDistance = 6;
constexpr double kHorizontalRatio = 1.2;
constexpr double kFreeTravel = 368;
constexpr double kRubberBand = 0.25;
constexpr double kDeleteThreshold = -0.6 * kFreeTravel;  // −220.8
constexpr double kRevealThreshold = -60;
constexpr double kOpenOffset = -148;  // two buttons of 74 points
constexpr double kButtonWidth = 74;
constexpr double kToggleThreshold = 0.35 * kFreeTravel;  // 128.8
constexpr int kResetDelayMs = 350;

// The offset for a raw travel: free up to 368 points either way, a quarter beyond.
double rubberBanded(double raw);

class Host {
public:
    virtual ~Host() = default;
    // A notice of the store has this id.
    virtual bool exists(const QUuid& notice) const = 0;
    // Deletes the notice with an undo toast; resets the machine (Machine::reset).
    virtual void remove(const QUuid& notice) = 0;
    // Flips the notice's read state.
    virtual void toggleRead(const QUuid& notice) = 0;
    // The level-change haptic of a release that toggles.
    virtual void levelChange() = 0;
    // One more settled swipe (the footer's gesture hint counts them).
    virtual void countGesture() = 0;
    // Calls Machine::resetIfClosed() kResetDelayMs from now.
    virtual void scheduleReset() = 0;
    // The record changed; the row moves to its offset as `motion` says.
    virtual void changed(Motion motion) = 0;
};

class Machine {
public:
    explicit Machine(Host& host) : m_host(host) {}

    const SwipeState& state() const { return m_state; }

    // Runs one event through the machine; true when it is consumed. `hovered`:
    // the notice whose row is under the pointer.
    bool handle(const Scroll& scroll, const std::optional<QUuid>& hovered);
    // The end of a horizontal gesture: delete, open, toggle or spring back.
    void settle();
    // Springs the displaced row back; the record is cleared kResetDelayMs later
    // unless a row has moved meanwhile.
    void close();
    // The delayed check of close().
    void resetIfClosed();
    // Back to idle at once (a delete).
    void reset();

private:
    bool began(double dx, double dy, const std::optional<QUuid>& hovered);
    bool moved(double dx, double dy);
    bool ended();
    void set(SwipeState state, Motion motion);

    Host& m_host;
    SwipeState m_state;
};

// Qt's wheel events as the machine's scrolls.
class QtScrollPhases {
public:
    struct Read {
        // The end of a phase-less gesture that this event's pause closed, to feed first.
        std::optional<Scroll> endedBefore;
        Scroll scroll;
    };

    // One wheel event at `atMs` (any monotonic clock in milliseconds).
    Read read(Qt::ScrollPhase phase, bool precise, double deltaX, double deltaY, bool inverted, qint64 atMs);
    // A phase-less gesture that has been quiet for the idle gap ends: its ended
    // scroll, or none when no such gesture is open or it is not quiet yet.
    std::optional<Scroll> idle(qint64 atMs);
    // A phase-less gesture is open (an idle check is due).
    bool phaselessOpen() const { return m_phaselessOpen; }

private:
    std::optional<qint64> m_lastMs;
    bool m_inMomentum = false;
    bool m_phaselessOpen = false;
    bool m_inverted = false;
};

}  // namespace noticeswipe
