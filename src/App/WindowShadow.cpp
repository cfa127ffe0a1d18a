/*
 * Works out the see-through margin around a window's card and keeps the window's frame, smallest
 * size and X server properties in step with it. The namespace functions are plain arithmetic on
 * rectangles; ShadowFrame feeds them the live window. Changes of position, size, state or screen
 * run update(), which derives the card from the margin in force, picks the new margin, reframes
 * the window if the two differ and ends in tellServer(). The setters called on the way emit the
 * same signals again, so two flags stop them from re-entering.
 */
#include "App/WindowShadow.h"

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>

#if QT_CONFIG(xcb)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#endif

namespace WindowShadow {

namespace {

constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

QMargins normalMargins() {
    const kit::Elevations::Shadow ambient = kit::Elevations::shadows(kElevation, false).ambient;
    const int blur = int(std::ceil(ambient.radius));
    const int drop = int(std::ceil(ambient.offsetY));
    // The shadow is shifted down, so it reaches less far above the card and further below: a
    // radius of 20 with an offset of 6 gives 20 left, 14 top, 20 right and 26 bottom.
    return {blur, std::max(0, blur - drop), blur, blur + drop};
}

// An empty area, as update() passes for a window without a screen, never counts as filled, so the
// margin stays.
bool fillsArea(const QRect& card, const QRect& area) { return !area.isEmpty() && card.contains(area); }

QMargins margins(Qt::WindowStates states, const QRect& card, const QRect& area) {
    if (states & kFilling) return {};
    if (fillsArea(card, area)) return {};
    return normalMargins();
}

QRect card(const QRect& window, const QMargins& margins) { return window.marginsRemoved(margins); }

QRect window(const QRect& card, const QMargins& margins) { return card.marginsAdded(margins); }

// Xlib takes 32-bit property data as an array of C long, even where a long has 64 bits, hence the
// element type. A margin of 13 at ratio 1.5 is 19.5 and rounds to 20.
std::array<long, 4> frameExtents(const QMargins& margins, qreal ratio) {
    const auto device = [ratio](int points) { return std::lround(points * ratio); };
    return {device(margins.left()), device(margins.right()), device(margins.top()), device(margins.bottom())};
}

QRect inputRect(const QSize& window, const QMargins& margins) {
    // Capped side by side, so the region never grows past the window: a left margin of 20 lets
    // input start at x = 12, one of 5 at x = 0.
    const QMargins band(std::min(kResizeBand, margins.left()), std::min(kResizeBand, margins.top()),
                        std::min(kResizeBand, margins.right()), std::min(kResizeBand, margins.bottom()));
    return QRect(QPoint(), window).marginsRemoved(margins).marginsAdded(band);
}

QRect reframed(const QRect& current, const QMargins& before, const QMargins& after, bool leftMaximised,
               const QRect& normal) {
    // `normal` was recorded with the margin on, so it only fits when the new margin is not zero.
    if (leftMaximised && normal.isValid() && !after.isNull()) return normal;
    return window(card(current, before), after);
}

}  // namespace WindowShadow

ShadowFrame::ShadowFrame(QWindow& window, QObject* parent) : QObject(parent), m_window(&window) {
    // Taken at the start so that the first update() compares against the real state, not an empty
    // one.
    m_states = window.windowStates();
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&window, changed, this, &ShadowFrame::update);
    connect(&window, &QWindow::windowStateChanged, this, &ShadowFrame::update);
    connect(&window, &QWindow::screenChanged, this, &ShadowFrame::update);
    // Whoever sets the window's smallest size means its card's.
    m_cardMinimum = m_appliedMinimum = window.minimumSize();
    for (auto changed : {&QWindow::minimumWidthChanged, &QWindow::minimumHeightChanged})
        connect(&window, changed, this, [this] {
            // applyMinimum() sets the window's minimum itself; taking that for the owner's wish
            // would add the margin again.
            if (m_settingMinimum || !m_window) return;
            // A size set at once reports each side apart: only a side that
            // differs from the one this frame set is new.
            const QSize now = m_window->minimumSize();
            // With 40 added each way, an owner's 400 × 300 is stored on the first report and
            // applied as 440 × 340. The second report then finds exactly the applied size and
            // changes nothing.
            if (now.width() != m_appliedMinimum.width()) m_cardMinimum.setWidth(now.width());
            if (now.height() != m_appliedMinimum.height()) m_cardMinimum.setHeight(now.height());
            applyMinimum();
        });
    // The properties go with the native window: a window shown again may have a new one.
    connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible) tellServer();
    });
}

