#pragma once

#include "Support/Kit/Elevation.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <qwindowdefs.h>

#include <array>

class QWindow;

// The frame a frameless window draws itself where the desktop composites: the
// visible card inside a see-through margin that holds its shadow. The window
// manager is told how far the visible edge lies inside the window (the
// _GTK_FRAME_EXTENTS property), so snapping, tiling and maximising go by the
// card; the margin's inner band resizes the window and the rest of it lets the
// pointer through to what lies behind.
namespace WindowShadow {

// The card casts the kit's third shadow level; the margin holds what its
// ambient shadow reaches beyond the card on each side, in the light appearance
// (the dark one's is tighter).
inline constexpr kit::Elevation kElevation = kit::Elevation::e3;
// How far beyond the card the pointer still resizes the window.
inline constexpr int kResizeBand = 8;

// The margin around the card of a window in `states` whose card is `card`, on
// a screen whose available area is `area`: none while maximised or in full
// screen, nor while the card covers the whole area (tiled to fill it).
QMargins margins(Qt::WindowStates states, const QRect& card, const QRect& area);
// The margin of a window in its normal state (the largest margins() gives).
QMargins normalMargins();

// Whether `card` covers all of `area`.
bool fillsArea(const QRect& card, const QRect& area);

// The card of a window whose frame (its X geometry) is `window`, and back.
QRect card(const QRect& window, const QMargins& margins);
QRect window(const QRect& card, const QMargins& margins);

// The four numbers of the _GTK_FRAME_EXTENTS property for `margins` on a
// screen of `ratio` device pixels per point: left, right, top, bottom.
std::array<long, 4> frameExtents(const QMargins& margins, qreal ratio);

// Where the window takes the pointer, in its own coordinates: the card with
// the resize band around it (no wider than the margin); everything else lets
// the pointer through. With no margin, the whole window.
QRect inputRect(const QSize& window, const QMargins& margins);

// The frame a window with frame `current` asks for once its margin changes
// from `before` to `after`. In the normal state the card stays where it is.
// Back from maximised or full screen, it goes back to `normal`, the frame it had
// before (when known; else its card keeps the window manager's frame).
QRect reframed(const QRect& current, const QMargins& before, const QMargins& after, bool leftMaximised,
               const QRect& normal);

}  // namespace WindowShadow

// Keeps a frameless window's drawn frame in line with its state: the margin
// (left, top, right, bottom, for the window's content to lay the card out
// in), the frame extents and the input region on the X server, the window's
// frame when the margin changes, and its smallest size (the card's, as set
// on the window, plus the margin). Off (`active` false) the margin is
// zero and the window is left as it is.
class ShadowFrame : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(int left READ left NOTIFY marginsChanged)
    Q_PROPERTY(int top READ top NOTIFY marginsChanged)
    Q_PROPERTY(int right READ right NOTIFY marginsChanged)
    Q_PROPERTY(int bottom READ bottom NOTIFY marginsChanged)

public:
    explicit ShadowFrame(QWindow& window, QObject* parent = nullptr);

    // Whether the window manager can be told the frame's extents: an X11
    // desktop (which must also composite for the margin to be see-through).
    static bool supported();

    bool isActive() const { return m_active; }
    // Turns the drawn shadow on or off (the window's surface must have an alpha
    // channel, set before the window is first shown).
    void setActive(bool active);

    QMargins margins() const { return m_margins; }
    int left() const { return m_margins.left(); }
    int top() const { return m_margins.top(); }
    int right() const { return m_margins.right(); }
    int bottom() const { return m_margins.bottom(); }

    // Brings the margin, the window's properties and its frame in line now.
    void update();

signals:
    void activeChanged();
    void marginsChanged();

private:
    void tellServer();
    void applyMinimum();

    QPointer<QWindow> m_window;
    bool m_active = false;
    QMargins m_margins;
    Qt::WindowStates m_states;
    // The window's frame when last in its normal state with the shadow.
    QRect m_normal;
    bool m_updating = false;
    // The card's smallest size, as the window's owner set it.
    QSize m_cardMinimum;
    // The smallest size the frame last gave the window.
    QSize m_appliedMinimum;
    bool m_settingMinimum = false;
    // Whether the server holds what the frame told it, and for what.
    bool m_told = false;
    struct Told {
        WId window = 0;
        QMargins margins;
        QSize size;
        qreal ratio = 1;
        bool operator==(const Told&) const = default;
    };
    Told m_toldState;
};
