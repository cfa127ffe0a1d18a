/*
 * Works out where a window may open on the attached screens, and keeps one window's frame and
 * maximised state in the user defaults. The geometry functions depend only on their arguments; the
 * saver feeds them the screens' available areas. The saver restores first and then listens to the
 * window, and its later changes reach the defaults through one save function, whether a timer,
 * hiding, quitting or destruction calls it. The normal frame and the maximised flag are held
 * apart, so a maximised window still has a frame to return to.
 */
#include "App/WindowFrame.h"

#include "Support/Logging.h"
#include "Views/Kit/KitPlatform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace WindowFrame {

namespace {

// `frame` moved (not resized) by as little as it takes to lie inside `screen`,
// its top-left corner winning where it is larger.
QRect movedInside(QRect frame, const QRect& screen) {
    // Right and bottom are limited first, so that the left and top limits have the last word. On a
    // screen spanning x 0 to 1919, a frame 400 wide at x 1700 ends at 2099; its right edge moves
    // to 1919 and its left edge to 1520.
    frame.moveRight(std::min(frame.right(), screen.right()));
    frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
    frame.moveLeft(std::max(frame.left(), screen.left()));
    frame.moveTop(std::max(frame.top(), screen.top()));
    return frame;
}

}  // namespace

// An empty area sets no limit, since bounding to it would shrink the window to nothing.
QSize fitted(QSize size, const QRect& area) { return area.isEmpty() ? size : size.boundedTo(area.size()); }

QRect placed(const QRect& saved, const QList<QRect>& screens) {
    if (screens.isEmpty()) return saved;
    // The size is cut before the move, so the result lies wholly inside. The centre tested is that
    // of the saved frame, before any cut.
    for (const QRect& screen : screens)
        if (screen.contains(saved.center()))
            return movedInside(QRect(saved.topLeft(), fitted(saved.size(), screen)), screen);
    const QRect& primary = screens.first();
    QRect frame(QPoint(), fitted(saved.size(), primary));
    frame.moveCenter(primary.center());
    return movedInside(frame, primary);
}

QRect centredOver(QSize size, const QRect& over, const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        QRect frame(QPoint(), size);
        if (over.isValid()) frame.moveCenter(over.center());
        return frame;
    }
    const QRect* screen = &screens.first();
    // Without a match the primary stays chosen, and the centre test below then fails, so the frame
    // lands in the middle of the primary.
    if (over.isValid())
        for (const QRect& candidate : screens)
            if (candidate.contains(over.center())) {
                screen = &candidate;
                break;
            }
    QRect frame(QPoint(), fitted(size, *screen));
    frame.moveCenter(over.isValid() && screen->contains(over.center()) ? over.center() : screen->center());
    return movedInside(frame, *screen);
}

}  // namespace WindowFrame

namespace {

// The available areas of the attached screens, the primary first.
QList<QRect> screenAreas() {
    QList<QRect> areas;
    // Callers take the first entry as the fallback screen, so the primary must lead; the loop
    // skips it to avoid listing it twice.
    if (QScreen* primary = QGuiApplication::primaryScreen()) areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) areas << screen->availableGeometry();
    return areas;
}

}  // namespace

QString WindowFrameSaver::frameKey(const QString& key) { return key + u".frame"_s; }

QString WindowFrameSaver::maximizedKey(const QString& key) { return key + u".maximized"_s; }

WindowFrameSaver::WindowFrameSaver(QWindow& window, const QString& key, QObject* parent)
    : QObject(parent), m_window(&window), m_key(key) {
    // Runs before the connections below, so the geometry it sets does not start a save.
    restore();
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &WindowFrameSaver::save);
    // The normal frame is noted as it changes: a window maximised before the
    // frame settles still returns to it.
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
        connect(&window, changed, this, &WindowFrameSaver::noteFrame);
        // Each change restarts the timer, so a long drag ends in one save, 400 ms after its last
        // step.
        connect(&window, changed, &m_settle, qOverload<>(&QTimer::start));
    }
    connect(&window, &QWindow::windowStateChanged, this, [this](Qt::WindowState) {
        // Changes reported while the window is hidden are ignored, which keeps the flag for the
        // next opening.
        if (m_window && m_window->isVisible()) m_maximized = m_window->windowStates().testFlag(Qt::WindowMaximized);
    });
    connect(&window, &QWindow::windowStateChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) save();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowFrameSaver::save);
}

// Does nothing if the window has already been destroyed, because the guarded pointer is then null.
WindowFrameSaver::~WindowFrameSaver() { save(); }

void WindowFrameSaver::restore() {
    const QList<QRect> screens = screenAreas();
    UserDefaults& defaults = UserDefaults::instance();
    const QVariant stored = defaults.value(frameKey(m_key));
    const QRect saved = stored.toRect();
    if (!saved.isValid()) {
        if (stored.isValid())
            qCWarning(lcApp, "The saved frame of the %s window is not a frame; it opens at its own size.",
                      qUtf8Printable(m_key));
        // Only the size is set, leaving the position open.
        if (!screens.isEmpty()) m_window->resize(WindowFrame::fitted(m_window->size(), screens.first()));
        m_normal = m_window->geometry();
        return;
    }
    m_normal = WindowFrame::placed(saved, screens);
    m_window->setGeometry(m_normal);
    m_maximized = defaults.flag(maximizedKey(m_key), false);
    // The normal frame is recorded and applied before maximising, so it is what gets saved if the
    // window is never returned to normal.
    if (m_maximized) m_window->setWindowStates(Qt::WindowMaximized);
}

void WindowFrameSaver::reopen(const QRect& over) {
    if (!m_window || m_window->isVisible()) return;
    const QList<QRect> screens = screenAreas();
    const QRect saved = UserDefaults::instance().value(frameKey(m_key)).toRect();
    m_normal = saved.isValid() ? WindowFrame::placed(saved, screens)
                               : WindowFrame::centredOver(m_window->size(), over, screens);
    m_window->setGeometry(m_normal);
    // Adds the maximised state to whatever states the window already has.
    if (m_maximized) m_window->setWindowStates(m_window->windowStates() | Qt::WindowMaximized);
}

void WindowFrameSaver::noteFrame() {
    // A maximised, full-screen or minimised window keeps the frame it returns to.
    if (m_window && m_window->windowStates() == Qt::WindowNoState) m_normal = m_window->geometry();
}

void WindowFrameSaver::save() {
    // This save covers any pending one, so the timer need not fire again.
    m_settle.stop();
    if (!m_window) return;
    noteFrame();
    if (!m_normal.isValid()) return;
    UserDefaults& defaults = UserDefaults::instance();
    if (m_window->isVisible()) m_maximized = m_window->windowStates().testFlag(Qt::WindowMaximized);
    const bool maximized = m_maximized;
    if (defaults.value(frameKey(m_key)).toRect() != m_normal) defaults.setValue(frameKey(m_key), m_normal);
    // The fallback is the opposite of the current state, so a missing key always counts as
    // different and even a first false is written.
    if (defaults.flag(maximizedKey(m_key), !maximized) != maximized) defaults.setValue(maximizedKey(m_key), maximized);
}