bool ShadowFrame::supported() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void ShadowFrame::setActive(bool active) {
    if (m_active == active || !m_window) return;
    m_active = active;
    // Made now, so the window manager finds the extents as the window maps.
    if (active) m_window->create();
    // Has to follow create(), since tellServer() does nothing without a native handle. Switching
    // off comes through here too and removes the margin.
    update();
    emit activeChanged();
}

void ShadowFrame::update() {
    // setGeometry() below fires the signals connected to this method, at a moment when the margin
    // is new and the frame may still be the old one.
    if (m_updating || !m_window) return;
    const QScopedValueRollback guard(m_updating, true);
    const Qt::WindowStates states = m_window->windowStates();
    const QRect frame = m_window->geometry();
    const QRect area = m_window->screen() ? m_window->screen()->availableGeometry() : QRect();
    const QMargins before = m_margins;
    const QMargins after =
        m_active ? WindowShadow::margins(states, WindowShadow::card(frame, before), area) : QMargins();
    constexpr Qt::WindowStates filling = Qt::WindowMaximized | Qt::WindowFullScreen;
    const bool leftMaximised = (m_states & filling) && !(states & filling);
    m_states = states;
    if (after != before) {
        // Stored before applyMinimum() and marginsChanged(), which both lead to readers of the new
        // value.
        m_margins = after;
        // The window manager places a maximised or minimised window; otherwise the card keeps its place.
        if (!(states & (filling | Qt::WindowMinimized)))
            m_window->setGeometry(WindowShadow::reframed(frame, before, after, leftMaximised, m_normal));
        applyMinimum();
        emit marginsChanged();
    }
    // Only a frame with the full margin is remembered; one tiled to fill the screen has none and
    // must not become the place to return to.
    if (states == Qt::WindowNoState && m_margins == WindowShadow::normalMargins()) m_normal = m_window->geometry();
    tellServer();
}

void ShadowFrame::applyMinimum() {
    // A minimum of 0 × 0 means none was set, and the margin alone should not create one.
    if (!m_window || m_cardMinimum.isNull()) return;
    const QScopedValueRollback guard(m_settingMinimum, true);
    // Grown from the card's own minimum each time, so repeated calls do not pile margins up.
    m_appliedMinimum = m_cardMinimum.grownBy(m_margins);
    m_window->setMinimumSize(m_appliedMinimum);
}

void ShadowFrame::tellServer() {
#if QT_CONFIG(xcb)
    if (!m_window || !m_window->handle() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    // Switched off and never told: there is nothing on the server to take back.
    if (!display || (!m_active && !m_told)) return;
    // A move changes nothing the server holds; a new native window holds nothing yet.
    const qreal ratio = m_window->devicePixelRatio();
    const Told now{m_window->winId(), m_margins, m_window->size(), ratio};
    if (m_active && m_told && now == m_toldState) return;
    m_told = m_active;
    m_toldState = now;
    const auto id = static_cast<::Window>(now.window);
    static const Atom extents = XInternAtom(display, "_GTK_FRAME_EXTENTS", False);
    if (!m_active) {
        XDeleteProperty(display, id, extents);
        // Combining with no mask drops the input shape, so the whole window takes the pointer
        // again.
        XShapeCombineMask(display, id, ShapeInput, 0, 0, None, ShapeSet);
    } else {
        const std::array<long, 4> values = WindowShadow::frameExtents(m_margins, ratio);
        XChangeProperty(display, id, extents, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
        const QRect input = WindowShadow::inputRect(m_window->size(), m_margins);
        XRectangle rect{short(std::lround(input.x() * ratio)), short(std::lround(input.y() * ratio)),
                        static_cast<unsigned short>(std::lround(input.width() * ratio)),
                        static_cast<unsigned short>(std::lround(input.height() * ratio))};
        XShapeCombineRectangles(display, id, ShapeInput, 0, 0, &rect, 1, ShapeSet, Unsorted);
    }
    // Xlib buffers requests; without this they could sit unsent until something else flushes.
    XFlush(display);
#endif
}
